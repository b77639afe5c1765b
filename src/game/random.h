// The game's random numbers: the C standard's sample generator, built in so that every
// platform and every test plays the same game. Never seeded: the state starts at 1.
#pragma once

#include <cstdint>

namespace bw {

struct Random {
    std::uint32_t state = 1;
    int draws = 0; // draws since the counter was last cleared

    int next() {
        state = state * 1103515245u + 12345u;
        ++draws;
        return static_cast<int>((state / 65536u) % 32768u);
    }
};

} // namespace bw
