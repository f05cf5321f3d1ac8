#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/injector.h"
#include "match/level/level_piece.h"
#include "match/level/level_piece_library.h"
#include "platform/component.h"
#include "platform/object.h"

/// A room template: a layout text of one character per cell that Build turns into level pieces.
///
/// The layout has `height` rows of exactly `width` characters, each followed by a line feed (the last one
/// may be missing); the first row is the top of the room. Cell (x, y) counts x from the left and y from the
/// bottom, so its character sits at index x + (height - y - 1) * (width + 1); a cell outside reads '_'.
class LevelChunk : public engine::Component, public Injection::Injectable {
 public:
  static constexpr int kDefaultWidth = 10;
  static constexpr int kDefaultHeight = 8;
  static constexpr char kRowSeparator = '\n';
  static constexpr char kOutside = '_';
  /// Templates may name templates; deeper than this is taken for a template that names itself.
  static constexpr int kMaxNesting = 8;

  /// A maximal horizontal stretch of open floor in one row.
  struct SurfaceRun {
    int startX = -1;
    int startY = -1;
    int endX = -1;
    int endY = -1;
    SurfaceRun() = default;
    SurfaceRun(int startX, int startY, int endX, int endY) : startX(startX), startY(startY), endX(endX), endY(endY) {}
    void Clear() { startX = startY = endX = endY = -1; }
    int Length() const { return endX - startX; }
  };

  /// Gets filled automatically by level generation, read only.
  int roomType = -1;
  std::string layout = NewLayout(kDefaultWidth, kDefaultHeight);
  /// width x height characters without separators, turned into rows by ApplyPastedText.
  std::string pasteText;
  engine::Handle<LevelPieceLibrary> library;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  /// The runs of open floor found by the last Build, longest first.
  std::vector<SurfaceRun> surfaceRuns;

  void DeclareInjectedFields(Injection::InjectedFields& fields) override;
  void Awake() override;

  /// Places the pieces of the layout for a room of `roomType` (9 builds nothing), then decorates the room.
  void Build(int roomType);
  /// Copies the pieces and characters of `source` into `target` with its bottom-left cell at (x, y); cells that
  /// fall outside `target` are left out.
  static void Paste(int x, int y, LevelChunk& target, const LevelChunk& source);

  char GetChar(int x, int y) const { return GetChar(layout, x, y); }
  /// Reads `text` with this template's width and height.
  char GetChar(std::string_view text, int x, int y) const { return CharAt(text, width, height, x, y); }
  /// Writes nothing outside the room or past the end of the text.
  void SetChar(int x, int y, char c);
  bool HasLayout() const { return !layout.empty(); }

  /// The piece placed in a cell, or null (outside, or nothing placed).
  LevelPiece* GridAt(int x, int y) const;
  void SetGridAt(int x, int y, LevelPiece* piece);

  /// Edit-time upkeep: turns `pasteText` into rows.
  void ApplyPastedText();
  /// An empty layout becomes the new-template layout; carriage returns are reported and removed.
  void ValidateLayout();

  /// The layout of a new template: height rows of width '0' characters.
  static std::string NewLayout(int width, int height);
  static char CharAt(std::string_view text, int width, int height, int x, int y);

  /// A layout file as it is loaded: the file's name for the log, its text, and the size it must have (0 takes
  /// the size from the text: the first row's length and the number of rows). Carriage returns are removed
  /// and reported; an empty file gives the new-template layout. A file whose rows are not all of the
  /// width, that has too few or too many rows, or that holds a control or non-ASCII byte is rejected with one
  /// log line naming the file and the row. On success the layout ends each row with a line feed.
  struct LayoutFile {
    std::string layout;
    int width = 0;
    int height = 0;
  };
  static std::optional<LayoutFile> ReadLayout(std::string_view fileName, std::string_view text, int width = 0,
                                              int height = 0);

 private:
  void PlacePieces(const std::string& startingText);
  void FindSurfaceRuns();
  void Decorate();
  bool IsOpenFloor(int x, int y) const { return GetChar(x, y) == '0' && GetChar(x, y - 1) == '1'; }

  std::vector<engine::Handle<LevelPiece>> grid_;
};
