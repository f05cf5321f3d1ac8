#pragma once

#include "foundation/injector.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/render_system.h"
#include "platform/rigidbody_2d.h"

/// Turns the object's sprite to point along its body's motion when it moves fast, and otherwise only faces
/// it left or right. The sprite's rest orientation faces left.
class FaceVelocity : public engine::Component, public Injection::Injectable {
 public:
  /// Above this speed the sprite points along the velocity.
  float minSpeed = 5.0f;
  /// From the object itself.
  engine::Handle<engine::Rigidbody2D> body;
  /// The first renderer on the object or below it.
  engine::Handle<engine::Renderer> visual;

  void DeclareInjectedFields(Injection::InjectedFields& fields) override {
    fields.Add(body, Injection::InjectFromSelfAttribute{});
  }

  void Awake() override;
  void Update() override;

 private:
  bool warned_ = false;
};
