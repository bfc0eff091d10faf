#include "game/stage/door1script.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "game/enemies/ArraiHontaiScript.h"
#include "game/enemies/Enemy1Script.h"
#include "game/enemies/EnemyBoss3Script.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/player/Player.h"

using namespace zop;

void door1script::start() {
  renderer = get<Sprite>();
  if (semiboss) show(false);
  if (!Player)
    if (Entity* hero = world().findWithTag("Player")) Player = hero->ref();
  if (Entity* hero = Player.get()) player = CompRef<::Player>(hero->get<::Player>());
}

void door1script::show(bool open) {
  // "UI" is out of the hero's reach; "move" is an open door.
  int l = layerByName(open ? "move" : "UI");
  if (l >= 0) entity().setLayer(l);
  if (renderer) renderer->color = {1, 1, 1, open ? 1.0f : 0.0f};
}

void door1script::update() {
  if (semiboss && (EnemyBoss3Script::SEMIBOSSbreak || ArraiHontaiScript::SEMIBOSSbreak || Enemy1Script::SEMIBOSSbreak))
    show(true);
}

bool door1script::opensOnContact() const {
  // Phones and the Joy-Con have no up to hold: walking in is the way through.
  return autoload || OS::And || savekeys::softKey(world().prefs()) == 2;
}

void door1script::triggerStay(const Contact& c) {
  if (c.otherTag != "Player" || count == 1) return;
  if (world().input().axis("Vertical") != 1 && !opensOnContact()) return;
  if (::Player* hero = player.get()) hero->DemoMove(0, false, false, true);
  if (fadein)
    if (Entity* f = world().spawn(fadein, transform().position(), transform().rotation())) fade_ = f->ref();
  startRoutine(Load());
  count = 1;
}

Routine door1script::Load() {
  co_await seconds(kLoadDelay);
  async = world().scenes().loadInBackground(target());
  while (async && !async->done()) co_await nextFrame();
  if (async && !async->failed()) co_return;
  // No such scene: the door stays shut, but the hero is not left frozen behind a black screen.
  log("door: no scene '" + target() + "' to go to");
  if (::Player* hero = player.get()) hero->DemoMove(0, false, false, false);
  if (Entity* f = fade_.get()) world().destroy(*f);
}

ZOP_COMPONENT(door1script)
