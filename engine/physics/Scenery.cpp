#include "engine/physics/Scenery.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixtureBuilder.h"
#include "engine/physics/Geometry.h"

namespace zop::physics {

namespace {
// DestroyFixture walks its body's list, so a shared body stays small enough to walk quickly.
constexpr int kFixturesPerBody = 256;
// Boxes this close count as touching: cell edges computed from centres and sizes.
constexpr float kJoin = 1e-4f;
// A contact point at a row's end face lies in Box2D's skin outside the face (up to twice the
// polygon radius), so the member search reaches that far past a block's edge.
constexpr float kTouch = 5 * b2_polygonRadius;

uint32_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// The float's bits, turned so that unsigned order is numeric order.
uint32_t sortable(float f) {
  uint32_t u = bits(f);
  return u & 0x80000000u ? ~u : u | 0x80000000u;
}
}  // namespace

bool RunKey::operator<(const RunKey& o) const {
  if (layer != o.layer) return layer < o.layer;
  if (y0 != o.y0) return y0 < o.y0;
  if (y1 != o.y1) return y1 < o.y1;
  if (friction != o.friction) return friction < o.friction;
  return bounciness < o.bounciness;
}

size_t Scenery::EndHash::operator()(const EndKey& k) const {
  size_t h = static_cast<size_t>(k.key.layer);
  for (float f : {k.key.y0, k.key.y1, k.key.friction, k.key.bounciness, k.x}) h = h * 1000003u ^ bits(f);
  return h;
}

void Run::membersIn(float a, float b, std::vector<Collider*>& out) const {
  // Members are sorted by x0; none is wider than `widest`, so the scan can stop early.
  auto it = std::upper_bound(members.begin(), members.end(), b + kTouch,
                             [](float v, const RunMember& m) { return v < m.x0; });
  while (it != members.begin()) {
    --it;
    if (it->x0 < a - widest - kTouch) break;
    if (it->collider && it->x1 >= a - kTouch) out.push_back(it->collider);
  }
}

Collider* Run::memberAt(float x) const {
  Collider* best = nullptr;
  float bestGap = 0;
  auto it = std::upper_bound(members.begin(), members.end(), x, [](float v, const RunMember& m) { return v < m.x0; });
  for (auto i = it; i != members.begin();) {
    --i;
    if (i->x0 < x - widest - kTouch) break;
    if (!i->collider) continue;
    float gap = x < i->x0 ? i->x0 - x : x > i->x1 ? x - i->x1 : 0;
    if (!best || gap < bestGap) {
      best = i->collider;
      bestGap = gap;
    }
    if (gap == 0) break;
  }
  for (; !best && it != members.end(); ++it) best = it->collider;
  return best;
}

Scenery::~Scenery() = default;  // the Box2D world frees the bodies with itself

Scenery::Chunk& Scenery::chunkWithRoom() {
  for (auto it = chunks_.rbegin(); it != chunks_.rend(); ++it)
    if (it->fixtures < kFixturesPerBody) return *it;
  b2BodyDef d;
  d.type = b2_staticBody;
  d.userData.pointer = chunks_.size() + 1;
  chunks_.push_back({world_.CreateBody(&d), 0});
  return chunks_.back();
}

Scenery::Chunk& Scenery::chunkOf(b2Fixture* f) { return chunks_[f->GetBody()->GetUserData().pointer - 1]; }

void Scenery::destroyFixture(b2Fixture* f) {
  Chunk& c = chunkOf(f);
  c.body->DestroyFixture(f);
  --c.fixtures;
}

void Scenery::place(Collider& c) {
  c.placed_ = true;
  Rect r;
  if (!c.isTrigger && c.worldBox(r) && r.x1 - r.x0 >= 2 * geometry::kMinHalfExtent &&
      r.y1 - r.y0 >= 2 * geometry::kMinHalfExtent) {
    c.slot_ = static_cast<uint32_t>(batch_.size());
    batch_.push_back({&c, RunKey{c.entity().layer(), r.y0, r.y1, c.friction, c.bounciness}, r.x0, r.x1});
    return;
  }
  Chunk& chunk = chunkWithRoom();
  c.owner_ = FixtureOwner{&c, nullptr, nullptr, c.entity().layer()};
  FixtureBuilder fb(*chunk.body, c.owner_, Material{c.friction, c.bounciness, c.isTrigger}, c.fixtures_);
  c.outline(fb);
  chunk.fixtures += static_cast<int>(c.fixtures_.size());
}

void Scenery::remove(Collider& c) {
  if (c.run_) {
    Run& r = *c.run_;
    // Left as a hole until the run is rebuilt: a whole row going stays linear.
    auto it = std::lower_bound(r.members.begin(), r.members.end(), c.runX0_,
                               [](const RunMember& m, float x) { return m.x0 < x; });
    for (; it != r.members.end() && it->x0 == c.runX0_; ++it)
      if (it->collider == &c) {
        it->collider = nullptr;
        break;
      }
    c.run_ = nullptr;
    if (!r.dirty) {
      r.dirty = true;
      dirty_.push_back(&r);
    }
  } else if (c.slot_ != UINT32_MAX) {
    Box& moved = batch_.back();
    moved.collider->slot_ = c.slot_;
    batch_[c.slot_] = moved;
    batch_.pop_back();
    c.slot_ = UINT32_MAX;
  }
  for (b2Fixture* f : c.fixtures_) destroyFixture(f);
  c.fixtures_.clear();
  c.placed_ = false;
}

void Scenery::relayer(Collider& c) {
  if (c.run_ || c.slot_ != UINT32_MAX) {
    remove(c);
    place(c);
    return;
  }
  c.owner_.layer = c.entity().layer();
  for (b2Fixture* f : c.fixtures_) f->Refilter();
}

void Scenery::dissolve(Run& r, std::vector<Box>& into) {
  for (auto& m : r.members) {
    if (!m.collider) continue;
    m.collider->run_ = nullptr;
    into.push_back({m.collider, r.key, m.x0, m.x1});
  }
  r.members.clear();
  removeRun(r);
}

void Scenery::removeRun(Run& r) {
  if (r.fixture) destroyFixture(r.fixture);
  leftEnds_.erase({r.key, r.x0});
  rightEnds_.erase({r.key, r.x1});
  size_t slot = r.slot;
  runs_[slot] = std::move(runs_.back());
  runs_[slot]->slot = slot;
  runs_.pop_back();
}

void Scenery::buildRun(std::vector<Box>::iterator first, std::vector<Box>::iterator last) {
  auto run = std::make_unique<Run>();
  Run& r = *run;
  r.key = first->key;
  r.owner = FixtureOwner{nullptr, &r, nullptr, r.key.layer};
  r.x0 = first->x0;
  r.x1 = first->x1;
  r.members.reserve(static_cast<size_t>(last - first));
  for (auto it = first; it != last; ++it) {
    r.x1 = std::max(r.x1, it->x1);
    r.widest = std::max(r.widest, it->x1 - it->x0);
    r.members.push_back({it->collider, it->x0, it->x1});
    it->collider->run_ = &r;
    it->collider->runX0_ = it->x0;
  }
  Chunk& chunk = chunkWithRoom();
  r.fixture = addBox(*chunk.body, Rect{r.x0, r.key.y0, r.x1, r.key.y1}, r.owner,
                     Material{r.key.friction, r.key.bounciness, false});
  if (r.fixture) ++chunk.fixtures;
  leftEnds_[{r.key, r.x0}] = &r;
  rightEnds_[{r.key, r.x1}] = &r;
  r.slot = runs_.size();
  runs_.push_back(std::move(run));
}

void Scenery::flush() {
  std::vector<Box> work = std::move(batch_);
  batch_.clear();
  for (Box& b : work) b.collider->slot_ = UINT32_MAX;
  for (Run* r : dirty_) dissolve(*r, work);
  dirty_.clear();
  // A box that meets the end of an existing run takes that run apart so they merge.
  for (size_t i = 0; i < work.size() && !rightEnds_.empty(); ++i) {
    auto left = rightEnds_.find({work[i].key, work[i].x0});
    if (left != rightEnds_.end()) dissolve(*left->second, work);
    auto right = leftEnds_.find({work[i].key, work[i].x1});
    if (right != leftEnds_.end()) dissolve(*right->second, work);
  }
  if (work.empty()) return;

  // Sort by row, then along it, on packed keys: a course's worth of boxes sorts in well under
  // a millisecond this way. Materials are few; each gets a small number.
  std::vector<std::pair<float, float>> materials;
  auto material = [&materials](const RunKey& k) {
    for (size_t i = 0; i < materials.size(); ++i)
      if (materials[i].first == k.friction && materials[i].second == k.bounciness) return i;
    materials.emplace_back(k.friction, k.bounciness);
    return materials.size() - 1;
  };
  struct Order {
    uint64_t row, along;
    uint32_t index;
  };
  std::vector<Order> order(work.size());
  for (size_t i = 0; i < work.size(); ++i) {
    const Box& b = work[i];
    uint64_t m = std::min<size_t>(material(b.key), 0xFFFF);
    order[i] = {(static_cast<uint64_t>(b.key.layer) << 48) | (m << 32) | sortable(b.key.y0),
                (static_cast<uint64_t>(sortable(b.key.y1)) << 32) | sortable(b.x0), static_cast<uint32_t>(i)};
  }
  const auto before = [](const Order& a, const Order& b) { return a.row != b.row ? a.row < b.row : a.along < b.along; };
  // A course is built row by row, left to right: already in order.
  if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
  std::vector<Box> sorted;
  sorted.reserve(work.size());
  for (const Order& o : order) sorted.push_back(work[o.index]);

  auto first = sorted.begin();
  float reach = first->x1;
  for (auto it = sorted.begin() + 1; it != sorted.end(); ++it) {
    if (!(it->key == first->key) || it->x0 > reach + kJoin) {
      buildRun(first, it);
      first = it;
      reach = it->x1;
    } else {
      reach = std::max(reach, it->x1);
    }
  }
  buildRun(first, sorted.end());
}

}  // namespace zop::physics
