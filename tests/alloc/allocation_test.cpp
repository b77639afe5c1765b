// No frame of play allocates: every object exists from start-up. This binary replaces the
// global operator new to count every allocation made while the game runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "autoplay.h"
#include "test_game.h"

namespace {
std::atomic<long long> allocations{0};
}

// The operators below pair malloc with free themselves; GCC, inlining them into a caller of
// new, takes the pair for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bw::test {
namespace {

// Runs `frames` frames with the autoplay player's keys and returns the allocations made.
long long allocationsOver(TestGame& t, int frames) {
    const long long before = allocations.load();
    for (int i = 0; i < frames; ++i) {
        const AutoplayChoice choice = autoplayChoose(t.g());
        t.frame(choice.event, choice.held);
    }
    return allocations.load() - before;
}

TEST(SteadyFrames, TenThousandFramesOfPlayAllocateNothing) {
    TestGame t;
    t.startStory();
    // The story, play with enemies and strawberries, the boss's approach and the fight.
    const long long made = allocationsOver(t, 10000);
    EXPECT_EQ(made, 0);
    EXPECT_NE(t.g().gameState, Title) << "the run should still be on the play field";
}

TEST(SteadyFrames, PausingWithEveryShotInFlightAllocatesNothing) {
    TestGame t;
    t.startStory();
    t.frames(1400);
    // Every player shot in flight at once, then a pause and a resume.
    for (auto& shot : t.g().playerShots) {
        shot.live = true;
        shot.x = 100;
        shot.y = 200;
        shot.vx = 0;
        shot.vy = 0;
    }
    const long long before = allocations.load();
    t.frames(50);
    t.frame(keyPress(Key::P));
    t.frames(50);
    t.frame(keyPress(Key::P));
    t.frames(50);
    EXPECT_EQ(allocations.load() - before, 0);
}

} // namespace
} // namespace bw::test
