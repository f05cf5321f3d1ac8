#pragma once

#include "platform/object.h"
#include "platform/runtime.h"

/// Base of the scene-wide managers: one live instance per type, reachable through Instance().
/// The first instance to wake wins; a later one destroys its whole game object. With `persistent` set in the
/// scene, the winner survives scene loads and the copies that later loads bring remove themselves.
template <typename T>
class Singleton : public engine::Component {
 public:
  /// Set in the scene: the winning instance survives scene loads.
  bool persistent = false;

  /// The manager that won, or null (none yet, or it was destroyed with its scene).
  static T* Instance() { return instance_.Get(); }
  static void SetInstance(T* instance) { instance_ = instance; }

  void Awake() override { ClaimInstance(); }

 protected:
  /// The base Awake. Returns false for a duplicate, whose object is then destroyed at the end of the frame;
  /// overrides skip their own start-up on a duplicate so it leaves nothing behind (no subscriptions).
  bool ClaimInstance() {
    if (instance_.Alive()) {
      engine::Destroy(&gameObject());
      return false;
    }
    instance_ = static_cast<T*>(this);
    if (persistent) engine::DontDestroyOnLoad(gameObject());
    return true;
  }

  bool IsInstance() const { return instance_.Get() == static_cast<const T*>(this); }

 private:
  static inline engine::Handle<T> instance_;
};
