#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// The heavy mole minion fought as a mini-boss (entity type 391). It walks in from its room's
/// left edge, paces back and forth, fires bursts of shots and rams poles into the ground in
/// front of it; beaten, it sets off the first rope balloon of the level.
class MoleMinionBoss final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 391;
    static constexpr int32 kBalloonTypeKey = 323;
    static constexpr const char* kBundle = "enemies/moleMinionEX.anb";
    static constexpr uint16 kPalette = 41;
    static constexpr f32 kHealth = 10.0f;
    static constexpr int32 kShots = 6;
    static const AttackDef kAttack;

    enum State : int32 {
        kState_Killed = 4,
        kState_Pause = 15,
        kState_Pace = 16,
        kState_Arrive = 17,
        kState_WalkIn = 18,
        kState_Shoot = 19,
        kState_Thrust = 20,
    };

    /// What the pacing boss weighs each frame. `count` and `streak` are its attacks so far and
    /// since its last pause.
    struct PaceView {
        int32 count = 0;
        int32 streak = 0;
        int32 pauseSlot = 0;
        f32 timeInState = 0.0f;
        f32 targetDistance = 0.0f;
        bool waitForPole = false;
        bool poleNear = false;
    };
    /// What the pacing boss does next: 0 go on pacing, else the state it goes to. Sets `setWait`
    /// when it should wait for the pole in front to pass.
    static int32 ChooseNext(const PaceView& view, bool* setWait);

    MoleMinionBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// A pole stands within 1.6 of the boss.
    bool IsPoleNear();

    int32 GetAttackCount() const { return m_attackCount; }
    int32 GetAttackStreak() const { return m_attackStreak; }
    int32 GetPauseSlot() const { return m_pauseSlot; }
    int32 GetShots() const { return m_shots; }
    bool IsThrustCut() const { return m_cutThrust; }
    bool WasHitDuringThrust() const { return m_hitDuringThrust; }
    f32 GetDirection() const { return m_direction; }
    const tbVector3& GetRoomCentre() const { return m_roomCentre; }

private:
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = false);
    bool Playing(const char* name) const;
    bool OnNodeFrame(const char* node) const;
    void SetBossAttack();
    void UpdatePace();
    void UpdateShoot();
    void UpdateThrust();

    f32 m_direction = -1.0f;
    f32 m_dashTimer = 0.0f;
    f32 m_stepTimer = 0.0f;
    f32 m_shotTimer = 0.0f;
    int32 m_shots = 0;
    int32 m_attackCount = 0;
    int32 m_attackStreak = 0;
    int32 m_pauseSlot = 0;
    bool m_waitForPole = false;
    bool m_hitDuringThrust = false;
    bool m_cutThrust = false;
    bool m_bladePlanted = false;
    tbVector3 m_roomCentre;
};
