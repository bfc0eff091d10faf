#pragma once
// Renders a Sound to samples: each note's wave under its voice's envelope, mixed and kept
// below clipping. A tune's loop section is rendered as it sounds on repeat (tails of its last
// notes wrap into its start), so jumping from its end to its start is seamless.
#include <vector>

#include "tools/sound/SoundSource.h"

namespace zop::sound {

constexpr int kRate = 44100;

struct Rendered {
  std::vector<float> samples;
  /// A tune's loop [loopStart, loopEnd) in samples, both on a zero crossing; 0, 0 for effects.
  size_t loopStart = 0, loopEnd = 0;
};

Rendered render(const Sound& s);

}  // namespace zop::sound
