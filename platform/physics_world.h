#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "platform/collider_2d.h"
#include "platform/physics_2d.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/transform.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;
class b2Shape;
struct b2AABB;

namespace engine {

/// The 2D physics of the running scene on a Box2D world: bodies and fixtures of the scene's rigid bodies
/// and colliders, the layer collision matrix, the queries, and the trigger and collision messages.
///
/// Each fixed step: transforms that moved are pushed into the world, the world steps with the fixed time
/// step, our own overlap pass finds the trigger pairs Box2D does not make (a kinematic body against a
/// static or kinematic one), dynamic bodies move their transforms, and then the buffered messages go out:
/// enters and exits in the order they happened, then a stay for every pair that was already touching.
/// Box2D's callbacks only record, so a handler may create or destroy objects, switch bodies or load a scene.
/// Messages go to the collider's object and, when different, to its body's object, never to an object
/// destroyed earlier in the frame. A pair whose collider is destroyed ends with an exit to the survivor,
/// delivered in the end-of-frame destroy while the dying collider is still whole.
class PhysicsWorld : public RuntimeSystem {
 public:
  /// Box2D solver iterations of every step.
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;

  /// The world of the current runtime, created on first use; null without a runtime.
  static PhysicsWorld* Get();
  /// The world when one exists already.
  static PhysicsWorld* Find();

  void FixedStep(float dt) override;
  void BeforeFree() override;
  void SceneUnloading() override;

  /// Pushes the transforms that moved since the last sync, and the colliders waiting to be attached or
  /// rebuilt, into the world, in registration order (which Box2D's contact order follows).
  void SyncTransforms();

  // The collision matrix (Physics2D forwards here).
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool LayersCollide(int layer1, int layer2) const;
  LayerMask CollisionMask(int layer) const;

  // Queries (Physics2D forwards here).
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask, QueryTriggers triggers,
                       StartInside startInside);
  std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                                       QueryTriggers triggers, StartInside startInside);
  RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask,
                          QueryTriggers triggers, StartInside startInside);
  void OverlapCircle(Vector2 center, float radius, LayerMask mask, QueryTriggers triggers,
                     std::vector<Collider2D*>& out, bool firstOnly);
  void OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask, QueryTriggers triggers,
                  std::vector<Collider2D*>& out, bool firstOnly);
  void OverlapPoint(Vector2 point, LayerMask mask, QueryTriggers triggers, std::vector<Collider2D*>& out,
                    bool firstOnly);

  // Registration (the components call these).
  void AddRigidbody(Rigidbody2D& body);
  void RemoveRigidbody(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  /// The body of a rigid body component, created on first need (a collider may wake before its body).
  b2Body* EnsureBody(Rigidbody2D& body);
  /// Colliders under `body` that sit elsewhere move onto it at the next sync.
  void ReattachUnder(Rigidbody2D& body);
  /// A registered collider's shape, trigger flag or attachment changed: it is rebuilt at the next sync.
  void ColliderChanged(Collider2D& collider);
  /// The object's layer changed: its colliders take it at the next step.
  void LayerChanged(GameObject& object);
  /// Switches a body between dynamic, kinematic and static without ending the pairs it stays in.
  void SetBodyType(Rigidbody2D& body, RigidbodyType2D type);
  /// After a body's fixtures changed: its mass spread follows them, its set mass stays.
  void RefreshMass(Rigidbody2D& body);
  /// A body was switched on or off in the world.
  void BodyEnabledChanged() { overlapInputsChanged_ = true; }

  b2World& world() { return *world_; }
  std::size_t ActivePairCount() const { return pairs_.size(); }

  /// Debug builds check every step's sync, and every query's sync that had something to do, against a scan
  /// of every body and collider, which must find nothing left to do (a body or collider still off its
  /// transform, a layer not taken); each one it finds is logged and counted here. Release builds do not
  /// check. (Checking every query would make a debug run of a large level crawl: each ray scans them all.)
  static constexpr bool kChecksSyncs =
#ifdef NDEBUG
      false;
#else
      true;
#endif
  std::size_t MissedBySync() const { return missedBySync_; }

 private:
  class Listener;
  class Filter;
  class FixtureSink;
  struct ShapeData;
  /// Working space of shape building, kept between builds.
  struct ShapeBuffers {
    std::vector<ShapeData> shapes;
    std::vector<Vector2> points;
    std::vector<Vector2> hull;
  };
  struct PairKey {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool operator==(const PairKey&) const = default;
  };
  struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const noexcept {
      return static_cast<std::size_t>(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull + (k.a << 6)));
    }
  };
  struct Pair {
    PairKey key;
    Handle<Collider2D> a;
    Handle<Collider2D> b;
    b2Contact* contact = nullptr;  // one live Box2D contact of the pair (none for overlap-pass pairs)
    int touching = 0;              // Box2D contacts of the pair that touch (colliders may have several fixtures)
    bool trigger = false;
    bool fromOverlapPass = false;
    b2Body* overlapOwner = nullptr;  // the kinematic body whose query finds an overlap-pass pair
    bool seen = false;
    std::uint64_t enteredStep = 0;
  };
  /// Registry indices, visited lowest first.
  class IndexSet {
   public:
    void Insert(std::size_t index);
    void Erase(std::size_t index);
    /// The mark of `from` goes to `to` (the last entry taking a removed one's place).
    void Move(std::size_t from, std::size_t to);
    /// Visits every index, lowest first, and empties the set (`visit` must not insert).
    template <typename Visit>
    void Drain(Visit&& visit);
    bool any() const { return any_; }

   private:
    std::vector<std::uint64_t> words_;
    bool any_ = false;
  };
  enum class MessageKind : std::uint8_t { Enter, Stay, Exit };
  struct Message {
    MessageKind kind;
    bool trigger;
    Handle<Collider2D> a;
    Handle<Collider2D> b;
    Handle<GameObject> bodyA;  // the object of a's body when it is not a's own object (settled when queued)
    Handle<GameObject> bodyB;
    Collision2D forA;  // only for collisions; forB is derived by swapping
  };

  Message MakeMessage(MessageKind kind, bool trigger, const Handle<Collider2D>& a, const Handle<Collider2D>& b) const;
  void QueueExit(const Pair& pair);
  void DeliverOne(const Message& message);
  void WakeAround(b2Body& body);

  /// A pair begins or goes on: from Box2D's contact, or found by the overlap pass from `overlapOwner`'s query.
  void BeginPair(Collider2D& a, Collider2D& b, b2Contact* contact, bool trigger, b2Body* overlapOwner);
  void EndPair(Collider2D& a, Collider2D& b, b2Contact* contact);
  void RemovePairAt(std::size_t index);
  void RunOverlapPass();
  static bool QueriedByOverlapPass(const Rigidbody2D& body);
  void FindOverlaps(bool everyBody, const b2Body* highestMoved);
  void CheckOverlaps();
  void WriteBack();
  void Deliver();
  void DeliverTo(GameObject& target, const Message& message, bool toA);
  void FillCollision(Collision2D& out, Collider2D& a, Collider2D& b, b2Contact* contact) const;
  void AttachCollider(Collider2D& collider);
  void DetachCollider(Collider2D& collider);
  void BuildShapes(Collider2D& collider, b2Body& body, bool rebuild);
  void SyncCollider(Collider2D& collider);
  void SyncBody(Rigidbody2D& body);
  bool ShapesFit(const Collider2D& collider, const b2Body& body, Vector3 position, float rotation) const;
  bool InSync(const Rigidbody2D& body) const;
  bool InSync(const Collider2D& collider) const;
  /// The sync itself; a step's sync is always checked in debug builds, a query's only when it had work.
  void Sync(bool forStep);
  void TakeMovedTransforms();
  void MarkSubtree(Transform& root);
  void MarkCollidersOfDriftedBodies();
  void Track(Rigidbody2D& body);
  void Track(Collider2D& collider);
  void Untrack(Rigidbody2D& body);
  void Untrack(Collider2D& collider);
  void CheckSynced();
  void CheckLayers();
  void Refilter(int layer1, int layer2);
  bool Accepts(const b2Fixture& fixture, LayerMask mask, QueryTriggers triggers) const;
  void OverlapShape(const b2Shape& shape, const b2AABB& box, LayerMask mask, QueryTriggers triggers,
                    std::vector<Collider2D*>& out, bool firstOnly);

  static inline PhysicsWorld* cached_ = nullptr;
  static inline Runtime* cachedRuntime_ = nullptr;

  Runtime& runtime_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Filter> filter_;
  std::array<std::uint32_t, Physics2D::kLayerCount> matrix_{};

  template <typename T, typename... Sets>
  void Unregister(std::vector<Handle<T>>& registry, T& entry, Sets&... marks);

  std::vector<Handle<Rigidbody2D>> bodies_;
  std::vector<Handle<Collider2D>> colliders_;
  std::vector<Pair> pairs_;
  // Pairs begin and end every few steps; their map's nodes are kept for the next ones.
  std::pmr::unsynchronized_pool_resource pairNodes_;
  std::pmr::unordered_map<PairKey, std::size_t, PairKeyHash> pairIndex_{&pairNodes_};
  std::vector<Message> messages_;
  std::vector<Message> delivering_;
  std::vector<Message> dyingMessages_;
  std::unique_ptr<ShapeBuffers> shapeBuffers_;
  std::vector<b2Fixture*> queryScratch_;
  std::uint64_t stepCount_ = 0;
  detail::MovedTransforms moved_;
  std::vector<Transform*> subtreeScratch_;
  IndexSet bodiesToSync_;
  IndexSet collidersToSync_;
  IndexSet collidersToRelayer_;
  // After a registration or a shape change, the colliders of a body that sleeps away from its transform are
  // looked at too (their shapes are then fitted to where the body sleeps).
  bool rescanDue_ = true;
  int driftedBodies_ = 0;
  std::size_t missedBySync_ = 0;
  // Set by every change the overlap pass sees only as a whole (see RunOverlapPass).
  bool overlapInputsChanged_ = true;
  struct Overlap {
    Collider2D* a;
    Collider2D* b;
    b2Body* owner;
  };
  std::vector<Overlap> overlapsFound_;
  std::vector<const b2Body*> queryingBodies_;
  bool abortDelivery_ = false;
  b2Body* retyping_ = nullptr;  // the body inside SetBodyType, whose contacts Box2D is dropping
};

}  // namespace engine
