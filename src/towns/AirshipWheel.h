#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"

/// The airship's steering wheel, a tile the helmsman turns in step with his own sequences. The
/// ship's own levels and the boss intros show it mirrored.
class AirshipWheel : public AnimTile {
public:
    static constexpr int32 kTypeKey = 397;

    AirshipWheel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                 int32 layerIndex);
    ~AirshipWheel() override;

    void Update(float dt) override;

    /// Back to "idle", endlessly.
    void PlayIdle();
    /// How far a game state moves the wheel as it mirrors it (0: not mirrored, 2 for none).
    static f32 GetMirrorShift(int32 gameState, bool* mirrored);
};
