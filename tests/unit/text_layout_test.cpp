// The shared text layout (media/text_layout.h) on a small font of its own with kerning in it:
// pen places, kerning around spaces, tabs, newlines and carriage returns, and the bounds, as
// sf::Text has them. (The pack's font has no kerning table, so tests/web/text_layout_test,
// which holds the layout against sf::Text itself, meets nonzero kerning only with SFML 2.6's
// rules; this one meets it everywhere the headless tests run, the browser build included.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/text_layout.h"

namespace bw::test::text_layout_test {
namespace {

LayoutFont smallFont() {
    LayoutFont font;
    font.glyphs[layoutCode('A')] = {10, 1, -20, 8, 20};
    font.glyphs[layoutCode('V')] = {10, 0, -20, 10, 20};
    font.glyphs[layoutCode('g')] = {8, 0, -15, 8, 20}; // below the baseline
    font.glyphs[layoutCode(' ')] = {5, 0, 0, 0, 0};
    font.glyphs[kLayoutOther] = {12, 1, -21, 9, 21};
    font.kerning[layoutCode('A')][layoutCode('V')] = -2;
    font.kerning[layoutCode(' ')][layoutCode('A')] = 3;
    font.kerning[kLayoutNewline][layoutCode('A')] = 1;
    font.lineSpacing = 35;
    return font;
}

TEST(TextLayout, PlacesGlyphsAndBoundsAsSfText) {
    struct Case {
        const char* string;
        TextBox box;
        std::vector<LaidGlyph> glyphs;
    };
    const int A = layoutCode('A');
    const int V = layoutCode('V');
    const std::vector<Case> cases = {
        {"", {0, 0, 0, 0}, {}},
        {"A", {1, 10, 8, 20}, {{A, 0, 30}}},
        {"AV", {1, 10, 17, 20}, {{A, 0, 30}, {V, 8, 30}}}, // kerned
        {"VA", {0, 10, 19, 20}, {{V, 0, 30}, {A, 10, 30}}},
        {"A ", {1, 10, 14, 20}, {{A, 0, 30}}},               // the space's pen counts
        {" A", {0, 10, 17, 20}, {{A, 8, 30}}},               // kerned after the space
        {"\tA", {0, 10, 29, 20}, {{A, 20, 30}}},             // four spaces
        {"\n", {0, 30, 0, 35}, {}},                          // a line down, no ink
        {"A\nA", {1, 10, 9, 55}, {{A, 0, 30}, {A, 1, 65}}},  // kerned after the newline
        {"A\rV", {1, 10, 17, 20}, {{A, 0, 30}, {V, 8, 30}}}, // as if the \r were not there
        {"\r", {30, 30, -30, -30}, {}}, // nothing laid out: sf::Text's bounds as they start
        {"g", {0, 15, 8, 20}, {{layoutCode('g'), 0, 30}}},
        {"\xe9", {1, 9, 9, 21}, {{kLayoutOther, 0, 30}}},
        {"\x01", {1, 9, 9, 21}, {{kLayoutOther, 0, 30}}},
    };
    const LayoutFont font = smallFont();
    for (const Case& c : cases) {
        const std::string what = testing::PrintToString(std::string(c.string));
        LaidGlyph laid[8];
        int count = -1;
        const TextBox box = layOutText(font, c.string, laid, 8, &count);
        EXPECT_EQ(box.left, c.box.left) << what;
        EXPECT_EQ(box.top, c.box.top) << what;
        EXPECT_EQ(box.width, c.box.width) << what;
        EXPECT_EQ(box.height, c.box.height) << what;
        ASSERT_EQ(count, static_cast<int>(c.glyphs.size())) << what;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(laid[i].code, c.glyphs[i].code) << what << " glyph " << i;
            EXPECT_EQ(laid[i].x, c.glyphs[i].x) << what << " glyph " << i;
            EXPECT_EQ(laid[i].y, c.glyphs[i].y) << what << " glyph " << i;
        }
    }
}

TEST(TextLayout, CountsEveryGlyphButWritesNoMoreThanItsRoom) {
    const LayoutFont font = smallFont();
    LaidGlyph laid[2] = {{-1, -1, -1}, {-1, -1, -1}};
    int count = 0;
    const TextBox box = layOutText(font, "AVA", laid, 1, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(laid[0].code, layoutCode('A'));
    EXPECT_EQ(laid[1].code, -1); // untouched
    EXPECT_EQ(box.width, 26);    // the whole text's bounds all the same
    EXPECT_EQ(layOutText(font, "AVA", nullptr, 0, &count).width, 26);
    EXPECT_EQ(count, 3);
}

TEST(TextLayout, QuadTakesOnePixelAroundTheGlyph) {
    const LayoutFont font = smallFont();
    const QuadEdges quad = glyphQuad(font, {layoutCode('A'), 8, 30});
    EXPECT_EQ(quad.left, 8);
    EXPECT_EQ(quad.top, 9);
    EXPECT_EQ(quad.right, 18);
    EXPECT_EQ(quad.bottom, 31);
}

} // namespace
} // namespace bw::test::text_layout_test
