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

// The six sound files, loaded into sound buffers at start-up in this order, named after their
// files: the four tunes the music plays and the two effects' sounds.
enum class Sound : std::uint8_t { None, Poppy, Whitefire, Boss, Dead, Pluck1, Pluck2, Count };
const char* soundFile(Sound sound);

// The game's sound effects, by role. Each is a sound of its own on one of the sound files,
// started from its beginning whenever the game plays it (again while it still plays).
enum class Effect : std::uint8_t {
    Fire,   // a player shot is launched
    Pickup, // the strawberry is picked up, or an enemy shot hits the player character
    Count
};
struct EffectInfo {
    Sound sound;      // the file it plays
    int volume;       // 0 ... 100
    const char* name; // its name in the trace's cues
};
// The row of the effect in the table of effects (files.cpp).
const EffectInfo& effectInfo(Effect effect);

// The music as the game has set it up (the game keeps it: Game::music); the media layer plays
// it.
struct Music {
    Sound buffer = Sound::None;
    bool loop = false;
    int volume = 100;
    bool playing = false;
};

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
// A key press as the input scripts and the trace write it: "key:Escape" ... "key:Other".
const char* keyToken(Key key);
// FocusLost: the window lost the keyboard focus (minimising included).
enum class EventKind : std::uint8_t { None, Close, KeyPress, FocusLost, Other };

struct Event {
    EventKind kind = EventKind::None;
    Key key = Key::Other;

    bool isKeyPress(Key k) const { return kind == EventKind::KeyPress && key == k; }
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

// The sound operations the game performs: an effect played, and the music's changes.
enum class SoundOp : std::uint8_t {
    Play, // an Effect started from its beginning
    MusicStop,
    MusicBuffer, // the music given its sound file; stops it too
    MusicLoop,
    MusicVolume,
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
// Starts the effect from its beginning.
void mediaPlay(Media& media, Effect effect);
// Tells the music's change `op` (one of the Music... operations); `music` is the music as the
// game has it after the change.
void mediaMusic(Media& media, SoundOp op, const Music& music);

} // namespace bw
