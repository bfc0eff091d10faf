#include "game/endless/EndlessManagerScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

namespace {
// Floats as the read-out has always shown them: the shortest text that reads back the same.
std::string general(float v) {
  // The shortest form of a float fits easily in 32 characters, so the conversion result needs no
  // error check.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

void setText(const CompRef<Text>& t, std::string s) {
  if (Text* text = t.get()) text->text = std::move(s);
}
}  // namespace

float EndlessManagerScript::distanceFor(float cameraOffset) {
  const float product = cameraOffset * 7.5f;
  float rounded = std::round(product);
  // std::round takes ties away from zero; the distance takes them to the even neighbour.
  if (std::fabs(product - std::trunc(product)) == 0.5f) rounded = 2.0f * std::round(product / 2.0f);
  // Rounding just short of the start gives -0, which would be shared and printed with its sign.
  return rounded == 0 ? 0.0f : rounded / 10.0f;
}

int EndlessManagerScript::levelFor(float metres, int levelUpLength) {
  if (levelUpLength == 0) return 0;
  const float level = metres / static_cast<float>(levelUpLength);
  // A stage's odd camera or length can give a level no int holds (or none at all).
  if (std::isnan(level)) return 0;
  return static_cast<int>(std::clamp(level, -1e9f, 1e9f));
}

std::string EndlessManagerScript::metres(float m) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1fm", static_cast<double>(m));
  // A distance that rounds to zero reads 0.0m, not -0.0m.
  return std::strcmp(buf, "-0.0m") == 0 ? std::string("0.0m") : std::string(buf);
}

size_t EndlessManagerScript::templateCount() const {
  return std::min(EndlessGround.size(), EndlessGroundWidth.size());
}

void EndlessManagerScript::start() {
  ThisStageLevel = このシーンのレベル;
  // Statics outlive the scene, so the height left by an earlier run has to be reset before this
  // run's segments read it.
  LastGroundY = 0;
  PreferenceStore& prefs = world().prefs();
  // Done before the best is read, so a debug run begins with its record cleared.
  if (Debug) savekeys::setEndlessBest(prefs, ThisStageLevel, 0);
  最高距離 = savekeys::endlessBest(prefs, ThisStageLevel);
  setText(LEVEL, "LEVEL-" + std::to_string(ThisStageLevel));
  プレハブの種類 = 初期プレハブの種類;

  // Scene data that does not fit together is reported here once; the run then uses what fits.
  const std::string& who = entity().name();
  if (EndlessGround.size() != EndlessGroundWidth.size())
    logParts("EndlessManagerScript on ", who, ": ", EndlessGround.size(), " ground templates but ",
             EndlessGroundWidth.size(), " widths; using the first ", templateCount());
  if (templateCount() == 0) logParts("EndlessManagerScript on ", who, ": no ground templates; no ground is generated");
  if (初期プレハブの種類 <= 0 && 種類増加変位 <= 0)
    logParts("EndlessManagerScript on ", who, ": no template kinds; the first template repeats");
  // Only reported here; spawnAhead does the reset to 0 when it first needs a template.
  if (Next < 0 || (templateCount() > 0 && static_cast<size_t>(Next) >= templateCount()))
    logParts("EndlessManagerScript on ", who, ": Next ", Next, " is past the templates; starting from 0");
  for (size_t i = 0; i < EndlessGround.size(); ++i)
    if (!EndlessGround[i]) logParts("EndlessManagerScript on ", who, ": ground template ", i, " is not set; skipped");
}

void EndlessManagerScript::update() {
  Entity* cam = mainCamera.get();
  if (cam) {
    Vec3 p = cam->transform().position();
    // Without a camera the last offset stays, and distance and level with it. In a vertical stage
    // progress is measured along y.
    MainCameraX = 縦向き ? p.y - kOffsetY : p.x - kOffsetX;
  }
  const float d = distanceFor(MainCameraX);
  到達距離 = d;
  // The record is stored as soon as it is beaten, not at the end of the run, and before showTexts
  // so the high score shows the new value in the same frame.
  if (d > 最高距離) {
    最高距離 = d;
    savekeys::setEndlessBest(world().prefs(), ThisStageLevel, d);
  }
  showTexts(d);

  Level = levelFor(d, levelUpLength);
  const int count = static_cast<int>(templateCount());
  // Starting with 2 kinds and adding 1 per level, level 3 gives 5, held to 4 when there are 4
  // templates. Once the count is reached the number is left alone, so it does not shrink again.
  if (プレハブの種類 < count) プレハブの種類 = std::clamp(初期プレハブの種類 + 種類増加変位 * Level, 0, count);
  // Runs before spawnAhead, so Next is shown as the template about to be placed.
  if (Debug) showDebug();
  // At most one segment per update; if the camera is further ahead, the following updates catch up
  // one by one.
  if (MainCameraX > 次X座標 - kSpawnAhead) spawnAhead();
}

void EndlessManagerScript::showTexts(float d) {
  setText(Score, metres(d));
  setText(ResultScore, "YOUR SCORE：" + metres(d));
  setText(HiScore, metres(最高距離));
}

void EndlessManagerScript::showDebug() {
  setText(debug, "DEBUG UI\nNOW CAMERA x = " + general(MainCameraX) + "\nLAST GROUND y = " + general(LastGroundY) +
                     "\nNEXT PREFAB = " + std::to_string(Next) + "\nLEVEL = " + std::to_string(Level) +
                     "\n種類 = " + std::to_string(プレハブの種類));
}

void EndlessManagerScript::spawnAhead() {
  const int count = static_cast<int>(templateCount());
  // Besides having nothing to spawn, a count of 0 would make the index below invalid and give
  // std::clamp an upper bound under its lower one.
  if (count == 0) return;
  if (Next < 0 || Next >= count) Next = 0;
  const Vec3 at = 縦向き ? Vec3{0, 次X座標, 0} : Vec3{次X座標, 0, 0};
  // An unset template spawns nothing, yet its width is still added below, leaving a gap of that
  // length.
  if (const TemplateRef& t = EndlessGround[static_cast<size_t>(Next)])
    world().spawn(t, at, transform().rotation());
  // A width that is not positive would pile every later segment on this spot.
  float width = EndlessGroundWidth[static_cast<size_t>(Next)];
  // Written as a negated test so that a NaN width is replaced by 1 as well.
  if (!(width > 0)) width = 1;
  // Moves the edge that update compares with the camera, so this position is not filled twice.
  次X座標 += width;
  // With no kinds unlocked the first template is the only one; kinds past the list are not drawn.
  Next = world().random().range(0, std::clamp(プレハブの種類, 1, count));
}

void EndlessManagerScript::reflect(Reflector<EndlessManagerScript>& r) {
  r.field("縦向き", &EndlessManagerScript::縦向き)
      .field("levelUpLength", &EndlessManagerScript::levelUpLength)
      .field("debug", &EndlessManagerScript::debug)
      .field("Debug", &EndlessManagerScript::Debug)
      .field("Score", &EndlessManagerScript::Score)
      .field("ResultScore", &EndlessManagerScript::ResultScore)
      .field("HiScore", &EndlessManagerScript::HiScore)
      .field("LEVEL", &EndlessManagerScript::LEVEL)
      .field("Result", &EndlessManagerScript::Result)
      .field("Next", &EndlessManagerScript::Next)
      .field("EndlessGround", &EndlessManagerScript::EndlessGround)
      .field("EndlessGroundWidth", &EndlessManagerScript::EndlessGroundWidth)
      .field("mainCamera", &EndlessManagerScript::mainCamera)
      .field("次X座標", &EndlessManagerScript::次X座標)
      .field("最高距離", &EndlessManagerScript::最高距離)
      .field("このシーンのレベル", &EndlessManagerScript::このシーンのレベル)
      .field("初期プレハブの種類", &EndlessManagerScript::初期プレハブの種類)
      .field("種類増加変位", &EndlessManagerScript::種類増加変位)
      .field("プレハブの種類", &EndlessManagerScript::プレハブの種類);
}

ZOP_COMPONENT(EndlessManagerScript)
ZOP_STATIC(EndlessManagerScript, MainCameraX)
ZOP_STATIC(EndlessManagerScript, LastGroundY)
ZOP_STATIC(EndlessManagerScript, 到達距離)
ZOP_STATIC(EndlessManagerScript, Level)
ZOP_STATIC(EndlessManagerScript, ThisStageLevel)
