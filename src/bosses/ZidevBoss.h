#pragma once

#include "bosses/BossEntity.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class PotionPillar;
class tbAnimComponent;
class tbEnv;
class tbParticleEffectComponent;
class tbShapeDraw;
struct tbCollisionContact;
class tbSpawnPoint;

/// The scientist boss (entity type 400). He walks and hops about his room, picks up a bomb
/// whose fuse burns while he hops and is blown off the screen when it runs out, comes back on
/// a rising pillar throwing bomb volleys (a hit drops him), turns excited to lay a row of
/// falling bombs or to kick from behind the hero, and runs onto a catapult that throws him
/// above the screen while 32 science objects rain down. Alone in his own room he starts and
/// ends his fight himself; beside the alchemist boss he waits for that boss to start him.
class ZidevBoss final : public BossEntity {
public:
    /// The players' health bar follows him: the alchemist boss hands him the staged fight.
    void FollowWithHealthMeter() { BindHealthMeter(kMeterRate); }
    /// The health meter's rate, alone in his room or handed over by the alchemist.
    static constexpr f32 kMeterRate = 0.4f;
    static constexpr int32 kTypeKey = 400;
    static constexpr const char* kBundle = "enemies/zidevBoss.anb";
    static constexpr const char* kBombBundle = "enemies/zidevBossBomb.anb";
    static constexpr uint16 kPalette = 615;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    static constexpr f32 kGravity = -64.0f;
    static constexpr int32 kScienceThings = 32;
    static constexpr f32 kKickRange = 6.4f, kKickCooldown = 10.0f;
    static constexpr int32 kMusic = 638;

    enum State : int32 {
        kState_Idle = 1,
        kState_Defeat = 4,
        kState_Waiting = 16,
        kState_ExcitedIntro = 17,
        kState_FightStart = 18,
        kState_Walk = 19,
        kState_Hop = 20,
        kState_Excited = 21,
        kState_BombRow = 22,
        kState_BombPickup = 23,
        kState_BlownUp = 24,
        kState_Kick = 25,
        kState_Catapult = 26,
        kState_ScienceRain = 27,
        kState_PillarRise = 29,
        kState_BombVolleys = 30,
        kState_Fall = 31,
        kState_Aftermath = 32,
        kState_LevelEnd = 33,
        kState_WalkOff = 34,
        kState_Gone = 35,
    };

    static const AttackDef kBodyAttack;
    static const AttackDef kKickAttack;
    /// The living scientist, null otherwise.
    static ZidevBoss* s_pInstance;

    // --- Rules, as tests read them -------------------------------------------------------------
    /// The held bomb's animation speed for the fuse left of its total.
    static f32 FuseSpeed(f32 left, f32 total);
    /// The state the idle decision takes for the action count (no catapult run, no bomb held).
    static int32 ActionFor(int32 actionCount);
    /// The x slots and the fall order of the science rain across a room.
    static void ScienceRainSlots(f32 minX, f32 maxX, f32 slots[16]);

    ZidevBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~ZidevBoss() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData&) override {}
    void OnDamaged(const AttackData& attack) override;

    // tbCollisionListener: standing on a catapult.
    void OnCollision(const tbCollisionContact& contact) override;

    // tbStateListener.
    void OnEnterState() override;
    void EnterFightStart(gkEnv* screen);
    void EnterIdle();
    void EnterHop();
    void EnterBombRow();
    void EnterBlownUp();
    void EnterKick();
    void EnterCatapult();
    void EnterDefeat();
    void UpdateState() override;
    void OnExitState() override;

    bool IsHoldingBomb() const { return m_holdingBomb; }
    f32 GetFuseLeft() const { return m_fuseLeft; }
    f32 GetFuseTotal() const { return m_fuseTotal; }
    /// Puts a bomb in his hands with the given fuse (as the pickup does).
    void HoldBomb(f32 fuse);
    bool IsSweating() const;
    tbAnimComponent* GetBombAnim() const { return m_pBombAnim; }
    bool IsUnhittable() const { return m_unhittable; }
    int32 GetActionCount() const { return m_actionCount; }
    f32 GetKickCooldown() const { return m_kickCooldown; }
    PotionPillar* GetPillar() const;
    bool IsFighting() const { return m_fighting; }
    /// 0 about to start, 1 running, 2 off.
    int32 GetBlackoutMode() const { return m_blackoutMode; }
    /// Whether the black rectangle covered the view this frame.
    bool IsBlackoutShown() const { return m_blackoutShown; }
    /// Whether he stands on something (a held bomb only goes off then).
    using EnemyEntity::IsOnGround;
    f32 HealthFraction() const;

private:
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = false);
    void PlayBomb(const char* name);
    void SetBodyAttack();
    void SetMasks(uint32 attack, uint32 defense);
    f32 Ahead() const { return IsFacingLeft() ? -1.0f : 1.0f; }
    void TurnAbout();
    void TurnAtWalls();
    void UpdateFuse(f32 dt);
    void UpdateWaiting();
    void UpdateExcitedIntro(f32 t);
    void UpdateIdle(f32 t);
    void UpdateExcited(f32 t);
    void UpdateBombPickup(f32 t);
    void UpdateBlownUp(f32 t);
    void UpdateCatapult(f32 t);
    void UpdateScienceRain(f32 t);
    void UpdateWalk(f32 t);
    void UpdateHop(f32 t);
    void UpdateKick();
    void UpdateBombVolleys(f32 dt, f32 t);
    void UpdateDefeat(f32 t);
    void UpdateWalkOff();
    void Decide();
    void PlaceBesidePlayer(f32 distance, bool behind);
    void ThrowBomb(const tbVector3& at, const tbVector3& velocity, int32 casing, int32 fuse, int32 powder);
    void StartScienceRain();
    void SpawnPillar(bool fromBlowUp);
    void DropPillar();
    void SetSweat(bool on);
    /// The alchemist boss, when he stands beside him, hears of his defeat: `state` is the
    /// alchemist's next state.
    void TellPartner(int32 state);
    void StartBlackout(bool flickerIn);
    void StopBlackout();
    void UpdateBlackout(f32 dt);
    gkEnvPlayer* FirstPlayer() const;
    bool IsBelowViewBy(f32 margin) const;

    int32 m_actionCount = 0;
    bool m_unhittable = false;
    BossDeathFlash m_deathFlash;
    tbVector3 m_home;
    tbVector3 m_roomCenter;
    LightningFlashComponent m_lightningFlash;
    bool m_walkingOff = false;
    f32 m_walkTime = 0.0f;
    int32 m_jumpsLeft = 0;
    int32 m_blackoutMode = 2;
    bool m_blackoutFlickerIn = true;
    bool m_blackoutShown = false;
    int32 m_blackoutStep = 0;
    f32 m_blackoutStepTime = 0.0f;
    tbShapeDraw* m_pBlackoutDraw = nullptr;
    tbShape m_roomShape;
    tbActorRef m_pillar;
    f32 m_bombRainTimer = 0.0f;
    tbAnimComponent* m_pBombAnim = nullptr;
    bool m_holdingBomb = false;
    f32 m_fuseLeft = 0.0f, m_fuseTotal = 0.0f;
    int32 m_jumpCount = 0;
    bool m_blownUp = false;
    bool m_runToCatapult = false;
    /// Set by a contact from above with a catapult, cleared after every update.
    bool m_onCatapult = false;
    f32 m_kickCooldown = 0.0f;
    int32 m_excitedCount = 0;
    int32 m_walkAfterHops = 0;
    bool m_fighting = false;
    bool m_kicked = false;
    bool m_stopped = false;
    tbParticleEffectComponent* m_pSweat[2] = {nullptr, nullptr};
};
