#pragma once
// Joy-Cons as the game uses them: which are connected and on which side, the buttons pressed
// this frame, the accelerometer in g, and rumble. A right Joy-Con is held sideways, so its face
// buttons are the D-pad (the top one is Up), and its shoulder buttons R and ZR are Shoulder1
// and Shoulder2. Devices feed it between frames; Input advances it at the start of each frame.
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace zop {

class Records;

enum class JoyConSide { Left, Right };

enum class JoyConButton {
  DpadDown, DpadRight, DpadLeft, DpadUp, SL, SR, Minus, Home, Plus, Capture, Stick, Shoulder1, Shoulder2,
  Count
};

/// The button's name in scripts and logs ("dpad_up", "shoulder_2", ...).
std::string_view joyConButtonName(JoyConButton b);
/// The button of that name; false when there is none.
bool joyConButtonFromName(std::string_view name, JoyConButton& out);

class JoyCons;

class JoyCon {
 public:
  int id() const { return id_; }
  JoyConSide side() const { return side_; }
  bool isLeft() const { return side_ == JoyConSide::Left; }
  /// Went down this frame.
  bool pressed(JoyConButton b) const { return buttons_[index(b)].pressed; }
  bool held(JoyConButton b) const { return buttons_[index(b)].held; }
  /// Went up this frame.
  bool released(JoyConButton b) const { return buttons_[index(b)].released; }
  /// The accelerometer, in g.
  Vec3 accelerometer() const { return accel_; }
  /// Rumbles with two frequencies (Hz) at an amplitude (0-1) for `ms` milliseconds.
  void rumble(float lowHz, float highHz, float amplitude, int ms);

 private:
  friend class JoyCons;
  struct Button {
    bool down = false, sawDown = false, held = false, pressed = false, released = false;
  };
  static size_t index(JoyConButton b) { return static_cast<size_t>(b); }
  JoyCons* owner_ = nullptr;
  int id_ = 0;
  JoyConSide side_ = JoyConSide::Right;
  std::array<Button, static_cast<size_t>(JoyConButton::Count)> buttons_{};
  Vec3 accel_;
};

class JoyCons {
 public:
  /// What a device does with a rumble (the SDL layer drives the motors); every rumble is also
  /// recorded as "rumble" with its values.
  using RumbleOutput = std::function<void(int id, float lowHz, float highHz, float amplitude, int ms)>;
  /// What "start looking" does on this platform (the SDL layer opens its controller support).
  using SearchStart = std::function<void()>;

  /// Starts looking for controllers; Joy-Cons connected now or later then appear in the list.
  void startSearching();
  bool searching() const { return searching_; }
  /// The connected Joy-Cons, in the order they came.
  std::vector<JoyCon*> connected() const;
  /// The first connected Joy-Con that is not a left one, or nullptr.
  JoyCon* firstRight() const;
  JoyCon* find(int id) const;

  // --- what devices and scripts feed
  JoyCon& connect(int id, JoyConSide side);
  void disconnect(int id);
  void setButton(int id, JoyConButton b, bool down);
  void setAccelerometer(int id, Vec3 g);

  void setRecords(Records* r) { records_ = r; }
  void setRumbleOutput(RumbleOutput out) { output_ = std::move(out); }
  void setSearchStart(SearchStart start) { searchStart_ = std::move(start); }
  /// Turns what was fed since the last frame into this frame's presses.
  void beginFrame();

 private:
  friend class JoyCon;
  void rumbled(const JoyCon& j, float lowHz, float highHz, float amplitude, int ms);
  std::vector<std::unique_ptr<JoyCon>> pads_;
  Records* records_ = nullptr;
  RumbleOutput output_;
  SearchStart searchStart_;
  bool searching_ = false;
};

}  // namespace zop
