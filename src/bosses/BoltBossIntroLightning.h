#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbSoundComponent;

/// The lightning that announces the sorcerer in the levels that place it: once the screen
/// reaches it, the players walk to the right edge, beams strike across the view, the players
/// react and the breakable wall flies apart. Its spawn point remembers that the scene was seen,
/// and a second visit plays it shortened. Invisible. Entity type 309.
class BoltBossIntroLightning final : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 309;
    enum : int32 { kState_Waiting = 0, kState_WalkIn = 1, kState_Strikes = 2, kState_WallBroken = 4 };
    /// The players' reaction to the strikes.
    static constexpr int32 kPlayerState_React = 120;

    struct StrikeRow {
        f32 time;
        f32 offsetX;
    };
    static constexpr int32 kStrikeCount = 7;
    static const StrikeRow kStrikes[kStrikeCount];

    BoltBossIntroLightning(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~BoltBossIntroLightning() override;

    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// A beam where a ray down the view at camera x + offset meets the level; none on a miss.
    void StrikeAt(f32 offsetX);

    /// At the wall's break: players still held in the reaction stand up, and all get control back.

    int32 GetState() const { return m_state.GetState(); }
    bool IsSeen() const { return m_seen; }
    tbStateComponent& GetStateComponent() { return m_state; }

private:
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbVector3 m_home;
    bool m_seen = false;
};
