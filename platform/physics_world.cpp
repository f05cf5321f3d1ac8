/*
 * Keeps a Box2D world in step with the engine's transforms, turns its contacts into enter, stay
 * and exit messages, and answers ray, cast and overlap queries. Moves and collider changes are
 * first noted in lists and index sets; Sync works them off, bodies before colliders, ahead of each
 * step and query. FixedStep then steps Box2D, looks for trigger pairs among bodies that are not
 * dynamic, writes poses back to the transforms and delivers the messages. Contact callbacks just
 * update pairs and queue messages, since the Box2D world may be locked while they run. Registered
 * bodies and colliders store their own slot number, which the index sets share and which must
 * follow when a slot is swapped.
 */
#include "platform/physics_world.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "platform/box2d_types.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace engine {
namespace {

// Caps the reach of rays and casts. An infinite distance would otherwise give an end point with
// infinite or NaN coordinates, as 0 times infinity is NaN.
constexpr float kMaxQueryDistance = 100000.0f;
// Changes of a child collider's pose relative to its body below these are float noise of the moving body.
constexpr float kPoseTolerance = 1e-4f;
// In degrees, like the rotations it is compared with.
constexpr float kAngleTolerance = 1e-3f;

// Reads back the pointer that BuildShapes stores in the fixture's user data. The const_cast is
// there because Box2D's accessor is not const.
Collider2D* ColliderOf(const b2Fixture* fixture) {
  return fixture ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer) : nullptr;
}


bool Near(Vector2 a, Vector2 b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

bool NearScale(Vector3 a, Vector3 b) {
  // The tolerance grows with the scale: 1e-6 up to a scale of 1, but 1e-4 at a scale of 100. The z
  // scale is left out because it does not affect a 2D shape.
  auto close = [](float x, float y) { return std::fabs(x - y) <= 1e-6f * std::max(1.0f, std::fabs(x)); };
  return close(a.x, b.x) && close(a.y, b.y);
}

// Twice the signed area of the triangle o, a, b: positive for a left turn, zero when the three lie
// on one line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

/// The convex hull of up to a handful of points, counter-clockwise; fewer than 3 points when degenerate.
/// `hull` is working space.
int ConvexHull(std::vector<Vector2>& pts, std::vector<Vector2>& hull, b2Vec2* out, int maxOut) {
  // The hull is built as two chains over points sorted by x and then y, so this order is a
  // precondition of both loops below. The caller's list is reordered. A result of 0 means the
  // outline is too small or flat, and -1 that it has more corners than maxOut.
  std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  const int n = static_cast<int>(pts.size());
  if (n < 3) return 0;
  // Both chains together push at most 2n - 1 points, so 2n slots are enough.
  hull.assign(static_cast<std::size_t>(2 * n), Vector2{});
  int k = 0;
  // The lower chain, left to right. Popping on zero as well as on a right turn drops points in the
  // middle of a straight side and repeated points.
  for (int i = 0; i < n; ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
    hull[k++] = pts[i];
  }
  // The upper chain, right to left. The bound t keeps it from popping points of the finished lower
  // chain, and it starts at n - 2 because the rightmost point is already in place.
  for (int i = n - 2, t = k + 1; i >= 0; --i) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
    hull[k++] = pts[i];
  }
  // The upper chain ends on the starting point again, so the last entry is a repeat: for a square
  // k reaches 5 and the count is 4.
  const int count = k - 1;
  if (count < 3 || count > maxOut) return count > maxOut ? -1 : 0;
  float area = 0.0f;
  for (int i = 0; i < count; ++i) {
    const Vector2 a = hull[i];
    const Vector2 b = hull[(i + 1) % count];
    // Sums to twice the area, hence the half in the test below.
    area += a.x * b.y - a.y * b.x;
  }
  // Box2D welds vertices closer than half a linear slop and needs a real area.
  if (area * 0.5f < b2_linearSlop * b2_linearSlop) return 0;
  for (int i = 0; i < count; ++i) {
    const Vector2 a = hull[i];
    const Vector2 b = hull[(i + 1) % count];
    // Corners of this hull already written to `out` stay there when this returns 0, so a caller
    // must go by the returned count.
    if ((a - b).SqrMagnitude() < b2_linearSlop * b2_linearSlop) return 0;
    out[i] = ToB2(a);
  }
  return count;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Box2D callbacks: they only record.

class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& world) : world_(world) {}
  void BeginContact(b2Contact* contact) override {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    // Fixtures without a collider in their user data take no part in pairs.
    if (!a || !b) return;
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // The null owner tells BeginPair that Box2D found this pair, not the overlap pass.
    world_.BeginPair(*a, *b, contact, trigger, nullptr);
  }
  void EndContact(b2Contact* contact) override {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    world_.EndPair(*a, *b, contact);
  }

 private:
  PhysicsWorld& world_;
};

class PhysicsWorld::Filter : public b2ContactFilter {
 public:
  explicit Filter(PhysicsWorld& world) : world_(world) {}
  // Takes the place of Box2D's own test of category, mask and group bits, so the layer matrix
  // alone decides. It reads the layer copied into the collider, which FixedStep refreshes, and not
  // the object's current one.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    return world_.LayersCollide(a->layer_, b->layer_);
  }

 private:
  PhysicsWorld& world_;
};

// A shape as plain values, so that BuildShapes can compare it with the existing fixtures before it
// touches Box2D. A circle keeps its centre in v[0] and is the one kind that uses radius; an edge
// keeps its ends in v[0] and v[1].
struct PhysicsWorld::ShapeData {
  b2Shape::Type type = b2Shape::e_polygon;
  std::array<b2Vec2, b2_maxPolygonVertices> v{};
  int count = 0;
  float radius = 0.0f;
};

/// Turns a collider's local outline into shapes in its body's frame, in the world's reused buffers.
class PhysicsWorld::FixtureSink : public detail::ShapeSink {
 public:
  using Shape = ShapeData;

  FixtureSink(const Transform& transform, const b2Transform& bodyFrame, ShapeBuffers& buffers)
      : shapes(buffers.shapes), transform_(transform), frame_(bodyFrame), points_(buffers.points), hull_(buffers.hull) {
    // The shapes live in buffers that belong to the world, so a new sink wipes the result of the
    // one before. Use one sink to the end before making another.
    shapes.clear();
    const Vector3 s = transform.lossyScale();
    // A circle stays a circle under uneven scale and takes the larger axis: a scale of (2, -3)
    // multiplies the radius by 3. The absolute values keep a flipped object from getting a
    // negative radius.
    radiusScale_ = std::max(std::fabs(s.x), std::fabs(s.y));
  }

  void Polygon(const Vector2* points, int count) override {
    points_.clear();
    // Scale, rotation and parent offsets are baked into the points here. A mirrored scale reverses
    // the winding of the outline, which does no harm because the hull is built anew
    // counter-clockwise.
    for (int i = 0; i < count; ++i) points_.push_back(ToBody(points[i]));
    Shape shape;
    shape.type = b2Shape::e_polygon;
    shape.count = ConvexHull(points_, hull_, shape.v.data(), b2_maxPolygonVertices);
    if (shape.count == -1) {
      tooManyPoints = true;
      return;
    }
    if (shape.count < 3) {
      degenerate = true;
      return;
    }
    shapes.push_back(shape);
  }
  void Circle(Vector2 center, float radius) override {
    Shape shape;
    shape.type = b2Shape::e_circle;
    shape.v[0] = ToB2(ToBody(center));
    shape.count = 1;
    shape.radius = radius * radiusScale_;
    // Written as a negation so that a NaN radius is rejected too.
    if (!(shape.radius > b2_linearSlop * 0.5f)) {
      degenerate = true;
      return;
    }
    shapes.push_back(shape);
  }
  void Edge(Vector2 a, Vector2 b) override {
    Shape shape;
    shape.type = b2Shape::e_edge;
    shape.v[0] = ToB2(ToBody(a));
    shape.v[1] = ToB2(ToBody(b));
    shape.count = 2;
    // Ends closer together than Box2D's linear slop are treated as no edge at all.
    if (b2DistanceSquared(shape.v[0], shape.v[1]) < b2_linearSlop * b2_linearSlop) {
      degenerate = true;
      return;
    }
    shapes.push_back(shape);
  }

  std::vector<Shape>& shapes;
  bool degenerate = false;
  bool tooManyPoints = false;

 private:
  Vector2 ToBody(Vector2 local) const {
    // From the collider's space to world space, then by the inverse of the body's pose into the
    // body's frame.
    const Vector3 world = transform_.TransformPoint(Vector3(local));
    return FromB2(b2MulT(frame_, b2Vec2(world.x, world.y)));
  }

  const Transform& transform_;
  b2Transform frame_;
  float radiusScale_ = 1.0f;
  std::vector<Vector2>& points_;
  std::vector<Vector2>& hull_;
};

// ---------------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>(*this)),
      shapeBuffers_(std::make_unique<ShapeBuffers>()) {
  // All bits set: at the start each layer collides with all layers.
  matrix_.fill(0xFFFFFFFFu);
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
  pairs_.reserve(64);
  messages_.reserve(64);
  delivering_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  // Without this, Find could return the destroyed world when a later runtime happens to lie at the
  // same address as the old one.
  if (cached_ == this) {
    cached_ = nullptr;
    cachedRuntime_ = nullptr;
  }
  // Components are gone by now; the world frees whatever Box2D still holds.
  world_->SetContactListener(nullptr);
}

PhysicsWorld* PhysicsWorld::Find() {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  // The cache holds for one runtime. A failed lookup is not stored, so a system added later is
  // still found.
  if (rt == cachedRuntime_ && cached_) return cached_;
  PhysicsWorld* world = rt->GetSystem<PhysicsWorld>();
  if (world) {
    cached_ = world;
    cachedRuntime_ = rt;
  }
  return world;
}

PhysicsWorld* PhysicsWorld::Get() {
  if (PhysicsWorld* world = Find()) return world;
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  // The first query or registration in a runtime creates the world; Find on its own does not.
  PhysicsWorld& world = rt->GetOrAddSystem<PhysicsWorld>();
  cached_ = &world;
  cachedRuntime_ = rt;
  return &world;
}

// ---------------------------------------------------------------------------------------------------------
// Index sets

void PhysicsWorld::IndexSet::Insert(std::size_t index) {
  // Each word holds 64 indices: index 70 is bit 6 of word 1.
  const std::size_t word = index / 64;
  if (word >= words_.size()) words_.resize(word + 1, 0);
  words_[word] |= std::uint64_t{1} << (index % 64);
  any_ = true;
}

// any_ is left as it is, so it may stay true for a set that has become empty. That costs one
// fruitless scan in Drain and nothing else.
void PhysicsWorld::IndexSet::Erase(std::size_t index) {
  const std::size_t word = index / 64;
  if (word < words_.size()) words_[word] &= ~(std::uint64_t{1} << (index % 64));
}

void PhysicsWorld::IndexSet::Move(std::size_t from, std::size_t to) {
  const std::size_t word = from / 64;
  if (word >= words_.size()) return;
  const std::uint64_t bit = std::uint64_t{1} << (from % 64);
  // An unmarked entry leaves the target slot's mark alone, so the caller must have erased that
  // mark beforehand, as Unregister does.
  if (!(words_[word] & bit)) return;
  words_[word] &= ~bit;
  Insert(to);
}

template <typename Visit>
void PhysicsWorld::IndexSet::Drain(Visit&& visit) {
  if (!any_) return;
  // Lowered before the visits, so an Insert made by a visitor raises it again and is not lost.
  any_ = false;
  for (std::size_t w = 0; w < words_.size(); ++w) {
    // The word is emptied before its bits are visited. A visitor's mark in a later word is still
    // met in this pass, while one in this word or an earlier one waits for the next Drain.
    std::uint64_t bits = std::exchange(words_[w], 0);
    while (bits) {
      // Takes the lowest set bit and then clears it, so indices come out in rising order: the bits
      // 1010 give 1 and then 3.
      const int bit = std::countr_zero(bits);
      bits &= bits - 1;
      visit(w * 64 + static_cast<std::size_t>(bit));
    }
  }
}

// ---------------------------------------------------------------------------------------------------------
// Registration

// Removes an entry in constant time: the last entry takes its place, learns its new index and takes over
// its marks in `marks`.
template <typename T, typename... Sets>
void PhysicsWorld::Unregister(std::vector<Handle<T>>& registry, T& entry, Sets&... marks) {
  // An entry that is not registered has index -1, so removing it twice does nothing the second
  // time.
  if (entry.registryIndex_ < 0) return;
  const auto index = static_cast<std::size_t>(entry.registryIndex_);
  const std::size_t last = registry.size() - 1;
  (marks.Erase(index), ...);
  // The entry's own marks were erased just above; otherwise the entry that moves in would inherit
  // them. With three entries, removing slot 0 brings entry 2 into slot 0 together with its marks,
  // and slot 2 is cut off.
  if (index != last) {
    registry[index] = std::move(registry.back());
    // The moved entry must learn its new slot, because its marks and its own removal go by
    // registryIndex_.
    if (T* moved = registry[index].RawUnchecked()) moved->registryIndex_ = static_cast<int>(index);
    (marks.Move(last, index), ...);
  }
  registry.pop_back();
  entry.registryIndex_ = -1;
  // The entry leaves its transform's list too, or MarkSubtree would later use the index -1 as a
  // slot.
  Untrack(entry);
}

// The transforms know which registered bodies and colliders they carry, so that a move reaches them.
void PhysicsWorld::Track(Rigidbody2D& body) {
  // Callers set registryIndex_ first, because MarkSubtree takes the index of whatever it finds in
  // bodiesHere_ without testing it.
  Transform& t = body.transform();
  t.bodiesHere_.push_back(&body);
  t.CountPhysics(1, moved_);
}

void PhysicsWorld::Track(Collider2D& collider) {
  Transform& t = collider.transform();
  t.collidersHere_.push_back(&collider);
  t.CountPhysics(1, moved_);
}

// The exact reverse of Track. A pointer left behind in bodiesHere_ would still be followed by
// MarkSubtree after the body is gone.
void PhysicsWorld::Untrack(Rigidbody2D& body) {
  Transform& t = body.transform();
  t.bodiesHere_.erase(std::remove(t.bodiesHere_.begin(), t.bodiesHere_.end(), &body), t.bodiesHere_.end());
  t.CountPhysics(-1, moved_);
}

void PhysicsWorld::Untrack(Collider2D& collider) {
  Transform& t = collider.transform();
  auto& here = t.collidersHere_;
  here.erase(std::remove(here.begin(), here.end(), &collider), here.end());
  t.CountPhysics(-1, moved_);
}

void PhysicsWorld::AddRigidbody(Rigidbody2D& body) {
  // A repeated call does not register the body twice, but still refreshes everything below.
  if (body.registryIndex_ < 0) {
    body.registryIndex_ = static_cast<int>(bodies_.size());
    bodies_.emplace_back(&body);
    Track(body);
  }
  b2Body* b = EnsureBody(body);
  // The Box2D body may already exist, made by AttachCollider for a collider that came first and
  // perhaps disabled at that time. Its state is therefore set here in either case.
  b->SetEnabled(body.simulated_);
  overlapInputsChanged_ = true;
  // Colliders below may have settled on a body further up or on a static body of their own; those
  // for which this body is now the nearest are marked to move over.
  ReattachUnder(body);
  rescanDue_ = true;
}

b2Body* PhysicsWorld::EnsureBody(Rigidbody2D& body) {
  // Both AddRigidbody and AttachCollider may come first; whichever does builds the body, and the
  // other gets the same one.
  if (body.body_) return body.body_;
  const Vector3 p = body.transform().position();
  const float rot = body.transform().rotation();
  b2BodyDef def;
  def.type = ToB2(body.bodyType_);
  def.position.Set(p.x, p.y);
  def.angle = rot * kDeg2Rad;
  def.enabled = body.simulated_ && body.isActiveAndEnabled();
  // Box2D puts resting bodies to sleep, and WriteBack passes over bodies that are not awake; a
  // body created kinematic is kept out of that.
  def.allowSleep = body.bodyType_ != RigidbodyType2D::Kinematic;
  body.body_ = world_->CreateBody(&def);
  overlapInputsChanged_ = true;
  // The synced pose starts equal to the transform, so the next SyncBody sees no move and does not
  // set the pose again.
  body.syncedPos_ = {p.x, p.y};
  body.syncedRot_ = rot;
  body.ApplySettings();
  return body.body_;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody2D& body) {
  overlapInputsChanged_ = true;
  if (body.body_) {
    // Box2D frees the fixtures with the body (the exits of its pairs still know the body's object); their
    // colliders find a new body at the next sync.
    world_->DestroyBody(body.body_);
    body.body_ = nullptr;
    // The fixture pointers are already dead at this point, so the lists are just cleared; calling
    // DestroyFixture on them would use freed memory.
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
      Collider2D* c = colliders_[i].RawUnchecked();
      if (c && c->body_.RawUnchecked() == &body) {
        c->fixtures_.clear();
        c->body_.Reset();
        c->needsAttach_ = true;
        // At the next sync the collider looks for the next body up its parents, or gets a static
        // body of its own.
        collidersToSync_.Insert(i);
      }
    }
  }
  Unregister(bodies_, body, bodiesToSync_);
  rescanDue_ = true;
}

void PhysicsWorld::ReattachUnder(Rigidbody2D& body) {
  for (Collider2D* c : body.gameObject().GetComponentsInChildren<Collider2D>(true)) {
    // Unregistered colliders are attached when they are added, and those already on this body have
    // nothing to change.
    if (c->registryIndex_ < 0 || c->body_.RawUnchecked() == &body) continue;
    // Only colliders whose nearest body is this one move.
    for (Transform* t = &c->transform(); t; t = t->parent()) {
      Rigidbody2D* nearest = t->gameObject().GetComponent<Rigidbody2D>();
      // A body about to be destroyed does not count, just as in AttachCollider. Both walks must
      // agree on which body is the nearest.
      if (nearest && !nearest->IsDestroyPending()) {
        if (nearest == &body) {
          c->needsAttach_ = true;
          collidersToSync_.Insert(static_cast<std::size_t>(c->registryIndex_));
        }
        // The first live body ends the search, whichever it is, so colliders below a child object
        // with a body of its own stay with that one.
        break;
      }
    }
  }
  rescanDue_ = true;
}

void PhysicsWorld::AddCollider(Collider2D& collider) {
  if (collider.registryIndex_ < 0) {
    collider.registryIndex_ = static_cast<int>(colliders_.size());
    colliders_.emplace_back(&collider);
    Track(collider);
  }
  // The collider is attached at once and marked as well, so the next sync compares its pose and
  // scale again and rebuilds the shapes if something changed in between.
  AttachCollider(collider);
  collidersToSync_.Insert(static_cast<std::size_t>(collider.registryIndex_));
  rescanDue_ = true;
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
  DetachCollider(collider);
  // Both sets are indexed by slot, so both must follow the swap inside Unregister.
  Unregister(colliders_, collider, collidersToSync_, collidersToRelayer_);
  rescanDue_ = true;
}

void PhysicsWorld::ColliderChanged(Collider2D& collider) {
  // A collider outside the registry has no slot to mark; AddCollider builds its shapes from the
  // current values anyway.
  if (collider.registryIndex_ < 0) return;
  collidersToSync_.Insert(static_cast<std::size_t>(collider.registryIndex_));
  rescanDue_ = true;
}

// The change is just marked here. Queries read the object's layer directly and see it at once,
// whereas contacts follow at the start of the next fixed step.
void PhysicsWorld::LayerChanged(GameObject& object) {
  for (Collider2D* c : object.transform().collidersHere_)
    collidersToRelayer_.Insert(static_cast<std::size_t>(c->registryIndex_));
}

void PhysicsWorld::AttachCollider(Collider2D& c) {
  // Any earlier fixtures and static body go first, which makes this work for a change of body as
  // well as for a first attach.
  DetachCollider(c);
  c.needsAttach_ = false;
  Rigidbody2D* rb = nullptr;
  // The walk starts at the collider's own object and stops at the first live body, so a body on
  // the same object beats one on a parent.
  for (Transform* t = &c.transform(); t && !rb; t = t->parent()) {
    Rigidbody2D* candidate = t->gameObject().GetComponent<Rigidbody2D>();
    if (candidate && !candidate->IsDestroyPending()) rb = candidate;
  }
  b2Body* body = nullptr;
  if (rb) {
    body = EnsureBody(*rb);
    c.body_ = rb;
  } else {
    // With no body above it, the collider gets a private static body at its own pose, and
    // SyncCollider moves that body along with the transform.
    const Vector3 p = c.transform().position();
    const float rot = c.transform().rotation();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = rot * kDeg2Rad;
    c.ownBody_ = world_->CreateBody(&def);
    c.ownBodyPos_ = {p.x, p.y};
    c.ownBodyRot_ = rot;
    body = c.ownBody_;
  }
  // Must be set before the fixtures exist, because the contact filter compares this copy when
  // Box2D starts to pair them.
  c.layer_ = c.gameObject().layer();
  BuildShapes(c, *body, false);
}

void PhysicsWorld::DetachCollider(Collider2D& c) {
  overlapInputsChanged_ = true;
  // Pairs of our own overlap pass end here; Box2D ends its own when the fixtures go.
  for (std::size_t i = pairs_.size(); i-- > 0;) {
    // Going backwards is what makes removal work here: RemovePairAt fills the gap with the last
    // pair, which this loop has already looked at.
    Pair& p = pairs_[i];
    if (!p.fromOverlapPass || (p.a.RawUnchecked() != &c && p.b.RawUnchecked() != &c)) continue;
    QueueExit(p);
    RemovePairAt(i);
  }
  Rigidbody2D* rb = c.body_.Get();
  if (rb && rb->body_) {
    for (b2Fixture* f : c.fixtures_) rb->body_->DestroyFixture(f);
  }
  c.fixtures_.clear();
  if (c.ownBody_) {
    // Destroying the body frees its fixtures too, which is why fixtures_ is cleared above without
    // destroying them one by one.
    b2Body* own = c.ownBody_;
    c.ownBody_ = nullptr;
    world_->DestroyBody(own);
  }
  // Reset only after the fixtures are gone: their destruction ends contacts, and the exit messages
  // queued by that read body_ to find the body's object and its velocity.
  c.body_.Reset();
  // The body has lost the mass of these fixtures.
  if (rb && rb->body_) RefreshMass(*rb);
}

void PhysicsWorld::BuildShapes(Collider2D& c, b2Body& body, bool rebuild) {
  overlapInputsChanged_ = true;
  FixtureSink sink(c.transform(), body.GetTransform(), *shapeBuffers_);
  c.EmitShape(sink);
  // The warning comes once per collider, not at each rebuild. Parts that could not be built are
  // simply missing from the sink, and the others are still used.
  if ((sink.degenerate || sink.tooManyPoints) && !c.warnedDegenerate_) {
    c.warnedDegenerate_ = true;
    Log::Warning(c.TypeName() + " on '" + c.gameObject().name() + "' " +
                 (sink.tooManyPoints ? "has more than 8 outline points" : "is too small to collide") +
                 "; that part of it takes no part in physics");
  }
  // Fixtures can be kept when the new shapes match them in number and, one by one, in type. A part
  // that has become too small changes the number and so forces new fixtures.
  bool inPlace = rebuild && sink.shapes.size() == c.fixtures_.size();
  for (std::size_t i = 0; inPlace && i < sink.shapes.size(); ++i)
    inPlace = c.fixtures_[i]->GetType() == sink.shapes[i].type;

  if (inPlace) {
    // Same fixtures, new geometry: their contacts carry on (no exit and enter for a flip or a resize).
    for (std::size_t i = 0; i < sink.shapes.size(); ++i) {
      const auto& s = sink.shapes[i];
      b2Shape* shape = c.fixtures_[i]->GetShape();
      switch (s.type) {
        case b2Shape::e_polygon: static_cast<b2PolygonShape*>(shape)->Set(s.v.data(), s.count); break;
        case b2Shape::e_circle: {
          auto* circle = static_cast<b2CircleShape*>(shape);
          circle->m_p = s.v[0];
          circle->m_radius = s.radius;
          break;
        }
        case b2Shape::e_edge: static_cast<b2EdgeShape*>(shape)->SetTwoSided(s.v[0], s.v[1]); break;
        default: break;
      }
    }
    body.SetTransform(body.GetPosition(), body.GetAngle());  // refreshes the broad-phase boxes
  } else {
    // Destroying fixtures ends their contacts, so a pair that touches through this path gets an
    // exit now and an enter again after the next step.
    for (b2Fixture* f : c.fixtures_) body.DestroyFixture(f);
    c.fixtures_.clear();
    for (const auto& s : sink.shapes) {
      // These can be locals because CreateFixture makes its own copy of the shape.
      b2PolygonShape polygon;
      b2CircleShape circle;
      b2EdgeShape edge;
      b2FixtureDef def;
      switch (s.type) {
        case b2Shape::e_polygon:
          polygon.Set(s.v.data(), s.count);
          def.shape = &polygon;
          break;
        case b2Shape::e_circle:
          circle.m_p = s.v[0];
          circle.m_radius = s.radius;
          def.shape = &circle;
          break;
        default:
          edge.SetTwoSided(s.v[0], s.v[1]);
          def.shape = &edge;
          break;
      }
      def.isSensor = c.isTrigger_;
      def.friction = c.material_.friction;
      def.restitution = c.material_.bounciness;
      def.density = 1.0f;
      // This is what ColliderOf reads, and it has to be in the definition before the fixture is
      // created.
      def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
      c.fixtures_.push_back(body.CreateFixture(&def));
    }
  }
  c.shapeDirty_ = false;
  // The pose is stored relative to the body, for ShapesFit to compare later. With the body at 90
  // degrees and the collider at 120, 30 is stored; when both turn by 10 degrees it is still 30 and
  // nothing is rebuilt.
  const Vector3 p = c.transform().position();
  c.shapePos_ = FromB2(b2MulT(body.GetTransform(), b2Vec2(p.x, p.y)));
  c.shapeRot_ = c.transform().rotation() - body.GetAngle() * kRad2Deg;
  c.shapeScale_ = c.transform().lossyScale();
  if (Rigidbody2D* rb = c.body_.Get()) RefreshMass(*rb);
}

void PhysicsWorld::RefreshMass(Rigidbody2D& body) {
  // Static and kinematic bodies are not moved by forces, so mass matters for dynamic ones alone.
  if (body.body_ && body.bodyType_ == RigidbodyType2D::Dynamic) body.ApplyMass();
}

// ---------------------------------------------------------------------------------------------------------
// Transforms into the world

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
  if (!rb.body_) return;
  const Vector3 p = rb.transform().position();
  const float rot = rb.transform().rotation();
  // An exact comparison works because the stored values were read from the transform itself. A
  // tolerance would swallow small moves made on purpose.
  if (p.x == rb.syncedPos_.x && p.y == rb.syncedPos_.y && rot == rb.syncedRot_) return;
  rb.body_->SetTransform({p.x, p.y}, rot * kDeg2Rad);
  // The overlap pass sees a kinematic body's move by itself, and leaves dynamic bodies to Box2D.
  if (rb.bodyType_ == RigidbodyType2D::Static) overlapInputsChanged_ = true;
  // Box2D does not wake a body whose pose is set from outside, so a sleeping one would hang in the
  // air at its new place.
  if (rb.bodyType_ == RigidbodyType2D::Dynamic) rb.body_->SetAwake(true);
  if (rb.bodyType_ == RigidbodyType2D::Static) WakeAround(*rb.body_);
  // Updated after the move, so the same pose is not set again at the next sync.
  rb.syncedPos_ = {p.x, p.y};
  rb.syncedRot_ = rot;
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
  // A collider sits either on its own static body or on the Box2D body of a rigidbody. If that
  // rigidbody has lost its Box2D body, the result is null and the collider is attached afresh.
  b2Body* body = c.ownBody_ ? c.ownBody_ : (c.body_ ? c.body_->body_ : nullptr);
  if (c.needsAttach_ || !body) {
    AttachCollider(c);
    return;
  }
  const Transform& t = c.transform();
  const Vector3 p = t.position();
  const float rot = t.rotation();
  // Applies to private static bodies alone; a collider on a rigidbody is carried along by
  // SyncBody.
  if (c.ownBody_ && (p.x != c.ownBodyPos_.x || p.y != c.ownBodyPos_.y || rot != c.ownBodyRot_)) {
    c.ownBody_->SetTransform({p.x, p.y}, rot * kDeg2Rad);
    c.ownBodyPos_ = {p.x, p.y};
    c.ownBodyRot_ = rot;
    overlapInputsChanged_ = true;
    WakeAround(*c.ownBody_);
  }
  // Tested after the body has been moved, since the fit is measured against its current pose. For
  // a private body the relative pose stays near zero, so in practice a new scale or an edited
  // shape causes the rebuild.
  if (!ShapesFit(c, *body, p, rot)) BuildShapes(c, *body, true);
}

bool PhysicsWorld::ShapesFit(const Collider2D& c, const b2Body& body, Vector3 p, float rot) const {
  // Measured in the body's frame, so a body that carries its child colliders along leaves the
  // result unchanged and causes no rebuild.
  const Vector2 rel = FromB2(b2MulT(body.GetTransform(), b2Vec2(p.x, p.y)));
  const float relRot = rot - body.GetAngle() * kRad2Deg;
  return !c.shapeDirty_ && Near(rel, c.shapePos_, kPoseTolerance) && !(std::fabs(relRot - c.shapeRot_) > kAngleTolerance) &&
         NearScale(c.transform().lossyScale(), c.shapeScale_);
}

// Makes the same comparison as SyncBody without changing anything; the two must be kept alike, or
// CheckSynced reports errors that are none.
bool PhysicsWorld::InSync(const Rigidbody2D& rb) const {
  if (!rb.body_) return true;
  const Vector3 p = rb.transform().position();
  const float rot = rb.transform().rotation();
  return p.x == rb.syncedPos_.x && p.y == rb.syncedPos_.y && rot == rb.syncedRot_;
}

bool PhysicsWorld::InSync(const Collider2D& c) const {
  const b2Body* body = c.ownBody_ ? c.ownBody_ : (c.body_ ? c.body_->body_ : nullptr);
  // A collider still waiting for its attach counts as out of sync, whatever its pose.
  if (c.needsAttach_ || !body) return false;
  const Vector3 p = c.transform().position();
  const float rot = c.transform().rotation();
  if (c.ownBody_ && (p.x != c.ownBodyPos_.x || p.y != c.ownBodyPos_.y || rot != c.ownBodyRot_)) return false;
  return ShapesFit(c, *body, p, rot);
}

void PhysicsWorld::WakeAround(b2Body& body) {
  // Box2D leaves sleeping bodies asleep when a static body is moved: wake those it touched where it was and
  // those it may touch where it is now, so that they fall, and enter or leave its triggers.
  for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
  struct Wake : b2QueryCallback {
    bool ReportFixture(b2Fixture* fixture) override {
      if (fixture->GetBody()->GetType() == b2_dynamicBody) fixture->GetBody()->SetAwake(true);
      return true;
    }
  } wake;
  // A disabled body has no boxes in the broad phase, so there is nothing to query with. For an
  // enabled one SetTransform has already moved the boxes to the new place, while the contact list
  // walked above still holds the old neighbours.
  if (!body.IsEnabled()) return;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) world_->QueryAABB(&wake, f->GetAABB(i));
}

void PhysicsWorld::SetBodyType(Rigidbody2D& body, RigidbodyType2D type) {
  // Without a Box2D body there is nothing to switch: EnsureBody reads the type when it builds one.
  if (!body.body_) return;
  // Box2D drops every contact of the body and finds new ones later; the pairs carry on across the switch
  // (see EndPair), and the new contacts are made at once so that the next step meets them.
  overlapInputsChanged_ = true;
  // Set just for the duration of SetType, which ends the body's contacts and so calls EndPair from
  // within. EndPair tells these ends from real ones by this pointer.
  retyping_ = body.body_;
  body.body_->SetType(ToB2(type));
  retyping_ = nullptr;
  const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
}

void PhysicsWorld::SyncTransforms() { Sync(false); }

void PhysicsWorld::Sync(bool forStep) {
  // Only what sits under a transform that moved since the last sync, and the colliders that wait for an
  // attach or a rebuild, are looked at (every query syncs, and mostly one character has moved). Bodies go
  // first, then colliders, each in registration order: the order of the moves decides Box2D's contact order.
  const bool hasWork = !moved_.list.empty() || rescanDue_ || bodiesToSync_.any() || collidersToSync_.any();
  // Turns the listed transforms into marks, so it has to run before the two sets are drained.
  TakeMovedTransforms();
  if (rescanDue_) {
    rescanDue_ = false;
    // Colliders of a body whose pose differs from its transform are not refitted at each sync, but
    // only after a registration or a shape change, and this is where that happens.
    if (driftedBodies_ > 0) MarkCollidersOfDriftedBodies();
  }
  bodiesToSync_.Drain([this](std::size_t i) {
    // The slot is tested against the size and the handle for life, because the registry may have
    // shrunk or the body died since the mark was set.
    if (Rigidbody2D* rb = i < bodies_.size() ? bodies_[i].Get() : nullptr) SyncBody(*rb);
  });
  collidersToSync_.Drain([this](std::size_t i) {
    if (Collider2D* c = i < colliders_.size() ? colliders_[i].Get() : nullptr) SyncCollider(*c);
  });
  if constexpr (kChecksSyncs) {
    // A query with nothing to do skips the check, as it changed nothing; a step checks in any
    // case.
    if (forStep || hasWork) CheckSynced();
  }
}

void PhysicsWorld::TakeMovedTransforms() {
  auto& list = moved_.list;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (Transform* t = list[i]) MarkSubtree(*t);
  list.clear();
  ++moved_.generation;
}

void PhysicsWorld::MarkSubtree(Transform& root) {
  // Subtrees without a registered body or collider are skipped here and again for each child
  // below, so moving a large purely visual hierarchy costs little.
  if (root.physicsInSubtree_ <= 0) return;
  subtreeScratch_.clear();
  subtreeScratch_.push_back(&root);
  // An explicit stack in a reused buffer stands in for recursion, so deep hierarchies use no call
  // stack. The order of the walk does not matter, since Drain visits by slot number.
  while (!subtreeScratch_.empty()) {
    Transform* t = subtreeScratch_.back();
    subtreeScratch_.pop_back();
    for (const Rigidbody2D* rb : t->bodiesHere_) bodiesToSync_.Insert(static_cast<std::size_t>(rb->registryIndex_));
    for (const Collider2D* c : t->collidersHere_) collidersToSync_.Insert(static_cast<std::size_t>(c->registryIndex_));
    for (Transform* child : t->children_)
      if (child->physicsInSubtree_ > 0) subtreeScratch_.push_back(child);
  }
}

void PhysicsWorld::MarkCollidersOfDriftedBodies() {
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    const Collider2D* c = colliders_[i].Get();
    const Rigidbody2D* rb = c ? c->body_.Get() : nullptr;
    // The relative pose of such a collider has shifted. With the transform at x = 1.99 and the
    // sleeping body at 2.00, the offset is off by 0.01, far above the tolerance of 0.0001, so the
    // shape is rebuilt where the transform says.
    if (rb && rb->drifted_) collidersToSync_.Insert(i);
  }
}

void PhysicsWorld::CheckSynced() {
  // The colliders of a drifted body are left as they are until the next registration or shape change.
  auto miss = [this](const Component& c, const char* what) {
    // Failures are counted and logged but not repaired, so the check does not hide what it finds.
    ++missedBySync_;
    Log::Error(c.TypeName() + " on '" + c.gameObject().name() + "' " + what + " after a physics sync");
  };
  for (const auto& handle : bodies_)
    if (const Rigidbody2D* rb = handle.Get(); rb && !InSync(*rb)) miss(*rb, "is off its transform");
  for (const auto& handle : colliders_) {
    const Collider2D* c = handle.Get();
    if (!c) continue;
    const Rigidbody2D* rb = c->body_.Get();
    if ((!rb || !rb->drifted_) && !InSync(*c)) miss(*c, "is off its transform or waits for its shapes");
  }
}

void PhysicsWorld::CheckLayers() {
  for (const auto& handle : colliders_)
    if (const Collider2D* c = handle.Get(); c && c->layer_ != c->gameObject().layer()) {
      // This runs right after the marked layers were applied, so a mismatch here means a layer
      // changed without LayerChanged being told.
      ++missedBySync_;
      Log::Error(c->TypeName() + " on '" + c->gameObject().name() + "' kept its old layer after a physics step");
    }
}

// ---------------------------------------------------------------------------------------------------------
// The collision matrix

bool PhysicsWorld::LayersCollide(int layer1, int layer2) const {
  // A layer outside 0..31 has no row in the matrix and is taken to collide with everything.
  if (layer1 < 0 || layer1 >= Physics2D::kLayerCount || layer2 < 0 || layer2 >= Physics2D::kLayerCount) return true;
  return (matrix_[static_cast<std::size_t>(layer1)] & (std::uint32_t{1} << layer2)) != 0;
}

LayerMask PhysicsWorld::CollisionMask(int layer) const {
  if (layer < 0 || layer >= Physics2D::kLayerCount) return LayerMask();
  return LayerMask(matrix_[static_cast<std::size_t>(layer)]);
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 >= Physics2D::kLayerCount || layer2 < 0 || layer2 >= Physics2D::kLayerCount) {
    Log::Error("IgnoreLayerCollision: layers " + std::to_string(layer1) + " and " + std::to_string(layer2) +
               " are not both in 0..31; nothing changed");
    return;
  }
  // The two flags are opposites, so unequal means the matrix already says this: ignoring a pair
  // that no longer collides compares false with true and returns.
  if (LayersCollide(layer1, layer2) != ignore) return;  // no change, no re-filtering
  auto& row1 = matrix_[static_cast<std::size_t>(layer1)];
  auto& row2 = matrix_[static_cast<std::size_t>(layer2)];
  // Both rows are written to keep the matrix symmetric. Ignoring 3 against 5 clears bit 5 in row 3
  // and bit 3 in row 5, so LayersCollide gives the same answer in either order.
  if (ignore) {
    row1 &= ~(std::uint32_t{1} << layer2);
    row2 &= ~(std::uint32_t{1} << layer1);
  } else {
    row1 |= std::uint32_t{1} << layer2;
    row2 |= std::uint32_t{1} << layer1;
  }
  Refilter(layer1, layer2);
}

void PhysicsWorld::Refilter(int layer1, int layer2) {
  // Box2D's refiltering does not reach the pairs of the overlap pass, so that pass has to query
  // everything again.
  overlapInputsChanged_ = true;
  for (const auto& handle : colliders_) {
    Collider2D* c = handle.Get();
    if (!c || (c->layer_ != layer1 && c->layer_ != layer2)) continue;
    // Box2D does not act on this at once: it marks the contacts, and the next step ends those no
    // longer allowed and looks for new ones.
    for (b2Fixture* f : c->fixtures_) f->Refilter();
  }
}

// ---------------------------------------------------------------------------------------------------------
// Pairs and messages

PhysicsWorld::Message PhysicsWorld::MakeMessage(MessageKind kind, bool trigger, const Handle<Collider2D>& a,
                                                const Handle<Collider2D>& b) const {
  Message m{kind, trigger, a, b, {}, {}, {}};
  // The receivers are settled now: by the time the message goes out, a collider that left the world (its
  // object deactivated, the collider disabled or destroyed) no longer knows its body.
  auto bodyObject = [](const Handle<Collider2D>& handle) -> GameObject* {
    Collider2D* c = handle.Get();
    Rigidbody2D* body = c ? c->body_.Get() : nullptr;
    // Null when the body sits on the collider's own object, which would otherwise receive the
    // message twice.
    return body && &body->gameObject() != &c->gameObject() ? &body->gameObject() : nullptr;
  };
  m.bodyA = bodyObject(a);
  m.bodyB = bodyObject(b);
  return m;
}

void PhysicsWorld::QueueExit(const Pair& p) {
  Message m = MakeMessage(MessageKind::Exit, p.trigger, p.a, p.b);
  // With no contact to read, an exit carries the two colliders, their bodies and the relative
  // velocity, but no contact points. If either collider is already gone, even these stay unset.
  if (!p.trigger)
    if (Collider2D* a = p.a.Get(); a && p.b) FillCollision(m.forA, *a, *p.b.Get(), nullptr);
  messages_.push_back(std::move(m));
}

void PhysicsWorld::BeginPair(Collider2D& a, Collider2D& b, b2Contact* contact, bool trigger, b2Body* overlapOwner) {
  const bool fromOverlap = overlapOwner != nullptr;
  Collider2D* first = &a;
  Collider2D* second = &b;
  // Ordering by instance id gives a pair one key, whichever way round Box2D or the overlap pass
  // reports it.
  if (first->InstanceId() > second->InstanceId()) std::swap(first, second);
  const PairKey key{first->InstanceId(), second->InstanceId()};
  if (auto it = pairIndex_.find(key); it != pairIndex_.end()) {
    Pair& p = pairs_[it->second];
    if (fromOverlap) {
      // Tells RunOverlapPass that the pair still holds, so it is not ended as left over.
      p.seen = true;
      p.overlapOwner = overlapOwner;
    } else {
      if (p.fromOverlapPass) {
        p.fromOverlapPass = false;  // Box2D now handles the pair (a body became dynamic)
        // Starts the count afresh, so the increment below makes it 1 for the first real contact.
        p.touching = 0;
      }
      // Counts touching contacts, not colliders. Two colliders that meet through three fixtures
      // give one enter message, and their exit comes when the count is back at 0.
      ++p.touching;
      if (!p.contact) p.contact = contact;
    }
    return;
  }
  Pair p;
  p.key = key;
  p.a = first;
  p.b = second;
  p.contact = contact;
  p.touching = 1;
  p.trigger = trigger;
  p.fromOverlapPass = fromOverlap;
  p.overlapOwner = overlapOwner;
  p.seen = true;
  // Lets Deliver tell a new pair from an old one, so the step that brings the enter brings no stay
  // as well.
  p.enteredStep = stepCount_;
  // The current size is the slot that the push on the next line fills.
  pairIndex_.emplace(key, pairs_.size());
  pairs_.push_back(std::move(p));

  Message m = MakeMessage(MessageKind::Enter, trigger, first, second);
  if (!trigger) FillCollision(m.forA, *first, *second, contact);  // before the solver acts
  messages_.push_back(std::move(m));
}

void PhysicsWorld::EndPair(Collider2D& a, Collider2D& b, b2Contact* contact) {
  Collider2D* first = &a;
  Collider2D* second = &b;
  if (first->InstanceId() > second->InstanceId()) std::swap(first, second);
  auto it = pairIndex_.find(PairKey{first->InstanceId(), second->InstanceId()});
  // Contacts may end for pairs that are already gone, and then there is nothing to tell.
  if (it == pairIndex_.end()) return;
  const std::size_t index = it->second;
  Pair& p = pairs_[index];
  // Pairs held by the overlap pass are ended by that pass or by DetachCollider, not by Box2D's
  // callbacks.
  if (p.fromOverlapPass) return;
  if (--p.touching > 0) {
    if (p.contact == contact) {
      p.contact = nullptr;
      // Another fixture of the same colliders still touches: keep one of its contacts for stay messages.
      if (b2Body* body = contact->GetFixtureA()->GetBody()) {
        // The body's contact list covers all its neighbours, so the loop looks for a touching
        // contact between these same two colliders, in either order.
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
          b2Contact* other = e->contact;
          if (other == contact || !other->IsTouching()) continue;
          const Collider2D* ca = ColliderOf(other->GetFixtureA());
          const Collider2D* cb = ColliderOf(other->GetFixtureB());
          if ((ca == first && cb == second) || (ca == second && cb == first)) {
            p.contact = other;
            break;
          }
        }
      }
    }
    return;
  }
  if (retyping_ && (contact->GetFixtureA()->GetBody() == retyping_ || contact->GetFixtureB()->GetBody() == retyping_)) {
    // The body is switching between kinematic and dynamic, and Box2D drops its contacts to make new ones.
    // The pair waits for the next step, as a pair of the overlap pass: Box2D's new contact or the overlap
    // pass takes it over, and only when neither does is it an exit.
    p.fromOverlapPass = true;
    p.contact = nullptr;
    p.touching = 0;
    // If neither a new contact nor the overlap pass claims the pair in the next step,
    // RunOverlapPass finds it unseen and ends it.
    p.seen = false;
    overlapInputsChanged_ = true;
    return;
  }
  // The exit is queued first, because removal overwrites the slot that p refers to.
  QueueExit(p);
  RemovePairAt(index);
}

void PhysicsWorld::RemovePairAt(std::size_t index) {
  pairIndex_.erase(pairs_[index].key);
  // The last pair fills the gap and its index entry is corrected. References and indices to the
  // last pair are stale after this call, so loops that remove pairs run from the end.
  if (index + 1 != pairs_.size()) {
    pairs_[index] = std::move(pairs_.back());
    pairIndex_[pairs_[index].key] = index;
  }
  pairs_.pop_back();
}

void PhysicsWorld::FillCollision(Collision2D& out, Collider2D& a, Collider2D& b, b2Contact* contact) const {
  out.collider = &b;
  out.otherCollider = &a;
  Rigidbody2D* ra = a.body_.Get();
  Rigidbody2D* rbb = b.body_.Get();
  out.rigidbody = rbb;
  out.otherRigidbody = ra;
  // These are the bodies' linear velocities, without the part that comes from rotation. A collider
  // with no body counts as standing still: a at (3, 0) against b at (-1, 0) gives (4, 0).
  const Vector2 va = (ra && ra->body_) ? FromB2(ra->body_->GetLinearVelocity()) : Vector2{};
  const Vector2 vb = (rbb && rbb->body_) ? FromB2(rbb->body_->GetLinearVelocity()) : Vector2{};
  out.relativeVelocity = va - vb;
  out.contactCount = 0;
  out.normal = {};
  // Exits have no contact, and neither has a stay for which no touching one is known; they keep
  // the velocity but no points.
  if (!contact) return;
  const int points = contact->GetManifold()->pointCount;
  if (points <= 0) return;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  // Box2D's normal points from fixture A to fixture B; ours points toward the receiver `a`.
  const bool aIsFixtureA = ColliderOf(contact->GetFixtureA()) == &a;
  const Vector2 normal = aIsFixtureA ? -FromB2(wm.normal) : FromB2(wm.normal);
  // A Box2D manifold has at most two points, and the copy below is held to that number.
  out.contactCount = std::min(points, 2);
  for (int i = 0; i < out.contactCount; ++i) {
    out.contacts[static_cast<std::size_t>(i)] = {FromB2(wm.points[i]), normal, wm.separations[i]};
  }
  out.normal = normal;
}

bool PhysicsWorld::QueriedByOverlapPass(const Rigidbody2D& rb) {
  return rb.body_ && rb.bodyType_ == RigidbodyType2D::Kinematic && rb.body_->IsEnabled();
}

void PhysicsWorld::FindOverlaps(bool everyBody, const b2Body* highestMoved) {
  struct Query : b2QueryCallback {
    PhysicsWorld* world = nullptr;
    b2Fixture* fixture = nullptr;
    int child = 0;
    bool ReportFixture(b2Fixture* other) override {
      b2Body* mine = fixture->GetBody();
      b2Body* theirs = other->GetBody();
      if (theirs == mine || theirs->GetType() == b2_dynamicBody) return true;  // Box2D makes those itself
      // Two solid fixtures on bodies that are not dynamic do not push each other and send no
      // message.
      if (!fixture->IsSensor() && !other->IsSensor()) return true;
      // Two kinematic bodies meet from both sides; take the pair once.
      if (theirs->GetType() == b2_kinematicBody && std::less<b2Body*>()(theirs, mine)) return true;
      Collider2D* a = ColliderOf(fixture);
      Collider2D* b = ColliderOf(other);
      if (!a || !b || !world->LayersCollide(a->layer_, b->layer_)) return true;
      // The query compared boxes, so the shapes themselves are tested now, child by child, and the
      // first overlap settles it.
      for (int j = 0; j < other->GetShape()->GetChildCount(); ++j) {
        if (b2TestOverlap(fixture->GetShape(), child, other->GetShape(), j, mine->GetTransform(),
                          theirs->GetTransform())) {
          // The same two colliders may be found through several of their fixtures; BeginPair
          // merges these under one key.
          world->overlapsFound_.push_back({a, b, mine});
          break;
        }
      }
      return true;
    }
  } query;
  query.world = this;

  overlapsFound_.clear();
  queryingBodies_.clear();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D* rb = bodies_[i].Get();
    if (!rb) continue;
    rb->queriedByOverlapPass_ = QueriedByOverlapPass(*rb);
    if (!rb->queriedByOverlapPass_) continue;
    // Of two kinematic bodies the one at the lower address reports the pair. With A below B below
    // C and B moved, A must query again to find its pair with B, and B queries itself, but C would
    // skip B and can be left out.
    const bool queries = everyBody || rb->movedSinceOverlapPass_ || std::less<const b2Body*>()(rb->body_, highestMoved);
    // Stored for bodies that do not query as well, so that the next pass measures movement from
    // this one.
    rb->overlapPos_ = FromB2(rb->body_->GetPosition());
    rb->overlapAngle_ = rb->body_->GetAngle();
    rb->movedSinceOverlapPass_ = false;
    if (!queries) continue;
    // RunOverlapPass needs this list to know whose pairs were looked at anew.
    queryingBodies_.push_back(rb->body_);
    for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) {
      query.fixture = f;
      for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        query.child = child;
        world_->QueryAABB(&query, f->GetAABB(child));
      }
    }
  }
}

void PhysicsWorld::RunOverlapPass() {
  // Only kinematic bodies query, and a pair of two kinematic bodies is found from the one at the lower
  // address. After a change seen here only as a whole (a fixture, a layer, a static body, a body switched
  // on, off or to another type, a pair changing hands) every kinematic body queries again. Otherwise only
  // the bodies that moved query, with those that find the pairs of a moved one; the others would find the
  // pairs they have. Queries run in registration order either way, so new pairs begin in the same order.
  bool everyBody = overlapInputsChanged_;
  bool anyMoved = false;
  const b2Body* highestMoved = nullptr;
  for (std::size_t i = 0; i < bodies_.size() && !everyBody; ++i) {
    Rigidbody2D* rb = bodies_[i].Get();
    if (!rb) continue;
    const bool queried = QueriedByOverlapPass(*rb);
    // A body that was enabled, disabled or retyped since the last pass may have gained or lost
    // pairs on either side, so all of them query.
    if (queried != rb->queriedByOverlapPass_) everyBody = true;
    if (!queried) continue;
    rb->movedSinceOverlapPass_ = !(FromB2(rb->body_->GetPosition()) == rb->overlapPos_ &&
                                   rb->body_->GetAngle() == rb->overlapAngle_);
    if (!rb->movedSinceOverlapPass_) continue;
    anyMoved = true;
    // std::less gives pointers a total order, which a plain comparison of unrelated objects does
    // not promise; FindOverlaps must use the same order.
    if (std::less<const b2Body*>()(highestMoved, rb->body_)) highestMoved = rb->body_;
  }
  if (everyBody || anyMoved) {
    overlapInputsChanged_ = false;
    FindOverlaps(everyBody, highestMoved);
    // Only pairs whose owner queries again are put in doubt. The others were not looked for and
    // would wrongly seem to have ended.
    for (Pair& p : pairs_) {
      if (!p.fromOverlapPass) continue;
      if (everyBody || std::find(queryingBodies_.begin(), queryingBodies_.end(), p.overlapOwner) != queryingBodies_.end())
        p.seen = false;
    }
    // Renews the pairs that still hold and begins the new ones. What stays unseen afterwards has
    // ended.
    for (const Overlap& o : overlapsFound_) BeginPair(*o.a, *o.b, nullptr, true, o.owner);
    for (std::size_t i = pairs_.size(); i-- > 0;) {
      Pair& p = pairs_[i];
      if (!p.fromOverlapPass || p.seen) continue;
      QueueExit(p);
      RemovePairAt(i);
    }
  }
  if constexpr (kChecksSyncs) CheckOverlaps();
}

void PhysicsWorld::CheckOverlaps() {
  // Every kinematic body's queries must find exactly the pairs the pass keeps.
  FindOverlaps(true, nullptr);
  for (Pair& p : pairs_)
    if (p.fromOverlapPass) p.seen = false;
  for (const Overlap& o : overlapsFound_) {
    Collider2D* a = o.a;
    Collider2D* b = o.b;
    Collider2D* first = a;
    Collider2D* second = b;
    if (first->InstanceId() > second->InstanceId()) std::swap(first, second);
    if (auto it = pairIndex_.find(PairKey{first->InstanceId(), second->InstanceId()}); it != pairIndex_.end()) {
      pairs_[it->second].seen = true;
    } else {
      ++missedBySync_;
      Log::Error("The overlap pass missed a pair of '" + a->gameObject().name() + "' and '" +
                 b->gameObject().name() + "'");
    }
  }
  for (Pair& p : pairs_) {
    if (!p.fromOverlapPass || p.seen) continue;
    // Set back because a later partial pass relies on the flag being true for pairs it does not
    // look at.
    p.seen = true;
    ++missedBySync_;
    Log::Error("The overlap pass kept a pair that ended");
  }
}

void PhysicsWorld::WriteBack() {
  int drifted = 0;
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D* rb = bodies_[i].Get();
    if (!rb) continue;
    b2Body* b = rb->body_;
    if (!b) {
      // With no Box2D body there is no pose that could differ from the transform.
      rb->drifted_ = false;
      continue;
    }
    const b2Vec2 pos = b->GetPosition();
    const float deg = b->GetAngle() * kRad2Deg;
    // Compared with the pose of the last sync, in degrees as the transform holds it.
    const bool inPlace = pos.x == rb->syncedPos_.x && pos.y == rb->syncedPos_.y && deg == rb->syncedRot_;
    if (rb->bodyType_ == RigidbodyType2D::Static || !b->IsEnabled() || !b->IsAwake()) {
      // A body that fell asleep in this step may have moved a little in it; its transform stays.
      rb->drifted_ = !inPlace;
      drifted += rb->drifted_ ? 1 : 0;
      continue;
    }
    rb->drifted_ = false;
    if (inPlace) continue;
    Transform& t = rb->transform();
    t.ListMoved();  // even when the write rounds to the values it had, the body under its colliders moved
    // Box2D knows no depth, so the object keeps its own z.
    const float z = t.position().z;
    t.SetPosition({pos.x, pos.y, z});
    // An unchanged angle is not written, which spares the transform a needless round trip.
    if (deg != rb->syncedRot_) t.SetRotation(deg);
    // What the transform reads back (through its parents) is what the next sync compares with.
    const Vector3 now = t.position();
    rb->syncedPos_ = {now.x, now.y};
    rb->syncedRot_ = t.rotation();
  }
  // Lets Sync skip the search through the colliders when no body has drifted.
  driftedBodies_ = drifted;
  moved_.sameValueWrites = drifted > 0;
}

void PhysicsWorld::FixedStep(float dt) {
  // Raised first, so pairs that begin during this step carry its number and Deliver sends them no
  // stay.
  ++stepCount_;
  // Comes before the step, so Box2D already filters by the new layers in it. A layer that was
  // changed and changed back causes no work.
  collidersToRelayer_.Drain([this](std::size_t i) {
    Collider2D* c = i < colliders_.size() ? colliders_[i].Get() : nullptr;
    if (!c || c->layer_ == c->gameObject().layer()) return;
    c->layer_ = c->gameObject().layer();
    for (b2Fixture* f : c->fixtures_) f->Refilter();
    overlapInputsChanged_ = true;
  });
  if constexpr (kChecksSyncs) CheckLayers();
  Sync(true);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  // Runs after the step, when kinematic bodies have been moved by their velocities, and before
  // WriteBack and Deliver, so its messages go out in this same step.
  RunOverlapPass();
  WriteBack();
  // Comes last, so handlers find the transforms where this step has put them.
  Deliver();
}

void PhysicsWorld::SceneUnloading() {
  // Messages of the old scene never reach the new one.
  messages_.clear();
  // Clearing the queue does not reach messages already being delivered; this flag stops those
  // loops, even when a handler started the unloading.
  abortDelivery_ = true;
}

void PhysicsWorld::Deliver() {
  // Pairs that ended in this step are already removed, so what remains and is not new gets a stay.
  // Sleep is not looked at: a body resting asleep on another goes on receiving them.
  for (const Pair& p : pairs_) {
    if (p.enteredStep == stepCount_) continue;
    Message m = MakeMessage(MessageKind::Stay, p.trigger, p.a, p.b);
    if (!p.trigger) {
      Collider2D* a = p.a.Get();
      Collider2D* b = p.b.Get();
      if (!a || !b) continue;
      FillCollision(m.forA, *a, *b, p.contact);
    }
    messages_.push_back(std::move(m));
  }
  if (messages_.empty()) return;
  // Handlers may queue messages, for example by disabling a collider, and the loop must not run
  // over a list that grows. Those messages land in messages_ and wait for a later delivery; the
  // swap also keeps the room of both buffers.
  delivering_.swap(messages_);
  messages_.clear();
  abortDelivery_ = false;
  for (const Message& m : delivering_) {
    if (abortDelivery_) break;
    DeliverOne(m);
  }
  delivering_.clear();
}

void PhysicsWorld::DeliverOne(const Message& m) {
  // A message whose collider died while it waited is dropped for both sides.
  if (!m.a || !m.b) return;
  DeliverTo(m.a->gameObject(), m, true);
  // The body's object hears it too when the collider sits on a child, using the receiver settled
  // when the message was made.
  if (GameObject* body = m.bodyA.Get()) DeliverTo(*body, m, true);
  // Handlers on the first side may have destroyed a collider or unloaded the scene, so everything
  // is tested again before the second side.
  if (abortDelivery_ || !m.a || !m.b) return;
  DeliverTo(m.b->gameObject(), m, false);
  if (GameObject* body = m.bodyB.Get()) DeliverTo(*body, m, false);
}

void PhysicsWorld::BeforeFree() {
  // Colliders about to be freed left the world in their OnDisable, which ended their pairs. The survivors
  // hear those exits now, while the dying colliders are still whole; the rest wait for the next step.
  auto dying = [](const Handle<Collider2D>& handle) {
    const Collider2D* c = handle.Get();
    return c && (c->IsDestroyPending() || c->gameObject().IsDestroyPending());
  };
  // A stable partition keeps the order of the messages in both groups. Those with a dying collider
  // end up at the back, from `later` on.
  auto later = std::stable_partition(messages_.begin(), messages_.end(),
                                     [&](const Message& m) { return !dying(m.a) && !dying(m.b); });
  if (later == messages_.end()) return;
  // The kept buffer is borrowed (a handler may queue more while these go out).
  std::vector<Message> now = std::move(dyingMessages_);
  now.assign(std::make_move_iterator(later), std::make_move_iterator(messages_.end()));
  // Taken out of the queue before any handler runs, since a handler may add to messages_ and so
  // invalidate the iterators.
  messages_.erase(later, messages_.end());
  // An earlier unloading may have left this flag up, and DeliverTo would then drop all of these.
  abortDelivery_ = false;
  for (const Message& m : now) DeliverOne(m);
  now.clear();
  dyingMessages_ = std::move(now);
}

void PhysicsWorld::DeliverTo(GameObject& target, const Message& m, bool toA) {
  // An object destroyed earlier in the frame hears nothing more, nor does an inactive one.
  if (abortDelivery_ || target.IsDestroyPending() || !target.activeInHierarchy()) return;
  // A handler may destroy the very object being served; the loop tests this handle before it
  // touches the target again.
  const Handle<GameObject> guard(&target);
  const Handle<Collider2D>& otherHandle = toA ? m.b : m.a;
  Collision2D swapped;
  const Collision2D* collision = &m.forA;
  // The collision was recorded from the side of a. For b the colliders and bodies trade places and
  // the velocity and normals turn round, so each receiver finds itself as otherCollider and
  // normals that point toward it.
  if (!m.trigger && !toA) {
    swapped = m.forA;
    std::swap(swapped.collider, swapped.otherCollider);
    std::swap(swapped.rigidbody, swapped.otherRigidbody);
    swapped.relativeVelocity = -swapped.relativeVelocity;
    swapped.normal = -swapped.normal;
    for (auto& cp : swapped.contacts) cp.normal = -cp.normal;
    collision = &swapped;
  }
  // Goes by index and reads the size each time, because a handler may add or remove components,
  // which would break iterators.
  for (std::size_t i = 0; guard && i < target.components().size(); ++i) {
    if (abortDelivery_) return;
    Component* c = target.components()[i].get();
    // Fetched again for each component, as the handler before it may have destroyed the other
    // collider.
    Collider2D* other = otherHandle.Get();
    if (!other) return;
    if (!c->HasAwoken() || c->IsDestroyPending()) continue;
    // Set right before each call, so the catch blocks can name the handler that failed. One
    // failing component does not keep the others from their message.
    const char* name = "";
    try {
      if (m.trigger) {
        switch (m.kind) {
          case MessageKind::Enter: name = "OnTriggerEnter2D"; c->OnTriggerEnter2D(*other); break;
          case MessageKind::Stay: name = "OnTriggerStay2D"; c->OnTriggerStay2D(*other); break;
          case MessageKind::Exit: name = "OnTriggerExit2D"; c->OnTriggerExit2D(*other); break;
        }
      } else {
        switch (m.kind) {
          case MessageKind::Enter: name = "OnCollisionEnter2D"; c->OnCollisionEnter2D(*collision); break;
          case MessageKind::Stay: name = "OnCollisionStay2D"; c->OnCollisionStay2D(*collision); break;
          case MessageKind::Exit: name = "OnCollisionExit2D"; c->OnCollisionExit2D(*collision); break;
        }
      }
    } catch (const std::exception& e) {
      Log::Error(c->TypeName() + "." + name + " failed: " + e.what());
    } catch (...) {
      Log::Error(c->TypeName() + "." + name + " failed with an unknown exception");
    }
  }
}

// ---------------------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Accepts(const b2Fixture& fixture, LayerMask mask, QueryTriggers triggers) const {
  const Collider2D* c = ColliderOf(&fixture);
  if (!c) return false;
  if (triggers == QueryTriggers::Ignore && fixture.IsSensor()) return false;
  // Reads the object's layer as it is now, not the copy used for contacts, so a query sees a layer
  // change before the next step does.
  return mask.Contains(c->gameObject().layer());
}

namespace {

struct CollectFixtures : b2QueryCallback {
  std::vector<b2Fixture*>* out = nullptr;
  // Gathers candidates by box alone; the callers do the exact test. Returning true keeps the query
  // going.
  bool ReportFixture(b2Fixture* fixture) override {
    out->push_back(fixture);
    return true;
  }
};

b2AABB PointBox(b2Vec2 p, float margin) {
  b2AABB box;
  box.lowerBound = p - b2Vec2(margin, margin);
  box.upperBound = p + b2Vec2(margin, margin);
  return box;
}

void SortByCreation(std::vector<Collider2D*>& out) {
  std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->InstanceId() < b->InstanceId(); });
  // Sorting puts the entries of a collider with several fixtures side by side, which is what
  // unique needs to reduce them to one.
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

RaycastHit2D MakeHit(Collider2D* collider, Vector2 point, Vector2 normal, Vector2 centroid, float distance,
                     float fraction) {
  RaycastHit2D hit;
  hit.collider = collider;
  hit.point = point;
  hit.normal = normal;
  hit.centroid = centroid;
  hit.distance = distance;
  hit.fraction = fraction;
  return hit;
}

}  // namespace

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                                                   QueryTriggers triggers, StartInside startInside) {
  SyncTransforms();
  std::vector<RaycastHit2D> hits;
  const Vector2 dir = direction.Normalized();
  // The negated test also turns away a NaN distance. A zero distance passes and can still report
  // colliders that hold the origin.
  if (dir == Vector2{} || !(distance >= 0.0f)) return hits;
  const float reach = std::min(distance, kMaxQueryDistance);

  // Box2D's ray cast gives no hit for a circle or polygon that contains the start, so these are
  // looked up by point and entered at distance 0.
  if (startInside == StartInside::Report) {
    queryScratch_.clear();
    CollectFixtures collect;
    collect.out = &queryScratch_;
    world_->QueryAABB(&collect, PointBox(ToB2(origin), b2_linearSlop));
    for (b2Fixture* f : queryScratch_) {
      if (!Accepts(*f, mask, triggers) || !f->TestPoint(ToB2(origin))) continue;
      hits.push_back(MakeHit(ColliderOf(f), origin, -dir, origin, 0.0f, 0.0f));
    }
  }
  // Box2D does not accept a ray without length.
  if (reach > 0.0f) {
    struct Cast : b2RayCastCallback {
      const PhysicsWorld* world;
      LayerMask mask;
      QueryTriggers triggers;
      std::vector<RaycastHit2D>* hits;
      Vector2 origin;
      float reach;
      float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        // Returning -1 makes Box2D go on as if this fixture were not there.
        if (!world->Accepts(*f, mask, triggers)) return -1.0f;
        // The fraction counts along the capped reach: 0.25 of a reach of 8 is a distance of 2.
        hits->push_back(MakeHit(ColliderOf(f), FromB2(point), FromB2(normal), FromB2(point), fraction * reach, fraction));
        // Returning 1 leaves the ray at full length, so farther hits are reported as well.
        return 1.0f;
      }
    } cast;
    cast.world = this;
    cast.mask = mask;
    cast.triggers = triggers;
    cast.hits = &hits;
    cast.origin = origin;
    cast.reach = reach;
    world_->RayCast(&cast, ToB2(origin), ToB2(origin + dir * reach));
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    // Box2D reports hits in no useful order. Equal fractions are settled by age, which keeps the
    // result the same from run to run.
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.collider.RawUnchecked()->InstanceId() < b.collider.RawUnchecked()->InstanceId();
  });
  // One hit per collider (an edge chain can be met more than once): the nearest.
  std::vector<RaycastHit2D> unique;
  unique.reserve(hits.size());
  // The hits are sorted, so the first one met for a collider is its nearest.
  for (auto& h : hits) {
    const bool seen = std::any_of(unique.begin(), unique.end(),
                                  [&](const RaycastHit2D& u) { return u.collider == h.collider; });
    if (!seen) unique.push_back(std::move(h));
  }
  return unique;
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                                   QueryTriggers triggers, StartInside startInside) {
  SyncTransforms();
  const Vector2 dir = direction.Normalized();
  if (dir == Vector2{} || !(distance >= 0.0f)) return {};
  const float reach = std::min(distance, kMaxQueryDistance);

  if (startInside == StartInside::Report) {
    queryScratch_.clear();
    CollectFixtures collect;
    collect.out = &queryScratch_;
    world_->QueryAABB(&collect, PointBox(ToB2(origin), b2_linearSlop));
    Collider2D* inside = nullptr;
    for (b2Fixture* f : queryScratch_) {
      if (!Accepts(*f, mask, triggers) || !f->TestPoint(ToB2(origin))) continue;
      Collider2D* c = ColliderOf(f);
      // Several colliders may hold the origin, all at distance 0; the one created first is
      // reported.
      if (!inside || c->InstanceId() < inside->InstanceId()) inside = c;
    }
    // Nothing can be closer than 0, so the ray itself need not be cast.
    if (inside) return MakeHit(inside, origin, -dir, origin, 0.0f, 0.0f);
  }
  if (!(reach > 0.0f)) return {};

  struct Closest : b2RayCastCallback {
    const PhysicsWorld* world;
    LayerMask mask;
    QueryTriggers triggers;
    b2Fixture* best = nullptr;
    b2Vec2 point;
    b2Vec2 normal;
    float fraction = 1.0f;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
      if (!world->Accepts(*f, mask, triggers)) return -1.0f;
      // Equal distances: the older collider wins, so the answer does not depend on the tree's shape.
      if (best && frac == fraction && ColliderOf(f)->InstanceId() > ColliderOf(best)->InstanceId()) return frac;
      best = f;
      point = p;
      normal = n;
      fraction = frac;
      // Returning the fraction cuts the ray at this hit, so Box2D stops looking at anything
      // farther away.
      return frac;
    }
  } cast;
  cast.world = this;
  cast.mask = mask;
  cast.triggers = triggers;
  world_->RayCast(&cast, ToB2(origin), ToB2(origin + dir * reach));
  if (!cast.best) return {};
  return MakeHit(ColliderOf(cast.best), FromB2(cast.point), FromB2(cast.normal), FromB2(cast.point),
                 cast.fraction * reach, cast.fraction);
}

RaycastHit2D PhysicsWorld::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask,
                                      QueryTriggers triggers, StartInside startInside) {
  // A circle without a radius is a ray. The negation sends a NaN radius the same way.
  if (!(radius > 0.0f)) return Raycast(origin, direction, distance, mask, triggers, startInside);
  SyncTransforms();
  const Vector2 dir = direction.Normalized();
  // With no direction or distance the travel is 0, and the test at the start position is all that
  // remains.
  const float travel = (dir == Vector2{} || !(distance > 0.0f)) ? 0.0f : std::min(distance, kMaxQueryDistance);
  const Vector2 end = origin + dir * travel;

  b2AABB box;
  // The box round the whole sweep: from (0,0) to (5,0) with radius 1 it spans (-1,-1) to (6,1).
  box.lowerBound = b2Vec2(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
  box.upperBound = b2Vec2(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
  queryScratch_.clear();
  CollectFixtures collect;
  collect.out = &queryScratch_;
  world_->QueryAABB(&collect, box);

  b2CircleShape circle;
  circle.m_radius = radius;
  b2DistanceProxy proxyB;
  // The circle is centred on its own origin, and xfB carries the start position.
  proxyB.Set(&circle, 0);
  b2Transform xfB;
  xfB.Set(ToB2(origin), 0.0f);

  RaycastHit2D best;
  // Above any real fraction, which ends at 1, so the first hit is always taken and the tie test
  // does not read an empty best.
  float bestFraction = 2.0f;
  auto consider = [&](Collider2D* c, float fraction, const RaycastHit2D& hit) {
    if (fraction < bestFraction || (fraction == bestFraction && c->InstanceId() < best.collider->InstanceId())) {
      bestFraction = fraction;
      best = hit;
    }
  };
  for (b2Fixture* f : queryScratch_) {
    if (!Accepts(*f, mask, triggers)) continue;
    Collider2D* c = ColliderOf(f);
    const b2Shape* shape = f->GetShape();
    // The distance is measured between cores, without radii, and a circle's core is its centre, so
    // its radius is taken off by hand. A polygon's radius is just Box2D's collision skin and is
    // left out.
    const float coreA = shape->GetType() == b2Shape::e_circle ? shape->m_radius : 0.0f;
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2DistanceProxy proxyA;
      proxyA.Set(shape, child);
      const b2Transform& xfA = f->GetBody()->GetTransform();

      b2DistanceInput din;
      din.proxyA = proxyA;
      din.proxyB = proxyB;
      din.transformA = xfA;
      din.transformB = xfB;
      din.useRadii = false;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput dout;
      b2Distance(&dout, &cache, &din);
      const float gap = dout.distance - coreA;
      // For a circle collider of radius 1 whose centre is 1.5 away, the gap is 0.5; a cast circle
      // of radius 0.6 holds it at the start, one of radius 0.5 just touches and does not.
      if (gap < radius) {
        if (startInside == StartInside::Report) {
          // Without a direction to turn against, the normal points from the collider's nearest
          // point to the centre of the cast circle.
          const Vector2 n = dir == Vector2{} ? FromB2(dout.pointB - dout.pointA).Normalized() : -dir;
          consider(c, 0.0f, MakeHit(c, FromB2(dout.pointA), n, origin, 0.0f, 0.0f));
        }
        break;  // a collider that holds the start is reported or ignored, never swept
      }
      if (travel <= 0.0f) continue;

      b2ShapeCastInput in;
      in.proxyA = proxyA;
      // Box2D stops a cast one polygon skin early against circles; our circles get that skin back.
      if (shape->GetType() == b2Shape::e_circle) in.proxyA.m_radius += b2_polygonRadius;
      in.proxyB = proxyB;
      in.transformA = xfA;
      in.transformB = xfB;
      in.translationB = ToB2(dir * travel);
      b2ShapeCastOutput out;
      // False means the circle passes the shape by over the whole travel.
      if (!b2ShapeCast(&out, &in)) continue;
      const float fraction = out.lambda;
      const Vector2 normal = FromB2(out.normal).Normalized();
      const Vector2 centroid = origin + dir * (fraction * travel);
      // The hit point lies one radius from the centre, against the normal: centre (3,0), normal
      // (-1,0) and radius 0.5 give (3.5,0).
      consider(c, fraction, MakeHit(c, centroid - normal * radius, normal, centroid, fraction * travel, fraction));
    }
  }
  return best;
}

void PhysicsWorld::OverlapShape(const b2Shape& query, const b2AABB& box, LayerMask mask, QueryTriggers triggers,
                                std::vector<Collider2D*>& out, bool firstOnly) {
  out.clear();
  queryScratch_.clear();
  CollectFixtures collect;
  collect.out = &queryScratch_;
  world_->QueryAABB(&collect, box);
  b2DistanceProxy proxyB;
  // The query shape already has world coordinates, hence the identity transform for it below.
  proxyB.Set(&query, 0);
  const float coreB = query.GetType() == b2Shape::e_circle ? query.m_radius : 0.0f;
  b2Transform identity;
  identity.SetIdentity();
  for (b2Fixture* f : queryScratch_) {
    if (!Accepts(*f, mask, triggers)) continue;
    const b2Shape* shape = f->GetShape();
    const float coreA = shape->GetType() == b2Shape::e_circle ? shape->m_radius : 0.0f;
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2DistanceInput din;
      din.proxyA.Set(shape, child);
      din.proxyB = proxyB;
      din.transformA = f->GetBody()->GetTransform();
      din.transformB = identity;
      din.useRadii = false;  // the true outlines, without Box2D's collision skin
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput dout;
      b2Distance(&dout, &cache, &din);
      // The small allowance makes shapes that just touch count as overlapping in spite of
      // rounding.
      if (dout.distance - coreA - coreB <= 1e-5f) {
        out.push_back(ColliderOf(f));
        // One overlapping child is enough for this fixture.
        break;
      }
    }
  }
  SortByCreation(out);
  // Cut after sorting, so the one kept is the collider created first and not whichever the tree
  // gave first.
  if (firstOnly && out.size() > 1) out.erase(out.begin() + 1, out.end());
}

void PhysicsWorld::OverlapCircle(Vector2 center, float radius, LayerMask mask, QueryTriggers triggers,
                                 std::vector<Collider2D*>& out, bool firstOnly) {
  SyncTransforms();
  // A negative or NaN radius finds nothing. Zero is allowed and tests the centre point by
  // distance.
  if (!(radius >= 0.0f)) {
    out.clear();
    return;
  }
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  b2AABB box = PointBox(ToB2(center), radius);
  OverlapShape(circle, box, mask, triggers, out, firstOnly);
}

void PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask, QueryTriggers triggers,
                              std::vector<Collider2D*>& out, bool firstOnly) {
  SyncTransforms();
  // A negative size counts like a positive one.
  const float hx = std::fabs(size.x) * 0.5f;
  const float hy = std::fabs(size.y) * 0.5f;
  if (!(hx > 0.0f) || !(hy > 0.0f)) {
    // A box without area is a point or a segment: test it as a point at its centre.
    OverlapPoint(center, mask, triggers, out, firstOnly);
    return;
  }
  b2PolygonShape polygon;
  polygon.SetAsBox(hx, hy, ToB2(center), angle * kDeg2Rad);
  b2AABB box;
  box.lowerBound = polygon.m_vertices[0];
  // The box is taken from the turned corners: a unit square at 45 degrees reaches about 0.707 to
  // each side, not 0.5.
  box.upperBound = polygon.m_vertices[0];
  for (int i = 1; i < polygon.m_count; ++i) {
    box.lowerBound = b2Min(box.lowerBound, polygon.m_vertices[i]);
    box.upperBound = b2Max(box.upperBound, polygon.m_vertices[i]);
  }
  OverlapShape(polygon, box, mask, triggers, out, firstOnly);
}

void PhysicsWorld::OverlapPoint(Vector2 point, LayerMask mask, QueryTriggers triggers, std::vector<Collider2D*>& out,
                                bool firstOnly) {
  SyncTransforms();
  out.clear();
  queryScratch_.clear();
  CollectFixtures collect;
  collect.out = &queryScratch_;
  // The margin merely widens the choice of candidates; TestPoint below decides. Edges have no
  // inside, so Box2D never reports a point within one.
  world_->QueryAABB(&collect, PointBox(ToB2(point), b2_linearSlop));
  for (b2Fixture* f : queryScratch_) {
    if (Accepts(*f, mask, triggers) && f->TestPoint(ToB2(point))) out.push_back(ColliderOf(f));
  }
  SortByCreation(out);
  if (firstOnly && out.size() > 1) out.erase(out.begin() + 1, out.end());
}

}  // namespace engine
