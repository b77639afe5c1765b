// The browser's text layout against the desktop's own: every text the game draws or measures,
// and the strings at a layout's edges, laid out from the pack's font by the shared layout
// (media/text_layout.h, fed by the machine's FreeType through media/font_glyphs.h with the
// rules of the SFML linked here) and by the browser's font (WebFont, compiled for this
// machine), give sf::Text's own bounds, pen positions and glyph quads. Then the browser's
// atlas and its bad fonts: a missing one, one cut short, one that is no font, as the desktop
// takes them (drawing.cpp's loadFont): no text drawn, one line said.
//
// sf::Text needs an OpenGL context for its glyphs, and SFML takes one from an X display:
// ctest runs this program on a private virtual display (tests/datapack/with_display.sh).
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "game_texts.h"
#include "media/font_glyphs.h"
#include "media/sfml/sfml_versions.h"
#include "media/text_layout.h"
#include "media/web/web_font.h"

// Every allocation through operator new is counted, so that a test can see that laying a text
// out allocates nothing (the array and nothrow forms come here too).
namespace {
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size > 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Where sf::Text draws character i of `string`: findCharacterPos gives the pen before the
// kerning of the pair that the character ends (SFML 2.6 draws it after), counted from the
// text's top (the pen's y less the character size).
sf::Vector2f drawnPen(const sf::Text& text, const sf::Font& font, const std::string& string,
                      std::size_t i) {
    sf::Vector2f pen = text.findCharacterPos(i);
    if (i > 0) {
        const sf::String pair(string.substr(i - 1, 2).c_str());
        pen.x += font.getKerning(pair[0], pair[1], 30);
    }
    pen.y += 30;
    return pen;
}

const std::string kFontFile = BRAMBLEWARD_PACK_DIR "/Eurostib.TTF";

// The rules of the SFML this program links.
constexpr bw::GlyphRules kLinkedRules = SFML_VERSION_MAJOR == 2 && SFML_VERSION_MINOR < 6
                                            ? bw::GlyphRules::Sfml25
                                            : bw::GlyphRules::Sfml26;

std::vector<std::string> allTexts() {
    std::vector<std::string> texts = bw::gameTexts();
    const std::vector<std::string> edges = bw::edgeTexts();
    texts.insert(texts.end(), edges.begin(), edges.end());
    return texts;
}

class TextLayout : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(bw::sfml::openFont(sfFont(), kFontFile)) << kFontFile;
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        ASSERT_EQ(FT_New_Face(library, kFontFile.c_str(), 0, &face), 0) << kFontFile;
        ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0);
        const bw::FontSurvey survey = bw::measureFont(face, kLinkedRules, layoutFont());
        ASSERT_TRUE(survey.sized && survey.inked);
    }
    static void TearDownTestSuite() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
        face = nullptr;
        library = nullptr;
    }
    static sf::Font& sfFont() {
        static sf::Font font;
        return font;
    }
    static bw::LayoutFont& layoutFont() {
        static bw::LayoutFont font;
        return font;
    }
    static inline FT_Library library = nullptr;
    static inline FT_Face face = nullptr;
};

void expectSameBox(const bw::TextBox& ours, const sf::FloatRect& sfml, const std::string& what) {
    const bw::sfml::Box box = bw::sfml::boxOf(sfml);
    EXPECT_EQ(ours.left, box.left) << what;
    EXPECT_EQ(ours.top, box.top) << what;
    EXPECT_EQ(ours.width, box.width) << what;
    EXPECT_EQ(ours.height, box.height) << what;
}

// The bounds, the pen where each glyph is drawn and each glyph's quad, as sf::Text has them.
TEST_F(TextLayout, LaysEveryTextOutAsSfText) {
    if (SFML_VERSION_MAJOR >= 3) {
        // SFML 3.1 shapes texts with HarfBuzz (the font's own positioning tables, its own
        // hinting): the browser follows Debian 12's SFML, and the layout knows 2.5 and 2.6.
        GTEST_SKIP() << "SFML 3 shapes texts; the layout follows SFML 2.5 and 2.6";
    }
    sf::Text text = bw::sfml::textOf(sfFont());
    std::vector<bw::LaidGlyph> laid(512);
    for (const std::string& string : allTexts()) {
        const std::string what = bw::quoted(string);
        text.setString(string.c_str()); // as the game gives it: a C string
        int count = 0;
        const bw::TextBox box = bw::layOutText(layoutFont(), string.c_str(), laid.data(),
                                               static_cast<int>(laid.size()), &count);
        expectSameBox(box, text.getLocalBounds(), what);
        // The drawn glyphs: every character but the blank ones and carriage returns.
        int g = 0;
        for (std::size_t i = 0; i < string.size(); ++i) {
            const char c = string[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
            ASSERT_LT(g, count) << what;
            const bw::LaidGlyph& glyph = laid[static_cast<std::size_t>(g++)];
            // findCharacterPos, unlike the drawing, does not skip carriage returns: only
            // texts without one.
            if (string.find('\r') == std::string::npos) {
                const sf::Vector2f pen = drawnPen(text, sfFont(), string, i);
                EXPECT_EQ(glyph.x, pen.x) << what << " character " << i;
                EXPECT_EQ(glyph.y, pen.y) << what << " character " << i;
            }
            const sf::Glyph& sfGlyph =
                sfFont().getGlyph(sf::String(string.substr(i, 1).c_str())[0], 30, false);
            const bw::sfml::Box bounds = bw::sfml::boxOf(sfGlyph.bounds);
            const bw::QuadEdges quad = bw::glyphQuad(layoutFont(), glyph);
            EXPECT_EQ(quad.left, glyph.x + (bounds.left - 1)) << what << " character " << i;
            EXPECT_EQ(quad.top, glyph.y + (bounds.top - 1)) << what << " character " << i;
            EXPECT_EQ(quad.right, glyph.x + (bounds.left + bounds.width + 1)) << what;
            EXPECT_EQ(quad.bottom, glyph.y + (bounds.top + bounds.height + 1)) << what;
            EXPECT_EQ(layoutFont().glyphs[glyph.code].advance, sfGlyph.advance) << what;
        }
        EXPECT_EQ(g, count) << what;
    }
}

// The desktop measures a text's width with getLocalBounds() (drawing.cpp's mediaTextWidth);
// the browser's font gives that width, and draws its glyphs where sf::Text does, when it
// follows the rules of the SFML linked here (Debian 12's: see kBrowserGlyphRules).
TEST_F(TextLayout, BrowserFontMeasuresAndPlacesAsTheDesktop) {
    if (bw::kBrowserGlyphRules != kLinkedRules)
        GTEST_SKIP() << "the browser follows another SFML's rules than the one linked here";
    bw::WebFont web;
    ASSERT_TRUE(web.load(kFontFile.c_str()));
    sf::Text text = bw::sfml::textOf(sfFont());
    std::vector<bw::GlyphQuad> quads(512);
    for (const std::string& string : allTexts()) {
        const std::string what = bw::quoted(string);
        text.setString(string.c_str());
        EXPECT_EQ(web.width(string.c_str()), bw::sfml::boxOf(text.getLocalBounds()).width) << what;
        const int count = web.layout(string.c_str(), quads.data(), static_cast<int>(quads.size()));
        int q = 0;
        for (std::size_t i = 0; i < string.size(); ++i) {
            const char c = string[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
            const sf::Glyph& sfGlyph =
                sfFont().getGlyph(sf::String(string.substr(i, 1).c_str())[0], 30, false);
            const bw::sfml::Box bounds = bw::sfml::boxOf(sfGlyph.bounds);
            if (bounds.width <= 0 || bounds.height <= 0) continue; // no ink: not drawn
            ASSERT_LT(q, count) << what;
            const bw::GlyphQuad& quad = quads[static_cast<std::size_t>(q++)];
            if (string.find('\r') == std::string::npos) {
                const sf::Vector2f pen = drawnPen(text, sfFont(), string, i);
                EXPECT_EQ(quad.left, pen.x + (bounds.left - 1)) << what << " character " << i;
                EXPECT_EQ(quad.top, pen.y + (bounds.top - 1)) << what << " character " << i;
            }
            // The quad shows the glyph's bitmap and its one-pixel border, at scale 1.
#if BRAMBLEWARD_SFML3
            const sf::Vector2i rect = sfGlyph.textureRect.size;
#else
            const sf::Vector2i rect{sfGlyph.textureRect.width, sfGlyph.textureRect.height};
#endif
            EXPECT_EQ(quad.u1 - quad.u0, static_cast<float>(rect.x + 2))
                << what << " character " << i;
            EXPECT_EQ(quad.v1 - quad.v0, static_cast<float>(rect.y + 2))
                << what << " character " << i;
            EXPECT_EQ(quad.right - quad.left, quad.u1 - quad.u0) << what;
            EXPECT_EQ(quad.bottom - quad.top, quad.v1 - quad.v0) << what;
        }
        EXPECT_EQ(q, count) << what;
    }
}

// The browser's font lays texts out and measures them in a steady frame: nothing allocated.
TEST_F(TextLayout, BrowserFontAllocatesNothingToLayOutOrMeasure) {
    bw::WebFont web;
    ASSERT_TRUE(web.load(kFontFile.c_str()));
    const std::vector<std::string> texts = allTexts();
    std::vector<bw::GlyphQuad> quads(512);
    const long before = allocations.load();
    int glyphs = 0;
    float width = 0;
    for (const std::string& string : texts) {
        width += web.width(string.c_str());
        glyphs += web.layout(string.c_str(), quads.data(), static_cast<int>(quads.size()));
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GT(glyphs, 0);
    EXPECT_GT(width, 0);
}

// The browser's atlas holds each glyph's coverage as FreeType renders it, with a transparent
// border that no quad's neighbour reaches: linear filtering at a scale samples half a pixel
// past a quad's edge, and the quad already takes one pixel past the bitmap.
TEST_F(TextLayout, AtlasHoldsEveryGlyphApartFromItsNeighbours) {
    bw::WebFont web;
    ASSERT_TRUE(web.load(kFontFile.c_str()));
    const int width = web.atlasWidth();
    const int height = web.atlasHeight();
    const unsigned char* pixels = web.atlasPixels();
    ASSERT_NE(pixels, nullptr);
    std::vector<int> owner(static_cast<std::size_t>(width) * height, -1);
    for (char c = 33; c < 127; ++c) {
        const char string[2] = {c, 0};
        bw::GlyphQuad quad;
        ASSERT_EQ(web.layout(string, &quad, 1), 1) << c;
        // Its bitmap, rendered again: the same pixels inside the border, zeros on it.
        ASSERT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(c),
                               FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT),
                  0);
        ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int u0 = static_cast<int>(quad.u0);
        const int v0 = static_cast<int>(quad.v0);
        ASSERT_EQ(static_cast<int>(quad.u1) - u0, static_cast<int>(bitmap.width) + 2) << c;
        ASSERT_EQ(static_cast<int>(quad.v1) - v0, static_cast<int>(bitmap.rows) + 2) << c;
        // The quad and the half pixel filtering reads around it (whole pixels: one more).
        for (int y = v0 - 1; y < static_cast<int>(quad.v1) + 1; ++y) {
            for (int x = u0 - 1; x < static_cast<int>(quad.u1) + 1; ++x) {
                ASSERT_TRUE(x >= 0 && y >= 0 && x < width && y < height) << c;
                int& who = owner[static_cast<std::size_t>(y) * width + x];
                const bool inside = x > u0 && y > v0 && x < static_cast<int>(quad.u1) - 1 &&
                                    y < static_cast<int>(quad.v1) - 1;
                if (inside) {
                    EXPECT_EQ(who, -1) << c << " overlaps '" << static_cast<char>(who) << "'";
                    who = c;
                    const unsigned char expected =
                        bitmap.buffer[(y - v0 - 1) * bitmap.pitch + (x - u0 - 1)];
                    ASSERT_EQ(pixels[static_cast<std::size_t>(y) * width + x], expected)
                        << c << " at " << x << "," << y;
                }
            }
        }
    }
    // No ink reached by one glyph's quad and filtering belongs to another: every border pixel
    // of every quad, and the one around it, is zero.
    for (char c = 33; c < 127; ++c) {
        const char string[2] = {c, 0};
        bw::GlyphQuad quad;
        web.layout(string, &quad, 1);
        for (int y = static_cast<int>(quad.v0) - 1; y < static_cast<int>(quad.v1) + 1; ++y) {
            for (int x = static_cast<int>(quad.u0) - 1; x < static_cast<int>(quad.u1) + 1; ++x) {
                const int who = owner[static_cast<std::size_t>(y) * width + x];
                if (who != c) {
                    EXPECT_EQ(pixels[static_cast<std::size_t>(y) * width + x], 0)
                        << c << " reaches '" << static_cast<char>(who) << "' at " << x << "," << y;
                }
            }
        }
    }
}

// A font the desktop cannot draw with: the browser draws no text and measures none, and says
// so in one line.
TEST(WebFontBadFile, DrawsNoTextFromAFontItCannotUse) {
    std::ifstream in(kFontFile, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 4096u);
    const std::string dir = testing::TempDir();
    struct Case {
        const char* name;
        std::string bytes; // the file's, or none at all for a missing file
        bool exists;
    } cases[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"not a font", "This is not a font.\n", true},
        {"cut after its tables' directory", whole.substr(0, 300), true},
        {"cut in half", whole.substr(0, whole.size() / 2), true},
        {"cut short of its end", whole.substr(0, whole.size() - 2000), true},
    };
    for (const Case& c : cases) {
        const std::string file = dir + "/brambleward-web-font-" + std::to_string(&c - cases);
        std::remove(file.c_str());
        if (c.exists) std::ofstream(file, std::ios::binary) << c.bytes;
        bw::WebFont web;
        testing::internal::CaptureStderr();
        const bool loaded = web.load(file.c_str());
        const std::string said = testing::internal::GetCapturedStderr();
        std::remove(file.c_str());
        // What the desktop does with the same file (drawing.cpp's loadFont).
        sf::Font desktop;
        bool desktopDraws = false;
        {
            testing::internal::CaptureStderr();
            if (c.exists) std::ofstream(file, std::ios::binary) << c.bytes;
            if (bw::sfml::openFont(desktop, file)) {
                for (std::uint32_t ch = 32; ch < 127; ++ch) {
                    const bw::sfml::Box b = bw::sfml::boxOf(desktop.getGlyph(ch, 30, false).bounds);
                    desktopDraws = desktopDraws || (b.width > 0 && b.height > 0);
                }
            }
            testing::internal::GetCapturedStderr();
            std::remove(file.c_str());
        }
        EXPECT_EQ(loaded, desktopDraws) << c.name;
        if (loaded) continue; // (a font that still draws: nothing more to check)
        EXPECT_FALSE(web.draws()) << c.name;
        EXPECT_EQ(web.width("Score: 100"), 0) << c.name;
        bw::GlyphQuad quads[4];
        EXPECT_EQ(web.layout("PAUSED", quads, 4), 0) << c.name;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.name << ": " << said;
        EXPECT_NE(said.find(file), std::string::npos) << c.name << ": " << said;
    }
}

} // namespace
