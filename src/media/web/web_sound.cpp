#include "media/web/web_sound.h"

namespace bw {

// For now the browser's game plays silently.
void WebSound::open() {}
void WebSound::play(Effect) {}
void WebSound::music(SoundOp, const Music&) {}
void WebSound::close() {}

} // namespace bw
