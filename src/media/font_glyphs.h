// A font's glyphs at the game's character size as the desktop's SFML makes them from FreeType
// (the autohinter, 256 levels of coverage), measured into a LayoutFont. SFML 2.5 (Debian 12)
// and 2.6 (Debian 13) read the same glyphs but measure them each their own way; the rules say
// whose measures to take:
//   - SFML 2.5: a glyph's advance and box from FreeType's hinted metrics; kerning from the
//     font's kerning table, grid-fitted, and none without one.
//   - SFML 2.6: the advance whole pixels of the glyph's advance, the box that of its bitmap;
//     kerning from the table unfitted plus the autohinter's side-bearing deltas of the pair
//     (the right one's of the first, the left one's of the second), rounded to a pixel: a
//     pixel more or less between many pairs even in a font without a kerning table.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "media/text_layout.h"

namespace bw {

enum class GlyphRules { Sfml25, Sfml26 };

// The browser's: Debian 12's SFML, the one the game's tests run with on the desktop.
constexpr GlyphRules kBrowserGlyphRules = GlyphRules::Sfml25;

// What measureFont found.
struct FontSurvey {
    bool sized = false;    // the face has the character size (not so a bitmap font of others)
    bool advances = false; // a printable character has an advance
    bool inked = false;    // a printable character has a bitmap (an outline to draw)
};

// Called with each glyph's coverage as it is measured: the layout's code and FreeType's bitmap
// (8 bits a pixel), for glyphs whose bitmap is not empty.
using GlyphBitmapSink = void (*)(void* context, int code, const FT_Bitmap& bitmap);

// Sets `face` to the character size and measures the glyphs of every layout code into
// `font` by `rules` (a glyph FreeType cannot load measures nothing, as in SFML); `sink`, when
// given, gets each glyph's bitmap. The face's character map must be its Unicode one.
FontSurvey measureFont(FT_Face face, GlyphRules rules, LayoutFont& font,
                       GlyphBitmapSink sink = nullptr, void* context = nullptr);

// The glyph FreeType gives for a layout code: the character's, and for every other character
// glyph 0, the one a font draws for the characters it lacks.
FT_UInt layoutGlyphIndex(FT_Face face, int code);

} // namespace bw
