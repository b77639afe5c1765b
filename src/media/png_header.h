// The size a PNG file declares in its header, read without decoding the picture.
#pragma once

#include "media/media.h"

namespace bw {

// Width and height from a PNG file's header, as declared (they may be huge); 0 x 0 when the
// file is missing, too short or not a PNG.
Size pngHeaderSize(const char* path);

} // namespace bw
