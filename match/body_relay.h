#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"

class KickableBody;

/// Hands the release animation's event on to the ball. Sits on the object whose animator plays the drop.
class BodyRelay : public engine::Component {
 public:
  // Scene values.
  engine::Handle<KickableBody> body;

  /// The ball's KickableBody::Release.
  void Release();

  /// Answers the animation event KickableBody::kReleaseEvent.
  bool OnAnimationEvent(const std::string& method) override;
};
