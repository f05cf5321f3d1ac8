/*
 * Keeps a sparse map from cell to tile and starts each tile up in its cell. Tiles set before Start
 * wait for it, while later ones go straight from SetTile to StartCell. StartCell creates the
 * tile's object at the cell's corner, as a child of the map, and then calls the tile's hook, where
 * RuleTile moves the object to the centre.
 */
#include "platform/tilemap.h"

#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/transform.h"

namespace engine {

bool TileBase::StartUp(Vector3Int /*position*/, Tilemap& /*tilemap*/, GameObject* /*instantiated*/) { return true; }

bool RuleTile::StartUp(Vector3Int position, Tilemap& tilemap, GameObject* instantiated) {
  if (instantiated) instantiated->transform().SetPosition(tilemap.GetCellCenterWorld(position));
  return true;
}

void Tilemap::Start() {
  started_ = true;
  for (auto& [position, cell] : cells_) StartCell(position, cell);
}

void Tilemap::SetTile(Vector3Int position, std::shared_ptr<TileBase> tile) {
  auto existing = cells_.find(position);
  if (existing != cells_.end()) {
    if (GameObject* old = existing->second.instance.Get()) gameObject().scene().Destroy(old);
    cells_.erase(existing);
  }
  // A null tile just clears the cell. No entry is stored for it, so StartCell can rely on
  // `cell.tile`.
  if (!tile) return;
  Cell& cell = cells_[position];
  cell.tile = std::move(tile);
  if (started_) StartCell(position, cell);
}

TileBase* Tilemap::GetTile(Vector3Int position) const {
  auto it = cells_.find(position);
  return it == cells_.end() ? nullptr : it->second.tile.get();
}

GameObject* Tilemap::GetInstantiatedObject(Vector3Int position) const {
  auto it = cells_.find(position);
  return it == cells_.end() ? nullptr : it->second.instance.Get();
}

// The map's rotation and scale play no part, nor does the cell's z. With the origin at (10, 0) and
// unit cells, cell (2, -1) has its corner at (12, -1).
Vector3 Tilemap::CellToWorld(Vector3Int position) const {
  const Vector3 origin = transform().position();
  return {origin.x + static_cast<float>(position.x) * cellSize.x, origin.y + static_cast<float>(position.y) * cellSize.y,
          origin.z};
}

Vector3 Tilemap::GetCellCenterWorld(Vector3Int position) const {
  const Vector3 corner = CellToWorld(position);
  return {corner.x + cellSize.x * 0.5f, corner.y + cellSize.y * 0.5f, corner.z};
}

void Tilemap::StartCell(Vector3Int position, Cell& cell) {
  GameObject* instance = nullptr;
  if (cell.tile->gameObject) {
    instance = &gameObject().scene().Instantiate(cell.tile->gameObject, CellToWorld(position), 0.0f, &transform());
    // Stored before the hook runs, so GetInstantiatedObject already finds it from inside StartUp.
    cell.instance = instance;
  }
  cell.tile->StartUp(position, *this, instance);
}

}  // namespace engine
