/*
 * Reads whole regular files under a size limit, replaces files through a flushed temporary, and
 * picks the folder for the player's data. Reads and writes report failure through the return value
 * and an optional error text made of path and reason. A write runs in a fixed order: temporary
 * file, flush, close, rename, folder sync. The data folder is worked out again on each call from a
 * process-wide override and the environment.
 */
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
#include <sys/stat.h>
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
  // The counter separates writes within this process, even from several threads, and the salt,
  // drawn once, tells processes apart. With a salt of 7, save.dat becomes save.dat.tmp-7-0 and the
  // next write uses save.dat.tmp-7-1.
  static std::atomic<unsigned> counter{0};
  static const unsigned long long salt = std::random_device{}();
  const std::string suffix = ".tmp-" + std::to_string(salt) + "-" + std::to_string(counter++);
  fs::path temporary = path;
  // += extends the file name itself, where /= would add a path level, so the temporary stays in
  // the target's folder.
  temporary += suffix;
  return temporary;
}

// fflush only moves the stdio buffer to the operating system; the second call asks for the data to
// reach the disk. Syncing without the fflush would miss bytes still buffered here.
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
  // A bare file name such as save.dat has an empty parent path, which open would reject, so the
  // current folder stands in.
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

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const fs::path& path, std::string* error, std::size_t maxBytes,
                                                       ReadFailure* failure) {
  auto fail = [&](ReadFailure why, std::string text) -> std::optional<std::vector<std::uint8_t>> {
    if (failure) *failure = why;
    SetError(error, Describe(path, text));
    return std::nullopt;
  };
  if (failure) *failure = ReadFailure::None;
  std::error_code code;
  const fs::file_status status = fs::status(path, code);
  // A status that failed for another reason, such as missing permission, matches neither test; on
  // POSIX the open below then reports the cause.
  if (status.type() == fs::file_type::not_found) return fail(ReadFailure::Missing, "no such file");
  if (status.type() == fs::file_type::directory) return fail(ReadFailure::NotAFile, "is a directory");
#ifndef _WIN32
  // Without O_NONBLOCK, opening a pipe waits for a writer that never comes.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return fail(ReadFailure::Unreadable, ErrnoText(errno));
  struct stat info {};
  // Checked on the opened file itself, so a swap between the check and the read changes nothing.
  if (fstat(descriptor, &info) != 0) {
    const int statErrno = errno;
    close(descriptor);
    return fail(ReadFailure::Unreadable, ErrnoText(statErrno));
  }
  if (!S_ISREG(info.st_mode)) {
    close(descriptor);
    return fail(ReadFailure::NotAFile, "not a regular file");
  }
  // The sign needs its own test: with 64-bit sizes, -1 cast to unsigned equals the default
  // SIZE_MAX limit and would pass. With maxBytes 100, a 100-byte file passes and a 101-byte file
  // is refused.
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    close(descriptor);
    return fail(ReadFailure::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
  }
  std::vector<std::uint8_t> bytes;
  // The size is only a hint for the allocation. The loop reads until end of file, so a file that
  // shrank meanwhile comes back at the length actually read.
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t chunk[8192];
  for (;;) {
    const ssize_t count = read(descriptor, chunk, sizeof chunk);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      const int readErrno = errno;
      close(descriptor);
      return fail(ReadFailure::Unreadable, "read failed: " + ErrnoText(readErrno));
    }
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() + static_cast<std::size_t>(count) > maxBytes) {
      close(descriptor);
      return fail(ReadFailure::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    }
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  close(descriptor);
  return bytes;
#else
  if (status.type() != fs::file_type::regular) return fail(ReadFailure::NotAFile, "not a regular file");
  const std::uintmax_t size = fs::file_size(path, code);
  if (!code && size > maxBytes) return fail(ReadFailure::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
  std::FILE* file = std::fopen(path.string().c_str(), "rb");
  if (!file) return fail(ReadFailure::Unreadable, ErrnoText(errno));
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[8192];
  std::size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    if (bytes.size() + count > maxBytes) {
      std::fclose(file);
      return fail(ReadFailure::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    }
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  // fread returns 0 both at end of file and on an error. Only ferror tells them apart, and it must
  // be asked before the file is closed.
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (failed) return fail(ReadFailure::Unreadable, "read failed: " + ErrnoText(readErrno));
  return bytes;
#endif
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
  // A failed write skips the flush, so errno still holds the write's own cause. fclose runs in
  // either case, to release the handle and because it can fail too.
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
    // Copied out now because the remove below reuses code and would overwrite it.
    const std::string reason = code.message();
    fs::remove(temporary, code);
    SetError(error, Describe(path, "cannot replace: " + reason));
    return false;
  }
  FlushFolder(path.parent_path());
  return true;
}

fs::path PersistentDataPath() {
  // A copy, so the assignments below never alter the stored override. Each later source is tried
  // only while the folder is still empty.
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
