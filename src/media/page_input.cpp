// A page's keys, focus and visibility as the game's events (see page_input.h).
#include "media/page_input.h"

#include <cstring>

namespace bw {

Key pageKey(const char* code, const char* key) {
    struct Named {
        const char* name;
        Key key;
    };
    static constexpr Named kByCode[] = {
        {"Escape", Key::Escape},  {"Space", Key::Space},    {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
    };
    static constexpr Named kByCharacter[] = {
        {"Escape", Key::Escape}, {" ", Key::Space}, {"x", Key::X},
        {"X", Key::X},           {"p", Key::P},     {"P", Key::P},
    };
    if (code) {
        for (const Named& named : kByCode) {
            if (std::strcmp(code, named.name) == 0) return named.key;
        }
    }
    if (key) {
        for (const Named& named : kByCharacter) {
            if (std::strcmp(key, named.name) == 0) return named.key;
        }
    }
    return Key::Other;
}

void PageInput::start(bool hidden, bool focused) {
    hidden_ = hidden;
    focused_ = !hidden && focused;
    count_ = 0;
    keys_.releaseAll();
}

bool PageInput::keep(const PageEvent& event) {
    if (count_ == kCapacity) return false;
    events_[static_cast<std::size_t>((first_ + count_) % kCapacity)] = event;
    ++count_;
    return true;
}

bool PageInput::take(Event& event) {
    if (count_ == 0) return false;
    const PageEvent page = events_[static_cast<std::size_t>(first_)];
    first_ = (first_ + 1) % kCapacity;
    --count_;
    event = Event{};
    event.kind = EventKind::Other;
    switch (page.kind) {
    case PageEventKind::KeyDown:
        // A key that reaches the page says the page has the keys, whatever the browser said
        // of its focus before (a page opened behind another, then brought up).
        if (!hidden_) focused_ = true;
        event.kind = EventKind::KeyPress;
        event.key = page.key;
        if (focused_) keys_.press(page.key);
        break;
    case PageEventKind::KeyUp:
        keys_.release(page.key);
        break;
    case PageEventKind::Focus:
        // The keys held while the focus was elsewhere are not known: they count from their
        // next press.
        focused_ = !hidden_;
        break;
    case PageEventKind::Shown:
        hidden_ = false;
        focused_ = page.focused;
        break;
    case PageEventKind::Hidden:
    case PageEventKind::Blur:
        if (page.kind == PageEventKind::Hidden) hidden_ = true;
        keys_.releaseAll();
        if (focused_) event.kind = EventKind::FocusLost;
        focused_ = false;
        break;
    }
    return true;
}

HeldKeys PageInput::heldKeys() {
    const HeldKeys held = keys_.takeFrame();
    return focused_ ? held : HeldKeys{};
}

} // namespace bw
