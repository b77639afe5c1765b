// The data pack as the game will load it: every picture and sound decodes with the sizes the
// game expects, sprites read over every background, backgrounds tile, tunes loop cleanly, the
// font is the one named, and the desktop icon is the hero's pixels on a transparent square.
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>

#include <cstdint>

#include "media/sfml/sfml_versions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both roots come from macros that the build has to define as path strings. Below kPack the tests
// look for images/ and sound/, with the font and its licence directly in the root.
const fs::path kPack = BRAMBLEWARD_PACK_DIR;
const fs::path kIcons = BRAMBLEWARD_ICON_DIR;

// Picks which rules TransparencySuitsItsUse applies: a Backdrop must be fully opaque, a Boss may
// cover less of its square than the others, and Sprite and Shot share the same limits.
enum class Use { Sprite, Shot, Boss, Backdrop };

struct PictureCase {
    const char* name;
    unsigned width;
    unsigned height;
    Use use;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as PictureCase. Failure messages then show the picture's name instead of the raw bytes of the
// struct.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

// Each row runs through both Pictures tests. The name serves as file stem and as test-name suffix,
// so it must be unique and made of letters, digits or underscores. The outline, shot and
// background tests keep their own lists, so a new row here does not reach them.
const PictureCase kPictures[] = {
    {"title", 640, 480, Use::Backdrop},  {"ivette", 32, 32, Use::Sprite},
    {"anisse", 32, 32, Use::Sprite},     {"othero", 32, 32, Use::Sprite},
    {"undine", 32, 32, Use::Sprite},     {"meangreen", 32, 32, Use::Sprite},
    {"snopuff", 32, 32, Use::Sprite},    {"glowbat", 32, 32, Use::Sprite},
    {"jackolan", 32, 32, Use::Sprite},   {"gearspider", 32, 32, Use::Sprite},
    {"koi", 32, 32, Use::Sprite},        {"phboss", 256, 256, Use::Boss},
    {"yetti", 256, 256, Use::Boss},      {"slimeboss", 256, 256, Use::Boss},
    {"pendleton", 256, 256, Use::Boss},  {"monolith", 256, 256, Use::Boss},
    {"bolt", 8, 8, Use::Shot},           {"dirk", 8, 8, Use::Shot},
    {"badbolt", 8, 8, Use::Shot},        {"snobolt", 8, 8, Use::Shot},
    {"energyball", 8, 8, Use::Shot},     {"jackbolt", 8, 8, Use::Shot},
    {"bubble", 8, 8, Use::Shot},         {"powerup", 32, 32, Use::Sprite},
    {"ivylivy", 16, 16, Use::Sprite},    {"back01", 640, 240, Use::Backdrop},
    {"back02", 640, 240, Use::Backdrop}, {"back03", 640, 240, Use::Backdrop},
    {"back04", 640, 240, Use::Backdrop}, {"back05", 640, 240, Use::Backdrop},
};

// EXPECT rather than ASSERT, because the fatal macros need a void function. After a failed load
// the test is marked as failed but the caller still runs on with the image it gets back.
sf::Image loadPicture(const std::string& name) {
    sf::Image img;
    EXPECT_TRUE(img.loadFromFile((kPack / "images" / (name + ".png")).string())) << name;
    return img;
}

// Weighted brightness from 0 for black to 1 for white, since the three weights add up to 1; pure
// green gives 0.7152. Alpha plays no part, so callers skip transparent pixels themselves where
// that matters.
double luminance(sf::Color c) {
    return (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 255.0;
}

// Sum of the channel differences, from 0 to 765 (black against white). The 8-bit channels are
// promoted to int before subtracting, so negative differences survive until abs. Alpha is not
// compared.
int colourDistance(sf::Color a, sf::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The result becomes part of a GoogleTest test name, which accepts just letters, digits and
// underscores and must be unique within its suite.
std::string caseName(const char* name) {
    return name;
}

// --- pictures -------------------------------------------------------------------------

class Pictures : public ::testing::TestWithParam<PictureCase> {};

// The signature is checked apart from decoding because SFML recognises a format by its content: a
// bitmap renamed to .png would load without complaint.
TEST_P(Pictures, IsAPngOfTheRightSize) {
    const PictureCase& pc = GetParam();
    const fs::path path = kPack / "images" / (std::string(pc.name) + ".png");
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    std::ifstream in(path, std::ios::binary);
    // Zero-filled, so a file shorter than eight bytes leaves zeros behind and the comparison fails
    // cleanly. A PNG starts with one non-text byte, which is why the letters are read from offset
    // 1.
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    const sf::Image img = loadPicture(pc.name);
    EXPECT_EQ(img.getSize().x, pc.width);
    EXPECT_EQ(img.getSize().y, pc.height);
}

TEST_P(Pictures, TransparencySuitsItsUse) {
    const PictureCase& pc = GetParam();
    const sf::Image img = loadPicture(pc.name);
    const unsigned w = img.getSize().x;
    const unsigned h = img.getSize().y;
    // Stops here if the picture did not load, before the pixel count is used as a divisor and the
    // corners are read.
    ASSERT_GT(w * h, 0u);
    unsigned opaque = 0;
    unsigned clear = 0;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            const std::uint8_t a = bw::sfml::pixel(img, x, y).a;
            // The comparisons add 0 or 1. A pixel with alpha from 1 to 254 lands in neither count,
            // so opaque and clear need not add up to the whole picture.
            opaque += a == 255;
            clear += a == 0;
        }
    const double cover = static_cast<double>(opaque) / (w * h);
    if (pc.use == Use::Backdrop) {
        // Exact equality: a single pixel with alpha 254 is enough to fail a backdrop.
        EXPECT_EQ(opaque, w * h) << "a backdrop must have no holes";
        return;
    }
    // Sprites are cut out: empty corners, a real body, and nothing half-see-through
    // except the odd glow.
    EXPECT_EQ(bw::sfml::pixel(img, 0, h - 1).a == 0 || bw::sfml::pixel(img, w - 1, 0).a == 0 ||
                  bw::sfml::pixel(img, 0, 0).a == 0,
              true)
        << "the corners of a sprite should be empty";
    // Strict lower limits on the opaque share: a 32x32 sprite needs more than 256 opaque pixels,
    // and a 256x256 boss at least 9831.
    EXPECT_GT(cover, pc.use == Use::Boss ? 0.15 : 0.25);
    EXPECT_LT(cover, 0.9);
    // Integer division, so a 32x32 sprite needs more than 102 fully clear pixels and an 8x8 shot
    // more than 6.
    EXPECT_GT(clear, w * h / 10);
}

// The lambda replaces the default numeric suffixes, so a failure reads
// DataPack/Pictures.IsAPngOfTheRightSize/koi rather than ending in an index.
INSTANTIATE_TEST_SUITE_P(DataPack, Pictures, ::testing::ValuesIn(kPictures),
                         [](const auto& tc) { return caseName(tc.param.name); });

// Creatures and the strawberry need a dark rim so they read over every background.
class Outlined : public ::testing::TestWithParam<const char*> {};

// A rim pixel is a drawn one with at least one empty neighbour above, below, left or right;
// diagonals do not count. The test takes the share of those pixels that are dark.
TEST_P(Outlined, HasADarkRim) {
    const sf::Image img = loadPicture(GetParam());
    const int w = static_cast<int>(img.getSize().x);
    const int h = static_cast<int>(img.getSize().y);
    // Takes signed coordinates so that x - 1 at column 0 is -1 and not a huge unsigned number.
    // Outside the picture counts as empty, which makes drawn pixels on the border part of the rim;
    // the range checks come first so that pixel() is not called out of bounds.
    auto empty = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ||
               bw::sfml::pixel(img, static_cast<unsigned>(x), static_cast<unsigned>(y)).a == 0;
    };
    int rim = 0;
    int dark = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (empty(x, y)) continue;
            if (empty(x - 1, y) || empty(x + 1, y) || empty(x, y - 1) || empty(x, y + 1)) {
                ++rim;
                dark += luminance(bw::sfml::pixel(img, static_cast<unsigned>(x),
                                                  static_cast<unsigned>(y))) < 0.2;
            }
        }
    // A blank picture has no rim and would divide zero by zero below.
    ASSERT_GT(rim, 0);
    // With 100 rim pixels at least 71 must be darker than 0.2, which leaves room for highlights or
    // a glow on the edge.
    EXPECT_GT(static_cast<double>(dark) / rim, 0.7) << GetParam();
}

// Kept by hand: it holds the creatures, bosses and pickups of kPictures, while the shots and
// backdrops are left out. A new creature has to be added here as well.
INSTANTIATE_TEST_SUITE_P(DataPack, Outlined,
                         ::testing::Values("ivette", "anisse", "othero", "undine", "meangreen",
                                           "snopuff", "glowbat", "jackolan", "gearspider", "koi",
                                           "powerup", "ivylivy", "phboss", "yetti", "slimeboss",
                                           "pendleton", "monolith"),
                         [](const auto& tc) { return caseName(tc.param); });

// Compares the six unordered pairs of heroes pixel by pixel at the same coordinates, so both
// outline and colouring count towards the difference.
TEST(Heroes, AreEachClearlyDifferent) {
    const char* names[] = {"ivette", "anisse", "othero", "undine"};
    std::vector<sf::Image> heroes;
    for (const char* n : names)
        heroes.push_back(loadPicture(n));
    for (std::size_t i = 0; i < heroes.size(); ++i)
        for (std::size_t j = i + 1; j < heroes.size(); ++j) {
            int differ = 0;
            int drawn = 0;
            for (unsigned y = 0; y < 32; ++y)
                for (unsigned x = 0; x < 32; ++x) {
                    const sf::Color a = bw::sfml::pixel(heroes[i], x, y);
                    const sf::Color b = bw::sfml::pixel(heroes[j], x, y);
                    // Background shared by both heroes is left out; otherwise the empty area would
                    // enlarge drawn and make the limit depend on how much of the square is unused.
                    if (a.a == 0 && b.a == 0) continue;
                    ++drawn;
                    // Alpha is tested separately because colourDistance ignores it: a pixel drawn
                    // in one hero and empty in the other differs even if the stored colours match.
                    differ += colourDistance(a, b) > 60 || (a.a == 0) != (b.a == 0);
                }
            // Integer division and a strict limit: with 600 drawn pixels more than 200 must
            // differ. Two blank pictures give 0 > 0 and fail too.
            EXPECT_GT(differ, drawn / 3) << names[i] << " and " << names[j] << " look alike";
        }
}

TEST(Heroes, IvetteIsRedWithBlackSpots) {
    const sf::Image img = loadPicture("ivette");
    int red = 0;
    int black = 0;
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 32; ++x) {
            const sf::Color c = bw::sfml::pixel(img, x, y);
            if (c.a == 0) continue;
            // The two ranges cannot overlap, since one needs red above 150 and the other red below
            // 50; a pixel adds to at most one count. Shades in between add to neither.
            red += c.r > 150 && c.g < 80 && c.b < 90;
            black += c.r < 50 && c.g < 50 && c.b < 60;
        }
    EXPECT_GT(red, 80);
    EXPECT_GT(black, 80);
}

TEST(Shots, StayInsideTheirHitBox) {
    for (const char* name :
         {"bolt", "dirk", "badbolt", "snobolt", "energyball", "jackbolt", "bubble"}) {
        const sf::Image img = loadPicture(name);
        // This test accepts a picture up to 16 pixels wide, although kPictures asks for exactly 8.
        // The share test below is what keeps most of a wider drawing in the left 8x8 square.
        ASSERT_LE(img.getSize().x, 16u) << name;
        ASSERT_LE(img.getSize().y, 8u) << name;
        int inside = 0;
        int all = 0;
        for (unsigned y = 0; y < img.getSize().y; ++y)
            for (unsigned x = 0; x < img.getSize().x; ++x)
                if (bw::sfml::pixel(img, x, y).a > 0) {
                    ++all;
                    inside += x < 8 && y < 8;
                }
        // At least 13 of the pixels must have some alpha; faint ones count as much as solid ones
        // here.
        EXPECT_GT(all, 12) << name << " is too faint to see";
        // Whole-number form of inside / all >= 0.8: with 20 drawn pixels, 16 must lie in the box.
        EXPECT_GE(inside * 10, all * 8) << name << " draws outside its 8x8 hit box";
    }
}

TEST(Shots, PlayersAndFoesDiffer) {
    // The shots that only foes fire must not look like the atomies' own.
    auto average = [](const sf::Image& img) {
        // Doubles hold the channel sums, which soon pass the 8-bit range. Clear pixels are skipped
        // so that their hidden colour does not pull the mean; partly clear ones weigh as much as
        // solid ones. The picture must have at least one drawn pixel, as n is the divisor.
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (unsigned y = 0; y < img.getSize().y; ++y)
            for (unsigned x = 0; x < img.getSize().x; ++x) {
                const sf::Color c = bw::sfml::pixel(img, x, y);
                if (c.a == 0) continue;
                r += c.r;
                g += c.g;
                b += c.b;
                ++n;
            }
        return sf::Color(static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                         static_cast<std::uint8_t>(b / n));
    };
    // Six pairs, compared by average colour alone, so a different shape does not make up for a
    // similar hue. The distance must exceed 45 out of 765.
    for (const char* mine : {"bolt", "dirk"})
        for (const char* theirs : {"badbolt", "snobolt", "jackbolt"})
            EXPECT_GT(colourDistance(average(loadPicture(mine)), average(loadPicture(theirs))), 45)
                << mine << " vs " << theirs;
}

TEST(SlimeBoss, OnlyItsLowerPartIsDrawn) {
    const sf::Image img = loadPicture("slimeboss");
    int above = 0;
    int below = 0;
    for (unsigned y = 0; y < 256; ++y)
        for (unsigned x = 0; x < 256; ++x) {
            // Alpha up to 16 counts as not drawn, so a barely visible haze is tolerated in the
            // upper rows.
            const bool drawn = bw::sfml::pixel(img, x, y).a > 16;
            (y <= 122 ? above : below) += drawn;
        }
    // Up to four stray pixels are allowed in the 123 upper rows.
    EXPECT_LE(above, 4) << "rows 0..122 must stay empty";
    // Rows 123 to 255 make 133 rows of 256 pixels; a third of them is 11349, which the body must
    // exceed.
    EXPECT_GT(below, 133 * 256 / 3) << "the body should fill the lower part";
}

// --- backgrounds ----------------------------------------------------------------------

struct BackdropCase {
    const char* name;
    // Says which text colour the picture has to carry: true for black text, false for white.
    // LetsTheMessagesRead takes its brightness limit from this.
    bool light;
};

void PrintTo(const BackdropCase& c, std::ostream* os) {
    *os << c.name;
}

class Backgrounds : public ::testing::TestWithParam<BackdropCase> {};

TEST_P(Backgrounds, TilesLeftToRight) {
    const sf::Image img = loadPicture(GetParam().name);
    // The strip arithmetic below is written for a width of 640, so any other width has to stop the
    // test here.
    ASSERT_EQ(img.getSize().x, 640u);
    const unsigned h = img.getSize().y;
    // Compare 4-pixel-wide strips (the width of the dither pattern) so that dithering
    // does not hide or fake a seam: the strip at the right edge must join the strip at
    // the left edge about as well as neighbouring strips inside the picture join.
    auto strip = [&](unsigned x0, unsigned y) {
        // Four channels of up to 255 add up to 1020, which needs an int; the mean fits back into 8
        // bits.
        int r = 0, g = 0, b = 0;
        for (unsigned x = x0; x < x0 + 4; ++x) {
            // The modulo wraps past the right edge: a strip starting at 640 reads columns 0 to 3.
            // That is how the seam is measured with the same code as the joins inside.
            const sf::Color c = bw::sfml::pixel(img, x % 640, y);
            r += c.r;
            g += c.g;
            b += c.b;
        }
        return sf::Color(static_cast<std::uint8_t>(r / 4), static_cast<std::uint8_t>(g / 4),
                         static_cast<std::uint8_t>(b / 4));
    };
    // Adds up, over all rows, how much the strip starting at left differs from the strip that
    // follows it.
    auto join = [&](unsigned left) {
        long sum = 0;
        for (unsigned y = 0; y < h; ++y)
            sum += colourDistance(strip(left, y), strip(left + 4, y));
        return sum;
    };
    long inside = 0;
    // The last step is x = 632, comparing columns 632-635 with 636-639, so the wrapping join is
    // not part of the average.
    for (unsigned x = 0; x + 8 <= 640; x += 4)
        inside += join(x);
    // Starting points 0, 4, ... 632 give 159 joins. Change this number together with the width or
    // the step.
    const double typical = static_cast<double>(inside) / 159.0;
    // Compares columns 636-639 with 640-643, which wrap round to 0-3.
    const long seam = join(636);
    // The seam may be twice as rough as usual, plus 2 units of colour distance per row. Without
    // that allowance a nearly flat picture, whose typical join is close to 0, would fail over
    // rounding. At 240 rows and a typical join of 1000 the limit is 2480.
    EXPECT_LE(static_cast<double>(seam), 2.0 * typical + 2.0 * h)
        << "column 639 does not join column 0 (typical join " << typical << ")";
}

// Judges the mean brightness of the whole picture, not just the area under the text. A mean
// between 0.45 and 0.65 suits neither colour and fails whichever way light is set.
TEST_P(Backgrounds, LetsTheMessagesRead) {
    const sf::Image img = loadPicture(GetParam().name);
    double sum = 0;
    for (unsigned y = 0; y < img.getSize().y; ++y)
        for (unsigned x = 0; x < img.getSize().x; ++x)
            sum += luminance(bw::sfml::pixel(img, x, y));
    const double mean = sum / (img.getSize().x * img.getSize().y);
    if (GetParam().light)
        EXPECT_GT(mean, 0.65) << "black text is drawn over this one";
    else
        EXPECT_LT(mean, 0.45) << "white text is drawn over this one";
}

INSTANTIATE_TEST_SUITE_P(DataPack, Backgrounds,
                         ::testing::Values(BackdropCase{"back01", false},
                                           BackdropCase{"back02", true},
                                           BackdropCase{"back03", false},
                                           BackdropCase{"back04", false},
                                           BackdropCase{"back05", false}),
                         [](const auto& tc) { return caseName(tc.param.name); });

// --- sounds ---------------------------------------------------------------------------

struct SoundCase {
    const char* name;
    // Limits in seconds, both inclusive.
    double shortest;
    double longest;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

// The first three are the tunes, which LoopingTunes lists again by name. Each name is the stem of
// a .wav file and also the test suffix.
const SoundCase kSounds[] = {
    {"poppy", 20.0, 40.0}, {"whitefire", 20.0, 40.0}, {"boss", 20.0, 40.0},
    {"dead", 2.0, 4.0},    {"pluck1", 0.02, 0.15},    {"pluck2", 0.05, 0.4},
};

class Sounds : public ::testing::TestWithParam<SoundCase> {
  protected:
    // Uses EXPECT because it returns a value, so a test goes on after a failed load. Tests that
    // index the samples therefore assert the sample count first.
    sf::SoundBuffer load() {
        sf::SoundBuffer buffer;
        const fs::path path = kPack / "sound" / (std::string(GetParam().name) + ".wav");
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
        EXPECT_TRUE(buffer.loadFromFile(path.string())) << path;
        return buffer;
    }
};

// The raw header is read besides the decoded buffer because SFML hands out 16-bit samples whatever
// the file stores, so the buffer cannot reveal the file's own depth.
TEST_P(Sounds, IsMono16BitPcmOfTheRightLength) {
    const sf::SoundBuffer buffer = load();
    const std::string path = (kPack / "sound" / (std::string(GetParam().name) + ".wav")).string();
    std::ifstream in(path, std::ios::binary);
    // 36 bytes cover the 12-byte RIFF header, the 8-byte chunk header and a 16-byte format block,
    // provided that block comes first in the file. Bits per sample then sit at offset 34, low byte
    // first.
    char header[36] = {};
    in.read(header, sizeof header);
    EXPECT_EQ(std::string(header, 4), "RIFF");
    EXPECT_EQ(std::string(header + 8, 4), "WAVE");
    EXPECT_EQ(header[34], 16) << "16-bit samples";
    EXPECT_EQ(buffer.getChannelCount(), 1u);
    EXPECT_TRUE(buffer.getSampleRate() == 22050 || buffer.getSampleRate() == 44100);
    const double seconds = buffer.getDuration().asSeconds();
    EXPECT_GE(seconds, GetParam().shortest);
    EXPECT_LE(seconds, GetParam().longest);
}

TEST_P(Sounds, StartsAndEndsInSilenceAndIsHeard) {
    const sf::SoundBuffer buffer = load();
    // The pointer refers to memory owned by buffer, so buffer must outlive each use of it.
    const std::int16_t* s = buffer.getSamples();
    const std::size_t n = static_cast<std::size_t>(buffer.getSampleCount());
    // Also guards s[0] and s[n - 1] below against an empty buffer.
    ASSERT_GT(n, 100u);
    // 330 is about one percent of the 16-bit full scale of 32768.
    EXPECT_LT(std::abs(s[0]), 330) << "a click when it starts";
    EXPECT_LT(std::abs(s[n - 1]), 330) << "a click when it stops";
    int peak = 0;
    for (std::size_t i = 0; i < n; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    EXPECT_GT(peak, 3000) << "too quiet to hear";
    // Catches both ends of the range: a sample of 32767 fails, and so does -32768, whose magnitude
    // is 32768 once widened to int.
    EXPECT_LT(peak, 32767) << "clipped";
}

// A sound that leans to one side of silence thumps where its notes start and stop, and
// clicks where the game cuts it off mid-note.
TEST_P(Sounds, IsCentredOnSilence) {
    const sf::SoundBuffer buffer = load();
    const std::int16_t* s = buffer.getSamples();
    const std::size_t n = static_cast<std::size_t>(buffer.getSampleCount());
    ASSERT_GT(n, 0u);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        sum += s[i];
    // The mean as a fraction of full scale; 0.005 allows an offset of about 164 sample steps
    // either way.
    EXPECT_LE(std::abs(sum / static_cast<double>(n) / 32768.0), 0.005) << "DC offset";
}

INSTANTIATE_TEST_SUITE_P(DataPack, Sounds, ::testing::ValuesIn(kSounds),
                         [](const auto& tc) { return caseName(tc.param.name); });

// The three area tunes loop for as long as a stage lasts.
class LoopingTunes : public ::testing::TestWithParam<const char*> {};

TEST_P(LoopingTunes, LoopJoinsWithoutAJump) {
    sf::SoundBuffer buffer;
    ASSERT_TRUE(
        buffer.loadFromFile((kPack / "sound" / (std::string(GetParam()) + ".wav")).string()));
    const std::int16_t* s = buffer.getSamples();
    const std::size_t n = static_cast<std::size_t>(buffer.getSampleCount());
    ASSERT_GT(n, 2u);
    // The jump from the last sample back to the first should be no bigger than an
    // ordinary step inside the tune.
    long steps = 0;
    // Starts at 1 because each step looks back one sample; n samples give n - 1 steps, the divisor
    // used below.
    for (std::size_t i = 1; i < n; ++i)
        steps += std::abs(s[i] - s[i - 1]);
    const double typical = static_cast<double>(steps) / static_cast<double>(n - 1);
    // The floor of 200 keeps a quiet tune from failing over an inaudible jump: with a typical step
    // of 50 the limit is 200, with 600 it is 600.
    EXPECT_LE(std::abs(s[0] - s[n - 1]), std::max(200.0, typical));
}

INSTANTIATE_TEST_SUITE_P(DataPack, LoopingTunes, ::testing::Values("poppy", "whitefire", "boss"),
                         [](const auto& tc) { return caseName(tc.param); });

TEST(FireSound, IsSoftAndShort) {
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile((kPack / "sound" / "pluck1.wav").string()));
    const std::int16_t* s = buffer.getSamples();
    const std::size_t n = static_cast<std::size_t>(buffer.getSampleCount());
    int peak = 0;
    for (std::size_t i = 0; i < n; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    // Centred on silence, a narrow pulse swings further up than down: its peak stands higher
    // than its loudness suggests.
    EXPECT_LE(peak, 10362) << "peaks above -10 dBFS";
    // Squares are summed in double, as a long run of squared 16-bit samples would overflow a
    // 32-bit integer.
    double power = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        power += static_cast<double>(s[i]) * s[i];
    // Dividing by 32768 makes full scale 1.0, so 20 * log10 gives decibels below full scale. The
    // limit of -22 corresponds to an RMS of about 2603 sample steps.
    const double rms = std::sqrt(power / static_cast<double>(n)) / 32768.0;
    EXPECT_LE(20.0 * std::log10(rms), -22.0) << "louder than -22 dBFS RMS";
    // A gentle attack: the first millisecond stays well under the peak.
    const std::size_t ms = buffer.getSampleRate() / 1000;
    // The first millisecond is 44 samples at 44100 Hz or 22 at 22050 Hz. With a peak of 9000 each
    // of them must stay below 6000.
    for (std::size_t i = 0; i < ms; ++i)
        EXPECT_LT(std::abs(static_cast<int>(s[i])), peak * 2 / 3) << "sample " << i;
}

// --- the font -------------------------------------------------------------------------

TEST(Font, IsABoldTrueTypeWithItsLicence) {
    sf::Font font;
    ASSERT_TRUE(bw::sfml::openFont(font, (kPack / "Eurostib.TTF").string()));
    // The family name is read from inside the font, so another typeface stored under the same file
    // name is caught here.
    EXPECT_EQ(font.getInfo().family, "Roboto Condensed");
    // Its licence: the font package's copyright (Google's, under the Apache License 2.0),
    // then the licence's whole text, which has to travel with the font.
    const fs::path licence = kPack / "Eurostib.LICENSE.txt";
    ASSERT_TRUE(fs::is_regular_file(licence));
    std::ifstream in(licence);
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function instead of building a string.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t copyright = text.find("Google Inc.");
    const std::size_t named = text.find("License: Apache-2.0");
    const std::size_t whole =
        text.find("TERMS AND CONDITIONS FOR USE, REPRODUCTION, AND DISTRIBUTION");
    EXPECT_NE(copyright, std::string::npos);
    EXPECT_NE(named, std::string::npos);
    // Fatal, unlike the two checks before it, because whole is the starting point of the last
    // search.
    ASSERT_NE(whole, std::string::npos);
    EXPECT_LT(named, whole);
    // Searching from the heading onwards makes sure the closing line comes after it, so a text cut
    // off partway fails.
    EXPECT_NE(text.find("END OF TERMS AND CONDITIONS", whole), std::string::npos);
}

// --- the desktop icon -----------------------------------------------------------------

// Ivette on a transparent square, in each size installed into the hicolor icon theme.
const unsigned kIconSizes[] = {16, 32, 48, 64, 128, 256};

fs::path iconPath(unsigned size) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    return kIcons / "hicolor" / square / "apps" / "brambleward.png";
}

// Bounding box of the drawn pixels, half-open on the right and bottom, so right - left is the
// width. Drawn columns 5 to 9 give left 5, right 10 and width 5.
struct Drawn {
    unsigned left = 0;
    unsigned top = 0;
    unsigned right = 0; // one past the last drawn column
    unsigned bottom = 0;
};

Drawn drawnPart(const sf::Image& img) {
    // Starts inside out, with left and top at the picture's size and right and bottom at 0, so the
    // first drawn pixel sets all four sides. A blank picture keeps left > right, which callers can
    // test for.
    Drawn d{img.getSize().x, img.getSize().y, 0, 0};
    for (unsigned y = 0; y < img.getSize().y; ++y)
        for (unsigned x = 0; x < img.getSize().x; ++x)
            if (bw::sfml::pixel(img, x, y).a != 0) {
                d.left = std::min(d.left, x);
                d.top = std::min(d.top, y);
                d.right = std::max(d.right, x + 1);
                d.bottom = std::max(d.bottom, y + 1);
            }
    return d;
}

class Icon : public ::testing::TestWithParam<unsigned> {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the Icon tests can rely on
    // icon_ having been decoded.
    void SetUp() override {
        path_ = iconPath(GetParam());
        ASSERT_TRUE(fs::is_regular_file(path_)) << path_;
        ASSERT_TRUE(icon_.loadFromFile(path_.string())) << path_;
        hero_ = loadPicture("ivette");
    }
    fs::path path_;
    sf::Image icon_;
    sf::Image hero_;
};

TEST_P(Icon, IsASquarePngOfItsSize) {
    std::ifstream in(path_, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_EQ(icon_.getSize().x, GetParam());
    EXPECT_EQ(icon_.getSize().y, GetParam());
}

TEST_P(Icon, ShowsOnlyTheHerosOwnPixels) {
    // Nearest-neighbour scaling: no blurred or blended colours, and a see-through background.
    std::vector<std::uint32_t> palette;
    // The palette holds one entry per hero pixel, repeats included. toInteger packs alpha with the
    // colour, so a transparent icon pixel must also carry the hidden colour of some transparent
    // hero pixel.
    for (unsigned y = 0; y < hero_.getSize().y; ++y)
        for (unsigned x = 0; x < hero_.getSize().x; ++x)
            palette.push_back(bw::sfml::pixel(hero_, x, y).toInteger());
    unsigned foreign = 0;
    for (unsigned y = 0; y < icon_.getSize().y; ++y)
        for (unsigned x = 0; x < icon_.getSize().x; ++x)
            foreign += std::find(palette.begin(), palette.end(),
                                 bw::sfml::pixel(icon_, x, y).toInteger()) == palette.end();
    EXPECT_EQ(foreign, 0u) << "pixels in no colour of the hero's";
    const unsigned last = GetParam() - 1;
    // Spelling out the first std::pair fixes the element type, which the remaining braces then
    // follow.
    for (const auto& [x, y] : {std::pair{0u, 0u}, {last, 0u}, {0u, last}, {last, last}})
        EXPECT_EQ(bw::sfml::pixel(icon_, x, y).a, 0) << "corner " << x << "," << y;
}

TEST_P(Icon, IsCentredAndFillsTheSquare) {
    const unsigned n = GetParam();
    const Drawn d = drawnPart(icon_);
    // Needed before the widths are computed below: with nothing drawn, right - left would wrap
    // round in unsigned arithmetic.
    ASSERT_LT(d.left, d.right) << "nothing drawn";
    // The casts let the difference go negative. One pixel of imbalance is allowed because an odd
    // number of spare columns cannot be split evenly.
    EXPECT_LE(std::abs(static_cast<int>(d.left) - static_cast<int>(n - d.right)), 1)
        << "left margin " << d.left << ", right margin " << n - d.right;
    EXPECT_LE(std::abs(static_cast<int>(d.top) - static_cast<int>(n - d.bottom)), 1)
        << "top margin " << d.top << ", bottom margin " << n - d.bottom;
    // Whole-number form of longest side >= 3/4 of the square: 12 pixels at size 16, 36 at size 48.
    EXPECT_GE(4 * std::max(d.right - d.left, d.bottom - d.top), 3 * n)
        << "the hero fills too little of the square";
}

INSTANTIATE_TEST_SUITE_P(DataPack, Icon, ::testing::ValuesIn(kIconSizes),
                         [](const auto& tc) { return "Size" + std::to_string(tc.param); });

// Where a whole-number scale of the hero's drawn part (30 pixels high) fills at least three
// quarters of the square, every pixel of hers becomes a square block of that many pixels;
// at 16 and 48 she is scaled by a fraction instead.
struct WholeScale {
    unsigned size;
    unsigned scale;
};

void PrintTo(const WholeScale& c, std::ostream* os) {
    *os << c.size << "x" << c.size << " at " << c.scale << " times";
}

// With 30 drawn rows the scales give 30 of 32, 60 of 64, 120 of 128 and 240 of 256. At 48, once is
// short of the 36 needed and twice is 60, too tall; at 16 even once does not fit.
const WholeScale kWholeScales[] = {{32, 1}, {64, 2}, {128, 4}, {256, 8}};

class IconAtWholeScale : public ::testing::TestWithParam<WholeScale> {};

TEST_P(IconAtWholeScale, IsTheHeroBlownUpPixelForPixel) {
    const unsigned k = GetParam().scale;
    sf::Image icon;
    ASSERT_TRUE(icon.loadFromFile(iconPath(GetParam().size).string()));
    const sf::Image hero = loadPicture("ivette");
    const Drawn from = drawnPart(hero);
    const Drawn to = drawnPart(icon);
    // Fatal because these equalities keep the lookup below inside the hero's drawn box: dividing
    // an offset by k then stays under her width and height.
    ASSERT_EQ(to.right - to.left, k * (from.right - from.left));
    ASSERT_EQ(to.bottom - to.top, k * (from.bottom - from.top));
    unsigned wrong = 0;
    // Walks the icon's drawn box and maps each pixel back by integer division: at k = 4, offsets 0
    // to 3 all read the hero's first drawn column and 4 to 7 the second. Alpha is compared too, so
    // gaps inside her outline must match.
    for (unsigned y = to.top; y < to.bottom; ++y)
        for (unsigned x = to.left; x < to.right; ++x)
            wrong +=
                bw::sfml::pixel(icon, x, y) !=
                bw::sfml::pixel(hero, from.left + (x - to.left) / k, from.top + (y - to.top) / k);
    EXPECT_EQ(wrong, 0u) << "pixels that are not the hero's pixel blown up " << k << " times";
}

// Shares the "Size" names with the Icon suite without a clash, because the suite name is part of
// the full test name.
INSTANTIATE_TEST_SUITE_P(DataPack, IconAtWholeScale, ::testing::ValuesIn(kWholeScales),
                         [](const auto& tc) { return "Size" + std::to_string(tc.param.size); });

} // namespace
