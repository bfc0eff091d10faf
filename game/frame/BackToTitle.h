#pragma once
// The title the menus lead back to. Each title variant marks itself (`here`), and the menus' back
// buttons return to the one the player last saw, so a player on the cleared or the debug title
// stays there.
#include <string>

#include "engine/core/Reflect.h"

class BackToTitle final : public zop::Component {
 public:
  bool here = false;  ///< this scene is a title

  static inline std::string title = "Title";

  void start() override;
  void StringArgFunction();

  static void reflect(zop::Reflector<BackToTitle>& r) {
    r.field("here", &BackToTitle::here).call("StringArgFunction", &BackToTitle::StringArgFunction);
  }
};
