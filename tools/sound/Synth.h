#pragma once
// Renders a Sound to samples: each note's wave under its voice's envelope, mixed and kept
// below clipping.
#include <vector>

#include "tools/sound/SoundSource.h"

namespace zop::sound {

constexpr int kRate = 44100;

std::vector<float> render(const Sound& s);

}  // namespace zop::sound
