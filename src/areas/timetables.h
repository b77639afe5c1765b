// The timetables of the story and of the closing scene, as data.
#pragma once

namespace bw {

struct StoryLine {
    int frame;
    const char* text;
    int mode;
};

struct StoryTimetable {
    const StoryLine* lines;
    int count;
    int playFrame; // the frame at which play begins
};

StoryTimetable storyTimetable(int areaNumber);

// The closing scene's lines, in order of their frames.
extern const StoryLine kEndingLines[];
extern const int kEndingLineCount;
extern const char* const kThanksForPlaying;
constexpr int kEndingHoldFrom = 2620; // "Thanks for Playing! <3" is held after this frame
constexpr int kEndingResetFrame = 4300;

} // namespace bw
