// The drawing of the SFML layer: pictures, sprites and texts into the frame's 640 x 480 canvas.
#include <cstdint>
#include <cstdio>

#include "media/png_header.h"
#include "media/sfml/sfml_media_private.h"

namespace bw {

namespace {

constexpr const char* kFontFile = "Eurostib.TTF";
// Every text is drawn at the text drawable's default character size of 30 (scaled, where a
// text is drawn smaller or larger), so that is the one size whose glyphs are prepared.
constexpr unsigned kTextCharacterSize = 30;

sf::Color toSf(Color c) {
    return sf::Color(c.r, c.g, c.b, c.a);
}

// Loads a font and rasterises its printable ASCII glyphs at the drawing size, so that no
// glyph is rasterised (and no glyph page grown) during play. Says whether the font can draw
// text: not when the file did not load, nor when it gave no glyph at the drawing size (a
// bitmap font of other sizes), nor when its glyphs have widths but no outlines (a TrueType
// file cut short keeps its widths at the start and loses the outlines further on). SFML has
// said why in the first two cases, the game says so in the third; such a font must not be
// drawn with, as SFML would still lay a small square of the text's colour for every glyph.
bool loadFont(sf::Font& font) {
    if (!sfml::openFont(font, kFontFile)) return false;
    bool inked = false;
    bool advances = false;
    for (std::uint32_t c = 32; c < 127; ++c) {
        const sf::Glyph& glyph = font.getGlyph(c, kTextCharacterSize, false);
        advances = advances || glyph.advance > 0;
        const sfml::Box box = sfml::boxOf(glyph.bounds);
        inked = inked || (box.width > 0 && box.height > 0);
    }
    if (advances && !inked) {
        std::fprintf(stderr,
                     "brambleward: the font \"%s\" has no glyph outlines; no text is drawn\n",
                     kFontFile);
    }
    return inked;
}

// Texts of an id outside the game's share the slot of TextId::Other, which only costs
// string updates.
TextSlot& slotFor(DrawingRoom& room, const Text& text) {
    const auto i = static_cast<int>(text.id);
    return room.texts[i < kTextSlots ? i : static_cast<int>(TextId::Other)];
}

} // namespace

void openDrawing(DrawingRoom& room) {
    for (auto& slot : room.texts) {
        slot.drawable.emplace(sfml::textOf(room.gameFont));
        slot.shownString.reserve(64);
    }
    for (auto& slot : room.widths)
        slot.string.reserve(64);
    room.measure.emplace(sfml::textOf(room.gameFont));

    room.gameFontDraws = loadFont(room.gameFont);
    room.bannerFontDraws = loadFont(room.bannerFont);
}

void flushBatch(Media& media) {
    DrawingRoom& room = media.drawing;
    if (room.batch.getVertexCount() == 0) return;
    sf::RenderStates states;
    states.texture = &room.textures[room.batchPic];
    media.picture.target().draw(room.batch, states);
    room.batch.clear();
}

Size mediaLoadPicture(Media& media, Pic pic) {
    DrawingRoom& room = media.drawing;
    const auto i = static_cast<int>(pic);
    if (pic == Pic::None || i >= kPics) return {};
    if (!room.loaded[i]) {
        room.loaded[i] = true;
        sf::Texture& texture = room.textures[i];
        if (tooLargeForATexture(picFile(pic), static_cast<long>(sf::Texture::getMaximumSize()))) {
            // Left empty, like any picture that fails to load.
        } else if (texture.loadFromFile(picFile(pic))) {
            texture.setSmooth(picSmooth(pic));
            const sf::Vector2u size = texture.getSize();
            room.sizes[i] = {static_cast<int>(size.x), static_cast<int>(size.y)};
            // Ivette is the game's icon, as on the desktop: the window shows her in task bars
            // and window switchers.
            if (pic == Pic::Ivette) {
                const sf::Image icon = texture.copyToImage();
                sfml::setIcon(media.window, icon);
                media.desktop->setIcon(static_cast<int>(size.x), static_cast<int>(size.y),
                                       icon.getPixelsPtr());
            }
        } // else SFML has said why; the picture stays empty (0 x 0) and shows nothing
    }
    return room.sizes[i];
}

void mediaClear(Media& media, Color color) {
    if (media.hidden || media.notDrawing) return;
    flushBatch(media);
    media.picture.target().clear(toSf(color));
}

void mediaDrawSprite(Media& media, const Sprite& sprite) {
    DrawingRoom& room = media.drawing;
    const auto i = static_cast<int>(sprite.pic);
    if (media.hidden || media.notDrawing) return;
    if (sprite.pic == Pic::None || i >= kPics || sprite.rectW <= 0 || sprite.rectH <= 0) return;
    if (i != room.batchPic) {
        flushBatch(media);
        room.batchPic = i;
    }
    const float left = sprite.x;
    const float top = sprite.y;
    const auto w = static_cast<float>(sprite.rectW);
    const auto h = static_cast<float>(sprite.rectH);
    const sf::Color white = sf::Color::White;
    // Two triangles a sprite.
    const sf::Vertex topLeft{{left, top}, white, {0, 0}};
    const sf::Vertex bottomRight{{left + w, top + h}, white, {w, h}};
    room.batch.append(topLeft);
    room.batch.append(sf::Vertex{{left + w, top}, white, {w, 0}});
    room.batch.append(bottomRight);
    room.batch.append(topLeft);
    room.batch.append(bottomRight);
    room.batch.append(sf::Vertex{{left, top + h}, white, {0, h}});
}

void mediaDrawText(Media& media, const Text& text) {
    if (media.hidden || media.notDrawing) return;
    flushBatch(media);
    DrawingRoom& room = media.drawing;
    const sf::Font* font = room.font(text.font);
    if (!font || !text.string) return;
    TextSlot& slot = slotFor(room, text);
    sf::Text& drawable = *slot.drawable;
    if (slot.font != text.font) {
        drawable.setFont(*font);
        slot.font = text.font;
    }
    if (slot.shownString != text.string) {
        drawable.setString(text.string);
        slot.shownString.assign(text.string);
    }
    drawable.setPosition({text.x, text.y});
    drawable.setScale({text.scale, text.scale});
    drawable.setFillColor(toSf(text.color));
    media.picture.target().draw(drawable);
}

float mediaTextWidth(Media& media, Font font, const char* string) {
    DrawingRoom& room = media.drawing;
    const sf::Font* f = room.font(font);
    if (!f || !string) return 0;
    for (const auto& slot : room.widths) {
        if (slot.font == font && slot.string == string) {
            return slot.width;
        }
    }
    sf::Text& measure = *room.measure;
    measure.setFont(*f);
    measure.setString(string);
    measure.setScale({1, 1});
    WidthSlot& slot = room.widths[room.nextWidthSlot];
    room.nextWidthSlot = (room.nextWidthSlot + 1) % kWidthSlots;
    slot.font = font;
    slot.string.assign(string);
    slot.width = sfml::boxOf(measure.getLocalBounds()).width;
    return slot.width;
}

} // namespace bw
