#pragma once
// Virtual buttons and axes by name, raw keys, game pads, touches, the primary pointer, typed
// text, the accelerometer and Joy-Cons, as the game reads them during a frame. Devices (and the
// headless script) feed it between frames; beginFrame turns what was fed into this frame's
// state, so "pressed" lasts exactly one frame.
//
// Virtual buttons and axes are bound to keys and pad controls by input.json (built-in defaults
// when it is missing): a button is down while any of its keys or pad buttons is, or while it is
// set directly; an axis adds its keys (-1 / +1), its pad axes and its direct value, within -1..1.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/StringHash.h"
#include "engine/core/Subsystem.h"
#include "engine/input/JoyCon.h"

namespace zop {

class AssetStore;
class Records;

/// Pad axes as SDL numbers them, plus the D-pad read as two axes (right and up positive).
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, DpadX, DpadY, Count };

/// One finger on a touch screen, in window pixels with the origin at the bottom-left.
struct Touch {
  int id = 0;
  Vec2 position;
  bool began = false;  ///< it touched down this frame
};

class Input final : public Subsystem {
 public:
  static constexpr int kPadButtons = 21;  ///< SDL's game controller buttons; "0".."15" name the first 16

  Input();
  void beginFrame(World&) override;

  // --- what the game reads
  bool held(std::string_view button) const;
  /// Went down this frame.
  bool pressed(std::string_view button) const;
  /// Went up this frame.
  bool released(std::string_view button) const;
  float axis(std::string_view name) const;
  /// A key (by SDL's name, any case: "z", "left shift") is down; pressed / released this frame.
  bool keyHeld(std::string_view key) const;
  bool keyPressed(std::string_view key) const;
  bool keyReleased(std::string_view key) const;
  /// Any button, key, pad button, touch or the pointer is down.
  bool anyKey() const;
  /// Something went down this frame.
  bool anyKeyPressed() const;
  /// The primary pointer in canvas units (1920 x 1080, origin bottom-left).
  Vec2 pointer() const { return pointer_; }
  bool pointerHeld() const { return pointerButton_.held; }
  bool pointerPressed() const { return pointerButton_.pressed; }
  bool pointerReleased() const { return pointerButton_.released; }
  /// Fingers on a touch screen (the mouse is not a touch).
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  const std::vector<Touch>& touches() const { return touches_; }
  /// Text typed since the last frame (UTF-8).
  const std::string& typedText() const { return typedThisFrame_; }
  /// The device's acceleration in g; zero without a sensor.
  Vec3 acceleration() const { return acceleration_; }
  /// Game pads connected now, by id.
  std::vector<int> pads() const;
  JoyCons& joyCons() { return joyCons_; }
  const JoyCons& joyCons() const { return joyCons_; }

  // --- what devices and scripts feed
  void setButton(std::string_view button, bool down);
  void setAxis(std::string_view name, float value);
  void setKey(std::string_view key, bool down);
  void connectPad(int id);
  /// Lets go of everything the pad held.
  void disconnectPad(int id);
  /// Pad button by SDL's number (0 A, 1 B, 2 X, 3 Y, ... 11-14 the D-pad); "0".."15" follow it.
  void setPadButton(int id, int button, bool down);
  /// A pad axis, -1..1 (sticks: y down is positive, as SDL reports it).
  void setPadAxis(int id, PadAxis axis, float value);
  void setPointer(Vec2 canvas, bool down);
  /// A finger down (or moved) or lifted.
  void setTouch(int id, Vec2 pixels, bool down);
  /// Replaces every finger with `n` fingers at the origin.
  void setTouchCount(int n);
  void typeText(std::string_view utf8) { typedFed_ += utf8; }
  void setAcceleration(Vec3 g);
  /// Everything up, axes to zero (focus lost, a scene that resets controls).
  void releaseAll();

  // --- configuration
  /// Replaces the bindings from an input.json document; on bad data they stay as they were and
  /// `error` says what is wrong.
  bool configure(const nlohmann::json& doc, std::string& error);
  /// Reads input.json from the assets; when it is missing or bad (logged) the built-in
  /// bindings stay. False when the file was there but could not be used.
  bool load(const AssetStore& assets);
  /// The bindings a missing input.json stands for.
  static const nlohmann::json& defaultConfig();
  /// Where rumbles (and other outputs) are recorded.
  void setRecords(Records* r) { joyCons_.setRecords(r); }
  /// A virtual button or axis of that name is configured (input.json or the built-in bindings).
  bool hasButton(std::string_view name) const { return buttonNames_.contains(name); }
  bool hasAxis(std::string_view name) const { return axisBindings_.contains(name); }
  /// The key name as it is stored ("Left Shift" -> "left shift"); "" when SDL knows no such key.
  static std::string keyName(std::string_view key);

  /// Takes what was fed since the last frame as this frame's state.
  void beginFrame();

 private:
  struct Button {
    bool direct = false;   // set by setButton
    bool down = false;     // direct or any binding down, as fed
    bool sawDown = false;  // went down since the last frame, even if already up again
    bool held = false, pressed = false, released = false;
  };
  struct PadSource {
    PadAxis axis;
    float sign;
  };
  struct AxisBinding {
    std::vector<std::string> negative, positive;
    std::vector<PadSource> pads;
  };
  struct Axis {
    float direct = 0;
    float value = 0;
  };
  struct Pad {
    int id = 0;
    std::array<bool, kPadButtons> buttons{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes{};
  };
  using Names = std::unordered_map<std::string, std::vector<std::string>, StringHash, std::equal_to<>>;

  static void advance(Button& b);
  Button& button(std::string_view name);
  void refreshButton(std::string_view name);
  void refreshAxis(std::string_view name);
  void refreshBound(const std::vector<std::string>& buttons, const std::vector<std::string>& axes);
  void refreshAll();
  bool keyDown(const std::string& key) const;
  bool padButtonDown(int button) const;
  float padAxis(PadAxis a) const;

  std::unordered_map<std::string, Button, StringHash, std::equal_to<>> buttons_;
  std::unordered_map<std::string, Button, StringHash, std::equal_to<>> keys_;
  std::unordered_map<std::string, Axis, StringHash, std::equal_to<>> axes_;
  // Bindings: virtual name -> its sources, and each source -> the names it feeds.
  Names buttonKeys_;
  std::unordered_map<std::string, std::vector<int>, StringHash, std::equal_to<>> buttonPads_;
  std::unordered_map<std::string, AxisBinding, StringHash, std::equal_to<>> axisBindings_;
  Names keyButtons_, keyAxes_;
  std::set<std::string, std::less<>> buttonNames_;
  std::array<std::vector<std::string>, kPadButtons> padButtonNames_;
  float deadZone_ = 0.2f;
  std::vector<Pad> pads_;

  Button pointerButton_;
  Vec2 pointer_;
  struct Finger {
    int id;
    Vec2 position;
    bool down, fresh;  // fresh: touched down since the last frame
  };
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  std::string typedFed_, typedThisFrame_;
  Vec3 acceleration_;
  JoyCons joyCons_;
};

}  // namespace zop
