// The drawing of the browser's platform, on WebGL (1, or 2 where the browser has it): every
// frame is composed in a 640 x 480 canvas of its own, exactly as the desktop composes it
// (pictures by their own filter, texts from the font's atlas), and then scaled into the page's
// canvas by window_fit.h's placement: nearest at a whole-number scale, sharp bilinear between
// whole scales (sharp_bilinear.h), plain bilinear below the picture's size.
#include <cstdio>

#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "media/png_header.h"
#include "media/sharp_bilinear.h"
#include "media/web/web_media.h"

namespace bw {

namespace {

constexpr const char* kFontFile = "Eurostib.TTF";

// Every quad is given in its target's pixels, y downwards, and its texture's coordinates.
constexpr const char* kVertexShader = R"(
attribute vec2 position;
attribute vec2 texCoord;
uniform vec2 toClip;
varying vec2 uv;
void main() {
    uv = texCoord;
    gl_Position = vec4(position * toClip + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

// Goes first in both fragment shaders, since GLSL ES gives floats no default precision there.
// Highp is optional in fragment shaders, hence the fallback.
constexpr const char* kPrecision = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
)";

// Pictures, and glyphs from an atlas of white with the coverage for alpha: the texel times the
// tint (white for a picture, the text's colour for a text).
constexpr const char* kPictureShader = R"(
uniform sampler2D picture;
uniform vec4 tint;
varying vec2 uv;
void main() {
    gl_FragColor = tint * texture2D(picture, uv);
}
)";

// Has to follow kSharpBilinearCoordinate in the parts, as it calls that function. The texture must
// be filtered linearly, because the function only moves the coordinate and leaves the blending to
// the sampler.
constexpr const char* kSharpShader = R"(
uniform sampler2D picture;
uniform vec4 tint;
uniform vec2 size;
uniform vec2 scale;
varying vec2 uv;
void main() {
    gl_FragColor = tint * texture2D(picture, sharpBilinearCoordinate(uv, size, scale));
}
)";

// Joins the parts, in their order, into one shader source. Returns 0 after printing the driver's
// log when they do not compile; 0 is never a shader's name, so callers can test for it.
GLuint compile(GLenum type, const char* const* parts, int count) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, count, parts, nullptr);
    glCompileShader(shader);
    GLint done = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
    if (!done) {
        char log[512] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "brambleward: a WebGL shader did not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds a program from the shared vertex shader and the given fragment parts, and looks up its
// uniforms. The program is left in use.
bool makeProgram(DrawProgram& p, const char* const* fragmentParts, int count) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, &kVertexShader, 1);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentParts, count);
    if (!vertex || !fragment) return false;
    p.program = glCreateProgram();
    glAttachShader(p.program, vertex);
    glAttachShader(p.program, fragment);
    // Locations are bound before linking, as they take effect only then. With the same 0 and 1 in
    // both programs, the vertex layout that openDrawing sets once serves either.
    glBindAttribLocation(p.program, 0, "position");
    glBindAttribLocation(p.program, 1, "texCoord");
    glLinkProgram(p.program);
    // Only marks the shaders for deletion: they stay alive as long as the program they are
    // attached to.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(p.program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "brambleward: a WebGL program did not link\n");
        return false;
    }
    p.toClip = glGetUniformLocation(p.program, "toClip");
    p.tint = glGetUniformLocation(p.program, "tint");
    p.sampler = glGetUniformLocation(p.program, "picture");
    // The picture program has neither `size` nor `scale`, so these become -1 there; presentFrame
    // sets them only for the sharp one.
    p.size = glGetUniformLocation(p.program, "size");
    p.scale = glGetUniformLocation(p.program, "scale");
    glUseProgram(p.program);
    // Uniforms belong to the program and keep their values, so texture unit 0 and the white tint
    // need setting only once. mediaDrawText alone changes the tint, and puts it back.
    glUniform1i(p.sampler, 0);
    glUniform4f(p.tint, 1, 1, 1, 1);
    return true;
}

// Makes an RGBA texture and leaves it bound. A null `rgba` only reserves the storage, as for the
// frame's canvas.
GLuint makeTexture(int width, int height, const unsigned char* rgba, bool smooth) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // WebGL 1 samples a texture whose sides are not powers of two, such as 640 x 480, only with
    // clamped edges and a filter without mipmaps; otherwise it reads as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// The font's atlas of coverage as a texture of white, the coverage for alpha, as the
// desktop's glyphs are; none for a font that draws nothing.
GLuint makeAtlas(const WebFont& font) {
    if (!font.draws() || font.atlasWidth() <= 0 || font.atlasHeight() <= 0) return 0;
    const int pixels = font.atlasWidth() * font.atlasHeight();
    unsigned char* rgba = new unsigned char[static_cast<std::size_t>(pixels) * 4];
    const unsigned char* coverage = font.atlasPixels();
    for (int i = 0; i < pixels; ++i) {
        rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = 255;
        rgba[4 * i + 3] = coverage[i];
    }
    const GLuint atlas = makeTexture(font.atlasWidth(), font.atlasHeight(), rgba, true);
    // glTexImage2D has copied the pixels by now, so the buffer can go.
    delete[] rgba;
    return atlas;
}

// Draws the frame into its own canvas from here on.
void bindFrame(Media& media) {
    glBindFramebuffer(GL_FRAMEBUFFER, media.frameBuffer);
    glViewport(0, 0, kPictureWidth, kPictureHeight);
    glUseProgram(media.pictures.program);
    // Maps pixels to clip space together with the shader's offset of (-1, 1): (0, 0) goes to the
    // top left (-1, 1), (320, 240) to the centre (0, 0), (640, 480) to (1, -1).
    glUniform2f(media.pictures.toClip, 2.0f / kPictureWidth, -2.0f / kPictureHeight);
    glEnable(GL_BLEND);
    // sf::BlendAlpha: the colour over what is there by its alpha, the alphas added so.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Adds a quad (its corners in the target's pixels, its texture's coordinates) to the batch.
void addQuad(Media& media, float left, float top, float right, float bottom, float u0, float v0,
             float u1, float v1) {
    // A quad takes 24 floats: two triangles of three corners, each x, y, u, v. There is no check
    // for room, so callers keep the count within kBatchQuads.
    float* v = &media.vertices[static_cast<std::size_t>(media.batchQuads) * 24];
    const float corners[6][4] = {{left, top, u0, v0},     {right, top, u1, v0},
                                 {right, bottom, u1, v1}, {left, top, u0, v0},
                                 {right, bottom, u1, v1}, {left, bottom, u0, v1}};
    for (const auto& corner : corners) {
        for (const float value : corner)
            *v++ = value;
    }
    ++media.batchQuads;
}

// Draws the quads gathered with the texture bound and the tint set.
void drawQuads(Media& media) {
    // Program, texture, tint and framebuffer are the caller's to set; this only uploads the
    // vertices and draws them. The count goes back to 0 at the end, so the next quad starts the
    // array afresh.
    if (media.batchQuads == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, media.quadBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(media.batchQuads) * 24 * sizeof(float),
                    media.vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, media.batchQuads * 6);
    media.batchQuads = 0;
}

// Null for a font that cannot draw, so that callers have a single test for an unknown font and for
// one that did not load.
const WebFont* fontOf(const Media& media, Font font) {
    switch (font) {
    case Font::Game:
        return media.gameFont.draws() ? &media.gameFont : nullptr;
    case Font::Banner:
        return media.bannerFont.draws() ? &media.bannerFont : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

// Needs the WebGL context to be current. Returns false when a program or the frame's canvas cannot
// be made; a font that does not load is no failure, and its texts are just left out.
bool openDrawing(Media& media) {
    const char* pictureParts[] = {kPrecision, kPictureShader};
    const char* sharpParts[] = {kPrecision, kSharpBilinearCoordinate, kSharpShader};
    if (!makeProgram(media.pictures, pictureParts, 2) || !makeProgram(media.sharp, sharpParts, 3))
        return false;
    // mediaLoadPicture turns away larger pictures by this limit before decoding them.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &media.largestTexture);

    // Starts with nearest sampling; presentFrame changes the filter whenever the page's canvas has
    // a new size.
    media.frameTexture = makeTexture(kPictureWidth, kPictureHeight, nullptr, false);
    glGenFramebuffers(1, &media.frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, media.frameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, media.frameTexture,
                           0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    // The first frame starts from opaque black even if nothing clears it.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    glGenBuffers(1, &media.quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, media.quadBuffer);
    // Reserves room for the whole vertex array once; drawQuads then overwrites only the front part
    // it needs.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof media.vertices), nullptr,
                 GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // The pointers refer to the buffer bound at this moment, so quadBuffer must be bound before
    // them. A vertex is 16 bytes, with the position at byte 0 and the texture coordinate at byte
    // 8.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glActiveTexture(GL_TEXTURE0);

    media.gameFont.load(kFontFile);
    media.bannerFont.load(kFontFile);
    media.gameAtlas = makeAtlas(media.gameFont);
    media.bannerAtlas = makeAtlas(media.bannerFont);
    // Leaves the state that the drawing calls count on: the frame's canvas bound, the picture
    // program in use and blending on.
    bindFrame(media);
    return true;
}

// Draws the sprites waiting in the batch, which all share the texture of batchPic. Whatever draws
// or clears outside the batch calls this first, or the waiting sprites would land on top of it.
void flushBatch(Media& media) {
    if (media.batchQuads == 0) return;
    glBindTexture(GL_TEXTURE_2D, media.textures[media.batchPic]);
    drawQuads(media);
}

// Expects an empty batch: a sprite still waiting would be drawn along with the picture's quad,
// from the frame's texture and into the page's canvas.
void presentFrame(Media& media) {
    int width = 0;
    int height = 0;
    emscripten_webgl_get_drawing_buffer_size(media.context, &width, &height);
    // Placement and filter depend on the size alone, so they are worked out again only when it
    // changes.
    if (width != media.canvasSize.width || height != media.canvasSize.height) {
        media.canvasSize = {width, height};
        media.placement = placePicture(media.canvasSize);
        // The frame's canvas is sampled as the placement's filter has it, until the next.
        const GLint sampling =
            media.placement.filter == PictureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        glBindTexture(GL_TEXTURE_2D, media.frameTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND); // copied, not blended
    glClearColor(0, 0, 0, 1);
    // Clears the whole canvas, which also gives the black bars around the picture.
    glClear(GL_COLOR_BUFFER_BIT);
    const PixelRect& r = media.placement.rect;
    // A canvas with no room for the picture is only cleared.
    if (r.width > 0 && r.height > 0) {
        const PictureFilter filter = media.placement.filter;
        const DrawProgram& p =
            filter == PictureFilter::SharpBilinear ? media.sharp : media.pictures;
        glUseProgram(p.program);
        glUniform2f(p.toClip, 2.0f / static_cast<float>(width), -2.0f / static_cast<float>(height));
        if (filter == PictureFilter::SharpBilinear) {
            glUniform2f(p.size, kPictureWidth, kPictureHeight);
            // Window pixels for one picture pixel: a picture 960 pixels wide in the window gives
            // 1.5.
            glUniform2f(p.scale, static_cast<float>(r.width) / kPictureWidth,
                        static_cast<float>(r.height) / kPictureHeight);
        }
        glBindTexture(GL_TEXTURE_2D, media.frameTexture);
        // The frame's canvas has its top row last, as OpenGL counts rows.
        addQuad(media, static_cast<float>(r.x), static_cast<float>(r.y),
                static_cast<float>(r.x + r.width), static_cast<float>(r.y + r.height), 0, 1, 1, 0);
        drawQuads(media);
    }
    // Back to the frame's canvas, program and blending, so that the next frame's calls can draw at
    // once.
    bindFrame(media);
}

Size mediaLoadPicture(Media& media, Pic pic) {
    const auto i = static_cast<int>(pic);
    if (pic == Pic::None || i >= kWebPics) return {};
    if (media.loaded[i]) return media.sizes[i];
    // Marked before the attempt, so a picture that fails is tried and reported only once; later
    // calls return the size kept in `sizes`.
    media.loaded[i] = true;
    const char* path = picFile(pic);
    if (tooLargeForATexture(path, media.largestTexture)) return {};
    int width = 0;
    int height = 0;
    int channels = 0;
    std::FILE* file = std::fopen(path, "rb");
    // The 4 asks for RGBA whatever the file holds, as makeTexture expects; `channels` receives the
    // file's own count and is not used.
    unsigned char* pixels =
        file ? stbi_load_from_file(file, &width, &height, &channels, 4) : nullptr;
    if (file) std::fclose(file);
    if (!pixels) {
        if (!webLibraryReportsQuiet) {
            std::fprintf(stderr,
                         "brambleward: cannot load the picture \"%s\" (%s); it stays empty\n", path,
                         file ? stbi_failure_reason() : "no such file");
        }
        return {};
    }
    media.textures[i] = makeTexture(width, height, pixels, picSmooth(pic));
    stbi_image_free(pixels);
    media.sizes[i] = {width, height};
    return media.sizes[i];
}

void mediaClear(Media& media, Color color) {
    if (media.input.hidden() || media.closed) return;
    // Sprites gathered before the clear must be drawn before it, or they would show up over the
    // new colour.
    flushBatch(media);
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void mediaDrawSprite(Media& media, const Sprite& sprite) {
    const auto i = static_cast<int>(sprite.pic);
    if (media.input.hidden() || media.closed) return;
    if (sprite.pic == Pic::None || i >= kWebPics || sprite.rectW <= 0 || sprite.rectH <= 0) return;
    // A picture that was not loaded, or failed to, has no texture and is skipped. A texture also
    // means that its size is set, which the divisions below rely on.
    if (!media.textures[i]) return;
    // One draw call can use one texture, so another picture ends the batch, as does a full one.
    // Sprites are never reordered, so later ones still cover earlier ones.
    if (i != media.batchPic || media.batchQuads == kBatchQuads) {
        flushBatch(media);
        media.batchPic = i;
    }
    const Size size = media.sizes[i];
    const auto w = static_cast<float>(sprite.rectW);
    const auto h = static_cast<float>(sprite.rectH);
    // The part shown always starts at the picture's top left corner: 32 pixels of a picture 128
    // wide take u from 0 to 0.25.
    addQuad(media, sprite.x, sprite.y, sprite.x + w, sprite.y + h, 0, 0,
            w / static_cast<float>(size.width), h / static_cast<float>(size.height));
}

void mediaDrawText(Media& media, const Text& text) {
    if (media.input.hidden() || media.closed) return;
    // The glyphs go through the same vertex array as the sprites, and the sprites drawn earlier
    // belong under the text.
    flushBatch(media);
    const WebFont* font = fontOf(media, text.font);
    if (!font || !text.string) return;
    const int count = font->layout(text.string, media.glyphs.data(), kBatchQuads);
    if (count <= 0) return;
    const float atlasW = static_cast<float>(font->atlasWidth());
    const float atlasH = static_cast<float>(font->atlasHeight());
    const float s = text.scale;
    for (int g = 0; g < count; ++g) {
        const GlyphQuad& q = media.glyphs[g];
        // The quad's edges are relative to the text's origin, so the scale applies to them and not
        // to text.x and text.y. The atlas coordinates come in pixels and are divided into 0 to 1.
        addQuad(media, text.x + q.left * s, text.y + q.top * s, text.x + q.right * s,
                text.y + q.bottom * s, q.u0 / atlasW, q.v0 / atlasH, q.u1 / atlasW, q.v1 / atlasH);
    }
    glBindTexture(GL_TEXTURE_2D, text.font == Font::Game ? media.gameAtlas : media.bannerAtlas);
    glUniform4f(media.pictures.tint, text.color.r / 255.0f, text.color.g / 255.0f,
                text.color.b / 255.0f, text.color.a / 255.0f);
    drawQuads(media);
    // Sprites use the same program and expect white; without this they would take on the text's
    // colour.
    glUniform4f(media.pictures.tint, 1, 1, 1, 1);
}

// The width at scale 1, as no scale is passed in; 0 without a string or a font that draws.
float mediaTextWidth(Media& media, Font font, const char* string) {
    const WebFont* f = fontOf(media, font);
    if (!f || !string) return 0;
    return f->width(string);
}

void mediaPlay(Media& media, Effect effect) {
    media.sound.play(effect);
}

void mediaMusic(Media& media, SoundOp op, const Music& music) {
    media.sound.music(op, music);
}

// Silences mediaLoadPicture's message about a picture it cannot load; the picture stays empty all
// the same.
void mediaQuietLibraryReports() {
    webLibraryReportsQuiet = true;
}

} // namespace bw
