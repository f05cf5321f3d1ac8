#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/nrbf_codec.h"
#include "foundation/singleton.h"

/// The player's settings: text keys to text values, mirrored in one file in the data folder that every
/// write rewrites whole. The operations are static and load the file on first use; the component's Start
/// loads it again so a scene that holds the store has the settings in memory before others read them.
/// Numbers are written and parsed in the invariant locale.
class SaveStore : public Singleton<SaveStore> {
 public:
  static inline const std::string fileName = "settings.dat";

  void Start() override;

  /// An empty text when the key is missing.
  static std::string GetString(std::string_view key);
  static void SetString(std::string_view key, std::string_view value);
  /// -1 when the key is missing or empty, or when its text is not a 32-bit whole number (logged).
  static int GetInt(std::string_view key);
  /// The fallback when the key is missing or empty or its text is not a 32-bit whole number.
  static int GetIntOrDefault(std::string_view key, int fallback);
  static void SetInt(std::string_view key, int value);
  /// False for a missing key or a text other than "True" or "False" (any case).
  static bool GetBool(std::string_view key);
  static void SetBool(std::string_view key, bool value);
  /// 0 for a missing key or a text that is not a number.
  static float GetFloat(std::string_view key);
  static void SetFloat(std::string_view key, float value);

  /// Far above any real settings file; a larger file is not read.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  /// Replaces the store from the file. A missing, corrupt, foreign or oversized file gives an empty store
  /// and one log line; the next write replaces it. A file that is there but cannot be read (no permission,
  /// a pipe or device in its place) gives an empty store too, but is kept: changes stay in memory only.
  static void Load();
  /// Writes the store to the file through a temporary file; a failed write is logged and keeps the old file.
  /// False without writing while an unreadable file is kept.
  static bool Save();
  static std::filesystem::path GetPath();
  /// Removes the file and empties the store.
  static void DeleteAll();

  /// The integer parse of the runtime the file format comes from: surrounding white space and one sign
  /// allowed, nothing else; nullopt when the text is not a whole number or does not fit in 32 bits.
  static std::optional<int> ParseInt(std::string_view text);

  /// Forgets the loaded values, as at program start (tests).
  static void ResetForTests() {
    values.reset();
    keepFile_ = false;
  }

 private:
  static void EnsureLoaded();
  static inline std::optional<nrbf::StringEntries> values;
  static inline bool keepFile_ = false;
};
