#pragma once
// The continue screen: resume from the continue point, continue from the retry point, give up,
// or go to the title.
#include <string>

#include "engine/core/Reflect.h"

class LoadContinueScript final : public zop::Component {
 public:
  std::string Name;
  std::string Level;
  int シーン遷移 = 0;
  bool seeingAds = false;

  void start() override;
  void update() override;
  /// 0 give up, 1 resume, 2 to the title, 4 continue from the retry point, 6 to the continue screen.
  void StringArgFunction(int a);

  static void reflect(zop::Reflector<LoadContinueScript>& r) {
    r.field("Name", &LoadContinueScript::Name)
        .field("Level", &LoadContinueScript::Level)
        .field("シーン遷移", &LoadContinueScript::シーン遷移)
        .field("seeingAds", &LoadContinueScript::seeingAds)
        .call("StringArgFunction", &LoadContinueScript::StringArgFunction);
  }

 private:
  bool debugPlayer() const;
};
