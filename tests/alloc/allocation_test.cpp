// No frame of play allocates: every object exists from start-up. This binary replaces the
// global operator new to count every allocation made while the game runs.
//
// Every form of operator new and delete is replaced, and all of them take their memory from
// malloc or aligned_alloc and give it back with free: a form left to the C++ library (the
// aligned or the nothrow ones, which newer libraries and GoogleTest use) would hand out
// memory of its own allocator that a replaced delete then frees with free, a mismatch
// AddressSanitizer stops the program for, and an allocation the count would miss.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "autoplay.h"
#include "test_game.h"

namespace {

std::atomic<long long> allocations{0};

// One allocation, counted: SIZE bytes (at least one) at ALIGNMENT, or null when there is no
// memory. Alignments up to malloc's own come from malloc; larger ones from aligned_alloc,
// which wants a size that is a multiple of the alignment.
void* allocate(std::size_t size, std::size_t alignment) noexcept {
    ++allocations;
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    if (size > SIZE_MAX - (alignment - 1)) return nullptr;
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

// The throwing forms: as the standard library's own, they call the new-handler while there
// is one and memory is short, and throw std::bad_alloc when there is none.
void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    for (;;) {
        if (void* p = allocate(size, alignment)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

} // namespace

// The operators below pair malloc with free themselves; GCC, inlining them into a caller of
// new, takes the pair for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    return allocateOrThrow(size, kPlain);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size, kPlain);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, kPlain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, kPlain);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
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

// Each form of operator new with a form of delete that may release what it gave, called as a
// new-expression and a delete-expression of the game's code would call them. 100 bytes; the
// aligned forms at 64, above malloc's own alignment.
struct AllocationForm {
    const char* name;
    std::size_t alignment;
    void* (*allocate)();
    void (*release)(void*);
};

constexpr std::size_t kBytes = 100;
constexpr std::align_val_t kWide{64};

const AllocationForm kAllocationForms[] = {
    {"new, delete", kPlain, [] { return operator new(kBytes); },
     [](void* p) { operator delete(p); }},
    {"new, sized delete", kPlain, [] { return operator new(kBytes); },
     [](void* p) { operator delete(p, kBytes); }},
    {"new[], delete[]", kPlain, [] { return operator new[](kBytes); },
     [](void* p) { operator delete[](p); }},
    {"new[], sized delete[]", kPlain, [] { return operator new[](kBytes); },
     [](void* p) { operator delete[](p, kBytes); }},
    {"nothrow new, nothrow delete", kPlain, [] { return operator new(kBytes, std::nothrow); },
     [](void* p) { operator delete(p, std::nothrow); }},
    {"nothrow new, delete", kPlain, [] { return operator new(kBytes, std::nothrow); },
     [](void* p) { operator delete(p); }},
    {"nothrow new[], nothrow delete[]", kPlain, [] { return operator new[](kBytes, std::nothrow); },
     [](void* p) { operator delete[](p, std::nothrow); }},
    {"aligned new, aligned delete", 64, [] { return operator new(kBytes, kWide); },
     [](void* p) { operator delete(p, kWide); }},
    {"aligned new, sized aligned delete", 64, [] { return operator new(kBytes, kWide); },
     [](void* p) { operator delete(p, kBytes, kWide); }},
    {"aligned new[], aligned delete[]", 64, [] { return operator new[](kBytes, kWide); },
     [](void* p) { operator delete[](p, kWide); }},
    {"aligned new[], sized aligned delete[]", 64, [] { return operator new[](kBytes, kWide); },
     [](void* p) { operator delete[](p, kBytes, kWide); }},
    {"aligned nothrow new, aligned nothrow delete", 64,
     [] { return operator new(kBytes, kWide, std::nothrow); },
     [](void* p) { operator delete(p, kWide, std::nothrow); }},
    {"aligned nothrow new[], aligned nothrow delete[]", 64,
     [] { return operator new[](kBytes, kWide, std::nothrow); },
     [](void* p) { operator delete[](p, kWide, std::nothrow); }},
};

// A frame that allocated through any form of new would be seen: each form is counted once,
// gives usable memory at its alignment, and is released by its delete (in the checked build
// AddressSanitizer stops at a release that does not match its allocation).
TEST(CountedAllocation, EveryFormOfNewIsCountedAndReleasedByItsDelete) {
    for (const AllocationForm& form : kAllocationForms) {
        SCOPED_TRACE(form.name);
        const long long before = allocations.load();
        void* p = form.allocate();
        EXPECT_EQ(allocations.load() - before, 1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % form.alignment, 0u);
        std::memset(p, 0x5a, kBytes);
        form.release(p);
    }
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
