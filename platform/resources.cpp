/*
 * Serves two kinds of asset by path. Prefabs sit in one ordered in-memory map, and a folder lookup
 * walks a range of its keys. Text files are not cached: a call works out the root afresh, walks
 * the folder and reads the files again.
 */
#include "platform/resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <system_error>

#include "platform/file_system.h"
#include "platform/log.h"

#ifndef GOALBOUND_ASSET_DIR
#define GOALBOUND_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

std::map<std::string, Prefab, std::less<>>& Registry() {
  static std::map<std::string, Prefab, std::less<>> registry;
  return registry;
}

std::filesystem::path& RootOverride() {
  static std::filesystem::path root;
  return root;
}

// "units", "units/" and "units//" all become "units/", so a lookup cannot stray into
// "units_old/a". An empty folder, or one of slashes alone, gives an empty prefix, which matches
// every key.
std::string FolderPrefix(std::string_view folder) {
  std::string prefix(folder);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  if (!prefix.empty()) prefix += '/';
  return prefix;
}

}  // namespace

void Resources::Register(std::string path, Prefab prefab) {
  const std::size_t slash = path.find_last_of('/');
  prefab.name = slash == std::string::npos ? path : path.substr(slash + 1);
  Registry()[std::move(path)] = std::move(prefab);
}

std::vector<Prefab> Resources::LoadAll(std::string_view folder) {
  const std::string prefix = FolderPrefix(folder);
  std::vector<Prefab> out;
  // Keys with a common prefix lie side by side in the sorted map, so the walk starts at the first
  // of them and stops at the first key that differs.
  for (auto it = Registry().lower_bound(prefix); it != Registry().end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    out.push_back(it->second);
  }
  return out;
}

void Resources::Clear() { Registry().clear(); }

std::vector<TextAsset> Resources::LoadAllText(std::string_view folder) {
  std::vector<TextAsset> out;
  const std::filesystem::path root = AssetRoot();
  const std::filesystem::path dir = root / std::filesystem::path(std::string(folder));
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) return out;
  std::vector<std::filesystem::path> files;
  // The error code keeps a failed step from throwing; the walk then ends with the files gathered
  // so far.
  for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string reason;
    auto bytes = ReadFileBytes(file, &reason);
    const std::string relative = file.lexically_relative(root).generic_string();
    if (!bytes) {
      Log::Error("Asset '" + relative + "' cannot be read: " + reason);
      continue;
    }
    out.push_back({file.stem().string(), relative, std::string(bytes->begin(), bytes->end())});
  }
  return out;
}

std::filesystem::path Resources::AssetRoot() {
  if (!RootOverride().empty()) return RootOverride();
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("GOALBOUND_ASSETS_DIR"); env && *env) return env;
  return GOALBOUND_ASSET_DIR;
}

void Resources::SetAssetRootOverride(std::filesystem::path path) { RootOverride() = std::move(path); }

}  // namespace engine
