#pragma once
// The live set of entities and the frame that drives them (see the frame order in World.cpp).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Entity.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Services.h"
#include "engine/core/StringHash.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"

namespace zop {

class SceneManager;
struct Blueprint;

class World {
 public:
  explicit World(Services services = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- entities
  /// Makes an empty, active entity at the origin.
  Entity& create(std::string name = "Entity");
  /// Spawns a copy of a template; its components start before their first update.
  Entity* spawn(const TemplateRef& t, Vec3 position, float rotation = 0, Transform* parent = nullptr);
  /// As spawn, giving the copy its own name (cheaper than renaming it after).
  Entity* spawnNamed(const TemplateRef& t, std::string_view name, Vec3 position, float rotation = 0,
                     Transform* parent = nullptr);
  /// Spawns a template by name from the asset store; nullptr (and a log line) when there is none.
  Entity* spawn(std::string_view templateName, Vec3 position, float rotation = 0, Transform* parent = nullptr);
  /// Destroys the entity and its children, now or after `delay` game seconds. It goes at the end
  /// of the frame; from the call on it gets no hooks, callbacks or messages.
  void destroy(Entity& e, float delay = 0);

  /// The first active entity of that name (in creation order), or nullptr.
  Entity* find(std::string_view name) const;
  /// As find, inactive entities included.
  Entity* findAny(std::string_view name) const;
  /// The first active entity with that tag, or nullptr.
  Entity* findWithTag(std::string_view tag) const;
  std::vector<Entity*> findAllWithTag(std::string_view tag) const;
  /// Calls fn for every live entity in creation order (inactive ones too).
  void forEach(const std::function<void(Entity&)>& fn) const;
  /// The first component of type T on an active entity, in creation order.
  template <class T>
  T* findComponent() const {
    for (Entity* e : order_)
      if (e && e->live_ && !e->destroyed_ && e->active())
        if (T* c = e->get<T>()) return c;
    return nullptr;
  }
  size_t entityCount() const { return liveCount_; }

  // --- calls by name
  /// Calls `method` with `arg` on every component of `target` that registers it; none: dropped.
  /// Returns how many components handled it.
  int sendMessage(Entity& target, std::string_view method, const Arg& arg = {});
  /// Calls one registered method on one component; false (and a log line) when it cannot.
  bool call(Component& c, std::string_view method, const Arg& arg = {});

  // --- frame
  /// Runs one whole frame of `realSeconds` (headless and tests pass 1/60).
  void runFrame(double realSeconds);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  RoutineScheduler& routines() { return scheduler_; }
  SceneManager& scenes() { return *scenes_; }
  void addSubsystem(Subsystem& s);
  void removeSubsystem(Subsystem& s);
  const std::vector<Subsystem*>& subsystems() const { return subsystems_; }

  // --- services
  const Services& services() const { return services_; }
  Services& services() { return services_; }
  PreferenceStore& prefs() const;
  WallClock& clock() const;
  Random& random() const;
  Input& input() const;
  Records& records() const;
  AssetStore& assets() const;

  // --- used by the loader, entities and components
  /// An entity whose components are attached before activation.
  Entity& createDeferred(std::string_view name, std::string_view tag = "Untagged");
  void activateCreated(Entity& root);            ///< runs activation for a freshly built tree
  void componentAttached(Component& c, bool activateNow);
  void componentRemoved(Component& c);
  void entityActiveChanged(Entity& e);
  void entityLayerChanged(Entity& e);
  void renamed(Entity& e, const std::string& oldName);
  void retagged(Entity& e, const std::string& oldTag);
  /// Ends every entity not kept across loads (a scene load).
  void clearForSceneLoad();
  /// Frees a tree that was built but never activated (a load that failed half way): it is gone
  /// at once, since nothing has seen it yet.
  void discardUnactivated(Entity& root);
  /// Clears the keep-across-loads mark of a root.
  void unkeep(Entity& e) { e.keep_ = false; }

 private:
  struct Bucket { Entity* head = nullptr; Entity* tail = nullptr; };
  using Index = std::unordered_map<std::string, Bucket, StringHash, std::equal_to<>>;
  Entity& allocate();
  void markDestroyed(Entity& e);
  void release(Entity& e);
  void runPendingStarts();
  void endOfFrame();
  void propagateActive(Entity& e, bool parentActive, std::vector<Entity*>& changed);
  void announceTree(Entity& e);
  void activateTree(Entity& e);
  static void indexAdd(Index& idx, const std::string& key, Entity* e, Entity::Links Entity::*links);
  static void indexRemove(Index& idx, const std::string& key, Entity* e, Entity::Links Entity::*links);
  static Entity* firstIn(const Index& idx, std::string_view key, bool activeOnly, Entity::Links Entity::*links);
  void compactLists();

  Services services_;
  Time time_;
  RoutineScheduler scheduler_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<Subsystem*> subsystems_;

  // Entities live in fixed chunks so their addresses stay put and thousands cost few allocations.
  static constexpr size_t kChunk = 512;
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  size_t usedInChunk_ = kChunk;
  std::vector<Entity*> pool_;
  std::vector<Entity*> free_;
  std::vector<Entity*> order_;
  size_t orderDead_ = 0;
  size_t liveCount_ = 0;
  Index byName_, byTag_;
  std::vector<Component*> updateList_, stepList_;
  // A component waiting for its start may be freed first (spawned and destroyed in one frame,
  // or two scene loads in a row): the entity reference says whether it is still there.
  struct PendingStart {
    Component* component;
    EntityRef entity;
  };
  std::vector<PendingStart> pendingStart_;
  size_t updateDead_ = 0, stepDead_ = 0;
  std::vector<Entity*> destroyQueue_;
  struct Delayed { EntityRef entity; double due; };
  std::vector<Delayed> delayedDestroy_;
  std::vector<Component*> removedComponents_;
  friend Entity* instantiate(World&, const Blueprint&, Vec3, float, Transform*, const std::string_view*);
  std::unique_ptr<class Builder> spawnScratch_;
  bool spawnScratchBusy_ = false;
};

}  // namespace zop
