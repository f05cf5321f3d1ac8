#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/coroutine.h"
#include "platform/scene.h"

namespace engine {

/// Where the frame is; coroutine waits and tests use it.
enum class FramePhase { Idle, Poll, Starts, FixedStep, Update, Coroutines, LateUpdate, Render, EndOfFrame };

/// A backend plugged into the frame (physics, rendering, audio, input). Each hook runs at its place in the
/// frame order written down in Runtime::Step.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  virtual void Poll() {}
  /// After FixedUpdate and the fixed-step coroutines of one fixed step; delivers its own messages.
  virtual void FixedStep(float /*dt*/) {}
  /// After Update and the frame's coroutines, before LateUpdate.
  virtual void Updated() {}
  /// After LateUpdate (animators, tweens advance here).
  virtual void LateFrame() {}
  virtual void Render() {}
  /// In the deferred destroy, after the OnDisable and OnDestroy messages and before the marked objects and
  /// components are freed.
  virtual void BeforeFree() {}
  /// Before a scene is unloaded and after the next one is built.
  virtual void SceneUnloading() {}
  virtual void SceneLoaded() {}
};

using SceneBuilder = std::function<void(Scene&)>;

/// The registry of scenes by name and build index.
class SceneRegistry {
 public:
  struct Entry {
    std::string name;
    int buildIndex;
    SceneBuilder build;
  };
  void Register(std::string name, int buildIndex, SceneBuilder build);
  const Entry* Find(std::string_view name) const;
  const Entry* Find(int buildIndex) const;
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

/// The engine in miniature: the scene, the clock, the coroutine scheduler and the frame loop.
/// One runtime is current at a time (tests make a fresh one each); engine statics go through it.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime* Current() { return current_; }

  Scene& scene() { return scene_; }
  SceneRegistry& scenes() { return registry_; }

  /// Loads at once, for start-up and tests: true when the scene was loaded. Game code uses LoadScene, which
  /// waits for the frame's end. Called from inside the frame (a message, a coroutine, a scene build), where
  /// it would free its own caller, it logs an error and loads at the end of the frame instead (false).
  bool LoadSceneNow(std::string_view name);
  bool LoadSceneNow(int buildIndex);
  /// Deferred to the end of the current frame. Returns false (and logs) for an unknown scene.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);

  /// One frame of `unscaledDelta` seconds, in this order:
  ///  1 Poll backends; 2 pending Starts; 3 fixed steps while the accumulator (scaled, capped frame time)
  ///  holds one: each runs pending Starts, FixedUpdate, the fixed-step coroutines, then the backends'
  ///  physics step and its messages; 4 pending Starts, Update, coroutines, backends' updated hook,
  ///  LateUpdate, backends' late frame;
  ///  5 render, end-of-frame coroutines; 6 deferred destroys, then a pending scene load.
  void Step(float unscaledDelta);
  /// Runs frames of `frameDelta` until `seconds` of unscaled time have passed.
  void RunFor(float seconds, float frameDelta = 1.0f / 60.0f);
  void RunFrames(int frames, float frameDelta = 1.0f / 60.0f);

  /// Sets the scaled, fixed and unscaled clocks to `seconds` before the first frame, so that a run can be
  /// checked hours into play without playing the hours. Refused (logged) once a frame has run.
  bool StartClocksAt(double seconds);

  FramePhase CurrentPhase() const { return phase_; }

  void AddSystem(std::unique_ptr<RuntimeSystem> system);
  template <typename T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  /// Backends that components need (physics, audio) are created on first use.
  template <typename T>
  T& GetOrAddSystem() {
    if (T* existing = GetSystem<T>()) return *existing;
    auto system = std::make_unique<T>(*this);
    T& ref = *system;
    AddSystem(std::move(system));
    return ref;
  }

  /// Headless: no window, no audio device, input injected by code, the clock stepped by code.
  /// Tests and `--headless` runs; this is the default.
  bool headless() const { return headless_; }
  void SetHeadless(bool headless) { headless_ = headless; }

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  /// Delivers the application focus message to every active component.
  void SendApplicationFocus(bool focused);

  // Coroutine scheduling (used by Component).
  CoroutineHandle Start(Component& owner, Coroutine coroutine);
  void StopCoroutine(const CoroutineHandle& handle);
  void StopCoroutinesOf(const Component& owner);
  /// Destroys the frames of every coroutine that a component marked for destruction owns or is awaited
  /// in, while those components are still whole (the deferred destroy calls it before it frees them).
  void DestroyCoroutinesOfDying();
  /// The deferred destroy calls this once the doomed have had their messages and before it frees them.
  void BeforeFree();

  /// Calls a message on a component, logging instead of propagating what it throws. A template, so that
  /// the per-component calls of every frame pass their lambda without wrapping it.
  template <typename Fn>
  static void Guard(Component& component, const char* message, Fn&& call) {
    ++messageDepth_;
    try {
      call();
    } catch (const std::exception& e) {
      LogFailure(component, message, e.what());
    } catch (...) {
      LogFailure(component, message, nullptr);
    }
    --messageDepth_;
  }

 private:
  /// `what` is null for an exception that is not a std::exception.
  static void LogFailure(Component& component, const char* message, const char* what);
  void ResumeCoroutines(WaitKind phaseKind);
  void PruneCoroutines();
  void ApplyPendingLoad();
  void LoadEntry(const SceneRegistry::Entry& entry);

  /// In a frame, a scene load, or a message or coroutine called from outside a frame.
  bool InsideTheFrame() const;

  static inline Runtime* current_ = nullptr;
  static inline int messageDepth_ = 0;
  Runtime* previous_ = nullptr;
  Scene scene_;
  SceneRegistry registry_;
  std::vector<std::unique_ptr<RuntimeSystem>> systems_;
  std::vector<std::shared_ptr<detail::CoroutineRun>> coroutines_;
  std::vector<std::shared_ptr<detail::CoroutineRun>> dyingRuns_;  // DestroyCoroutinesOfDying's, kept for reuse
  std::optional<SceneRegistry::Entry> pendingLoad_;
  float fixedAccumulator_ = 0.0f;
  FramePhase phase_ = FramePhase::Idle;
  bool quitRequested_ = false;
  bool loading_ = false;
  bool headless_ = true;
};

/// The engine's static conveniences, over the current runtime.
Scene& ActiveScene();
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject& object);
GameObject& Instantiate(const Prefab& prefab, Vector3 position = {}, float rotation = 0.0f, Transform* parent = nullptr);
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  return ActiveScene().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
