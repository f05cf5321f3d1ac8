#pragma once

#include <map>
#include <memory>
#include <utility>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace engine {

class Tilemap;

/// A cell of a tilemap: column and row, both counted from the map's origin.
struct Vector3Int {
  int x = 0;
  int y = 0;
  int z = 0;
  auto operator<=>(const Vector3Int&) const = default;
};

/// A tile asset: what a tilemap places in a cell. A tile may bring a game object, which the map creates as
/// its own child when the tile starts up in a cell.
class TileBase {
 public:
  virtual ~TileBase() = default;
  /// Created for every cell that holds the tile; no object when empty.
  Prefab gameObject;
  /// The start-up hook: the map calls it once per cell, after creating the tile's object (null when the tile
  /// has none). Returns whether the start-up succeeded.
  virtual bool StartUp(Vector3Int position, Tilemap& tilemap, GameObject* instantiated);
};

/// The rule tile's start-up places the created object on its cell: at the cell's centre.
class RuleTile : public TileBase {
 public:
  bool StartUp(Vector3Int position, Tilemap& tilemap, GameObject* instantiated) override;
};

/// A grid of cells on the map object's own position, each holding a tile or nothing. The tiles of the cells
/// start up when the map starts, and at once for a cell set afterwards.
class Tilemap : public Component {
 public:
  Vector2 cellSize{1.0f, 1.0f};

  void Start() override;

  void SetTile(Vector3Int cell, std::shared_ptr<TileBase> tile);
  TileBase* GetTile(Vector3Int cell) const;
  /// The object a cell's tile created, or null.
  GameObject* GetInstantiatedObject(Vector3Int cell) const;
  /// The world position of the cell's lower-left corner, and of its centre.
  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3 GetCellCenterWorld(Vector3Int cell) const;

 private:
  struct Cell {
    std::shared_ptr<TileBase> tile;
    Handle<GameObject> instance;
  };
  void StartCell(Vector3Int position, Cell& cell);

  std::map<Vector3Int, Cell> cells_;
  bool started_ = false;
};

}  // namespace engine
