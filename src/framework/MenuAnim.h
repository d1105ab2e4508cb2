#pragma once

#include "core/tbTypes.h"

class tbAnimComponent;
class tbTexture;

/// Loading the menus' anims: a bundle the data lacks is reported once and leaves the anim
/// empty (it draws nothing) instead of stopping the game.
namespace MenuAnim {

bool IsAvailable(const char* path);
/// SetAnimResource when the bundle exists; false (logged once per path) when it does not.
bool Load(tbAnimComponent* anim, const char* path);
/// The palette manager's palette `index` (override applied), or none for -1 or without a
/// palette manager.
const tbTexture* GetPalette(int32 index);
/// Draws the anim with palette `index` (-1: its own colours).
void SetPalette(tbAnimComponent* anim, int32 index);

}  // namespace MenuAnim
