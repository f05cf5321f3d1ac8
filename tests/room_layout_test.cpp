#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/level/level_chunk.h"
#include "match/level/level_exit_trigger.h"
#include "match/level/level_piece.h"
#include "match/level/level_piece_library.h"
#include "match/level/player_spawner_tile.h"
#include "match/player_spawner.h"
#include "platform/tilemap.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/runtime.h"
#include "platform/transform.h"
#include "scenes/level_pieces.h"

namespace {

// Three rows of four: "abcd" on top, "efgh", "ijkl" at the bottom; the last line feed is missing.
constexpr std::string_view kSmall = "abcd\nefgh\nijkl";

TEST(RoomLayout, CellsAreAddressedFromTheBottomLeft) {
  struct Row {
    int x, y;
    char expected;
  };
  for (const Row& row : {Row{0, 2, 'a'}, Row{3, 2, 'd'}, Row{0, 0, 'i'}, Row{3, 0, 'l'}, Row{1, 1, 'f'},
                         Row{-1, 0, '_'}, Row{4, 0, '_'}, Row{0, -1, '_'}, Row{0, 3, '_'}}) {
    EXPECT_EQ(LevelChunk::CharAt(kSmall, 4, 3, row.x, row.y), row.expected) << row.x << "," << row.y;
  }
  // A text shorter than its rows reads '_' where it ends, never past it.
  EXPECT_EQ(LevelChunk::CharAt("abcd\nef", 4, 3, 3, 1), '_');
  EXPECT_EQ(LevelChunk::CharAt("abcd\nef", 4, 3, 0, 0), '_');
  EXPECT_EQ(LevelChunk::NewLayout(3, 2), "000\n000\n");
}

TEST(RoomLayout, LayoutFilesAreRepairedOrRejectedNamingTheFileAndRow) {
  const std::string good = LevelChunk::NewLayout(10, 8);
  std::string crlf;
  for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string shortRow = good;
  shortRow.erase(3 * 11, 1);  // row 4 loses a character
  std::string binary = good;
  binary[2 * 11 + 5] = '\x01';
  std::string unknown = good;
  unknown[5] = 'Q';  // an unknown character is kept; the build falls back to '0' for it
  struct Row {
    const char* name;
    std::string text;
    bool accepted;
    const char* logged;  // a fragment of the one log line, or null for none
  };
  const std::vector<Row> rows = {
      {"well formed", good, true, nullptr},
      {"no final line feed", good.substr(0, good.size() - 1), true, nullptr},
      {"carriage returns", crlf, true, "carriage returns"},
      {"empty", "", true, "is empty"},
      {"short row", shortRow, false, "row 4 has 9 characters"},
      {"too few rows", good.substr(0, 7 * 11), false, "has 7 rows instead of 8"},
      {"extra row", good + "0000000000\n", false, "has 9 rows instead of 8"},
      {"binary byte", binary, false, "row 3 holds a byte"},
      {"unknown character", unknown, true, nullptr},
  };
  for (const Row& row : rows) {
    engine::LogCapture log;
    const auto read = LevelChunk::ReadLayout("rooms/type1/test.txt", row.text, 10, 8);
    EXPECT_EQ(read.has_value(), row.accepted) << row.name;
    if (row.logged) {
      EXPECT_EQ(log.Lines().size(), 1u) << row.name;
      EXPECT_TRUE(log.Contains(row.logged)) << row.name;
      EXPECT_TRUE(log.Contains("rooms/type1/test.txt")) << row.name;
    } else {
      EXPECT_TRUE(log.Lines().empty()) << row.name;
    }
    if (read) {
      EXPECT_EQ(read->layout.size(), 88u) << row.name;
      EXPECT_EQ(read->layout.find('\r'), std::string::npos) << row.name;
    }
  }
  // Templates named inside others take their size from the text.
  const auto small = LevelChunk::ReadLayout("pieces/named/x.txt", "22\n22\n22\n");
  ASSERT_TRUE(small.has_value());
  EXPECT_EQ(small->width, 2);
  EXPECT_EQ(small->height, 3);
}

/// A scene with the game's pieces and a library, for building rooms from layouts.
class RoomBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::Clear();
    scenes::RegisterLevelAssets();
    library_ = &rt_.scene().CreateGameObject("Library").AddComponent<LevelPieceLibrary>();
    rt_.Step(1.0f / 60.0f);
  }
  void TearDown() override { engine::Resources::Clear(); }

  LevelChunk& Room(const std::string& layout, int width = 10, int height = 8) {
    engine::GameObject& o = rt_.scene().CreateGameObject("Room");
    auto& chunk = o.AddComponent<LevelChunk>();
    chunk.width = width;
    chunk.height = height;
    chunk.layout = layout;
    return chunk;
  }

  engine::Runtime rt_;
  LevelPieceLibrary* library_ = nullptr;
};

TEST_F(RoomBuildTest, NestedTemplatesArePastedTwoCellsBelowTheirCell) {
  // 'a' names the 2 x 2 stone pile; named at (3, 5) it covers (3..4, 3..4).
  std::string layout = LevelChunk::NewLayout(10, 8);
  LevelChunk& room = Room(layout);
  room.SetChar(3, 5, 'a');
  room.SetChar(0, 0, '1');
  room.Build(static_cast<int>(1));
  for (int x = 3; x <= 4; ++x) {
    for (int y = 3; y <= 4; ++y) {
      EXPECT_EQ(room.GetChar(x, y), '2') << x << "," << y;
      ASSERT_NE(room.GridAt(x, y), nullptr);
      EXPECT_EQ(room.GridAt(x, y)->Character(), '2');
      // The nested template's pieces sit at its cells in the world.
      const engine::Vector3 p = room.GridAt(x, y)->transform().position();
      EXPECT_NEAR(p.x, static_cast<float>(x), 1e-5f);
      EXPECT_NEAR(p.y, static_cast<float>(y), 1e-5f);
    }
  }
  EXPECT_EQ(room.GetChar(3, 2), '0');
  EXPECT_EQ(room.GetChar(5, 3), '0');
  EXPECT_EQ(room.GridAt(0, 0)->Character(), '1');
}

TEST_F(RoomBuildTest, ANestedTemplateThatDoesNotFitIsClippedAndLogged) {
  std::string layout = LevelChunk::NewLayout(10, 8);
  LevelChunk& room = Room(layout);
  room.SetChar(9, 1, 'a');  // would cover (9..10, -1..0)
  engine::LogCapture log;
  room.Build(1);
  EXPECT_TRUE(log.Contains("does not fit"));
  EXPECT_EQ(room.GetChar(9, 0), '2');
  EXPECT_EQ(room.layout.size(), 88u);
}

TEST_F(RoomBuildTest, UnknownCharactersBecomeEmptyCellsAndDoorsOpenOnlyInEndRooms) {
  for (int type = 0; type <= 8; ++type) {
    std::string layout = LevelChunk::NewLayout(10, 8);
    LevelChunk& room = Room(layout);
    room.SetChar(2, 1, '9');
    room.SetChar(5, 5, 'Q');
    room.Build(type);
    EXPECT_EQ(room.GetChar(5, 5), '0') << type;
    ASSERT_NE(room.GridAt(5, 5), nullptr);
    LevelPiece* door = room.GridAt(2, 1);
    ASSERT_NE(door, nullptr);
    auto* trigger = door->GetComponent<LevelExitTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->IsOpen(), type == 7 || type == 8) << type;
    EXPECT_EQ(room.roomType, type);
  }
  LevelChunk& none = Room(LevelChunk::NewLayout(10, 8));
  none.Build(9);
  EXPECT_EQ(none.roomType, -1) << "type 9 builds nothing";
  EXPECT_EQ(none.GridAt(0, 0), nullptr);
}

TEST_F(RoomBuildTest, SurfaceRunsEndOnePastTheirLastCellExceptAtTheRightEdge) {
  // Floor row y 1 over blocks: a run from x 0 to 3 stopped by a block at 4, and one from 6 to the edge.
  std::string layout =
      "0000000000\n"
      "0000000000\n"
      "0000000000\n"
      "0000000000\n"
      "0000000000\n"
      "0000000000\n"
      "0000100000\n"
      "1111111111\n";
  LevelChunk& room = Room(layout);
  room.Build(-1);
  // The block at (4, 1) is floor for the cell above it too: a run of one cell in row 2, sorted last.
  ASSERT_EQ(room.surfaceRuns.size(), 3u);
  const LevelChunk::SurfaceRun& first = room.surfaceRuns[0];
  const LevelChunk::SurfaceRun& second = room.surfaceRuns[1];
  EXPECT_EQ(first.startX, 0);
  EXPECT_EQ(first.endX, 4) << "stopped by a block: one past its last cell";
  EXPECT_EQ(first.Length(), 4);
  EXPECT_EQ(second.startX, 5);
  EXPECT_EQ(second.endX, 9) << "at the edge: its last cell";
  EXPECT_EQ(second.Length(), 4);
  EXPECT_EQ(first.startY, 1);
  EXPECT_EQ(room.surfaceRuns[2].startY, 2);
  EXPECT_EQ(room.surfaceRuns[2].Length(), 1);
}

TEST_F(RoomBuildTest, PieceOddsAndAlternatives) {
  // The library answers by its scripted odds: a named piece with chance 4 is placed about a quarter of the
  // time; the block's alternative (1 in 12) now and then replaces it.
  engine::Random::InitState(77);
  library_->chances = {{'-', 4}};
  int placed = 0;
  int mossy = 0;
  for (int i = 0; i < 4000; ++i) {
    if (library_->GetPieceFor('-')) ++placed;
    if (library_->GetPieceFor('1').name == "1_block_mossy") ++mossy;
  }
  EXPECT_NEAR(placed / 4000.0, 0.25, 0.03);
  EXPECT_NEAR(mossy / 4000.0, 1.0 / 12.0, 0.02);
  EXPECT_FALSE(library_->GetPieceFor('Q'));
  EXPECT_EQ(library_->GetChance('Z'), 1);
}

}  // namespace

namespace {

TEST(Tilemap, APlayerSpawnerTileHandsItsOrderToTheSpawnerItPlacesAtItsCell) {
  engine::Runtime rt;
  engine::GameObject& map = rt.scene().CreateGameObject("Tilemap");
  map.transform().SetPosition({-5.0f, 2.0f, 0.0f});
  auto& tilemap = map.AddComponent<engine::Tilemap>();
  auto tile = std::make_shared<PlayerSpawnerTile>();
  tile->order = 3;
  tile->gameObject = {"Spawner", [](engine::GameObject& o) { o.AddComponent<PlayerSpawner>(); }};
  tilemap.SetTile({2, 1, 0}, tile);
  // A tile whose object has no spawner is only placed.
  auto plain = std::make_shared<PlayerSpawnerTile>();
  plain->order = 9;
  plain->gameObject = {"Plain", [](engine::GameObject&) {}};
  tilemap.SetTile({0, 0, 0}, plain);
  EXPECT_EQ(tilemap.GetInstantiatedObject({2, 1, 0}), nullptr) << "tiles start up with the map";
  rt.Step(1.0f / 60.0f);
  engine::GameObject* spawner = tilemap.GetInstantiatedObject({2, 1, 0});
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->GetComponent<PlayerSpawner>()->Order(), 3);
  const engine::Vector3 at = spawner->transform().position();
  EXPECT_FLOAT_EQ(at.x, -5.0f + 2.5f);
  EXPECT_FLOAT_EQ(at.y, 2.0f + 1.5f);
  ASSERT_NE(tilemap.GetInstantiatedObject({0, 0, 0}), nullptr);
  // A tile set on a started map starts at once; replacing a tile removes its object.
  tilemap.SetTile({2, 1, 0}, plain);
  EXPECT_NE(tilemap.GetInstantiatedObject({2, 1, 0}), spawner);
  EXPECT_EQ(tilemap.GetTile({2, 1, 0}), plain.get());
}

}  // namespace
