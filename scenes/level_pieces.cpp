/*
 * Registers the level's building blocks as prefabs under resource paths, and builds the extra
 * prefabs for borders, markers and rare finds. RegisterLevelAssets is the entry point: it
 * registers the pieces made in code, then turns the room text files into LevelChunk prefabs, then
 * reads the border layouts into a shared list. BorderRoomPrefab draws from that list when it is
 * instantiated, so the registration has to come first. Pieces are drawn relative to a cell whose
 * origin is the middle of its top edge, so most of their heights are negative.
 */
#include "scenes/level_pieces.h"

#include <string>
#include <utility>

#include "foundation/game_utils.h"
#include "match/layers.h"
#include "match/level/level_chunk.h"
#include "match/level/level_exit_trigger.h"
#include "match/level/level_generator.h"
#include "platform/collider_2d.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "scenes/match_art.h"
#include "scenes/sandbox_pieces.h"

namespace scenes {
namespace {

constexpr engine::Color kEarth{0.42f, 0.34f, 0.27f, 1.0f};
constexpr engine::Color kGrassTop{0.36f, 0.58f, 0.32f, 1.0f};
constexpr engine::Color kMossy{0.35f, 0.40f, 0.28f, 1.0f};
constexpr engine::Color kStone{0.36f, 0.38f, 0.44f, 1.0f};
constexpr engine::Color kDoorFrame{0.55f, 0.42f, 0.25f, 1.0f};
constexpr engine::Color kDoorClosed{0.16f, 0.12f, 0.09f, 1.0f};
constexpr engine::Color kDoorOpen{0.98f, 0.85f, 0.35f, 1.0f};
constexpr engine::Color kBorderOne{0.20f, 0.21f, 0.26f, 1.0f};
constexpr engine::Color kBorderTwo{0.25f, 0.26f, 0.31f, 1.0f};

// Puts the sprite on a child of its own, so that it can be offset from the piece's origin and
// switched on or off separately. The returned reference lets a caller set the points of a polygon.
engine::SpriteRenderer& AddLook(engine::GameObject& parent, const char* name, engine::SpriteShape shape,
                                engine::Vector2 centre, engine::Vector2 size, engine::Color color,
                                int order = match_art::kOrderStage) {
  engine::GameObject& look = parent.CreateChild(name);
  look.transform().SetLocalPosition({centre.x, centre.y, 0.0f});
  auto& sprite = look.AddComponent<engine::SpriteRenderer>();
  sprite.shape = shape;
  sprite.size = size;
  sprite.color = color;
  sprite.cornerRadius = 0.08f;
  sprite.sortingOrder = order;
  return sprite;
}

// Gives the centre of something `height` tall that stands on the cell's floor. In a cell one unit
// high, a height of 0.3 gives -0.85, so the thing reaches from -1 to -0.7.
engine::Vector2 AboveFloor(float height) { return {0.0f, -LevelCell::kSize + height * 0.5f}; }

void RegisterPieces() {
  using engine::SpriteShape;
  const std::string digit = LevelPieceLibrary::kDigitFolderPrefix;
  // Registered although it builds nothing visible, so that the digit 0 has a piece like the other
  // digits here.
  RegisterLevelPiece(digit + "0/0_empty", [](engine::GameObject&, LevelPiece&) {});

  // Plain earth; now and then a mossy block in its place. A named piece, so that its alternative applies.
  engine::Prefab mossy{"1_block_mossy", [](engine::GameObject& root) {
                         // This prefab does not go through RegisterLevelPiece, so it has to add
                         // its own LevelPiece.
                         root.AddComponent<LevelPiece>().topSprite = kGrassTop;
                         AddSolidBlock(root, kMossy);
                       }};
  RegisterLevelPiece(
      LevelPieceLibrary::kNamedPiecesFolder + "/1_block",
      [](engine::GameObject& root, LevelPiece& piece) {
        piece.topSprite = kGrassTop;
        AddSolidBlock(root, kEarth);
      },
      {{12, mossy}});
  RegisterLevelPiece(digit + "2/2_stone", [](engine::GameObject& root, LevelPiece&) { AddSolidBlock(root, kStone); });

  RegisterLevelPiece(digit + "9/9_door", [](engine::GameObject& root, LevelPiece&) {
    // The door stands on the floor of its cell and rises into the cell above, as tall as the character.
    constexpr engine::Vector2 kDoorSize{0.9f, 1.5f};
    // The centre comes to -0.25, so the door reaches from the floor at -1 to 0.5, half a unit into
    // the cell above.
    const engine::Vector2 centre = AboveFloor(kDoorSize.y);
    auto& trigger = root.AddComponent<engine::BoxCollider2D>();
    // Narrower than the 0.9 frame, so brushing the edge of the door does not touch the trigger.
    trigger.SetSize({0.6f, kDoorSize.y});
    trigger.SetOffset(centre);
    trigger.SetIsTrigger(true);
    // Drawn two orders below the stage, with the door leaves one order above it, so the frame
    // shows only as a rim around them.
    AddLook(root, "Frame", SpriteShape::RoundedRectangle, centre, kDoorSize, kDoorFrame, match_art::kOrderStage - 2);
    AddLook(root, "Closed", SpriteShape::RoundedRectangle, centre, {0.65f, 1.3f}, kDoorClosed,
            match_art::kOrderStage - 1);
    auto& open = AddLook(root, "Open", SpriteShape::RoundedRectangle, centre, {0.65f, 1.3f}, kDoorOpen,
                         match_art::kOrderStage - 1);
    // The open leaf covers exactly the same area as the closed one at the same order. The exit
    // trigger gets its object, and with it control over whether it is shown.
    root.AddComponent<LevelExitTrigger>().openLook = &open.gameObject();
  });

  // A one-way platform across the top of its cell: characters jump up through it and land on it.
  RegisterLevelPiece(LevelPieceLibrary::kNamedPiecesFolder + "/-_platform", [](engine::GameObject& root, LevelPiece&) {
    constexpr float kThickness = 0.25f;
    root.SetLayer(Layers::kOneWayLayer);
    auto& box = root.AddComponent<engine::BoxCollider2D>();
    box.SetSize({LevelCell::kSize, kThickness});
    // Puts the top of the box at y = 0, flush with the top of the cell, so that a character walks
    // level from a neighbouring solid block onto the platform.
    box.SetOffset({0.0f, -kThickness * 0.5f});
    AddLook(root, "Look", SpriteShape::RoundedRectangle, {0.0f, -kThickness * 0.5f}, {LevelCell::kSize, kThickness},
            match_art::kPlatform);
  });

  // Decorations, run items and ceiling pieces go straight to the resources: they carry no
  // LevelPiece, no alternatives and no collider, only looks.
  const std::string decorations = LevelPieceLibrary::kDecorationsFolder + "/";
  engine::Resources::Register(decorations + "grass", {"grass", [](engine::GameObject& root) {
                                                        AddLook(root, "Blades", SpriteShape::Polygon, AboveFloor(0.3f),
                                                                {0.6f, 0.3f}, kGrassTop, match_art::kOrderItems)
                                                            .points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
                                                      }});
  engine::Resources::Register(decorations + "pebble", {"pebble", [](engine::GameObject& root) {
                                                         AddLook(root, "Stone", SpriteShape::Circle, AboveFloor(0.2f),
                                                                 {0.3f, 0.2f}, kStone, match_art::kOrderItems);
                                                       }});
  engine::Resources::Register(decorations + "flower", {"flower", [](engine::GameObject& root) {
                                                         AddLook(root, "Stem", SpriteShape::Rectangle, AboveFloor(0.4f),
                                                                 {0.05f, 0.4f}, kGrassTop, match_art::kOrderItems);
                                                         // The argument is twice the height wanted for the
                                                         // centre: 0.8 puts the bloom's middle 0.4 above the
                                                         // floor, right at the top of the 0.4 stem.
                                                         AddLook(root, "Bloom", SpriteShape::Circle, AboveFloor(0.8f),
                                                                 {0.2f, 0.2f}, {0.95f, 0.55f, 0.65f, 1.0f},
                                                                 match_art::kOrderItems);
                                                       }});
  engine::Resources::Register(LevelPieceLibrary::kRunItemsFolder + "/banner",
                              {"banner", [](engine::GameObject& root) {
                                 AddLook(root, "Pole", SpriteShape::Rectangle, AboveFloor(1.0f), {0.06f, 1.0f},
                                         match_art::kText, match_art::kOrderItems);
                                 // The cloth spans 0.005 to 0.355 horizontally, so it starts at
                                 // the pole's middle and tapers to a point on the right.
                                 AddLook(root, "Cloth", SpriteShape::Polygon, {0.18f, -0.2f}, {0.35f, 0.3f},
                                         match_art::kTeamOrange, match_art::kOrderItems)
                                     .points = {{-0.5f, 0.5f}, {0.5f, 0.0f}, {-0.5f, -0.5f}};
                               }});
  engine::Resources::Register(LevelPieceLibrary::kCeilingFolder + "/stalactite",
                              {"stalactite", [](engine::GameObject& root) {
                                 // Hangs from the cell's top edge: centred at -0.25 with a height
                                 // of 0.5, it reaches from 0 down to its tip at -0.5.
                                 AddLook(root, "Spike", SpriteShape::Polygon, {0.0f, -0.25f}, {0.4f, 0.5f}, kStone,
                                         match_art::kOrderItems)
                                     .points = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -0.5f}};
                               }});
}

// Shared between RegisterLevelAssets, which fills it, and BorderRoomPrefab, which reads it. Being
// local to the function, the list is created on first use and does not depend on the order in
// which globals are set up.
std::vector<std::string>& BorderLayouts() {
  static std::vector<std::string> layouts;
  return layouts;
}

}  // namespace

void RegisterLevelPiece(const std::string& path, std::function<void(engine::GameObject&, LevelPiece&)> build,
                        std::vector<AlternativeTile> alternatives) {
  // The piece's name is the last part of its path: a path ending in "/2_stone" gives "2_stone",
  // and a path without a slash is used whole.
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The alternatives are declared under the bare name at registration, before any instance exists,
  // and each instance gets its own copy below.
  LevelPiece::DeclarePrefabAlternatives(name, alternatives);
  // The LevelPiece is added and given its alternatives before `build` runs, so a builder can rely
  // on it and may change what was set.
  engine::Resources::Register(path, {name, [build = std::move(build), alternatives](engine::GameObject& root) {
                                       auto& piece = root.AddComponent<LevelPiece>();
                                       piece.alternatives = alternatives;
                                       build(root, piece);
                                     }});
}

void AddSolidBlock(engine::GameObject& piece, engine::Color color) {
  piece.SetLayer(Layers::kSolidLevelLayer);
  auto& box = piece.AddComponent<engine::BoxCollider2D>();
  // The collider fills the whole cell while the look is 0.98 wide: neighbouring blocks meet
  // without a gap to catch on, yet a thin seam shows between them.
  box.SetSize({LevelCell::kSize, LevelCell::kSize});
  box.SetOffset(LevelCell::kCentre);
  AddLook(piece, "Look", engine::SpriteShape::RoundedRectangle, LevelCell::kCentre, {0.98f, 0.98f}, color);
}

// Returns how many templates were registered, which can be fewer than the files found, because a
// file whose layout cannot be read is passed over.
int RegisterRoomTemplates(const std::string& folder) {
  int registered = 0;
  for (const engine::TextAsset& file : engine::Resources::LoadAllText(folder)) {
    // Rooms of the grid are 10 by 8; templates named inside other templates may have any size.
    const bool room = file.path.find("rooms/") != std::string::npos;
    auto read = LevelChunk::ReadLayout(file.path, file.text, room ? LevelChunk::kDefaultWidth : 0,
                                       room ? LevelChunk::kDefaultHeight : 0);
    if (!read) continue;
    std::string path = file.path;
    // Drops the file extension, so that "rooms/start.txt" is registered as "rooms/start". The dot
    // has to come after the last slash; one inside a folder name is no extension.
    if (const std::size_t dot = path.find_last_of('.'); dot != std::string::npos && dot > path.find_last_of('/'))
      path.erase(dot);
    // The prefab keeps its own copy of the layout, since `read` ends with this turn of the loop.
    // The builder only hands text and size to the LevelChunk and places no pieces itself.
    engine::Resources::Register(path, {file.name, [layout = *read](engine::GameObject& root) {
                                         auto& chunk = root.AddComponent<LevelChunk>();
                                         chunk.layout = layout.layout;
                                         chunk.width = layout.width;
                                         chunk.height = layout.height;
                                       }});
    ++registered;
  }
  return registered;
}

void RegisterLevelAssets() {
  RegisterPieces();
  RegisterSandboxPieces();
  RegisterRoomTemplates("rooms");
  RegisterRoomTemplates(LevelPieceLibrary::kNamedPiecesFolder);
  // Cleared first, so that calling this again replaces the borders instead of listing each twice
  // and changing their odds.
  BorderLayouts().clear();
  for (const engine::TextAsset& file : engine::Resources::LoadAllText("borders")) {
    // Borders must fit the default room size, because BorderRoomPrefab reads them with exactly
    // that width and height; a layout that fails to read is left out.
    if (auto read = LevelChunk::ReadLayout(file.path, file.text, LevelChunk::kDefaultWidth, LevelChunk::kDefaultHeight))
      BorderLayouts().push_back(read->layout);
  }
}

engine::Prefab BorderRoomPrefab() {
  return {"BorderRoom", [](engine::GameObject& root) {
            constexpr int kW = LevelChunk::kDefaultWidth;
            constexpr int kH = LevelChunk::kDefaultHeight;
            root.SetLayer(Layers::kSolidLevelLayer);
            auto& box = root.AddComponent<engine::BoxCollider2D>();
            // One box covers the whole room instead of one per cell. For 10 by 8 cells its offset
            // is (4.5, 3), so it spans -0.5 to 9.5 across and -1 to 7 upwards.
            box.SetSize({static_cast<float>(kW), static_cast<float>(kH)});
            // Cell (x, y) of a room covers x - 0.5 .. x + 0.5 and y - 1 .. y.
            box.SetOffset({kW * 0.5f - 0.5f, kH * 0.5f - 1.0f});
            // Picked inside the builder, so each instance draws anew and rooms from one prefab can
            // look different. The list must hold at least one layout by then.
            const std::string layout = GameUtils::RandomElement(BorderLayouts());
            // One sprite per run of equal cells in a row keeps the ring's look cheap to draw.
            for (int y = 0; y < kH; ++y) {
              int x = 0;
              while (x < kW) {
                const char c = LevelChunk::CharAt(layout, kW, kH, x, y);
                // The run has at least one cell, so `x` moves on in each turn and the loop ends.
                int end = x + 1;
                while (end < kW && LevelChunk::CharAt(layout, kW, kH, end, y) == c) ++end;
                const float length = static_cast<float>(end - x);
                // A run of 3 cells starting at x = 2 is centred at 2 - 0.5 + 1.5 = 3 and covers
                // 1.5 to 4.5, less the thin seam. Any character other than '2' takes the first
                // border colour.
                AddLook(root, "Look", engine::SpriteShape::RoundedRectangle,
                        {static_cast<float>(x) - 0.5f + length * 0.5f, static_cast<float>(y) - 0.5f},
                        {length - 0.02f, 0.98f}, c == '2' ? kBorderTwo : kBorderOne);
                x = end;
              }
            }
          }};
}

engine::Prefab PathMarkerPrefab() {
  return {"PathMarker", [](engine::GameObject& root) {
            // The centre of a 10 by 8 room, the same point as the border box's offset, at a
            // quarter of full opacity so that the room stays visible beneath. The position is
            // written out, so it has to follow if the default room size changes.
            AddLook(root, "Dot", engine::SpriteShape::Circle, {4.5f, 3.0f}, {0.8f, 0.8f}, {1.0f, 1.0f, 1.0f, 0.25f},
                    match_art::kOrderEffects);
          }};
}

engine::Prefab RarePiecePrefab() {
  return {"Crystal", [](engine::GameObject& root) {
            // Four points at the middles of the sides make a diamond 0.6 tall, whose lower tip
            // touches the floor.
            AddLook(root, "Crystal", engine::SpriteShape::Polygon, AboveFloor(0.6f), {0.35f, 0.6f},
                    {0.55f, 0.85f, 0.98f, 1.0f}, match_art::kOrderItems)
                .points = {{0.0f, 0.5f}, {0.5f, 0.0f}, {0.0f, -0.5f}, {-0.5f, 0.0f}};
          }};
}

engine::Prefab OccasionalPiecePrefab() {
  return {"Mushroom", [](engine::GameObject& root) {
            AddLook(root, "Stem", engine::SpriteShape::Rectangle, AboveFloor(0.25f), {0.1f, 0.25f}, match_art::kText,
                    match_art::kOrderItems);
            // The cap spans -0.82 to -0.62 and the stem ends at -0.75, so the two overlap and no
            // gap shows between them.
            AddLook(root, "Cap", engine::SpriteShape::Circle, {0.0f, -0.72f}, {0.35f, 0.2f}, {0.85f, 0.3f, 0.25f, 1.0f},
                    match_art::kOrderItems);
          }};
}

}  // namespace scenes
