/*
 * Keeps settings as text pairs in memory and mirrors them in one file. The typed getters and
 * setters convert to and from text and go through GetString and SetString, which load the file on
 * first use. Each set changes the pairs in memory and then has Save rewrite the whole file. When
 * Load finds a file it can't read, it raises keepFile_, which blocks Save until a later Load finds
 * otherwise or the state is reset.
 */
#include "foundation/save_store.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/file_system.h"
#include "platform/log.h"

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The size test comes first because std::equal reads as many characters of b as a has. The casts
  // are needed since std::tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

}  // namespace

void SaveStore::Start() { Load(); }

std::filesystem::path SaveStore::GetPath() { return engine::PersistentDataPath() / fileName; }

void SaveStore::EnsureLoaded() {
  // An empty but engaged store counts as loaded, so a missing file isn't looked up again on every
  // access.
  if (!values) Load();
}

void SaveStore::Load() {
  const auto path = GetPath();
  // Each load judges the file afresh, so saving works again once the file has become readable or
  // is gone.
  keepFile_ = false;
  std::string error;
  engine::ReadFailure failure = engine::ReadFailure::None;
  const auto bytes = engine::ReadFileBytes(path, &error, kMaxFileBytes, &failure);
  if (failure == engine::ReadFailure::Missing) {
    engine::Log::Info("No settings file at " + path.string() + ": starting with default settings");
    values.emplace();
    return;
  }
  if (failure == engine::ReadFailure::NotAFile || failure == engine::ReadFailure::Unreadable) {
    // It may hold the player's settings, which a rewrite with only the next change would lose.
    keepFile_ = true;
    engine::Log::Error("Settings file " + path.string() + " couldn't be read (" + error +
                       "): starting with default settings; it is kept, and changes are not saved");
    values.emplace();
    return;
  }
  // The failures left here, such as a file above kMaxFileBytes, leave keepFile_ false, so the next
  // write replaces the file.
  if (!bytes) {
    engine::Log::Error("Settings file " + path.string() + " isn't a settings file (" + error +
                       "): starting with default settings");
    values.emplace();
    return;
  }
  auto entries = nrbf::DecodeStringDictionary(*bytes, &error);
  if (!entries) {
    engine::Log::Error("Settings file " + path.string() + " isn't a settings file (" + error +
                       "): starting with default settings");
    values.emplace();
    return;
  }
  values = std::move(*entries);
}

bool SaveStore::Save() {
  EnsureLoaded();
  if (keepFile_) return false;  // logged when the file was found unreadable
  const auto bytes = nrbf::EncodeStringDictionary(*values);
  std::string error;
  if (!engine::WriteFileAtomically(GetPath(), bytes, &error)) {
    engine::Log::Error("Settings couldn't be saved to " + GetPath().string() + ": " + error);
    return false;
  }
  return true;
}

void SaveStore::DeleteAll() {
  const auto path = GetPath();
  std::error_code ec;
  // Only a regular file is removed. Anything else under this name stays, and the Load below
  // decides how to treat it.
  if (std::filesystem::is_regular_file(path, ec)) {
    std::filesystem::remove(path, ec);
    if (ec) engine::Log::Error("Settings file " + path.string() + " couldn't be deleted: " + ec.message());
  }
  // Reloading instead of just clearing keeps memory in step with the disk: if the file couldn't be
  // deleted, its settings are read again.
  Load();
}

std::string SaveStore::GetString(std::string_view key) {
  EnsureLoaded();
  for (const auto& [k, v] : *values)
    if (k == key) return v;
  return {};
}

void SaveStore::SetString(std::string_view key, std::string_view value) {
  EnsureLoaded();  // so the rewritten file keeps every earlier setting
  auto entry = std::find_if(values->begin(), values->end(), [key](const auto& e) { return e.first == key; });
  if (entry != values->end()) {
    // Overwriting in place keeps the keys unique and in file order.
    entry->second = std::string(value);
  } else {
    values->emplace_back(std::string(key), std::string(value));
  }
  Save();
}

std::optional<int> SaveStore::ParseInt(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long long magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Checked after every digit, so magnitude is at most 2147483648 before the next multiplication
    // and long long can't overflow. The extra one admits "-2147483648"; without the minus sign the
    // same digits fail the range check below.
    if (magnitude > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  const long long value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return std::nullopt;
  return static_cast<int>(value);
}

int SaveStore::GetInt(std::string_view key) {
  const std::string text = GetString(key);
  // A stored -1 and a missing key look the same to the caller; GetIntOrDefault lets it choose
  // another fallback, but doesn't log a bad text.
  if (text.empty()) return -1;
  if (const auto value = ParseInt(text)) return *value;
  engine::Log::Warning("Setting " + Quoted(key) + " holds '" + text + "', not a whole number: treated as not set");
  return -1;
}

int SaveStore::GetIntOrDefault(std::string_view key, int fallback) {
  const std::string text = GetString(key);
  if (text.empty()) return fallback;
  return ParseInt(text).value_or(fallback);
}

void SaveStore::SetInt(std::string_view key, int value) { SetString(key, std::to_string(value)); }

bool SaveStore::GetBool(std::string_view key) {
  const std::string text = GetString(key);
  // The view points into text, so the string has to stay in a named local while the view is in
  // use.
  const std::string_view trimmed = Trim(text);
  if (EqualsIgnoreCase(trimmed, "True")) return true;
  if (!trimmed.empty() && !EqualsIgnoreCase(trimmed, "False"))
    engine::Log::Warning("Setting " + Quoted(key) + " holds '" + text + "', not a boolean: treated as false");
  return false;
}

void SaveStore::SetBool(std::string_view key, bool value) { SetString(key, value ? "True" : "False"); }

float SaveStore::GetFloat(std::string_view key) {
  const std::string text = GetString(key);
  const std::string_view trimmed = Trim(text);
  if (trimmed.empty()) return 0.0f;
  std::string_view digits = trimmed;
  // from_chars takes no plus sign; one is allowed, but not before another sign ("+-1.5").
  const bool plus = digits.front() == '+';
  if (plus) digits.remove_prefix(1);
  const bool doubledSign = plus && !digits.empty() && (digits.front() == '-' || digits.front() == '+');
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end must reach the last character, or "1.5abc" would read as 1.5. from_chars also accepts
  // "inf" and "nan", which isfinite turns away.
  if (doubledSign || ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
    engine::Log::Warning("Setting " + Quoted(key) + " holds '" + text + "', not a number: treated as 0");
    return 0.0f;
  }
  return value;
}

void SaveStore::SetFloat(std::string_view key, float value) {
  // Shortest text that reads back to the same float, independent of the user's locale.
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the length has to come from end.
  SetString(key, ec == std::errc() ? std::string_view(buffer, static_cast<std::size_t>(end - buffer)) : "0");
}
