#pragma once
// One generated ground segment of an endless stage: its pieces take a bounded random walk of
// heights (of side offsets in a vertical stage) that continues from the segment before, its
// enemies stay only from their level on, and it removes itself far behind the camera.
#include <vector>

#include "engine/core/Reflect.h"

class EndlessGround final : public zop::Component {
 public:
  static constexpr float kRemoveBehind = 100;  ///< units behind the offset camera

  bool 縦向き = false;
  float 生成下限 = 0;
  float 生成上限 = 0;
  float 最大変位上 = 0;
  float 最大変位下 = 0;
  float 変位 = 0;
  std::vector<zop::EntityRef> 地面;
  std::vector<zop::EntityRef> 敵;
  std::vector<int> 敵LEVEL;
  float 現在の高さ = 0;
  bool 消す = true;

  void start() override;
  void update() override;

  /// One step of the walk: `height` + `step`, held inside [lower, upper] (upper tested first).
  static float walk(float height, float step, float lower, float upper);

  static void reflect(zop::Reflector<EndlessGround>& r);

 private:
  void place(zop::Entity& piece);
};
