// Sharp bilinear filtering, for a picture scaled between whole numbers, as a GLSL function
// every OpenGL way of the game shares (the desktop's OpenGL and the browser's WebGL): given
// the texture coordinate at a window pixel's centre, it gives the coordinate to sample with
// the texture's own bilinear filtering, so that the colour is the picture pixel's under it,
// untouched, except within half a window pixel of the pixel's edge, where it blends linearly
// into its neighbour. At a whole-number scale this is exactly nearest sampling; in between,
// each block is sharp with an edge one window pixel wide, where plain bilinear filtering would
// smear every pixel across the next. picture_scale.cpp does the same on the processor.
//
// The text is valid in GLSL 1.10 and GLSL ES 1.00 alike; a fragment shader of GLSL ES
// declares its float precision before it (highp: the coordinate times the picture's size
// needs more than mediump's bits).
#pragma once

namespace bw {

inline constexpr const char* kSharpBilinearCoordinate = R"(
// coordinate: the texture coordinate (0 to 1); size: the picture in pixels; scale: window
// pixels for one picture pixel, each way
vec2 sharpBilinearCoordinate(vec2 coordinate, vec2 size, vec2 scale) {
    vec2 at = coordinate * size;
    vec2 edge = floor(at + 0.5);
    vec2 near = clamp((at - edge) * scale, -0.5, 0.5);
    return (edge + near) / size;
}
)";

} // namespace bw
