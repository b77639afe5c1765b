// brambleward-text-layout: the browser's font (WebFont) at work on every text the game draws
// or measures and on the strings at a layout's edges: for each, its width and the quads of
// its glyphs (place and atlas place), then the atlas's size and a hash of its pixels.
// scripts/web/test runs it built for this machine (where text_layout_test holds WebFont
// against sf::Text) and built by emcc under node, and compares the two outputs byte for byte:
// the browser's texts sit where the desktop's do.
//
//   brambleward-text-layout FONT
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game_texts.h"
#include "media/web/web_font.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brambleward-text-layout FONT\n");
        return 2;
    }
    bw::WebFont font;
    if (!font.load(argv[1])) return 1; // it has said why
    std::uint32_t hash = 2166136261u;
    const unsigned char* pixels = font.atlasPixels();
    for (long i = 0; i < static_cast<long>(font.atlasWidth()) * font.atlasHeight(); ++i)
        hash = (hash ^ pixels[i]) * 16777619u;
    std::printf("atlas %dx%d pixels %08x\n", font.atlasWidth(), font.atlasHeight(),
                static_cast<unsigned>(hash));
    std::vector<std::string> texts = bw::gameTexts();
    const std::vector<std::string> edges = bw::edgeTexts();
    texts.insert(texts.end(), edges.begin(), edges.end());
    std::vector<bw::GlyphQuad> quads(512);
    for (const std::string& text : texts) {
        const int count = font.layout(text.c_str(), quads.data(), static_cast<int>(quads.size()));
        std::printf("%s width %.9g, %d glyphs\n", bw::quoted(text).c_str(),
                    static_cast<double>(font.width(text.c_str())), count);
        for (int i = 0; i < count; ++i) {
            const bw::GlyphQuad& q = quads[static_cast<std::size_t>(i)];
            std::printf("  %.9g,%.9g %.9g,%.9g from %.9g,%.9g %.9g,%.9g\n",
                        static_cast<double>(q.left), static_cast<double>(q.top),
                        static_cast<double>(q.right), static_cast<double>(q.bottom),
                        static_cast<double>(q.u0), static_cast<double>(q.v0),
                        static_cast<double>(q.u1), static_cast<double>(q.v1));
        }
    }
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "brambleward-text-layout: cannot write the layouts\n");
        return 1;
    }
    return 0;
}
