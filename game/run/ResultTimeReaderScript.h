#pragma once
// A label with the run's play time: "3m 25s".
#include "engine/core/Reflect.h"

class ResultTimeReaderScript final : public zop::Component {
 public:
  int M = 0, S = 0;

  void start() override;

  static void reflect(zop::Reflector<ResultTimeReaderScript>& r) {
    r.field("M", &ResultTimeReaderScript::M).field("S", &ResultTimeReaderScript::S);
  }
};
