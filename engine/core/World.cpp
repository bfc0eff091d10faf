/*
 * Keeps the game's entities from creation to freeing and drives the frame that updates them.
 * runFrame calls the subsystems, starts queued components, does the physics steps and updates,
 * then hands over to endOfFrame. Destroying an entity or removing a component marks it, stops its
 * scheduled work and blanks its update and step slots; the memory is normally dealt with in
 * endOfFrame, so loops already running keep valid indexes and pointers. Released entities return
 * to a pool for reuse, while order_, byName_ and byTag_ serve to find those in use.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/AssetStore.h"
#include "engine/core/Blueprint.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <new>

namespace zop {

// Frame order:
//   input (subsystems' beginFrame)
//   -> zero or more physics steps: physicsStep of all, then the world's step and its callbacks
//   -> update of all -> due routines and scheduled calls -> rendering
//   -> end of frame: end-of-frame routines, destroyed entities go, a requested scene load happens.
// Components made during a frame start before their first physics step or update.

World::World(Services services)
    : services_(services), scheduler_(time_), scenes_(std::make_unique<SceneManager>(*this)) {}

World::~World() {
  scheduler_.clear();
  // Subsystems that track components (sound sources, bodies, sprites) must let go of them
  // before they are freed, as at any release.
  for (Entity* e : pool_)
    if (e->live_)
      for (auto* s : subsystems_) s->entityReleased(*e);
  // Clearing joined_ lets a subsystem join another world later without addSubsystem calling back
  // into this one, which will be gone.
  for (auto* s : subsystems_) s->joined_ = nullptr;
  subsystems_.clear();
  // Components go first, while every entity they might look at still exists.
  for (Entity* e : pool_) e->components_.clear();
  // Entities were built by placement new in raw byte chunks, so freeing the chunks runs no
  // destructors; each has to be called by hand.
  for (Entity* e : pool_) e->~Entity();
}

// A subsystem belongs to one world at a time: joining again is a no-op, and joining from another
// world leaves that one first. The order of joining is the order in which subsystems are called.
void World::addSubsystem(Subsystem& s) {
  if (s.joined_ == this) return;
  if (s.joined_) s.joined_->removeSubsystem(s);
  s.joined_ = this;
  subsystems_.push_back(&s);
}

void World::removeSubsystem(Subsystem& s) {
  std::erase(subsystems_, &s);
  if (s.joined_ == this) s.joined_ = nullptr;
}

PreferenceStore& World::prefs() const { return *services_.prefs; }
WallClock& World::clock() const { return *services_.clock; }
Random& World::random() const { return *services_.random; }
Input& World::input() const { return *services_.input; }
Records& World::records() const { return *services_.records; }
AssetStore& World::assets() const { return *services_.assets; }

// ---------------------------------------------------------------- indexes

void World::indexAdd(Index& idx, const std::string& key, Entity* e, Entity::Links Entity::*links) {
  Bucket& b = idx.try_emplace(key).first->second;
  (e->*links).prev = b.tail;
  (e->*links).next = nullptr;
  if (b.tail) (b.tail->*links).next = e;
  else b.head = e;
  b.tail = e;
}

// `key` must be the one the entity was filed under, which is why renamed and retagged pass the old
// string. A sole entry has no neighbours, so head and tail both become null and the bucket is
// erased.
void World::indexRemove(Index& idx, const std::string& key, Entity* e, Entity::Links Entity::*links) {
  auto it = idx.find(std::string_view(key));
  if (it == idx.end()) return;
  Bucket& b = it->second;
  Entity::Links& l = e->*links;
  if (l.prev) (l.prev->*links).next = l.next;
  else if (b.head == e) b.head = l.next;
  else return;  // not in this list
  if (l.next) (l.next->*links).prev = l.prev;
  else b.tail = l.prev;
  l = {};
  if (!b.head) idx.erase(it);
}

// Returns the earliest filed match. Destroyed entities stay in the index until release, so they
// have to be skipped here.
Entity* World::firstIn(const Index& idx, std::string_view key, bool activeOnly, Entity::Links Entity::*links) {
  auto it = idx.find(key);
  if (it == idx.end()) return nullptr;
  for (Entity* e = it->second.head; e; e = (e->*links).next)
    if (!e->destroyed_ && (!activeOnly || e->active())) return e;
  return nullptr;
}

Entity* World::find(std::string_view name) const { return firstIn(byName_, name, true, &Entity::nameLinks_); }
Entity* World::findAny(std::string_view name) const { return firstIn(byName_, name, false, &Entity::nameLinks_); }
Entity* World::findWithTag(std::string_view tag) const { return firstIn(byTag_, tag, true, &Entity::tagLinks_); }

std::vector<Entity*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Entity*> out;
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return out;
  for (Entity* e = it->second.head; e; e = e->tagLinks_.next)
    if (!e->destroyed_ && e->active()) out.push_back(e);
  return out;
}

void World::forEach(const std::function<void(Entity&)>& fn) const {
  // By index: fn may create entities, which are appended and visited too.
  for (size_t i = 0; i < order_.size(); ++i) {
    // Slots of released entities are null until compactLists closes the gaps.
    Entity* e = order_[i];
    if (e && e->live_ && !e->destroyed_) fn(*e);
  }
}

// Expects name_ to hold the new name already. The entity goes to the tail of its new bucket, so
// find prefers entities that had the name before it.
void World::renamed(Entity& e, const std::string& oldName) {
  indexRemove(byName_, oldName, &e, &Entity::nameLinks_);
  indexAdd(byName_, e.name_, &e, &Entity::nameLinks_);
}

void World::retagged(Entity& e, const std::string& oldTag) {
  indexRemove(byTag_, oldTag, &e, &Entity::tagLinks_);
  indexAdd(byTag_, e.tag_, &e, &Entity::tagLinks_);
}

// ---------------------------------------------------------------- creation

Entity& World::allocate() {
  Entity* e;
  if (!free_.empty()) {
    e = free_.back();
    free_.pop_back();
  } else {
    if (usedInChunk_ == kChunk) {
      // Growing chunks_ moves the owning pointers but not the blocks, so an Entity keeps its
      // address for the world's whole life.
      chunks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[kChunk * sizeof(Entity)]));  // not zeroed
      usedInChunk_ = 0;
    }
    void* at = chunks_.back().get() + usedInChunk_++ * sizeof(Entity);
    e = new (at) Entity(*this);
    pool_.push_back(e);
  }
  e->live_ = true;
  e->destroyed_ = false;
  e->keep_ = false;
  e->activeSelf_ = e->activeInHierarchy_ = true;
  e->layer_ = 0;
  // Remembering the slot lets release blank this entry without searching order_.
  e->orderSlot_ = static_cast<uint32_t>(order_.size());
  order_.push_back(e);
  ++liveCount_;
  return *e;
}

// The entity can be found at once, but no subsystem hears of it and no hook runs. Finish it with
// activateCreated, or drop it with discardUnactivated.
Entity& World::createDeferred(std::string_view name, std::string_view tag) {
  Entity& e = allocate();
  e.name_.assign(name);
  e.tag_.assign(tag);
  indexAdd(byName_, e.name_, &e, &Entity::nameLinks_);
  indexAdd(byTag_, e.tag_, &e, &Entity::tagLinks_);
  return e;
}

Entity& World::create(std::string name) {
  Entity& e = createDeferred(name);
  activateCreated(e);
  return e;
}

// With activateNow false the component still takes its list slots, but runFrame passes over it
// until started_ is set; activateCreated does the announcing and activating later. On an inactive
// entity the start is queued by entityActiveChanged instead.
void World::componentAttached(Component& c, bool activateNow) {
  const ComponentType& t = *c.type_;
  if (t.hooks & hook::Update) {
    c.updateSlot_ = static_cast<uint32_t>(updateList_.size());
    updateList_.push_back(&c);
  }
  if (t.hooks & hook::PhysicsStep) {
    c.stepSlot_ = static_cast<uint32_t>(stepList_.size());
    stepList_.push_back(&c);
  }
  if (!activateNow) return;
  for (auto* s : subsystems_) s->componentAdded(c);
  if (c.entity_->active() && !c.entity_->destroyed_) {
    if (t.hooks & hook::Activated) c.activated();
    pendingStart_.push_back({&c, EntityRef(c.entity_)});
  }
}

void World::announceTree(Entity& e) {
  for (size_t i = 0; i < e.components_.size(); ++i)
    for (auto* s : subsystems_) s->componentAdded(*e.components_[i]);
  for (auto* ch : e.transform_.children()) announceTree(ch->entity());
}

void World::activateTree(Entity& e) {
  for (size_t i = 0; i < e.components_.size(); ++i) {
    Component* c = e.components_[i].get();
    // Tested again for each component because the previous activated hook may have destroyed or
    // deactivated the entity; the return then leaves out its children too.
    if (e.destroyed_ || !e.active()) return;
    if (c->removed_) continue;
    if (c->type_->hooks & hook::Activated) c->activated();
    pendingStart_.push_back({c, EntityRef(&e)});
  }
  // By index: an activated hook may add children.
  auto& children = e.transform_.children();
  for (size_t i = 0; i < children.size(); ++i) activateTree(children[i]->entity());
}

void World::activateCreated(Entity& root) {
  // Subsystems hear of every component of the tree before any of them is activated.
  announceTree(root);
  activateTree(root);
}

Entity* World::spawn(const TemplateRef& t, Vec3 position, float rotation, Transform* parent) {
  if (!t.blueprint) {
    log("spawn: no template given");
    return nullptr;
  }
  return instantiate(*this, *t.blueprint, position, rotation, parent);
}

Entity* World::spawnNamed(const TemplateRef& t, std::string_view name, Vec3 position, float rotation,
                          Transform* parent) {
  if (!t.blueprint) {
    log("spawn: no template given");
    return nullptr;
  }
  return instantiate(*this, *t.blueprint, position, rotation, parent, &name);
}

Entity* World::spawn(std::string_view name, Vec3 position, float rotation, Transform* parent) {
  TemplateRef t = assets().templateRef(name);
  if (!t) return nullptr;
  return spawn(t, position, rotation, parent);
}

// ---------------------------------------------------------------- active, layer

void World::propagateActive(Entity& e, bool parentActive, std::vector<Entity*>& changed) {
  // An entity is active when its own flag and those of all its ancestors are set. Changes are
  // collected rather than announced here, so the whole subtree has its new state before any hook
  // sees it.
  bool now = parentActive && e.activeSelf_;
  if (now != e.activeInHierarchy_) {
    e.activeInHierarchy_ = now;
    changed.push_back(&e);
  }
  for (auto* ch : e.transform_.children()) propagateActive(ch->entity(), now, changed);
}

void World::entityActiveChanged(Entity& e) {
  Entity* p = e.parent();
  std::vector<Entity*> changed;
  propagateActive(e, p ? p->active() : true, changed);
  for (Entity* x : changed) {
    if (x->destroyed_) continue;
    if (!x->activeInHierarchy_) scheduler_.stopForEntity(x);
    for (auto* s : subsystems_) s->activeChanged(*x);
  }
  // Hooks run in a second pass, after the subsystems know of every change. A hook may itself
  // destroy or deactivate entities in the list, hence the repeated checks.
  for (Entity* x : changed) {
    if (x->destroyed_ || !x->activeInHierarchy_) continue;
    for (size_t i = 0; i < x->components_.size(); ++i) {
      Component* c = x->components_[i].get();
      if (c->removed_) continue;
      if (c->type_->hooks & hook::Activated) c->activated();
      // A component that has started once gets activated again but never a second start.
      if (!c->started_) pendingStart_.push_back({c, EntityRef(x)});
      if (x->destroyed_ || !x->activeInHierarchy_) break;
    }
  }
}

void World::entityLayerChanged(Entity& e) {
  for (auto* s : subsystems_) s->layerChanged(e);
}

// ---------------------------------------------------------------- destroying

void World::destroy(Entity& e, float delay) {
  if (e.destroyed_ || !e.live_) return;
  if (delay > 0) {
    // The delay counts game time, so a time scale of 0 holds it. A delay of 2 asked for at time 10
    // is due at 12 and acted on at the end of the first frame to reach that.
    delayedDestroy_.push_back({e.ref(), time_.time() + delay});
    return;
  }
  markDestroyed(e);
}

void World::markDestroyed(Entity& e) {
  if (e.destroyed_) return;
  e.destroyed_ = true;
  scheduler_.stopForEntity(&e);
  for (auto& c : e.components_) {
    scheduler_.cancelScheduled(c.get(), {});
    // The slot is blanked, not erased, because runFrame may be walking this list by index.
    // UINT32_MAX means the component holds no slot.
    if (c->updateSlot_ != UINT32_MAX) { updateList_[c->updateSlot_] = nullptr; c->updateSlot_ = UINT32_MAX; ++updateDead_; }
    if (c->stepSlot_ != UINT32_MAX) { stepList_[c->stepSlot_] = nullptr; c->stepSlot_ = UINT32_MAX; ++stepDead_; }
  }
  for (auto* s : subsystems_) s->entityDestroyed(e);
  destroyQueue_.push_back(&e);
  for (auto* ch : e.transform_.children()) markDestroyed(ch->entity());
}

void World::release(Entity& e) {
  // An entity may already have been freed along with its parent while still standing in the
  // caller's queue.
  if (!e.live_) return;
  for (auto* s : subsystems_) s->entityReleased(e);
  scheduler_.dropForEntity(&e);
  if (!removedComponents_.empty())
    std::erase_if(removedComponents_, [&e](Component* c) { return c->entity_ == &e; });
  // Children were queued after their parent; free them first so the tree is never half-linked.
  while (!e.transform_.children().empty()) {
    // The loop ends because releasing a child unlinks it from this entity through setParent.
    Entity& ch = e.transform_.children().back()->entity();
    release(ch);
  }
  e.transform_.setParent(nullptr, false);
  indexRemove(byName_, e.name_, &e, &Entity::nameLinks_);
  indexRemove(byTag_, e.tag_, &e, &Entity::tagLinks_);
  order_[e.orderSlot_] = nullptr;
  ++orderDead_;
  e.components_.clear();
  e.live_ = false;
  // Sets the next user of this pooled entity apart from the one just freed, so that old references
  // do not find it.
  ++e.generation_;
  e.name_.clear();
  e.transform_.reset();
  --liveCount_;
  free_.push_back(&e);
}

void World::discardUnactivated(Entity& root) {
  markDestroyed(root);
  // The tree must leave the queue before it is freed: its entities could be reused this same
  // frame, and endOfFrame would then release the new ones. The walk up the parents needs the links
  // that release is about to cut.
  std::erase_if(destroyQueue_, [&root](Entity* e) {
    for (Entity* p = e; p; p = p->parent())
      if (p == &root) return true;
    return false;
  });
  release(root);
}

void World::componentRemoved(Component& c) {
  if (c.removed_) return;
  c.removed_ = true;
  scheduler_.stopFor(&c);
  scheduler_.cancelScheduled(&c, {});
  if (c.updateSlot_ != UINT32_MAX) { updateList_[c.updateSlot_] = nullptr; c.updateSlot_ = UINT32_MAX; ++updateDead_; }
  if (c.stepSlot_ != UINT32_MAX) { stepList_[c.stepSlot_] = nullptr; c.stepSlot_ = UINT32_MAX; ++stepDead_; }
  for (auto* s : subsystems_) s->componentRemoved(c);
  // The component stays in its entity's list until endOfFrame, since a loop over those components,
  // or the component's own method, may be running.
  removedComponents_.push_back(&c);
}

void World::clearForSceneLoad() {
  // Runs at the end of a frame: mark, then free at once.
  for (Entity* e : order_)
    if (e && e->live_ && !e->destroyed_ && !e->parent() && !e->keep_) markDestroyed(*e);
  auto queue = std::move(destroyQueue_);
  destroyQueue_.clear();
  // Roots take their children with them. The second loop frees what is left, such as a queued
  // child whose parent is being kept.
  for (Entity* e : queue)
    if (e->live_ && !e->parent()) release(*e);
  for (Entity* e : queue)
    if (e->live_) release(*e);
  compactLists();
}

// ---------------------------------------------------------------- calls by name

bool World::call(Component& c, std::string_view method, const Arg& arg) {
  const CallInfo* info = c.type_->call(method);
  if (!info) {
    logParts(c.type_->name, " has no method ", method);
    return false;
  }
  Arg a;
  // A method without a parameter accepts any argument and drops it; the others need one that
  // coerceArg can convert.
  if (info->param == ArgKind::None) {
    a = std::monostate{};
  } else if (!coerceArg(arg, info->param, a)) {
    logParts(c.type_->name, ".", method, " takes ", argKindName(info->param), ", not ", argKindName(kindOf(arg)));
    return false;
  }
  info->invoke(c, a);
  return true;
}

int World::sendMessage(Entity& target, std::string_view method, const Arg& arg) {
  if (target.destroyed_ || !target.live_ || !target.active()) return 0;
  int handled = 0;
  // By index: a handler may add components to the entity.
  for (size_t i = 0; i < target.components_.size(); ++i) {
    if (target.destroyed_) break;
    Component* c = target.components_[i].get();
    // Components lacking the method are passed over here so that call does not log them. One whose
    // argument cannot be converted is logged and left out of the count.
    if (c->removed_ || !c->type_->call(method)) continue;
    if (call(*c, method, arg)) ++handled;
  }
  return handled;
}

// ---------------------------------------------------------------- the frame

void World::runPendingStarts() {
  // A start may spawn more; those start in this same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    // Must come before the component is touched: once the entity has been released, the component
    // pointer is dangling.
    if (!pendingStart_[i].entity.get()) continue;
    Component* c = pendingStart_[i].component;
    // An entry for an inactive entity is dropped, not kept; started_ stays false, so
    // entityActiveChanged queues it again on activation.
    if (c->started_ || c->removed_ || c->entity_->destroyed_ || !c->entity_->active()) continue;
    c->started_ = true;
    if (c->type_->hooks & hook::Start) c->start();
  }
  pendingStart_.clear();
}

void World::runFrame(double realSeconds) {
  int steps = time_.beginFrame(realSeconds);
  for (auto* s : subsystems_) s->beginFrame(*this);

  // Steps do not match frames one to one. At normal speed and 60 frames per second, the first
  // frame gathers 0.0167 s and gives no step; the second reaches 0.0333 s, gives one and carries
  // 0.0133 s over.
  for (int i = 0; i < steps; ++i) {
    for (auto* s : subsystems_) s->stepBegin(*this);
    runPendingStarts();
    // The length is fixed beforehand, so components attached during this pass wait for the next
    // step, after their start.
    size_t n = stepList_.size();
    for (size_t k = 0; k < n; ++k) {
      Component* c = stepList_[k];
      if (c && c->enabled && c->started_ && c->entity_->active()) c->physicsStep();
    }
    for (auto* s : subsystems_) s->physicsStep(*this, static_cast<float>(Time::kFixedStep));
    for (auto* s : subsystems_) s->stepEnd(*this);
    time_.stepDone();
  }

  // Covers frames without a physics step and components that the steps themselves created.
  runPendingStarts();
  size_t n = updateList_.size();
  for (size_t k = 0; k < n; ++k) {
    Component* c = updateList_[k];
    if (c && c->enabled && c->started_ && c->entity_->active()) c->update();
  }

  scheduler_.runDue();
  for (auto* s : subsystems_) s->render(*this);
  endOfFrame();
  for (auto* s : subsystems_) s->endFrame(*this);
}

void World::endOfFrame() {
  // Runs first so that whatever these routines destroy or remove is freed in this same frame.
  scheduler_.runEndOfFrame();

  double now = time_.time();
  for (size_t i = 0; i < delayedDestroy_.size();) {
    if (delayedDestroy_[i].due <= now + 1e-9) {
      if (Entity* e = delayedDestroy_[i].entity.get()) markDestroyed(*e);
      // The last entry fills the gap and i stays put, so the moved entry is examined next. The
      // small tolerance above absorbs rounding in the summed game time.
      delayedDestroy_[i] = delayedDestroy_.back();
      delayedDestroy_.pop_back();
    } else {
      ++i;
    }
  }
  std::erase_if(delayedDestroy_, [](const Delayed& d) { return !d.entity.get(); });

  for (Component* c : removedComponents_) {
    Entity& e = *c->entity_;
    scheduler_.dropFor(c);
    // The entity is still live here, so the check in runPendingStarts would not catch a freed
    // component; its queued start has to go before the component does.
    std::erase_if(pendingStart_, [c](const PendingStart& p) { return p.component == c; });
    auto it = std::find_if(e.components_.begin(), e.components_.end(), [c](auto& p) { return p.get() == c; });
    if (it != e.components_.end()) e.components_.erase(it);
  }
  removedComponents_.clear();

  auto queue = std::move(destroyQueue_);
  destroyQueue_.clear();
  // Starts from the topmost destroyed entity of each tree. With parent P and child C both queued,
  // C is skipped, release(P) frees it, and the second loop finds it no longer live.
  for (Entity* e : queue)
    if (e->live_ && (!e->parent() || !e->parent()->destroyed_)) release(*e);
  for (Entity* e : queue)
    if (e->live_) release(*e);

  // A scene load comes after the frees, when no component loop of this frame is running and the
  // destroy queue has been emptied.
  scenes_->applyPending();
  compactLists();
}

// Slots are renumbered, so this must not run while a list is being walked.
void World::compactLists() {
  auto compact = [](std::vector<Component*>& list, size_t& dead, uint32_t Component::*slot) {
    // Waits until more than half the slots are blank, so the cost is spread over many removals.
    // With 10 slots, 5 blanks change nothing; 6 shrink the list to 4, renumbered 0 to 3.
    if (dead <= list.size() / 2 || list.empty()) return;
    size_t w = 0;
    for (Component* c : list)
      if (c) { c->*slot = static_cast<uint32_t>(w); list[w++] = c; }
    list.resize(w);
    dead = 0;
  };
  compact(updateList_, updateDead_, &Component::updateSlot_);
  compact(stepList_, stepDead_, &Component::stepSlot_);
  // Closes the gaps without reordering, so forEach goes on visiting entities in the order they
  // were created.
  if (orderDead_ > order_.size() / 2 && !order_.empty()) {
    size_t w = 0;
    for (Entity* e : order_)
      if (e) { e->orderSlot_ = static_cast<uint32_t>(w); order_[w++] = e; }
    order_.resize(w);
    orderDead_ = 0;
  }
}

}  // namespace zop
