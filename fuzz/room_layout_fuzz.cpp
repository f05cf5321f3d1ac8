// Fuzzes the room layout reader and the cell reads and writes of a room: any bytes, read as a layout file of
// a 10 x 8 room and as a file that takes its size from its own text, must give a clean answer (a layout whose
// every row has the room's width, or a rejection) and never a read or write out of bounds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "match/level/level_chunk.h"
#include "platform/log.h"

namespace {

void CheckCells(const LevelChunk::LayoutFile& file) {
  if (file.layout.size() != static_cast<std::size_t>((file.width + 1) * file.height)) __builtin_trap();
  for (int y = -1; y <= file.height; ++y) {
    for (int x = -1; x <= file.width; ++x) {
      const char c = LevelChunk::CharAt(file.layout, file.width, file.height, x, y);
      const bool inside = x >= 0 && x < file.width && y >= 0 && y < file.height;
      if (!inside && c != LevelChunk::kOutside) __builtin_trap();
      if (inside && c == LevelChunk::kRowSeparator) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetQuiet(true);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto room = LevelChunk::ReadLayout("fuzz", text, LevelChunk::kDefaultWidth, LevelChunk::kDefaultHeight)) {
    CheckCells(*room);
    // Writes go through the same addressing: every cell, inside and out, and the text keeps its size.
    LevelChunk chunk;
    chunk.layout = room->layout;
    for (int y = -2; y < chunk.height + 2; ++y)
      for (int x = -2; x < chunk.width + 2; ++x) chunk.SetChar(x, y, '1');
    if (chunk.layout.size() != room->layout.size()) __builtin_trap();
  }
  if (auto sized = LevelChunk::ReadLayout("fuzz", text)) CheckCells(*sized);
  // Reads of raw, unchecked text with a size taken from the input never leave the text.
  if (size >= 2) {
    const int width = data[0] % 16;
    const int height = data[1] % 16;
    for (int y = -1; y <= height; ++y)
      for (int x = -1; x <= width; ++x) (void)LevelChunk::CharAt(text.substr(2), width, height, x, y);
  }
  return 0;
}
