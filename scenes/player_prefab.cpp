/*
 * Builds the player characters and the spawners that bring them into a match, entirely in code.
 * AddPlayerSpawners places one spawner per spawn point and gives each a prefab, which is a name
 * and a function that fills an empty root object with collider, motor, art, animator, controller,
 * sounds and effects. Both animator controllers and the sound clips are function-local statics,
 * made on first use and then shared by every spawner or character. Inside the prefab function the
 * parts come before the fields that point to them, so a step can't be moved above the part it
 * uses.
 */
#include "scenes/player_prefab.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/audio_manager.h"
#include "foundation/tags.h"
#include "match/counter.h"
#include "match/kick_charger.h"
#include "match/layers.h"
#include "match/player_controller.h"
#include "match/raycast_motor_2d.h"
#include "match/squash_stretch.h"
#include "platform/audio_clip.h"
#include "platform/audio_mixer.h"
#include "platform/audio_source.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/input_actions.h"
#include "platform/particle_burst.h"
#include "platform/rigidbody_2d.h"
#include "platform/sprite_renderer.h"
#include "platform/touch_pad.h"
#include "platform/transform.h"
#include "scenes/character_poses.h"
#include "scenes/item_prefab.h"
#include "scenes/match_art.h"
#include "scenes/out_of_bounds.h"
#include "scenes/procedural_clips.h"

namespace scenes {

// The controller is made on the first call and handed out as const, so all spawners' animators
// share one graph and a change here reaches each of them.
std::shared_ptr<const engine::AnimatorController> SpawnAnimatorController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto idle = std::make_shared<engine::AnimationClip>();
    idle->name = "Idle";
    // A single key holds the flare fully transparent while nothing spawns.
    idle->curves.push_back({"Flare", engine::AnimatedProperty::ColorA, {{0.0f, 0.0f}}, false});

    auto spawn = std::make_shared<engine::AnimationClip>();
    spawn->name = "Spawn";
    spawn->length = 0.35f;
    // Both curves peak at kSpawnEventTime, which therefore has to lie between 0 and 0.35 for the
    // keys to stay in time order.
    spawn->curves.push_back(
        {"Flare", engine::AnimatedProperty::ColorA, {{0.0f, 0.0f}, {kSpawnEventTime, 0.9f}, {0.35f, 0.0f}}, false});
    spawn->curves.push_back(
        {"Flare", engine::AnimatedProperty::ScaleY, {{0.0f, 0.2f}, {kSpawnEventTime, 2.5f}, {0.35f, 0.2f}}, false});
    // The event fires at the flare's brightest and tallest moment, so the flash covers what
    // happens then.
    spawn->events.push_back({kSpawnEventTime, PlayerSpawner::kSpawnEvent});

    auto c = std::make_shared<engine::AnimatorController>();
    const int trigger = c->AddParameter(PlayerSpawner::kSpawnTrigger, engine::AnimatorParameterType::Trigger);
    const int idleState = c->AddState("Idle", idle);
    const int spawnState = c->AddState("Spawn", spawn);
    // Leaves from any state without waiting for an exit time, so the trigger works whatever the
    // animator is playing.
    c->AddTransition({engine::AnimatorTransition::kAnyState,
                      spawnState,
                      {{trigger, engine::AnimatorConditionMode::If, 0.0f}},
                      false,
                      1.0f});
    // With no condition, the return to idle waits only for the clip's end, 0.35 seconds after it
    // starts.
    c->AddTransition({spawnState, idleState, {}, true, 1.0f});
    return c;
  }();
  return controller;
}

// Team and order also make up the object's name, for example "PlayerSpawner1-0", so a pair should
// be used only once if names are to stay distinct.
PlayerSpawner& AddPlayerSpawner(engine::Scene& scene, int team, int order, engine::Vector3 position,
                                engine::Prefab prefab) {
  auto& object = scene.CreateGameObject("PlayerSpawner" + std::to_string(team) + "-" + std::to_string(order));
  object.transform().SetPosition(position);
  // The clips' curves find this child by the name "Flare"; a new name here needs the same change
  // in both clips.
  auto& flare = object.CreateChild("Flare").AddComponent<engine::SpriteRenderer>();
  flare.shape = engine::SpriteShape::RoundedRectangle;
  flare.size = {1.2f, 1.2f};
  flare.cornerRadius = 0.5f;
  // Alpha starts at 0, so the flare is invisible until the spawn clip raises it. The clips key
  // only alpha, so the team's tint is kept.
  flare.color = team == 1 ? engine::Color{0.45f, 0.7f, 1.0f, 0.0f} : engine::Color{1.0f, 0.55f, 0.4f, 0.0f};
  flare.sortingOrder = 5;
  auto& animator = object.AddComponent<engine::Animator>();
  animator.controller = SpawnAnimatorController();
  auto& spawner = object.AddComponent<PlayerSpawner>();
  spawner.team = team;
  spawner.order = order;
  spawner.prefab = std::move(prefab);
  return spawner;
}

namespace {

constexpr float kScale = 5.0f;  // the controller writes this scale every frame; the art is drawn at 1/5
constexpr float kUnit = 1.0f / kScale;
constexpr float kBodyWidth = 0.8f;
constexpr float kBodyHeight = 1.2f;

using procedural_clips::Clip;
using procedural_clips::Tone;

// One set of clips serves all characters. The charge clip is the only one made with the extra true
// argument, and it is also the one whose source loops.
struct CharacterSounds {
  std::shared_ptr<const engine::AudioClip> jump = Tone("player-jump", 300.0f, 620.0f, 0.12f, 0.0f, 0.18f);
  std::shared_ptr<const engine::AudioClip> airJump = Tone("player-air-jump", 520.0f, 900.0f, 0.12f, 0.0f, 0.16f);
  std::shared_ptr<const engine::AudioClip> land = Tone("player-land", 140.0f, 70.0f, 0.1f, 0.5f, 0.2f);
  std::shared_ptr<const engine::AudioClip> step = Tone("player-step", 180.0f, 120.0f, 0.04f, 0.7f, 0.08f);
  std::shared_ptr<const engine::AudioClip> charge = Tone("player-charge", 220.0f, 220.0f, 0.5f, 0.0f, 0.06f, true);
  std::shared_ptr<const engine::AudioClip> chargeRelease =
      Tone("player-charge-release", 700.0f, 400.0f, 0.15f, 0.0f, 0.16f);
};

// Built on the first call instead of at program start, so no clip is generated before a character
// needs it.
const CharacterSounds& Sounds() {
  static const CharacterSounds sounds;
  return sounds;
}

// Each sound gets a child and a source of its own, so one can start without cutting off another.
// Without an audio manager, a mixer or a matching group the source is still made and returned,
// only with no group assigned. The handle refers to a component that belongs to the root's
// hierarchy.
engine::Handle<engine::AudioSource> AddSound(engine::GameObject& root, const char* name,
                                             const std::shared_ptr<const engine::AudioClip>& clip, bool loop = false) {
  auto& source = root.CreateChild(name).AddComponent<engine::AudioSource>();
  source.SetClip(clip);
  source.SetLoop(loop);
  if (AudioManager* audio = AudioManager::Instance(); audio && audio->mixer) {
    const auto groups = audio->mixer->FindMatchingGroups(AudioManager::kEffectsGroupPath);
    if (!groups.empty()) source.SetOutputAudioMixerGroup(groups.front());
  }
  return &source;
}

// The position is in the root's local space, so callers scale it by kUnit. Count, speeds and
// colour vary per effect; the other two burst values are the same for all.
engine::Handle<engine::ParticleBurst> AddBurst(engine::GameObject& root, const char* name,
                                               engine::Vector2 localPosition, int count, engine::Color color,
                                               float minSpeed, float maxSpeed) {
  auto& object = root.CreateChild(name);
  object.transform().SetLocalPosition({localPosition.x, localPosition.y, 0.0f});
  return &match_art::AddFadingBurst(object, {count, minSpeed, maxSpeed, 0.4f, 0.12f, color});
}

engine::SpriteRenderer& AddShape(engine::GameObject& parent, const char* name, engine::SpriteShape shape,
                                 engine::Vector2 localPosition, engine::Vector2 worldSize, engine::Color color,
                                 int order) {
  return character_poses::Part(parent, name, shape, localPosition, worldSize, color, order, kUnit);
}

}  // namespace

// Runs only while the character exists, isn't frozen, is in its normal state and may act. The null
// test has to come first, since the others go through the pointer. The button counts on the frame
// it goes down, so holding it doesn't pick up and throw over and over.
void PickUpOnBlockPress::Update() {
  PlayerController* character = character_.Get();
  if (!character || character->frozen || character->State() != PlayerState::Normal || !character->MayAct()) return;
  const engine::InputPlayer* input = character->Input();
  if (input && input->GetButtonDown(kPickUpAction)) character->PickUpOrThrow();
}

// Parameter names come from PlayerController's constants, so the graph and the code that drives it
// can't drift apart. Like the spawn controller, it is built once and shared; what differs per
// character lives in its own Animator.
std::shared_ptr<const engine::AnimatorController> CharacterAnimatorController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    using engine::AnimatedProperty;
    using engine::AnimatorConditionMode;
    using engine::AnimatorParameterType;
    using PC = PlayerController;
    auto c = std::make_shared<engine::AnimatorController>();
    for (const char* trigger : {PC::kResetTrigger, PC::kJumpTrigger, PC::kHardLandingTrigger, PC::kSoftLandingTrigger,
                                PC::kKickTrigger, PC::kStunTrigger, PC::kHurtTrigger, PC::kDeathTrigger})
      c->AddParameter(trigger, AnimatorParameterType::Trigger);
    for (const char* flag : {PC::kGroundedBool, PC::kBlockBool, PC::kWallBool})
      c->AddParameter(flag, AnimatorParameterType::Bool);
    c->AddParameter(PC::kSpeedFloat, AnimatorParameterType::Float);
    const int verticalSpeed = c->AddParameter(PC::kVerticalSpeedFloat, AnimatorParameterType::Float);
    // The loop above drops the ids AddParameter returns, so the two landing triggers are looked up
    // again by name.
    const int hard = engine::Animator::StringToHash(PC::kHardLandingTrigger);
    const int soft = engine::Animator::StringToHash(PC::kSoftLandingTrigger);

    // The body stretches while rising, squashes on landing and spins on the air jump.
    // Every clip keys the pose parts too (hidden here), so that no kick, stun or carry pose lingers.
    using character_poses::Neutral;
    // Idle sets both scale and rotation back, which clears what a landing or an air jump did to
    // the body.
    const int idle = c->AddState("Idle", Clip("Idle", 0.1f,
                                              Neutral({{character_poses::kBody, AnimatedProperty::ScaleY, {{0.0f, 1.0f}}, false},
                                                       {character_poses::kBody, AnimatedProperty::Rotation, {{0.0f, 0.0f}}, false}})));
    const int rise = c->AddState(
        "Rise", Clip("Rise", 0.1f, Neutral({{character_poses::kBody, AnimatedProperty::ScaleY, {{0.0f, 1.12f}}, false}})));
    // Starts at three quarters of the height and is back to full height after 0.15 seconds, where
    // idle takes over without a jump.
    const int land = c->AddState(
        "Land",
        Clip("Land", 0.15f, Neutral({{character_poses::kBody, AnimatedProperty::ScaleY, {{0.0f, 0.75f}, {0.15f, 1.0f}}, false}})));
    // No transition in this function leads here; the state carries the name from PlayerController
    // so that it can be played by name. The full turn ends in the pose it began with, so the
    // change to idle doesn't show.
    const int airJump = c->AddState(
        PC::kAirJumpState,
        Clip(PC::kAirJumpState, 0.3f,
             Neutral({{character_poses::kBody, AnimatedProperty::Rotation, {{0.0f, 0.0f}, {0.3f, -360.0f}}, false}})));
    c->SetDefaultState(idle);
    // The kick, stun, hurt, defeat, block and carry poses come first: a landing never cuts them short.
    character_poses::AddPoseStates(*c, idle, kUnit);
    const int defeated = engine::Animator::StringToHash(character_poses::kDefeatedBool);
    const int stunned = engine::Animator::StringToHash(character_poses::kStunnedBool);
    // These two guards go into both landing transitions, so a defeated or stunned character keeps
    // its pose even when a landing trigger fires.
    const engine::AnimatorCondition standing{defeated, AnimatorConditionMode::IfNot, 0.0f};
    const engine::AnimatorCondition upright{stunned, AnimatorConditionMode::IfNot, 0.0f};
    // The conditions of one transition must all hold, so hard and soft landings need a transition
    // each to reach the same state.
    c->AddTransition(
        {engine::AnimatorTransition::kAnyState, land, {{hard, AnimatorConditionMode::If, 0.0f}, standing, upright}, false});
    c->AddTransition(
        {engine::AnimatorTransition::kAnyState, land, {{soft, AnimatorConditionMode::If, 0.0f}, standing, upright}, false});
    // Both directions share the threshold of 1: a jump at 13 goes to Rise, a drift at 0.4 stays in
    // Idle, and exactly 1 changes nothing.
    c->AddTransition({idle, rise, {{verticalSpeed, AnimatorConditionMode::Greater, 1.0f}}, false});
    c->AddTransition({rise, idle, {{verticalSpeed, AnimatorConditionMode::Less, 1.0f}}, false});
    // Land and the air jump both play to their end before returning to idle, with no condition to
    // meet.
    c->AddTransition({land, idle, {}, true, 1.0f});
    c->AddTransition({airJump, idle, {}, true, 1.0f});
    return c;
  }();
  return controller;
}

// The function captures only the facing, by value, so it can run long after this call and as often
// as needed, each time on a new root.
engine::Prefab CharacterPrefab(bool faceLeft) {
  return {"Player", [faceLeft](engine::GameObject& root) {
            root.SetName(Tags::Player);
            root.SetTag(Tags::Player);
            root.SetLayer(Layers::kPlayerLayer);

            auto& box = root.AddComponent<engine::BoxCollider2D>();
            box.SetSize({kBodyWidth * kUnit, kBodyHeight * kUnit});
            // Kinematic, so gravity and forces don't move the body.
            root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
            auto& motor = root.AddComponent<RaycastMotor2D>();
            motor.solidLayers = engine::LayerMask::Of(Layers::kSolidLevelLayer);
            motor.oneWayLayers = engine::LayerMask::Of(Layers::kOneWayLayer);
            // Everything but the stage and the other characters: the stage is met by rays, not contacts.
            motor.contactLayers =
                ~(engine::LayerMask::Of(Layers::kSolidLevelLayer) | engine::LayerMask::Of(Layers::kOneWayLayer) |
                  engine::LayerMask::Of(Layers::kPlayerLayer));
            auto& stats = root.AddComponent<Counter>();
            // At full size the zone is centred 0.7 above the character's middle and 0.3 high, so
            // it spans 0.55 to 0.85 while the body ends at 0.6. At 0.72 wide it stays inside the
            // body's 0.8.
            AddStompZone(root, {0.0f, (kBodyHeight * 0.5f + 0.1f) * kUnit}, {kBodyWidth * 0.9f * kUnit, 0.3f * kUnit});

            // The body stretches along its run and squashes across it, and eases back when the character
            // stops: about 8% wider at walking speed, 14% at the speed of a jump. The motor knows the speed.
            const match_art::SquashHolder squash = match_art::AddSquashHolder(root, "Art", 0, 0.015f);
            squash.squash.motor = &motor;
            // The art hangs inside the squash holder while the collider is on the root, so
            // squashing changes the picture but not the collision box.
            engine::GameObject& art = squash.inside;

            // The body sits on the per-player layer; its eye and beak show which way the character faces.
            const engine::Color skin = match_art::TeamColor(1);
            auto& body = AddShape(art, "Body", engine::SpriteShape::RoundedRectangle, {0.0f, 0.0f},
                                  {kBodyWidth, kBodyHeight}, skin, match_art::kOrderCharacters);
            body.cornerRadius = 0.3f * kUnit;
            engine::GameObject& bodyObject = body.gameObject();
            // Eye, pupil and beak are children of the body, so they stretch and spin with it. They
            // sit at positive x: the art is drawn facing right. The pupil's higher order puts it
            // over the eye.
            AddShape(bodyObject, "Eye", engine::SpriteShape::Circle, {0.18f, 0.25f}, {0.3f, 0.3f}, match_art::kText,
                     match_art::kOrderCharacters + 1);
            AddShape(bodyObject, "Pupil", engine::SpriteShape::Circle, {0.24f, 0.25f}, {0.13f, 0.13f},
                     match_art::kBackground, match_art::kOrderCharacters + 2);
            auto& beak = AddShape(bodyObject, "Beak", engine::SpriteShape::Polygon, {0.48f, 0.0f}, {0.25f, 0.22f},
                                  match_art::kText, match_art::kOrderCharacters + 1);
            // A triangle pointing right, given in a unit square around the shape's centre.
            beak.points = {{-0.5f, 0.5f}, {0.5f, 0.0f}, {-0.5f, -0.5f}};

            character_poses::AddPoseParts(root, bodyObject, kUnit);

            // Hung on the root and not in the art, so the marker stays steady while the body
            // squashes. Its points form a triangle aimed down at the character.
            auto& marker = AddShape(root, "Marker", engine::SpriteShape::Polygon, {0.0f, 1.0f}, {0.4f, 0.3f},
                                    match_art::kText, match_art::kOrderCharacters + 3);
            marker.points = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -0.5f}};

            auto& throwPoint = root.CreateChild("ThrowPoint");
            // At full size this is 0.6 in front of the centre, 0.2 beyond the body's edge, and 0.2
            // above it.
            throwPoint.transform().SetLocalPosition({0.6f * kUnit, 0.2f * kUnit, 0.0f});
            // The wall rays start here and step down 0.2 each, so that the six of them span the body's height.
            auto& wallProbe = root.CreateChild("WallProbe");
            // At full size the rays start 0.5 above the centre and the sixth is 0.5 below it, each
            // end 0.1 inside the body. A change of body height needs a new start here.
            wallProbe.transform().SetLocalPosition({0.0f, 0.5f * kUnit, 0.0f});

            auto& animator = root.AddComponent<engine::Animator>();
            animator.controller = CharacterAnimatorController();

            auto& character = root.AddComponent<PlayerController>();
            character.faceLeftAtStart = faceLeft;
            character.spriteRenderer = &body;
            character.markerRenderer = &marker;
            character.playerLayerObject = &bodyObject;
            // Entry 0 belongs to team 1 and entry 1 to team 2, while TeamColor itself counts from
            // 1.
            character.teamSkinColors = {match_art::TeamColor(1), match_art::TeamColor(2)};
            // Marker colours per player id: the players' own colours, the same on either team.
            const std::vector<engine::Color> markers = {{0.95f, 0.95f, 0.93f, 1.0f},
                                                        {0.98f, 0.85f, 0.25f, 1.0f},
                                                        {0.45f, 0.90f, 0.55f, 1.0f},
                                                        {0.90f, 0.45f, 0.85f, 1.0f}};
            character.teamOneSprites = markers;
            character.teamTwoSprites = markers;
            character.animator = &animator;
            character.stats = &stats;
            character.throwPoint = &throwPoint.transform();
            character.wallProbe = &wallProbe.transform();
            // Only solid level parts count as walls; one-way platforms are left out.
            character.wallLayers = engine::LayerMask::Of(Layers::kSolidLevelLayer);
            // A scene with an on-screen pad hands it to every character it creates (the pad may be hidden).
            character.touchPad = root.scene().FindObjectOfType<engine::TouchPad>(true);
            // Per-frame weights: at 60 frames a second the run builds to top speed in about a quarter second
            // and stops in about a third.
            character.accelerationCurve = engine::AnimationCurve{{0.0f, 0.1f, 0.0f, 0.0f}, {0.1f, 0.2f, 0.0f, 0.0f}};
            character.decelerationCurve = engine::AnimationCurve{{0.0f, 0.8f, 0.0f, 0.0f}};
            // The class's own jump speed barely lifts a body this size off the floor; this one clears the
            // platforms with a held jump.
            character.jumpSpeed = 13.0f;
            character.footstepInterval = 0.28f;
            character.immunityTimer.duration = 1.5f;
            // Immunity runs once after each stun, not every period.
            character.immunityTimer.autoReset = false;

            AddKickKit(root, character);
            // The charger is tested before use, so a character left without one by AddKickKit can
            // still be built.
            if (character.kickCharger) character.kickCharger->gameObject().SetLayer(Layers::kKickLayer);
            root.AddComponent<PickUpOnBlockPress>().SetCharacter(character);
            // Gets the same kUnit as the pose parts and pose states, so all three work at one
            // scale.
            root.AddComponent<CharacterPoses>().SetCharacter(character, kUnit);

            const CharacterSounds& sounds = Sounds();
            character.jumpSound = AddSound(root, "JumpSound", sounds.jump);
            character.airJumpSound = AddSound(root, "AirJumpSound", sounds.airJump);
            character.landSound = AddSound(root, "LandSound", sounds.land);
            // Looped, unlike the other sounds, because a charge lasts as long as it is held.
            character.chargeSound = AddSound(root, "ChargeSound", sounds.charge, true);
            character.chargeReleaseSound = AddSound(root, "ChargeReleaseSound", sounds.chargeRelease);
            character.footstepSounds = {AddSound(root, "StepSound1", sounds.step),
                                        AddSound(root, "StepSound2", sounds.step)};

            // The bottom edge of the collider: 0.12 below the centre locally, 0.6 at full size.
            // Bursts given {} start at the centre instead.
            const engine::Vector2 feet{0.0f, -kBodyHeight * 0.5f * kUnit};
            const engine::Color dust{0.78f, 0.76f, 0.70f, 0.8f};
            character.jumpDust = AddBurst(root, "JumpDust", feet, 10, dust, 1.0f, 2.5f);
            character.runDust = AddBurst(root, "RunDust", feet, 2, dust, 0.3f, 1.0f);
            character.airJumpEffect = AddBurst(root, "AirJumpEffect", feet, 12, match_art::kText, 1.5f, 3.0f);
            character.jumpEffect = AddBurst(root, "JumpEffect", feet, 4, dust, 0.5f, 1.5f);
            character.fallOutEffect = AddBurst(root, "FallOutEffect", {}, 24, skin, 2.0f, 6.0f);
            character.wallSlideEffect = AddBurst(root, "WallSlideEffect", {}, 3, dust, 0.3f, 1.0f);
            character.wallJumpEffect = AddBurst(root, "WallJumpEffect", {}, 10, dust, 1.0f, 3.0f);
          }};
}

// The order runs on from team one to team two and doesn't restart: with two points each, team one
// would get 0 and 1, team two 2 and 3. Team two's characters start facing left.
void AddPlayerSpawners(engine::Scene& scene) {
  int order = 0;
  for (float x : SpawnPoints::kTeamOneX)
    AddPlayerSpawner(scene, 1, order++, {x, SpawnPoints::kHeight, 0.0f}, CharacterPrefab(false));
  for (float x : SpawnPoints::kTeamTwoX)
    AddPlayerSpawner(scene, 2, order++, {x, SpawnPoints::kHeight, 0.0f}, CharacterPrefab(true));
}

}  // namespace scenes
