/*
 * Holds the switches, limits and running timers of the transition as reflected fields, so that a
 * scene can combine the modes.
 */
#pragma once
// A timed, idle or hold-to-skip transition to another screen.
#include <string>

#include "engine/core/Reflect.h"

class Callcontroller final : public zop::Component {
 public:
  // Leaves once timer reaches 強制時間遷移までの時間, in seconds.
  bool 強制時間遷移 = false;
  // Leaves after a spell without input; a key or touch puts timer back to 0.
  bool 無操作時間遷移 = false;
  // Leaves once a key or touch has been held for 長押し判別時間.
  bool タッチ遷移 = false;
  bool 遷移アニメーション = false;
  zop::EntityRef 遷移アニメーションObject;
  float 強制時間遷移までの時間 = 10;
  float 無操作時間遷移までの時間 = 10;
  float 長押し判別時間 = 2;
  // Takes precedence over 遷移先scene名, which is used only when this is false.
  bool タイトルに遷移 = false;
  std::string 遷移先scene名;
  float timer = 0;
  float 長押しtimer = 0;

  // Shared by all instances: the last one to update sets it, and it keeps that value once the
  // instance has left.
  static inline bool 長押し = false;

  void update() override;

  static void reflect(zop::Reflector<Callcontroller>& r) {
    r.field("強制時間遷移", &Callcontroller::強制時間遷移)
        .field("無操作時間遷移", &Callcontroller::無操作時間遷移)
        .field("タッチ遷移", &Callcontroller::タッチ遷移)
        .field("遷移アニメーション", &Callcontroller::遷移アニメーション)
        .field("遷移アニメーションObject", &Callcontroller::遷移アニメーションObject)
        .field("強制時間遷移までの時間", &Callcontroller::強制時間遷移までの時間)
        .field("無操作時間遷移までの時間", &Callcontroller::無操作時間遷移までの時間)
        .field("長押し判別時間", &Callcontroller::長押し判別時間)
        .field("タイトルに遷移", &Callcontroller::タイトルに遷移)
        .field("遷移先scene名", &Callcontroller::遷移先scene名)
        .field("timer", &Callcontroller::timer)
        .field("長押しtimer", &Callcontroller::長押しtimer);
  }

 private:
  void leave();
  bool left_ = false;
};
