/*
 * Forwards static physics calls to the physics world of the current runtime and holds the few
 * settings that belong to the whole process: the layer names and the ray observer. Queries get
 * their world through WorldOrLog, which logs when there is none; plain reads of the layer matrix
 * use Find and so do not create a world. The single-result overlap calls share one buffer per
 * thread, while the "All" calls fill a vector of the caller's or a fresh one.
 */
#include "platform/physics_2d.h"

#include <array>

#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_world.h"

namespace engine {
namespace {

/// The working list of the queries that answer with the first collider only, kept between queries.
std::vector<Collider2D*>& FirstHitBuffer() {
  // One buffer per thread keeps its capacity, so repeated queries need not allocate. Its contents
  // last until the next single-result query on the same thread.
  thread_local std::vector<Collider2D*> buffer;
  return buffer;
}

// Layer names are project data: they hold for the whole process, whichever runtime is current.
std::array<std::string, Physics2D::kLayerCount>& LayerNames() {
  // Built on first use. Indices 3 and 6 to 31 start without a name until SetLayerName fills them.
  static std::array<std::string, Physics2D::kLayerCount> names = [] {
    std::array<std::string, Physics2D::kLayerCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

Physics2D::RayQueryObserver rayQueryObserver = nullptr;
void* rayQueryObserverContext = nullptr;

// Get adds the physics system to a running engine that lacks one, so null here means there is no
// current runtime.
PhysicsWorld* WorldOrLog(const char* query) {
  PhysicsWorld* world = PhysicsWorld::Get();
  if (!world) Log::Error(std::string("Physics2D.") + query + " needs a running engine; it found nothing");
  return world;
}

}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  // An unknown name turns into -1, and Of(-1) adds no bit. With the starting names, "Water" and
  // "UI" give bits 4 and 5, a mask of 0x30.
  for (std::string_view name : names) mask |= Of(NameToLayer(name));
  return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first
  // unnamed layer.
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  // When two layers share a name, the lower index wins.
  for (int i = 0; i < Physics2D::kLayerCount; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= Physics2D::kLayerCount) return {};
  return LayerNames()[static_cast<std::size_t>(layer)];
}

Rigidbody2D* RaycastHit2D::rigidbody() const {
  // The collider is looked up again at each call, so a hit kept for later answers null once its
  // collider is gone.
  Collider2D* c = collider.Get();
  return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
  Collider2D* c = collider.Get();
  return c ? &c->transform() : nullptr;
}

void Physics2D::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Error("Layer " + std::to_string(layer) + " can't be named '" + name + "': layers are 0..31");
    return;
  }
  LayerNames()[static_cast<std::size_t>(layer)] = std::move(name);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsWorld* world = WorldOrLog("IgnoreLayerCollision")) world->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* world = PhysicsWorld::Find();
  // Without a world no pair of layers has been switched off, so the answer is false.
  return world ? !world->LayersCollide(layer1, layer2) : false;
}

LayerMask Physics2D::GetLayerCollisionMask(int layer) {
  PhysicsWorld* world = PhysicsWorld::Find();
  if (world) return world->CollisionMask(layer);
  // Mirrors a fresh world, where a valid layer collides with all layers and an index out of range
  // gives the empty mask.
  return (layer >= 0 && layer < kLayerCount) ? kAllLayers : LayerMask();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask,
                                QueryTriggers triggers, StartInside startInside) {
  // The observer hears of the ray before the world is looked up, so also when no engine runs.
  // Linecast is covered because it goes through here; RaycastAll and CircleCast are not reported.
  if (rayQueryObserver)
    rayQueryObserver({origin, direction, distance, layerMask, triggers, startInside}, rayQueryObserverContext);
  PhysicsWorld* world = WorldOrLog("Raycast");
  return world ? world->Raycast(origin, direction, distance, layerMask, triggers, startInside) : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask,
                                                QueryTriggers triggers, StartInside startInside) {
  PhysicsWorld* world = WorldOrLog("RaycastAll");
  return world ? world->RaycastAll(origin, direction, distance, layerMask, triggers, startInside)
               : std::vector<RaycastHit2D>{};
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, LayerMask layerMask, QueryTriggers triggers,
                                 StartInside startInside) {
  // The difference serves as direction and its length as distance: from (0,0) to (3,4) the ray
  // runs 5 units. Equal end points give a zero direction, which finds nothing.
  const Vector2 delta = end - start;
  return Raycast(start, delta, delta.Magnitude(), layerMask, triggers, startInside);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   LayerMask layerMask, QueryTriggers triggers, StartInside startInside) {
  PhysicsWorld* world = WorldOrLog("CircleCast");
  return world ? world->CircleCast(origin, radius, direction, distance, layerMask, triggers, startInside)
               : RaycastHit2D{};
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, LayerMask layerMask, QueryTriggers triggers) {
  std::vector<Collider2D*>& out = FirstHitBuffer();
  // The final true asks for one collider, the one created first among those that overlap, not the
  // nearest.
  if (PhysicsWorld* world = WorldOrLog("OverlapCircle")) world->OverlapCircle(center, radius, layerMask, triggers, out, true);
  return out.empty() ? nullptr : out.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, LayerMask layerMask,
                                                     QueryTriggers triggers) {
  std::vector<Collider2D*> out;
  OverlapCircleAll(center, radius, out, layerMask, triggers);
  return out;
}

void Physics2D::OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results, LayerMask layerMask,
                                 QueryTriggers triggers) {
  results.clear();
  if (PhysicsWorld* world = WorldOrLog("OverlapCircleAll"))
    world->OverlapCircle(center, radius, layerMask, triggers, results, false);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask layerMask,
                                  QueryTriggers triggers) {
  std::vector<Collider2D*>& out = FirstHitBuffer();
  if (PhysicsWorld* world = WorldOrLog("OverlapBox")) world->OverlapBox(center, size, angle, layerMask, triggers, out, true);
  return out.empty() ? nullptr : out.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, LayerMask layerMask,
                                                  QueryTriggers triggers) {
  std::vector<Collider2D*> out;
  OverlapBoxAll(center, size, angle, out, layerMask, triggers);
  return out;
}

void Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, std::vector<Collider2D*>& results,
                              LayerMask layerMask, QueryTriggers triggers) {
  results.clear();
  if (PhysicsWorld* world = WorldOrLog("OverlapBoxAll"))
    world->OverlapBox(center, size, angle, layerMask, triggers, results, false);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask layerMask, QueryTriggers triggers) {
  std::vector<Collider2D*>& out = FirstHitBuffer();
  if (PhysicsWorld* world = WorldOrLog("OverlapPoint")) world->OverlapPoint(point, layerMask, triggers, out, true);
  return out.empty() ? nullptr : out.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, LayerMask layerMask, QueryTriggers triggers) {
  std::vector<Collider2D*> out;
  if (PhysicsWorld* world = WorldOrLog("OverlapPointAll")) world->OverlapPoint(point, layerMask, triggers, out, false);
  return out;
}

void Physics2D::SetRayQueryObserver(RayQueryObserver observer, void* context) {
  rayQueryObserver = observer;
  // Removing the observer also drops its context, so no pointer to the caller's data stays behind.
  rayQueryObserverContext = observer ? context : nullptr;
}

void Physics2D::SyncTransforms() {
  // Find is enough here: a world that does not exist yet has nothing to bring up to date.
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->SyncTransforms();
}

}  // namespace engine
