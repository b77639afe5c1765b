// The media layer: the only door between the game logic and pictures, texts, sounds,
// the window and the keyboard. The logic asks for things by role and never sees a
// library type. Two implementations exist, chosen at link time: the real one on SFML
// (sfml/) for the game, and a headless twin (media_headless.cpp) for the trace
// tool and the tests, which reads picture sizes from the PNG files and records what is
// drawn and played.
#pragma once

#include <cstdint>

namespace bw {

// Every picture file the game ever shows. A picture is loaded once per run and shared
// by every record that shows it; each record keeps its own sprite and size.
enum class Pic : std::uint8_t {
    None,
    Title,
    Ivette,
    Anisse,
    Othero,
    Undine,
    MeanGreen,
    SnoPuff,
    GlowBat,
    JackOLan,
    GearSpider,
    Koi,
    PhBoss,
    Yetti,
    SlimeBoss,
    Pendleton,
    Monolith,
    Bolt,
    Dirk,
    BadBolt,
    SnoBolt,
    EnergyBall,
    JackBolt,
    Bubble,
    PowerUp,
    IvyLivy,
    Back01,
    Back02,
    Back03,
    Back04,
    Back05,
    Count
};

// File name of a picture relative to the data folder, "" for Pic::None.
const char* picFile(Pic pic);
// The title picture and the life icon are drawn smoothed; everything else is pixel art
// drawn with nearest-neighbour sampling.
bool picSmooth(Pic pic);

// The six sound buffers, loaded at start-up.
enum class Sound : std::uint8_t { None, Poppy, Whitefire, Boss, Dead, Pluck1, Pluck2, Count };
const char* soundFile(Sound sound);

struct Size {
    int width = 0;
    int height = 0;
};

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

enum class Font : std::uint8_t { None, Game, Banner };

// A sprite shows the whole of its picture (rectW x rectH) with its top-left corner at (x, y).
struct Sprite {
    Pic pic = Pic::None;
    int rectW = 0;
    int rectH = 0;
    float x = 0;
    float y = 0;

    void show(Pic picture, Size size) {
        pic = picture;
        rectW = size.width;
        rectH = size.height;
    }
    void setPosition(float px, float py) {
        x = px;
        y = py;
    }
};

// Which of the game's texts a Text is. The media layer keeps what it prepares for a text
// (the laid-out glyphs of its string) under this id, so a Game that is copied or moved draws
// through the same prepared texts. Texts without one of their own share Other.
enum class TextId : std::uint8_t { Other, Score, AreaTitle, Banner, Count };

// A text drawable. `string` points at text that outlives the drawable (a literal, or the
// characters of the score display for the draw that shows it). Character size is always 30.
struct Text {
    TextId id = TextId::Other;
    Font font = Font::None;
    const char* string = "";
    float x = 0;
    float y = 0;
    float scale = 1;
    Color color{};
};

// Keys and window events, as the game distinguishes them.
enum class Key : std::uint8_t { Escape, Space, P, X, Up, Down, Left, Right, Other };
// FocusLost: the window lost the keyboard focus (minimising included).
enum class EventKind : std::uint8_t { None, Close, KeyPress, FocusLost, Other };

struct Event {
    EventKind kind = EventKind::None;
    Key key = Key::Other;

    bool isKeyPress(Key k) const { return kind == EventKind::KeyPress && key == k; }
    // What pauses a play-field frame: a key press of P, or the loss of the keyboard focus
    // (keys typed elsewhere no longer reach the game). Only P resumes.
    bool asksForPause() const { return isKeyPress(Key::P) || kind == EventKind::FocusLost; }
};

struct HeldKeys {
    bool fire = false;
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};

// What one frame gets from outside: the one window event it acts on (or none) and the
// keys held down (none while the window does not have the keyboard focus).
struct FrameInput {
    Event event{};
    HeldKeys held{};
};

// The sound operations the game performs, each on one of the three sounds.
enum class SoundOp : std::uint8_t {
    PlayFire,   // start the fire sound (pluck1) from its beginning
    PlayPickup, // start the pickup/hit sound (pluck2) from its beginning
    MusicStop,
    MusicBuffer, // arg: the Sound to give the music; stops it too
    MusicLoop,   // arg: 0 or 1
    MusicVolume, // arg: 0..100
    MusicPlay,
};

struct Media; // defined by the implementation linked in

// Loads the picture (once per run; later calls return the size found the first time).
// A missing or unreadable file gives size 0 x 0 and an empty picture.
Size mediaLoadPicture(Media& media, Pic pic);
void mediaClear(Media& media, Color color);
void mediaDrawSprite(Media& media, const Sprite& sprite);
void mediaDrawText(Media& media, const Text& text);
// Width of the laid-out text at scale 1 (the widest line of a text of several lines).
float mediaTextWidth(Media& media, Font font, const char* string);
void mediaSound(Media& media, SoundOp op, int arg = 0);

} // namespace bw
