/*
 * Converts a resolution to text and back, falling back to the screen's current resolution for text
 * it can't parse.
 */
#include "foundation/resolution_util.h"

#include <optional>

#include "foundation/save_store.h"
#include "platform/log.h"

std::string ResolutionUtil::ToText(const engine::Resolution& resolution) {
  return std::to_string(resolution.width) + "x" + std::to_string(resolution.height);
}

engine::Resolution ResolutionUtil::Parse(std::string_view text) {
  if (text.empty()) return engine::Screen::Get().currentResolution();
  const std::size_t first = text.find('x');
  std::optional<int> width;
  std::optional<int> height;
  if (first != std::string_view::npos) {
    const std::string_view rest = text.substr(first + 1);
    width = SaveStore::ParseInt(text.substr(0, first));
    // Cutting at the next x makes "1920x1080x60" give 1080. Without a second x, find returns npos
    // and substr keeps the whole rest.
    height = SaveStore::ParseInt(rest.substr(0, rest.find('x')));
  }
  if (!width || !height) {
    engine::Log::Warning("The stored resolution '" + std::string(text) +
                         "' is not a width and a height with an x between them: the current resolution instead");
    return engine::Screen::Get().currentResolution();
  }
  return {*width, *height, 0};
}
