/*
 * Turns a font file into one atlas of glyph coverage and texts into quads that point into it.
 * Loading measures the face through FreeType, collects a copy of each glyph's bitmap by its code,
 * then packs the copies and lets FreeType go. Layout and width afterwards work from the kept
 * measurements and positions alone, so they need a load that succeeded; until then they give 0.
 */
#include "media/web/web_font.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "media/font_glyphs.h"
#include "media/text_layout.h"

namespace bw {

namespace {

constexpr int kAtlasWidth = 256;
// Transparent pixels around every glyph in the atlas: the quads take one of them (kQuadPadding)
// and linear filtering at a scale reaches half a pixel further, so a glyph never shows a
// neighbour's edge.
constexpr int kAtlasPadding = 2;

// Coverage of one glyph, a byte a pixel, rows from the top with no gap between them.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

// The callback for measureFont: `context` is an array of Bitmap indexed by `code`. The pixels are
// copied row by row, which drops the padding a pitch wider than the row carries. A negative pitch
// means the bottom row is stored first: with 3 rows and a pitch of -8, row 0 is read from byte 16.
void keepBitmap(void* context, int code, const FT_Bitmap& bitmap) {
    Bitmap& kept = static_cast<Bitmap*>(context)[code];
    kept.width = static_cast<int>(bitmap.width);
    kept.height = static_cast<int>(bitmap.rows);
    kept.pixels.resize(static_cast<std::size_t>(kept.width) * kept.height);
    for (int row = 0; row < kept.height; ++row) {
        const unsigned char* from =
            bitmap.pitch >= 0
                ? bitmap.buffer + static_cast<long>(row) * bitmap.pitch
                : bitmap.buffer + static_cast<long>(kept.height - 1 - row) * -bitmap.pitch;
        std::memcpy(&kept.pixels[static_cast<std::size_t>(row) * kept.width], from,
                    static_cast<std::size_t>(kept.width));
    }
}

} // namespace

// The arrays are indexed by character code. A bitmapWidth of 0 marks a glyph with nothing in the
// atlas, and layout skips it by that.
struct WebFont::Glyphs {
    LayoutFont font;
    bool draws = false;
    // Where each glyph's bitmap lies in the atlas (its top left pixel); an empty glyph has none.
    int atlasX[kLayoutCodes]{};
    int atlasY[kLayoutCodes]{};
    int bitmapWidth[kLayoutCodes]{};
    int bitmapHeight[kLayoutCodes]{};
    int atlasWidth = 0, atlasHeight = 0;
    std::vector<unsigned char> atlas;

    // Packs the bitmaps into rows of the atlas, in the order of their codes.
    void pack(const Bitmap* bitmaps) {
        int x = 0, y = 0, rowHeight = 0;
        for (int code = 0; code < kLayoutCodes; ++code) {
            const Bitmap& b = bitmaps[code];
            if (b.width == 0) continue;
            const int w = b.width + 2 * kAtlasPadding;
            const int h = b.height + 2 * kAtlasPadding;
            // A row may be filled exactly. Bitmaps 20 wide take 24 each: ten reach 240, and the
            // eleventh would end at 264, so it opens a new row below the tallest glyph of this
            // one.
            if (x + w > kAtlasWidth) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            // The position is that of the bitmap itself, inside its padding.
            atlasX[code] = x + kAtlasPadding;
            atlasY[code] = y + kAtlasPadding;
            bitmapWidth[code] = b.width;
            bitmapHeight[code] = b.height;
            x += w;
            rowHeight = rowHeight > h ? rowHeight : h;
        }
        atlasWidth = kAtlasWidth;
        atlasHeight = y + rowHeight;
        // The height is known only after every glyph is placed, hence the second pass for copying.
        // The zero fill is what makes the padding transparent.
        atlas.assign(static_cast<std::size_t>(atlasWidth) * atlasHeight, 0);
        for (int code = 0; code < kLayoutCodes; ++code) {
            const Bitmap& b = bitmaps[code];
            for (int row = 0; row < b.height; ++row) {
                std::memcpy(&atlas[static_cast<std::size_t>(atlasY[code] + row) * atlasWidth +
                                   atlasX[code]],
                            &b.pixels[static_cast<std::size_t>(row) * b.width],
                            static_cast<std::size_t>(b.width));
            }
        }
    }
};

WebFont::WebFont() : glyphs_(new Glyphs) {}
WebFont::~WebFont() {
    delete glyphs_;
}

// Starts from empty glyphs, so a failure on any path leaves the font not drawing, even if an
// earlier load had succeeded.
bool WebFont::load(const char* file) {
    *glyphs_ = Glyphs{};
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "brambleward: FreeType does not start; no text is drawn\n");
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file, 0, &face) != 0) {
        std::fprintf(stderr, "brambleward: cannot load the font \"%s\"; no text is drawn\n", file);
        FT_Done_FreeType(library);
        return false;
    }
    const char* problem = nullptr;
    std::vector<Bitmap> bitmaps(kLayoutCodes);
    FontSurvey survey;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        problem = "has no Unicode character map";
    } else {
        survey = measureFont(face, kBrowserGlyphRules, glyphs_->font, keepBitmap, bitmaps.data());
        if (!survey.sized)
            problem = "has no glyphs at the game's text size";
        else if (survey.advances && !survey.inked)
            problem = "has no glyph outlines"; // a TrueType file cut short: widths, no outlines
        else if (!survey.inked)
            problem = "has no glyphs";
    }
    // The face goes before the library, which would destroy it too. The bitmaps are copies and
    // outlast both.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (problem) {
        std::fprintf(stderr, "brambleward: the font \"%s\" %s; no text is drawn\n", file, problem);
        // Drops whatever was measured before the problem showed.
        glyphs_->font = LayoutFont{};
        return false;
    }
    glyphs_->pack(bitmaps.data());
    glyphs_->draws = true;
    return true;
}

bool WebFont::draws() const {
    return glyphs_->draws;
}
int WebFont::atlasWidth() const {
    return glyphs_->atlasWidth;
}
int WebFont::atlasHeight() const {
    return glyphs_->atlasHeight;
}
// The pointer goes into the atlas's own storage: a new load or the font's end invalidates it.
const unsigned char* WebFont::atlasPixels() const {
    return glyphs_->atlas.empty() ? nullptr : glyphs_->atlas.data();
}

int WebFont::layout(const char* string, GlyphQuad* quads, int capacity) const {
    const Glyphs& g = *glyphs_;
    if (!g.draws || !string) return 0;
    int written = 0;
    layOutTextWith(g.font, string, [&](const LaidGlyph& laid) {
        // A glyph without ink (a control character's, in some fonts) draws nothing.
        if (written >= capacity || g.bitmapWidth[laid.code] == 0) return;
        const QuadEdges edges = glyphQuad(g.font, laid);
        const auto u = static_cast<float>(g.atlasX[laid.code]);
        const auto v = static_cast<float>(g.atlasY[laid.code]);
        // The atlas rectangle grows by the same border as the quad. With a padding of 1, a bitmap
        // 10 wide at 2 spans u from 1 to 13.
        quads[written++] = {edges.left,
                            edges.top,
                            edges.right,
                            edges.bottom,
                            u - kQuadPadding,
                            v - kQuadPadding,
                            u + static_cast<float>(g.bitmapWidth[laid.code]) + kQuadPadding,
                            v + static_cast<float>(g.bitmapHeight[laid.code]) + kQuadPadding};
    });
    return written;
}

float WebFont::width(const char* string) const {
    if (!glyphs_->draws || !string) return 0;
    // The same layout pass as for drawing, with the glyphs ignored, so width and quads agree.
    return layOutTextWith(glyphs_->font, string, [](const LaidGlyph&) {}).width;
}

} // namespace bw
