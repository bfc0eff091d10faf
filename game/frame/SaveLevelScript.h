#pragma once
// The progress recorder: kept across every scene load, it stores the story scene to resume
// from and the label of the act last reached, every frame.
#include <string>

#include "engine/core/Reflect.h"

class SaveLevelScript final : public zop::Component {
 public:
  std::string Scene;

  static inline std::string Continue = "L11";
  static inline std::string 最終到達点 = "LEVEL1-Act1";

  void start() override;
  void update() override;

  static void reflect(zop::Reflector<SaveLevelScript>& r) { r.field("Scene", &SaveLevelScript::Scene); }
};
