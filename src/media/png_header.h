// The size a PNG file declares in its header, read without decoding the picture.
#pragma once

#include "media/media.h"

namespace bw {

// Width and height from a PNG file's header, as declared (they may be huge); 0 x 0 when the
// file is missing, too short or not a PNG.
Size pngHeaderSize(const char* path);

// Whether the PNG file at `path` is larger than `largest` pixels a side, the largest texture
// the drawing can make: such a picture can never be shown, and decoding it first would cost
// gigabytes and many seconds, so its header tells at once and it is refused with one line on
// standard error.
bool tooLargeForATexture(const char* path, long largest);

} // namespace bw
