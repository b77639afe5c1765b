// The shortest text of a float that reads back as the same float, written as std::to_chars
// writes it: fixed or with an exponent, whichever is shorter (fixed when both are as long).
// The trace prints its floats so, and the tests' rows show theirs so.
//
// libc++ before version 14 (the browser build's compiler, on Debian 12) has no to_chars for
// floats; there the same text is worked out with snprintf and strtof: the fewest digits, from
// one up, whose correctly rounded value (or a neighbour of it in the last digit, next to a
// power of two) reads back as the float. It costs a few microseconds a float there.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

// Whether the standard library writes floats itself.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define BRAMBLEWARD_STD_FLOAT_CHARS 0
#else
#define BRAMBLEWARD_STD_FLOAT_CHARS 1
#endif

namespace bw {

// Whether candidate x 10^power reads back as the float `magnitude`, whose neighbours' midpoints
// are `low` and `high` (exact as doubles). Worked out in doubles, which is exact but on a
// midpoint itself (where the even float wins): there, and for powers of ten a double does not
// hold exactly, strtof settles it (slowly on the web).
inline bool readsBack(long long candidate, int power, float magnitude, double low, double high) {
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (candidate <= 0) return false;
    if (power >= -22 && power <= 22) {
        // One rounding, which keeps the order against any double.
        const double tens = kTens[power < 0 ? -power : power];
        const double value = power < 0 ? static_cast<double>(candidate) / tens
                                       : static_cast<double>(candidate) * tens;
        if (value > low && value < high) return true;
        if (value < low || value > high) return false;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%llde%d", candidate, power);
    return std::strtof(text, nullptr) == magnitude;
}

// The fallback, compiled everywhere so that the tests can hold it against std::to_chars.
inline std::to_chars_result shortestFloatChars(char* first, char* last, float value) {
    char text[48];
    int length = 0;
    auto put = [&](char c) { text[length++] = c; };
    if (std::signbit(value)) put('-');
    const float magnitude = std::fabs(value);
    if (std::isnan(value) || std::isinf(value) || magnitude == 0.0f) {
        for (const char* c = std::isnan(value) ? "nan" : std::isinf(value) ? "inf" : "0"; *c; ++c)
            put(*c);
    } else {
        // The significant digits and the power of ten of the first of them.
        char digits[16];
        int count = 0;
        int exponent = 0;
        const float below = std::nextafter(magnitude, 0.0f);
        const float above = std::nextafter(magnitude, std::numeric_limits<float>::infinity());
        const double low = (static_cast<double>(magnitude) + below) / 2;
        const double high = std::isinf(above)
                                ? magnitude + (static_cast<double>(magnitude) - below) / 2
                                : (static_cast<double>(magnitude) + above) / 2;
        // The float correctly rounded to `precision` digits: the mantissa and the power of ten
        // of its last digit.
        auto rounded = [magnitude](int precision, long long& mantissa, int& power) {
            char scientific[32];
            std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1,
                          static_cast<double>(magnitude));
            mantissa = 0;
            const char* c = scientific;
            for (; *c != 'e'; ++c)
                if (*c != '.') mantissa = mantissa * 10 + (*c - '0');
            power = std::atoi(c + 1) - (precision - 1);
        };
        // Nine digits, rounded once more to fewer: the same as rounding the float itself, but
        // where the digits dropped are a five and zeros (the float may lie either side).
        long long nine = 0;
        int ninePower = 0;
        rounded(9, nine, ninePower);
        for (int precision = 1; precision <= 9 && count == 0; ++precision) {
            long long unit = 1;
            for (int i = precision; i < 9; ++i)
                unit *= 10;
            long long mantissa = nine / unit;
            int power = ninePower + (9 - precision);
            const long long dropped = nine % unit;
            if (dropped * 2 > unit) {
                ++mantissa;
            } else if (dropped * 2 == unit) {
                rounded(precision, mantissa, power);
            }
            for (const long long candidate : {mantissa, mantissa - 1, mantissa + 1}) {
                if (!readsBack(candidate, power, magnitude, low, high)) continue;
                char reversed[24];
                int n = 0;
                for (long long m = candidate; m > 0; m /= 10)
                    reversed[n++] = static_cast<char>('0' + m % 10);
                exponent = power + n - 1;
                while (n > 0)
                    digits[count++] = reversed[--n];
                break;
            }
        }
        while (count > 1 && digits[count - 1] == '0')
            --count;
        // 'e', the sign and two digits: a float's power of ten has no more.
        const int scientificLength = count + (count > 1 ? 1 : 0) + 4;
        const int fixedLength = exponent >= 0 ? (count <= exponent + 1 ? exponent + 1 : count + 1)
                                              : 1 - exponent + count;
        if (fixedLength <= scientificLength) {
            if (exponent < 0) {
                put('0');
                put('.');
                for (int i = 1; i < -exponent; ++i)
                    put('0');
                for (int i = 0; i < count; ++i)
                    put(digits[i]);
            } else if (count <= exponent + 1) {
                // A whole number, written with all its digits (a large float's trailing digits
                // are its own, not zeros).
                length += std::snprintf(text + length, sizeof text - length, "%.0f",
                                        static_cast<double>(magnitude));
            } else {
                for (int i = 0; i < count; ++i) {
                    if (i == exponent + 1) put('.');
                    put(digits[i]);
                }
            }
        } else {
            put(digits[0]);
            if (count > 1) put('.');
            for (int i = 1; i < count; ++i)
                put(digits[i]);
            put('e');
            put(exponent < 0 ? '-' : '+');
            const int power = std::abs(exponent);
            put(static_cast<char>('0' + power / 10));
            put(static_cast<char>('0' + power % 10));
        }
    }
    if (last - first < length) return {last, std::errc::value_too_large};
    for (int i = 0; i < length; ++i)
        first[i] = text[i];
    return {first + length, std::errc{}};
}

inline std::to_chars_result floatChars(char* first, char* last, float value) {
#if BRAMBLEWARD_STD_FLOAT_CHARS
    return std::to_chars(first, last, value);
#else
    return shortestFloatChars(first, last, value);
#endif
}

} // namespace bw
