#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

/// A piece of the chain that hangs below the airship and is hauled in with the Vevavuzu Zova's
/// tub: it follows the hub scene's rise, winding its lower pieces up frame by frame.
class AirshipChain : public AnimTile, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 370;
    enum State : int32 { kState_Hanging = 0, kState_Top = 1, kState_Hauling = 2, kState_Gone = 3 };

    AirshipChain(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                 int32 layerIndex);
    ~AirshipChain() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    bool IsPlaced() const { return m_placed != 0; }

private:
    void Hide();

    tbStateComponent m_state;
    uint8 m_placed = 0;
};
