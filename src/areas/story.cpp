// The story lines told before each Area, timed by the frame counter.
#include "areas/areas.h"
#include "areas/timetables.h"

namespace bw {

namespace {

constexpr StoryLine kArea1Story[] = {
    {20, "Ivette awoke like any other day", Ticker},
    {180, "She wanted to go out and play.", Ticker},
    {340, "But she was astonished to find...", Ticker},
    {500, "all creatures had gone hostile.", Ticker},
    {660, "Controls:\nX - Fire Weapon\nArrow Keys - Move\nP - Pause/Resume", Centre},
    {820, "Collect Strawberries to power-up weapons.", Centre},
    {980, "READY?", Centre},
    {1140, "GO!!", Centre},
};

// Areas 2 to 5 share one timetable: four lines of their own, then "READY?" and "GO!!".
constexpr StoryLine laterLine(int i, const char* text) {
    return {20 + 160 * i, text, Ticker};
}

constexpr StoryLine kLaterStories[4][6] = {
    {laterLine(0, "Anisse heard the news from Ivette"),
     laterLine(1, "She approached the Snow Fortress..."),
     laterLine(2, "to defend the hills from the animals."),
     laterLine(3, "Anisse had promised to protect it."),
     {660, "READY?", Centre},
     {820, "GO!!", Centre}},
    {laterLine(0, "Othero is the hero of his clan."),
     laterLine(1, "Nothing would stand in his way."),
     laterLine(2, "A magical key would open the gate"),
     laterLine(3, "To the Fortress in Illusive Village."),
     {660, "READY?", Centre},
     {820, "GO!!", Centre}},
    {laterLine(0, "The mermaid clan is trapped!"),
     laterLine(1, "Illusive Village was taken..."),
     laterLine(2, "by a gnome with a wicked heart."),
     laterLine(3, "His name is Pendleton."),
     {660, "READY?", Centre},
     {820, "GO!!", Centre}},
    {laterLine(0, "Finally, the mermaid clan is free."),
     laterLine(1, "But to end the problem, ..."),
     laterLine(2, "Undine must activate..."),
     laterLine(3, "the secret atomie barrier scroll."),
     {660, "READY?", Centre},
     {820, "GO!!", Centre}},
};

} // namespace

StoryTimetable storyTimetable(int areaNumber) {
    if (areaNumber == 1) return {kArea1Story, 8, 1300};
    if (areaNumber >= 2 && areaNumber <= 5) return {kLaterStories[areaNumber - 2], 6, 980};
    return {nullptr, 0, -1};
}

void storyStep(Game& game) {
    const StoryTimetable table = storyTimetable(game.areaNumber);
    for (int i = 0; i < table.count; ++i) {
        if (game.frameCounter == table.lines[i].frame) {
            game.banner.Show(table.lines[i].text, table.lines[i].mode);
        }
    }
    if (game.frameCounter == table.playFrame) game.gameState = Play;
}

} // namespace bw
