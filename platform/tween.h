#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/easing.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace engine {

class GameObject;

/// When a tween advances: after the frame's updates and coroutines, after LateUpdate, on each fixed step,
/// or only through TweenSystem::ManualUpdate.
enum class TweenUpdateType { Normal = 0, Late = 1, Fixed = 2, Manual = 3 };
/// How a looping tween repeats: from the start again, back and forth, or onward by one more span each time.
enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

/// A weak reference to a tween. It outlives the tween safely: once the tween completed or was killed (or
/// its slot was reused, or its runtime is gone) the handle reads as not playing and its setters do nothing.
class TweenHandle {
 public:
  TweenHandle() = default;

  /// Created, not yet completed and not killed.
  bool IsPlaying() const;
  /// Stops the tween where it is: no final value, no completion callback.
  void Kill() const;

  /// An easing number (see Ease).
  const TweenHandle& SetEase(int ease) const;
  /// `independentUpdate`: advance by real time, unaffected by the time scale (menus at time scale 0).
  const TweenHandle& SetUpdate(TweenUpdateType type, bool independentUpdate) const;
  /// `loops` plays in all (0 and 1 both mean once), -1 endlessly; an endless tween never completes.
  const TweenHandle& SetLoops(int loops, LoopType type) const;
  /// Runs once when the tween completes, only while `owner` is alive.
  const TweenHandle& OnComplete(const Object& owner, std::function<void()> callback) const;

 private:
  friend class TweenSystem;
  TweenHandle(std::uint64_t system, std::uint32_t index, std::uint32_t generation)
      : system_(system), index_(index), generation_(generation) {}
  std::uint64_t system_ = 0;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

/// The tween layer: moves of an object's local position (a UI element's anchored position) over time.
/// Tweens hold their target weakly: a target destroyed mid-tween drops the tween silently. A tween created
/// while tweens are advancing first moves on the next advance; killed and completed tweens are removed
/// after the advance in which that happened.
class TweenSystem : public RuntimeSystem {
 public:
  /// How many loop ends one advance may pass (a huge frame on a tiny tween must not spin).
  static constexpr int kMaxWrapsPerStep = 1000;

  explicit TweenSystem(Runtime& runtime);

  /// The one in the current runtime, created on first use.
  static TweenSystem& Get();

  /// Tweens the whole local position to `to` over `duration` seconds.
  TweenHandle LocalMove(GameObject& target, Vector3 to, float duration);
  /// Tweens one axis (0 x, 1 y, 2 z) of the local position; the other axes stay free for others to move.
  TweenHandle LocalMoveAxis(GameObject& target, int axis, float to, float duration);
  /// Kills every tween of the target, without completing them. Returns how many.
  int KillTweensOf(const GameObject& target);
  /// Advances the manual tweens by `deltaTime` (those with independent update by `unscaledDeltaTime`).
  void ManualUpdate(float deltaTime, float unscaledDeltaTime);
  /// Tweens not yet completed or killed.
  int PlayingCount() const;

  void Updated() override;
  void LateFrame() override;
  void FixedStep(float dt) override;

 private:
  friend class TweenHandle;
  struct Tween {
    std::uint32_t generation = 0;
    bool used = false;
    bool finished = false;  // completed or killed: freed after the current advance
    bool fresh = false;     // created during an advance
    Handle<GameObject> target;
    int axis = -1;  // -1: all three
    Vector3 from;
    Vector3 to;
    float duration = 0.0f;
    float elapsed = 0.0f;
    int ease = Ease::Unset;
    TweenUpdateType updateType = TweenUpdateType::Normal;
    bool independent = false;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int loopsDone = 0;
    std::shared_ptr<detail::LifeToken> callbackOwner;
    std::function<void()> onComplete;
  };

  TweenHandle Create(GameObject& target, int axis, Vector3 to, float duration);
  Tween* Find(const TweenHandle& handle);
  void Advance(TweenUpdateType type, float scaledDelta, float unscaledDelta);
  /// Moves one tween on; returns true when it completed in this call.
  bool Step(Tween& tween, float delta);
  void Apply(Tween& tween, float progress, bool forward);
  void Complete(Tween& tween);
  void FreeFinished();

  Runtime& runtime_;
  std::uint64_t serial_;
  std::vector<Tween> tweens_;
  std::vector<std::uint32_t> free_;
  int advancing_ = 0;
};

}  // namespace engine
