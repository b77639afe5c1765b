// The drawing room of the SFML layer: one texture per picture file (loaded the first time it
// is asked for, never again), the batch of sprites every draw reuses, one text drawable per
// text of the game (its string is only replaced when the game's string changes) and the two
// fonts. Part of the SFML layer (sfml_media_private.h); no other code includes it.
#pragma once

#include <SFML/Graphics.hpp>

#include <array>
#include <optional>
#include <string>

#include "media/media.h"

namespace bw {

struct Media;

inline constexpr int kPics = static_cast<int>(Pic::Count);
inline constexpr int kTextSlots = static_cast<int>(TextId::Count);
inline constexpr int kWidthSlots = 16;

// One text drawable of the game (the score, the Area title, the banner), kept under the
// text's id: its string is laid out again only when the text shows other characters.
struct TextSlot {
    std::optional<sf::Text> drawable; // made at start-up
    Font font = Font::None;
    std::string shownString; // what `drawable` holds
};

// A measured width, remembered by font and characters.
struct WidthSlot {
    Font font = Font::None;
    std::string string;
    float width = 0;
};

struct DrawingRoom {
    std::array<sf::Texture, kPics> textures{};
    std::array<Size, kPics> sizes{};
    std::array<bool, kPics> loaded{};
    // Sprites drawn one after another with the same picture (the player's shots, the life
    // icons) are gathered into one batch of quads and drawn together when the picture
    // changes or anything else is drawn, so the order on screen is the order of the calls.
    // The array keeps its room from frame to frame.
    sf::VertexArray batch{sf::PrimitiveType::Triangles};
    int batchPic = -1;

    std::array<TextSlot, kTextSlots> texts{};
    std::array<WidthSlot, kWidthSlots> widths{};
    int nextWidthSlot = 0;
    std::optional<sf::Text> measure; // reused by every width measurement

    sf::Font gameFont;
    sf::Font bannerFont;
    // Whether each font can draw the game's texts (see drawing.cpp); texts of one that
    // cannot are not drawn at all.
    bool gameFontDraws = false;
    bool bannerFontDraws = false;

    const sf::Font* font(Font f) const {
        switch (f) {
        case Font::Game:
            return gameFontDraws ? &gameFont : nullptr;
        case Font::Banner:
            return bannerFontDraws ? &bannerFont : nullptr;
        default:
            return nullptr;
        }
    }
};

// Makes the text drawables and loads the two fonts, once the window (and SFML's OpenGL
// context) exists.
void openDrawing(DrawingRoom& room);
// Draws the sprites gathered so far into the frame's canvas.
void flushBatch(Media& media);

} // namespace bw
