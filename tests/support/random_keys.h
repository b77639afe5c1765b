// Play made of stretches of keys, for the fuzz targets and the soak run: each stretch is
// either the autoplay player's choice or a set of held keys with one window event at its
// start, for a number of frames. Three bytes describe a stretch, so a fuzzer's input and a
// random generator's output both turn into play the same way.
#pragma once

#include <cstdint>

#include "autoplay.h"
#include "game/game.h"

namespace bw::test {

struct Stretch {
    bool autoplay = false;
    Event event{};
    HeldKeys held{};
    int frames = 1;
};

// what: the kind of stretch (a quarter of them autoplay; quitting is rare); keys: the held
// keys, one bit each; length: 1 to 256 frames.
inline Stretch decodeStretch(std::uint8_t what, std::uint8_t keys, std::uint8_t length) {
    Stretch s;
    s.frames = 1 + length;
    s.held.fire = (keys & 1) != 0;
    s.held.up = (keys & 2) != 0;
    s.held.down = (keys & 4) != 0;
    s.held.left = (keys & 8) != 0;
    s.held.right = (keys & 16) != 0;
    switch (what % 8) {
    case 0:
    case 1:
        s.autoplay = true;
        break;
    case 2:
        break;
    case 3:
        s.event = Event{EventKind::KeyPress, Key::Space};
        break;
    case 4:
        s.event = Event{EventKind::KeyPress, Key::P};
        break;
    case 5:
        s.event = Event{EventKind::KeyPress, static_cast<Key>((what >> 3) % 9)};
        if (s.event.key == Key::Escape) s.event.key = Key::Other;
        break;
    case 6: // any other window event, or now and then the loss of the focus
        s.event = Event{(what >> 3) % 4 == 0 ? EventKind::FocusLost : EventKind::Other, Key::Other};
        break;
    case 7:
        if (what >> 3 == 0) s.event = Event{EventKind::KeyPress, Key::Escape};
        if (what >> 3 == 1) s.event = Event{EventKind::Close, Key::Other};
        break;
    }
    return s;
}

// The input of frame `i` of a stretch. The event comes with its first frame only, and,
// as in the game's window loop, only when the game acts on it: the others are dropped.
inline FrameInput stretchInput(const Stretch& s, int i, const Game& game) {
    if (s.autoplay) {
        const AutoplayChoice choice = autoplayChoose(game);
        return FrameInput{choice.event, choice.held};
    }
    const bool taken = i == 0 && isActedOn(s.event);
    return FrameInput{taken ? s.event : Event{}, s.held};
}

} // namespace bw::test
