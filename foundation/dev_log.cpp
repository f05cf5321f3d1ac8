#include "foundation/dev_log.h"

#include "platform/log.h"

namespace Logging {
namespace {
constexpr std::string_view kLineBreakMarker = "{nl}";
}

bool DevLog::Enabled() {
#if defined(GOALBOUND_DEV_BUILD) && GOALBOUND_DEV_BUILD
  return true;
#else
  return false;
#endif
}

std::string DevLog::Format(std::string_view format, std::string_view argument) {
  std::string marked;
  for (std::size_t i = 0; i < format.size();) {
    if (format.substr(i, kLineBreakMarker.size()) == kLineBreakMarker) {
      marked += '\n';
      i += kLineBreakMarker.size();
    } else {
      marked += format[i++];
    }
  }
  std::string out;
  for (std::size_t i = 0; i < marked.size(); ++i) {
    const char c = marked[i];
    if (c == '{' && i + 1 < marked.size() && marked[i + 1] == '{') {
      out += '{';
      ++i;
    } else if (c == '}' && i + 1 < marked.size() && marked[i + 1] == '}') {
      out += '}';
      ++i;
    } else if (c == '{' && marked.compare(i, 3, "{0}") == 0) {
      out += argument;
      i += 2;
    } else if (c == '{' || c == '}') {
      return marked;  // malformed: keep the text as it is
    } else {
      out += c;
    }
  }
  return out;
}

void DevLog::Write(const std::string& line) { engine::Log::Info(line); }

}  // namespace Logging
