/*
 * Moves the camera once per physics step, each axis either auto-scrolling or following.
 * Auto-scroll wins when both are on, and it ignores the bounds. A follow step is a fraction of the
 * hero's distance outside the dead band, so it grows from zero at the band's edge and the camera
 * closes in smoothly.
 */
#include "game/player/PlayerCamera.h"

#include "engine/core/Entity.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/frame/CallStage1Script.h"
#include "game/player/Player.h"

using namespace zop;

bool PlayerCamera::easyWithoutAuto(const Player& p, bool debugSwitch) {
  return CallStage1Script::level == 0 && p.world().scenes().activeScene() != "L1000" && p.debug == debugSwitch;
}

void PlayerCamera::startRule(Player& p) {
  if (easyWithoutAuto(p, false)) {
    p.AUTO = false;
    p.TATEAUTO = false;
  }
}

// The bounds are tested before a move, so the camera may pass one by up to a step.
float PlayerCamera::verticalStep(float c, float h, float k, int low, int max) {
  // With c 10 and k 0 the band is 7 to 10: a hero at 12 gives -0.5, and step subtracts it, raising
  // the camera to 10.5.
  if (h > c - k && c < max) return (c - h - k) * 0.25f;
  if (h < c - 3 - k && c - 3 > low) return (c - h - 3 - k) * 0.25f;
  return 0;
}

float PlayerCamera::horizontalStep(float c, float x, float k, int low, int max) {
  if (x > c - 1 - k && c < max - 3) return (c - x - 1 - k) / 10;
  if (x < c - 2 - k && c > low + 3) return (c - x - 2 - k) / 10;
  return 0;
}

void PlayerCamera::step(Player& p) {
  Entity* cam = p.mainCamera.get();
  if (!cam) return;
  Transform& ct = cam->transform();
  Vec3 hero = p.transform().position();
  if (p.TATE || p.TATEAUTO) {
    Vec3 c = ct.position();
    if (p.TATEAUTO) {
      c.y += p.AUTOSPEED;
      // A fixed 1 marks scrolling; it is not the distance moved.
      Player::TATECHECK = 1;
    } else {
      float d = verticalStep(c.y, hero.y, p.cameraPosShifty, p.TATElow, p.TATEmax);
      Player::TATECHECK = d;
      c.y -= d;
    }
    ct.setPosition(c);
  }
  if (p.YOKO || p.AUTO) {
    Vec3 c = ct.position();
    if (p.AUTO) {
      c.x += p.AUTOSPEED;
      Player::YOKOCHECK = 1;
    } else {
      float d = horizontalStep(c.x, hero.x, p.cameraPosShiftx, p.YOKOlow, p.YOKOmax);
      Player::YOKOCHECK = d;
      c.x -= d;
    }
    ct.setPosition(c);
  }
}
