#pragma once

#include "player/WaterLayer.h"

class tbPhysicsComponentBox2D;

/// Water of no level layers or path that owns one given body as its fixed water: for the
/// swimmers' checks, which set the layer's step (`m_lastStep`) themselves.
class HeldWaterLayer : public WaterLayer {
public:
    explicit HeldWaterLayer(tbPhysicsComponentBox2D* water) : WaterLayer(nullptr) { HoldBody(water); }
};
