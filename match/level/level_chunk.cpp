/*
 * Turns a room's layout text into level pieces and decorations, and loads or repairs such texts.
 * Build runs its steps in a fixed order: PlacePieces creates the pieces and may rewrite the
 * layout, FindSurfaceRuns reads the rewritten layout, and Decorate needs both the layout and the
 * runs. The layout and grid_ describe the same cells in two orders: the text goes row by row from
 * the top, the grid column by column from the bottom. A cell can name another template, which is
 * built by the same code and then copied into its host.
 */
#include "match/level/level_chunk.h"

#include <algorithm>
#include <string>

#include "match/level/level_exit_trigger.h"
#include "match/level/room_type.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace {

// Nested builds of the template being built now; a template that names itself would recurse without end.
int buildDepth = 0;

// Both end types count, however the path came in; PlacePieces opens the door piece in these rooms
// and closes it in others.
bool IsEndRoom(int roomType) {
  return roomType == static_cast<int>(RoomType::End) || roomType == static_cast<int>(RoomType::EndFromTop);
}

}  // namespace

void LevelChunk::DeclareInjectedFields(Injection::InjectedFields& fields) {
  fields.Add(library, Injection::InjectFromSceneAttribute{});
}

void LevelChunk::Awake() {
  Injection::Injector::Inject(*this);
  // A negative width or height counts as 0 and gives an empty grid.
  grid_.assign(static_cast<std::size_t>(std::max(0, width) * std::max(0, height)), {});
}

std::string LevelChunk::NewLayout(int width, int height) {
  std::string text;
  for (int row = 0; row < height; ++row) {
    text.append(static_cast<std::size_t>(std::max(0, width)), '0');
    text.push_back(kRowSeparator);
  }
  return text;
}

char LevelChunk::CharAt(std::string_view text, int width, int height, int x, int y) {
  if (x < 0 || x >= width || y < 0 || y >= height) return kOutside;
  // The + 1 steps over each row's line feed. In a 10 by 8 room, cell (3, 2) sits at 3 + (8 - 2 -
  // 1) * 11 = 58 and the top left cell (0, 7) at 0.
  const std::size_t index = static_cast<std::size_t>(x + (height - y - 1) * (width + 1));
  return index < text.size() ? text[index] : kOutside;
}

void LevelChunk::SetChar(int x, int y, char c) {
  if (x < 0 || x >= width || y < 0 || y >= height) return;
  const std::size_t index = static_cast<std::size_t>(x + (height - y - 1) * (width + 1));
  if (index < layout.size()) layout[index] = c;
}

LevelPiece* LevelChunk::GridAt(int x, int y) const {
  if (x < 0 || x >= width || y < 0 || y >= height) return nullptr;
  // Column by column: with height 8, cell (3, 2) is entry 3 * 8 + 2 = 26.
  const std::size_t index = static_cast<std::size_t>(x * height + y);
  return index < grid_.size() ? grid_[index].Get() : nullptr;
}

void LevelChunk::SetGridAt(int x, int y, LevelPiece* piece) {
  if (x < 0 || x >= width || y < 0 || y >= height) return;
  const std::size_t index = static_cast<std::size_t>(x * height + y);
  if (index < grid_.size()) grid_[index] = piece;
}

void LevelChunk::Paste(int x, int y, LevelChunk& target, const LevelChunk& source) {
  bool clipped = false;
  for (int i = 0; i < source.width; ++i) {
    for (int j = 0; j < source.height; ++j) {
      const int tx = x + i;
      const int ty = y + j;
      if (tx < 0 || tx >= target.width || ty < 0 || ty >= target.height) {
        clipped = true;
        continue;
      }
      // An empty source cell is copied as well, so it clears the target's entry.
      target.SetGridAt(tx, ty, source.GridAt(i, j));
      target.SetChar(tx, ty, source.GetChar(i, j));
    }
  }
  // One line for the whole paste, not one for each cell left out.
  if (clipped)
    engine::Log::Error("Room template '" + source.gameObject().name() + "' does not fit into '" +
                       target.gameObject().name() + "' at (" + std::to_string(x) + ", " + std::to_string(y) +
                       "); the cells outside are left out");
}

void LevelChunk::Build(int type) {
  if (type == static_cast<int>(RoomType::None)) return;
  roomType = type;
  const std::size_t cells = static_cast<std::size_t>(std::max(0, width) * std::max(0, height));
  // Covers a size that changed after Awake; with too small a grid, SetGridAt would silently drop
  // the cells past its end.
  if (grid_.size() != cells) grid_.assign(cells, {});
  // A copy, because PlacePieces writes to layout while it walks the cells: a nested room pasted
  // over cells not yet visited must not change which pieces the host asks for there.
  const std::string startingText = layout;
  PlacePieces(startingText);
  FindSurfaceRuns();
  // Start rooms and type -1 get their surface runs but no decorations.
  if (type == static_cast<int>(RoomType::Start) || type == -1) return;
  Decorate();
}

void LevelChunk::PlacePieces(const std::string& startingText) {
  LevelPieceLibrary* pieces = library.Get();
  if (!pieces) {
    engine::Log::Error("Room template '" + gameObject().name() + "' has no level piece library; it stays empty");
    return;
  }
  engine::Scene& scene = gameObject().scene();
  const engine::Vector3 origin = transform().position();
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      char c = GetChar(startingText, x, y);
      engine::Prefab prefab = pieces->GetPieceFor(c);
      if (!prefab) {
        // An unknown character becomes '0' in the layout too, so the surface search and Decorate
        // treat the cell as open space.
        SetChar(x, y, '0');
        c = '0';
        prefab = pieces->GetPieceFor('0');
      }
      if (!prefab) {
        engine::Log::Error(std::string("Room template: no piece for the character ") + c);
        continue;
      }
      engine::GameObject& created = scene.Instantiate(
          prefab, origin + engine::Vector3{static_cast<float>(x), static_cast<float>(y), 0.0f}, 0.0f, &transform());
      if (auto* nested = created.GetComponent<LevelChunk>()) {
        // The outermost room builds at depth 0, so eight levels of nesting pass and the ninth is
        // destroyed.
        if (buildDepth >= kMaxNesting) {
          engine::Log::Error("Room template '" + prefab.name + "' is nested too deep (does it name itself?); left out");
          scene.Destroy(&created);
          continue;
        }
        // The nested room sits two cells below the cell that names it: named at (4, 5), its cell
        // (0, 0) lands on (4, 3). The offset must match the y - 2 given to Paste, or grid and
        // layout would disagree with what stands in the scene.
        created.transform().SetLocalPosition(created.transform().localPosition() + engine::Vector3{0.0f, -2.0f, 0.0f});
        ++buildDepth;
        nested->Build(roomType);
        --buildDepth;
        Paste(x, y - 2, *this, *nested);
        continue;
      }
      auto* piece = created.GetComponent<LevelPiece>();
      if (!piece) {
        engine::Log::Error("Room template: the prefab has no level piece: " + prefab.name);
        continue;
      }
      // The level generator's last pass reads this character back from the piece, so a replaced
      // one counts as '0' there too.
      piece->SetCharacter(c);
      piece->SetRoomType(roomType);
      if (c == '9') {
        if (auto* door = created.GetComponent<LevelExitTrigger>()) door->SetIsOpen(IsEndRoom(roomType));
      }
      // Keeps the entry that a nested room has already pasted into this cell.
      if (!GridAt(x, y)) SetGridAt(x, y, piece);
    }
  }
}

// Scans each row from the left, opens a run at the first open floor cell and closes it at the next
// cell that is not, or at the right edge. Row 0 gives no runs, since the cell below it reads '_'
// and not '1'.
void LevelChunk::FindSurfaceRuns() {
  surfaceRuns.clear();
  for (int y = 0; y < height; ++y) {
    bool open = false;
    SurfaceRun run;
    for (int x = 0; x < width; ++x) {
      const bool floor = IsOpenFloor(x, y);
      if (floor && !open) {
        open = true;
        run = SurfaceRun(x, y, -1, -1);
      } else if (!floor && open) {
        open = false;
        run.endX = x;
        run.endY = y;
        surfaceRuns.push_back(run);
      }
    }
    if (open) {
      run.endX = width - 1;
      run.endY = y;
      surfaceRuns.push_back(run);
    }
  }
  // Runs of equal length keep the scan order, lower rows first and then from the left, so the
  // front run that Decorate uses is predictable.
  std::stable_sort(surfaceRuns.begin(), surfaceRuns.end(),
                   [](const SurfaceRun& a, const SurfaceRun& b) { return a.Length() > b.Length(); });
}

void LevelChunk::Decorate() {
  LevelPieceLibrary* pieces = library.Get();
  // PlacePieces has already logged the missing library.
  if (!pieces) return;
  engine::Scene& scene = gameObject().scene();
  const engine::Vector3 origin = transform().position();
  auto at = [&origin](int x, int y) {
    return origin + engine::Vector3{static_cast<float>(x), static_cast<float>(y), 0.0f};
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (IsOpenFloor(x, y)) {
        if (engine::Prefab decoration = pieces->PickDecoration()) scene.Instantiate(decoration, at(x, y), 0.0f, &transform());
        if (engine::Prefab rare = pieces->PickRarePiece()) scene.Instantiate(rare, at(x, y), 0.0f, &transform());
        // The item goes to the left end of the longest run, not to the cell being visited.
        if (engine::Prefab item = pieces->PickRunItem(); item && !surfaceRuns.empty())
          scene.Instantiate(item, at(surfaceRuns.front().startX, surfaceRuns.front().startY), 0.0f, &transform());
      }
      // Hanging pieces need a '1' in the top row and two open cells under it: in a room 8 high,
      // row 7 solid and rows 6 and 5 '0'.
      if (y == height - 2 && GetChar(x, y) == '0' && GetChar(x, y - 1) == '0' && GetChar(x, y + 1) == '1') {
        if (engine::Prefab ceiling = pieces->PickCeilingPiece()) {
          const engine::Vector3 local{static_cast<float>(x), static_cast<float>(y), 0.0f};
          engine::GameObject& hanging = scene.Instantiate(ceiling, local);
          hanging.transform().SetParent(&transform(), false);
          hanging.transform().SetLocalPosition(local);
        }
      }
    }
  }
}

void LevelChunk::ApplyPastedText() {
  if (pasteText.empty()) return;
  std::string rows;
  for (int r = 0; r < height; ++r) {
    // With width 3 and height 2, "110000" becomes the rows "110" and "000"; characters past width
    // * height are dropped.
    const std::size_t start = static_cast<std::size_t>(r * width);
    if (start < pasteText.size()) rows += pasteText.substr(start, static_cast<std::size_t>(width));
    rows.push_back(kRowSeparator);
  }
  if (pasteText.size() < static_cast<std::size_t>(width * height))
    engine::Log::Error("Room template '" + gameObject().name() + "': the pasted text is shorter than " +
                       std::to_string(width * height) + " characters");
  layout = rows;
  // Emptied so that the next call returns at once and leaves later edits of the layout alone.
  pasteText.clear();
}

void LevelChunk::ValidateLayout() {
  if (layout.empty()) {
    layout = NewLayout(width, height);
    return;
  }
  // The cell index counts one separator per row, so a carriage return would shift the rows after
  // it.
  if (layout.find('\r') != std::string::npos) {
    engine::Log::Error("Room template '" + gameObject().name() + "': the layout holds carriage returns; removed");
    layout.erase(std::remove(layout.begin(), layout.end(), '\r'), layout.end());
  }
}

std::optional<LevelChunk::LayoutFile> LevelChunk::ReadLayout(std::string_view fileName, std::string_view text,
                                                             int width, int height) {
  const std::string file(fileName);
  std::string clean(text);
  if (clean.find('\r') != std::string::npos) {
    engine::Log::Error("Room template '" + file + "': the layout holds carriage returns; removed");
    clean.erase(std::remove(clean.begin(), clean.end(), '\r'), clean.end());
  }
  if (clean.empty()) {
    // With no text to measure, the size can come from the caller alone, and both parts of it are
    // needed.
    if (width <= 0 || height <= 0) {
      engine::Log::Error("Room template '" + file + "' is empty and has no size; rejected");
      return std::nullopt;
    }
    engine::Log::Error("Room template '" + file + "' is empty; it builds an empty room");
    return LayoutFile{NewLayout(width, height), width, height};
  }
  std::vector<std::string_view> rows;
  std::string_view rest(clean);
  // A final line feed leaves nothing to read and adds no row, so "00\n00\n" and "00\n00" both give
  // two rows. The rows are views into clean, which must not change from here on.
  while (!rest.empty()) {
    const std::size_t end = rest.find(kRowSeparator);
    rows.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  const int expectedWidth = width > 0 ? width : static_cast<int>(rows.front().size());
  const int expectedHeight = height > 0 ? height : static_cast<int>(rows.size());
  // Reached when no width was asked for and the text starts with a line feed.
  if (expectedWidth <= 0) {
    engine::Log::Error("Room template '" + file + "': row 1 is empty; rejected");
    return std::nullopt;
  }
  if (static_cast<int>(rows.size()) != expectedHeight) {
    engine::Log::Error("Room template '" + file + "' has " + std::to_string(rows.size()) + " rows instead of " +
                       std::to_string(expectedHeight) + "; rejected");
    return std::nullopt;
  }
  std::string normal;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string_view row = rows[r];
    if (static_cast<int>(row.size()) != expectedWidth) {
      engine::Log::Error("Room template '" + file + "': row " + std::to_string(r + 1) + " has " +
                         std::to_string(row.size()) + " characters instead of " + std::to_string(expectedWidth) +
                         "; rejected");
      return std::nullopt;
    }
    for (const char c : row) {
      const auto byte = static_cast<unsigned char>(c);
      // Accepts the visible ASCII characters, so a space is rejected as well.
      if (byte < 0x21 || byte > 0x7E) {
        engine::Log::Error("Room template '" + file + "': row " + std::to_string(r + 1) +
                           " holds a byte that is not a layout character; rejected");
        return std::nullopt;
      }
    }
    // Rebuilding the text gives the last row its line feed even where the file had none.
    normal.append(row);
    normal.push_back(kRowSeparator);
  }
  return LayoutFile{normal, expectedWidth, expectedHeight};
}
