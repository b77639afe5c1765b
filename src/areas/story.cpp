// The story lines told before each Area, timed by the frame counter.
#include <iterator>

#include "areas/areas.h"
#include "areas/timetables.h"

namespace bw {

namespace {

// Lines come 160 frames apart, and play begins one more step after "GO!!": 1140 + 160 = 1300.
constexpr StoryLine kArea1Story[] = {
    {.frame = 20, .text = "Ivette awoke like any other day", .mode = Ticker},
    {.frame = 180, .text = "She wanted to go out and play.", .mode = Ticker},
    {.frame = 340, .text = "But she was astonished to find...", .mode = Ticker},
    {.frame = 500, .text = "all creatures had gone hostile.", .mode = Ticker},
    {.frame = 660,
     .text = "Controls:\nX - Fire Weapon\nArrow Keys - Move\nP - Pause/Resume",
     .mode = Centre},
    {.frame = 820, .text = "Collect Strawberries to power-up weapons.", .mode = Centre},
    {.frame = 980, .text = "READY?", .mode = Centre},
    {.frame = 1140, .text = "GO!!", .mode = Centre},
};

// Areas 2 to 5 share one timetable: four lines of their own, then "READY?" and "GO!!".
constexpr StoryLine laterLine(int i, const char* text) {
    // Indexes 0 to 3 give frames 20, 180, 340 and 500, so "READY?" at 660 falls on the next step
    // of the same spacing.
    return {.frame = 20 + 160 * i, .text = text, .mode = Ticker};
}

// Row 0 belongs to Area 2, so an Area's row is its number minus 2. Each row needs all six entries:
// a shorter one would still compile, padded with lines of frame 0 and null text, and std::size
// would count them.
constexpr StoryLine kLaterStories[kAreaCount - 1][6] = {
    {laterLine(0, "Anisse heard the news from Ivette"),
     laterLine(1, "She approached the Snow Fortress..."),
     laterLine(2, "to defend the hills from the animals."),
     laterLine(3, "Anisse had promised to protect it."),
     {.frame = 660, .text = "READY?", .mode = Centre},
     {.frame = 820, .text = "GO!!", .mode = Centre}},
    {laterLine(0, "Othero is the hero of his clan."),
     laterLine(1, "Nothing would stand in his way."),
     laterLine(2, "A magical key would open the gate"),
     laterLine(3, "To the Fortress in Illusive Village."),
     {.frame = 660, .text = "READY?", .mode = Centre},
     {.frame = 820, .text = "GO!!", .mode = Centre}},
    {laterLine(0, "The mermaid clan is trapped!"),
     laterLine(1, "Illusive Village was taken..."),
     laterLine(2, "by a gnome with a wicked heart."),
     laterLine(3, "His name is Pendleton."),
     {.frame = 660, .text = "READY?", .mode = Centre},
     {.frame = 820, .text = "GO!!", .mode = Centre}},
    {laterLine(0, "Finally, the mermaid clan is free."),
     laterLine(1, "But to end the problem, ..."),
     laterLine(2, "Undine must activate..."),
     laterLine(3, "the secret atomie barrier scroll."),
     {.frame = 660, .text = "READY?", .mode = Centre},
     {.frame = 820, .text = "GO!!", .mode = Centre}},
};

// Area 1's story is longer: it shows the controls and the strawberry hint as well.
constexpr StoryTimetable kStories[kAreaCount] = {
    {.lines = kArea1Story, .count = std::size(kArea1Story), .playFrame = 1300},
    {.lines = kLaterStories[0], .count = std::size(kLaterStories[0]), .playFrame = 980},
    {.lines = kLaterStories[1], .count = std::size(kLaterStories[1]), .playFrame = 980},
    {.lines = kLaterStories[2], .count = std::size(kLaterStories[2]), .playFrame = 980},
    {.lines = kLaterStories[3], .count = std::size(kLaterStories[3]), .playFrame = 980},
};

} // namespace

// Returned by value, but lines points into the constant arrays above, so the pointer stays valid
// for the whole run.
StoryTimetable storyTimetable(int areaNumber) {
    // With no lines and a playFrame of -1, storyStep shows nothing and does not start play while
    // the counter is zero or more.
    if (!isPlayArea(areaNumber)) return {.lines = nullptr, .count = 0, .playFrame = -1};
    return kStories[areaNumber - 1];
}

// Looks up the table afresh on each call and keeps no progress of its own: areaNumber and
// frameCounter alone decide what happens, so setting the counter back replays the story.
void storyStep(Game& game) {
    const StoryTimetable table = storyTimetable(game.areaNumber);
    for (int i = 0; i < table.count; ++i) {
        // An exact match calls Show once for a line rather than on every frame it is visible,
        // provided the counter takes each value in one call only.
        if (game.frameCounter == table.lines[i].frame) {
            game.banner.Show(table.lines[i].text, table.lines[i].mode);
        }
    }
    // The only way out of the story here, and also an exact match: a counter that jumped from 979
    // to 981 in Area 2 would leave gameState unchanged. The loop above has no early return, so
    // this test runs on every call.
    if (game.frameCounter == table.playFrame) game.gameState = Play;
}

} // namespace bw
