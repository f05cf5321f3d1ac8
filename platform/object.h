#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
/// Shared between an engine object and every handle to it; the object clears it when it is freed.
struct LifeToken {
  Object* object = nullptr;
};
}  // namespace detail

/// Base of game objects and components: a name, a run-unique id and the liveness token handles check.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::uint64_t InstanceId() const { return id_; }
  /// True from Destroy until the object is freed at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }

  const std::shared_ptr<detail::LifeToken>& LifeToken() const { return token_; }

 protected:
  friend class Scene;
  bool destroyPending_ = false;

 private:
  std::string name_;
  std::uint64_t id_;
  std::shared_ptr<detail::LifeToken> token_;
};

/// A weak, checked reference to an engine object, or to an interface such an object implements.
/// It reads as null once the object has been freed (an object marked for destruction stays readable
/// until the end of its frame, as in the engine). Never keep a raw pointer to an engine object across frames.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: implicit for `handle = nullptr`
  template <typename U, typename = std::enable_if_t<std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*>>>
  Handle(U* object) {  // NOLINT: implicit from a live object pointer
    if (object) {
      ptr_ = object;
      token_ = object->LifeToken();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*>>>
  Handle(U& object) : Handle(&object) {}  // NOLINT
  /// A handle to an interface of `owner` (whose life it follows).
  Handle(T* target, const Object& owner) : ptr_(target), token_(target ? owner.LifeToken() : nullptr) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : ptr_(other.RawUnchecked()), token_(other.Token()) {}  // NOLINT

  T* Get() const { return (token_ && token_->object) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Alive() const { return Get() != nullptr; }
  void Reset() { ptr_ = nullptr; token_.reset(); }

  /// Same target, alive or not.
  template <typename U>
  bool operator==(const Handle<U>& other) const {
    return token_ == other.Token() && static_cast<const void*>(ptr_) == static_cast<const void*>(other.RawUnchecked());
  }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  T* RawUnchecked() const { return ptr_; }
  const std::shared_ptr<detail::LifeToken>& Token() const { return token_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::LifeToken> token_;
};

/// The engine's "is this object alive" test on a raw pointer that may be null or point at a freed object:
/// it looks the address up among the live objects and never reads through it. (A freed object's address
/// can be taken again by a new one, so a raw pointer is only good within the frame it was obtained in;
/// keep a Handle across frames.)
bool IsAlive(const Object* object);

}  // namespace engine
