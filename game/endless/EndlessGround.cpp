/*
 * Shapes one segment when it starts and destroys it once the camera is far enough past. The walk
 * begins at the static LastGroundY and writes its last height back there, so segments join up only
 * if they start in the order they lie. Level and MainCameraX come from EndlessManagerScript, which
 * sets them in its update.
 */
#include "game/endless/EndlessGround.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/endless/EndlessManagerScript.h"

using namespace zop;

namespace {
// Colliders without a body stay where they were placed until told: a moved piece tells its own.
void refreshColliders(Entity& e) {
  for (auto& c : e.components())
    if (auto* col = dynamic_cast<Collider*>(c.get())) col->refresh();
  // Goes down the whole tree, because moving a piece also moves the colliders of its children.
  for (Transform* child : e.transform().children()) refreshColliders(child->entity());
}
}  // namespace

// From 3 a step of 2.5 with an upper limit of 5 gives 5, not 5.5. The next step starts from the
// held value, so the excess is not carried on.
float EndlessGround::walk(float height, float step, float lower, float upper) {
  height += step;
  if (height >= upper) height = upper;
  if (height <= lower) height = lower;
  return height;
}

void EndlessGround::start() {
  現在の高さ = EndlessManagerScript::LastGroundY;
  for (const EntityRef& ref : 地面) {
    変位 = world().random().range(最大変位下, 最大変位上);
    現在の高さ = walk(現在の高さ, 変位, 生成下限, 生成上限);
    // The step counts even when the piece is missing, so the pieces after it continue from the new
    // height.
    if (Entity* piece = ref.get()) place(*piece);
  }
  if (敵.size() != 敵LEVEL.size())
    logParts("EndlessGround on ", entity().name(), ": ", 敵.size(), " enemies but ", 敵LEVEL.size(),
             " enemy levels; only the first ", std::min(敵.size(), 敵LEVEL.size()), " are checked");
  const size_t checked = std::min(敵.size(), 敵LEVEL.size());
  // An enemy stays when its level equals the current one: at Level 2, level 2 remains and level 3
  // is destroyed.
  for (size_t i = 0; i < checked; ++i)
    if (敵LEVEL[i] > EndlessManagerScript::Level)
      if (Entity* foe = 敵[i].get()) world().destroy(*foe);
  EndlessManagerScript::LastGroundY = 現在の高さ;
}

void EndlessGround::place(Entity& piece) {
  Transform& t = piece.transform();
  const Vec3 p = t.position();
  // In a vertical stage the walked value is the x position and y is kept; z becomes 0 either way.
  t.setPosition(縦向き ? Vec3{現在の高さ, p.y, 0} : Vec3{p.x, 現在の高さ, 0});
  refreshColliders(piece);
}

void EndlessGround::update() {
  const Vec3 p = transform().position();
  // A segment at 50 goes once MainCameraX passes 150, measured along y in a vertical stage.
  if (EndlessManagerScript::MainCameraX > (縦向き ? p.y : p.x) + kRemoveBehind) world().destroy(entity());
}

void EndlessGround::reflect(Reflector<EndlessGround>& r) {
  r.field("縦向き", &EndlessGround::縦向き)
      .field("生成下限", &EndlessGround::生成下限)
      .field("生成上限", &EndlessGround::生成上限)
      .field("最大変位上", &EndlessGround::最大変位上)
      .field("最大変位下", &EndlessGround::最大変位下)
      .field("変位", &EndlessGround::変位)
      .field("地面", &EndlessGround::地面)
      .field("敵", &EndlessGround::敵)
      .field("敵LEVEL", &EndlessGround::敵LEVEL)
      .field("現在の高さ", &EndlessGround::現在の高さ)
      .field("消す", &EndlessGround::消す);
}

ZOP_COMPONENT(EndlessGround)
