/*
 * Wraps the header's layout template in a visitor that stores glyphs, and turns a stored glyph
 * into its quad's edges.
 */
#include "media/text_layout.h"

namespace bw {

TextBox layOutText(const LayoutFont& font, const char* string, LaidGlyph* glyphs, int capacity,
                   int* count) {
    int drawn = 0;
    const TextBox box = layOutTextWith(font, string, [&](const LaidGlyph& glyph) {
        if (drawn < capacity) glyphs[drawn] = glyph;
        ++drawn;
    });
    if (count) *count = drawn;
    return box;
}

QuadEdges glyphQuad(const LayoutFont& font, const LaidGlyph& glyph) {
    const LayoutGlyph& g = font.glyphs[glyph.code];
    const float left = g.left - kQuadPadding;
    const float top = g.top - kQuadPadding;
    // With left 2 and width 10, the quad runs from 1 to 13 relative to the pen.
    const float right = g.left + g.width + kQuadPadding;
    const float bottom = g.top + g.height + kQuadPadding;
    return {glyph.x + left, glyph.y + top, glyph.x + right, glyph.y + bottom};
}

} // namespace bw
