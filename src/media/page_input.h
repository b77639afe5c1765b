// The keys, focus and visibility of a browser's page as the game's events and held keys, the
// way a desktop's window gives them (platform.h: mediaPollEvent, mediaHeldKeys). The page's
// callbacks keep its events as they come; the frames take them, one at a time, and only then
// does the game see the focus go or the page hidden. Plain rules on the events given, with
// no browser: the browser's platform (web/web_window.cpp) feeds it.
#pragma once

#include <array>
#include <cstdint>

#include "media/held_keys.h"
#include "media/media.h"

namespace bw {

// The game's key for a key event of the page, by its `code` (the key's place) and `key` (what
// it types): the letters by the character they type on the player's layout, as the desktop
// reads them, with or without Shift; Escape, Space and the arrows by the key itself.
Key pageKey(const char* code, const char* key);

enum class PageEventKind : std::uint8_t { KeyDown, KeyUp, Blur, Focus, Hidden, Shown };

struct PageEvent {
    PageEventKind kind = PageEventKind::KeyDown;
    Key key = Key::Other; // KeyDown, KeyUp
    bool focused = false; // Shown: whether the page had the focus when it was shown
};

class PageInput {
  public:
    static constexpr int kCapacity = 256;

    // The page as the game starts: hidden or not, with the focus or not.
    void start(bool hidden, bool focused);
    // Keeps an event for the frames; a ring already full drops it (false).
    bool keep(const PageEvent& event);
    // Drops every event kept and not yet taken.
    void clear() { count_ = 0; }

    // Takes the next event, as the game's (mediaPollEvent); false when none is kept. The loss
    // of the focus is told once, when the page loses the focus or is hidden while it had it.
    bool take(Event& event);
    // The frame's held keys: none while the keys do not reach the game.
    HeldKeys heldKeys();

    // Whether the page is hidden, and whether the keys reach the game, as the events taken so
    // far tell.
    bool hidden() const { return hidden_; }
    bool focused() const { return focused_; }

  private:
    std::array<PageEvent, kCapacity> events_{};
    int first_ = 0;
    int count_ = 0;
    bool hidden_ = false;
    bool focused_ = false;
    HeldKeyTracker keys_;
};

} // namespace bw
