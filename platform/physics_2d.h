#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

/// A set of the 32 physics layers, one bit per layer.
struct LayerMask {
  std::uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

  /// The bit of one layer; an index outside 0..31 (a name lookup that failed) gives the empty mask.
  static constexpr LayerMask Of(int layer) {
    return (layer >= 0 && layer < 32) ? LayerMask(std::uint32_t{1} << layer) : LayerMask();
  }
  constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }
  constexpr bool Empty() const { return value == 0; }

  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  /// The layers of this mask that `o` does not have.
  constexpr LayerMask Without(LayerMask o) const { return LayerMask(value & ~o.value); }
  LayerMask& operator|=(LayerMask o) { value |= o.value; return *this; }
  constexpr bool operator==(const LayerMask&) const = default;

  /// The mask of the named layers; names that no layer has are skipped.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  /// -1 when no layer has the name.
  static int NameToLayer(std::string_view name);
  /// Empty for an unnamed layer or an index outside 0..31.
  static std::string LayerToName(int layer);
};

/// What a query does with trigger colliders on its layers.
enum class QueryTriggers { Ignore, Collide };
/// What a cast does with a collider that already holds its start (the ray's origin, the circle's first
/// position): ignore that collider, or report it as a hit at distance 0 with the normal against the cast.
enum class StartInside { Ignore, Report };

/// The result of a ray or shape cast. A default one is "no hit".
struct RaycastHit2D {
  Handle<Collider2D> collider;
  Vector2 point;     // on the surface that was hit
  Vector2 normal;    // of that surface, facing the cast
  Vector2 centroid;  // the cast shape's centre at the hit (the point itself for a ray)
  float distance = 0.0f;
  float fraction = 0.0f;

  explicit operator bool() const { return collider.Alive(); }
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
};

/// One ray query as it was asked of Physics2D::Raycast (or Linecast), before it ran.
struct RayQuery2D {
  Vector2 origin;
  Vector2 direction;
  float distance = 0.0f;
  LayerMask layerMask;
  QueryTriggers triggers = QueryTriggers::Ignore;
  StartInside startInside = StartInside::Ignore;
};

/// The 2D physics queries and global settings, over the current scene's physics world. Every query first
/// brings the world up to date with the transforms, so it sees moves made earlier in the same frame.
class Physics2D {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr LayerMask kAllLayers = LayerMask(0xFFFFFFFFu);
  /// Every layer but "Ignore Raycast".
  static constexpr LayerMask kDefaultRaycastLayers = LayerMask(~(std::uint32_t{1} << kIgnoreRaycastLayer));

  /// Names a layer (project data: the game registers its names once at start-up). Indices outside 0..31
  /// are logged and ignored.
  static void SetLayerName(int layer, std::string name);

  /// The layer collision matrix. It lasts for the whole run, across scenes; a change re-filters the
  /// contacts that already exist and governs trigger messages as well as collisions.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  /// The layers that collide with `layer`.
  static LayerMask GetLayerCollisionMask(int layer);

  /// The closest hit along the ray within `distance`; a direction of zero length finds nothing.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                              LayerMask layerMask = kDefaultRaycastLayers,
                              QueryTriggers triggers = QueryTriggers::Ignore,
                              StartInside startInside = StartInside::Ignore);
  /// Every hit along the ray, nearest first (one per collider).
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                              LayerMask layerMask = kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore,
                                              StartInside startInside = StartInside::Ignore);
  /// The closest hit along the segment from `start` to `end`.
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, LayerMask layerMask = kDefaultRaycastLayers,
                               QueryTriggers triggers = QueryTriggers::Ignore,
                               StartInside startInside = StartInside::Ignore);
  /// A circle swept along the direction. With a distance or direction of zero only colliders that hold
  /// the circle at its start can be found, and only when those are reported.
  static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                 LayerMask layerMask = kDefaultRaycastLayers,
                                 QueryTriggers triggers = QueryTriggers::Ignore,
                                 StartInside startInside = StartInside::Ignore);

  /// Overlap tests count colliders whose outline touches or overlaps the shape. "All" results are in
  /// order of creation of the colliders, so repeated runs give the same order.
  static Collider2D* OverlapCircle(Vector2 center, float radius, LayerMask layerMask = kDefaultRaycastLayers,
                                   QueryTriggers triggers = QueryTriggers::Ignore);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                   LayerMask layerMask = kDefaultRaycastLayers,
                                                   QueryTriggers triggers = QueryTriggers::Ignore);
  /// The same into `results` (emptied first), for a query made every frame: the buffer's room is reused.
  static void OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results,
                               LayerMask layerMask = kDefaultRaycastLayers,
                               QueryTriggers triggers = QueryTriggers::Ignore);
  /// A box of `size` centred on `center`, turned by `angle` degrees.
  static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle,
                                LayerMask layerMask = kDefaultRaycastLayers,
                                QueryTriggers triggers = QueryTriggers::Ignore);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                LayerMask layerMask = kDefaultRaycastLayers,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
  static void OverlapBoxAll(Vector2 center, Vector2 size, float angle, std::vector<Collider2D*>& results,
                            LayerMask layerMask = kDefaultRaycastLayers,
                            QueryTriggers triggers = QueryTriggers::Ignore);
  static Collider2D* OverlapPoint(Vector2 point, LayerMask layerMask = kDefaultRaycastLayers,
                                  QueryTriggers triggers = QueryTriggers::Ignore);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, LayerMask layerMask = kDefaultRaycastLayers,
                                                  QueryTriggers triggers = QueryTriggers::Ignore);

  /// Brings the world up to date with every transform now (queries and steps do it themselves).
  static void SyncTransforms();

  /// A function told of every ray query (Raycast, Linecast) before it runs, so that a measuring tool can
  /// replay a frame's rays elsewhere. The game sets none; null removes it. It must not query physics itself.
  using RayQueryObserver = void (*)(const RayQuery2D& query, void* context);
  static void SetRayQueryObserver(RayQueryObserver observer, void* context = nullptr);
};

}  // namespace engine
