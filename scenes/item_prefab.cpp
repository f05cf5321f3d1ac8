/*
 * Builds the throwable item, its danger marker and the parts a character needs to kick, aim and
 * throw. ItemPrefab nests DangerMarkerPrefab, and AddKickKit gives the character an ItemPrefab to
 * draw from. AddKickKit builds the aim arrow, the charge gauge and the kick trigger in that order,
 * because the KickCharger on the trigger needs pointers to the other two. The components are
 * linked by raw pointers into the objects under the character's root, so those objects must stay
 * as long as the links are used.
 */
#include "scenes/item_prefab.h"

#include <cmath>

#include "foundation/sound_synth.h"
#include "match/aim_indicator.h"
#include "match/charge_meter.h"
#include "match/kick_charger.h"
#include "match/player_controller.h"
#include "match/throwable_item.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/particle_burst.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/rigidbody_2d.h"
#include "platform/sprite_renderer.h"
#include "scenes/match_art.h"

namespace scenes {
namespace {

// A warm wooden tone that reads apart from both team colours and from the grey stage; the highlight is a
// clearly lighter version of it, the marker a warning red.
constexpr engine::Color kItem{0.694f, 0.502f, 0.337f, 1.0f};
constexpr engine::Color kItemBand{0.541f, 0.380f, 0.247f, 1.0f};
constexpr engine::Color kItemHighlight{0.965f, 0.851f, 0.627f, 1.0f};
constexpr engine::Color kDanger{0.906f, 0.239f, 0.204f, 1.0f};
constexpr engine::Color kDangerMark{0.945f, 0.945f, 0.925f, 1.0f};
// The charge gauge runs from a calm green through amber to red as the kick grows.
constexpr engine::Color kChargeLow{0.400f, 0.800f, 0.450f, 1.0f};
constexpr engine::Color kChargeMiddle{0.960f, 0.760f, 0.250f, 1.0f};
constexpr engine::Color kChargeHigh{0.920f, 0.300f, 0.220f, 1.0f};
constexpr engine::Color kAimArrow{0.945f, 0.945f, 0.925f, 0.85f};

}  // namespace

engine::Prefab DangerMarkerPrefab() {
  return {"DangerMarker", [](engine::GameObject& marker) {
            marker.transform().SetLocalPosition({0.0f, ItemLook::kMarkerHeight, 0.0f});
            auto& sign = marker.AddComponent<engine::SpriteRenderer>();
            sign.shape = engine::SpriteShape::Polygon;
            sign.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
            sign.size = {0.42f, 0.38f};
            sign.color = kDanger;
            sign.sortingOrder = match_art::kOrderEffects;
            engine::GameObject& bar = marker.CreateChild("Mark");
            // The bar sits slightly below the triangle's middle, where the shape is wider, and is
            // drawn one order above it so that it is not hidden.
            bar.transform().SetLocalPosition({0.0f, -0.03f, 0.0f});
            auto& mark = bar.AddComponent<engine::SpriteRenderer>();
            mark.size = {0.05f, 0.16f};
            mark.color = kDangerMark;
            mark.sortingOrder = match_art::kOrderEffects + 1;
            // Hidden from the start; whoever creates the marker has to activate it to show it.
            marker.SetActive(false);
          }};
}

engine::Prefab ItemPrefab() {
  return {"ThrowableItem", [](engine::GameObject& item) {
            auto& body = item.AddComponent<engine::Rigidbody2D>();
            body.SetMass(ItemLook::kMass);
            body.SetAngularDrag(0.5f);
            auto& box = item.AddComponent<engine::BoxCollider2D>();
            box.SetSize({ItemLook::kSize, ItemLook::kSize});
            box.SetMaterial({0.6f, 0.2f});

            auto& look = item.AddComponent<engine::SpriteRenderer>();
            look.shape = engine::SpriteShape::RoundedRectangle;
            look.size = {ItemLook::kSize, ItemLook::kSize};
            look.cornerRadius = 0.08f;
            look.color = kItem;
            look.sortingOrder = match_art::kOrderItems;
            engine::GameObject& band = item.CreateChild("Band");
            auto& bandLook = band.AddComponent<engine::SpriteRenderer>();
            // Comes to 0.54 by 0.108 units on the 0.6 crate, so the band stops short of the
            // rounded edges and follows any change of kSize.
            bandLook.size = {ItemLook::kSize * 0.9f, ItemLook::kSize * 0.18f};
            bandLook.color = kItemBand;
            bandLook.sortingOrder = match_art::kOrderItems + 1;

            auto& throwable = item.AddComponent<ThrowableItem>();
            // The item recolours this one renderer when highlighted; the band is a separate sprite
            // and is not handed over.
            throwable.itemRenderer = &look;
            throwable.highlightMaterial = {kItemHighlight};
            throwable.dangerMarkerPrefab = DangerMarkerPrefab();
          }};
}

void AddKickKit(engine::GameObject& root, PlayerController& character) {
  // Children live in the character's scaled space; world measures are divided by its scale.
  const float ux = std::abs(character.scale.x) > 1e-6f ? 1.0f / std::abs(character.scale.x) : 1.0f;
  // With a vertical scale of 2 this is 0.5, so the gauge's offset of 1.25 becomes 0.625 locally
  // and 1.25 again in the world. The absolute value keeps a mirrored character from flipping the
  // parts a second time, and a scale near zero falls back to 1 instead of dividing by it.
  const float uy = std::abs(character.scale.y) > 1e-6f ? 1.0f / std::abs(character.scale.y) : 1.0f;

  engine::GameObject& aimObject = root.CreateChild("Aim");
  aimObject.transform().SetLocalPosition({0.0f, 0.1f * uy, 0.0f});
  // The name comes from AimIndicator's own constant, so that the child and the code that refers to
  // it by path cannot drift apart.
  engine::GameObject& arrowObject = aimObject.CreateChild(AimIndicator::kArrowPath);
  arrowObject.transform().SetLocalPosition({0.95f * ux, 0.0f, 0.0f});
  auto& arrow = arrowObject.AddComponent<engine::SpriteRenderer>();
  arrow.shape = engine::SpriteShape::Polygon;
  // A shaft from -0.5 to 0.1 and a head ending in a tip at 0.5, so the unrotated arrow points
  // along positive x.
  arrow.points = {{-0.5f, 0.2f}, {0.1f, 0.2f}, {0.1f, 0.5f}, {0.5f, 0.0f}, {0.1f, -0.5f}, {0.1f, -0.2f}, {-0.5f, -0.2f}};
  arrow.size = {0.5f * ux, 0.3f * uy};
  arrow.color = kAimArrow;
  arrow.sortingOrder = match_art::kOrderEffects;
  // Only the arrow is switched off. Its parent stays active, so the animator and AimIndicator
  // there can still run and show it.
  arrowObject.SetActive(false);
  auto& arrowAnimator = aimObject.AddComponent<engine::Animator>();
  arrowAnimator.controller = AimIndicator::ArrowController();
  auto& aim = aimObject.AddComponent<AimIndicator>();
  aim.repeatDelay = 0.2f;
  aim.showDuration = 1.0f;

  engine::GameObject& meterObject = root.CreateChild("ChargeMeter");
  meterObject.transform().SetLocalPosition({0.0f, 1.25f * uy, 0.0f});
  auto& gauge = meterObject.AddComponent<ChargeGauge>();
  // Radius and thickness are single numbers, so both take the horizontal factor.
  gauge.radius = 0.45f * ux;
  gauge.thickness = 0.12f * ux;
  gauge.fillAmount = 0.0f;
  gauge.sortingOrder = match_art::kOrderEffects;
  auto& meterAnimator = meterObject.AddComponent<engine::Animator>();
  meterAnimator.controller = ChargeMeter::PulseController();
  auto& meter = meterObject.AddComponent<ChargeMeter>();
  meter.animator = &meterAnimator;
  meter.fillImage = &gauge;
  // Ordered from the weakest charge to the strongest; the order carries the meaning.
  meter.levelSprites = {{kChargeLow}, {kChargeMiddle}, {kChargeHigh}};

  engine::GameObject& kickObject = root.CreateChild("KickTrigger");
  // In world units the box reaches from 0.175 to 0.925 ahead of the character's centre and from
  // 0.625 below it to 0.325 above, so it favours things near the feet.
  kickObject.transform().SetLocalPosition({0.55f * ux, -0.15f * uy, 0.0f});
  auto& trigger = kickObject.AddComponent<engine::BoxCollider2D>();
  trigger.SetSize({0.75f * ux, 0.95f * uy});
  trigger.SetIsTrigger(true);
  auto& burst = kickObject.AddComponent<engine::ParticleBurst>();
  burst.count = 14;
  burst.minSpeed = 2.0f;
  burst.maxSpeed = 5.0f;
  burst.lifetime = 0.35f;
  burst.gravity = {0.0f, -4.0f};
  burst.sortingOrder = match_art::kOrderEffects;
  auto& sound = kickObject.AddComponent<engine::AudioSource>();
  sound.SetClip(SoundSynth::Sounds().kickThud);
  // Sits on the same object as the trigger collider, the burst and the sound. The gauge, the aim
  // and the owner live elsewhere and are linked by hand below.
  auto& charger = kickObject.AddComponent<KickCharger>();
  charger.kickParticles = &burst;
  // Our burst draws squares of this many world units: a small spray, twice as big for a full kick.
  charger.particleSize = 0.09f;
  charger.kickSound = &sound;
  charger.KickIndicator = &meter;
  charger.owner = &character;
  charger.aim = &aim;

  // The character gets its links last, when the parts they point to are fully set up.
  character.kickCharger = &charger;
  character.aimIndicator = &aim;
  character.itemPrefab = ItemPrefab();
}

}  // namespace scenes
