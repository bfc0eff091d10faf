#pragma once
// A physics body: moves its entity by velocity, gravity and forces. The entity's colliders (and
// those of descendants without a body of their own) make up its shape. Moving the transform
// from game code teleports the body; a body whose entity is the child of a moving entity moves
// with it, then adds its own velocity.
#include <cstdint>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;

namespace zop {

/// Body kinds in data: "dynamic", "kinematic", "static", or 0, 1, 2.
template <>
struct FieldTraits<BodyType> {
  static const char* name() { return "body type"; }
  static ValueSetter<BodyType> compile(const nlohmann::json& j, FieldContext&);
  static nlohmann::json toJson(BodyType t);
};

class PhysicsWorld;
class Collider;

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  BodyType bodyType() const { return bodyType_; }
  void setBodyType(BodyType t);
  /// Mass in game units (> 0); the shape's extent does not change it.
  float mass() const { return mass_; }
  void setMass(float m);
  /// Multiplies the world's gravity (0, -9.81) for this body; negative makes it rise.
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float s);
  /// Velocity lost per second, as Box2D's linear damping.
  float linearDrag() const { return linearDrag_; }
  void setLinearDrag(float d);
  /// Keeps the body from turning.
  bool fixedRotation() const { return fixedRotation_; }
  void setFixedRotation(bool on);

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  /// The body's own code drives its velocity in the coming step: what it touches takes no
  /// friction off it then. Lapses after that step, so a body left alone stops by friction.
  void steerThisStep() { steered_ = true; }
  bool steered() const { return steered_; }
  /// Adds a force (see ForceMode). Only dynamic bodies respond.
  void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
  /// The body's world position: its entity's, as of the last step or teleport.
  Vec2 position() const;
  /// Whether the body is in the simulation now.
  bool simulated() const { return body_ != nullptr; }

  static void reflect(Reflector<Rigidbody>& r) {
    r.field("bodyType", &Rigidbody::bodyType_)
        .field("mass", &Rigidbody::mass_)
        .field("gravityScale", &Rigidbody::gravityScale_)
        .field("linearDrag", &Rigidbody::linearDrag_)
        .field("fixedRotation", &Rigidbody::fixedRotation_)
        .field("velocity", &Rigidbody::velocity_);
  }

 private:
  friend class PhysicsWorld;
  BodyType bodyType_ = BodyType::Dynamic;
  float mass_ = 1;
  float gravityScale_ = 1;
  float linearDrag_ = 0;
  bool fixedRotation_ = false;
  bool steered_ = false;  // until the end of the coming step
  Vec2 velocity_;  // kept current after every step so data reads see it

  PhysicsWorld* physics_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider*> colliders_;  // attached now
  Vec2 pendingForce_;                 // added before the body existed
  // The pose last written to or read from the transform, to tell game-code moves apart.
  uint32_t syncedVersion_ = 0;
  Vec2 syncedPosition_;
  float syncedRotation_ = 0;
  Vec2 syncedScale_{1, 1};
  float bodyAngle_ = 0;  // radians, as last written to the transform
  // The parent's pose when the step began, to carry the body along with it.
  Vec2 parentPosition_;
  float parentRotation_ = 0;
  uint32_t slot_ = UINT32_MAX;   // its place in the world's list of simulated bodies
  uint32_t queue_ = UINT32_MAX;  // its place in the world's queue of bodies to make
  uint32_t index_ = UINT32_MAX;  // its place in the world's list of known components
};

}  // namespace zop
