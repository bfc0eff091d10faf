#pragma once
// A part of the runtime that joins the frame (input, physics, rendering, audio) and hears about
// entity changes that concern it.
#include <string>

namespace zop {

class World;
class Entity;
class Component;

class Subsystem {
 public:
  Subsystem() = default;
  Subsystem(const Subsystem&) = delete;
  Subsystem& operator=(const Subsystem&) = delete;
  /// Leaves the world it joined, so a world that outlives it never calls it again.
  virtual ~Subsystem();
  /// Start of the frame, before any physics step (input is read here).
  virtual void beginFrame(World&) {}
  /// A fixed step is about to begin (before any component's physicsStep).
  virtual void stepBegin(World&) {}
  /// One fixed step of the simulation, after every component's physicsStep; reports contacts.
  virtual void physicsStep(World&, float /*dt*/) {}
  /// A fixed step is over: every subsystem has run its physicsStep.
  virtual void stepEnd(World&) {}
  /// After updates, routines and scheduled calls: draw (and call visibility hooks).
  virtual void render(World&) {}
  /// Last thing in a frame, after entities are released and any scene load.
  virtual void endFrame(World&) {}
  /// The entity was destroyed: from now on it must not produce callbacks.
  virtual void entityDestroyed(Entity&) {}
  /// The entity is about to be freed at the end of the frame.
  virtual void entityReleased(Entity&) {}
  virtual void layerChanged(Entity&) {}
  virtual void activeChanged(Entity&) {}
  virtual void componentAdded(Component&) {}
  virtual void componentRemoved(Component&) {}
  virtual void sceneLoaded(World&, const std::string& /*name*/) {}

 private:
  friend class World;
  World* joined_ = nullptr;
};

}  // namespace zop
