#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;

/// A window of the tower's magic mirror. The window on the mirror's side (mirrorSide 1) breaks
/// when the rival knight has come through it, the other when the rival's second visit broke
/// it; a boss breaking through shatters the window of its side, at normal speed even while
/// the screen runs in slow motion.
class TowerHubWindow : public AnimTile, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 275;
    enum State : int32 { kState_Unbroken = 0, kState_Broken = 1, kState_Shattering = 2 };
    static constexpr const char* kShatterBundle = "levels/tilesets_v2/tower_of_end/animatedTiles/hubWindow.anb";
    /// The far window's broken bit; the near one breaks with the rival's visit.
    static constexpr uint32 kDialogue_FarBroken = 0x4000;

    TowerHubWindow(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                   int32 layerIndex);
    ~TowerHubWindow() override;

    void OnEnterState() override;
    void UpdateState() override;

    /// Shatters the window at once when `side` is its side; the other side does nothing.
    void Shatter(int32 side);

    int32 GetMirrorSide() const { return m_mirrorSide; }
    int32 GetState() const { return m_state.GetState(); }
    bool IsShattering() const { return m_shattering; }
    tbAnimComponent* GetShatterAnim() const { return m_shatterAnim; }

private:
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_shatterAnim = nullptr;
    int32 m_mirrorSide = 0;
    bool m_shattering = false;
};
