#include "platform/object.h"

#include <unordered_set>

namespace engine {
namespace {
std::uint64_t nextInstanceId = 1;

// Never destroyed, so that objects freed during static destruction still find it.
std::unordered_set<const Object*>& LiveObjects() {
  static auto* live = new std::unordered_set<const Object*>();
  return *live;
}
}  // namespace

Object::Object() : id_(nextInstanceId++), token_(std::make_shared<detail::LifeToken>()) {
  token_->object = this;
  LiveObjects().insert(this);
}

Object::~Object() {
  token_->object = nullptr;
  LiveObjects().erase(this);
}

bool IsAlive(const Object* object) { return object != nullptr && LiveObjects().count(object) != 0; }

}  // namespace engine
