/*
 * Ties a component to its object and the runtime: switching it on or off triggers the scene's
 * callbacks, and coroutines are handed to the current Runtime with the component as their owner.
 */
#include "platform/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace engine {

Component::~Component() = default;

// Needs an attached object; unlike isActiveAndEnabled, it does not check for one.
Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored already, but callbacks are due only for an awoken component on a live,
  // active object.
  if (!gameObject_ || !gameObject_->live_ || !gameObject_->activeInHierarchy() || !awoken_) return;
  Scene& scene = gameObject_->scene();
  if (enabled) {
    scene.CallEnable(*this);
    // Start is queued only if it has not run, so enabling again does not repeat it.
    if (!started_) scene.QueueStart(*this);
  } else {
    scene.CallDisable(*this);
  }
}

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
  Runtime* rt = Runtime::Current();
  if (!rt || !gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started on " + TypeName() + ": its object is inactive");
    return {};
  }
  return rt->Start(*this, std::move(coroutine));
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
  if (Runtime* rt = Runtime::Current()) rt->StopCoroutine(handle);
}

void Component::StopAllCoroutines() {
  if (Runtime* rt = Runtime::Current()) rt->StopCoroutinesOf(*this);
}

std::string Component::TypeName() const {
  // Component is polymorphic, so this names the derived class.
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler allocates with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace engine
