#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Why a file read gave nothing.
enum class ReadFailure {
  None,
  Missing,
  /// A folder, pipe, device or socket: only regular files are read.
  NotAFile,
  /// Larger than the caller's limit; nothing of it is read.
  TooLarge,
  /// The file is there but could not be opened or read (permissions, input/output errors).
  Unreadable,
};

/// The whole regular file, or nullopt with a reason in `error` and `failure` (when set). The file is opened
/// without blocking, so a pipe in its place never stalls the caller, and a file above `maxBytes` is refused
/// before it is read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::string* error,
                                                       std::size_t maxBytes = SIZE_MAX,
                                                       ReadFailure* failure = nullptr);

/// Replaces the file with `bytes` so that a crash or a full disk never leaves it half written: the bytes go
/// to a temporary file in the same folder, are flushed to disk and then renamed over the target. On failure
/// the temporary file is removed, the old file is left as it was, and false is returned with a reason.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string* error);

/// The folder for the player's files, created on first use. The override wins; then the environment
/// variable GOALBOUND_DATA_DIR; then $XDG_DATA_HOME/goalbound, or $HOME/.local/share/goalbound.
std::filesystem::path PersistentDataPath();

/// An empty path removes the override. Tests point this at a temporary folder.
void SetPersistentDataPathOverride(std::filesystem::path path);

}  // namespace engine
