// Pictures: palettes, text-grid sprites and motifs, the pixel font, and the little
// drawing language used for bosses, backgrounds and the title screen.
#include "datagen.hpp"
#include "media/sfml/sfml_versions.h"

#include <SFML/Graphics/Image.hpp>

#include <cstdint>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>

namespace datagen {

namespace {

// Thresholds for ordered dithering, holding 0 to 15 once each and indexed by row and column modulo
// 4. A test that accepts values below N therefore passes in exactly N of every 16 cells, spread
// evenly. Canvas::plot uses it for '@N', and the gradient, the sphere and the lettering use it to
// choose between two colours.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

using Palette = std::map<char, sf::Color>;

// A block of colour keys, all rows equally wide once readGrid returns it. It holds keys rather
// than colours, so one motif can be stamped with different palettes. The file and the line of the
// first row are kept so that a key missing from the palette can be reported where it was written,
// even when a scene is what stamped it.
struct Grid {
    std::vector<std::string> rows;
    int width = 0;
    int height = 0;
    std::string file;
    int firstLine = 0;
};

// Reads grid rows up to a line holding just "end". A row may be followed by a comment: a
// space, then '#' and anything.
Grid readGrid(SourceFile& src, int headerLine) {
    // Consumes the lines of the source after the header, up to and including 'end', so the
    // caller's next read starts behind the grid. Each line in between must be a row: blank lines
    // fail, which is what lets stamp compute a row's line number as firstLine plus its index.
    Grid grid;
    grid.file = src.name();
    std::string row;
    int number = 0;
    while (src.nextRaw(row, number)) {
        if (const std::size_t gap = row.find_first_of(" \t"); gap != std::string::npos) {
            const std::string rest = trim(row.substr(gap));
            // When nothing but blanks follows the row, rest is empty and rest[0] reads as the
            // terminating null character, so that case fails here too instead of reading past the
            // string.
            if (rest[0] != '#')
                src.fail(number, "grid rows may not contain spaces (a comment after a row "
                                 "starts with '#')");
            row.resize(gap);
        }
        // Tested after the comment has been cut off, so 'end # note' closes the grid as well. It
        // also means that a three-wide row cannot consist of the keys e, n, d.
        if (row == "end") {
            if (grid.rows.empty()) src.fail(number, "empty grid");
            grid.height = static_cast<int>(grid.rows.size());
            return grid;
        }
        if (row.empty()) src.fail(number, "blank line inside a grid (close it with 'end')");
        for (std::size_t i = 0; i < row.size(); ++i)
            if (static_cast<unsigned char>(row[i]) >= 0x80) {
                // A character outside ASCII takes several bytes and would count as several
                // columns, so it is refused before the width is compared. characterAt supplies the
                // whole character for the message rather than its first byte.
                std::size_t length = 0;
                const std::string shown = characterAt(row, i, length);
                src.fail(number, "'" + shown + "' in column " + std::to_string(i + 1) +
                                     ": colour keys are single ASCII characters");
            }
        // The first row sets the width that the later rows are measured against. This is tested
        // before the push below, while rows is still empty.
        if (grid.rows.empty()) {
            grid.width = static_cast<int>(row.size());
            grid.firstLine = number;
        } else if (static_cast<int>(row.size()) != grid.width) {
            src.fail(number, "grid row is " + std::to_string(row.size()) + " wide, expected " +
                                 std::to_string(grid.width));
        }
        grid.rows.push_back(row);
    }
    // The source has run out here, so the error names the line that opened the grid, which is the
    // one the writer has to look at.
    src.fail(headerLine, "grid has no closing 'end'");
}

sf::Color parseHex(const SourceFile& src, int line, const std::string& hex) {
    if (hex.size() != 6 && hex.size() != 8)
        src.fail(line, "colour '" + hex + "' must be RRGGBB or RRGGBBAA");
    // The fourth value starts at 255, so a six-digit colour is opaque: 'ff8000' gives 255, 128, 0
    // and alpha 255, while 'ff800080' replaces the alpha with 128.
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        const std::string part = hex.substr(i * 2, 2);
        // The digits are checked first because std::stoul alone would accept a sign or leading
        // blanks, or stop early at a bad character: '+1' would pass as 1 and '1g' too.
        if (part.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            src.fail(line, "colour '" + hex + "' is not hexadecimal");
        v[i] = static_cast<unsigned>(std::stoul(part, nullptr, 16));
    }
    return sf::Color(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                     static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3]));
}

char keyOf(const SourceFile& src, const Line& line, std::size_t word) {
    // Uses at(), so a word index beyond the line throws instead of reading outside the vector. A
    // key is one byte below 0x80, matching what readGrid lets into a grid.
    const std::string& w = line.words.at(word);
    if (w.size() != 1 || static_cast<unsigned char>(w[0]) >= 0x80)
        src.fail(line.number, "colour key '" + w + "' must be a single ASCII character");
    return w[0];
}

// A colour written with a '#' in front is read as a comment; say so.
std::string hashHint(const Line& line) {
    // Measures the run of hexadecimal digits at the start of the comment and gives the hint only
    // for 6 or 8 of them. For 'color a #ff8000 gold' the comment starts with 'ff8000', a run of 6,
    // so the hint is added; otherwise the result is empty and can be appended to a message as it
    // is.
    const std::string& c = line.comment;
    const std::size_t digits = c.find_first_not_of("0123456789abcdefABCDEF");
    const std::size_t length = digits == std::string::npos ? c.size() : digits;
    return length == 6 || length == 8 ? " (write colours without '#': '#' starts a comment)" : "";
}

void addColour(Palette& palette, const SourceFile& src, const Line& line) {
    // This case is caught before the general word count because it is what remains when the colour
    // was written with '#': the colour has gone into the comment, and hashHint can explain that.
    if (line.words.size() == 2)
        src.fail(line.number, "'color " + line.words[1] +
                                  "' has no colour: write 'color KEY RRGGBB'" + hashHint(line));
    src.expectWords(line, 2, 2);
    const char key = keyOf(src, line, 1);
    // resolve answers '.' before it looks in the palette, and stamp skips it, so an entry for '.'
    // would have no effect. Refusing it tells the writer so.
    if (key == '.') src.fail(line.number, "'.' always means transparent");
    palette[key] = parseHex(src, line.number, line.words[2]);
}

// A palette line: "KEY RRGGBB", the rest of the line a description.
void addPaletteLine(Palette& palette, const SourceFile& src, const Line& line) {
    const char key = keyOf(src, line, 0);
    if (line.words.size() < 2)
        src.fail(line.number,
                 "key '" + line.words[0] + "' has no colour: write KEY RRGGBB" + hashHint(line));
    if (key == '.') src.fail(line.number, "'.' always means transparent");
    palette[key] = parseHex(src, line.number, line.words[1]);
}

// Everything shared between the picture sources.
struct Library {
    fs::path root;
    std::map<std::string, Palette> palettes;
    std::map<std::string, Grid> motifs;
    std::map<std::string, sf::Image> sprites;
    std::map<char, Grid> glyphs;
    // Stays 0 until loadFont has read the first glyph; from then on every glyph must have this
    // height.
    int glyphHeight = 0;

    // Returns the palette from the cache, or reads its file once and stores it. A missing file is
    // reported at the line that asked for it. The reference stays valid while more palettes are
    // added, as std::map does not move its elements. Callers copy the entries into a palette of
    // their own, so a 'color' line in one source cannot alter what another source gets.
    const Palette& palette(const SourceFile& src, int line, const std::string& name) {
        if (auto it = palettes.find(name); it != palettes.end()) return it->second;
        const fs::path path = root / "palettes" / (name + ".pal");
        if (!fs::is_regular_file(path)) src.fail(line, "no palette 'palettes/" + name + ".pal'");
        SourceFile file(path, "palettes/" + name + ".pal");
        Palette pal;
        Line l;
        while (file.next(l))
            addPaletteLine(pal, file, l);
        return palettes[name] = pal;
    }
};

// Turns a key into a colour. The file and line are passed in because the key may come from a grid
// in another file than the command that draws it.
sf::Color resolve(const Palette& palette, char key, const std::string& file, int line) {
    if (key == '.') return sf::Color::Transparent;
    auto it = palette.find(key);
    if (it == palette.end())
        throw SourceError(file + ":" + std::to_string(line) + ": colour key '" +
                          std::string(1, key) + "' is not in the palette");
    return it->second;
}

// Thrown when one drawing command has used up its share of work (Canvas::spend).
struct TooMuchPainting {};

// The pixels of one picture, row by row, with the drawing operations on them. Painting ends in
// plot, the one place where wrapping, clipping, dithering, the 'on' condition, blending and the
// budget are applied. A new operation should go through plot as well, or '@N' and 'on K' will not
// work for it.
class Canvas {
  public:
    Canvas(int width, int height)
        : w(width), h(height),
          px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
             sf::Color::Transparent) {
        renewBudget();
    }

    // One command may touch the picture's pixels at most kCommandBudget times over (the
    // heaviest command of the game's own scenes touches them less than twice): a rectangle of 64000
    // x 48000 is a slip of the keyboard, not a picture, and is refused at once rather than drawn
    // for minutes.
    static constexpr long long kCommandBudget = 64;
    long long budget = 0; // what the current command may still spend
    // The product starts with a long long, so it is computed in that width. A 100 x 100 picture
    // gives 640000 units. Scenes renew it before each command; a sprite's single stamp and outline
    // share the one set by the constructor, which is ample because they touch a pixel only a few
    // times.
    void renewBudget() { budget = kCommandBudget * w * h; }

    void spend() {
        if (--budget < 0) throw TooMuchPainting{};
    }

    int w;
    int h;
    // Joins the left and right edges, so x is taken modulo the width; y is still clipped.
    // SceneRunner allows it only for widths divisible by 4, which keeps the dither pattern
    // unbroken across the join.
    bool wrap = false;
    int level = 16;                // dither coverage out of 16 for the current command
    // Compared with the whole colour, alpha included, as it stands at that moment. Two keys with
    // the same colour are therefore the same to it.
    std::optional<sf::Color> only; // paint only over this colour
    std::vector<sf::Color> px;

    sf::Color get(int x, int y) const {
        // The remainder is taken twice because % keeps the sign of a negative x: with w = 64, x =
        // -3 gives -3, then 61, and the second % leaves 61 alone while bringing 64 and above back
        // into range.
        if (wrap) x = ((x % w) + w) % w;
        if (x < 0 || y < 0 || x >= w || y >= h) return sf::Color::Transparent;
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                  static_cast<std::size_t>(x)];
    }

    void plot(int x, int y, sf::Color c) {
        // Paid before clipping, so pixels outside the picture cost as much as those inside. That
        // is what ends an enormous rectangle that lies mostly off the canvas.
        spend();
        if (wrap) x = ((x % w) + w) % w;
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        // Placed after wrapping and clipping, so x and y are real canvas positions and the pattern
        // is fixed to the picture, not to the shape. Level 8 keeps the cells holding 0 to 7, half
        // of them; level 0 keeps none; 16 skips the test.
        if (level < 16 && kBayer[y & 3][x & 3] >= level) return;
        sf::Color& d = px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                          static_cast<std::size_t>(x)];
        if (only && d != *only) return;
        // Opaque paint replaces what is there, and on an empty pixel the paint is taken unchanged,
        // so the colour stored under zero alpha doesn't leak in. Paint with alpha 0 also replaces,
        // which means that it erases: 'fill .' clears the picture.
        if (c.a == 255 || c.a == 0 || d.a == 0) {
            d = c;
            return;
        }
        const double a = c.a / 255.0;
        const double da = d.a / 255.0;
        // Source-over blending with colours not multiplied by alpha, hence the division by oa,
        // which is above 0 because c.a is at least 1 here. A channel of 200 at alpha 128 over an
        // opaque 100 gives 200 * 0.502 + 100 * 0.498, which rounds to 150.
        const double oa = a + da * (1 - a);
        auto mix = [&](std::uint8_t s, std::uint8_t t) {
            return static_cast<std::uint8_t>(std::lround((s * a + t * da * (1 - a)) / oa));
        };
        d = sf::Color(mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b),
                      static_cast<std::uint8_t>(std::lround(oa * 255)));
    }

    void rect(sf::Color c, int x, int y, int rw, int rh) {
        // The right and bottom edges are excluded, so neighbouring rectangles do not overlap, and
        // a width or height of zero or less paints nothing.
        for (int j = y; j < y + rh; ++j)
            for (int i = x; i < x + rw; ++i)
                plot(i, j, c);
    }

    void ellipse(sf::Color c, double cx, double cy, double rx, double ry) {
        for (int j = static_cast<int>(std::floor(cy - ry));
             j <= static_cast<int>(std::ceil(cy + ry)); ++j)
            for (int i = static_cast<int>(std::floor(cx - rx));
                 i <= static_cast<int>(std::ceil(cx + rx)); ++i) {
                // A pixel belongs to the ellipse when its centre does. With centre 4 and radius 2
                // in both directions, the middle rows test columns 2 to 6 and paint 2 to 5, since
                // 6.5 lies 2.5 from the centre: four pixels, as wide as the diameter.
                const double dx = (i + 0.5 - cx) / rx;
                const double dy = (j + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) plot(i, j, c);
            }
    }

    // Even-odd scanline fill through pixel centres.
    void polygon(sf::Color c, const std::vector<double>& xs, const std::vector<double>& ys) {
        // Needs at least one point, as the result of min_element is read directly; the 'poly'
        // command makes sure of three. The last point is joined to the first through the modulo
        // below.
        const double top = *std::min_element(ys.begin(), ys.end());
        const double bottom = *std::max_element(ys.begin(), ys.end());
        const std::size_t n = xs.size();
        for (int j = static_cast<int>(std::floor(top)); j <= static_cast<int>(std::ceil(bottom));
             ++j) {
            const double yc = j + 0.5;
            std::vector<double> hits;
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t m = (k + 1) % n;
                // Counting an end on the scanline as above it, by using <= for both ends, makes a
                // corner exactly on the line count once for two edges passing through it.
                // Horizontal edges never pass the test, so the division by ys[m] - ys[k] cannot be
                // by zero, and a closed outline always gives an even number of hits.
                if ((ys[k] <= yc) != (ys[m] <= yc))
                    hits.push_back(xs[k] + (yc - ys[k]) / (ys[m] - ys[k]) * (xs[m] - xs[k]));
            }
            std::sort(hits.begin(), hits.end());
            // Sorted crossings are taken in pairs, entering and leaving, so regions enclosed twice
            // stay empty. Crossings at 2.0 and 5.0 fill from ceil(1.5) = 2 to floor(4.5) = 4, the
            // three pixels whose centres lie between them.
            for (std::size_t k = 0; k + 1 < hits.size(); k += 2)
                for (int i = static_cast<int>(std::ceil(hits[k] - 0.5));
                     i <= static_cast<int>(std::floor(hits[k + 1] - 0.5)); ++i)
                    plot(i, j, c);
        }
    }

    void line(sf::Color c, double x0, double y0, double x1, double y1, double width) {
        const double len = std::hypot(x1 - x0, y1 - y0);
        // Two samples per pixel of length move at most half a pixel at a time, so a thin line has
        // no gaps: a length of 10 gives 20 steps and 21 samples, both ends included. The minimum
        // of one step avoids dividing by zero when the ends coincide, which then draws a dot.
        const int steps = std::max(1, static_cast<int>(std::ceil(len * 2)));
        for (int s = 0; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            const double x = x0 + (x1 - x0) * t;
            const double y = y0 + (y1 - y0) * t;
            if (width <= 1.0)
                plot(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), c);
            else
                ellipse(c, x, y, width / 2, width / 2);
        }
    }

    void stamp(const Grid& grid, const Palette& palette, int x, int y, int scale, bool flip) {
        for (int j = 0; j < grid.height; ++j)
            for (int i = 0; i < grid.width; ++i) {
                // Flipping mirrors only the column that is read, so the stamp covers the same area
                // either way.
                const char key = grid.rows[static_cast<std::size_t>(j)]
                                          [static_cast<std::size_t>(flip ? grid.width - 1 - i : i)];
                // Charged for each cell, because a '.' cell never reaches plot. Without it, a huge
                // count of mostly empty stamps would run on without using up the budget.
                spend();
                if (key == '.') continue;
                const sf::Color c = resolve(palette, key, grid.file, grid.firstLine + j);
                // Each cell becomes a scale x scale block with its corner at x + i * scale. Unlike
                // '.', which leaves the canvas alone, a key whose colour has alpha 00 gets here
                // and erases.
                rect(c, x + i * scale, y + j * scale, scale, scale);
            }
    }

    void image(const sf::Image& img, int x, int y, int scale, bool flip) {
        const auto size = img.getSize();
        for (unsigned j = 0; j < size.y; ++j)
            for (unsigned i = 0; i < size.x; ++i) {
                const sf::Color c = bw::sfml::pixel(img, flip ? size.x - 1 - i : i, j);
                // Fully transparent pixels of the sprite are skipped, because plot would otherwise
                // erase the background behind it with them.
                if (c.a == 0) continue;
                rect(c, x + static_cast<int>(i) * scale, y + static_cast<int>(j) * scale, scale,
                     scale);
            }
    }

    // A 1-pixel rim on the empty pixels that touch something drawn.
    void outline(sf::Color c, bool corners) {
        // Neighbours are looked up in this copy, not in px. Rim pixels painted earlier in the loop
        // would otherwise count as drawn, and the rim would spread to the right and down across
        // the whole picture.
        const std::vector<sf::Color> before = px;
        auto solid = [&](int x, int y) {
            if (wrap) x = ((x % w) + w) % w;
            if (x < 0 || y < 0 || x >= w || y >= h) return false;
            return before[static_cast<std::size_t>(y * w + x)].a > 0;
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (solid(x, y)) continue;
                bool near =
                    solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1);
                if (corners)
                    near = near || solid(x - 1, y - 1) || solid(x + 1, y - 1) ||
                           solid(x - 1, y + 1) || solid(x + 1, y + 1);
                // Goes through plot, so '@N' and 'on K' apply to the rim too. Only positions on
                // the canvas are visited: a shape that touches the border gets no rim on that side
                // unless the picture wraps.
                if (near) plot(x, y, c);
            }
    }

    sf::Image toImage() const {
        sf::Image img;
        bw::sfml::makeImage(img, static_cast<unsigned>(w), static_cast<unsigned>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bw::sfml::setPixel(img, static_cast<unsigned>(x), static_cast<unsigned>(y),
                                   get(x, y));
        return img;
    }
};

void save(const sf::Image& img, const fs::path& path, PackReport& report) {
    fs::create_directories(path.parent_path());
    if (!img.saveToFile(path.string())) throw std::runtime_error("cannot write " + path.string());
    ++report.images;
    // The size is read back from the finished file, so this must follow the save. main prints the
    // sum as the size of the pack.
    report.bytes += fs::file_size(path);
}

// --- sprites ---------------------------------------------------------------------------

sf::Image loadSprite(Library& lib, const fs::path& path, const std::string& shown) {
    // Reads the whole source first and draws afterwards. Grid keys are looked up at the end, so
    // the colours of the grid may also be given below it, and where a key is set twice the later
    // line wins.
    SourceFile src(path, shown);
    Palette palette;
    int width = 0;
    int height = 0;
    std::optional<sf::Color> rim;
    bool rimCorners = false;
    Line line;
    std::optional<Grid> grid;
    while (src.next(line)) {
        const std::string& cmd = line.words[0];
        if (cmd == "size") {
            src.expectWords(line, 2, 2);
            width = src.toInt(line, 1);
            height = src.toInt(line, 2);
            if (width <= 0 || height <= 0 || width > 1024 || height > 1024)
                src.fail(line.number, "size must be between 1 and 1024");
        } else if (cmd == "palette") {
            src.expectWords(line, 1, 1);
            for (const auto& [k, c] : lib.palette(src, line.number, line.words[1]))
                palette[k] = c;
        } else if (cmd == "color") {
            addColour(palette, src, line);
        } else if (cmd == "outline") {
            src.expectWords(line, 1, 2);
            // Looked up at once, unlike the grid's keys, so the outline's colour has to be defined
            // above this line.
            rim = resolve(palette, keyOf(src, line, 1), src.name(), line.number);
            rimCorners = line.words.size() == 3 && line.words[2] == "corners";
        } else if (cmd == "grid") {
            src.expectWords(line, 0, 0);
            // A width of 0 can only mean that no 'size' line has been read, since sizes below 1
            // are refused.
            if (width == 0) src.fail(line.number, "'size' must come before the grid");
            grid = readGrid(src, line.number);
            if (grid->width != width || grid->height != height)
                src.fail(line.number, "grid is " + std::to_string(grid->width) + "x" +
                                          std::to_string(grid->height) + ", size says " +
                                          std::to_string(width) + "x" + std::to_string(height));
        } else {
            src.fail(line.number,
                     "unknown word '" + cmd + "' (size, palette, color, outline, grid)");
        }
    }
    if (!grid) src.fail(1, "sprite has no grid");
    Canvas canvas(width, height);
    // Drawn at the origin at scale 1, one pixel per cell. The outline has to follow, as it looks
    // for pixels that are already drawn.
    canvas.stamp(*grid, palette, 0, 0, 1, false);
    if (rim) canvas.outline(*rim, rimCorners);
    return canvas.toImage();
}

// --- motifs and the pixel font ---------------------------------------------------------

void loadMotifs(Library& lib, const fs::path& path, const std::string& shown) {
    SourceFile src(path, shown);
    Line line;
    while (src.next(line)) {
        if (line.words[0] != "motif") src.fail(line.number, "expected 'motif NAME'");
        src.expectWords(line, 1, 1);
        // Names are shared by all motif files, so this also catches the same name used in two
        // different files.
        if (lib.motifs.count(line.words[1]))
            src.fail(line.number, "motif '" + line.words[1] + "' is defined twice");
        lib.motifs[line.words[1]] = readGrid(src, line.number);
    }
}

void loadFont(Library& lib, const fs::path& path, const std::string& shown) {
    SourceFile src(path, shown);
    Line line;
    while (src.next(line)) {
        if (line.words[0] != "glyph")
            src.fail(line.number, "expected 'glyph CHARACTER' (or 'glyph space')");
        src.expectWords(line, 1, 1);
        const std::string& w = line.words[1];
        // These three have names because the characters themselves cannot stand as plain words in
        // a source: a space separates words, '#' starts a comment and '"' encloses text.
        const char ch = w == "space" ? ' ' : w == "hash" ? '#' : w == "quote" ? '"' : w[0];
        // For a longer word, ch equal to w[0] means that none of the three names matched. 'space'
        // passes because ch is ' ' and not 's'; 'ab' fails.
        if ((w.size() != 1 && ch == w[0]) || static_cast<unsigned char>(ch) >= 0x80)
            src.fail(line.number, "glyph name must be one ASCII character (or space, hash, quote)");
        Grid g = readGrid(src, line.number);
        if (lib.glyphHeight == 0)
            lib.glyphHeight = g.height;
        else if (g.height != lib.glyphHeight)
            src.fail(line.number,
                     "every glyph must be " + std::to_string(lib.glyphHeight) + " rows high");
        lib.glyphs[ch] = g;
    }
}

// --- scenes ----------------------------------------------------------------------------

class SceneRunner {
  public:
    SceneRunner(Library& lib, SourceFile& src) : lib_(lib), src_(src) {}

    sf::Image run() {
        Line line;
        while (src_.next(line))
            command(line);
        if (!canvas_) src_.fail(1, "scene has no 'size'");
        return canvas_->toImage();
    }

  private:
    Library& lib_;
    SourceFile& src_;
    Palette palette_;
    // Empty until 'size' has run. Commands that paint reach it through canvas(), which reports a
    // missing 'size' at their own line.
    std::optional<Canvas> canvas_;

    sf::Color colour(const Line& line, std::size_t word) {
        return resolve(palette_, keyOf(src_, line, word), src_.name(), line.number);
    }
    // Positions, sizes and counts. Far beyond any picture the game could load, and small
    // enough that sums of them never overflow.
    static constexpr int kFarthest = 100000;
    int num(const Line& line, std::size_t word) {
        const int value = src_.toInt(line, word);
        if (value < -kFarthest || value > kFarthest) tooFar(line, word);
        return value;
    }
    double real(const Line& line, std::size_t word) {
        const double value = src_.toDouble(line, word);
        if (value < -kFarthest || value > kFarthest) tooFar(line, word);
        return value;
    }
    [[noreturn]] void tooFar(const Line& line, std::size_t word) {
        src_.fail(line.number,
                  "'" + line.words[word] +
                      "' is out of range: a scene's positions, sizes and counts are -" +
                      std::to_string(kFarthest) + " to " + std::to_string(kFarthest));
    }
    // The first number of the line that is out of range, in the order written.
    void checkRanges(const Line& line) {
        // Runs before the command so that the first bad number in the line is the one reported.
        // The numbers are often read as arguments of a single call, and C++ leaves the order of
        // evaluating those open.
        const std::string& cmd = line.words[0];
        if (cmd == "color" || cmd == "palette") return; // colours and names
        for (std::size_t i = 1; i < line.words.size(); ++i) {
            if (i == 3 && (cmd == "scatter" || cmd == "sprinkle")) continue; // the seed
            if (i == 7 && cmd == "text") continue;                           // the words
            const std::string& w = line.words[i];
            double value = 0;
            // Words that are not entirely a number, such as keys, names or 'flip', are passed over
            // and left to the command itself. A number too large even for a double, such as 1e999,
            // comes back as result_out_of_range and is reported as well.
            const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
            if ((ec == std::errc() && ptr == w.data() + w.size() &&
                 (value < -kFarthest || value > kFarthest)) ||
                ec == std::errc::result_out_of_range)
                tooFar(line, i);
        }
    }
    // Seeds pick a sequence of random numbers: any whole number serves.
    std::uint32_t seed(const Line& line, std::size_t word) {
        // The conversion to unsigned wraps, so negative seeds are usable too: -1 becomes
        // 4294967295. That is why seeds are exempt from the range check.
        return static_cast<std::uint32_t>(src_.toInt(line, word));
    }
    Canvas& canvas(const Line& line) {
        if (!canvas_) src_.fail(line.number, "'size' must come first");
        return *canvas_;
    }
    const Grid& motif(const Line& line, std::size_t word) {
        auto it = lib_.motifs.find(line.words.at(word));
        if (it == lib_.motifs.end())
            src_.fail(line.number, "no motif named '" + line.words[word] + "'");
        return it->second;
    }

    void command(Line line) {
        // Optional endings that apply to any drawing command:
        //   @N    paint only N/16 of the pixels (ordered dither)
        //   on K  paint only over pixels that are colour K
        int level = 16;
        // The endings are taken off the back one at a time, in whichever order they were written,
        // until the last word is neither. The line is passed by value for this, and the commands
        // then count their arguments as if the endings had never been there. The command word
        // itself is never removed.
        std::optional<sf::Color> only;
        while (line.words.size() > 1) {
            const std::string& last = line.words.back();
            if (last.size() > 1 && last[0] == '@') {
                // toInt reads a word of a line, so the digits after '@' are put into a small line
                // of their own, at index 1 and with the original line number for errors. Values
                // outside 0 to 16 are clamped: '@20' paints everything, '@0' nothing.
                Line tmp{line.number, {"", last.substr(1)}, {}};
                level = std::clamp(src_.toInt(tmp, 1), 0, 16);
                line.words.pop_back();
            } else if (line.words.size() > 2 && line.words[line.words.size() - 2] == "on") {
                only = colour(line, line.words.size() - 1);
                line.words.resize(line.words.size() - 2);
            } else {
                break;
            }
        }
        if (canvas_) {
            canvas_->level = level;
            canvas_->only = only;
            // Every command gets a full budget of its own, so a scene may have any number of
            // commands while each single one stays bounded.
            canvas_->renewBudget();
        }
        checkRanges(line);
        try {
            draw(line);
        } catch (const TooMuchPainting&) {
            // The canvas can be read here without a test, since only its own spend() throws this
            // exception.
            src_.fail(line.number, "'" + line.words[0] + "' paints more than " +
                                       std::to_string(Canvas::kCommandBudget) +
                                       " times the whole " + std::to_string(canvas_->w) + " x " +
                                       std::to_string(canvas_->h) +
                                       " picture: is a size or a count too large?");
        }
        if (canvas_) {
            canvas_->level = 16;
            canvas_->only.reset();
        }
    }

    void draw(const Line& line) {
        const std::string& cmd = line.words[0];
        const auto args = line.words.size() - 1;
        if (cmd == "size") {
            src_.expectWords(line, 2, 3);
            const int w = num(line, 1);
            const int h = num(line, 2);
            if (w <= 0 || h <= 0 || w > 4096 || h > 4096)
                src_.fail(line.number, "size must be between 1 and 4096");
            // A second 'size' replaces the canvas with an empty one and drops what was drawn
            // before. Wrapping starts out off and is switched on below.
            canvas_.emplace(w, h);
            if (args == 3) {
                if (line.words[3] != "wrap") src_.fail(line.number, "size W H [wrap]");
                if (w % 4 != 0)
                    src_.fail(line.number, "a wrapping picture must be a multiple of 4 wide");
                canvas_->wrap = true;
            }
        } else if (cmd == "palette") {
            src_.expectWords(line, 1, 1);
            for (const auto& [k, c] : lib_.palette(src_, line.number, line.words[1]))
                palette_[k] = c;
        } else if (cmd == "color") {
            addColour(palette_, src_, line);
        } else if (cmd == "fill") {
            src_.expectWords(line, 1, 1);
            Canvas& c = canvas(line);
            c.rect(colour(line, 1), 0, 0, c.w, c.h);
        } else if (cmd == "gradient") {
            // gradient A B y0 y1 : A at row y0 turning into B at row y1, ordered dither
            src_.expectWords(line, 4, 4);
            Canvas& c = canvas(line);
            const sf::Color a = colour(line, 1);
            const sf::Color b = colour(line, 2);
            const int y0 = num(line, 3);
            const int y1 = num(line, 4);
            if (y1 <= y0) src_.fail(line.number, "gradient needs y0 < y1");
            // Both end rows are included, and rows outside them are not touched. At y0, t * 16 is
            // 0 and never exceeds the smallest threshold of 0.5, so the row is all A; at y1, 16
            // exceeds even 15.5, so it is all B. Halfway, 8 exceeds the thresholds of cells 0 to 7
            // and half the pixels are B.
            for (int y = y0; y <= y1; ++y) {
                const double t = static_cast<double>(y - y0) / (y1 - y0);
                for (int x = 0; x < c.w; ++x)
                    c.plot(x, y, t * 16.0 > kBayer[y & 3][x & 3] + 0.5 ? b : a);
            }
        } else if (cmd == "rect") {
            src_.expectWords(line, 5, 5);
            canvas(line).rect(colour(line, 1), num(line, 2), num(line, 3), num(line, 4),
                              num(line, 5));
        } else if (cmd == "ellipse") {
            src_.expectWords(line, 5, 5);
            canvas(line).ellipse(colour(line, 1), real(line, 2), real(line, 3), real(line, 4),
                                 real(line, 5));
        } else if (cmd == "sphere") {
            // sphere BASE LIGHT DARK cx cy rx ry : a dithered ball lit from the upper left
            src_.expectWords(line, 7, 7);
            sphere(line);
        } else if (cmd == "poly") {
            if (args < 7 || args % 2 == 0) src_.fail(line.number, "poly K x1 y1 x2 y2 x3 y3 ...");
            std::vector<double> xs;
            std::vector<double> ys;
            // Word 1 is the colour and the coordinates follow in pairs. The check above allows
            // only an odd number of arguments from 7 up, which means three or more complete
            // points.
            for (std::size_t i = 2; i + 1 < line.words.size(); i += 2) {
                xs.push_back(real(line, i));
                ys.push_back(real(line, i + 1));
            }
            canvas(line).polygon(colour(line, 1), xs, ys);
        } else if (cmd == "line") {
            src_.expectWords(line, 5, 6);
            canvas(line).line(colour(line, 1), real(line, 2), real(line, 3), real(line, 4),
                              real(line, 5), args == 6 ? real(line, 6) : 1.0);
        } else if (cmd == "ridge" || cmd == "ceiling") {
            // ridge K base  amp waves phase ... : fill below a wavy line (ceiling: above it).
            // 'waves' counts whole waves across the width, so wrapping pictures stay seamless.
            if (args < 4 || (args - 2) % 3 != 0)
                src_.fail(line.number, cmd + " K base amp waves phase [amp waves phase ...]");
            // By now there are 2 + 3n arguments with n at least 1, so ridge can read whole groups
            // of amp, waves and phase.
            ridge(line, cmd == "ceiling");
        } else if (cmd == "stamp") {
            // stamp MOTIF x y [scale] [flip]
            src_.expectWords(line, 3, 5);
            const auto [scale, flip] = scaleFlip(line, 4);
            canvas(line).stamp(motif(line, 1), palette_, num(line, 2), num(line, 3), scale, flip);
        } else if (cmd == "row") {
            // row MOTIF x y count dx dy [scale] : the same motif several times
            src_.expectWords(line, 6, 7);
            const Grid& g = motif(line, 1);
            const int scale = args == 7 ? num(line, 7) : 1;
            for (int i = 0; i < num(line, 4); ++i)
                canvas(line).stamp(g, palette_, num(line, 2) + i * num(line, 5),
                                   num(line, 3) + i * num(line, 6), scale, false);
        } else if (cmd == "scatter") {
            // scatter MOTIF count seed x0 y0 x1 y1 [scale] : top-left corners picked at random
            src_.expectWords(line, 7, 8);
            const Grid& g = motif(line, 1);
            Rng rng(seed(line, 3));
            const int scale = args == 8 ? num(line, 8) : 1;
            for (int i = 0; i < num(line, 2); ++i) {
                // x, y and flip are drawn in separate statements to fix their order. Swapping
                // them, or drawing both positions within one call, could change the picture that
                // an existing seed produces.
                const int x = rng.range(num(line, 4), num(line, 6));
                const int y = rng.range(num(line, 5), num(line, 7));
                const bool flip = (rng.next() & 1u) != 0;
                canvas(line).stamp(g, palette_, x, y, scale, flip);
            }
        } else if (cmd == "sprinkle") {
            // sprinkle K per-mille seed x y w h : single random pixels
            src_.expectWords(line, 7, 7);
            Canvas& c = canvas(line);
            const sf::Color k = colour(line, 1);
            Rng rng(seed(line, 3));
            const int chance = num(line, 2);
            for (int y = num(line, 5); y < num(line, 5) + num(line, 7); ++y)
                for (int x = num(line, 4); x < num(line, 4) + num(line, 6); ++x) {
                    // Paid for each position tried, since with a small chance few of them reach
                    // plot. One random number is used per position, row by row, even outside the
                    // picture, so changing the width also shifts the pattern in the rows below.
                    c.spend();
                    if (rng.range(0, 999) < chance) c.plot(x, y, k);
                }
        } else if (cmd == "sprite") {
            // sprite NAME x y [scale] [flip] : one of the game's sprites
            src_.expectWords(line, 3, 5);
            // Finds sprites only, all of which were made before the first scene; one scene cannot
            // paste another.
            auto it = lib_.sprites.find(line.words[1]);
            if (it == lib_.sprites.end())
                src_.fail(line.number, "no sprite named '" + line.words[1] + "'");
            const auto [scale, flip] = scaleFlip(line, 4);
            canvas(line).image(it->second, num(line, 2), num(line, 3), scale, flip);
        } else if (cmd == "outline") {
            src_.expectWords(line, 1, 2);
            // The rim goes around everything drawn so far, not just the last shape. Whatever is
            // painted after it gets none.
            canvas(line).outline(colour(line, 1), args == 2 && line.words[2] == "corners");
        } else if (cmd == "text") {
            // text TOP BOTTOM RIM cx y scale "WORDS" : pixel-font lettering centred on cx
            src_.expectWords(line, 7, 7);
            text(line);
        } else {
            src_.fail(line.number, "unknown command '" + cmd + "'");
        }
    }

    std::pair<int, bool> scaleFlip(const Line& line, std::size_t from) {
        int scale = 1;
        bool flip = false;
        // The optional words may come in either order: '2 flip' and 'flip 2' mean the same.
        // Whatever is not 'flip' must be a number.
        for (std::size_t i = from; i < line.words.size(); ++i) {
            if (line.words[i] == "flip")
                flip = true;
            else
                scale = num(line, i);
        }
        if (scale < 1 || scale > 32) src_.fail(line.number, "scale must be 1 to 32");
        return {scale, flip};
    }

    void sphere(const Line& line) {
        Canvas& c = canvas(line);
        // Ordered from dark to light, DARK, BASE, LIGHT, although the line names BASE first, so
        // that band and band + 1 are neighbouring tones.
        const sf::Color tones[3] = {colour(line, 3), colour(line, 1), colour(line, 2)};
        const double cx = real(line, 4);
        const double cy = real(line, 5);
        const double rx = real(line, 6);
        const double ry = real(line, 7);
        // The direction towards the light. Rows count downwards, so the negative x and y point to
        // the upper left, and the positive z points out of the picture. Its length is divided out
        // through ln.
        const double lx = -0.5;
        const double ly = -0.6;
        const double lz = 0.62;
        const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
        for (int j = static_cast<int>(std::floor(cy - ry));
             j <= static_cast<int>(std::ceil(cy + ry)); ++j)
            for (int i = static_cast<int>(std::floor(cx - rx));
                 i <= static_cast<int>(std::ceil(cx + rx)); ++i) {
                const double nx = (i + 0.5 - cx) / rx;
                const double ny = (j + 0.5 - cy) / ry;
                const double d = nx * nx + ny * ny;
                // Skips pixels outside the ball and also keeps the square root below from being
                // taken of a negative number.
                if (d > 1.0) continue;
                const double nz = std::sqrt(1.0 - d);
                const double lum = (nx * lx + ny * ly + nz * lz) / ln;
                // Maps brightness onto two bands, dark to base and base to light. At the centre
                // lum is about 0.62, so v is about 1.52: band 1 with f about 0.52, which makes
                // half the pixels LIGHT and half BASE. The upper limit of 1.999 keeps band at 1 or
                // less, so tones[band + 1] stays inside the array.
                const double v = std::clamp((lum + 0.1) / 0.95 * 2.0, 0.0, 1.999);
                const int band = static_cast<int>(v);
                const double f = v - band;
                // i and j can be negative when the ball reaches over the edge, and a negative
                // remainder would index outside kBayer.
                const int wx = ((i % 4) + 4) % 4;
                const int wy = ((j % 4) + 4) % 4;
                c.plot(i, j, f * 16.0 > kBayer[wy][wx] + 0.5 ? tones[band + 1] : tones[band]);
            }
    }

    void ridge(const Line& line, bool ceiling) {
        Canvas& c = canvas(line);
        const sf::Color k = colour(line, 1);
        const double base = real(line, 2);
        for (int x = 0; x < c.w; ++x) {
            double y = base;
            for (std::size_t i = 3; i + 2 < line.words.size(); i += 3) {
                const double amp = real(line, i);
                const double waves = real(line, i + 1);
                const double phase = real(line, i + 2) * std::numbers::pi / 180.0;
                // With whole waves the curve has the same height at x = w as at x = 0, so the two
                // edges meet.
                if (c.wrap && waves != std::floor(waves))
                    src_.fail(line.number, "waves must be whole numbers in a wrapping picture");
                // In a picture 256 wide, base 100 with amp 10, 2 waves and phase 0 gives the sine
                // of a quarter turn at x = 32, so y is 110. Rows count downwards, so a positive
                // value lowers the edge.
                y += amp * std::sin(2.0 * std::numbers::pi * waves * x / c.w + phase);
            }
            const int edge = static_cast<int>(std::lround(y));
            // A ceiling fills the rows before edge and a ridge those from edge on, so the two with
            // the same numbers cover each pixel once.
            if (ceiling)
                for (int j = 0; j < edge; ++j)
                    c.plot(x, j, k);
            else
                for (int j = std::max(edge, 0); j < c.h; ++j)
                    c.plot(x, j, k);
        }
    }

    void text(const Line& line) {
        Canvas& c = canvas(line);
        if (lib_.glyphs.empty()) src_.fail(line.number, "no pixel font loaded (font/*.font)");
        const sf::Color top = colour(line, 1);
        const sf::Color bottom = colour(line, 2);
        const bool hasRim = line.words[3] != ".";
        const sf::Color rimColour = hasRim ? colour(line, 3) : sf::Color::Transparent;
        const int cx = num(line, 4);
        const int y = num(line, 5);
        const int scale = num(line, 6);
        if (scale < 1 || scale > 32) src_.fail(line.number, "scale must be 1 to 32");
        const std::string& words = line.words[7];
        // Glyphs are looked up and measured before anything is painted, because centring needs the
        // full width. The pointers stay good, as the library's glyphs do not change while a scene
        // runs.
        std::vector<const Grid*> glyphs;
        int width = 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
            auto it = lib_.glyphs.find(words[i]);
            if (it == lib_.glyphs.end()) {
                std::size_t length = 0;
                src_.fail(line.number,
                          "the pixel font has no '" + characterAt(words, i, length) + "'");
            }
            glyphs.push_back(&it->second);
            width += (it->second.width + 1) * scale;
        }
        // Each glyph was counted with a gap of one cell after it, and the last gap is taken off
        // again. Two glyphs 5 wide at scale 3 give 36 - 3 = 33, so the text starts 16 pixels left
        // of cx.
        width -= scale;
        const int left = cx - width / 2;
        const int rimSize = hasRim ? std::max(1, scale / 3) : 0;
        const int height = lib_.glyphHeight * scale;
        // The rim of the whole text is painted first and the letters over it in a second pass; in
        // one pass, the rim of a letter could cover part of the letter before it. Without a rim
        // the first pass is left out.
        for (int pass = hasRim ? 0 : 1; pass < 2; ++pass) {
            int x = left;
            for (const Grid* g : glyphs) {
                for (int j = 0; j < g->height; ++j)
                    for (int i = 0; i < g->width; ++i) {
                        if (g->rows[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] ==
                            '.')
                            continue;
                        const int px = x + i * scale;
                        const int py = y + j * scale;
                        if (pass == 0) {
                            // Every cell is enlarged by rimSize on all sides: at scale 6 the rim
                            // is 2 and the square is 10 wide. The parts under the letters are
                            // painted over in the next pass.
                            c.rect(rimColour, px - rimSize, py - rimSize, scale + 2 * rimSize,
                                   scale + 2 * rimSize);
                            continue;
                        }
                        for (int b = 0; b < scale; ++b)
                            for (int a = 0; a < scale; ++a) {
                                // The blend runs over the full height of the lettering, pixel by
                                // pixel. With glyphs 7 rows high at scale 2, height is 14 and
                                // pixel row 7 gives t = 0.5, where half the pixels take the bottom
                                // colour.
                                const double t = static_cast<double>(py + b - y) / height;
                                const int wx = ((px + a) % 4 + 4) % 4;
                                const int wy = ((py + b) % 4 + 4) % 4;
                                c.plot(px + a, py + b,
                                       t * 16.0 > kBayer[wy][wx] + 0.5 ? bottom : top);
                            }
                    }
                x += (g->width + 1) * scale;
            }
        }
    }
};

} // namespace

void buildPictures(const fs::path& sourceDir, const fs::path& outputDir, PackReport& report) {
    // Lives for this one call and is shared by every source below, so the loading order matters:
    // motifs, font and sprites have to be complete before the first scene uses them.
    Library lib;
    lib.root = sourceDir;
    for (const fs::path& p : listSources(sourceDir / "motifs", ".motif"))
        loadMotifs(lib, p, "motifs/" + p.filename().string());
    for (const fs::path& p : listSources(sourceDir / "font", ".font"))
        loadFont(lib, p, "font/" + p.filename().string());

    const fs::path images = outputDir / "images";
    for (const fs::path& p : listSources(sourceDir / "sprites", ".sprite")) {
        const std::string name = p.stem().string();
        // The finished image is kept as well as saved, because scenes paste it by this name, the
        // file name without its extension.
        lib.sprites[name] = loadSprite(lib, p, "sprites/" + p.filename().string());
        save(lib.sprites[name], images / (name + ".png"), report);
    }
    for (const fs::path& p : listSources(sourceDir / "scenes", ".scene")) {
        SourceFile src(p, "scenes/" + p.filename().string());
        // Both would write the same images/NAME.png, and the scene would silently replace the
        // sprite. It is refused before the scene is drawn.
        if (lib.sprites.count(p.stem().string()))
            throw SourceError(src.name() + ": images/" + p.stem().string() +
                              ".png is made by sprites/" + p.stem().string() +
                              ".sprite already: rename one of them");
        // A new runner for each scene, so palette and canvas start out empty and nothing carries
        // over from the scene before.
        SceneRunner runner(lib, src);
        save(runner.run(), images / (p.stem().string() + ".png"), report);
    }
}

} // namespace datagen
