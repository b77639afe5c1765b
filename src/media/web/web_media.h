// What the files of the browser's platform share: the Media they all work on. The page's
// canvas and its keys (web_window.cpp), the drawing with WebGL (web_drawing.cpp); the font
// and the sound keep rooms of their own (web_font.h, web_sound.h). No code outside
// src/media/web/ includes this header.
#pragma once

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <array>

#include "media/media.h"
#include "media/page_input.h"
#include "media/web/web_font.h"
#include "media/web/web_sound.h"
#include "media/window_fit.h"

namespace bw {

inline constexpr int kWebPics = static_cast<int>(Pic::Count);
// The most sprites or glyphs drawn in one go; a batch that fills up is drawn and begun again.
inline constexpr int kBatchQuads = 1024;

// Set once no data of the game's was found (mediaQuietLibraryReports): a line for every
// picture that cannot be loaded would say it again.
inline bool webLibraryReportsQuiet = false;

// The shaders' programs and where their inputs are.
struct DrawProgram {
    GLuint program = 0;
    GLint toClip = -1;  // vec2: 2 / width, -2 / height of the target
    GLint tint = -1;    // vec4: the colour every texel is multiplied by
    GLint sampler = -1; // the texture
    GLint size = -1;    // vec2, sharp bilinear only: the picture's size in pixels
    GLint scale = -1;   // vec2, sharp bilinear only: window pixels for one picture pixel
};

struct Media {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    bool closed = false;

    // The frame's 640 x 480 canvas, drawn into through its framebuffer, then scaled into the
    // page's canvas at the present by window_fit.h's placement.
    GLuint frameTexture = 0;
    GLuint frameBuffer = 0;
    PixelSize canvasSize{};
    PicturePlacement placement{};

    DrawProgram pictures; // sprites and texts: the texture times the tint
    DrawProgram sharp;    // the frame into the page's canvas, between whole scales
    GLuint quadBuffer = 0;
    // The quads of the batch being gathered: two triangles each, x, y, u, v a corner.
    std::array<float, kBatchQuads * 6 * 4> vertices{};
    int batchQuads = 0;
    int batchPic = -1; // the picture the batch's sprites show
    std::array<GlyphQuad, kBatchQuads> glyphs{};

    GLint largestTexture = 0;
    std::array<GLuint, kWebPics> textures{};
    std::array<Size, kWebPics> sizes{};
    std::array<bool, kWebPics> loaded{};

    WebFont gameFont;
    WebFont bannerFont;
    GLuint gameAtlas = 0;
    GLuint bannerAtlas = 0;

    WebSound sound;

    // The page's keys, focus and visibility, kept for the frames to take.
    PageInput input;
};

// The drawing's part of start-up, once the WebGL context is current: the programs, the
// frame's canvas, the fonts and their atlases.
bool openDrawing(Media& media);
// Draws the sprites gathered so far into the frame's canvas.
void flushBatch(Media& media);
// Scales the frame's canvas into the page's canvas.
void presentFrame(Media& media);

} // namespace bw
