#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;

/// A war-room banner of the airship: closed until its crew member's story is told, then open,
/// with a win banner below it once the next one has opened too. The hub scene unfolds it
/// (states 2 and 4) as the story goes; a versus stage built from the ship opens as many as its
/// background variant says.
class AirshipFlag : public AnimTile, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 386;
    static constexpr int32 kBannerCount = 3;
    enum State : int32 {
        kState_Hidden = 0,
        kState_Closed = 1,
        kState_Unfolding = 2,
        kState_Open = 3,
        kState_UnfoldingWin = 4,
        kState_OpenWin = 5,
    };
    static constexpr const char* kWinBannerBundle = "levels/tilesets/shipHub/animatedTiles/winBanner.anb";

    AirshipFlag(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                int32 layerIndex);
    ~AirshipFlag() override;

    /// Banner `index` (a negative one: this banner's own) is open by the save, the developer's
    /// scene selector or a versus stage's background variant.
    bool IsOpen(int32 index) const;
    bool IsNextOpen() const;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetIndex() const { return m_index; }
    int32 GetState() const { return m_state.GetState(); }
    tbAnimComponent* GetWinBanner() const { return m_winBanner; }

private:
    /// The versus stage's background variant; -1 outside a versus battle with a background.
    int32 BattleVariant() const;

    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_winBanner = nullptr;
    int32 m_index = 0;
};
