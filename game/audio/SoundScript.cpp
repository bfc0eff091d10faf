/*
 * Runs one piece of music as a two-state machine polled every frame: one is true while the piece
 * may start and false once it has been started. update compares the active scene with the start
 * names first and the end names after, then looks at the game over scene and the orb. Every stop
 * goes through stopPiece, which makes the piece free to start again. In a scene that is in neither
 * list a started piece simply plays on across the load.
 */
#include "game/audio/SoundScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"
#include "game/stage/OrbScript.h"

using namespace zop;

void SoundScript::reflect(Reflector<SoundScript>& r) {
  r.field("DontDestroyEnabled", &SoundScript::DontDestroyEnabled)
      .field("LEVEL", &SoundScript::LEVEL)
      .field("stage1", &SoundScript::stage1)
      .field("LEVELSTART", &SoundScript::LEVELSTART)
      .field("LEVELSTART1", &SoundScript::LEVELSTART1)
      .field("LEVELSTART2", &SoundScript::LEVELSTART2)
      .field("LEVELSTART3", &SoundScript::LEVELSTART3)
      .field("LEVELSTART4", &SoundScript::LEVELSTART4)
      .field("LEVELSTART5", &SoundScript::LEVELSTART5)
      .field("LEVELSTART6", &SoundScript::LEVELSTART6)
      .field("LEVELSTART7", &SoundScript::LEVELSTART7)
      .field("LEVELSTART8", &SoundScript::LEVELSTART8)
      .field("LEVELSTART9", &SoundScript::LEVELSTART9)
      .field("LEVELSTART10", &SoundScript::LEVELSTART10)
      .field("LEVELSTART11", &SoundScript::LEVELSTART11)
      .field("LEVELSTART12", &SoundScript::LEVELSTART12)
      .field("LEVELSTART13", &SoundScript::LEVELSTART13)
      .field("LEVELSTART14", &SoundScript::LEVELSTART14)
      .field("LEVELSTART15", &SoundScript::LEVELSTART15)
      .field("LEVELCHANGESTART", &SoundScript::LEVELCHANGESTART)
      .field("LEVELEND1", &SoundScript::LEVELEND1)
      .field("LEVELEND2", &SoundScript::LEVELEND2)
      .field("LEVELEND3", &SoundScript::LEVELEND3)
      .field("LEVELEND4", &SoundScript::LEVELEND4)
      .field("LEVELEND5", &SoundScript::LEVELEND5)
      .field("LEVELEND6", &SoundScript::LEVELEND6)
      .field("LEVELEND7", &SoundScript::LEVELEND7)
      .field("LEVELEND8", &SoundScript::LEVELEND8)
      .field("LEVELEND9", &SoundScript::LEVELEND9)
      .field("LEVELEND10", &SoundScript::LEVELEND10)
      .field("LEVELEND11", &SoundScript::LEVELEND11)
      .field("LEVELEND12", &SoundScript::LEVELEND12)
      .field("LEVELEND13", &SoundScript::LEVELEND13)
      .field("loop", &SoundScript::loop)
      .field("loopstart", &SoundScript::loopstart)
      .field("loopfinish", &SoundScript::loopfinish)
      .field("timenow", &SoundScript::timenow)
      .field("one", &SoundScript::one)
      .field("Name", &SoundScript::Name);
}

// The referenced source wins; the entity's own is the fallback and may be null, which both callers
// check.
AudioSource* SoundScript::source() const {
  if (AudioSource* s = LEVEL.get()) return s;
  return get<AudioSource>();
}

bool SoundScript::startsIn(const std::string& scene) const {
  // Unused name slots are empty strings and are skipped, so they can't match an empty scene name.
  for (const std::string* n : {&LEVELSTART, &LEVELSTART1, &LEVELSTART2, &LEVELSTART3, &LEVELSTART4,
                               &LEVELSTART5, &LEVELSTART6, &LEVELSTART7, &LEVELSTART8, &LEVELSTART9,
                               &LEVELSTART10, &LEVELSTART11, &LEVELSTART12, &LEVELSTART13, &LEVELSTART14,
                               &LEVELSTART15})
    if (!n->empty() && *n == scene) return true;
  return false;
}

bool SoundScript::endsIn(const std::string& scene) const {
  for (const std::string* n : {&LEVELEND1, &LEVELEND2, &LEVELEND3, &LEVELEND4, &LEVELEND5, &LEVELEND6,
                               &LEVELEND7, &LEVELEND8, &LEVELEND9, &LEVELEND10, &LEVELEND11, &LEVELEND12,
                               &LEVELEND13})
    if (!n->empty() && *n == scene) return true;
  return false;
}

void SoundScript::start() {
  // Name and one are reflected fields, so these two lines replace whatever values the scene data
  // gave them.
  Name = savekeys::playerName(world().prefs());
  one = true;
  if (DontDestroyEnabled) entity().keepAcrossLoads();
  // The device repeats the section itself, sample-exact; the check in update stays for a
  // section that runs past the end of the clip.
  AudioSource* s = source();
  // One sample is about 0.00002 s, so for a 60 s clip a loopfinish of 60.00001 still counts as
  // inside it, while 60.1 doesn't.
  constexpr float kSample = 1.0f / 44100;  // a section ending with its clip may round past it
  if (s && loop && loopfinish > loopstart && loopfinish <= s->clipLength() + kSample) {
    s->loop = true;
    s->setLoopSection(loopstart, loopfinish);
  }
}

// Stop and flag belong together: stopping the source without setting one would keep the piece from
// ever starting again.
void SoundScript::stopPiece(AudioSource& s) {
  s.Stop();
  one = true;
}

void SoundScript::update() {
  AudioSource* s = source();
  if (!s) return;
  const std::string& scene = world().scenes().activeScene();

  timenow = s->time();
  // timenow isn't read again after the jump, so it shows the position before it until the next
  // frame.
  if (loop && timenow >= loopfinish) s->setTime(loopstart);

  // While an orb is touched the piece would be stopped again in this same frame (below), so it
  // is not started at all.
  const bool opens = startsIn(scene) || (!LEVELCHANGESTART.empty() && scene == LEVELCHANGESTART && OrbScript::actcomp);
  // one keeps Play from being called again in every frame spent in an opening scene. A piece that
  // runs out by itself leaves one false, so it stays silent until one of the stops below has freed
  // it.
  if (opens && one && Name != savekeys::kNameSkippingMusicSwitch && !OrbScript::touched) {
    Name = savekeys::playerName(world().prefs());
    s->Play();
    one = false;
  }

  // These checks follow the start, so a scene named as both a start and an end would start and
  // stop the piece in every frame.
  if (!one) {
    if (stage1 && (scene == "L21" || scene == "L31" || scene == "L41")) stopPiece(*s);
    else if (endsIn(scene)) stopPiece(*s);
  }
  if (scene == "gameover" && !one) {
    Name = savekeys::playerName(world().prefs());
    stopPiece(*s);
  }
  // Not guarded by one: the stop is repeated for as long as the orb is touched, and afterwards the
  // piece is free to start again.
  if (OrbScript::touched) stopPiece(*s);
}

ZOP_COMPONENT(SoundScript)
