// Windows has no way of its own for the picture beside OpenGL yet (platform.h): OpenGL's scale
// pass serves every renderer there, software ones too.
#include "media/platform.h"

namespace bw {

std::unique_ptr<PictureCopy> openPictureCopy(WindowId) {
    return nullptr;
}

} // namespace bw
