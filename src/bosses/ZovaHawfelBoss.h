#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "world/tbCameraShakeRandom.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class ZovaHawfelBlock;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// The bird king: he fights in a walled arena whose side walls close in stage by stage as his
/// health falls, hovering and bouncing round the room between his attacks (lasers, bombs,
/// teleports, wall dashes and crusher-block moves), in a cycle that changes with his phase.
class ZovaHawfelBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 378;
    static constexpr const char* kBundle = "enemies/zovaHawfel.anb";
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    static constexpr int32 kPalette = 576;
    enum State : int32 {
        kState_Idle = 1,
        kState_Intro = 16,
        kState_BlockMoveIntro = 22,
        kState_BlockMoveIdle = 23,
        kState_BlockMoveOutro = 24,
        kState_TeleportOut = 25,
        kState_Teleport = 26,
        kState_TeleportIn = 27,
        kState_DashIntro = 28,
        kState_Dash = 29,
        kState_DashOutro = 30,
        kState_LaserShotIntro = 31,
        kState_LaserShotHold = 32,
        kState_LaserRecover = 33,
        kState_BombDrop = 35,
        kState_BombDropEnd = 36,
        kState_BombRecover = 37,
    };
    enum Attack : int32 { kAttack_Laser = 0, kAttack_Bombs = 1, kAttack_Teleport = 2, kAttack_BlockMove = 4, kAttack_Dash = 5 };
    /// At most this many angle bouncers stand in the arena; a teleport leaves one more below it.
    static constexpr uint32 kMaxBouncers = 3;
    /// The wall shift of each wall stage, and the heal a new stage brings.
    static constexpr f32 kWallShift[4] = {0.0f, 3.2f, 6.4f, 8.0f};
    static constexpr f32 kStageHeal = 4.0f;
    static constexpr f32 kBlockSpeed = 10.0f, kLaserSpeed = 24.0f;

    static ZovaHawfelBoss* s_instance;

    ZovaHawfelBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~ZovaHawfelBoss() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Picks the next attack of the phase's cycle and requests its first state.
    void ChooseNextAttack();

    int32 GetPhase() const { return m_phase; }
    int32 GetWallStage() const { return m_wallStage; }
    bool IsWallStagePending() const { return m_wallStagePending; }
    /// The wall shift the current wall tween moves to.
    f32 GetWallTarget() const { return m_wallTo.x; }
    int32 GetAttackKind() const { return m_attackKind; }
    uint32 GetAttackCounter() const { return m_attackCounter; }
    bool IsBelowNinety() const { return m_belowNinety; }
    f32 GetIdleTime() const { return m_idleTime; }
    f32 GetDashTime() const { return m_dashTime; }
    f32 GetHoverSpeedX() const { return m_hoverSpeedX; }
    f32 GetFlipCooldown() const { return m_flipCooldown; }
    ZovaHawfelBlock* GetBlock(int32 i) const;
    /// The offset an arena layer was moved by in the last update (0 the left wall with the door,
    /// 1 the right wall, 2 to 4 the throne).
    const tbVector3& GetLayerOffset(int32 i) const { return m_layers[i].prevOffset; }

private:
    static constexpr int32 kArenaLayers = 5, kWallLayers = 2;
    /// A level layer the fight moves; the two walls move their collision bodies with them.
    struct ArenaLayer {
        int32 layer = -1;
        int32 bodyLayer = -1;
        uint32 category = 0, mask = 0;
        tbVector3 offset, prevOffset;
    };
    static const BossEntity::DefTable kDefs;
    void InitArenaLayers();
    void UpdateArenaLayers(f32 dt);
    void ForEachWallBody(int32 record, void (*fn)(tbPhysicsCharacterBox2D*, void*), void* context) const;
    /// The boss's contact test: he passes through a crusher block while standing still or just
    /// after turning on a wall.
    static bool CanCollideWith(tbPhysicsComponentBox2D* own, tbPhysicsComponentBox2D* other, const tbVector3& normal);
    void SetBodyAttack();
    void ReachWallStage(int32 stage, f32 hoverSpeedX);
    void StartWallStage();
    void SetHoverSpeed(f32 x, f32 y);
    void RequestAttack(int32 attack);
    void Play(const char* name, int32 loops, f32 speed = 1.0f);
    bool AnimDone() const;
    /// The frame the anim entered this update, or -1 when it stayed on its frame.
    int32 EnteredFrame();
    tbPhysicsCharacterBox2D* Body() const;
    void SetBodyVelocity(const tbVector3& v);
    void UpdateHover();
    void UpdateMoveAnim();
    void PickHoverDirectionX();
    void PickHoverDirectionY();
    void BounceInRoom();
    void UpdateBlocks();
    void FireLaser();
    void DropBomb();
    void FinishRepeat(int32 again);
    void AimTeleport();
    void LeaveBouncer();
    void StartDash();
    void UpdateDash();

    f32 m_flipCooldown = 0.0f;
    tbActorRef m_blocks[2];
    bool m_blocksStarted = false;
    int32 m_blockMoveHits = 0;
    int32 m_lastFrame = -1;
    int32 m_hoverModeLast = 0;
    bool m_hoverReset = true;
    ArenaLayer m_layers[kArenaLayers];
    tbVector3 m_doorOffset;
    tbVector3 m_throneFrom, m_throneTo;
    tbTween m_tweenX, m_tweenY;
    tbVector3 m_flyFrom, m_flyTo;
    tbCameraShakeRandom m_animShake;
    tbVector3 m_dashDir;
    f32 m_dashSpeed = 30.0f;
    bool m_dashBounced = false;
    bool m_skipIntro = false;
    int32 m_attackRepeats = 0;
    bool m_dead = false;
    BossDeathFlash m_deathFlash;
    tbVector3 m_spawnPos, m_seatPos;
    tbVector3 m_arenaCentre;
    tbShape m_arenaBounds;
    tbVector3 m_baseAnimOffset;
    f32 m_dashTime = 3.5f;
    int32 m_wallStage = 0;
    tbTween m_wallTween;
    bool m_wallStagePending = false;
    tbVector3 m_wallFrom, m_wallTo;
    int32 m_hoverMode = 3;
    f32 m_speedFactor = 1.0f;
    f32 m_bandAbove = 0.0f, m_bandBelow = 0.0f, m_bandCentreY = 0.0f;
    f32 m_hoverSpeedX = 14.0f, m_hoverSpeedY = 9.0f;
    int32 m_phase = 0;
    uint32 m_attackCounter = 0;
    int32 m_attackKind = 0;
    bool m_phaseChanged = false;
    f32 m_idleTime = 2.0f;
    bool m_belowNinety = false;
    bool m_wasHit = false;
    bool m_fast = false;
};
