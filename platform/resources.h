#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace engine {

/// A text file of the game's assets: its name without the extension, its path under the asset root and its
/// bytes as they are on disk.
struct TextAsset {
  std::string name;
  std::string path;
  std::string text;
};

/// The game's assets by resource path ("folder/sub/name"). Game-object assets are prefabs the game
/// registers in code at start-up; text assets are files under the asset folder. Both are found by the
/// folder they lie in, subfolders included, in the order of their paths, so that loading is repeatable.
class Resources {
 public:
  /// Adds or replaces the game-object asset at `path`; the prefab takes the last part of the path as its name.
  static void Register(std::string path, Prefab prefab);
  /// Every game-object asset under `folder` (an empty folder is the whole tree).
  static std::vector<Prefab> LoadAll(std::string_view folder);
  /// Forgets every registered game-object asset (tests).
  static void Clear();

  /// Every regular file under `folder` of the asset root, read whole. A folder that does not exist gives
  /// nothing; a file that cannot be read is logged and skipped.
  static std::vector<TextAsset> LoadAllText(std::string_view folder);
  /// The asset root: the override, then the environment variable GOALBOUND_ASSETS_DIR, then the source
  /// tree's assets folder the build was made from.
  static std::filesystem::path AssetRoot();
  /// An empty path removes the override.
  static void SetAssetRootOverride(std::filesystem::path path);
};

}  // namespace engine
