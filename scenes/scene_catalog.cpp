#include "scenes/scene_catalog.h"

#include <string>

#include "foundation/audio_manager.h"
#include "foundation/display_settings_applier.h"
#include "foundation/game_mixer.h"
#include "foundation/music_player.h"
#include "foundation/save_store.h"
#include "foundation/sound_synth.h"
#include "match/match_settings_holder.h"
#include "match/round_manager.h"
#include "scenes/event_display.h"
#include "scenes/match_art.h"
#include "scenes/match_goals.h"
#include "scenes/match_hud.h"
#include "scenes/match_items.h"
#include "scenes/match_screens.h"
#include "scenes/match_stage.h"
#include "scenes/menu_pages.h"
#include "scenes/out_of_bounds.h"
#include "scenes/player_prefab.h"
#include "scenes/prototype_scene.h"
#include "scenes/sandbox_stage.h"

namespace scenes {
namespace {

// The settings store first: its Start loads the file, so the settings are in memory before the others
// read them. Persistent in the menu scene; a scene opened directly uses its own.
void AddSaveStore(engine::Scene& scene, bool persistent) {
  scene.CreateGameObject("SaveStore").AddComponent<SaveStore>().persistent = persistent;
}

// The holder comes first so that its settings exist before the round manager starts. In the menu scene it
// is persistent; a match scene opened directly uses its own, and drops it when the menu's holder exists.
void AddMatchSettingsHolder(engine::Scene& scene, bool persistent) {
  auto& holder = scene.CreateGameObject("MatchSettingsHolder").AddComponent<MatchSettingsHolder>();
  holder.persistent = persistent;
}

// The sound manager and the music player; persistent in the menu scene so that the music plays on into a
// match. A scene opened directly uses its own, and drops them when the menu's exist.
void AddAudio(engine::Scene& scene, bool persistent) {
  const GameSounds& sounds = SoundSynth::Sounds();
  auto& audio = scene.CreateGameObject("AudioManager").AddComponent<AudioManager>();
  audio.persistent = persistent;
  audio.mixer = GameMixer();
  audio.menuBackSound = SoundClip(sounds.menuBack, 1.0f, 1.0f, false);
  audio.menuSubmitSound = SoundClip(sounds.menuSubmit, 1.0f, 1.0f, false);
  audio.menuDeniedSound = SoundClip(sounds.menuDenied, 1.0f, 1.0f, false);
  audio.menuMoveSound = SoundClip(sounds.menuMove, 1.0f, 1.0f, false);
  audio.menuShowSound = SoundClip(sounds.menuShow, 1.0f, 1.0f, false);
  audio.goalSound = SoundClip(sounds.goalWhistle, 1.0f, 1.0f, false);
  audio.matchWonSound = SoundClip(sounds.matchWonFanfare, 1.0f, 1.0f, false);
  audio.playerDeathSound = SoundClip(sounds.playerDeath, 1.0f, 1.0f, false);
  audio.ballSound = SoundClip(sounds.ballBounce, 1.0f, 1.0f, false);
  audio.targetHitSound = SoundClip(sounds.targetHit, 1.0f, 1.0f, false);
  audio.targetsClearedSound = SoundClip(sounds.targetsCleared, 1.0f, 1.0f, false);

  engine::GameObject& musicObject = scene.CreateGameObject("MusicPlayer");
  auto& source = musicObject.AddComponent<engine::AudioSource>();
  source.SetOutputAudioMixerGroup(MusicGroup(*GameMixer()));
  auto& music = musicObject.AddComponent<MusicPlayer>();
  music.persistent = persistent;
  music.source = &source;
}

// Every scene starts by applying the stored display settings; a window already in that state is left alone.
void AddDisplaySettingsApplier(engine::Scene& scene) {
  scene.CreateGameObject("DisplaySettingsApplier").AddComponent<DisplaySettingsApplier>();
}

template <typename Manager>
Manager& AddRoundManager(engine::Scene& scene) {
  auto& manager = scene.CreateGameObject("RoundManager").AddComponent<Manager>();
  manager.countdownLength = 4;  // "3, 2, 1, go", one unit every half second
  manager.postRoundDuration = 2.0f;
  return manager;
}

}  // namespace

void RegisterGameScenes(engine::SceneRegistry& registry) {
  registry.Register(std::string(kMenuScene), 0, BuildMenuScene);
  registry.Register(std::string(kMatchScene), 1, BuildMatchScene);
  registry.Register(std::string(kTargetScene), 2, BuildTargetScene);
  registry.Register(std::string(kSandboxScene), 3, BuildSandboxScene);
  registry.Register(std::string(kPrototypeScene), 4, BuildPrototypeScene);
}

void BuildMenuScene(engine::Scene& scene) {
  AddSaveStore(scene, true);
  AddDisplaySettingsApplier(scene);
  AddMatchSettingsHolder(scene, true);
  AddAudio(scene, true);
  AddControllerAssigner(scene);
  AddMenuInterface(scene);
}

void BuildMatchScene(engine::Scene& scene) {
  AddSaveStore(scene, false);
  AddDisplaySettingsApplier(scene);
  AddMatchSettingsHolder(scene, false);
  AddAudio(scene, false);
  // Before the round manager, so that the spawners have registered when it enters Intro.
  AddPlayerSpawners(scene);
  AddRoundManager<RoundManager>(scene);
  match_art::AddMatchArt(scene);
  AddMatchScreens(scene, match_hud::AddRoundHud(scene));
  BuildMatchStage(scene);
  AddOutOfBoundsZones(scene);
  AddMatchGoals(scene);
  AddMatchItems(scene);
}

void BuildTargetScene(engine::Scene& scene) {
  AddSaveStore(scene, false);
  AddDisplaySettingsApplier(scene);
  AddMatchSettingsHolder(scene, false);
  AddAudio(scene, false);
  // Before the round manager, so that the spawners have registered when it enters Intro.
  AddPlayerSpawners(scene);
  AddRoundManager<UntimedRoundManager>(scene);
  match_art::AddMatchArt(scene);
  AddMatchScreens(scene, match_hud::AddRoundHud(scene));
  BuildMatchStage(scene);
  AddOutOfBoundsZones(scene);
  AddTargetStage(scene);
}

void BuildSandboxScene(engine::Scene& scene) {
  AddSaveStore(scene, false);
  AddDisplaySettingsApplier(scene);
  AddAudio(scene, false);
  BuildSandboxStage(scene);
  AddEventDisplay(scene);
}

}  // namespace scenes
