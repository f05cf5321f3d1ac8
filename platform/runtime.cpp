/*
 * Drives the game frame by frame: Step advances the clocks, then takes the systems, the scene's
 * components and the coroutines through a fixed order of phases. Scene loads are requests kept in
 * pendingLoad_ and carried out at the end of Step, or at once by LoadSceneNow when nothing is
 * running. Coroutines live in one list; stopping one only sets a flag, and pruning or the clean-up
 * before objects are freed drops it later. The free functions at the end act on the scene of the
 * current runtime.
 */
#include "platform/runtime.h"

#include <algorithm>
#include <cmath>

#include "platform/application.h"
#include "platform/log.h"
#include "platform/time.h"

namespace engine {

void SceneRegistry::Register(std::string name, int buildIndex, SceneBuilder build) {
  entries_.push_back({std::move(name), buildIndex, std::move(build)});
}

const SceneRegistry::Entry* SceneRegistry::Find(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

const SceneRegistry::Entry* SceneRegistry::Find(int buildIndex) const {
  for (const auto& e : entries_)
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

// The runtime that was current before is remembered and made current again on destruction, so
// nested runtimes must end in reverse order.
Runtime::Runtime() : previous_(current_) {
  current_ = this;
  Time::Reset();
  Cursor::Reset();
}

Runtime::~Runtime() {
  // Any phase but Idle makes LoadSceneNow refuse to load during teardown. The objects go while the
  // systems still exist and this runtime is still current, as their callbacks may need both.
  phase_ = FramePhase::EndOfFrame;
  scene_.DestroyAll();
  PruneCoroutines();
  coroutines_.clear();
  systems_.clear();
  current_ = previous_;
}

void Runtime::LogFailure(Component& component, const char* message, const char* what) {
  if (what) {
    Log::Error(component.TypeName() + "." + message + " failed: " + what);
  } else {
    Log::Error(component.TypeName() + "." + message + " failed with an unknown exception");
  }
}

// Within a phase, systems run their hooks in the order they were added.
void Runtime::AddSystem(std::unique_ptr<RuntimeSystem> system) { systems_.push_back(std::move(system)); }

bool Runtime::LoadScene(std::string_view name) {
  const auto* entry = registry_.Find(name);
  if (!entry) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: no scene has that name");
    return false;
  }
  // Only the latest request counts: a second one made before the load replaces the first, while an
  // unknown name leaves an earlier request standing.
  pendingLoad_ = *entry;
  return true;
}

bool Runtime::LoadScene(int buildIndex) {
  const auto* entry = registry_.Find(buildIndex);
  if (!entry) {
    Log::Error("Scene " + std::to_string(buildIndex) + " couldn't be loaded: no scene has that build index");
    return false;
  }
  pendingLoad_ = *entry;
  return true;
}

bool Runtime::InsideTheFrame() const { return phase_ != FramePhase::Idle || loading_ || messageDepth_ > 0; }

bool Runtime::LoadSceneNow(std::string_view name) {
  if (!LoadScene(name)) return false;
  // The request is already stored at this point, so this false still leaves the scene due at the
  // end of a Step, unlike the false for an unknown name.
  if (InsideTheFrame()) {
    Log::Error("LoadSceneNow('" + std::string(name) +
               "') was called from inside the frame, which would free the caller; the scene loads at the end "
               "of the frame instead (use LoadScene)");
    return false;
  }
  ApplyPendingLoad();
  return true;
}

bool Runtime::LoadSceneNow(int buildIndex) {
  if (!LoadScene(buildIndex)) return false;
  if (InsideTheFrame()) {
    Log::Error("LoadSceneNow(" + std::to_string(buildIndex) +
               ") was called from inside the frame, which would free the caller; the scene loads at the end "
               "of the frame instead (use LoadScene)");
    return false;
  }
  ApplyPendingLoad();
  return true;
}

void Runtime::ApplyPendingLoad() {
  if (!pendingLoad_) return;
  // Taken out first, so that a LoadScene made during the build survives as a new request, handled
  // at the end of the next Step.
  const SceneRegistry::Entry entry = std::move(*pendingLoad_);
  pendingLoad_.reset();
  LoadEntry(entry);
}

// Systems hear of the unload while the old objects still exist, and of the load only after the
// build has ended. When the build throws a standard exception, the load goes on with what was
// built so far.
void Runtime::LoadEntry(const SceneRegistry::Entry& entry) {
  loading_ = true;
  // Hooks run by index: one may create a system (a backend's first use), which grows the list.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneUnloading();
  scene_.UnloadNonPersistent();
  PruneCoroutines();
  scene_.BeginBuild(entry.name, entry.buildIndex);
  try {
    entry.build(scene_);
  } catch (const std::exception& e) {
    Log::Error("Scene '" + entry.name + "' failed to build: " + e.what());
  }
  scene_.EndBuild();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneLoaded();
  loading_ = false;
}

void Runtime::Step(float unscaledDelta) {
  // The negated test turns NaN into 0 as well as negative values.
  if (!(unscaledDelta >= 0.0f)) unscaledDelta = 0.0f;
  ++Time::frameCount_;
  Time::unscaledDeltaTime_ = unscaledDelta;
  Time::unscaledTime_ += unscaledDelta;
  // The cap is on game time: at any time scale a long frame runs at most a third of a second of fixed steps.
  const float scaled = std::min(unscaledDelta * Time::timeScale_, Time::maximumDeltaTime_);
  Time::deltaTime_ = scaled;
  Time::time_ += scaled;

  phase_ = FramePhase::Poll;
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Poll();

  phase_ = FramePhase::Starts;
  scene_.RunPendingStarts();

  phase_ = FramePhase::FixedStep;
  fixedAccumulator_ += scaled;
  // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over; a next frame
  // of 0.015 then makes 0.025 and runs one.
  while (fixedAccumulator_ >= Time::fixedDeltaTime_) {
    const float step = Time::fixedDeltaTime_;  // read per step: slow motion changes it between steps
    Time::inFixedStep_ = true;
    Time::fixedTime_ += step;
    // Objects made during the previous step get their start before this step's FixedUpdate.
    scene_.RunPendingStarts();
    scene_.SendFrameMessage(FrameMessage::FixedUpdate,
                            [](Component& c) { Guard(c, "FixedUpdate", [&c] { c.FixedUpdate(); }); });
    ResumeCoroutines(WaitKind::FixedStep);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(step);
    Time::inFixedStep_ = false;
    fixedAccumulator_ -= step;
  }

  phase_ = FramePhase::Starts;
  scene_.RunPendingStarts();
  phase_ = FramePhase::Update;
  scene_.SendFrameMessage(FrameMessage::Update, [](Component& c) { Guard(c, "Update", [&c] { c.Update(); }); });
  phase_ = FramePhase::Coroutines;
  ResumeCoroutines(WaitKind::NextFrame);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Updated();
  phase_ = FramePhase::LateUpdate;
  scene_.SendFrameMessage(FrameMessage::LateUpdate,
                          [](Component& c) { Guard(c, "LateUpdate", [&c] { c.LateUpdate(); }); });
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateFrame();

  phase_ = FramePhase::Render;
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  phase_ = FramePhase::EndOfFrame;
  ResumeCoroutines(WaitKind::EndOfFrame);

  // Destroyed objects go first, then the coroutines whose owners went with them, and then the
  // scene is swapped. The phase is still EndOfFrame, so code run by the load cannot start another
  // load in place.
  scene_.FlushDestroyed();
  PruneCoroutines();
  ApplyPendingLoad();
  phase_ = FramePhase::Idle;
}

void Runtime::RunFor(float seconds, float frameDelta) {
  if (!(frameDelta > 0.0f)) frameDelta = 1.0f / 60.0f;
  // The small deduction absorbs rounding: a quotient of 6.00001 gives 6 frames instead of 7, while
  // 6.5 still gives 7.
  const auto frames = static_cast<long>(std::ceil(seconds / frameDelta - 1e-4f));
  for (long i = 0; i < frames && !quitRequested_; ++i) Step(frameDelta);
}

bool Runtime::StartClocksAt(double seconds) {
  if (Time::frameCount_ != 0 || !(seconds >= 0.0)) {
    Log::Error("The clocks can only be set before the first frame, to a time of zero or more");
    return false;
  }
  // fixedAccumulator_ is left alone, so the first frame does not run fixed steps to catch up with
  // the new time.
  Time::time_ = seconds;
  Time::fixedTime_ = seconds;
  Time::unscaledTime_ = seconds;
  return true;
}

void Runtime::RunFrames(int frames, float frameDelta) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(frameDelta);
}

void Runtime::SendApplicationFocus(bool focused) {
  scene_.SendFrameMessage(FrameMessage::ApplicationFocus, [focused](Component& c) {
    Guard(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); });
  });
}

CoroutineHandle Runtime::Start(Component& owner, Coroutine coroutine) {
  auto handle = coroutine.Release();
  if (!handle) return {};
  auto run = std::allocate_shared<detail::CoroutineRun>(detail::FrameAllocator<detail::CoroutineRun>());
  run->root = handle;
  run->leaf = handle;
  run->owner = &owner;
  // The token lets later passes see that the owner is gone without following the owner pointer.
  run->ownerToken = owner.LifeToken();
  handle.promise().run = run.get();
  // Listed before it first runs, so that StopCoroutinesOf called from its own body finds it.
  coroutines_.push_back(run);
  ++messageDepth_;
  run->Resume();  // up to the first wait, as the engine does
  --messageDepth_;
  return CoroutineHandle(run);
}

void Runtime::StopCoroutine(const CoroutineHandle& handle) {
  // Only marked, because the caller may be the coroutine itself, whose running frame must not be
  // freed.
  if (auto run = handle.Lock()) run->stopped = true;
}

void Runtime::StopCoroutinesOf(const Component& owner) {
  for (auto& run : coroutines_)
    if (run->owner == &owner) run->stopped = true;
}

namespace {
double ClockNow(WaitClock clock) {
  switch (clock) {
    case WaitClock::Fixed: return Time::fixedTimeAsDouble();
    case WaitClock::Unscaled: return Time::unscaledTimeAsDouble();
    case WaitClock::Frame: break;
  }
  return Time::timeAsDouble();
}
}  // namespace

namespace {
/// Marked for destruction, or (for safety) already gone.
bool Dying(const Component* component, const void* token) {
  const auto* life = static_cast<const detail::LifeToken*>(token);
  // Checked first, as the component pointer may be followed only while its token still has an
  // object.
  if (!life || !life->object) return true;
  return component->IsDestroyPending() || component->gameObject().IsDestroyPending();
}

// An awaited coroutine may have another owner than the started one, so one dying owner anywhere in
// the chain is enough.
bool TouchesDying(const detail::CoroutineRun& run) {
  if (Dying(run.owner, run.ownerToken.get())) return true;
  // From the innermost awaited frame out to the started one.
  using Frame = std::coroutine_handle<Coroutine::promise_type>;
  for (std::coroutine_handle<> frame = run.leaf; frame;) {
    const Coroutine::promise_type& promise = Frame::from_address(frame.address()).promise();
    if (promise.owner && Dying(promise.owner, promise.ownerToken.get())) return true;
    frame = promise.continuation;
  }
  return false;
}
}  // namespace

void Runtime::BeforeFree() {
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeFree();
  DestroyCoroutinesOfDying();
}

void Runtime::DestroyCoroutinesOfDying() {
  // Taken out while in use: a frame's destructor may come back here.
  std::vector<std::shared_ptr<detail::CoroutineRun>> dying = std::move(dyingRuns_);
  dying.clear();
  for (auto& run : coroutines_) {
    if (!TouchesDying(*run)) continue;
    run->stopped = true;
    // A frame that is running now cannot be destroyed under itself; it goes once it has suspended.
    if (!run->resuming) dying.push_back(std::move(run));
  }
  // Moved-out entries are null; they leave the list before the frames are destroyed, so code
  // reached from a frame's destructor meets no null run.
  coroutines_.erase(std::remove(coroutines_.begin(), coroutines_.end(), nullptr), coroutines_.end());
  dying.clear();  // the frames go here, awaited ones included, while their components are still whole
  dyingRuns_ = std::move(dying);
}

void Runtime::ResumeCoroutines(WaitKind phaseKind) {
  // Coroutines started during this pass lie beyond count and wait for a later one; the second
  // bound in the loop covers a list that shrinks while a run resumes.
  const std::size_t count = coroutines_.size();
  for (std::size_t i = 0; i < count && i < coroutines_.size(); ++i) {
    // The copy keeps the run alive if Resume causes it to be dropped from the list or the list to
    // reallocate.
    std::shared_ptr<detail::CoroutineRun> run = coroutines_[i];
    if (run->done || run->stopped || run->resuming) continue;
    auto* token = static_cast<detail::LifeToken*>(run->ownerToken.get());
    if (!token || !token->object) {
      run->stopped = true;
      continue;
    }
    bool ready = false;
    switch (run->wait) {
      case WaitKind::FixedStep: ready = phaseKind == WaitKind::FixedStep; break;
      case WaitKind::EndOfFrame: ready = phaseKind == WaitKind::EndOfFrame; break;
      case WaitKind::NextFrame:
        ready = phaseKind == WaitKind::NextFrame && Time::frameCount() >= run->readyFrame;
        break;
      case WaitKind::ScaledSeconds:
      case WaitKind::RealSeconds:
        // Checked once a frame, so a wait ends late rather than early: with until at 2.00 and the
        // clock at 1.99, then 2.01, it resumes at 2.01.
        ready = phaseKind == WaitKind::NextFrame && Time::frameCount() >= run->readyFrame &&
                ClockNow(run->clock) >= run->until;
        break;
      case WaitKind::Until:
        if (phaseKind == WaitKind::NextFrame && Time::frameCount() >= run->readyFrame) {
          try {
            // A missing predicate counts as met; one that throws a standard exception stops the
            // run.
            ready = !run->predicate || run->predicate();
          } catch (const std::exception& e) {
            Log::Error(std::string("Coroutine wait condition failed: ") + e.what());
            run->stopped = true;
          }
        }
        break;
      case WaitKind::None: break;
    }
    if (ready) run->Resume();
  }
}

void Runtime::PruneCoroutines() {
  coroutines_.erase(std::remove_if(coroutines_.begin(), coroutines_.end(),
                                   [](const auto& run) {
                                     auto* token = static_cast<detail::LifeToken*>(run->ownerToken.get());
                                     const bool ownerGone = !token || !token->object;
                                     // A run that is resuming stays even when stopped or without
                                     // an owner, since its frame is in use; a later prune takes
                                     // it.
                                     return !run->resuming && (run->done || run->stopped || ownerGone);
                                   }),
                    coroutines_.end());
}

// Needs a live Runtime, and so do the shortcuts below that go through it.
Scene& ActiveScene() { return Runtime::Current()->scene(); }
void Destroy(GameObject* object) { ActiveScene().Destroy(object); }
void Destroy(Component* component) { ActiveScene().Destroy(component); }
void DontDestroyOnLoad(GameObject& object) { ActiveScene().DontDestroyOnLoad(object); }
GameObject& Instantiate(const Prefab& prefab, Vector3 position, float rotation, Transform* parent) {
  return ActiveScene().Instantiate(prefab, position, rotation, parent);
}

}  // namespace engine
