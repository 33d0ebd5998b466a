/*
 * Gives backends that cannot render on request an empty buffer by default.
 */
#include "platform/audio/AudioBackend.h"

namespace ql {

std::vector<float> AudioBackend::render(int) { return {}; }

}  // namespace ql
