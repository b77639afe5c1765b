// The game's keys as the tests' scripts of key steps write them, one letter each: X, U(p),
// D(own), L(eft), R(ight), P, S(pace), E(scape); any other letter is Key::Other.
#pragma once

#include "media/media.h"

namespace bw::test {

inline Key keyOfLetter(char letter) {
    switch (letter) {
    case 'X':
        return Key::X;
    case 'U':
        return Key::Up;
    case 'D':
        return Key::Down;
    case 'L':
        return Key::Left;
    case 'R':
        return Key::Right;
    case 'P':
        return Key::P;
    case 'S':
        return Key::Space;
    case 'E':
        return Key::Escape;
    default:
        return Key::Other;
    }
}

} // namespace bw::test
