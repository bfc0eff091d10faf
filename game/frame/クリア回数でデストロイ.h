#pragma once
// Removes its entity once a difficulty (or a harder one) has been cleared often enough.
#include "engine/core/Reflect.h"

class クリア回数でデストロイ final : public zop::Component {
 public:
  int E = 0, N = 0, H = 0, C = 0;
  int mode = 0;
  int クリア回数 = 1;

  void start() override;

  static void reflect(zop::Reflector<クリア回数でデストロイ>& r) {
    r.field("E", &クリア回数でデストロイ::E)
        .field("N", &クリア回数でデストロイ::N)
        .field("H", &クリア回数でデストロイ::H)
        .field("C", &クリア回数でデストロイ::C)
        .field("mode", &クリア回数でデストロイ::mode)
        .field("クリア回数", &クリア回数でデストロイ::クリア回数);
  }
};
