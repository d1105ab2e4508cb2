#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "player/DepenetrationListener.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class GigaMirrorBoss;
class tbAnimComponent;
class tbSoundComponent;
class tbPhysicsComponentBox2D;

/// One stone block of the giant mirror's tower arena. Thirty with bodies make the floor row the
/// fighters stand on; bodiless ones build the tower walls. The boss raises and sinks floor
/// blocks in segments that follow its bob offsets, throws single blocks at the fighters, and
/// settles them when it dies. Each move is a tween after a short tremble of the sprite.
class GigaMirrorGround : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 433;
    static constexpr const char* kBundle = "objects/towerMovingBlock.anb";
    static constexpr int32 kFloorCount = 30;
    static constexpr f32 kFloorSpacing = 1.6f;
    enum State : int32 {
        kState_Rise = 0,
        kState_Raise = 1,
        kState_Floor = 2,
        kState_Climb = 3,
        kState_Settle = 4,
        kState_Tremble = 5,
        kState_Follow = 6,
        kState_Hold = 7,
        kState_WindUp = 8,
        kState_Thrown = 9,
        kState_Burst = 10,
        kState_Gone = 11,
        kState_Sink = 12,
        kState_DropIn = 13,
        kState_RiseIn = 14,
        kState_Wall = 15,
        kState_Absorbed = 16,
    };
    static constexpr f32 kRaiseStep = 4.8f, kSunkDrop = 5.6f, kGoneDrop = 7.2f;
    /// A climbing block comes up from this far below its place (unless it starts on the floor)
    /// to this far above it, in `kClimbTime` seconds.
    static constexpr f32 kClimbStart = 12.8f, kClimbHeight = 24.0f, kClimbTime = 4.0f;
    static constexpr f32 kThrowSpeed = 20.0f, kReturnTime = 20.0f;
    static constexpr int32 kWallColumns = 3, kWallRows = 20;

    GigaMirrorGround(tbEnv* env, const tbVector3& position, int32 slot, bool hasBody);
    ~GigaMirrorGround() override;

    /// The floor row: 30 blocks with bodies from the left of the room view at `origin`,
    /// `spacing` apart, lifted by `offset`; the outer three at each end sink away (or start gone
    /// on a retry). The count of blocks made.
    static int32 CreateFloorRow(tbEnv* env, const tbVector3& origin, f32 spacing, const tbVector3& offset, bool retry);

    /// The two bodiless tower walls of the room view at `origin`: on the left 3 columns of 20
    /// rows rising from below the view, on the right 3 columns falling from above it. Unless on
    /// a retry, left rows 0-5 rise into place and rows 7-9 drop into place; the rest stand.
    /// The count made.
    static int32 CreateWalls(tbEnv* env, const tbVector3& origin, bool retry);

    /// Moves to raise level `level` (-1 sunk, 0 level, 1 raised) after `delay` seconds.
    void RaiseTo(f32 delay, int32 level);
    /// Arms a throw: false, with nothing changed, while the block winds up, flies, is gone or
    /// holds, or its throw timer already runs.
    bool ArmThrow();
    void SetThrowTimer(f32 seconds) { m_throwTimer = seconds; }
    f32 GetThrowTimer() const { return m_throwTimer; }
    /// The boss's direct requests (climb, settle, tremble, hold, absorbed); climb and absorbed
    /// wait `delay` seconds before they move.
    void Request(int32 state, f32 delay = 0.0f);

    int32 GetSlot() const { return m_slot; }
    int32 GetState() const { return m_state.GetState(); }
    int32 GetRaiseLevel() const { return m_raiseLevel; }
    bool IsActive() const { return m_active; }
    bool IsHiddenAboveView() const { return m_hideAboveView; }
    const tbVector3& GetHome() const { return m_home; }
    tbPhysicsComponentBox2D* GetBlockBody() const { return m_blockBody; }
    CombatCore& GetCombat() { return m_combat; }
    /// Fighters caught inside a standing floor block are pushed out of it.
    const DepenetrationListener& GetDepenetration() const { return m_depenetration; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

private:
    void EnterRaise();
    void EnterClimb();
    void EnterSettle();
    void EnterThrown();
    void EnterBurst();
    void EnterGone();
    void UpdateThrown(f32 dt);
    void UpdateAbsorbed(const GigaMirrorBoss* boss, f32 t, f32 dt);
    void CountDownThrow(f32 dt);
    void StartMove(const tbVector3& target, uint32 curve, f32 seconds);
    /// Moves along the tween toward the target plus `extra`; true once it has arrived.
    bool MoveAlong(f32 dt, const tbVector3& extra);
    void MoveTo(const tbVector3& at, f32 dt);
    void StartTremble(f32 seconds);
    void Tremble(f32 dt);
    void SetSolid(bool solid);
    void SetDepenetrating(bool on);
    void SetHarmful(bool harmful);

    tbStateComponent m_state;
    CombatCore m_combat;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbPhysicsComponentBox2D* m_blockBody = nullptr;
    DepenetrationListener m_depenetration;
    f32 m_delay = 0.0f;
    tbVector3 m_moveFrom, m_moveTo;
    uint32 m_curve = 0;
    f32 m_moveTime = 0.0f, m_moveLength = 1.0f;
    f32 m_trembleTime = 0.0f;
    tbVector3 m_spriteOffset;
    int32 m_slot = 0;
    tbVector3 m_home;
    int32 m_raiseLevel = -1;
    tbVector3 m_anchor;
    bool m_active = false;
    bool m_fromBurst = false;
    // Wall blocks far above the view are not drawn: the walls reach well past the room.
    bool m_hideAboveView = false;
    f32 m_throwTimer = 0.0f;
    tbVector3 m_velocity;
};
