#pragma once

#include "match/weapon_base.h"

/// The second weapon type: the base shot, so that a character can carry two weapons of distinct types.
class WeaponVariant : public WeaponBase {};
