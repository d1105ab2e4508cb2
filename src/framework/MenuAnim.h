#pragma once

#include "core/tbTypes.h"

class tbAnimComponent;
class tbRenderPass;
class tbTexture;
struct tbVector3;

/// Loading the menus' anims: a bundle the data lacks is reported once and leaves the anim
/// empty (it draws nothing) instead of stopping the game.
namespace MenuAnim {

bool IsAvailable(const char* path);
/// SetAnimResource when the bundle exists; false (logged once per path) when it does not.
bool Load(tbAnimComponent* anim, const char* path);
/// A new anim in `pass` at `at`, playing `sequence` endlessly when the bundle has it (an anim
/// whose bundle the data lacks draws nothing).
tbAnimComponent* Make(tbRenderPass* pass, const char* path, const char* sequence, const tbVector3& at);
/// The palette manager's palette `index` (override applied), or none for -1 or without a
/// palette manager.
const tbTexture* GetPalette(int32 index);
/// Draws the anim with palette `index` (-1: its own colours).
void SetPalette(tbAnimComponent* anim, int32 index);

}  // namespace MenuAnim
