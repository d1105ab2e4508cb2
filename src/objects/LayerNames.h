#pragma once

#include "core/tbTypes.h"

class tbEnv;
class tbLayerManager;
class tbSpawnPoint;

/// The layer lists of the layer triggers: numbered keys of a spawn point that name tile layers,
/// turned into indices of the screen's layers, and switched together.
namespace LayerNames {

/// The screen's set-up layer manager, or null.
tbLayerManager* GetLayers(tbEnv* env);

/// Reads the keys `keyPrefix` ("LAYER") followed by 1, 2 ... `max` until the first that is
/// missing, so a third key is ignored when the second is missing. Each name becomes its layer
/// index, below 0 when the layers lack it (or there are none). Returns how many were read.
int32 Read(const tbSpawnPoint* point, const tbLayerManager* layers, const char* keyPrefix, int32* out, int32 max);

/// Sets the visibility of every listed layer; indices below 0 are skipped, as is everything
/// without layers.
void SetVisible(tbLayerManager* layers, const int32* indices, int32 count, bool visible);

}  // namespace LayerNames
