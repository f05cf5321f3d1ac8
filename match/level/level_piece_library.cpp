/*
 * Fills its catalogue from the resource folders once at Awake and then answers draws from it. A
 * layout character is looked up among the named pieces first and among the digit folders only if
 * no name claims it; a named piece must then pass its own odds, after which its declared
 * alternatives get their turn. The other picks are independent random draws, and an empty prefab
 * is the normal answer for "place nothing".
 */
#include "match/level/level_piece_library.h"

#include <string>

#include "foundation/dev_log.h"
#include "foundation/game_utils.h"
#include "foundation/injector.h"
#include "match/level/level_piece.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"

void LevelPieceLibrary::Awake() {
  Injection::Injector::Inject(*this);
  Load();
}

void LevelPieceLibrary::Load() {
  namedPieces.clear();
  for (engine::Prefab& prefab : engine::Resources::LoadAll(kNamedPiecesFolder)) {
    if (prefab.name.empty()) continue;
    const char key = prefab.name.front();
    // The first prefab loaded for a character keeps it. The lookup by index in the message cannot
    // insert an entry, because the key is known to exist here.
    if (namedPieces.count(key) != 0) {
      engine::Log::Error("Level pieces: '" + prefab.name + "' starts with the same character as '" +
                         namedPieces[key].name + "'; it is left out");
      continue;
    }
    namedPieces.emplace(key, std::move(prefab));
  }
  digitVariants.clear();
  for (int i = 0; i <= 9; ++i) {
    const std::string digit = std::to_string(i);
    digitVariants[digit.front()] = engine::Resources::LoadAll(kDigitFolderPrefix + digit);
  }
  decorations = engine::Resources::LoadAll(kDecorationsFolder);
  runItems = engine::Resources::LoadAll(kRunItemsFolder);
  ceilingPieces = engine::Resources::LoadAll(kCeilingFolder);
}

engine::Prefab LevelPieceLibrary::GetPieceFor(char c) const {
  auto named = namedPieces.find(c);
  if (named == namedPieces.end()) {
    engine::Prefab prefab;
    if (auto digit = digitVariants.find(c); digit != digitVariants.end()) prefab = GameUtils::RandomElement(digit->second);
    if (!prefab) Logging::DevLog::Log("Level pieces: no piece for the character '{0}'", c);
    return prefab;
  }
  const int n = GetChance(c);
  // The upper bound is exclusive, so a chance of 4 draws 1 to 4 and passes one time in four. A
  // failed draw leaves the cell empty, without a log line or a try at the digit folders.
  if (engine::Random::Range(1, n + 1) != 1) return {};
  for (const AlternativeTile& alternative : LevelPiece::PrefabAlternatives(named->second.name)) {
    // Each alternative is tried only after the earlier ones failed, so order matters: two entries
    // of chance 2 win 1/2 and 1/4 of the time, leaving 1/4 for the piece itself.
    if (engine::Random::Range(1, alternative.chance + 1) == 1) return alternative.tileObject;
  }
  return named->second;
}

int LevelPieceLibrary::GetChance(char c) const {
  // The first entry for a character wins; without one, the chance of 1 means the piece passes its
  // draw every time.
  for (const PieceChance& entry : chances)
    if (entry.character == c) return entry.chance;
  return 1;
}

engine::Prefab LevelPieceLibrary::PickWithOdds(const std::vector<engine::Prefab>& pieces) const {
  const int n = static_cast<int>(oddsList.size());
  // With an empty oddsList the odds are 1 in 60; four entries make the bound 41, so 1 in 40.
  if (engine::Random::Range(1, 61 - 5 * n) == 1) return GameUtils::RandomElement(pieces);
  return {};
}

engine::Prefab LevelPieceLibrary::PickRunItem() const { return PickWithOdds(runItems); }

engine::Prefab LevelPieceLibrary::PickCeilingPiece() const { return PickWithOdds(ceilingPieces); }

engine::Prefab LevelPieceLibrary::PickDecoration() {
  if (engine::Random::Range(0.0f, 1.0f) < 0.25f) {
    ++decorationsPicked;
    return GameUtils::RandomElement(decorations);
  }
  return {};
}

engine::Prefab LevelPieceLibrary::PickRarePiece() const {
  if (engine::Random::Range(1, 101) == 1) return rarePiece;
  return {};
}

void LevelPieceLibrary::PlaceOccasional(engine::Transform& parent, int x, int y) const {
  // Drawn before the prefab check, so a random number is used up even when no occasional piece is
  // set.
  const bool drawn = engine::Random::Range(1, 11) == 1;
  if (!drawn || !occasionalPiece) return;
  const engine::Vector3 at{static_cast<float>(x), static_cast<float>(y), 0.0f};
  engine::GameObject& piece = gameObject().scene().Instantiate(occasionalPiece, at);
  piece.transform().SetParent(&parent, false);
  // Set again after parenting so that x and y count from the parent: under an unscaled, unrotated
  // parent at (10, 0), x = 3 ends up at world x 13.
  piece.transform().SetLocalPosition(at);
}
