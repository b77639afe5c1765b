#include "media/web/web_font.h"

namespace bw {

// For now the font draws nothing.
struct WebFont::Glyphs {};

WebFont::WebFont() = default;
WebFont::~WebFont() = default;
bool WebFont::load(const char*) {
    return false;
}
bool WebFont::draws() const {
    return false;
}
int WebFont::atlasWidth() const {
    return 0;
}
int WebFont::atlasHeight() const {
    return 0;
}
const unsigned char* WebFont::atlasPixels() const {
    return nullptr;
}
int WebFont::layout(const char*, GlyphQuad*, int) const {
    return 0;
}
float WebFont::width(const char*) const {
    return 0;
}

} // namespace bw
