// How a parameterised test's table row shows in GoogleTest's messages: a failing case says
// what it was given ("GetParam() = BossPastTheLeftEdge: state BossFight, lives 3, bossX -0.1")
// instead of the bytes of its row. A row type's PrintTo, in the row's own namespace, is one
// line:
//
//     void PrintTo(const Row& r, std::ostream* os) { CaseFields{os, r.name}("x", r.x); }
#pragma once

#include <charconv>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "float_chars.h"
#include "game/game.h"

namespace bw {

// The game's pictures, sounds and events as GoogleTest shows them, in its assertions and in a
// row's fields: by name rather than by their bytes.
inline void PrintTo(Pic pic, std::ostream* os) {
    *os << (pic == Pic::None ? "no picture" : picFile(pic));
}
inline void PrintTo(Sound sound, std::ostream* os) {
    *os << (sound == Sound::None ? "no sound" : soundFile(sound));
}
inline void PrintTo(SoundOp op, std::ostream* os) {
    static const char* const kOps[] = {"fire",       "pickup",       "music-stop", "music-buffer",
                                       "music-loop", "music-volume", "music-play"};
    *os << kOps[static_cast<int>(op)];
}
inline void PrintTo(Key key, std::ostream* os) {
    static const char* const kKeys[] = {"Escape", "Space", "P",     "X",    "Up",
                                        "Down",   "Left",  "Right", "Other"};
    *os << kKeys[static_cast<int>(key)];
}
inline void PrintTo(const Event& event, std::ostream* os) {
    switch (event.kind) {
    case EventKind::None:
        *os << "no event";
        return;
    case EventKind::Close:
        *os << "close";
        return;
    case EventKind::FocusLost:
        *os << "focus-lost";
        return;
    case EventKind::Other:
        *os << "other";
        return;
    case EventKind::KeyPress:
        *os << "key:";
        PrintTo(event.key, os);
        return;
    }
}

} // namespace bw

namespace bw::test {

// A GameState held in an int, shown by its name.
struct StateName {
    int state;
};

// A value as a row shows it: as GoogleTest prints it (with the printers above), except for
// what it prints badly.
template <class T> std::string caseValue(const T& value) {
    return testing::PrintToString(value);
}
// Floats in full: a row's 7.05427742 is not its neighbour's 7.05428.
inline std::string caseValue(float value) {
    char text[32];
    const auto r = floatChars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}
inline std::string caseValue(StateName s) {
    switch (s.state) {
    case Title:
        return "Title";
    case Restart:
        return "Restart";
    case Story:
        return "Story";
    case Play:
        return "Play";
    case WaveEnd:
        return "WaveEnd";
    case BossFight:
        return "BossFight";
    case AreaCleared:
        return "AreaCleared";
    case GameOver:
        return "GameOver";
    case Paused:
        return "Paused";
    case Ending:
        return "Ending";
    }
    return "state " + std::to_string(s.state);
}
template <class T> std::string caseValue(const std::vector<T>& values) {
    std::string text = "{";
    for (const T& v : values)
        text += (text.size() > 1 ? ", " : " ") + caseValue(v);
    return text + " }";
}

template <class T, std::size_t N> std::string caseValue(const T (&values)[N]) {
    return caseValue(std::vector<T>(values, values + N));
}

// Writes a row: its name, then each field as "label value", comma-separated.
class CaseFields {
  public:
    explicit CaseFields(std::ostream* os, const char* name = nullptr) : os_(*os) {
        if (name) os_ << name << ":";
        separator_ = name ? " " : "";
    }
    template <class T> CaseFields& operator()(const char* label, const T& value) {
        os_ << separator_ << label << " " << caseValue(value);
        separator_ = ", ";
        return *this;
    }

  private:
    std::ostream& os_;
    const char* separator_;
};

// Names the cases of a table of Area numbers ("Area2", "AreaMinus3"), or of game states
// ("BossFight").
struct AreaCaseName {
    std::string operator()(const testing::TestParamInfo<int>& row) const {
        return row.param < 0 ? "AreaMinus" + std::to_string(-row.param)
                             : "Area" + std::to_string(row.param);
    }
};
struct StateCaseName {
    std::string operator()(const testing::TestParamInfo<int>& row) const {
        return caseValue(StateName{row.param});
    }
};

} // namespace bw::test
