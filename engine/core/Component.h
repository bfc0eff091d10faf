#pragma once
// Base of every component. Member initialisers are the start values; every hook is optional.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Arg.h"
#include "engine/core/Contact.h"
#include "engine/core/Refs.h"
#include "engine/core/Routine.h"

namespace zop {

class Entity;
class World;
class Transform;
struct ComponentType;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Hooks. The runtime calls only those a class overrides.
  virtual void start() {}        ///< before the first frame the component lives in
  virtual void update() {}       ///< every frame
  virtual void physicsStep() {}  ///< every physics step
  virtual void activated() {}    ///< each time the entity becomes active (also when it is made active)
  virtual void contactBegin(const Contact&) {}
  virtual void contactStay(const Contact&) {}
  virtual void contactEnd(const Contact&) {}
  virtual void triggerBegin(const Contact&) {}
  virtual void triggerStay(const Contact&) {}
  virtual void triggerEnd(const Contact&) {}
  virtual void beforeDraw(Entity& /*camera*/) {}  ///< a camera is about to draw this entity
  virtual void leftView() {}                      ///< no camera draws it any more
  virtual void pointerDown(const PointerEvent&) {}
  virtual void pointerDrag(const PointerEvent&) {}
  virtual void pointerUp(const PointerEvent&) {}

  Entity& entity() const { return *entity_; }
  World& world() const;
  Transform& transform() const;
  const ComponentType& type() const { return *type_; }
  /// False once removed or once its entity is destroyed.
  bool alive() const;

  /// A disabled component gets no update, physicsStep or contact hooks.
  bool enabled = true;

  /// Another component of the same entity.
  template <class T>
  T* get() const;

  /// Calls the method registered under `method` after `delay` seconds of game time.
  void schedule(const std::string& method, float delay, Arg arg = {});
  /// As schedule, then again every `interval` seconds.
  void scheduleRepeating(const std::string& method, float delay, float interval);
  /// Cancels pending calls of `method` (all of this component's when empty).
  void cancelScheduled(const std::string& method = {});
  bool isScheduled(const std::string& method) const;
  /// Starts a routine: it runs now up to its first wait.
  void startRoutine(Routine routine);
  /// Ends every routine of this component.
  void stopRoutines();

 private:
  friend class Entity;
  friend class World;
  friend class Builder;
  Entity* entity_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool removed_ = false;
  bool started_ = false;
  uint32_t updateSlot_ = UINT32_MAX, stepSlot_ = UINT32_MAX;
};

}  // namespace zop
