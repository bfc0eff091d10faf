#pragma once
// The boss health bar: a bar 20 canvas units wide per hit point on a background 14 units wider,
// with a caption. Bosses size it when their scene starts and shrink it on every hit; a boss
// with no life left takes the whole bar off the screen.
#include "engine/core/Reflect.h"
#include "engine/ui/UiRect.h"

class EnemyHpUI final : public zop::Component {
 public:
  static constexpr float kUnitsPerHit = 20;
  static constexpr float kBarHeight = 87;
  static constexpr float kBackMargin = 14;
  static constexpr float kBackHeight = 100;

  zop::CompRef<zop::UiRect> rt;      ///< the bar; its own Rect when the scene sets none
  zop::CompRef<zop::UiRect> rtback;  ///< the background's Rect; found on `back` when unset
  zop::EntityRef back;               ///< the bar's background
  zop::EntityRef text;               ///< the bar's caption

  /// Sizes the bar and its background for a boss of `HPf` hit points.
  void SetUIdata(int HPf);
  /// Shows `HP` hit points left; 0 removes the background, the caption and the bar.
  void SendUIdata(int HP);

  static void reflect(zop::Reflector<EnemyHpUI>& r) {
    r.field("rt", &EnemyHpUI::rt)
        .field("rtback", &EnemyHpUI::rtback)
        .field("back", &EnemyHpUI::back)
        .field("text", &EnemyHpUI::text)
        .call("SetUIdata", &EnemyHpUI::SetUIdata)
        .call("SendUIdata", &EnemyHpUI::SendUIdata);
  }

 private:
  // Looked up on use: a boss may size the bar before the bar itself has started.
  zop::UiRect* bar();
  zop::UiRect* background();
};
