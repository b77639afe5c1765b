/*
 * Measures a font's glyphs and the kerning between them through FreeType, by one of two sets of
 * rules. measureFont sets the pixel size first, since the later metrics depend on it, then
 * measures each code and hands inked bitmaps to the sink. The side-bearing deltas kept from that
 * pass feed kerningOf in a second pass over the pairs.
 */
#include "media/font_glyphs.h"

#include <cmath>

#include FT_GLYPH_H

namespace bw {

namespace {

// The forced auto-hinter is what fills in the side-bearing deltas that kerningOf reads.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT;

struct Deltas {
    FT_Pos lsb = 0, rsb = 0;
};

// Loads and renders one glyph as sf::Font::loadGlyph does and measures it by `rules`.
LayoutGlyph measureGlyph(FT_Face face, FT_UInt index, GlyphRules rules, Deltas& deltas, int code,
                         GlyphBitmapSink sink, void* context) {
    LayoutGlyph glyph;
    if (FT_Load_Glyph(face, index, kLoadFlags) != 0) return glyph;
    FT_Glyph description = nullptr;
    if (FT_Get_Glyph(face->glyph, &description) != 0) return glyph;
    // The final 1 frees the outline copy and leaves the bitmap in its place, so the one
    // FT_Done_Glyph below releases it.
    FT_Glyph_To_Bitmap(&description, FT_RENDER_MODE_NORMAL, nullptr, 1);
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(description);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    const FT_Glyph_Metrics& metrics = face->glyph->metrics;
    deltas = {face->glyph->lsb_delta, face->glyph->rsb_delta};
    // Metrics are in 1/64 pixel and keep their fraction, so 608 gives 9.5; the other advance is
    // 16.16 fixed point, and the shift leaves whole pixels.
    if (rules == GlyphRules::Sfml25)
        glyph.advance = static_cast<float>(metrics.horiAdvance) / static_cast<float>(1 << 6);
    else
        glyph.advance = static_cast<float>(bitmapGlyph->root.advance.x >> 16);
    // A space has an advance but no ink: its box keeps the default and the sink isn't called.
    if (bitmap.width > 0 && bitmap.rows > 0) {
        if (rules == GlyphRules::Sfml25) {
            glyph.left = static_cast<float>(metrics.horiBearingX) / static_cast<float>(1 << 6);
            glyph.top = -static_cast<float>(metrics.horiBearingY) / static_cast<float>(1 << 6);
            glyph.width = static_cast<float>(metrics.width) / static_cast<float>(1 << 6);
            glyph.height = static_cast<float>(metrics.height) / static_cast<float>(1 << 6);
        } else {
            glyph.left = static_cast<float>(bitmapGlyph->left);
            glyph.top = static_cast<float>(-bitmapGlyph->top);
            glyph.width = static_cast<float>(bitmap.width);
            glyph.height = static_cast<float>(bitmap.rows);
        }
        // The bitmap is freed right below, so a sink that needs it later must copy it.
        if (sink) sink(context, code, bitmap);
    }
    FT_Done_Glyph(description);
    return glyph;
}

float kerningOf(FT_Face face, FT_UInt first, FT_UInt second, const Deltas& before,
                const Deltas& after, GlyphRules rules) {
    FT_Vector kerning{0, 0};
    if (rules == GlyphRules::Sfml25) {
        if (!FT_HAS_KERNING(face)) return 0;
        FT_Get_Kerning(face, first, second, FT_KERNING_DEFAULT, &kerning);
        return static_cast<float>(kerning.x) / static_cast<float>(1 << 6);
    }
    if (FT_HAS_KERNING(face)) FT_Get_Kerning(face, first, second, FT_KERNING_UNFITTED, &kerning);
    if (!FT_IS_SCALABLE(face)) return static_cast<float>(kerning.x);
    // Adding 32 before the floor rounds to the nearest pixel. With after.lsb 10, before.rsb -6 and
    // kerning -56 the sum is -8, and floor gives -1 where a cast would give 0.
    return std::floor((static_cast<float>(after.lsb) - static_cast<float>(before.rsb) +
                       static_cast<float>(kerning.x) + 32) /
                      static_cast<float>(1 << 6));
}

} // namespace

FT_UInt layoutGlyphIndex(FT_Face face, int code) {
    // Printable codes start at the space: code 0 is character 32.
    if (code < kLayoutPrintable) return FT_Get_Char_Index(face, static_cast<FT_ULong>(code + 32));
    if (code == kLayoutTab) return FT_Get_Char_Index(face, '\t');
    if (code == kLayoutNewline) return FT_Get_Char_Index(face, '\n');
    return 0;
}

FontSurvey measureFont(FT_Face face, GlyphRules rules, LayoutFont& font, GlyphBitmapSink sink,
                       void* context) {
    font = LayoutFont{};
    FontSurvey survey;
    if (FT_Set_Pixel_Sizes(face, 0, kTextCharacterSize) != 0) return survey;
    survey.sized = true;
    font.lineSpacing = static_cast<float>(face->size->metrics.height) / static_cast<float>(1 << 6);
    FT_UInt indices[kLayoutCodes];
    Deltas deltas[kLayoutCodes];
    for (int code = 0; code < kLayoutCodes; ++code) {
        indices[code] = layoutGlyphIndex(face, code);
        LayoutGlyph& glyph = font.glyphs[code];
        glyph = measureGlyph(face, indices[code], rules, deltas[code], code, sink, context);
        if (code < kLayoutPrintable) {
            // One printable glyph is enough to set each flag; tab and newline don't count.
            survey.advances = survey.advances || glyph.advance > 0;
            survey.inked = survey.inked || (glyph.width > 0 && glyph.height > 0);
        }
    }
    for (int first = 0; first < kLayoutCodes; ++first) {
        for (int second = 0; second < kLayoutCodes; ++second) {
            font.kerning[first][second] = kerningOf(face, indices[first], indices[second],
                                                    deltas[first], deltas[second], rules);
        }
    }
    return survey;
}

} // namespace bw
