/*
 * Plays a script of input lines as frames. advance reads on to the next usable line, has
 * parseScriptLine split it into events, held keys and a repeat count, and serves that line for as
 * many frames as the count says. Its events go into a queue that takeEvent empties from the front,
 * so advance has to run first in each frame. An error is kept in error_ and ends the reading for
 * good.
 */
#include "shell/input_script.h"

#include <charconv>
#include <istream>
#include <sstream>

namespace bw {

namespace {

bool parseEvent(const std::string& token, Event& event) {
    if (token == "close") {
        event = Event{EventKind::Close, Key::Other};
        return true;
    }
    if (token == "other") {
        event = Event{EventKind::Other, Key::Other};
        return true;
    }
    if (token == "focus-lost") {
        event = Event{EventKind::FocusLost, Key::Other};
        return true;
    }
    // Relies on Key running from 0 without gaps to Key::Other as its last value; a key placed
    // after Other would not be found.
    for (int k = 0; k <= static_cast<int>(Key::Other); ++k) {
        const auto key = static_cast<Key>(k);
        if (token == keyToken(key)) {
            event = Event{EventKind::KeyPress, key};
            return true;
        }
    }
    return false;
}

} // namespace

bool parseScriptLine(const std::string& text, ScriptLine& line, std::string& reason) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    if (tokens.size() < 2 || tokens.size() > 3) {
        reason = "expected EVENTS HELD [COUNT]";
        return false;
    }
    line = ScriptLine{};
    if (tokens[0] != "-") {
        std::string item;
        std::istringstream list(tokens[0]);
        while (std::getline(list, item, ',')) {
            Event event;
            if (!parseEvent(item, event)) {
                reason = "unknown event '" + item + "'";
                return false;
            }
            line.events.push_back(event);
        }
        // getline yields no item after a final comma, so "close," would pass as one event without
        // the check of the last character.
        if (line.events.empty() || tokens[0].back() == ',') {
            reason = "empty event in '" + tokens[0] + "'";
            return false;
        }
    }
    if (tokens[1] != "-") {
        for (const char c : tokens[1]) {
            switch (c) {
            case 'X':
                line.held.fire = true;
                break;
            case 'U':
                line.held.up = true;
                break;
            case 'D':
                line.held.down = true;
                break;
            case 'L':
                line.held.left = true;
                break;
            case 'R':
                line.held.right = true;
                break;
            default:
                reason = std::string("unknown held key '") + c + "'";
                return false;
            }
        }
    }
    if (tokens.size() == 3) {
        const std::string& n = tokens[2];
        long long count = 0;
        const auto result = std::from_chars(n.data(), n.data() + n.size(), count);
        // from_chars stops at the first character that does not fit, so "12x" gives 12 with ptr at
        // the x, and the end test refuses it. A number too large for long long sets ec.
        if (result.ec != std::errc{} || result.ptr != n.data() + n.size() || count < 1) {
            reason = "COUNT must be a positive integer, not '" + n + "'";
            return false;
        }
        line.count = count;
    }
    return true;
}

ScriptReader::Step ScriptReader::advance(HeldKeys& held) {
    // Cleared first so that no key stays held when the script ends or fails.
    held = HeldKeys{};
    if (!error_.empty()) return Step::Error;
    while (remaining_ == 0 && !ended_) {
        if (!std::getline(script_, raw_)) {
            if (script_.bad()) {
                error_ = "cannot read the script after line " + std::to_string(lineNumber_);
                return Step::Error;
            }
            ended_ = true;
            break;
        }
        ++lineNumber_;
        // Without this, an empty line that keeps its CR after getline would not count as blank.
        if (!raw_.empty() && raw_.back() == '\r') raw_.pop_back();
        const auto first = raw_.find_first_not_of(" \t");
        if (first == std::string::npos || raw_[first] == '#') continue;
        std::string reason;
        if (!parseScriptLine(raw_, line_, reason)) {
            error_ = "script line " + std::to_string(lineNumber_) + ": " + reason;
            return Step::Error;
        }
        remaining_ = line_.count;
    }
    if (remaining_ == 0) return Step::End;
    // Runs for every repeat: "focus-lost - 3" queues one loss of focus in each of three frames.
    // Events not yet taken stay ahead of the new ones.
    for (const Event& e : line_.events)
        queue_.push_back(e);
    held = line_.held;
    --remaining_;
    return Step::Frame;
}

bool ScriptReader::takeEvent(Event& event) {
    if (queue_.empty()) return false;
    event = queue_.front();
    queue_.pop_front();
    return true;
}

} // namespace bw
