#pragma once
// A layer tied to the camera at a rate per axis: rate 1 pins it to the camera, below 1 it lags
// behind like something far away.
#include "engine/core/Reflect.h"

class ScrollII final : public zop::Component {
 public:
  zop::EntityRef mainCamera;
  float RateX = 1, RateY = 1;
  float FcameraPosX = 0, FcameraPosY = 0;  ///< added to the camera's position
  float DefaultPosX = 0, DefaultPosY = 0;  ///< base position
  bool X = true, Y = true;                 ///< axes that follow
  bool autofind = false;                   ///< look up "Main Camera" at start

  void start() override;
  void update() override;

  static void reflect(zop::Reflector<ScrollII>& r) {
    r.field("mainCamera", &ScrollII::mainCamera)
        .field("RateX", &ScrollII::RateX)
        .field("RateY", &ScrollII::RateY)
        .field("FcameraPosX", &ScrollII::FcameraPosX)
        .field("FcameraPosY", &ScrollII::FcameraPosY)
        .field("DefaultPosX", &ScrollII::DefaultPosX)
        .field("DefaultPosY", &ScrollII::DefaultPosY)
        .field("X", &ScrollII::X)
        .field("Y", &ScrollII::Y)
        .field("autofind", &ScrollII::autofind);
  }
};
