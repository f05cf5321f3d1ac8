/*
 * Builds a random level in steps that depend on each other: WalkPath fills roomTypes_, BuildRooms
 * instantiates a template for each grid room and gathers the pieces into one level-wide list, and
 * PostPass reads that list. Types, rooms and tiles are all stored column by column, so entry x *
 * height + y belongs to (x, y). The size of the last build is kept apart from the public width and
 * height, so RoomTypeAt and RoomAt still index correctly after those fields change.
 */
#include "match/level/level_generator.h"

#include <cmath>
#include <string>

#include "foundation/game_utils.h"
#include "match/raycast_motor_2d.h"
#include "platform/game_object.h"
#include "platform/legacy_input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/transform.h"

namespace {

// Gives the type of a room that the path leaves downwards. The + 1 counts on the order of
// RoomType: SideToDown must directly follow SideToSide, and TopToDown must directly follow
// TopToSide.
int DownwardForm(int type) {
  if (type == static_cast<int>(RoomType::Start)) return static_cast<int>(RoomType::StartToDown);
  return std::min(type + 1, static_cast<int>(RoomType::TopToDown));
}

}  // namespace

void LevelGenerator::DeclareInjectedFields(Injection::InjectedFields& fields) {
  fields.Add(library, Injection::InjectFromSceneAttribute{});
}

void LevelGenerator::Awake() {
  Injection::Injector::Inject(*this);
  templates.clear();
  // Templates for types 0 to 8 are loaded once, from rooms/type0 to rooms/type8; Generate then
  // picks among them.
  for (int t = 0; t <= 8; ++t) templates[t] = engine::Resources::LoadAll(kTemplateFolderPrefix + std::to_string(t));
  pathMarkers.clear();
  borderRooms.clear();
}

void LevelGenerator::Update() {
  if (engine::LegacyInput::GetKeyDown(engine::KeyCode::R)) Generate();
}

int LevelGenerator::RoomTypeAt(int x, int y) const {
  if (x < 0 || x >= roomsWidth_ || y < 0 || y >= roomsHeight_) return static_cast<int>(RoomType::OffPath);
  const std::size_t index = static_cast<std::size_t>(x * roomsHeight_ + y);
  return index < roomTypes_.size() ? roomTypes_[index] : static_cast<int>(RoomType::OffPath);
}

LevelChunk* LevelGenerator::RoomAt(int x, int y) const {
  if (x < 0 || x >= roomsWidth_ || y < 0 || y >= roomsHeight_) return nullptr;
  const std::size_t index = static_cast<std::size_t>(x * roomsHeight_ + y);
  return index < rooms_.size() ? rooms_[index].Get() : nullptr;
}

void LevelGenerator::Generate() {
  engine::Scene& scene = gameObject().scene();
  for (RaycastMotor2D* motor : scene.FindObjectsOfType<RaycastMotor2D>()) scene.Destroy(&motor->gameObject());
  for (const auto& marker : pathMarkers) scene.Destroy(marker.Get());
  pathMarkers.clear();
  for (const auto& room : rooms_) {
    if (LevelChunk* chunk = room.Get()) scene.Destroy(&chunk->gameObject());
  }
  // Two rows are needed because WalkPath looks at the room above the last one. The old rooms are
  // already destroyed here, so a refused size leaves none behind.
  if (width < 1 || height < 2) {
    engine::Log::Error("Level generator: a level needs at least 1 room across and 2 down, not " +
                       std::to_string(width) + " by " + std::to_string(height) + "; nothing is built");
    rooms_.clear();
    roomTypes_.clear();
    roomsWidth_ = roomsHeight_ = 0;
    return;
  }
  // The room array is made once; a grid of another size since then needs one of its own.
  if (roomsWidth_ != width || roomsHeight_ != height) {
    roomsWidth_ = width;
    roomsHeight_ = height;
    rooms_.assign(static_cast<std::size_t>(width * height), {});
  }
  // Rooms that the path does not reach keep this type.
  roomTypes_.assign(static_cast<std::size_t>(width * height), static_cast<int>(RoomType::OffPath));
  WalkPath();
  const std::vector<LevelPiece*> tiles = BuildRooms();
  PostPass(tiles);
  if (borderRooms.empty()) BuildBorder();
}

void LevelGenerator::WalkPath() {
  auto typeAt = [this](engine::Vector2 p) -> int& {
    return roomTypes_[static_cast<std::size_t>(static_cast<int>(p.x) * height + static_cast<int>(p.y))];
  };
  engine::Vector2 pos{static_cast<float>(engine::Random::Range(0, width)), static_cast<float>(height - 1)};
  engine::Vector2 dir{0.0f, 0.0f};
  int step = 0;
  bool done = false;
  while (true) {
    // Here dir still holds the move that led into this room, so a downward one means the path came
    // in from the top.
    int type = static_cast<int>(step == 0 ? RoomType::Start : dir.y < 0.0f ? RoomType::TopToSide : RoomType::SideToSide);
    if (showPath && pathMarkerPrefab) {
      const engine::Vector3 at = RoomPosition(pos.x, pos.y);
      pathMarkers.emplace_back(&gameObject().scene().Instantiate(pathMarkerPrefab, at));
    }
    const int d = engine::Random::Range(0, 5);
    // A roll of 0 or 1 asks for left, 2 or 3 for right, the rest for down. A sideways heading is
    // kept whichever side is rolled, so the path cannot turn back into a room it has just left.
    if (d <= 1) {
      if (dir.x == 0.0f) dir = {-1.0f, 0.0f};
    } else if (d <= 3) {
      if (dir.x == 0.0f) dir = {1.0f, 0.0f};
    } else {
      dir = {0.0f, -1.0f};
    }
    const engine::Vector2 next = pos + dir;
    // At a side wall the path drops instead: heading right from x = 3 in a grid 4 wide, next.x is
    // 4, so the move turns down and SideToSide becomes SideToDown.
    if (next.x < 0.0f || next.x > static_cast<float>(width - 1)) {
      dir = {0.0f, -1.0f};
      type = DownwardForm(type);
    } else if (dir.y < 0.0f) {
      type = DownwardForm(type);
    }
    typeAt(pos) = type;
    pos = pos + dir;
    // Leaving through the bottom ends the path: it steps back into the last room and replaces the
    // type just written. The room above tells whether the path dropped in from there or came from
    // the side.
    if (pos.y < 0.0f) {
      done = true;
      pos = pos - dir;
      const int above = typeAt({pos.x, pos.y + 1.0f});
      const bool dropped = above == static_cast<int>(RoomType::SideToDown) || above == static_cast<int>(RoomType::TopToDown);
      typeAt(pos) = static_cast<int>(dropped ? RoomType::EndFromTop : RoomType::End);
    }
    ++step;
    // Each pass settles one new room, so a 4 by 4 grid ends within 16 passes; the limit matters
    // for grids of more than 100 rooms.
    if (step > kStepLimit) {
      engine::Log::Error("Level generator: the path took more than " + std::to_string(kStepLimit) +
                         " steps; the level has no end room");
      break;
    }
    if (done) break;
  }
}

std::vector<LevelPiece*> LevelGenerator::BuildRooms() {
  const int cellsX = width * kRoomCellsX;
  const int cellsY = height * kRoomCellsY;
  std::vector<LevelPiece*> tiles(static_cast<std::size_t>(cellsX * cellsY), nullptr);
  engine::Scene& scene = gameObject().scene();
  for (int rx = 0; rx < width; ++rx) {
    for (int ry = 0; ry < height; ++ry) {
      const std::size_t index = static_cast<std::size_t>(rx * height + ry);
      // Cleared first, so that RoomAt gives null for a room that cannot be built.
      rooms_[index] = nullptr;
      const int type = roomTypes_[index];
      const auto found = templates.find(type);
      const engine::Prefab prefab =
          found == templates.end() ? engine::Prefab{} : GameUtils::RandomElement(found->second);
      if (!prefab) {
        engine::Log::Error("Level generator: no room template of type " + std::to_string(type) +
                           "; the room stays empty");
        continue;
      }
      engine::GameObject& room = scene.Instantiate(
          prefab, RoomPosition(static_cast<float>(rx), static_cast<float>(ry)), 0.0f, &transform());
      LevelChunk* chunk = room.GetComponent<LevelChunk>();
      if (!chunk) {
        engine::Log::Error("Level generator: the room template '" + prefab.name + "' has no layout; left empty");
        continue;
      }
      rooms_[index] = chunk;
      // Must come before the copy below, because Build fills the grid that GridAt reads.
      chunk->Build(type);
      if (chunk->width != kRoomCellsX || chunk->height != kRoomCellsY)
        engine::Log::Error("Level generator: the room template '" + prefab.name + "' is not 10 by 8 cells");
      // The smaller of the two sizes bounds the copy; cells that a small template lacks stay null
      // and read as '_'.
      for (int i = 0; i < kRoomCellsX && i < chunk->width; ++i) {
        for (int j = 0; j < kRoomCellsY && j < chunk->height; ++j) {
          // In a level 4 rooms high, cell (3, 4) of room (1, 2) is level cell (13, 20), entry 13 *
          // 32 + 20 = 436.
          tiles[static_cast<std::size_t>((rx * kRoomCellsX + i) * cellsY + ry * kRoomCellsY + j)] = chunk->GridAt(i, j);
        }
      }
    }
  }
  return tiles;
}

LevelPiece* LevelGenerator::GetTileAt(const std::vector<LevelPiece*>& tiles, int x, int y) const {
  const int cellsX = width * kRoomCellsX;
  const int cellsY = height * kRoomCellsY;
  if (x < 0 || x >= cellsX || y < 0 || y >= cellsY) return nullptr;
  const std::size_t index = static_cast<std::size_t>(x * cellsY + y);
  if (index >= tiles.size()) return nullptr;
  LevelPiece* piece = tiles[index];
  // A piece destroyed since the list was made counts as an empty cell.
  return engine::IsAlive(piece) ? piece : nullptr;
}

char LevelGenerator::CharAt(const std::vector<LevelPiece*>& tiles, int x, int y) const {
  const LevelPiece* piece = GetTileAt(tiles, x, y);
  return piece ? piece->Character() : LevelChunk::kOutside;
}

bool LevelGenerator::IsSolidAt(const std::vector<LevelPiece*>& tiles, int x, int y) const {
  const LevelPiece* piece = GetTileAt(tiles, x, y);
  return piece && piece->IsSolid();
}

// Runs after all rooms are built because it looks at neighbours across room borders: cell 9 of one
// room has cell 0 of the next on its right.
void LevelGenerator::PostPass(const std::vector<LevelPiece*>& tiles) {
  const int cellsX = width * kRoomCellsX;
  const int cellsY = height * kRoomCellsY;
  LevelPieceLibrary* pieces = library.Get();
  for (int x = 0; x < cellsX; ++x) {
    for (int y = 0; y < cellsY; ++y) {
      LevelPiece* t = GetTileAt(tiles, x, y);
      const char c = t ? t->Character() : LevelChunk::kOutside;
      // The top row of the level counts as uncovered, since the cell above it reads '_'.
      if (t && c == '1' && CharAt(tiles, x, y + 1) != '1') t->SetSpriteVariant(1);
      // A cell without a piece reads '_' and stops here, so t is not null below.
      if (c != '0') continue;
      // A niche has a floor, a ceiling one or two cells up, and a solid cell diagonally above on
      // at least one side.
      const bool niche = IsSolidAt(tiles, x, y - 1) && (IsSolidAt(tiles, x, y + 1) || IsSolidAt(tiles, x, y + 2)) &&
                         (IsSolidAt(tiles, x + 1, y + 1) || IsSolidAt(tiles, x - 1, y + 1));
      if (niche && pieces) pieces->PlaceOccasional(t->transform(), 0, 0);
      // A pit has solid cells below, left and right. A cell that is both niche and pit gets two
      // calls.
      const bool pit = IsSolidAt(tiles, x, y - 1) && IsSolidAt(tiles, x - 1, y) && IsSolidAt(tiles, x + 1, y);
      if (pit && pieces) pieces->PlaceOccasional(t->transform(), 0, 0);
    }
  }
}

void LevelGenerator::BuildBorder() {
  if (!borderPrefab) return;
  engine::Scene& scene = gameObject().scene();
  auto place = [&](int bx, int by) {
    borderRooms.emplace_back(&scene.Instantiate(
        borderPrefab, RoomPosition(static_cast<float>(bx), static_cast<float>(by)), 0.0f, &transform()));
  };
  // The bottom and top rows include the corners, so the sides run from 0 to height - 1 and no
  // place is filled twice. A 4 by 4 grid gets 6 + 6 + 4 + 4 = 20 border rooms.
  for (int i = -1; i <= width; ++i) place(i, -1);
  for (int i = -1; i <= width; ++i) place(i, height);
  for (int j = 0; j < height; ++j) place(-1, j);
  for (int j = 0; j < height; ++j) place(width, j);
}
