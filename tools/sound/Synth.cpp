#include "tools/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zop::sound {

namespace {

constexpr double kTau = 6.283185307179586;

float envelope(const Voice& v, double t, double length) {
  auto held = [&](double at) -> double {
    if (at < v.attack) return v.attack > 0 ? at / v.attack : 1;
    at -= v.attack;
    if (at < v.decay) return 1 - (1 - v.sustain) * (at / v.decay);
    return v.sustain;
  };
  if (t < length) return static_cast<float>(held(t));
  double r = t - length;
  if (v.release <= 0 || r >= v.release) return 0;
  return static_cast<float>(held(length) * (1 - r / v.release));
}

// The point at or after `from` where the repeating section crosses (or touches) zero most gently
// (searched over half a second: the section repeats, so moving both its ends by the same
// amount changes nothing that is heard); `from` itself when it never does.
size_t zeroCrossing(const std::vector<float>& x, size_t from, size_t period) {
  const size_t reach = std::min<size_t>(period - 1, kRate / 2);
  auto at = [&](size_t i) { return x[from + (i - from) % period]; };
  size_t best = from;
  float bestStep = 2;
  for (size_t i = from; i < from + reach; ++i) {
    const float prev = at(i + period - 1), now = at(i);
    const float step = std::max(std::fabs(prev), std::fabs(now));
    if ((prev < 0) == (now < 0) && step >= 0.001f) continue;
    if (step < bestStep) best = i, bestStep = step;
    if (step < 0.002f) break;
  }
  return best;
}

}  // namespace

Rendered render(const Sound& s) {
  const size_t total = static_cast<size_t>(std::ceil(s.seconds * kRate));
  std::vector<float> out(std::max<size_t>(total, 1), 0.0f);
  const size_t loopFrom = s.loop ? std::min(out.size() - 1, static_cast<size_t>(std::llround(s.loopStart * kRate))) : 0;
  const size_t period = out.size() - loopFrom;
  constexpr size_t kIntroFade = kRate / 300;
  uint32_t noise = 0x1234567u;
  for (const Note& n : s.notes) {
    const Voice& v = s.voices[n.voice];
    const double span = n.length + v.release;
    const size_t first = static_cast<size_t>(n.start * kRate);
    const size_t count = static_cast<size_t>(span * kRate);
    // The intro is heard once: what of it rings on into the section is faded out there, or
    // it would come back on every repeat.
    const bool intro = s.loop && first < loopFrom;
    double phase = 0;
    float held = 0;
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kRate;
      // Slides are exponential, so they sound even across octaves.
      const double k = std::min(1.0, t / n.length);
      double f = n.from * std::pow(static_cast<double>(n.to) / n.from, k);
      if (v.vibratoRate > 0) f *= 1 + v.vibratoDepth * std::sin(kTau * v.vibratoRate * t);
      if (v.wave == Wave::Kick) f = n.from * (0.25 + 0.75 * std::exp(-t * 30));
      const double before = phase;
      phase += f / kRate;
      phase -= std::floor(phase);
      float x = 0;
      switch (v.wave) {
        case Wave::Square: x = phase < v.duty ? 1.0f : -1.0f; break;
        case Wave::Triangle: x = static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase); break;
        case Wave::Saw: x = static_cast<float>(2 * phase - 1); break;
        case Wave::Sine:
        case Wave::Kick: x = static_cast<float>(std::sin(kTau * phase)); break;
        case Wave::Noise:
          // A new random level each cycle: the pitch sets how bright the hiss is.
          if (phase < before) {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            held = static_cast<float>(noise & 0xFFFF) / 32767.5f - 1.0f;
          }
          x = held;
          break;
      }
      float e = envelope(v, t, n.length);
      if (v.wave == Wave::Kick) e *= static_cast<float>(std::exp(-t * 18));
      size_t at = first + i;
      if (intro && at + kIntroFade >= loopFrom) {
        if (at >= loopFrom) break;
        e *= static_cast<float>(loopFrom - at) / kIntroFade;
      }
      if (at >= out.size()) {
        if (!s.loop) break;
        at = loopFrom + (at - loopFrom) % period;  // tails wrap into the section's start
      }
      out[at] += x * e * v.volume;
    }
  }
  // Soft limit: loud chords bend instead of clipping.
  for (float& x : out) x = std::tanh(x * 1.1f) * 0.9f;
  Rendered r;
  if (!s.loop) {
    // A short fade at the very end, so no effect ends with a click.
    const size_t fade = std::min<size_t>(out.size(), kRate / 200);
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    r.samples = std::move(out);
    return r;
  }
  // Both loop points move on to a zero crossing of the section; the file then runs on past the
  // section's end by as much, with the section's start again.
  const size_t start = zeroCrossing(out, loopFrom, period);
  const size_t extra = start - loopFrom;
  for (size_t i = 0; i < extra; ++i) out.push_back(out[loopFrom + i]);
  r.loopStart = start;
  r.loopEnd = start + period;
  r.samples = std::move(out);
  return r;
}

}  // namespace zop::sound
