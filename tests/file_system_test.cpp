/*
 * Exercises the engine's file helpers against the real file system: atomic writes, whole-file
 * reads and the choice of the persistent data folder. Each test gets its own temporary folder from
 * the fixture, acts inside it, then checks both file contents and directory listings, so a stray
 * temporary file fails as surely as wrong bytes. The last test also changes process-wide state,
 * the environment and the path override, and puts it back after each row.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two random draws keep test processes running at the same time apart. create_directories
    // returns false for a folder that already exists, so a name clash stops the test instead of
    // sharing files.
    folder = fs::temp_directory_path() /
             ("goalbound_fs_" + std::to_string(std::random_device{}()) + "_" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(fs::create_directories(folder));
  }

  void TearDown() override {
    std::error_code code;
    // A test may have taken away write permission, which would block the removal below. The
    // error_code overloads keep a failed cleanup from throwing.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, code);
    for (const auto& entry : fs::recursive_directory_iterator(folder, code)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, code);
    }
    fs::remove_all(folder, code);
  }

  // The parameter hides the fixture's folder, so subfolders can be listed too. Sorting is needed
  // because directory_iterator gives no fixed order.
  std::vector<std::string> NamesIn(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::optional<Bytes> Read(const fs::path& path) { return engine::ReadFileBytes(path, nullptr); }

  fs::path folder;
};

TEST_F(FileSystemTest, AtomicWriteCreatesAndReplacesWithoutLeftovers) {
  const fs::path file = folder / "settings.dat";
  std::string error;
  ASSERT_TRUE(engine::WriteFileAtomically(file, BytesOf("a longer first version"), &error)) << error;
  EXPECT_EQ(Read(file), BytesOf("a longer first version"));

  ASSERT_TRUE(engine::WriteFileAtomically(file, BytesOf("short"), &error)) << error;
  EXPECT_EQ(Read(file), BytesOf("short")) << "no tail of the longer old file";

  ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes{}, &error)) << error;
  EXPECT_EQ(Read(file), Bytes{}) << "an empty file reads as no bytes, not as an error";
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"settings.dat"});
}

TEST_F(FileSystemTest, FailedWriteReportsAndLeavesEverythingAsItWas) {
  const fs::path aFile = folder / "plain.txt";
  std::ofstream(aFile) << "plain";
  const fs::path aDirectory = folder / "settings.dat";
  fs::create_directory(aDirectory);
  std::ofstream(aDirectory / "inside.txt") << "inside";

  const struct {
    const char* name;
    fs::path target;
  } cases[] = {
      {"target is a directory", aDirectory},
      {"folder does not exist", folder / "missing" / "settings.dat"},
      {"folder is a file", aFile / "settings.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomically(c.target, BytesOf("new"), &error));
    EXPECT_FALSE(error.empty());
  }
  // The directory that stood in the target's place is still there, and the failed write into
  // "missing" did not create that folder.
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"plain.txt", "settings.dat"}));
  EXPECT_EQ(NamesIn(aDirectory), std::vector<std::string>{"inside.txt"});
  EXPECT_EQ(Read(aFile), BytesOf("plain"));
}

TEST_F(FileSystemTest, WriteIntoReadOnlyFolderKeepsTheOldFile) {
  const fs::path file = folder / "settings.dat";
  ASSERT_TRUE(engine::WriteFileAtomically(file, BytesOf("old"), nullptr));
  // Read and execute still allow listing the folder and opening its files; without write, no entry
  // can be created or renamed in it.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  // Permission bits don't bind root, so a probe file that opens means the failure can't be
  // provoked here.
  if (std::ofstream(folder / "probe")) GTEST_SKIP() << "permissions are not enforced for this user (root)";

  std::string error;
  EXPECT_FALSE(engine::WriteFileAtomically(file, BytesOf("new"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(file), BytesOf("old"));
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"settings.dat"});
}

TEST_F(FileSystemTest, ReadingADirectoryOrAMissingFileIsAnError) {
  for (const fs::path& path : {folder, folder / "missing.dat"}) {
    SCOPED_TRACE(path.string());
    std::string error;
    EXPECT_FALSE(engine::ReadFileBytes(path, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

#ifndef _WIN32
// Sets or clears environment variables for one test and restores them afterwards.
class ScopedEnvironment {
 public:
  void Set(const char* name, const char* value) {
    // Only the first Set of a name records the old value; a second one would otherwise save the
    // test's own value as the original.
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name);
      // Copied into a string, since setenv may invalidate the pointer getenv returned. An empty
      // optional means the variable was not set.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    // Every name here is already in saved_, so Set inserts nothing while the map is being walked.
    for (const auto& [name, value] : saved_) Set(name.c_str(), value ? value->c_str() : nullptr);
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(FileSystemTest, PersistentDataPathFollowsItsOrderOfChoice) {
  const std::string root = folder.string();
  const std::string overridden = root + "/override";
  const std::string dataDir = root + "/data_dir";
  const std::string xdg = root + "/xdg";
  const std::string home = root + "/home";
  // Each row drops or spoils the sources that won before it. A null pointer unsets the variable,
  // and the strings above must outlive the table because it keeps their c_str pointers.
  const struct {
    const char* name;
    const char* overridePath;
    const char* dataDir;
    const char* xdg;
    const char* home;
    fs::path expected;
  } cases[] = {
      {"override wins", overridden.c_str(), dataDir.c_str(), xdg.c_str(), home.c_str(), overridden},
      {"then the variable", nullptr, dataDir.c_str(), xdg.c_str(), home.c_str(), dataDir},
      {"then XDG_DATA_HOME", nullptr, nullptr, xdg.c_str(), home.c_str(), fs::path(xdg) / "goalbound"},
      {"a relative XDG_DATA_HOME is ignored", nullptr, "", "relative", home.c_str(),
       fs::path(home) / ".local" / "share" / "goalbound"},
      {"then HOME", nullptr, nullptr, nullptr, home.c_str(), fs::path(home) / ".local" / "share" / "goalbound"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnvironment environment;
    environment.Set("GOALBOUND_DATA_DIR", c.dataDir);
    environment.Set("XDG_DATA_HOME", c.xdg);
    environment.Set("HOME", c.home);
    engine::SetPersistentDataPathOverride(c.overridePath ? fs::path(c.overridePath) : fs::path());
    EXPECT_EQ(engine::PersistentDataPath(), c.expected);
    // The last two rows expect the same folder, so the final one finds it already made.
    EXPECT_TRUE(fs::is_directory(c.expected)) << "created on first use";
    // ScopedEnvironment does not cover the override, so it is cleared by hand.
    engine::SetPersistentDataPathOverride({});
  }
}
#endif

}  // namespace
