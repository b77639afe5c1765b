// Preloaded into the game by the leak-check test of the checked build: one block of 4242
// bytes, allocated as the program starts and then forgotten, which the leak check at the
// game's exit must find and report as the only leak.
//
// The block is allocated on a thread of its own that has ended before the game starts, and
// that thread wipes its stack first, so no stale copy of the address is left anywhere the leak
// check scans (the live threads' stacks and registers, the globals).
#include <cstdlib>
#include <cstring>
#include <pthread.h>

namespace {

constexpr std::size_t kForgottenBytes = 4242;

[[gnu::noinline]] void allocateAndForget() {
    void* volatile block = std::malloc(kForgottenBytes);
    if (block != nullptr) std::memset(block, 0x5a, kForgottenBytes);
    block = nullptr;
}

[[gnu::noinline]] void wipeStack() {
    char below[16384];
    explicit_bzero(below, sizeof below);
}

void* forget(void*) {
    allocateAndForget();
    wipeStack();
    return nullptr;
}

[[gnu::constructor]] void forgetOneBlock() {
    pthread_t thread;
    if (pthread_create(&thread, nullptr, forget, nullptr) == 0) pthread_join(thread, nullptr);
}

} // namespace
