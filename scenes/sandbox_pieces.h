#pragma once

namespace scenes {

/// The living and dangerous pieces of the generated levels, each placed by its layout character:
///   w walking critter, p patrol critter, h hopping critter, c crumbling platform, g collectible gem,
///   b timed bomb, l laser sensor that launches a crate at the character, s spikes (a fall into them defeats).
/// Each stands on the floor of its cell. The critters and the other parts are children of the piece, so a
/// bomb's blast (which removes only plain blocks among the pieces) hurts them as critters.
void RegisterSandboxPieces();

}  // namespace scenes
