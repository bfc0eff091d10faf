#pragma once
// Virtual buttons and axes by name, the primary pointer, typed text and the accelerometer, as
// the game reads them during a frame. Devices (and the headless script) feed it between frames;
// beginFrame turns what was fed into this frame's state, so "pressed" lasts exactly one frame.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/StringHash.h"
#include "engine/core/Subsystem.h"

namespace zop {

class Input final : public Subsystem {
 public:
  void beginFrame(World&) override { beginFrame(); }

  // --- what the game reads
  bool held(std::string_view button) const;
  /// Went down this frame.
  bool pressed(std::string_view button) const;
  /// Went up this frame.
  bool released(std::string_view button) const;
  float axis(std::string_view name) const;
  /// Any button or the pointer is down.
  bool anyKey() const;
  /// Something went down this frame.
  bool anyKeyPressed() const;
  /// The primary pointer in canvas units (1920 x 1080, origin bottom-left).
  Vec2 pointer() const { return pointer_; }
  bool pointerHeld() const { return pointerButton_.held; }
  bool pointerPressed() const { return pointerButton_.pressed; }
  bool pointerReleased() const { return pointerButton_.released; }
  /// Fingers on a touch screen (the mouse is not a touch).
  int touchCount() const { return touches_; }
  /// Text typed since the last frame (UTF-8).
  const std::string& typedText() const { return typedThisFrame_; }
  /// The device's acceleration in g; zero without a sensor.
  Vec3 acceleration() const { return acceleration_; }

  // --- what devices and scripts feed
  void setButton(std::string_view button, bool down);
  void setAxis(std::string_view name, float value);
  void setPointer(Vec2 canvas, bool down);
  void setTouchCount(int n) { touchesFed_ = n < 0 ? 0 : n; }
  void typeText(std::string_view utf8) { typedFed_ += utf8; }
  void setAcceleration(Vec3 g) { acceleration_ = g; }
  /// Everything up, axes to zero (focus lost, a scene that resets controls).
  void releaseAll();

  /// Takes what was fed since the last frame as this frame's state.
  void beginFrame();

 private:
  struct Button {
    bool down = false;     // as fed
    bool sawDown = false;  // went down since the last frame, even if already up again
    bool held = false, pressed = false, released = false;
  };
  static void advance(Button& b);
  std::unordered_map<std::string, Button, StringHash, std::equal_to<>> buttons_;
  std::unordered_map<std::string, float, StringHash, std::equal_to<>> axes_;
  Button pointerButton_;
  Vec2 pointer_;
  int touches_ = 0, touchesFed_ = 0;
  std::string typedFed_, typedThisFrame_;
  Vec3 acceleration_;
};

}  // namespace zop
