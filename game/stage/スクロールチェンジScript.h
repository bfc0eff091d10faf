#pragma once
// A scroll-change marker: the first time the stage camera is about to draw it, it hands the
// hero's camera its new follow axes, lower bounds and auto-scroll (or, with DEMO, drives the
// hero's demo mode instead), then goes, so each marker acts once.
#include "engine/core/Reflect.h"
#include "game/player/Player.h"

class スクロールチェンジScript final : public zop::Component {
 public:
  zop::CompRef<::Player> player;  ///< the hero; the one tagged "Player" when unset
  bool TATE = false, YOKO = false;
  bool TATEAUTO = false, YOKOAUTO = false;
  int YOKOlow = -1000, TATElow = -1000;
  float speed = 0;
  bool DEMO = false;
  int DEMOLRkey = 0;
  bool dash = false, jump = false, DEMOON = false;

  void start() override;
  void beforeDraw(zop::Entity& camera) override;

  static void reflect(zop::Reflector<スクロールチェンジScript>& r) {
    r.field("player", &スクロールチェンジScript::player)
        .field("TATE", &スクロールチェンジScript::TATE)
        .field("YOKO", &スクロールチェンジScript::YOKO)
        .field("TATEAUTO", &スクロールチェンジScript::TATEAUTO)
        .field("YOKOAUTO", &スクロールチェンジScript::YOKOAUTO)
        .field("YOKOlow", &スクロールチェンジScript::YOKOlow)
        .field("TATElow", &スクロールチェンジScript::TATElow)
        .field("speed", &スクロールチェンジScript::speed)
        .field("DEMO", &スクロールチェンジScript::DEMO)
        .field("DEMOLRkey", &スクロールチェンジScript::DEMOLRkey)
        .field("dash", &スクロールチェンジScript::dash)
        .field("jump", &スクロールチェンジScript::jump)
        .field("DEMOON", &スクロールチェンジScript::DEMOON);
  }
};
