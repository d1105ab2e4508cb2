#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;

/// The flag stand of a recruited crew member on the airship's deck: it is there once the member
/// is recruited, and its flag rises once the member's card battle is won.
class AirshipCardFlag : public AnimTile, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 463;
    enum State : int32 { kState_NoFlag = 0, kState_Rising = 1, kState_Flag = 2 };
    static constexpr const char* kStandBundle = "objects/flagStand.anb";

    /// One stand: the spawn point's name, the member's card battle and recruit flags, and the
    /// stand's palette (the alternate rows follow the hat shop).
    struct Stand {
        const char* spawnName;
        const char* battle;
        uint64 progressMask;
        int32 palette;
        uint8 alternate;
    };
    static constexpr int32 kStandCount = 7;
    static const Stand& GetStand(int32 row);
    /// The row whose spawn name hashes to `nameHash`; row 0 when none does.
    static int32 FindStand(uint32 nameHash);

    AirshipCardFlag(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                    int32 layerIndex);
    ~AirshipCardFlag() override;

    bool IsWon() const;
    /// The stand's palette by the save and the king's hull abilities.
    static int32 ChoosePalette(int32 row);

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetRow() const { return m_row; }
    int32 GetState() const { return m_state.GetState(); }
    tbAnimComponent* GetStandAnim() const { return m_stand; }

private:
    tbStateComponent m_state;
    tbAnimComponent* m_stand = nullptr;
    int32 m_row = 0;
    f32 m_riseDelay = 0.0f;
};
