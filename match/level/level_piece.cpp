/*
 * Remembers, for the whole run, which alternative tiles belong to each prefab name, so they can be
 * looked up before a piece exists, and tints a placed piece through the renderer found in Awake.
 */
#include "match/level/level_piece.h"

#include "platform/game_object.h"

namespace {

std::map<std::string, std::vector<AlternativeTile>, std::less<>>& DeclaredAlternatives() {
  // Built on the first call, so declarations made during static initialisation also find a ready
  // map.
  static std::map<std::string, std::vector<AlternativeTile>, std::less<>> declared;
  return declared;
}

}  // namespace

void LevelPiece::Awake() { spriteRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true); }

void LevelPiece::SetSpriteVariant(int variant) {
  if (variant != 1 || !topSprite) return;
  if (engine::SpriteRenderer* sprite = spriteRenderer.Get()) sprite->color = *topSprite;
}

void LevelPiece::DeclarePrefabAlternatives(const std::string& prefabName, std::vector<AlternativeTile> alternatives) {
  // Declaring a name again replaces its whole list.
  DeclaredAlternatives()[prefabName] = std::move(alternatives);
}

const std::vector<AlternativeTile>& LevelPiece::PrefabAlternatives(const std::string& prefabName) {
  static const std::vector<AlternativeTile> none;
  auto it = DeclaredAlternatives().find(prefabName);
  return it == DeclaredAlternatives().end() ? none : it->second;
}
