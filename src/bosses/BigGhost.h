#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "bosses/BossEntity.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsShape.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class EntitySplineComponent;
class GhostEncroacher;
class tbGameFlowTransitionFade;
class tbParticleEffectComponent;

/// The haunted room's mini-boss. It has no body: it floats through walls on its own velocity,
/// on tweened legs or on a path, fades in and out, and cycles through five attacks (a drift,
/// a rise and figure-eight swoop, teleport dashes, a summoning of five small ghosts and a split
/// into three look-alikes of which only one is real; the decoys are big ghosts with an owner).
/// Only hits carrying the ghostly flag hurt it. The same class stages the room's encounter:
/// it sleeps until the save progress arms it, gathers and reveals itself, seals the room,
/// and after its defeat brightens the room, fades the screen and saves the cleared room.
class BigGhost final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 176;
    static constexpr const char* kBundle = "enemies/bigGhost.anb";
    static constexpr uint16 kPalette = 116;
    enum : int32 {
        kState_Hover = 1,
        kState_Chase = 15,
        kState_Knocked = 18,
        kState_Drift = 19,
        kState_Rise = 20,
        kState_Swoop = 21,
        kState_Summon = 22,
        kState_Command = 23,
        kState_SplitFadeOut = 24,
        kState_Split = 25,
        kState_Decoys = 26,
        kState_DashFadeOut = 27,
        kState_DashFadeIn = 28,
        kState_Dash = 29,
        kState_DashEnd = 30,
        kState_Dormant = 33,
        kState_IntroEnter = 34,
        kState_VariantWait = 35,
        kState_VariantIntro = 36,
        kState_Gather = 38,
        kState_Form = 39,
        kState_Reveal = 40,
        kState_FightStart = 41,
        kState_Dispelled = 42,
        kState_Dying = 43,
        kState_Defeated = 44,
        kState_FadeOut = 45,
        kState_Outro = 46,
    };
    enum MoveMode : int32 { kMove_Bob = 0, kMove_Drift = 1, kMove_Rise = 2, kMove_Swoop = 3 };
    static constexpr int32 kEncroacherCount = 5;
    static constexpr int32 kDecoyCount = 2;
    static constexpr int32 kSkullCount = 2;
    static constexpr uint32 kHitFlag_Ghostly = 0x8000;
    static constexpr uint32 kAnswer_Damage = 1, kAnswer_Special = 0x400;
    static constexpr uint32 kRoomClearedBit = 0x10;
    static constexpr uint64 kProgressBit = 0x400000;
    static constexpr uint32 kIntroSeenBit = 0x2000000;

    /// The factory passes a null owner; a ghost passes itself (and no spawn point) for a decoy.
    BigGhost(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, BigGhost* owner = nullptr);
    ~BigGhost() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnSpecialHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData&) override {}

    // tbStateListener.
    void OnEnterState() override;
    void EnterKnocked();
    void EnterRise();
    void EnterSummon();
    void EnterCommand();
    void EnterSplitFadeOut(const int32 state);
    void EnterDash();
    void EnterDispelled();
    /// Out of the fight: straight on to the variant's wait, or the meter goes once the room is clear.
    void EnterDormant();
    /// Hidden at the door; whether the lead player came by the ladder decides how the doors close.
    void EnterIntroEnter();
    void EnterVariantWait(gkEnv* screen);
    void EnterVariantIntro();
    void EnterGather();
    void EnterReveal();
    void EnterFightStart(gkEnv* screen);
    void EnterDying(gkEnv* screen);
    void EnterDefeated(gkEnv* screen);
    void EnterFadeOut();
    void EnterOutro(gkEnv* screen);
    void UpdateState() override;
    void UpdateFrameStart(const int32 state, const f32 dt);
    void LeadEncroachers();
    void UpdateChase(const f32 dt, const bool facingByPath);
    void UpdateIntroEnter(const f32 dt);
    void UpdateVariantWait();
    void UpdateReveal(const f32 dt, const f32 t);
    void UpdateSplitState(int32 state, f32 t);
    void UpdateDashState(int32 state, f32 t);
    void UpdateKnocked(const f32 t, const bool facingByPath);
    void UpdateCommand(const f32 dt, const f32 t);
    void UpdateDispelled(const f32 t);
    void UpdateDormant();
    void UpdateVariantIntro(const f32 dt, const f32 t);
    void UpdateGather(const f32 dt, const f32 t);
    void UpdateForm(const f32 dt, const f32 t);
    void UpdateDying(const f32 dt);
    void UpdateDefeated(const f32 dt, const f32 t);
    void UpdateFadeOut(const f32 dt);
    void UpdateOutro(const f32 dt, const f32 t);
    void OnExitState() override;

    /// A random point of a quadrant of the room (0 upper left, 1 upper right, 2 lower left,
    /// 3 lower right), 4 inside its edges, z 0; the position for any other quadrant.
    tbVector3 GetRandomQuadrantPoint(int32 quadrant) const;
    /// Seals the room (shows the doors, hides the ladder and switches off its collision) and,
    /// unless `skipWalls`, adds the screen walls and the lower ghost's entry plug.
    void SetGhostDoorsClosed(bool closeDoors, bool skipWalls);

    /// The swing value of the orb chains at a health fraction (before its sign alternates).
    static f32 SwingValueFor(f32 healthFraction);
    /// Both arming answers of the save slot: armed (the first ghost rooms are cleared) and
    /// cleared (this room is cleared too).
    static bool IsArmed();
    static bool IsRoomCleared();

    // What tests and the encounter read.
    bool IsDecoy() const { return m_isDecoy; }
    bool IsDying() const { return m_dying; }
    bool IsFightStarted() const { return m_fightStarted; }
    bool IsLowerGhost() const { return m_isLowerGhost; }
    bool IsEnteredByLadder() const { return m_enteredByLadder; }
    bool HasDoorBlocker() const { return m_doorBlocker.IsValid(); }
    const tbPhysicsShape& GetDoorBlocker() const { return m_doorBlocker; }
    bool HasSkulls() const { return m_skullsSpawned; }
    uint32 GetAttackCounter() const { return m_attackCounter; }
    f32 GetDriftTime() const { return m_driftTime; }
    int32 GetDashesLeft() const { return m_dashesLeft; }
    int32 GetMoveMode() const { return m_moveMode; }
    f32 GetLegDuration() const { return m_legDuration; }
    const tbVector3& GetMoveStart() const { return m_moveStart; }
    const tbVector3& GetMoveTarget() const { return m_moveTarget; }
    const tbTween& GetTweenX() const { return m_moveTweenX; }
    const tbTween& GetTweenY() const { return m_moveTweenY; }
    const tbVector3& GetGhostVelocity() const { return m_velocity; }
    const tbVector3& GetMoveDirection() const { return m_moveDirection; }
    f32 GetTurnTimer() const { return m_turnTimer; }
    f32 GetHitImmunity() const { return m_hitImmunity; }
    f32 GetSwingSpeed() const { return m_swingSpeed; }
    f32 GetSwingTimer() const { return m_swingTimer; }
    int32 GetHitCount() const { return m_hitCount; }
    int32 GetEncroacherCount() const { return m_encroacherCount; }
    int32 GetPaletteStep() const { return m_paletteStep; }
    const tbShape& GetRoom() const { return m_room; }
    const tbVector3& GetRoomCentre() const { return m_roomCentre; }
    const tbVector3& GetHome() const { return m_home; }
    BigGhost* GetDecoy(int32 index) const;
    GhostEncroacher* GetEncroacher(int32 index) const;
    tbActor* GetSkull(int32 index) const { return m_skulls[index].Get(); }
    BossDeathFlash& GetDeathFlash() { return m_deathFlash; }
    bool HasPath() const;

    // Movement steps, public so that their tables can be checked.
    void StartLegX();
    void StartLegY(bool firstLeg);
    /// One steering step toward unit direction `d` over `dt`; `speedFactor` scales the chase.
    void Steer(const tbVector3& d, f32 dt, f32 ramp, f32 speedFactor);
    void SetMoveMode(int32 mode) { m_moveMode = mode; }
    void SetLegToggle(bool on) { m_legToggle = on; }

private:
    void UpdateHover();
    void UpdateBlink(f32 period);
    void UpdateFade();
    void UpdateJitter(f32 dt);
    void UpdateEncounterPrologue(f32 dt);
    void UpdateDecoys();
    void UpdateSlidingDoor(f32 dt);
    void ChooseAttack();
    void Summon();
    void Split();
    void SpawnGatherGhost(int32 index, f32 spread, f32 delay, bool stored, bool stream);
    void Hide() { SetSpriteVisible(false); }
    void SetSpriteVisible(bool visible);
    void ClearEncroachers(bool remove);
    void ReopenLadder();
    void StopPlayers(bool enabled);
    void PlacePlayersAtNpc(const tbVector3& npc);
    tbVector3 DirectionToTarget();
    void ShakeCamera(f32 magnitude, f32 seconds);
    void DeleteFades();
    gkEnv* Screen() const { return GetScreen(); }

    uint32 m_attackCounter = 0;
    tbActorRef m_owner;
    f32 m_driftTime = 6.0f;
    int32 m_dashesLeft = 0;
    bool m_hitThisFrame = false;
    bool m_isDecoy = false;
    bool m_skullsSpawned = false;
    tbActorRef m_decoys[kDecoyCount];
    tbActorRef m_encroachers[kEncroacherCount];
    int32 m_encroacherCount = 0;
    f32 m_hitImmunity = 0.0f;
    tbParticleEffectComponent* m_deathParticles = nullptr;
    tbVector3 m_animBaseOffset;
    tbCameraShakeRandom m_shake;
    int32 m_paletteStep = 0;
    f32 m_paletteTimer = 0.0f;
    int32 m_fadeIndex = 0;
    tbGameFlowTransitionFade* m_fades[2] = {};
    tbPhysicsShape m_doorBlocker;
    bool m_isLowerGhost = false;
    bool m_dying = false;
    tbVector3 m_velocity;
    tbVector3 m_lastPosition;
    EntitySplineComponent* m_splineComponent = nullptr;
    f32 m_spawnTimer = 0.0f;
    uint32 m_spawnedCount = 0;
    f32 m_turnTimer = 0.0f;
    tbVector3 m_moveDirection;
    tbVector3 m_knockVelocity;
    f32 m_blinkTimer = 0.0f;
    tbActorRef m_skulls[kSkullCount];
    BossDeathFlash m_deathFlash;
    tbShape m_room;
    tbVector3 m_roomCentre;
    tbTween m_deathTween;
    tbTween m_moveTweenX;
    tbTween m_moveTweenY;
    tbVector3 m_moveStart;
    tbVector3 m_moveTarget;
    tbVector3 m_home;
    f32 m_swingTimer = 0.0f;
    f32 m_swingSpeed = -10.0f;
    f32 m_swingProgress = 0.0f;
    bool m_enteredByLadder = false;
    f32 m_legDuration = 1.0f;
    bool m_restartMove = true;
    bool m_legToggle = false;
    int32 m_moveMode = kMove_Bob;
    int32 m_lastMoveMode = kMove_Bob;
    int32 m_hitCount = 0;
    tbVector3 m_doorOffset;
    bool m_fightStarted = false;
    bool m_restartRequested = false;
};
