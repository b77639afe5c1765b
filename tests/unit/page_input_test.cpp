// A browser page's keys, focus and visibility as the game's events and held keys: the page's
// key names mapped to the game's keys, the focus lost told once (on a blur or the page hidden
// while it had the focus), no key held without the focus, a tap between frames counted, and
// the events kept in order until the frames take them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "key_letters.h"
#include "media/page_input.h"
#include "recorded_play.h"

namespace bw::test::page_input_test {
namespace {

TEST(PageKey, NamesTheGameKeysByPlaceOrCharacter) {
    struct Case {
        const char* code;
        const char* key;
        Key expected;
    };
    const Case cases[] = {
        {"Escape", "Escape", Key::Escape},
        {"Space", " ", Key::Space},
        {"ArrowUp", "ArrowUp", Key::Up},
        {"ArrowDown", "ArrowDown", Key::Down},
        {"ArrowLeft", "ArrowLeft", Key::Left},
        {"ArrowRight", "ArrowRight", Key::Right},
        {"KeyX", "x", Key::X},
        {"KeyX", "X", Key::X}, // with Shift or Caps Lock
        {"KeyP", "p", Key::P},
        {"KeyP", "P", Key::P},
        // The letters go by the character the player's layout types, as on the desktop.
        {"KeyB", "x", Key::X},
        {"KeyX", "\xce\xbe", Key::Other}, // a Greek layout's key in X's place
        {"", " ", Key::Space},            // a browser that names no place
        {"Numpad8", "8", Key::Other},
        {"Enter", "Enter", Key::Other},
        {"KeyZ", "z", Key::Other},
        {nullptr, nullptr, Key::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code ? c.code : "(none)") + " / " + (c.key ? c.key : "(none)"));
        EXPECT_EQ(pageKey(c.code, c.key), c.expected);
    }
}

// The page's events as words: "+X" a key down, "-X" up, "blur", "focus", "hide", "show" (with
// the focus) and "show-away" (without).
std::vector<PageEvent> eventsOf(const std::string& words) {
    std::vector<PageEvent> events;
    std::istringstream in(words);
    std::string word;
    while (in >> word) {
        if (word[0] == '+') events.push_back({PageEventKind::KeyDown, keyOfLetter(word[1])});
        if (word[0] == '-') events.push_back({PageEventKind::KeyUp, keyOfLetter(word[1])});
        if (word == "blur") events.push_back({PageEventKind::Blur});
        if (word == "focus") events.push_back({PageEventKind::Focus});
        if (word == "hide") events.push_back({PageEventKind::Hidden});
        if (word == "show") events.push_back({PageEventKind::Shown, Key::Other, true});
        if (word == "show-away") events.push_back({PageEventKind::Shown, Key::Other, false});
    }
    return events;
}

// The game's events as words: "press:X", "lost" (the focus lost), "." (any other).
std::string taken(PageInput& input) {
    std::string words;
    Event event;
    while (input.take(event)) {
        if (!words.empty()) words += ' ';
        if (event.kind == EventKind::KeyPress) {
            words += "press:";
            words += keyToken(event.key) + 4; // without "key:"
        } else {
            words += event.kind == EventKind::FocusLost ? "lost" : ".";
        }
    }
    return words;
}

TEST(PageInput, TellsTheFocusLostOnceAndHoldsKeysOnlyWithIt) {
    struct Case {
        std::string name;
        bool startHidden;
        bool startFocused;
        std::string events;
        std::string gameEvents; // what the frames take
        std::string held;       // the held keys of the frame after them
        bool hidden;            // whether the page is hidden then
    };
    const Case cases[] = {
        {"a key held", false, true, "+X", "press:X", "X", false},
        {"a tap between frames moves a step", false, true, "+L -L", "press:Left .", "L", false},
        {"a blur loses the focus and every key", false, true, "+X +U blur", "press:X press:Up lost",
         "-", false},
        {"a second blur loses nothing more", false, true, "blur blur", "lost .", "-", false},
        {"a hidden page loses the focus once (a tab away blurs too)", false, true, "hide blur",
         "lost .", "-", true},
        {"a page hidden without the focus loses nothing", false, false, "hide", ".", "-", true},
        // Its release went elsewhere, unseen.
        {"the focus back holds no key held when it went", false, true, "+R blur focus",
         "press:Right lost .", "-", false},
        {"a key held from before the focus came back counts from its next press", false, true,
         "blur focus +R", "lost . press:Right", "R", false},
        {"shown again with the focus, the keys count", false, true, "hide show +U",
         "lost . press:Up", "U", false},
        {"shown again without the focus, nothing is held, and no focus is lost", false, true,
         "hide show-away blur", "lost . .", "-", false},
        {"a key reaching a page that seemed unfocused brings the focus", false, false, "+D",
         "press:Down", "D", false},
        {"a page opened hidden holds no key", true, true, "+X", "press:X", "-", true},
        {"the game's other keys are presses too", false, true, "+P", "press:P", "-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageInput input;
        input.start(c.startHidden, c.startFocused);
        for (const PageEvent& event : eventsOf(c.events))
            EXPECT_TRUE(input.keep(event));
        EXPECT_EQ(taken(input), c.gameEvents);
        EXPECT_EQ(heldLetters(input.heldKeys()), c.held);
        EXPECT_EQ(input.hidden(), c.hidden);
    }
}

TEST(PageInput, AKeyHeldCountsEveryFrameUntilReleased) {
    PageInput input;
    input.start(false, true);
    input.keep({PageEventKind::KeyDown, Key::Up});
    EXPECT_EQ(taken(input), "press:Up");
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(heldLetters(input.heldKeys()), "U");
    input.keep({PageEventKind::KeyUp, Key::Up});
    EXPECT_EQ(taken(input), ".");
    EXPECT_EQ(heldLetters(input.heldKeys()), "-");
}

TEST(PageInput, KeepsEventsInOrderUntilTheRingIsFull) {
    PageInput input;
    input.start(false, true);
    // Taken a few at a time, the ring goes round its end.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(input.keep({PageEventKind::KeyDown, i % 2 ? Key::X : Key::P}));
        Event event;
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(input.take(event));
            EXPECT_EQ(event.key, i % 2 ? Key::X : Key::P);
        }
    }
    for (int i = 0; i < PageInput::kCapacity; ++i)
        ASSERT_TRUE(input.keep({PageEventKind::KeyUp, Key::X}));
    EXPECT_FALSE(input.keep({PageEventKind::Blur})); // dropped
    input.clear();
    Event event;
    EXPECT_FALSE(input.take(event));
}

} // namespace
} // namespace bw::test::page_input_test
