/*
 * Builds the round HUD in code: a canvas with a clock, two mirrored rows of round icons and a
 * message banner, then a RoundHud component that gets pointers to all of them. The small helpers
 * create objects and rectangles, while the controller functions assemble the animation states for
 * the clock and the banner. Two kinds of name tie it together: trigger names come from RoundHud's
 * constants, and curve paths must equal the names of the banner's child objects. The parts are
 * made before RoundHud is added, since it is wired to their addresses.
 */
#include "scenes/match_hud.h"

#include <memory>
#include <string>

#include "foundation/game_mixer.h"
#include "foundation/sound_synth.h"
#include "match/hud/round_hud.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "scenes/match_art.h"

namespace match_hud {
namespace {

using engine::AnimatedProperty;
using engine::AnimatorConditionMode;
using engine::AnimatorTransition;

constexpr int kHudCanvasOrder = 100;
constexpr float kBannerSeconds = 1.8f;
constexpr float kBannerFadeSeconds = 0.3f;
constexpr float kPopSeconds = 0.45f;
constexpr float kPlateAlpha = 0.72f;
constexpr engine::Color kPlate{0.047f, 0.051f, 0.071f, kPlateAlpha};

// Both anchors are put on one point, so `size` is the rectangle's real size and `position` its
// offset from that point of the parent.
engine::RectTransform& AddRect(engine::GameObject& object, engine::Vector2 anchor, engine::Vector2 position,
                               engine::Vector2 size) {
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

// The anchors span the parent's full width at mid-height. A size delta of zero in x therefore
// means as wide as the parent, while y is the line's real height.
engine::UIText& AddLine(engine::GameObject& parent, const char* name, engine::Vector2 position, float height,
                        float fontSize, bool bold) {
  engine::GameObject& object = parent.CreateChild(name);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0.0f, 0.5f};
  rect.anchorMax = {1.0f, 0.5f};
  rect.anchoredPosition = position;
  rect.sizeDelta = {0.0f, height};
  auto& text = object.AddComponent<engine::UIText>();
  text.fontSize = fontSize;
  text.bold = bold;
  text.color = match_art::kText;
  return text;
}

/// Visible at full strength from the start, fading out over the clip's last part; plays the banner's sound
/// as it begins.
std::shared_ptr<engine::AnimationClip> FadingClip(const char* name, float length, float fade) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = name;
  clip->length = length;
  // The banner's 1.8 s clip with a 0.3 s fade holds until 1.5 s and reaches zero at 1.8 s; the
  // countdown's 0.45 s clip with a 0.15 s fade holds until 0.30 s. `fade` must stay below
  // `length`, or the middle key would not come after the first one.
  const float hold = length - fade;
  // The paths are names of children of the animated object, as AddBanner creates them, so renaming
  // a child there means changing it here and in HiddenClip too. The plate peaks at kPlateAlpha
  // rather than 1, which keeps it translucent.
  for (const auto& [path, alpha] : {std::pair{"Plate", kPlateAlpha}, std::pair{"Title", 1.0f}, std::pair{"Subtitle", 1.0f}})
    clip->curves.push_back({path, AnimatedProperty::ColorA, {{0.0f, alpha}, {hold, alpha}, {length, 0.0f}}, false});
  clip->events.push_back({0.0f, MessageBanner::kPlaySoundEvent});
  return clip;
}

// The banner's resting state. It holds at zero the same three alphas that FadingClip drives; an
// element faded in by one clip but left out of the other would have nothing to keep it hidden.
std::shared_ptr<engine::AnimationClip> HiddenClip() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Hidden";
  for (const char* path : {"Plate", "Title", "Subtitle"})
    clip->curves.push_back({path, AnimatedProperty::ColorA, {{0.0f, 0.0f}}, true});
  return clip;
}

/// A trigger plays its clip from the start, also while that clip is already playing: two copies of the
/// state take turns.
void AddTriggeredPair(engine::AnimatorController& controller, int hidden, const char* name, int trigger,
                      const std::shared_ptr<engine::AnimationClip>& clip) {
  const int a = controller.AddState(std::string(name) + "A", clip);
  const int b = controller.AddState(std::string(name) + "B", clip);
  const engine::AnimatorCondition fired{trigger, AnimatorConditionMode::If, 0.0f};
  // A trigger during copy A moves to copy B and the next one moves back to A. Each firing thus
  // enters a different state, and that entry is what starts the clip over.
  controller.AddTransition({a, b, {fired}, false, 1.0f});
  controller.AddTransition({b, a, {fired}, false, 1.0f});
  // Covers a trigger fired from elsewhere, such as the hidden state or the states of another pair
  // in the same controller.
  controller.AddTransition({AnimatorTransition::kAnyState, a, {fired}, false, 1.0f});
  // With no condition but an exit time of 1.0, either copy falls back to the resting state once
  // its clip has played through.
  controller.AddTransition({a, hidden, {}, true, 1.0f});
  controller.AddTransition({b, hidden, {}, true, 1.0f});
}

// One controller serves both triggers around a single Hidden state, so a countdown pop can replace
// a banner that is still showing, and the other way round. The indices returned by AddParameter
// and AddState are what the transitions refer to, so both must be added before them.
std::shared_ptr<engine::AnimatorController> BannerController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  const int show = controller->AddParameter(RoundHud::kBannerShowTrigger, engine::AnimatorParameterType::Trigger);
  const int pop = controller->AddParameter(RoundHud::kCountdownPopTrigger, engine::AnimatorParameterType::Trigger);
  const int hidden = controller->AddState("Hidden", HiddenClip());
  controller->SetDefaultState(hidden);
  AddTriggeredPair(*controller, hidden, "Shown", show, FadingClip("Shown", kBannerSeconds, kBannerFadeSeconds));
  AddTriggeredPair(*controller, hidden, "Popped", pop, FadingClip("Popped", kPopSeconds, 0.15f));
  return controller;
}

/// The clock's warning: a quick blink.
std::shared_ptr<engine::AnimatorController> ClockController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  // The name is the one the banner's controller uses, but the parameter belongs to this controller
  // alone: the clock's animator has to be triggered separately.
  const int pop = controller->AddParameter(RoundHud::kCountdownPopTrigger, engine::AnimatorParameterType::Trigger);
  auto steady = std::make_shared<engine::AnimationClip>();
  steady->name = "Steady";
  auto blink = std::make_shared<engine::AnimationClip>();
  blink->name = "Blink";
  blink->length = 0.3f;
  // The empty path means the animator's own object, here the clock's text. Alpha drops to 0.35 at
  // once and climbs back to 1.0 at 0.3 s; it has to end at full strength, because the Steady clip
  // has no curves to restore it.
  blink->curves.push_back({"", AnimatedProperty::ColorA, {{0.0f, 0.35f}, {0.3f, 1.0f}}, false});
  const int idle = controller->AddState("Steady", steady);
  controller->SetDefaultState(idle);
  AddTriggeredPair(*controller, idle, "Blink", pop, blink);
  return controller;
}

// Both rows have their origin at the clock and differ only in direction and colour. The ten icons
// of a row share one empty sprite and start with it; the filled one is only handed to the
// component here.
RoundWinIcons& AddIconRow(engine::GameObject& canvas, const char* name, int team) {
  engine::GameObject& row = canvas.CreateChild(name);
  // The row has no size of its own; it is just the origin from which the icons are placed.
  AddRect(row, {0.5f, 1.0f}, kClockPosition, {0.0f, 0.0f});
  auto& icons = row.AddComponent<RoundWinIcons>();
  auto empty = std::make_shared<engine::UISprite>();
  empty->name = "RoundEmpty";
  empty->shape = engine::UISprite::Shape::Ring;
  empty->ringWidth = 0.3f;
  auto filled = std::make_shared<engine::UISprite>();
  filled->name = "RoundWon";
  filled->shape = engine::UISprite::Shape::Circle;
  icons.emptySprite = empty;
  icons.filledSprite = filled;
  // Outward from the clock: team 1 to the left, team 2 to the right.
  const float direction = team == 1 ? -1.0f : 1.0f;
  for (int i = 0; i < kIconCount; ++i) {
    engine::GameObject& iconObject = row.CreateChild("Icon" + std::to_string(i + 1));
    // For team 2 the first icon is centred at x = 300 and the tenth at 300 + 52 * 9 = 768; team 1
    // gets the same distances negated. Icons 38 wide at a step of 52 leave gaps of 14. With its
    // half width the last one ends at 787, inside the 960 units from the centre to the edge.
    AddRect(iconObject, {0.5f, 0.5f}, {direction * (kIconRowInner + kIconSpacing * static_cast<float>(i)), 0.0f},
            {kIconSize, kIconSize});
    auto& icon = iconObject.AddComponent<engine::UIImage>();
    icon.color = match_art::TeamColor(team);
    icon.raycastTarget = false;
    icon.sprite = empty;
    // Index 0 is the icon nearest the clock, so filling the list from its start grows the row
    // outward.
    icons.icons.emplace_back(&icon);
  }
  return icons;
}

// The animator, the audio source and MessageBanner sit together on the root, and the three
// animated elements are its direct children, which is what the clips' one-word paths rely on.
MessageBanner& AddBanner(engine::GameObject& canvas) {
  engine::GameObject& root = canvas.CreateChild("Banner");
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0.0f, 0.5f};
  rect.anchorMax = {1.0f, 0.5f};
  rect.anchoredPosition = kBannerPosition;
  rect.sizeDelta = {0.0f, kBannerHeight};

  engine::GameObject& plate = root.CreateChild("Plate");
  plate.AddComponent<engine::RectTransform>().StretchToParent();
  auto& plateImage = plate.AddComponent<engine::UIImage>();
  // Starts fully transparent, like the two texts below, so that nothing shows before a trigger;
  // the clips supply the visible alpha.
  plateImage.color = {kPlate.r, kPlate.g, kPlate.b, 0.0f};
  plateImage.raycastTarget = false;

  // Measured from the banner's middle, the title covers -35 to 115 and the subtitle -115 to -45.
  // Both stay within the plate's 140 units either way and leave 10 between them.
  engine::UIText& title = AddLine(root, "Title", {0.0f, 40.0f}, 150.0f, 120.0f, true);
  engine::UIText& subtitle = AddLine(root, "Subtitle", {0.0f, -80.0f}, 70.0f, 52.0f, false);
  title.color.a = 0.0f;
  subtitle.color.a = 0.0f;

  auto& source = root.AddComponent<engine::AudioSource>();
  const auto effects = GameMixer()->FindMatchingGroups("SFX");
  // Without a matching group the source simply keeps the output it was created with.
  if (!effects.empty()) source.SetOutputAudioMixerGroup(effects.front());
  auto& animator = root.AddComponent<engine::Animator>();
  animator.controller = BannerController();
  // Banners keep their pace through slow motion.
  animator.updateMode = engine::Animator::UpdateMode::UnscaledTime;

  auto& banner = root.AddComponent<MessageBanner>();
  banner.titleText = &title;
  banner.subtitleText = &subtitle;
  banner.animator = &animator;
  banner.audioSource = &source;
  // Index 0 is the start call, the others the countdown's digits.
  const GameSounds& sounds = SoundSynth::Sounds();
  // Ten entries give the digits 1 to 9 a clip each, all nine the same sound. The position in the
  // list carries the meaning, so entries can't be reordered freely.
  banner.clips = {sounds.menuSubmit, sounds.menuMove, sounds.menuMove, sounds.menuMove, sounds.menuMove,
                  sounds.menuMove, sounds.menuMove, sounds.menuMove, sounds.menuMove, sounds.menuMove};
  return banner;
}

}  // namespace

RoundHud& AddRoundHud(engine::Scene& scene) {
  engine::GameObject& canvasObject = scene.CreateGameObject("RoundHud");
  auto& canvas = canvasObject.AddComponent<engine::UICanvas>();
  canvas.referenceResolution = match_art::kUiReferenceResolution;
  canvas.sortingOrder = kHudCanvasOrder;

  engine::GameObject& clockObject = canvasObject.CreateChild("Timer");
  // The clock reaches 210 units to either side, while the icons begin at 300 - 19 = 281, so the
  // rows stay clear of it.
  AddRect(clockObject, {0.5f, 1.0f}, kClockPosition, {420.0f, 100.0f});
  auto& clock = clockObject.AddComponent<engine::UIText>();
  clock.fontSize = 72.0f;
  clock.bold = true;
  clock.color = match_art::kText;
  auto& clockAnimator = clockObject.AddComponent<engine::Animator>();
  clockAnimator.controller = ClockController();
  // The blink also runs on unscaled time, so a slowed time scale does not stretch it.
  clockAnimator.updateMode = engine::Animator::UpdateMode::UnscaledTime;

  RoundWinIcons& team1 = AddIconRow(canvasObject, "Team1Rounds", 1);
  RoundWinIcons& team2 = AddIconRow(canvasObject, "Team2Rounds", 2);
  MessageBanner& banner = AddBanner(canvasObject);

  auto& hud = canvasObject.AddComponent<RoundHud>();
  hud.team1Color = match_art::TeamColor(1);
  hud.team2Color = match_art::TeamColor(2);
  hud.team1WinIcons = &team1;
  hud.team2WinIcons = &team2;
  hud.banner = &banner;
  hud.timerText = &clock;
  hud.timerAnimator = &clockAnimator;
  return hud;
}

}  // namespace match_hud
