/*
 * Drives the settings store through its static interface and checks it against the file behind it.
 * A test typically writes values or plants raw bytes, calls Restart to drop what is in memory,
 * then checks the next reads, the log and what is left on disk. The order matters: the store loads
 * the file on its first use and answers from memory afterwards, so bytes planted later go unseen
 * until a Restart. Files that can be read but not decoded are replaced by the next write, while
 * those that can't be read at all are left alone.
 */
#include "foundation/save_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/nrbf_codec.h"
#include "platform/file_system.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "tests/test_data_folder.h"

namespace {

namespace fs = std::filesystem;

/// A fresh data folder per test, and a store that has not been loaded yet, as at program start.
class SaveStoreTest : public ::testing::Test {
 protected:
  /// What a restart sees: the file read anew.
  static void Restart() { SaveStore::ResetForTests(); }

  // Goes round the store: opening the stream truncates the old file, and the store's memory is
  // untouched, so a Restart has to follow before reads can see these bytes.
  void WriteRawFile(const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(SaveStore::GetPath(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Takes the value without checking for failure, so the file must exist and be readable. The
  // permission test therefore restores access before it compares bytes.
  std::vector<std::uint8_t> FileBytes() { return engine::ReadFileBytes(SaveStore::GetPath(), nullptr).value(); }

  // Must stay above folder_, which binds to this object's path; members are initialised in the
  // order they are declared.
  TestDataFolder data_{"store"};
  const fs::path& folder_ = data_.path();
  engine::LogCapture log_;
};

TEST_F(SaveStoreTest, FirstRunHasNoFileUntilTheFirstWrite) {
  // A missing key gives -1 here, while GetIntOrDefault gives the caller's own fallback.
  EXPECT_EQ(SaveStore::GetInt("MusicVolume"), -1);
  EXPECT_EQ(SaveStore::GetIntOrDefault("MusicVolume", 10), 10);
  EXPECT_EQ(SaveStore::GetString("Resolution"), "");
  EXPECT_FALSE(SaveStore::GetBool("VSync"));
  EXPECT_EQ(SaveStore::GetFloat("Scale"), 0.0f);
  EXPECT_EQ(log_.Count("No settings file"), 1) << "the first read logs once";
  EXPECT_FALSE(fs::exists(SaveStore::GetPath()));

  SaveStore::SetInt("MusicVolume", 7);
  EXPECT_TRUE(fs::exists(SaveStore::GetPath()));
}

TEST_F(SaveStoreTest, TypedValuesSurviveARestart) {
  SaveStore::SetInt("SfxVolume", 3);
  SaveStore::SetInt("Negative", -42);
  SaveStore::SetBool("VSync", true);
  // 0.1 has no exact binary form, and the check after the restart is exact, so the stored text
  // needs enough digits to parse back to the same float.
  SaveStore::SetFloat("Scale", 0.1f);
  SaveStore::SetString("Resolution", "1920x1080@60");
  SaveStore::SetString("Name", "Jörg ⚽");
  Restart();
  EXPECT_EQ(SaveStore::GetInt("SfxVolume"), 3);
  EXPECT_EQ(SaveStore::GetInt("Negative"), -42);
  EXPECT_TRUE(SaveStore::GetBool("VSync"));
  EXPECT_EQ(SaveStore::GetFloat("Scale"), 0.1f);
  EXPECT_EQ(SaveStore::GetString("Resolution"), "1920x1080@60");
  EXPECT_EQ(SaveStore::GetString("Name"), "Jörg ⚽");
}

TEST_F(SaveStoreTest, TextsAsTheyAreStored) {
  SaveStore::SetBool("On", true);
  SaveStore::SetBool("Off", false);
  SaveStore::SetFloat("Half", 0.5f);
  SaveStore::SetInt("Big", 2147483647);
  // The text getter returns the stored form, capital letter included. A change of spelling here
  // would change what existing files mean.
  EXPECT_EQ(SaveStore::GetString("On"), "True");
  EXPECT_EQ(SaveStore::GetString("Off"), "False");
  EXPECT_EQ(SaveStore::GetString("Half"), "0.5");
  EXPECT_EQ(SaveStore::GetString("Big"), "2147483647");
}

TEST_F(SaveStoreTest, IntegerTexts) {
  struct Case {
    const char* text;
    int getInt;
    int orDefault;
  };
  // Blanks around the number and one leading sign are accepted; what remains must be decimal
  // digits that fit an int. So " 12 " gives 12, but "1 2" falls back, and 2147483648, one past the
  // maximum, falls back instead of wrapping. The minimum is spelled as a subtraction because
  // 2147483648 alone is no int literal.
  const Case cases[] = {
      {"", -1, 10},          {"5", 5, 5},          {" 12 ", 12, 12},  {"\t-3\n", -3, -3},
      {"+8", 8, 8},          {"abc", -1, 10},      {"1.5", -1, 10},   {"1 2", -1, 10},
      {"-", -1, 10},         {"2147483647", 2147483647, 2147483647},  {"-2147483648", -2147483647 - 1, -2147483647 - 1},
      {"2147483648", -1, 10}, {"99999999999999999999", -1, 10},       {"0x10", -1, 10},
  };
  for (const auto& c : cases) {
    SaveStore::SetString("Key", c.text);
    EXPECT_EQ(SaveStore::GetInt("Key"), c.getInt) << '"' << c.text << '"';
    EXPECT_EQ(SaveStore::GetIntOrDefault("Key", 10), c.orDefault) << '"' << c.text << '"';
  }
}

TEST_F(SaveStoreTest, FloatTexts) {
  struct Case {
    const char* text;
    float value;
  };
  // At most one sign, a point as the decimal mark, and an optional exponent: "1e2" is 100, "1,5"
  // is 0. Names of non-finite values, and 1e99, which is beyond a float's range of about 3.4e38,
  // give 0 as well, so no infinity or NaN reaches the caller.
  const Case cases[] = {
      {"0.25", 0.25f}, {" -1.5 ", -1.5f}, {"+2", 2.0f},    {"1e2", 100.0f}, {"+-1.5", 0.0f}, {"-+1.5", 0.0f},
      {"++1", 0.0f},   {"--1", 0.0f},     {"1,5", 0.0f},   {"nan", 0.0f},   {"inf", 0.0f},   {"1e99", 0.0f},
      {"+", 0.0f},     {"abc", 0.0f},
  };
  for (const auto& c : cases) {
    SaveStore::SetString("Key", c.text);
    EXPECT_EQ(SaveStore::GetFloat("Key"), c.value) << '"' << c.text << '"';
  }
}

// A write has to load the file first. Otherwise the second save would hold MusicVolume alone and
// SfxVolume would be lost.
TEST_F(SaveStoreTest, AWriteBeforeAnyReadKeepsEarlierSettings) {
  SaveStore::SetInt("MusicVolume", 4);
  SaveStore::SetInt("SfxVolume", 6);
  Restart();
  SaveStore::SetInt("MusicVolume", 9);  // first operation after the restart is a write
  Restart();
  EXPECT_EQ(SaveStore::GetInt("MusicVolume"), 9);
  EXPECT_EQ(SaveStore::GetInt("SfxVolume"), 6);
}

TEST_F(SaveStoreTest, DeleteAllEmptiesTheStoreAndRemovesTheFile) {
  SaveStore::SetInt("MusicVolume", 4);
  SaveStore::DeleteAll();
  EXPECT_FALSE(fs::exists(SaveStore::GetPath()));
  EXPECT_EQ(SaveStore::GetInt("MusicVolume"), -1);
  EXPECT_FALSE(fs::exists(SaveStore::GetPath())) << "stays absent until the next write";
  SaveStore::SetInt("SfxVolume", 1);
  Restart();
  EXPECT_EQ(SaveStore::GetInt("SfxVolume"), 1);
  EXPECT_EQ(SaveStore::GetInt("MusicVolume"), -1);
}

TEST_F(SaveStoreTest, TheFileIsTheDictionaryTheStoreHolds) {
  SaveStore::SetString("A", "1");
  SaveStore::SetString("B", "2");
  SaveStore::SetString("A", "3");
  const auto decoded = nrbf::DecodeStringDictionary(FileBytes());
  ASSERT_TRUE(decoded);
  // Setting A twice leaves a single entry with the later value.
  const nrbf::StringEntries expected{{"A", "3"}, {"B", "2"}};
  EXPECT_EQ(*decoded, expected);
}

TEST_F(SaveStoreTest, BadFilesGiveAnEmptyStoreAndAreReplacedOnTheNextWrite) {
  const std::vector<std::vector<std::uint8_t>> badFiles = {
      {},                                              // zero length
      {0x00, 0x01, 0x00, 0x00},                        // truncated header
      {'{', '"', 'a', '"', ':', '1', '}'},             // a foreign format
      std::vector<std::uint8_t>(4096, 0xFF),           // garbage
  };
  for (const auto& bytes : badFiles) {
    WriteRawFile(bytes);
    // The previous pass left the store loaded, so without this the newly planted bytes would not
    // be looked at.
    Restart();
    log_.Clear();
    EXPECT_EQ(SaveStore::GetInt("MusicVolume"), -1);
    EXPECT_TRUE(log_.Contains("isn't a settings file")) << bytes.size() << " bytes";
    SaveStore::SetInt("MusicVolume", 2);
    Restart();
    EXPECT_EQ(SaveStore::GetInt("MusicVolume"), 2) << "the next write leaves a valid file";
  }
}

TEST_F(SaveStoreTest, AnOversizedFileIsNotReadAndIsReplacedOnTheNextWrite) {
  {
    // The inner scope closes the stream, leaving an empty file for the resize to extend.
    std::ofstream out(SaveStore::GetPath(), std::ios::binary);
  }
  fs::resize_file(SaveStore::GetPath(), 100u * 1024u * 1024u);  // sparse: nothing is written to disk
  // No Restart is needed, as nothing has used the store yet in this test.
  EXPECT_EQ(SaveStore::GetInt("MusicVolume"), -1);
  EXPECT_EQ(log_.Count("isn't a settings file"), 1);
  EXPECT_TRUE(log_.Contains("larger than"));
  SaveStore::SetInt("MusicVolume", 2);
  Restart();
  EXPECT_EQ(SaveStore::GetInt("MusicVolume"), 2);
  // Shows that the old 100 MiB are gone and the new contents were not merely written over their
  // start.
  EXPECT_LT(fs::file_size(SaveStore::GetPath()), 4096u);
}

TEST_F(SaveStoreTest, WhatCannotBeReadIsKeptAndNeverWrittenOver) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::function<bool(const fs::path&)> stillThere;
  };
  // Opening a pipe for reading normally waits for a writer, and /dev/zero has no end, so a plain
  // open and read to the end would hang on either.
  const std::vector<Case> cases = {
      {"a pipe, which must not block the open",
       [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       [](const fs::path& path) { return fs::is_fifo(path); }},
      {"a link to an endless device",
       [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
       [](const fs::path& path) { return fs::is_symlink(path) && fs::read_symlink(path) == "/dev/zero"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the link itself and not its target, and does nothing when the path is still empty on
    // the first pass.
    fs::remove(SaveStore::GetPath());
    c.make(SaveStore::GetPath());
    Restart();
    log_.Clear();
    EXPECT_EQ(SaveStore::GetInt("MusicVolume"), -1);
    EXPECT_EQ(log_.Count("couldn't be read"), 1);
    SaveStore::SetInt("MusicVolume", 3);
    EXPECT_EQ(SaveStore::GetInt("MusicVolume"), 3) << "the running game keeps the change";
    EXPECT_EQ(log_.Lines().size(), 1u) << "one line for the case, however many writes follow";
    EXPECT_TRUE(c.stillThere(SaveStore::GetPath())) << "not written over";
  }
}

TEST_F(SaveStoreTest, AFileWithoutReadPermissionKeepsThePlayersSettings) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files without permission";
  SaveStore::SetInt("MusicVolume", 5);
  SaveStore::SetString("Resolution", "1280x720@60");
  const auto before = FileBytes();
  fs::permissions(SaveStore::GetPath(), fs::perms::none);
  Restart();
  EXPECT_EQ(SaveStore::GetInt("MusicVolume"), -1);
  EXPECT_TRUE(log_.Contains("couldn't be read"));
  SaveStore::SetInt("SfxVolume", 4);
  fs::permissions(SaveStore::GetPath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(FileBytes(), before) << "the player's other settings are not lost";
}

TEST_F(SaveStoreTest, ATruncatedValidFileIsRejected) {
  SaveStore::SetString("Resolution", "1280x720@60");
  SaveStore::SetInt("MusicVolume", 5);
  auto bytes = FileBytes();
  // Only the tail is missing, yet the entry saved first is checked: a damaged file is refused
  // whole, not decoded as far as it goes.
  bytes.resize(bytes.size() - 5);
  WriteRawFile(bytes);
  Restart();
  EXPECT_EQ(SaveStore::GetString("Resolution"), "");
}

TEST_F(SaveStoreTest, ASettingsPathThatIsAFolderIsReportedAndNotDeleted) {
  fs::create_directories(SaveStore::GetPath());
  EXPECT_EQ(SaveStore::GetInt("MusicVolume"), -1);
  EXPECT_TRUE(log_.Contains("couldn't be read"));
  EXPECT_FALSE(SaveStore::Save());
  // A plain remove would delete an empty folder, so the store has to tell a folder from a file.
  SaveStore::DeleteAll();
  EXPECT_TRUE(fs::is_directory(SaveStore::GetPath()));
}

TEST_F(SaveStoreTest, AFailedWriteKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  SaveStore::SetInt("MusicVolume", 5);
  const auto before = FileBytes();
  // Without write permission the folder takes no new or renamed entries, though files in it can
  // still be read.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  SaveStore::SetInt("MusicVolume", 6);
  EXPECT_TRUE(log_.Contains("couldn't be saved"));
  EXPECT_EQ(SaveStore::GetInt("MusicVolume"), 6) << "the running game keeps the new value";
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(SaveStoreTest, StartLoadsTheFile) {
  SaveStore::SetInt("MusicVolume", 8);
  Restart();
  engine::Runtime runtime;
  runtime.scene().CreateGameObject("Store").AddComponent<SaveStore>();
  runtime.Step(1.0f / 60.0f);
  // The store is loaded by Start: a changed file is no longer seen by reads.
  WriteRawFile(nrbf::EncodeStringDictionary({{"MusicVolume", "1"}}));
  // Had Start not loaded the store, this read would load the file just written and give 1.
  EXPECT_EQ(SaveStore::GetInt("MusicVolume"), 8);
}

}  // namespace
