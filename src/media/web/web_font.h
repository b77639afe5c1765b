// The game's font in the browser: FreeType's glyphs of the pack's font at the size every text
// is drawn at, in one atlas of coverage, and texts laid out as the desktop lays them out (the
// same advances, kerning and line spacing, so that every text sits where it does there: the
// shared layout of media/text_layout.h, with the glyphs measured by the rules of Debian 12's
// SFML, see media/font_glyphs.h).
#pragma once

namespace bw {

// One glyph of a laid-out text: where it lies, in the text's own pixels at scale 1 with the
// text's origin (its position) at (0, 0), and where its coverage lies in the font's atlas, in
// atlas pixels. Like sf::Text's quads, each takes one pixel of transparent border around the
// glyph's bitmap on every side, in both; the atlas keeps two around each glyph, so that
// linear filtering at any scale never reaches a neighbour.
struct GlyphQuad {
    float left = 0, top = 0, right = 0, bottom = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class WebFont {
  public:
    WebFont();
    ~WebFont();
    WebFont(const WebFont&) = delete;
    WebFont& operator=(const WebFont&) = delete;

    // Loads the font file and makes the glyphs of the printable ASCII characters at the game's
    // text size into the atlas, once, at start-up. False when the font cannot draw text (a
    // missing or unreadable file, no glyphs at the size, a file cut short that keeps its widths
    // but lost its outlines), having said why in one line; such a font draws and measures
    // nothing, as on the desktop.
    bool load(const char* file);
    bool draws() const;

    // The atlas: one byte of coverage a pixel, rows from the top.
    int atlasWidth() const;
    int atlasHeight() const;
    const unsigned char* atlasPixels() const;

    // Lays `string` out as the desktop does and writes the quads of its visible glyphs, at
    // most `capacity` of them; returns how many it wrote. Allocates nothing.
    int layout(const char* string, GlyphQuad* quads, int capacity) const;
    // The laid-out text's width at scale 1, as the desktop measures it.
    float width(const char* string) const;

  private:
    struct Glyphs;
    Glyphs* glyphs_ = nullptr;
};

} // namespace bw
