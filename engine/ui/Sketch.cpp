/*
 * Records what a sketch draws as a list of shapes. runFrame() empties the list, runs setup() the
 * first time and then draw(). Colours and scale persist between frames, and each rect() copies the
 * current ones into its shape, so later changes leave it alone.
 */
#include "engine/ui/Sketch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

ZOP_COMPONENT_NAMED(zop::Sketch, "Sketch")

namespace zop {

namespace {
// NaN and infinities become 0; 51 becomes 0.2.
float unit(float v) { return std::isfinite(v) ? std::clamp(v / 255.0f, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void Sketch::size(int w, int h) {
  width_ = std::clamp(w, 1, 16384);
  height_ = std::clamp(h, 1, 16384);
}

void Sketch::fill(float r, float g, float b, float a) {
  fill_ = {unit(r), unit(g), unit(b), unit(a)};
  filled_ = true;
}

void Sketch::stroke(float r, float g, float b, float a) {
  stroke_ = {unit(r), unit(g), unit(b), unit(a)};
  stroked_ = true;
}

void Sketch::background(float r, float g, float b) {
  background_ = {unit(r), unit(g), unit(b), 1};
  hasBackground_ = true;
  // Shapes recorded earlier in the frame are dropped.
  shapes_.clear();
}

void Sketch::rect(float x, float y, float w, float h) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return;
  shapes_.push_back({x * scale_, y * scale_, w * scale_, h * scale_, fill_, filled_, stroke_, stroked_});
}

void Sketch::runFrame() {
  shapes_.clear();
  if (!setUp_) {
    setUp_ = true;
    setup();
  }
  draw();
}

}  // namespace zop
