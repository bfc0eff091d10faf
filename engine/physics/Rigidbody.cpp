/*
 * Keeps each setting in a field and, while a Box2D body exists, passes changes on to it. Without a
 * body the setters only store, and reads fall back to the stored velocity and the transform.
 * Changes that touch mass also go through the physics world's applyMass. Numbers a setter refuses
 * leave the old value standing.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"

namespace zop {

ValueSetter<BodyType> FieldTraits<BodyType>::compile(const nlohmann::json& j, FieldContext&) {
  BodyType t;
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s == "dynamic") t = BodyType::Dynamic;
    else if (s == "kinematic") t = BodyType::Kinematic;
    else if (s == "static") t = BodyType::Static;
    else throw LoadError("body type must be dynamic, kinematic or static, not '" + s + "'");
  } else if (j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() <= 2) {
    t = static_cast<BodyType>(j.get<int>());
  } else {
    throw LoadError("body type must be dynamic, kinematic or static (or 0, 1, 2)");
  }
  // Parsing and its errors are over by now; the setter only copies the parsed value.
  return [t](BodyType& f, const IdScope&) { f = t; };
}

nlohmann::json FieldTraits<BodyType>::toJson(BodyType t) {
  switch (t) {
    case BodyType::Kinematic: return "kinematic";
    case BodyType::Static: return "static";
    default: return "dynamic";
  }
}

Rigidbody::~Rigidbody() {
  // The world keeps raw pointers to this object in its lists, so they must go first.
  if (physics_) physics_->forget(*this);
}

void Rigidbody::setBodyType(BodyType t) {
  bodyType_ = t;
  if (!body_) return;
  body_->SetType(t == BodyType::Kinematic ? b2_kinematicBody : t == BodyType::Static ? b2_staticBody : b2_dynamicBody);
  // SetType makes Box2D recompute mass from the fixtures, so mass_ has to be applied again.
  physics_->applyMass(*this);
}

void Rigidbody::setMass(float m) {
  // addForce divides by the mass, so zero is refused here.
  if (!(m > 0) || !std::isfinite(m)) {
    logParts("entity ", entity().name(), ": Rigidbody mass ", m, " is not above 0; kept ", mass_);
    return;
  }
  mass_ = m;
  if (body_) physics_->applyMass(*this);
}

void Rigidbody::setGravityScale(float s) {
  if (!std::isfinite(s)) return;
  gravityScale_ = s;
  if (body_) body_->SetGravityScale(s);
}

void Rigidbody::setLinearDrag(float d) {
  if (!(d >= 0) || !std::isfinite(d)) return;
  linearDrag_ = d;
  if (body_) body_->SetLinearDamping(d);
}

void Rigidbody::setFixedRotation(bool on) {
  fixedRotation_ = on;
  if (!body_) return;
  body_->SetFixedRotation(on);
  // SetFixedRotation resets the mass data too.
  physics_->applyMass(*this);
}

Vec2 Rigidbody::velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody::setVelocity(Vec2 v) {
  if (!geometry::finite(v)) return;
  velocity_ = v;
  if (!body_) return;
  body_->SetLinearVelocity({v.x, v.y});
  // SetLinearVelocity wakes a body only for a non-zero velocity; this covers zero as well.
  body_->SetAwake(true);
}

// Before the body exists, an impulse turns into velocity at once, using the current mass: (6, 0)
// on mass 2 adds (3, 0). Plain forces add up undivided.
void Rigidbody::addForce(Vec2 f, ForceMode mode) {
  if (!geometry::finite(f) || bodyType_ != BodyType::Dynamic) return;
  if (body_) {
    if (mode == ForceMode::Impulse) body_->ApplyLinearImpulseToCenter({f.x, f.y}, true);
    else body_->ApplyForceToCenter({f.x, f.y}, true);
    return;
  }
  // Not in the world yet: keep it for the body's first step.
  if (mode == ForceMode::Impulse) velocity_ += f / mass_;
  else pendingForce_ += f;
}

Vec2 Rigidbody::position() const {
  if (!body_) return transform().position().xy();
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

}  // namespace zop

ZOP_COMPONENT_NAMED(zop::Rigidbody, "Rigidbody")
