#pragma once
// Turns world-space shapes into fixtures on one body, leaving out (and counting) any shape that
// Box2D would reject.
#include <vector>

#include "engine/physics/FixtureOwner.h"
#include "engine/physics/ShapeSink.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace zop::physics {

struct Material {
  float friction = 0.4f;
  float bounciness = 0;
  bool trigger = false;
};

class FixtureBuilder final : public ShapeSink {
 public:
  FixtureBuilder(b2Body& body, FixtureOwner& owner, Material material, std::vector<b2Fixture*>& out)
      : body_(body), owner_(owner), material_(material), out_(out) {}

  void polygon(const Vec2* points, int count) override;
  void circle(Vec2 centre, float radius) override;
  void chain(const Vec2* points, int count) override;
  /// Shapes left out because they were degenerate, too small, too complex or not finite.
  int rejected() const { return rejected_; }

 private:
  Vec2 local(Vec2 world) const;
  void make(const b2Shape& shape);
  b2Body& body_;
  FixtureOwner& owner_;
  Material material_;
  std::vector<b2Fixture*>& out_;
  int rejected_ = 0;
};

/// Adds an unrotated box, given in the body's own coordinates; nullptr when it is too small or
/// not finite.
b2Fixture* addBox(b2Body& body, const Rect& local, FixtureOwner& owner, Material material);

}  // namespace zop::physics
