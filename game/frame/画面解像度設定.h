/*
 * Handlers are reached by name through reflect, and the Change ones all end in preset().
 * resolutionPreset() gives the size for a stored number to the start-up component. The same sizes
 * are also written in the handlers, so a new or changed preset must be edited in both places.
 */
#pragma once
// Resolution presets and the full-screen toggle of the settings screen.
#include "engine/core/Reflect.h"
#include "engine/ui/Toggle.h"

class 画面解像度設定 final : public zop::Component {
 public:
  // The stored flag as read in start(); ONOFF() updates isOn and the preferences but not this.
  int full = 0;
  bool isOn = false;
  // The size ONOFF() applies again with the new mode.
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  zop::CompRef<zop::Toggle> toggle;

  void start() override;
  void ONOFF();
  void Change4_3();
  void Change16_9();
  void Change16_9_H();
  void Change16_9_L();
  void ChangeSetComputerScreen();
  void Change2_1();
  void Change21_9();

  static void reflect(zop::Reflector<画面解像度設定>& r) {
    r.field("full", &画面解像度設定::full)
        .field("isOn", &画面解像度設定::isOn)
        .field("ScreenWidth", &画面解像度設定::ScreenWidth)
        .field("ScreenHeight", &画面解像度設定::ScreenHeight)
        .field("toggle", &画面解像度設定::toggle)
        .call("ONOFF", &画面解像度設定::ONOFF)
        .call("Change4_3", &画面解像度設定::Change4_3)
        .call("Change16_9", &画面解像度設定::Change16_9)
        .call("Change16_9_H", &画面解像度設定::Change16_9_H)
        .call("Change16_9_L", &画面解像度設定::Change16_9_L)
        .call("ChangeSetComputerScreen", &画面解像度設定::ChangeSetComputerScreen)
        .call("Change2_1", &画面解像度設定::Change2_1)
        .call("Change21_9", &画面解像度設定::Change21_9);
  }

 private:
  // Keeps the current full-screen state. The number must be the one resolutionPreset() maps to
  // this size, or the next start applies another resolution.
  void preset(int number, int width, int height, const char* line);
};

/// The resolution of each stored preset (0-6); {0, 0} for 4 (the display's own) and unknown ones.
struct ResolutionPreset {
  int width, height;
};
ResolutionPreset resolutionPreset(int number);
