// The cast and props of the prototype stage: its own character, the creatures it fights, the physics props
// and the dialogue zones.
#include "scenes/prototype_cast.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tags.h"
#include "match/bumper.h"
#include "match/counter.h"
#include "match/creature.h"
#include "match/face_velocity.h"
#include "match/layers.h"
#include "match/physics_props.h"
#include "match/simple_character.h"
#include "match/simple_mover.h"
#include "match/transform_follower.h"
#include "match/zone_membership_trigger.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/collider_2d.h"
#include "platform/dialogue.h"
#include "platform/game_object.h"
#include "platform/particle_burst.h"
#include "platform/physics_2d.h"
#include "platform/rigidbody_2d.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/ui_canvas.h"
#include "platform/ui_text.h"
#include "scenes/match_art.h"
#include "scenes/procedural_clips.h"
#include "scenes/prototype_scene.h"
#include "scenes/weapon_prefabs.h"

void HeldWeaponView::Start() { toggle_ = GetComponent<ChildSwapToggle>(); }

void HeldWeaponView::LateUpdate() {
  const ChildSwapToggle* toggle = toggle_.Get();
  if (!toggle || toggle->Current() == shown_.Get()) return;
  shown_ = toggle->Current();
  for (const engine::Handle<engine::Transform>& weapon : {toggle->first, toggle->second}) {
    if (!weapon) continue;
    const bool show = weapon.Get() == shown_.Get();
    for (engine::Renderer* r : weapon->gameObject().GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(show);
  }
}

namespace scenes {
namespace {

using engine::AnimatedProperty;
using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;
using engine::Color;
using engine::GameObject;
using engine::SpriteShape;
using engine::Vector2;
using procedural_clips::Clip;

constexpr Color kCharacter{0.545f, 0.835f, 0.757f, 1.0f};
constexpr Color kCreature{0.851f, 0.478f, 0.227f, 1.0f};
constexpr Color kCreatureDead{0.420f, 0.400f, 0.400f, 1.0f};
constexpr Color kBumper{0.925f, 0.286f, 0.525f, 1.0f};
constexpr Color kCrate{0.612f, 0.471f, 0.318f, 1.0f};
constexpr Color kDart{0.902f, 0.906f, 0.851f, 1.0f};
constexpr Color kCart{0.302f, 0.561f, 0.800f, 1.0f};
constexpr Color kZone{0.545f, 0.835f, 0.757f, 0.07f};
constexpr Color kAura{0.545f, 0.835f, 0.757f, 0.12f};

engine::SpriteRenderer& AddShape(GameObject& parent, const char* name, SpriteShape shape, Vector2 at, Vector2 size,
                                 Color color, int order) {
  auto& sprite = match_art::AddShapeChild(parent, name, shape, at, size, color, order);
  sprite.cornerRadius = std::min(size.x, size.y) * 0.3f;
  return sprite;
}

engine::AudioSource& AddSound(GameObject& object, std::shared_ptr<const engine::AudioClip> clip) {
  auto& source = object.AddComponent<engine::AudioSource>();
  source.SetClip(std::move(clip));
  return source;
}

// ---------------------------------------------------------------------------------------------------------
// The character

/// Speed and vertical speed feed a run bob and a stretch in the air; the jump trigger squashes for a moment.
std::shared_ptr<const engine::AnimatorController> CharacterAnimations() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    const int speed = c->AddParameter(SimpleCharacter::kSpeedFloat, AnimatorParameterType::Float);
    const int vertical = c->AddParameter(SimpleCharacter::kVerticalSpeedFloat, AnimatorParameterType::Float);
    const int jump = c->AddParameter(SimpleCharacter::kJumpButton, AnimatorParameterType::Trigger);
    const int idle = c->AddState("Idle", Clip("Idle", 0.1f, {{"Body", AnimatedProperty::ScaleY, {{0.0f, 1.0f}}}}));
    const int run = c->AddState(
        "Run", Clip("Run", 0.3f, {{"Body", AnimatedProperty::ScaleY, {{0.0f, 1.0f}, {0.15f, 0.92f}, {0.3f, 1.0f}}}},
                    true));
    const int air = c->AddState("Air", Clip("Air", 0.1f, {{"Body", AnimatedProperty::ScaleY, {{0.0f, 1.1f}}}}));
    const int takeOff = c->AddState(
        "TakeOff", Clip("TakeOff", 0.1f, {{"Body", AnimatedProperty::ScaleY, {{0.0f, 0.8f}, {0.1f, 1.1f}}}}));
    c->SetDefaultState(idle);
    c->AddTransition({engine::AnimatorTransition::kAnyState, takeOff, {{jump, AnimatorConditionMode::If, 0.0f}}});
    c->AddTransition({takeOff, air, {}, true, 1.0f});
    for (int from : {idle, run}) {
      c->AddTransition({from, air, {{vertical, AnimatorConditionMode::Greater, 1.0f}}});
      c->AddTransition({from, air, {{vertical, AnimatorConditionMode::Less, -1.0f}}});
    }
    c->AddTransition({air, idle, {{vertical, AnimatorConditionMode::Greater, -1.0f},
                                  {vertical, AnimatorConditionMode::Less, 1.0f}}});
    c->AddTransition({idle, run, {{speed, AnimatorConditionMode::Greater, 0.1f}}});
    c->AddTransition({run, idle, {{speed, AnimatorConditionMode::Less, 0.1f}}});
    return c;
  }();
  return controller;
}

}  // namespace

engine::Prefab SimpleCharacterPrefab() {
  return {"Player", [](GameObject& root) {
            constexpr float kMass = 4.0f;
            root.SetName(Tags::Player);
            root.SetTag(Tags::Player);
            root.SetLayer(Layers::kPlayerLayer);
            constexpr Vector2 kSize{0.8f, 1.4f};
            root.AddComponent<engine::BoxCollider2D>().SetSize(kSize);
            auto& body = root.AddComponent<engine::Rigidbody2D>();
            body.SetFreezeRotation(true);
            body.SetGravityScale(2.0f);
            // Heavy enough that one step of the run force (300) carries it only a little past its speed cap,
            // which the next step takes back, so that it runs smoothly at about that speed.
            body.SetMass(kMass);
            // Hits by the stage's shots count down on a counter, as the weapons expect of the player.
            root.AddComponent<Counter>();

            GameObject& art = root.CreateChild("Body");
            art.transform().SetLocalPosition({0.0f, -kSize.y * 0.5f, 0.0f});  // squash and stretch from the feet
            AddShape(art, "Torso", SpriteShape::RoundedRectangle, {0.0f, kSize.y * 0.5f}, kSize, kCharacter,
                     match_art::kOrderCharacters);
            AddShape(art, "Eye", SpriteShape::Circle, {0.18f, kSize.y * 0.5f + 0.35f}, {0.22f, 0.22f},
                     match_art::kBackground, match_art::kOrderCharacters + 1);
            root.CreateChild(SimpleCharacter::kGroundCheckPath).transform().SetLocalPosition({0.0f, -0.8f, 0.0f});

            root.AddComponent<engine::Animator>().controller = CharacterAnimations();
            AddSound(root, procedural_clips::Tone("prototype-jump", 320.0f, 660.0f, 0.12f, 0.0f, 0.18f));

            // The switch finds its two weapons by name.
            weapon_prefabs::AddBlaster(root).gameObject().SetName(ChildSwapToggle::kFirstChildPath);
            weapon_prefabs::AddScatterGun(root, true).gameObject().SetName(ChildSwapToggle::kSecondChildPath);
            root.AddComponent<ChildSwapToggle>();
            root.AddComponent<HeldWeaponView>();

            auto& character = root.AddComponent<SimpleCharacter>();
            // For its weight and gravity: a take-off at 13 units a second, which clears the ledges.
            character.jumpForce = 13.0f * kMass / 0.02f;
          }};
}

// ---------------------------------------------------------------------------------------------------------
// The creature and its drop

namespace {

/// Walks with a waddle; a hit flashes it white; dead, it turns grey and rolls onto its back.
std::shared_ptr<const engine::AnimatorController> CreatureAnimations() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    const int hit = c->AddParameter(Creature::kHitTrigger, AnimatorParameterType::Trigger);
    const int death = c->AddParameter(Creature::kDeathTrigger, AnimatorParameterType::Trigger);
    auto colour = [](Color k) {
      return std::vector<engine::PropertyCurve>{{"Body", AnimatedProperty::ColorR, {{0.0f, k.r}}},
                                                {"Body", AnimatedProperty::ColorG, {{0.0f, k.g}}},
                                                {"Body", AnimatedProperty::ColorB, {{0.0f, k.b}}}};
    };
    std::vector<engine::PropertyCurve> walk = colour(kCreature);
    walk.push_back({"Body", AnimatedProperty::Rotation, {{0.0f, -6.0f}, {0.2f, 6.0f}, {0.4f, -6.0f}}});
    std::vector<engine::PropertyCurve> dead = colour(kCreatureDead);
    dead.push_back({"Body", AnimatedProperty::Rotation, {{0.0f, 0.0f}, {0.3f, 180.0f}}});
    const int walking = c->AddState("Walk", Clip("Walk", 0.4f, std::move(walk), true));
    const int flash = c->AddState("Hit", Clip("Hit", 0.12f, colour(Color::White())));
    const int lying = c->AddState("Dead", Clip("Dead", 0.3f, std::move(dead)));
    c->SetDefaultState(walking);
    c->AddTransition({engine::AnimatorTransition::kAnyState, lying, {{death, AnimatorConditionMode::If, 0.0f}}});
    c->AddTransition({walking, flash, {{hit, AnimatorConditionMode::If, 0.0f}}});
    c->AddTransition({flash, walking, {}, true, 1.0f});
    return c;
  }();
  return controller;
}

/// A gem that pops out of the creature spinning, with a short flash, and fades out of play after a while.
engine::Prefab DropPrefab() {
  return {"Pickup", [](GameObject& root) {
            auto& body = root.AddComponent<engine::Rigidbody2D>();
            body.SetMass(0.2f);
            root.AddComponent<engine::CircleCollider2D>().SetRadius(0.2f);
            auto& gem = AddShape(root, "Gem", SpriteShape::Polygon, {}, {0.4f, 0.5f}, match_art::kCollectible,
                                 match_art::kOrderItems);
            gem.points = {{0.0f, 0.5f}, {0.5f, 0.0f}, {0.0f, -0.5f}, {-0.5f, 0.0f}};
            auto& debris = root.AddComponent<Debris>();
            debris.upForce = 250.0f;
            debris.torque = 2.0f;
            debris.lifetime = 6.0f;
            GameObject& flash = root.CreateChild("Flash");
            AddShape(flash, "Ring", SpriteShape::Circle, {}, {1.2f, 1.2f}, Color{1.0f, 0.95f, 0.7f, 0.5f},
                     match_art::kOrderEffects);
            flash.AddComponent<AutoDestroy>().lifetime = 0.3f;
          }};
}

}  // namespace

engine::Prefab CreaturePrefab() {
  return {"Creature", [](GameObject& root) {
            constexpr Vector2 kSize{0.9f, 0.7f};
            root.AddComponent<engine::BoxCollider2D>().SetSize(kSize);
            auto& body = root.AddComponent<engine::Rigidbody2D>();
            body.SetFreezeRotation(true);
            // Heavy enough that its death fling lifts it a few units, not out of the stage.
            body.SetMass(3.0f);
            auto& shell = match_art::AddShapeChild(root, "Body", SpriteShape::RoundedRectangle, {}, kSize, kCreature,
                                                   match_art::kOrderCharacters - 1);
            shell.cornerRadius = 0.3f;
            GameObject& art = shell.gameObject();
            // Built facing right: the eyes and the horn on the right.
            AddShape(art, "Eye", SpriteShape::Circle, {0.22f, 0.1f}, {0.16f, 0.16f}, match_art::kBackground,
                     match_art::kOrderCharacters);
            auto& horn = AddShape(art, "Horn", SpriteShape::Polygon, {0.3f, 0.38f}, {0.2f, 0.22f}, kCreatureDead,
                                  match_art::kOrderCharacters);
            horn.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.2f, 0.5f}};
            root.AddComponent<engine::Animator>().controller = CreatureAnimations();
            AddSound(root, procedural_clips::Tone("creature-death", 520.0f, 90.0f, 0.35f, 0.3f, 0.2f));
            auto& creature = root.AddComponent<Creature>();
            creature.speedCap = 3.0f;
            creature.moveForce = 60.0f;
            creature.dropPrefab = DropPrefab();
          }};
}

// ---------------------------------------------------------------------------------------------------------
// The stage's props and zones

namespace {

/// Round bumpers on the floor of the stage's west end, and the ball between them.
void AddBumperCorner(engine::Scene& scene) {
  for (int i = 0; i < 2; ++i) {
    GameObject& bumper = scene.CreateGameObject("Bumper" + std::to_string(i + 1));
    bumper.SetLayer(Layers::kSolidLevelLayer);
    bumper.transform().SetPosition(PrototypeCast::kBumpers[i]);
    bumper.AddComponent<engine::CircleCollider2D>().SetRadius(1.0f);
    AddShape(bumper, "Ring", SpriteShape::Circle, {}, {2.0f, 2.0f}, kBumper, match_art::kOrderStage + 1);
    AddShape(bumper, "Core", SpriteShape::Circle, {}, {1.2f, 1.2f}, match_art::kBackground, match_art::kOrderStage + 2);
    auto& push = bumper.AddComponent<Bumper>();
    push.particles = &match_art::AddFadingBurst(bumper.CreateChild("Sparks"), {14, 2.0f, 5.0f, 0.4f, 0.14f, kBumper});
    push.force = 6.0f;
    // One is armed for good; the other is armed once, as a scene event would.
    if (i == 0) push.alwaysArmed = true;
    else push.SetArmed(true);
  }

  GameObject& ball = scene.CreateGameObject("Ball");
  ball.SetTag(Layers::Ball);
  ball.SetLayer(Layers::kBallLayer);
  ball.transform().SetPosition(PrototypeCast::kBallStart);
  ball.AddComponent<engine::CircleCollider2D>().SetRadius(0.4f);
  auto& body = ball.AddComponent<engine::Rigidbody2D>();
  body.SetMass(0.5f);
  body.SetVelocity({-6.0f, 0.0f});  // rolling toward the first bumper
  // A nose that points along the ball's flight (at rest the sprite points left); the first renderer of the
  // ball, so that FaceVelocity turns it.
  auto& tip = match_art::AddShapeChild(ball, "Nose", SpriteShape::Polygon, {}, {1.1f, 0.36f}, kBumper,
                                       match_art::kOrderBall + 1);
  tip.points = {{-0.5f, 0.0f}, {-0.2f, 0.5f}, {-0.2f, -0.5f}};
  AddShape(ball, "Round", SpriteShape::Circle, {}, {0.8f, 0.8f}, match_art::kBall, match_art::kOrderBall);
  ball.AddComponent<FaceVelocity>();
  auto& limit = ball.AddComponent<SpeedLimiter>();
  limit.body = &body;
  limit.maxSpeed = 16.0f;
  auto& lift = ball.AddComponent<SpeedDrag>();
  lift.body = &body;
  lift.liftForce = 4.0f;
}

/// Crates by the east wall that the shots push about, each of its own size; the creatures turn at them.
void AddCrates(engine::Scene& scene) {
  constexpr Vector2 kCrates[3] = {{20.6f, -4.4f}, {22.0f, -4.4f}, {21.3f, -3.2f}};
  for (int i = 0; i < 3; ++i) {
    GameObject& crate = scene.CreateGameObject("Crate" + std::to_string(i + 1));
    crate.SetTag(Tags::Pushable);
    crate.transform().SetPosition(kCrates[i]);
    crate.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, 1.0f});
    crate.AddComponent<engine::Rigidbody2D>().SetMass(0.8f);
    AddShape(crate, "Boards", SpriteShape::RoundedRectangle, {}, {1.0f, 1.0f}, kCrate, match_art::kOrderItems);
    AddShape(crate, "Slat", SpriteShape::Rectangle, {}, {0.9f, 0.12f}, match_art::kSlope, match_art::kOrderItems + 1);
    auto& size = crate.AddComponent<RandomScale>();
    size.minScale = 0.7f;
    size.maxScale = 1.2f;
  }
}

/// Paper darts on the high ledge: shot off it, they fly nose first.
void AddDarts(engine::Scene& scene) {
  for (int i = 0; i < 3; ++i) {
    GameObject& dart = scene.CreateGameObject("Dart" + std::to_string(i + 1));
    dart.SetTag(Tags::Pushable);
    dart.transform().SetPosition({14.8f + 0.8f * static_cast<float>(i), 0.6f});
    dart.AddComponent<engine::BoxCollider2D>().SetSize({0.3f, 0.7f});
    auto& body = dart.AddComponent<engine::Rigidbody2D>();
    body.SetMass(0.1f);
    auto& paper = AddShape(dart, "Paper", SpriteShape::Polygon, {}, {0.4f, 0.8f}, kDart, match_art::kOrderItems);
    paper.points = {{0.0f, 0.5f}, {0.5f, -0.5f}, {0.0f, -0.3f}, {-0.5f, -0.5f}};
    dart.AddComponent<AlignToVelocity>().body = &body;
    dart.AddComponent<SpeedLimiter>().body = &body;
    dart.GetComponent<SpeedLimiter>()->maxSpeed = 18.0f;
  }
}

/// A cart that rolls with the same keys as the character, on the mover.
void AddCart(engine::Scene& scene) {
  GameObject& cart = scene.CreateGameObject("Cart");
  cart.transform().SetPosition(PrototypeCast::kCartStart);
  cart.AddComponent<engine::BoxCollider2D>().SetSize({1.6f, 0.7f});
  auto& body = cart.AddComponent<engine::Rigidbody2D>();
  body.SetFreezeRotation(true);
  body.SetMass(2.0f);
  AddShape(cart, "Tub", SpriteShape::RoundedRectangle, {0.0f, 0.05f}, {1.6f, 0.6f}, kCart, match_art::kOrderItems);
  for (float x : {-0.5f, 0.5f})
    AddShape(cart, "Wheel", SpriteShape::Circle, {x, -0.3f}, {0.35f, 0.35f}, match_art::kBomb, match_art::kOrderItems + 1);
  auto& mover = cart.AddComponent<SimpleMover>();
  mover.maxSpeed = 3.0f;
  mover.pushForce = 40.0f;
}

GameObject& AddZone(engine::Scene& scene, const char* name, Vector2 centre, Vector2 size, std::string line) {
  GameObject& zone = scene.CreateGameObject(name);
  zone.SetLayer(Layers::kDialogueZoneLayer);
  zone.transform().SetPosition(centre);
  auto& box = zone.AddComponent<engine::BoxCollider2D>();
  box.SetSize(size);
  box.SetIsTrigger(true);
  AddShape(zone, "Glow", SpriteShape::RoundedRectangle, {}, size, kZone, match_art::kOrderStage - 1);
  zone.AddComponent<engine::DialogueScript>().lines = {std::move(line)};
  zone.AddComponent<ZoneMembershipTrigger>();
  return zone;
}

/// The dialogue manager, the line on screen and three zones: the controls where the character starts, and a
/// word at the bumpers and at the creatures (the first two overlap).
void AddDialogue(engine::Scene& scene) {
  scene.CreateGameObject("DialogueManager").AddComponent<engine::DialogueManager>();
  GameObject& canvasObject = scene.CreateGameObject("DialogueCanvas");
  auto& canvas = canvasObject.AddComponent<engine::UICanvas>();
  canvas.referenceResolution = match_art::kUiReferenceResolution;
  canvasObject.AddComponent<engine::RectTransform>().StretchToParent();
  GameObject& lineObject = canvasObject.CreateChild("DialogueLine");
  auto& rect = lineObject.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 0.0f};
  rect.pivot = {0.5f, 0.0f};
  rect.anchoredPosition = {0.0f, 40.0f};
  rect.sizeDelta = {-160.0f, 90.0f};
  auto& text = lineObject.AddComponent<engine::UIText>();
  text.fontSize = 38.0f;
  text.color = match_art::kText;
  canvasObject.AddComponent<engine::DialogueLineDisplay>().text = &text;

  AddZone(scene, "ControlsZone", {-8.0f, -3.0f}, {7.0f, 4.0f},
          "A / D or arrows: run   Space: jump   Left Ctrl: fire   Left Alt / Left Shift: switch weapon   R: restart");
  AddZone(scene, "BumperZone", {-13.5f, -3.0f}, {6.0f, 4.0f},
          "The bumpers kick the ball away whenever it touches them.");
  AddZone(scene, "CreatureZone", {6.5f, -3.0f}, {5.0f, 4.0f},
          "Creatures turn at the step and the walls. Three hits each; some leave a gem.");
}

}  // namespace

void AddPrototypeCast(engine::Scene& scene) {
  engine::GameObject& character = scene.Instantiate(SimpleCharacterPrefab(), PrototypeStage::kSpawnPoint);
  // A faint halo that stays on the character.
  GameObject& halo = scene.CreateGameObject("Halo");
  halo.transform().SetPosition(character.transform().position());
  AddShape(halo, "Glow", SpriteShape::Circle, {}, {2.2f, 2.2f}, kAura, match_art::kOrderCharacters - 2);
  halo.AddComponent<TransformFollower>();

  // The creatures turn at the stage's step and its end walls (the scene is still being built, so its
  // objects are looked up in the list rather than found).
  for (const auto& piece : scene.objects()) {
    const std::string& name = piece->name();
    if (name == "Step" || name == "LeftWall" || name == "RightWall") piece->SetTag(Tags::TurnAround);
  }
  for (float x : PrototypeCast::kCreatureXs)
    scene.Instantiate(CreaturePrefab(), {x, PrototypeStage::kFloorTop + 0.4f, 0.0f});
  // Dead creatures fall onto the level and meet nothing else.
  for (int layer = 0; layer < engine::Physics2D::kLayerCount; ++layer) {
    const bool level = layer == Layers::kSolidLevelLayer || layer == Layers::kOneWayLayer;
    engine::Physics2D::IgnoreLayerCollision(Layers::kDeadCreatureLayer, layer, !level);
  }

  AddBumperCorner(scene);
  AddCrates(scene);
  AddDarts(scene);
  AddCart(scene);
  AddDialogue(scene);
}

}  // namespace scenes
