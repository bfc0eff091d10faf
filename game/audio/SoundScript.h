#pragma once
// One piece of level music. It lives across scene loads, starts its piece in the scenes that
// open its level or act, stops it in the scenes that end it, on a game over and when a goal orb
// is touched, and can repeat a section of the piece. A player named "HushM" hears none.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

class SoundScript final : public zop::Component {
 public:
  bool DontDestroyEnabled = true;
  zop::CompRef<zop::AudioSource> LEVEL;  ///< plays the piece; the entity's own when unset
  bool stage1 = false;                   ///< a first-level piece: stops in L21, L31 and L41
  std::string LEVELSTART, LEVELSTART1, LEVELSTART2, LEVELSTART3, LEVELSTART4, LEVELSTART5,
      LEVELSTART6, LEVELSTART7, LEVELSTART8, LEVELSTART9, LEVELSTART10, LEVELSTART11, LEVELSTART12,
      LEVELSTART13, LEVELSTART14, LEVELSTART15;
  std::string LEVELCHANGESTART;  ///< starts again here once an act is complete
  std::string LEVELEND1, LEVELEND2, LEVELEND3, LEVELEND4, LEVELEND5, LEVELEND6, LEVELEND7, LEVELEND8,
      LEVELEND9, LEVELEND10, LEVELEND11, LEVELEND12, LEVELEND13;
  bool loop = false;
  float loopstart = 0;   ///< seconds: where the loop jumps back to
  float loopfinish = 60; ///< seconds: where it jumps back from
  float timenow = 0;     ///< the play position
  bool one = true;       ///< stopped, and free to start
  std::string Name;      ///< the stored player name

  void start() override;
  void update() override;

  /// True when `scene` is one of the sixteen start names.
  bool startsIn(const std::string& scene) const;
  /// True when `scene` is one of the thirteen end names.
  bool endsIn(const std::string& scene) const;

  static void reflect(zop::Reflector<SoundScript>& r);

 private:
  zop::AudioSource* source() const;
  void stopPiece(zop::AudioSource& s);
};
