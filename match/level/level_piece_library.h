#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/scene.h"
#include "platform/transform.h"

/// The scene's catalogue of level pieces. It loads the piece prefabs from their resource folders when the
/// scene starts, answers which prefab a layout character places (with per-character odds and the prefab's
/// alternative tiles), and hands out the random extras that rooms and the generator scatter.
///
/// A new kind of piece needs no code here: a prefab registered under the named-pieces folder with a name
/// that begins with its layout character is placed for that character.
class LevelPieceLibrary : public engine::Component {
 public:
  /// Odds per layout character: the piece for `character` is placed with odds 1 in `chance`.
  struct PieceChance {
    char character = '\0';
    int chance = 1;
  };

  static inline const std::string kNamedPiecesFolder = "pieces/named";
  /// Digit folders are this prefix followed by the digit.
  static inline const std::string kDigitFolderPrefix = "pieces/digit";
  static inline const std::string kDecorationsFolder = "pieces/decorations";
  static inline const std::string kRunItemsFolder = "pieces/run-items";
  static inline const std::string kCeilingFolder = "pieces/ceiling";

  std::vector<engine::Prefab> ceilingPieces;
  std::vector<engine::Prefab> runItems;
  /// Only its length counts: each entry raises the odds of ceiling pieces and run items.
  std::vector<int> oddsList;
  engine::Prefab rarePiece;
  int decorationsPicked = 0;
  engine::Prefab occasionalPiece;
  std::map<char, std::vector<engine::Prefab>> digitVariants;
  std::vector<PieceChance> chances;
  std::map<char, engine::Prefab> namedPieces;
  std::vector<engine::Prefab> decorations;

  void Awake() override;
  /// Loads every folder again (Awake does it once).
  void Load();

  /// The prefab a layout character places, or an empty prefab.
  engine::Prefab GetPieceFor(char c) const;
  int GetChance(char c) const;
  engine::Prefab PickRunItem() const;
  engine::Prefab PickCeilingPiece() const;
  engine::Prefab PickDecoration();
  engine::Prefab PickRarePiece() const;
  /// With odds 1 in 10, the occasional piece at (x, y, 0) under `parent`, keeping that local position.
  void PlaceOccasional(engine::Transform& parent, int x, int y) const;

 private:
  engine::Prefab PickWithOdds(const std::vector<engine::Prefab>& pieces) const;
};
