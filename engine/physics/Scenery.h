#pragma once
// Colliders without a body. They share a few static Box2D bodies (a fixture list is walked on
// removal, so each body holds a bounded number), and unrotated solid boxes of one row, layer and
// material merge into one fixture per unbroken run: a course of 12,000 blocks becomes a few
// dozen fixtures. A run keeps its members, so contacts and casts still name the block met.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/FixtureOwner.h"
#include "engine/physics/ShapeSink.h"

class b2Body;
class b2Fixture;
class b2World;

namespace zop {
class Collider;
}

namespace zop::physics {

struct RunKey {
  int layer;
  float y0, y1, friction, bounciness;
  bool operator==(const RunKey&) const = default;
  bool operator<(const RunKey& o) const;
};

struct RunMember {
  Collider* collider;
  float x0, x1;
};

struct Run {
  FixtureOwner owner;
  RunKey key{};
  float x0 = 0, x1 = 0, widest = 0;
  std::vector<RunMember> members;  // by x0
  b2Fixture* fixture = nullptr;
  size_t slot = 0;
  bool dirty = false;

  /// Appends the members whose span meets [a, b] (with a small tolerance).
  void membersIn(float a, float b, std::vector<Collider*>& out) const;
  /// The member whose span holds x, or the nearest one.
  Collider* memberAt(float x) const;
};

class Scenery {
 public:
  explicit Scenery(b2World& world) : world_(world) {}
  ~Scenery();
  Scenery(const Scenery&) = delete;
  Scenery& operator=(const Scenery&) = delete;

  /// Puts a collider into the world: now, or at the next flush when it joins a run.
  void place(Collider& c);
  /// Takes it out at once; its run is rebuilt at the next flush.
  void remove(Collider& c);
  /// Follows a layer change of the collider's entity.
  void relayer(Collider& c);
  /// Makes room for that many more places before the next flush.
  void reserve(size_t n) { batch_.reserve(batch_.size() + n); }
  /// Builds the runs of everything placed or changed since the last flush.
  void flush();
  bool needsFlush() const { return !batch_.empty() || !dirty_.empty(); }

  int runCount() const { return static_cast<int>(runs_.size()); }
  int bodyCount() const { return static_cast<int>(chunks_.size()); }

 private:
  struct Chunk {
    b2Body* body;
    int fixtures;
  };
  struct Box {
    Collider* collider;
    RunKey key;
    float x0, x1;
  };
  struct EndKey {
    RunKey key;
    float x;
    bool operator==(const EndKey&) const = default;
  };
  struct EndHash {
    size_t operator()(const EndKey& k) const;
  };

  Chunk& chunkWithRoom();
  Chunk& chunkOf(b2Fixture* f);
  void destroyFixture(b2Fixture* f);
  void dissolve(Run& r, std::vector<Box>& into);
  void removeRun(Run& r);
  void buildRun(std::vector<Box>::iterator first, std::vector<Box>::iterator last);

  b2World& world_;
  std::vector<Chunk> chunks_;
  std::vector<std::unique_ptr<Run>> runs_;
  std::vector<Box> batch_;
  std::vector<Run*> dirty_;
  std::unordered_map<EndKey, Run*, EndHash> leftEnds_, rightEnds_;
};

}  // namespace zop::physics
