// The game's icon for desktop menus: one of the pack's pictures, cut down to what it draws
// and scaled with hard pixel edges onto transparent squares of the sizes desktops ask for.
#include "datagen.hpp"
#include "media/sfml/sfml_versions.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace datagen {

namespace {

constexpr int kLargestIcon = 1024;

struct Box {
    unsigned left = 0;
    unsigned top = 0;
    unsigned width = 0;
    unsigned height = 0;
};

// The smallest rectangle holding every pixel of the picture that is not fully transparent.
Box drawnPart(const sf::Image& picture) {
    const auto size = picture.getSize();
    unsigned left = size.x;
    unsigned top = size.y;
    unsigned right = 0;
    unsigned bottom = 0;
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x)
            if (bw::sfml::pixel(picture, x, y).a != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    if (right == 0) return {};
    return {left, top, right - left, bottom - top};
}

sf::Image iconOf(const sf::Image& picture, const Box& box, int size) {
    const unsigned longest = std::max(box.width, box.height);
    // A whole-number scale gives every pixel of the picture the same size on the icon; it is
    // kept unless it would leave the picture filling less than three quarters of the square
    // (48 for a 30-pixel hero), where the pixels may differ by one in size instead.
    double scale = static_cast<double>(size) / longest;
    const unsigned whole = static_cast<unsigned>(size) / longest;
    if (whole >= 1 && whole * longest * 4 >= static_cast<unsigned>(size) * 3) scale = whole;
    const unsigned width = std::max(1u, static_cast<unsigned>(std::lround(box.width * scale)));
    const unsigned height = std::max(1u, static_cast<unsigned>(std::lround(box.height * scale)));
    const unsigned left = (static_cast<unsigned>(size) - width) / 2;
    const unsigned top = (static_cast<unsigned>(size) - height) / 2;

    sf::Image icon;
    bw::sfml::makeImage(icon, static_cast<unsigned>(size), static_cast<unsigned>(size),
                        sf::Color::Transparent);
    // Nearest neighbour: each icon pixel takes the picture pixel under its centre.
    for (unsigned y = 0; y < height; ++y) {
        const unsigned from = std::min(box.height - 1, static_cast<unsigned>((y + 0.5) / scale));
        for (unsigned x = 0; x < width; ++x) {
            const unsigned across =
                std::min(box.width - 1, static_cast<unsigned>((x + 0.5) / scale));
            bw::sfml::setPixel(icon, left + x, top + y,
                               bw::sfml::pixel(picture, box.left + across, box.top + from));
        }
    }
    return icon;
}

} // namespace

std::vector<int> parseIconSizes(const std::string& text) {
    std::vector<int> sizes;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find(',', begin), text.size());
        const std::string word = text.substr(begin, end - begin);
        int size = 0;
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), size);
        if (word.empty() || ec != std::errc() || ptr != word.data() + word.size() || size < 1 ||
            size > kLargestIcon)
            throw SourceError("icon size '" + word + "' is not a whole number from 1 to " +
                              std::to_string(kLargestIcon));
        if (std::find(sizes.begin(), sizes.end(), size) != sizes.end())
            throw SourceError("icon size " + word + " is given twice");
        sizes.push_back(size);
        begin = end + 1;
    }
    return sizes;
}

namespace {

SourceError noPicture(const IconRequest& request) {
    return SourceError("icon: the pack has no picture '" + request.picture + "' (images/" +
                       request.picture + ".png)");
}

} // namespace

void checkIconPicture(const fs::path& sourceDir, const IconRequest& request) {
    if (!hasPictureSource(sourceDir, request.picture)) throw noPicture(request);
}

void buildIcons(const fs::path& packDir, const IconRequest& request, PackReport& report) {
    const fs::path picturePath = packDir / "images" / (request.picture + ".png");
    if (!fs::is_regular_file(picturePath)) throw noPicture(request);
    sf::Image picture;
    if (!picture.loadFromFile(picturePath.string()))
        throw std::runtime_error("cannot read " + picturePath.string());
    const Box box = drawnPart(picture);
    if (box.width == 0)
        throw SourceError("icon: the picture '" + request.picture + "' is fully transparent");

    for (const int size : request.sizes) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const fs::path path = request.folder / "hicolor" / square / "apps" / "brambleward.png";
        fs::create_directories(path.parent_path());
        if (!iconOf(picture, box, size).saveToFile(path.string()))
            throw std::runtime_error("cannot write " + path.string());
        ++report.icons;
    }
}

} // namespace datagen
