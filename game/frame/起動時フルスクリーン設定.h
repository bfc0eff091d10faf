/*
 * All four fields are results of start(), not settings: the width and height hold the desktop size
 * even when a preset is applied, and stay unchanged without a display.
 */
#pragma once
// Applies the stored display settings when the game starts.
#include "engine/core/Reflect.h"

class 起動時フルスクリーン設定 final : public zop::Component {
 public:
  int full = 0;
  int Asp = 0;
  int ScreenWidth = 0;
  int ScreenHeight = 0;

  void start() override;

  static void reflect(zop::Reflector<起動時フルスクリーン設定>& r) {
    r.field("full", &起動時フルスクリーン設定::full)
        .field("Asp", &起動時フルスクリーン設定::Asp)
        .field("ScreenWidth", &起動時フルスクリーン設定::ScreenWidth)
        .field("ScreenHeight", &起動時フルスクリーン設定::ScreenHeight);
  }
};
