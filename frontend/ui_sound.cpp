/*
 * Passes the clip as a member pointer, so no audio manager is needed here.
 */
#include "frontend/ui_sound.h"

#include "frontend/menu_sounds.h"

void UISound::Play() { PlayMenuSound(&AudioManager::menuShowSound); }
