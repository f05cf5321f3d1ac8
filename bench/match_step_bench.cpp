// The cost of the match's fixed step against the bare Box2D world underneath it, and how fast a whole
// headless match runs.
//
// MatchStepVsBox2D: the real match scene with four scripted characters, the ball and the items. Each
// iteration first copies the scene's bodies and colliders into a plain b2World (untimed), then times
// kBatch runtime frames of one fixed step each, writing down every ray the game casts in them, then
// kBatch steps of the copy from the same starting state, each followed by that frame's rays cast straight
// into the copy. Counters, per fixed step:
//   frame_ns   the whole frame: input poll, FixedUpdate, physics step with its messages, Update,
//              coroutines, LateUpdate, the backends' late frame and render hooks (headless), destroys;
//   fixed_ns   the fixed part alone: pending starts, FixedUpdate, fixed-step coroutines, the physics
//              step and its messages;
//   box2d_ns   b2World::Step of the copy with the same time step and iteration counts;
//   rays_ns    the frame's rays (the motor's and the other Raycast/Linecast callers') as b2World::RayCast
//              calls on the copy, with the same mask, trigger and closest-hit rules; rays_per_frame counts
//              them;
//   frame_x, fixed_x  the two ratios to box2d_ns; frame_x_with_rays the frame's to box2d_ns + rays_ns;
//   allocs_per_frame  heap allocations (operator new, counted by this program's own) per timed frame.
// Two size arguments show how the cost grows: `crates` extra items dropped onto the pitch over the ball
// (bodies and contacts) and `inert` extra components that override no message, sixteen to an object.
// The match plays on from batch to batch (goals, countdowns, respawns); a finished match starts anew.
//
// FiveGoalMatch: one match at the game's own headless frame rate (60 frames a second of game time) until
// it is over or kMatchSpanCap of game time has passed; speedup = game seconds (unscaled, as a player waits
// them) per wall second. fixed_steps counts the physics steps (the step shortens after a slow motion).
//
// HeadlessMatch: the match scene as `--headless --scene Match` plays it, for kMatchSpanCap of game time:
// nobody presses anything, so no goal and no slow motion, only the frame's fixed cost. allocs_per_frame
// counts over the whole run, steady_allocs_per_frame over the frames after kSettledAfter.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <unordered_map>
#include <vector>

#include "match/kickable_body.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/input_system.h"
#include "platform/physics_2d.h"
#include "platform/physics_world.h"
#include "platform/render_system.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "scenes/item_prefab.h"
#include "scenes/scene_catalog.h"
#include "scenes/scripted_players.h"

// Every heap allocation of the program goes through here, so that a frame's allocations can be counted.
namespace {
std::atomic<long> allocations{0};

void* CountedAllocation(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* CountedAlignedAllocation(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const auto alignment = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, rounded ? rounded : alignment)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAllocation(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAllocation(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return CountedAlignedAllocation(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAlignedAllocation(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBatch = 50;
constexpr float kMatchFrame = 1.0f / 60.0f;
constexpr float kMatchSpanCap = 600.0f;
constexpr float kWarmUpCap = 60.0f;
// The headless match's countdown and first frames are over by then; its later frames are its steady state.
constexpr float kSettledAfter = 10.0f;
// Past the countdown, so that the characters run and the ball is in play when measuring starts.
constexpr float kWarmUpAfterPlaying = 2.0f;

double Nanoseconds(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

int RoundStateNow() {
  const RoundManager* round = engine::FindObjectOfType<RoundManager>();
  return round ? round->State() : -1;
}

/// Times the fixed part of each frame: from the last backend's poll to the end of the last backend's
/// fixed step.
class FixedPartClock : public engine::RuntimeSystem {
 public:
  explicit FixedPartClock(engine::Runtime&) {}
  void Poll() override {
    begin_ = Clock::now();
    stepsThisFrame_ = 0;
  }
  void FixedStep(float) override {
    end_ = Clock::now();
    ++stepsThisFrame_;
  }
  /// The fixed part of the frame that just ran (zero without a fixed step).
  Clock::duration LastFixedPart() const { return stepsThisFrame_ > 0 ? end_ - begin_ : Clock::duration::zero(); }
  int StepsLastFrame() const { return stepsThisFrame_; }

 private:
  Clock::time_point begin_;
  Clock::time_point end_;
  int stepsThisFrame_ = 0;
};

/// Added after the scene has loaded, so that it is the last backend of both hooks.
FixedPartClock& AddFixedPartClock(engine::Runtime& runtime) {
  auto owned = std::make_unique<FixedPartClock>(runtime);
  FixedPartClock& clock = *owned;
  runtime.AddSystem(std::move(owned));
  return clock;
}

/// The backends the game's headless run starts before its first scene.
void AddHeadlessBackends(engine::Runtime& runtime) {
  runtime.GetOrAddSystem<engine::RenderSystem>();
  engine::InputSystem::Get();
}

/// A frame length that holds exactly one fixed step at the current time scale.
float OneFixedStepFrame() {
  const float scale = engine::Time::timeScale();
  const float step = engine::Time::fixedDeltaTime();
  return scale > 1e-3f ? step / scale : step;
}

/// A runtime with the match scene under scripted play, loaded as the game's headless run loads it.
/// A component that overrides no message: what every later feature adds to a scene by the hundred.
class InertComponent : public engine::Component {};

constexpr int kInertPerObject = 16;

struct ScriptedMatch {
  std::unique_ptr<engine::Runtime> runtime;
  FixedPartClock* clock = nullptr;
  int crates = 0;
  int inert = 0;

  bool Start() {
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    AddHeadlessBackends(*runtime);
    if (!scenes::LoadScriptedMatch(*runtime)) return false;
    float waited = 0.0f;
    while (RoundStateNow() != static_cast<int>(RoundState::Playing) && waited < kWarmUpCap) {
      runtime->Step(OneFixedStepFrame());
      waited += engine::Time::unscaledDeltaTime();
    }
    if (RoundStateNow() != static_cast<int>(RoundState::Playing)) return false;
    AddExtras();
    for (float t = 0.0f; t < kWarmUpAfterPlaying; t += engine::Time::unscaledDeltaTime())
      runtime->Step(OneFixedStepFrame());
    clock = &AddFixedPartClock(*runtime);
    return true;
  }

  bool Over() const { return RoundStateNow() == static_cast<int>(RoundState::MatchOver); }

 private:
  /// The crates in rows of eight over the ball, falling onto the pitch; the inert components on objects of
  /// their own.
  void AddExtras() {
    engine::Scene& scene = runtime->scene();
    const KickableBody* ball = engine::FindObjectOfType<KickableBody>();
    const engine::Vector3 over = ball ? ball->transform().position() : engine::Vector3{};
    const engine::Prefab crate = scenes::ItemPrefab();
    constexpr int kRow = 8;
    constexpr float kSpacing = 0.7f;
    for (int i = 0; i < crates; ++i) {
      const float x = over.x + (static_cast<float>(i % kRow) - 0.5f * (kRow - 1)) * kSpacing;
      const float y = over.y + 1.5f + static_cast<float>(i / kRow) * kSpacing;
      scene.Instantiate(crate, {x, y, 0.0f});
    }
    for (int added = 0; added < inert;) {
      engine::GameObject& holder = scene.CreateGameObject("Inert");
      for (int k = 0; k < kInertPerObject && added < inert; ++k, ++added) holder.AddComponent<InertComponent>();
    }
  }
};

/// Box2D's own filter over a copy of the scene's layer matrix (the fixtures carry their layer).
class LayerFilter : public b2ContactFilter {
 public:
  std::array<std::uint32_t, engine::Physics2D::kLayerCount> matrix{};

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const auto la = a->GetUserData().pointer;
    const auto lb = b->GetUserData().pointer;
    return (matrix[la] & (std::uint32_t{1} << lb)) != 0;
  }
};

/// The scene's bodies and colliders rebuilt in a plain b2World: the same shapes in the same body frames,
/// body types, poses, velocities, mass, damping, sensors, materials and layer filtering. Kinematic bodies
/// move at the velocity their transform moved at in the last frame (the characters move by transform).
class BareWorld {
 public:
  BareWorld(engine::Scene& scene, engine::PhysicsWorld& physics,
            const std::unordered_map<const b2Body*, b2Vec2>& kinematicVelocities) {
    b2World& source = physics.world();
    world_ = std::make_unique<b2World>(source.GetGravity());
    for (int layer = 0; layer < engine::Physics2D::kLayerCount; ++layer)
      filter_.matrix[static_cast<std::size_t>(layer)] = physics.CollisionMask(layer).value;
    world_->SetContactFilter(&filter_);

    // Which fixtures of the scene's world belong to which collider.
    std::unordered_map<const engine::Collider2D*, std::vector<const b2Fixture*>> fixturesOf;
    for (b2Body* b = source.GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        fixturesOf[reinterpret_cast<const engine::Collider2D*>(f->GetUserData().pointer)].push_back(f);

    std::unordered_map<const b2Body*, b2Body*> copies;
    auto copyOf = [&](const b2Body& from) -> b2Body& {
      if (auto it = copies.find(&from); it != copies.end()) return *it->second;
      b2BodyDef def;
      def.type = from.GetType();
      def.position = from.GetPosition();
      def.angle = from.GetAngle();
      def.linearVelocity = from.GetLinearVelocity();
      def.angularVelocity = from.GetAngularVelocity();
      if (from.GetType() == b2_kinematicBody) {
        if (auto it = kinematicVelocities.find(&from); it != kinematicVelocities.end()) def.linearVelocity = it->second;
      }
      def.linearDamping = from.GetLinearDamping();
      def.angularDamping = from.GetAngularDamping();
      def.gravityScale = from.GetGravityScale();
      def.fixedRotation = from.IsFixedRotation();
      def.bullet = from.IsBullet();
      def.allowSleep = from.IsSleepingAllowed();
      def.awake = from.IsAwake();
      def.enabled = from.IsEnabled();
      b2Body* body = world_->CreateBody(&def);
      copies.emplace(&from, body);
      sources_.push_back(&from);
      ++bodies;
      return *body;
    };

    for (const auto& object : scene.objects()) {
      for (const engine::Collider2D* collider : object->GetComponents<engine::Collider2D>()) {
        auto it = fixturesOf.find(collider);
        if (it == fixturesOf.end()) continue;  // disabled, or too small to take part
        for (const b2Fixture* f : it->second) {
          b2FixtureDef def;
          def.shape = f->GetShape();
          def.friction = f->GetFriction();
          def.restitution = f->GetRestitution();
          def.density = f->GetDensity();
          def.isSensor = f->IsSensor();
          def.userData.pointer = static_cast<uintptr_t>(collider->gameObject().layer());
          copyOf(*f->GetBody()).CreateFixture(&def);
          ++fixtures;
        }
      }
    }
    // A rigid body without colliders has a body without fixtures, which still integrates.
    for (const b2Body* b = source.GetBodyList(); b; b = b->GetNext())
      if (!b->GetFixtureList()) copyOf(*b);
    // Mass as the scene's bodies have it (set mass, not the density's).
    for (const b2Body* from : sources_) {
      if (from->GetType() != b2_dynamicBody) continue;
      b2MassData mass;
      from->GetMassData(&mass);
      copies.at(from)->SetMassData(&mass);
    }
  }

  void Step(float dt) {
    world_->Step(dt, engine::PhysicsWorld::kVelocityIterations, engine::PhysicsWorld::kPositionIterations);
  }
  /// The ray as the game's world answers it (closest accepted hit; with StartInside::Report a fixture
  /// holding the origin first), on the copy; true on a hit.
  bool CastRay(const engine::RayQuery2D& ray);
  int ContactCount() const { return world_->GetContactCount(); }

  int bodies = 0;
  int fixtures = 0;

 private:
  LayerFilter filter_;
  std::unique_ptr<b2World> world_;
  std::vector<const b2Body*> sources_;
};

bool BareWorld::CastRay(const engine::RayQuery2D& ray) {
  const float length = ray.direction.Magnitude();
  if (!(length > 0.0f) || !(ray.distance >= 0.0f)) return false;
  const b2Vec2 origin(ray.origin.x, ray.origin.y);
  const b2Vec2 direction(ray.direction.x / length, ray.direction.y / length);
  struct Filter {
    engine::LayerMask mask;
    bool ignoreTriggers;
    bool Accepts(b2Fixture& f) const {
      return !(ignoreTriggers && f.IsSensor()) && mask.Contains(static_cast<int>(f.GetUserData().pointer));
    }
  };
  const Filter filter{ray.layerMask, ray.triggers == engine::QueryTriggers::Ignore};

  if (ray.startInside == engine::StartInside::Report) {
    struct Inside : b2QueryCallback {
      const Filter* filter = nullptr;
      b2Vec2 point;
      bool found = false;
      bool ReportFixture(b2Fixture* f) override {
        found = filter->Accepts(*f) && f->TestPoint(point);
        return !found;
      }
    } inside;
    inside.filter = &filter;
    inside.point = origin;
    b2AABB box;
    box.lowerBound = origin - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = origin + b2Vec2(b2_linearSlop, b2_linearSlop);
    world_->QueryAABB(&inside, box);
    if (inside.found) return true;
  }
  if (!(ray.distance > 0.0f)) return false;

  struct Closest : b2RayCastCallback {
    const Filter* filter = nullptr;
    bool hit = false;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
      if (!filter->Accepts(*f)) return -1.0f;
      hit = true;
      return fraction;
    }
  } closest;
  closest.filter = &filter;
  world_->RayCast(&closest, origin, origin + ray.distance * direction);
  return closest.hit;
}

/// The rays the game casts in the timed frames, written down as they are asked, in storage reserved
/// beforehand: the frame's own allocations are counted.
class RayLog {
 public:
  RayLog() {
    rays_.reserve(kCapacity);
    frameEnds_.reserve(kBatch);
  }
  ~RayLog() { engine::Physics2D::SetRayQueryObserver(nullptr); }
  RayLog(const RayLog&) = delete;
  RayLog& operator=(const RayLog&) = delete;

  void Start() {
    rays_.clear();
    frameEnds_.clear();
    engine::Physics2D::SetRayQueryObserver(&RayLog::Hear, this);
  }
  void EndFrame() { frameEnds_.push_back(rays_.size()); }
  void Stop() { engine::Physics2D::SetRayQueryObserver(nullptr); }

  /// The rays of timed frame `frame` (0 = the first since Start).
  std::span<const engine::RayQuery2D> Frame(std::size_t frame) const {
    const std::size_t begin = frame == 0 ? 0 : frameEnds_[frame - 1];
    return std::span(rays_).subspan(begin, frameEnds_[frame] - begin);
  }
  long dropped = 0;

 private:
  static constexpr std::size_t kCapacity = 1 << 15;
  static void Hear(const engine::RayQuery2D& ray, void* self) {
    auto& log = *static_cast<RayLog*>(self);
    if (log.rays_.size() < kCapacity) {
      log.rays_.push_back(ray);
    } else {
      ++log.dropped;
    }
  }
  std::vector<engine::RayQuery2D> rays_;
  std::vector<std::size_t> frameEnds_;
};

/// Where every kinematic body of the scene's world is now, to tell the velocity its transform moves at.
std::unordered_map<const b2Body*, b2Vec2> KinematicPositions(b2World& world) {
  std::unordered_map<const b2Body*, b2Vec2> out;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_kinematicBody) out.emplace(b, b->GetPosition());
  return out;
}

void BM_MatchStepVsBox2D(benchmark::State& state) {
  ScriptedMatch match;
  match.crates = static_cast<int>(state.range(0));
  match.inert = static_cast<int>(state.range(1));
  if (!match.Start()) {
    state.SkipWithError("the scripted match did not reach play");
    return;
  }
  double frameNs = 0.0;
  double fixedNs = 0.0;
  double box2dNs = 0.0;
  double raysNs = 0.0;
  long rays = 0;
  long rayHits = 0;
  RayLog rayLog;
  long fixedSteps = 0;
  long frames = 0;
  long bareSteps = 0;
  long frameAllocations = 0;
  double bodies = 0.0;
  double fixtures = 0.0;
  double contacts = 0.0;
  double objects = 0.0;
  double components = 0.0;
  for (auto _ : state) {
    if (match.Over() && !match.Start()) {
      state.SkipWithError("the scripted match did not reach play again");
      return;
    }
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
    if (!physics) {
      state.SkipWithError("the match scene has no physics world");
      return;
    }
    // One untimed frame to see how fast the characters' transforms move.
    const auto before = KinematicPositions(physics->world());
    match.runtime->Step(OneFixedStepFrame());
    std::unordered_map<const b2Body*, b2Vec2> velocities;
    const float frameTime = engine::Time::deltaTime();
    for (const auto& [body, from] : before) {
      if (frameTime > 0.0f) velocities.emplace(body, (1.0f / frameTime) * (body->GetPosition() - from));
    }
    BareWorld bare(match.runtime->scene(), *physics, velocities);
    const float dt = engine::Time::fixedDeltaTime();
    bare.Step(dt);  // makes the contacts that the scene's world already has

    Clock::duration batchTime{};
    rayLog.Start();
    for (int i = 0; i < kBatch; ++i) {
      const long allocationsBefore = allocations.load(std::memory_order_relaxed);
      const auto begin = Clock::now();
      match.runtime->Step(OneFixedStepFrame());
      batchTime += Clock::now() - begin;
      frameAllocations += allocations.load(std::memory_order_relaxed) - allocationsBefore;
      rayLog.EndFrame();
      fixedNs += Nanoseconds(match.clock->LastFixedPart());
      fixedSteps += match.clock->StepsLastFrame();
      ++frames;
    }
    rayLog.Stop();
    frameNs += Nanoseconds(batchTime);

    // Each step of the copy, then the rays of the same frame; one clock reading between the two.
    auto mark = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      bare.Step(dt);
      const auto stepped = Clock::now();
      for (const engine::RayQuery2D& ray : rayLog.Frame(static_cast<std::size_t>(i)))
        rayHits += bare.CastRay(ray) ? 1 : 0;
      const auto cast = Clock::now();
      box2dNs += Nanoseconds(stepped - mark);
      raysNs += Nanoseconds(cast - stepped);
      rays += static_cast<long>(rayLog.Frame(static_cast<std::size_t>(i)).size());
      mark = cast;
    }
    bareSteps += kBatch;
    bodies += bare.bodies;
    fixtures += bare.fixtures;
    contacts += bare.ContactCount();
    objects += static_cast<double>(match.runtime->scene().ObjectCount());
    for (const auto& object : match.runtime->scene().objects())
      components += static_cast<double>(object->components().size());

    state.SetIterationTime(std::chrono::duration<double>(batchTime).count());
  }
  if (fixedSteps == 0 || bareSteps == 0) return;
  const double iterations = static_cast<double>(state.iterations());
  const double frame = frameNs / static_cast<double>(fixedSteps);
  const double fixed = fixedNs / static_cast<double>(fixedSteps);
  const double box2d = box2dNs / static_cast<double>(bareSteps);
  const double rayCost = raysNs / static_cast<double>(bareSteps);
  if (rayLog.dropped > 0) state.SetLabel("some rays were not written down: rays_ns is short");
  state.counters["frame_ns"] = frame;
  state.counters["fixed_ns"] = fixed;
  state.counters["box2d_ns"] = box2d;
  state.counters["rays_ns"] = rayCost;
  state.counters["frame_x"] = frame / box2d;
  state.counters["fixed_x"] = fixed / box2d;
  state.counters["frame_x_with_rays"] = frame / (box2d + rayCost);
  state.counters["rays_per_frame"] = static_cast<double>(rays) / static_cast<double>(frames);
  state.counters["ray_hits_per_frame"] = static_cast<double>(rayHits) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / static_cast<double>(frames);
  state.counters["steps_per_frame"] = static_cast<double>(fixedSteps) / static_cast<double>(frames);
  state.counters["bodies"] = bodies / iterations;
  state.counters["fixtures"] = fixtures / iterations;
  state.counters["contacts"] = contacts / iterations;
  state.counters["objects"] = objects / iterations;
  state.counters["components"] = components / iterations;
}
BENCHMARK(BM_MatchStepVsBox2D)
    ->ArgNames({"crates", "inert"})
    ->Args({0, 0})
    ->Args({0, 256})
    ->Args({0, 1024})
    ->Args({32, 0})
    ->Args({128, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

void BM_FiveGoalMatch(benchmark::State& state) {
  for (auto _ : state) {
    engine::Runtime runtime;
    AddHeadlessBackends(runtime);
    if (!scenes::LoadScriptedMatch(runtime)) {
      state.SkipWithError("the match scene did not load");
      return;
    }
    FixedPartClock& clock = AddFixedPartClock(runtime);
    long fixedSteps = 0;
    const auto begin = Clock::now();
    while (RoundStateNow() != static_cast<int>(RoundState::MatchOver) && engine::Time::unscaledTime() < kMatchSpanCap) {
      runtime.Step(kMatchFrame);
      fixedSteps += clock.StepsLastFrame();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    state.SetIterationTime(wall);

    const RoundManager* round = engine::FindObjectOfType<RoundManager>();
    int points = 0;
    if (round)
      for (const auto& [team, score] : round->Scores()) points += score;
    const double game = engine::Time::unscaledTime();
    state.counters["game_s"] = game;
    state.counters["scaled_game_s"] = engine::Time::time();
    state.counters["wall_s"] = wall;
    state.counters["speedup"] = game / wall;
    state.counters["fixed_steps"] = static_cast<double>(fixedSteps);
    state.counters["fixed_dt_end"] = engine::Time::fixedDeltaTime();
    state.counters["points"] = points;
    state.counters["match_over"] = RoundStateNow() == static_cast<int>(RoundState::MatchOver) ? 1 : 0;
  }
}
BENCHMARK(BM_FiveGoalMatch)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessMatch(benchmark::State& state) {
  for (auto _ : state) {
    engine::Runtime runtime;
    scenes::RegisterGameScenes(runtime.scenes());
    AddHeadlessBackends(runtime);
    if (!runtime.LoadSceneNow("Match")) {
      state.SkipWithError("the match scene did not load");
      return;
    }
    FixedPartClock& clock = AddFixedPartClock(runtime);
    long fixedSteps = 0;
    long frames = 0;
    long steadyFrames = 0;
    long steadyAllocations = 0;
    const long allocationsBefore = allocations.load(std::memory_order_relaxed);
    const auto begin = Clock::now();
    while (engine::Time::unscaledTimeAsDouble() < static_cast<double>(kMatchSpanCap)) {
      const long allocationsThen = allocations.load(std::memory_order_relaxed);
      runtime.Step(kMatchFrame);
      if (engine::Time::unscaledTimeAsDouble() > static_cast<double>(kSettledAfter)) {
        steadyAllocations += allocations.load(std::memory_order_relaxed) - allocationsThen;
        ++steadyFrames;
      }
      fixedSteps += clock.StepsLastFrame();
      ++frames;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    state.SetIterationTime(wall);
    const double game = engine::Time::unscaledTimeAsDouble();
    state.counters["game_s"] = game;
    state.counters["wall_s"] = wall;
    state.counters["speedup"] = game / wall;
    state.counters["frame_ns"] = wall * 1e9 / static_cast<double>(frames);
    state.counters["fixed_steps"] = static_cast<double>(fixedSteps);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load(std::memory_order_relaxed) - allocationsBefore) /
        static_cast<double>(frames);
    state.counters["steady_allocs_per_frame"] =
        static_cast<double>(steadyAllocations) / static_cast<double>(std::max(steadyFrames, 1L));
  }
}
BENCHMARK(BM_HeadlessMatch)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
