#pragma once

/// What the player character is doing; the per-frame loop branches on it.
enum class PlayerState : int { Normal = 0, Passive = 1, WallSlide = 2, Stunned = 3, Defeated = 4, OutOfBounds = 5 };
