// The keys held, from the window's key events (see held_keys.h).
#include "media/held_keys.h"

namespace bw {

namespace {

// The flag of `key` in `keys`; null for a key the game does not hold.
bool* flagOf(HeldKeys& keys, Key key) {
    switch (key) {
    case Key::X:
        return &keys.fire;
    case Key::Up:
        return &keys.up;
    case Key::Down:
        return &keys.down;
    case Key::Left:
        return &keys.left;
    case Key::Right:
        return &keys.right;
    default:
        return nullptr;
    }
}

} // namespace

void HeldKeyTracker::press(Key key) {
    if (bool* down = flagOf(down_, key)) {
        *down = true;
        *flagOf(pressed_, key) = true;
    }
}

void HeldKeyTracker::release(Key key) {
    if (bool* down = flagOf(down_, key)) *down = false;
}

void HeldKeyTracker::releaseAll() {
    down_ = HeldKeys{};
    pressed_ = HeldKeys{};
}

void HeldKeyTracker::holdFromKeyboard(const HeldKeys& now) {
    down_ = now;
    pressed_ = HeldKeys{};
}

HeldKeys HeldKeyTracker::takeFrame() {
    HeldKeys held;
    held.fire = down_.fire || pressed_.fire;
    held.up = down_.up || pressed_.up;
    held.down = down_.down || pressed_.down;
    held.left = down_.left || pressed_.left;
    held.right = down_.right || pressed_.right;
    pressed_ = HeldKeys{};
    return held;
}

} // namespace bw
