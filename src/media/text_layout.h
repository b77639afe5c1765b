// Texts laid out as the desktop's SFML lays them out (sf::Text at the game's character size
// of 30), from a font's glyph metrics alone: no FreeType, no SFML, nothing allocated. The
// browser's font answers its widths and draws its glyphs with it, so that every text sits
// where it does on the desktop; the tests hold it against sf::Text itself.
//
// The pen starts at (0, 30): the character size, the baseline of the first line. Each
// character adds the kerning of the pair it ends, then: a space its advance, a tab four
// spaces, a newline the line spacing down and back to x = 0; any other character is drawn as
// its glyph and adds its advance. A carriage return is left out, as if it were not there.
// The text's bounds are those of sf::Text::getLocalBounds(): the ink of the glyphs drawn and
// the pen's places before and after every space, tab and newline.
#pragma once

#include <algorithm>

namespace bw {

// The layout's own numbering of characters: the printable ASCII characters ' ' to '~' are
// 0 to 94, then the tab, the newline, and one glyph for every other character (what the
// font draws for a character it lacks).
constexpr int kLayoutPrintable = 95;
constexpr int kLayoutTab = 95;
constexpr int kLayoutNewline = 96;
constexpr int kLayoutOther = 97;
constexpr int kLayoutCodes = 98;
constexpr int kTextCharacterSize = 30;

// The code of a character of a string: its byte, read as the desktop reads it ('\r' is not
// laid out at all, see layoutCode's callers).
constexpr int layoutCode(unsigned char c) {
    if (c >= 32 && c < 127) return c - 32;
    if (c == '\t') return kLayoutTab;
    if (c == '\n') return kLayoutNewline;
    return kLayoutOther;
}

// One glyph's metrics at the character size, in pixels: the pen's advance and the box of its
// bitmap relative to the pen on the baseline (top is negative above the baseline).
struct LayoutGlyph {
    float advance = 0;
    float left = 0, top = 0, width = 0, height = 0;
};

// Everything the layout needs of a font at the character size.
struct LayoutFont {
    LayoutGlyph glyphs[kLayoutCodes]{};
    // The kerning of each pair (the one before, the one after), added before the second.
    float kerning[kLayoutCodes][kLayoutCodes]{};
    float lineSpacing = 0;
};

// A rectangle as sf::FloatRect keeps one.
struct TextBox {
    float left = 0, top = 0, width = 0, height = 0;
};

// One drawn glyph of a laid-out text: its code and the pen's place where it is drawn.
struct LaidGlyph {
    int code = 0;
    float x = 0, y = 0;
};

// Lays `string` out with `font`, calling visit(const LaidGlyph&) for each drawn glyph (every
// character but spaces, tabs, newlines and carriage returns) in order; returns the text's
// local bounds. An empty string has empty bounds at (0, 0). The same arithmetic, in the same
// order and in floats, as sf::Text's.
template <typename Visit>
TextBox layOutTextWith(const LayoutFont& font, const char* string, Visit&& visit) {
    if (!string || !*string) return {};
    const float whitespace = font.glyphs[layoutCode(' ')].advance;
    float x = 0;
    auto y = static_cast<float>(kTextCharacterSize);
    auto minX = static_cast<float>(kTextCharacterSize);
    auto minY = static_cast<float>(kTextCharacterSize);
    float maxX = 0;
    float maxY = 0;
    int previous = -1; // none yet: no kerning before the first character
    for (const char* p = string; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\r') continue;
        const int code = layoutCode(c);
        if (previous >= 0) x += font.kerning[previous][code];
        previous = code;
        if (c == ' ' || c == '\t' || c == '\n') {
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            if (c == ' ') {
                x += whitespace;
            } else if (c == '\t') {
                x += whitespace * 4;
            } else {
                y += font.lineSpacing;
                x = 0;
            }
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
            continue;
        }
        const LayoutGlyph& glyph = font.glyphs[code];
        visit(LaidGlyph{code, x, y});
        minX = std::min(minX, x + glyph.left);
        maxX = std::max(maxX, x + (glyph.left + glyph.width));
        minY = std::min(minY, y + glyph.top);
        maxY = std::max(maxY, y + (glyph.top + glyph.height));
        x += glyph.advance;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The same, writing the drawn glyphs, at most `capacity` of them, into `glyphs` (may be null
// with capacity 0) and saying how many there were in `count` (all of them, written or not).
TextBox layOutText(const LayoutFont& font, const char* string, LaidGlyph* glyphs, int capacity,
                   int* count);

// The box a drawn glyph's quad covers: its bitmap's box at the pen, one pixel wider on every
// side (sf::Text's quads take a pixel of the glyph's transparent border, so that filtering at
// a scale softens the edges instead of cutting them).
constexpr float kQuadPadding = 1;
struct QuadEdges {
    float left = 0, top = 0, right = 0, bottom = 0;
};
QuadEdges glyphQuad(const LayoutFont& font, const LaidGlyph& glyph);

} // namespace bw
