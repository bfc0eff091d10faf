#pragma once
// Runs an endless stage: the distance from the camera, the run's level, the stage's best and
// the ground segments generated ahead of the camera. One per endless scene.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace zop {
class Text;
}

class EndlessManagerScript final : public zop::Component {
 public:
  static constexpr float kOffsetX = 14.06f;  ///< camera x where a horizontal run starts
  static constexpr float kOffsetY = 6.06f;   ///< camera y where a vertical run starts
  static constexpr float kSpawnAhead = 35;   ///< a segment is added this close to the ground's end

  bool 縦向き = false;
  int levelUpLength = 250;
  zop::CompRef<zop::Text> debug;
  bool Debug = false;
  zop::CompRef<zop::Text> Score;
  zop::CompRef<zop::Text> ResultScore;
  zop::CompRef<zop::Text> HiScore;
  zop::CompRef<zop::Text> LEVEL;
  zop::EntityRef Result;
  static inline float MainCameraX = 0;
  static inline float LastGroundY = 0;
  int Next = 0;
  std::vector<zop::TemplateRef> EndlessGround;
  std::vector<float> EndlessGroundWidth;
  zop::EntityRef mainCamera;
  float 次X座標 = 50;
  static inline float 到達距離 = 0;
  float 最高距離 = 0;
  static inline int Level = 0;
  int このシーンのレベル = 1;
  static inline int ThisStageLevel = 1;
  int 初期プレハブの種類 = 0;
  int 種類増加変位 = 0;
  int プレハブの種類 = 0;

  void start() override;
  void update() override;

  /// Metres for a camera offset: offset × 7.5 rounded half to even, over 10.
  static float distanceFor(float cameraOffset);
  /// Whole levels in `metres`, toward zero; 0 when `levelUpLength` is 0.
  static int levelFor(float metres, int levelUpLength);
  /// "12.3m".
  static std::string metres(float m);

  static void reflect(zop::Reflector<EndlessManagerScript>& r);

 private:
  size_t templateCount() const;
  void showTexts(float d);
  void showDebug();
  void spawnAhead();
};
