#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"

/// A tile that may replace a piece prefab when that prefab is chosen: with odds 1 in `chance`.
struct AlternativeTile {
  int chance = 1;
  /// Reference to an alternative tile that will be spawned if tile chance is triggered.
  engine::Prefab tileObject;
};

/// The component on every placed level piece: the layout character and room type that placed it, its top
/// look, and the alternative tiles of its prefab.
class LevelPiece : public engine::Component {
 public:
  /// Tried in order when the prefab is chosen.
  std::vector<AlternativeTile> alternatives;
  engine::Handle<engine::SpriteRenderer> spriteRenderer;
  /// The colour the sprite takes for the top variant; none keeps the sprite as it is.
  std::optional<engine::Color> topSprite;

  void Awake() override;
  /// The characters of blocks that count as solid ground and walls.
  bool IsSolid() const { return character_ == '1' || character_ == '2'; }
  /// Variant 1 shows the top sprite; every other value changes nothing.
  void SetSpriteVariant(int variant);

  char Character() const { return character_; }
  void SetCharacter(char character) { character_ = character; }
  int RoomType() const { return roomType_; }
  void SetRoomType(int roomType) { roomType_ = roomType; }

  /// Prefabs are builders, so what a prefab's piece will carry cannot be read without building it. The
  /// alternatives of a piece prefab are therefore declared here under the prefab's name when it is
  /// registered; the prefab hands the same list to its piece, and the library reads it from here.
  static void DeclarePrefabAlternatives(const std::string& prefabName, std::vector<AlternativeTile> alternatives);
  /// The declared alternatives of a prefab, or an empty list.
  static const std::vector<AlternativeTile>& PrefabAlternatives(const std::string& prefabName);

 private:
  char character_ = '\0';
  int roomType_ = 0;
};
