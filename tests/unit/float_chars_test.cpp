// The trace's floats: the shortest text that reads back as the same float, fixed or with an
// exponent as std::to_chars writes it, in the build whose library writes floats itself and in
// the one that works them out with printf (the browser build's).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "float_chars.h"

namespace bw::test::float_chars_test {
namespace {

std::string fallbackText(float value) {
    char text[64];
    const auto r = shortestFloatChars(text, text + sizeof text, value);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(text, r.ptr);
}

std::string floatText(float value) {
    char text[64];
    const auto r = floatChars(text, text + sizeof text, value);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(text, r.ptr);
}

TEST(FloatChars, WritesTheShortestTextInTheShorterForm) {
    struct Case {
        float value;
        const char* text;
    };
    constexpr float kMax = std::numeric_limits<float>::max();
    const std::vector<Case> cases = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {100.0f, "100"},
        {0.1f, "0.1"},
        {123.5f, "123.5"},
        {312.733337f, "312.73334"},
        {2.0f / 3.0f, "0.6666667"},
        {-7.05427742f, "-7.0542774"},
        {0.001f, "0.001"},
        // An exponent where it is shorter, with printf's two digits at least.
        {0.0001f, "1e-04"},
        {1.5e-5f, "1.5e-05"},
        {1e7f, "1e+07"},
        {1e10f, "1e+10"},
        // Whole numbers past 2^24 keep their own trailing digits.
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {33565872.0f, "33565872"},
        {123456789.0f, "123456792"},
        // The ends of the range, where the digits sit next to a power of two.
        {kMax, "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fallbackText(c.value), c.text) << "fallback";
        EXPECT_EQ(floatText(c.value), c.text);
    }
}

TEST(FloatChars, SaysWhenTheTextDoesNotFit) {
    char text[4];
    const auto r = shortestFloatChars(text, text + sizeof text, 312.733337f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(fallbackText(312.733337f).size(), 9u);
}

#if BRAMBLEWARD_STD_FLOAT_CHARS
float fromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The fallback against the library's own writer: finite floats across every exponent (a
// stride through the bit patterns, and the patterns next to each power of two) and the
// fractions the game's positions are made of. Not-a-number is written differently by each
// library (libc++ tells quiet from signalling ones), and the game has none.
TEST(FloatChars, FallbackWritesTheLibrarysText) {
    std::vector<float> values;
    auto add = [&](std::uint32_t bits) {
        if (const float value = fromBits(bits); !std::isnan(value)) values.push_back(value);
    };
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 40009)
        add(static_cast<std::uint32_t>(bits));
    for (int exponent = -149; exponent < 128; ++exponent) {
        std::uint32_t bits;
        const float power = std::ldexp(1.0f, exponent);
        std::memcpy(&bits, &power, sizeof bits);
        for (std::uint32_t near = bits - 2; near != bits + 3; ++near)
            add(near); // (below the smallest float they wrap round to negative NaNs)
    }
    for (int i = -640; i <= 640; ++i) {
        values.push_back(static_cast<float>(i) * 0.25f);
        values.push_back(static_cast<float>(i) * 0.1f);
        values.push_back(static_cast<float>(i) / 3.0f);
    }
    int differing = 0;
    for (const float value : values) {
        char text[64];
        const auto r = std::to_chars(text, text + sizeof text, value);
        const std::string expected(text, r.ptr);
        if (fallbackText(value) != expected && ++differing <= 5)
            ADD_FAILURE() << "the fallback writes " << fallbackText(value) << " for " << expected;
    }
    EXPECT_EQ(differing, 0) << "of " << values.size() << " floats";
}
#endif

} // namespace
} // namespace bw::test::float_chars_test
