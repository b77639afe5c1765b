/*
 * Gathers the strings that the text layout checks run on, and a printable form for naming them in
 * output. One function walks the game's tables and adds fixed banners and sample scores; the other
 * starts from hand-picked odd strings and appends generated ones. Both build a fresh vector in a
 * fixed order and keep duplicates, so two builds that print a line per text can be compared line
 * by line.
 */
#include "game_texts.h"

#include <cstdio>

#include "areas/areas.h"
#include "areas/timetables.h"
#include "play/play.h"
#include "present/present.h"

namespace bw {

std::vector<std::string> gameTexts() {
    std::vector<std::string> texts;
    // Titles run one past the last area, because the closing scene has one too; the story lines
    // below stop at kAreaCount.
    for (int area = 1; area <= kAreaCount + 1; ++area)
        texts.emplace_back(areaInfo(area).title);
    for (int area = 1; area <= kAreaCount; ++area) {
        const StoryTimetable table = storyTimetable(area);
        for (int i = 0; i < table.count; ++i)
            texts.emplace_back(table.lines[i].text);
    }
    for (int i = 0; i < kEndingLineCount; ++i)
        texts.emplace_back(kEndingLines[i].text);
    texts.emplace_back(kThanksForPlaying);
    for (int level = 0; level <= 9; ++level)
        texts.emplace_back(weaponLevelInfo(level).name);
    for (const ScoreMilestone& milestone : scoreMilestones())
        texts.emplace_back(milestone.text);
    for (const char* banner : {"PAUSED", "FAILURE\nGAME OVER", " "})
        texts.emplace_back(banner);
    // Scores as the head-up display writes them, every digit in every place.
    for (const int score : {0, 7, 10, 1234567890, 2147483647, -2147483647 - 1, 986543210}) {
        // The longest line, "Score: -2147483648", takes 18 characters and a terminator, so 32
        // bytes are enough.
        char line[32];
        std::snprintf(line, sizeof line, "Score: %i", score);
        texts.emplace_back(line);
    }
    return texts;
}

std::vector<std::string> edgeTexts() {
    // The literal for a, 0x7f, b is split in two because a hex escape takes in every hex digit
    // after it, and b is one.
    std::vector<std::string> texts = {"",
                                      " ",
                                      "   ",
                                      "PAUSED ",
                                      " PAUSED",
                                      "\t",
                                      "a\tb",
                                      "\n",
                                      "\n\n",
                                      "GAME\n",
                                      "\nGAME",
                                      "GAME\n\nOVER",
                                      "short\nmuch longer line",
                                      "\r",
                                      "a\rb",
                                      "a\r\nb",
                                      "\x01",
                                      "a\x7f"
                                      "b",
                                      "caf\xc3\xa9",
                                      "\xff",
                                      "W",
                                      "~_|"};
    // Every printable character alone, and every pair of them (each string holds the pairs of
    // one character with every other, both ways round): all the kerning there is.
    for (char c = 32; c < 127; ++c) {
        texts.emplace_back(1, c);
        std::string pairs;
        // For 'A' the string starts "A A!A" and has 2 * 95 = 190 characters, which fits the 512
        // quads the callers lay out into.
        for (char other = 32; other < 127; ++other) {
            pairs += c;
            pairs += other;
        }
        texts.push_back(pairs);
    }
    return texts;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        // Where char is signed, byte 0xe9 would reach %02x as ffffffe9 instead of e9.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 32 || u >= 127) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace bw
