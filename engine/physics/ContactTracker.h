#pragma once
// Turns Box2D's touching contacts into the game's begin / stay / end callbacks, per pair of
// colliders (a merged scenery run counts as the blocks it holds). Begins and ends of a step
// come first, in the order the pairs were first met, then stays for pairs that were already
// touching. Only live, active entities hear anything; an end reaches the side that is left when
// the other was destroyed, with `other` null then.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Entity.h"

namespace zop {
class Collider;
}

class b2World;
class b2Contact;
class b2Fixture;
struct b2WorldManifold;

namespace zop::physics {

struct FixtureOwner;

class ContactTracker {
 public:
  ContactTracker();
  /// Reads the touching contacts after a step and reports what changed.
  void afterStep(b2World& world);
  /// Pairs touching as of the last step.
  size_t pairCount() const { return pairs_.size(); }

 private:
  struct Side {
    uint32_t party = 0;
    Entity* entity = nullptr;
    Entity* body = nullptr;  // the entity of the Rigidbody it rides, when that is another entity
  };
  struct Pair {
    uint64_t key = 0;
    Side a, b;  // pointers are good for the step in which the pair was last seen
    EntityRef refA, refB, refBodyA, refBodyB;
    std::string tagA, tagB;
    int layerA = 0, layerB = 0;
    Vec2 point, normal, relative;  // normal from a to b; relative = velocity of b minus a
    bool trigger = false, fresh = true;
    uint32_t seen = 0;
  };
  enum class Phase { Begin, Stay, End };

  void collect(b2Contact& c);
  void sidesOf(const FixtureOwner& own, b2Fixture& other, const b2WorldManifold& wm, int points,
               std::vector<Side>& out);
  void record(const Side& a, const Side& b, bool trigger, Vec2 point, Vec2 normal, Vec2 relative);
  void report(Pair& p, Phase phase);
  static void deliver(Entity* to, Phase phase, bool trigger, const Contact& c);
  static bool listens(const Entity* e, bool trigger);

  // Pair keys to places in pairs_: open addressing, so steps that meet new pairs allocate
  // nothing. Key 0 marks a free slot (party ids start at 1).
  uint32_t* findSlot(uint64_t key);
  void reindex();

  std::vector<Pair> pairs_;
  std::vector<uint64_t> keys_;
  std::vector<uint32_t> places_;
  std::vector<Side> sidesA_, sidesB_;
  std::vector<Collider*> members_;
  uint32_t stamp_ = 0;
};

}  // namespace zop::physics
