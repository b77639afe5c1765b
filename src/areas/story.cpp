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

constexpr const char* kAreaLines[4][4] = {
    {"Anisse heard the news from Ivette", "She approached the Snow Fortress...",
     "to defend the hills from the animals.", "Anisse had promised to protect it."},
    {"Othero is the hero of his clan.", "Nothing would stand in his way.",
     "A magical key would open the gate", "To the Fortress in Illusive Village."},
    {"The mermaid clan is trapped!", "Illusive Village was taken...",
     "by a gnome with a wicked heart.", "His name is Pendleton."},
    {"Finally, the mermaid clan is free.", "But to end the problem, ...", "Undine must activate...",
     "the secret atomie barrier scroll."},
};

} // namespace

StoryTimetable storyTimetable(int areaNumber) {
    static StoryLine later[4][6];
    static bool built = false;
    if (!built) {
        for (int a = 0; a < 4; ++a) {
            for (int i = 0; i < 4; ++i)
                later[a][i] = {20 + 160 * i, kAreaLines[a][i], Ticker};
            later[a][4] = {660, "READY?", Centre};
            later[a][5] = {820, "GO!!", Centre};
        }
        built = true;
    }
    if (areaNumber == 1) return {kArea1Story, 8, 1300};
    if (areaNumber >= 2 && areaNumber <= 5) return {later[areaNumber - 2], 6, 980};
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
