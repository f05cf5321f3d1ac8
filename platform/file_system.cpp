#include "platform/file_system.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string Describe(const fs::path& path, const std::string& what) { return path.string() + ": " + what; }

std::string ErrnoText(int code) { return std::generic_category().message(code); }

// Unique per write, so that two writers of the same file never share a temporary file.
fs::path TemporaryPathFor(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  static const unsigned long long salt = std::random_device{}();
  const std::string suffix = ".tmp-" + std::to_string(salt) + "-" + std::to_string(counter++);
  fs::path temporary = path;
  temporary += suffix;
  return temporary;
}

bool FlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

// Makes the rename itself survive a power cut. Best effort: not every file system can sync a folder.
void FlushFolder([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
  const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY);
  if (descriptor >= 0) {
    fsync(descriptor);
    close(descriptor);
  }
#endif
}

fs::path& DataPathOverride() {
  static fs::path path;
  return path;
}

std::string EnvironmentText(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const fs::path& path, std::string* error) {
  std::error_code code;
  const fs::file_status status = fs::status(path, code);
  if (status.type() == fs::file_type::not_found) {
    SetError(error, Describe(path, "no such file"));
    return std::nullopt;
  }
  if (status.type() == fs::file_type::directory) {
    SetError(error, Describe(path, "is a directory"));
    return std::nullopt;
  }
  std::FILE* file = std::fopen(path.string().c_str(), "rb");
  if (!file) {
    SetError(error, Describe(path, ErrnoText(errno)));
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[8192];
  std::size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + count);
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (failed) {
    SetError(error, Describe(path, "read failed: " + ErrnoText(readErrno)));
    return std::nullopt;
  }
  return bytes;
}

bool WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
  std::error_code code;
  if (fs::is_directory(path, code)) {
    SetError(error, Describe(path, "is a directory"));
    return false;
  }
  const fs::path temporary = TemporaryPathFor(path);
  std::FILE* file = std::fopen(temporary.string().c_str(), "wb");
  if (!file) {
    SetError(error, Describe(temporary, "cannot create: " + ErrnoText(errno)));
    return false;
  }
  // fwrite must not be handed the null data pointer of an empty span.
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool flushed = written && FlushToDisk(file);
  const int writeErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed) {
    fs::remove(temporary, code);
    SetError(error, Describe(temporary, "write failed: " + ErrnoText(writeErrno)));
    return false;
  }
  fs::rename(temporary, path, code);
  if (code) {
    const std::string reason = code.message();
    fs::remove(temporary, code);
    SetError(error, Describe(path, "cannot replace: " + reason));
    return false;
  }
  FlushFolder(path.parent_path());
  return true;
}

fs::path PersistentDataPath() {
  fs::path folder = DataPathOverride();
  if (folder.empty()) folder = EnvironmentText("GOALBOUND_DATA_DIR");
  if (folder.empty()) {
    const std::string xdgDataHome = EnvironmentText("XDG_DATA_HOME");
    const std::string home = EnvironmentText("HOME");
    // Relative XDG paths are invalid by its own rules and are ignored.
    if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) {
      folder = fs::path(xdgDataHome) / "goalbound";
    } else if (!home.empty()) {
      folder = fs::path(home) / ".local" / "share" / "goalbound";
    } else {
      std::error_code code;
      folder = fs::current_path(code) / "goalbound";
    }
  }
  // A folder that cannot be created shows up as a failed write, which is reported there.
  std::error_code code;
  fs::create_directories(folder, code);
  return folder;
}

void SetPersistentDataPathOverride(fs::path path) { DataPathOverride() = std::move(path); }

}  // namespace engine
