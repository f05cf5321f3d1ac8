#pragma once

/// What a room of the level's grid is: off the random path, or how the path enters and leaves it.
enum class RoomType : int {
  OffPath = 0,
  SideToSide = 1,
  SideToDown = 2,
  TopToSide = 3,
  TopToDown = 4,
  Start = 5,
  StartToDown = 6,
  /// The last room, entered from a side.
  End = 7,
  /// The last room, which the path dropped into from above.
  EndFromTop = 8,
  /// Builds nothing; never assigned by the generator.
  None = 9,
};
