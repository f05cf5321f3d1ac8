#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/save_store.h"
#include "platform/file_system.h"

/// A fresh, empty data folder for one test, with a settings store that has not been loaded yet, as at
/// program start. Everything is removed again when it goes.
class TestDataFolder {
 public:
  explicit TestDataFolder(const std::string& purpose) {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("goalbound-" + purpose + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
    engine::SetPersistentDataPathOverride(path_);
    SaveStore::ResetForTests();
  }
  ~TestDataFolder() {
    SaveStore::ResetForTests();
    engine::SetPersistentDataPathOverride({});
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TestDataFolder(const TestDataFolder&) = delete;
  TestDataFolder& operator=(const TestDataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
