#pragma once

#include "anim/tbTween.h"
#include "bosses/GigaDevoveMotion.h"
#include "combat/CombatCore.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "enemies/EnemyEntity.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"

class tbActorComponent;
class tbAnimComponent;
class tbEnv;
class tbParticleEffectComponent;

/// The giant alchemist, the alchemist's last form in the final tower: a head (the top, whose
/// mouth opens) and a flask (the bottom, which charges a laser) that hover on movement
/// controllers of their own, together or apart. An attack script picks bubble sprays, laser
/// volleys, hops, sweeps, crossings of the arena and phantom bombs; breaking the flask drops
/// both to the floor, stunned and open to hits on the head. Beaten, the defeat screen flickers
/// and the outro lets the hero toss the serum that cracks and spins over the arena.
class GigaDevoveBoss final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 173;
    static constexpr int32 kGroundCount = 9;
    static constexpr const char* kTopBundle = "enemies/gigaRidizoZedoveTop.anb";
    static constexpr const char* kBottomBundle = "enemies/gigaDevoveBottom.anb";
    static constexpr const char* kChargeBundle = "enemies/gigaDevoveLaser.anb";
    static constexpr const char* kVudiBundle = "NPCs/devoveVudi.anb";
    static constexpr const char* kSerumBundle = "objects/serumUltimus.anb";
    static constexpr uint16 kPalette = 219;
    static constexpr f32 kHealth = 20.0f, kBottomHealth = 7.0f;
    static constexpr int32 kMusic = 538;

    enum State : int32 {
        kState_Hub = 1,
        kState_ReturnHome = 2,
        kState_Death = 4,
        kState_IntroFade = 16,
        kState_Intro = 17,
        kState_FightStart = 18,
        kState_BottomBroke = 19,
        kState_Stunned = 20,
        kState_Recover = 21,
        kState_StepBack = 22,
        kState_Dash = 23,
        kState_Settle = 24,
        kState_Attack = 25,
        kState_DefeatFrame = 26,
        kState_OutroPresent = 27,
        kState_OutroToss = 28,
        kState_OutroLeave = 29,
    };
    enum PartState : int32 {
        kPart_Idle = 0,
        kPart_Wait = 1,
        kPart_OpenMouth = 2,
        kPart_Spray = 3,
        kPart_Close = 4,
        kPart_Shake = 5,
        kPart_Hop = 6,
        kPart_Land = 7,
        kPart_Charge = 8,
        kPart_Lasers = 9,
        kPart_EndLasers = 10,
        kPart_OpenForBombs = 14,
        kPart_Bombs = 15,
        kPart_EndBombs = 16,
        kPart_Rise = 17,
        kPart_Sweep = 18,
        kPart_Return = 19,
    };
    enum Part : int32 { kPart_Top = 0, kPart_Bottom = 1 };

    /// One body's attack machine and its counters.
    struct BodyPart {
        BodyPart() : machine(nullptr) {}
        tbStateComponent machine;
        tbAnimComponent* anim = nullptr;
        int32 hops = 0, bursts = 0, repeat = 0;
        f32 shotTimer = 0.0f, sprayTime = 0.0f;
        bool summon = false;
        uint8 variant = 0;
        f32 wait = 0.0f;
        int32 next = kPart_Idle;
    };

    /// Made on the world's gameplay screen at (x, y, z) with its checkpoint at the anchor height
    /// (0: 2.48 above the view's bottom); with `intro` it plays its music and skips the palette
    /// fade. Null without a screen.
    static GigaDevoveBoss* Create(f32 x, f32 y, f32 z, bool intro, f32 anchorHeight);
    /// The same on a given screen.
    static GigaDevoveBoss* CreateOn(tbEnv* env, const tbVector3& position, bool intro, f32 anchorHeight);

    GigaDevoveBoss(tbEnv* env, const tbVector3& position, const tbVector3& anchor);
    ~GigaDevoveBoss() override;

    bool ApplySizeCheat() override { return false; }

    // CombatListener (both cores report here).
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// A body part runs its bomb summoning this frame.
    bool IsAnyPartSummoning() const { return m_parts[0].summon || m_parts[1].summon; }

    /// The arena point (a, b) for a facing: a 0 is the edge behind, 1 the edge in front.
    tbVector3 ArenaPoint(f32 a, f32 b, bool facingRight) const;
    /// The inverse of ArenaPoint.
    tbVector3 ToArenaCoords(const tbVector3& p, bool facingRight) const;
    /// The pick of the attack table for a health band, pattern and step (-1: an end cell,
    /// whose pick is `endPick` when the boss turned and crossed, else 0); `*ends` tells.
    static int32 TablePick(bool lowHealth, int32 pattern, int32 step, bool* ends, int32* endPick);

    // What tests and scenes read and set.
    CombatCore& GetBottomCombat() { return m_bottomCore; }
    tbAnimComponent* GetTopAnim() const { return m_pAnim; }
    tbAnimComponent* GetBottomAnim() const { return m_bottom; }
    tbAnimComponent* GetChargeAnim() const { return m_charge; }
    BodyPart& GetPart(int32 part) { return m_parts[part & 1]; }
    GigaDevoveMotion& GetMotion(int32 part) { return part == kPart_Top ? m_topMotion : m_bottomMotion; }
    const tbVector3& GetAnchor() const { return m_anchor; }
    const tbVector3& GetSpawn() const { return m_spawn; }
    int32 GetPattern() const { return m_pattern; }
    int32 GetStep() const { return m_step; }
    void SetStep(int32 step) { m_step = step; }
    int32 GetPick() const { return m_pick; }
    bool HasCrossed() const { return m_crossed; }
    bool IsLowHealth() const { return m_lowHealth; }
    bool FollowsPosition() const { return m_followPosition; }
    int32 GetTopHits() const { return m_topHits; }
    f32 GetRegenTimer() const { return m_regenTimer; }
    bool IsDefeated() const { return m_defeated; }
    int32 GetFrameIndex() const { return m_frameIndex; }
    tbActor* GetVudi() const;
    tbActor* GetFlask() const { return m_flask.Get(); }
    tbAnimComponent* GetSerum() const { return m_serum; }
    /// Starts attack `pick` as the script does.
    void StartPick(int32 pick);

private:
    void Play(tbAnimComponent* anim, const char* name, int32 loops, bool restart = false, f32 speed = 1.0f);
    static bool Done(const tbAnimComponent* anim);
    static bool Playing(const tbAnimComponent* anim, const char* name);
    void SetPalettes(int32 palette);
    void Shake(f32 magnitude, f32 seconds);
    void SetMasks(uint32 topAttack, uint32 topDefense, uint32 bottomAttack, uint32 bottomDefense);
    tbVector3 PlayerPosition() const;
    f32 TopFraction() const { return m_combat.GetHealthFraction(); }
    bool FromBottom(const AttackData& attack) const;

    // Movement (the script file).
    void UpdateMotion(GigaDevoveMotion& m, f32 dt);
    void PickMotionX(GigaDevoveMotion& m);
    void PickMotionY(GigaDevoveMotion& m);
    void UpdateMotions(f32 dt);
    void HoverAt(GigaDevoveMotion& m, f32 a, f32 b);
    void TweenTo(GigaDevoveMotion& m, const tbVector3& to, uint32 curve, f32 seconds);
    void CopyTopIntoBottom(bool keepFacing = false);
    tbVector3 CurrentCoords(const GigaDevoveMotion& m) const;

    // The script and the parts (the script file).
    void ChooseAttack();
    void UpdateAttackRunning();
    void EnterCross(int32 state);
    void UpdateCross(int32 state);
    void UpdateParts(f32 dt);
    void UpdatePart(int32 index, f32 dt);
    /// Fires bubbles while the spray lasts; after three sprays the mouth closes.
    void UpdatePartSpray(int32 index, f32 dt);
    /// Wobbles harder and harder (both halves when joined), then hops.
    void UpdatePartShake(int32 index, f32 t);
    /// Fires four laser volleys, then ends the lasers.
    void UpdatePartLasers(int32 index, f32 dt);
    /// Sweeps across the room, turning each pass, and returns after the last.
    void UpdatePartSweep(int32 index, f32 t);
    void EnterPart(int32 index, int32 sub);
    void Hop(int32 index, bool first);
    void FireBubble(int32 index);
    void FireVolley(int32 index);
    void SummonBombs(int32 index);
    void PartsIdle();

    // Main states.
    void UpdateBottomFrames(f32 dt);
    /// The fade in: both halves shown, the camera shaken and the fight's music started.
    void EnterIntroFade();
    void EnterIntro();
    void EnterFightStart();
    void EnterHub();
    /// Both halves tween home, the farther the slower.
    void EnterReturnHome();
    void EnterBottomBroke();
    /// Stunned: both halves hover where they are.
    void EnterStunned();
    void EnterRecover();
    void UpdateBottomBroke();
    void EnterDeath();
    /// The frame of the defeat: the glass layers hidden, a long hurt flash.
    void EnterDefeatFrame();
    void UpdateDefeatFrame(f32 dt);
    void EnterOutro();
    void EnterOutroLeave();
    void UpdateIntro(int32 state, f32 t);
    void UpdateStun(int32 state, f32 t);
    void UpdateOutro(int32 state, f32 t, f32 dt);
    void UpdateOutroToss(f32 dt);
    void UpdateSerum(f32 dt);
    void EndOfFrame();

    tbAnimComponent* m_bottom = nullptr;
    tbAnimComponent* m_charge = nullptr;
    CombatCore m_bottomCore;
    BossDeathFlash m_deathFlash;
    BodyPart m_parts[2];
    GigaDevoveMotion m_topMotion, m_bottomMotion;

    bool m_turned = false, m_startFacingLeft = false;
    bool m_followPosition = true, m_followFacing = true;
    int32 m_pattern = 0, m_step = 0, m_pick = 0;
    bool m_lowHealth = false, m_crossed = false, m_split = false;

    tbVector3 m_anchor, m_spawn;
    tbShape m_arena;
    tbVector3 m_arenaCentre;
    tbActorRef m_ground[kGroundCount];
    tbVector3 m_previousPosition, m_currentPosition;

    f32 m_regenTimer = 1.1f;
    int32 m_topHits = 0;
    f32 m_dropTime = 0.0f;
    bool m_dropped = false;
    bool m_defeated = false;
    int32 m_flicker = 0;
    f32 m_flickerTimer = 0.0f;
    f32 m_deathClock = 0.0f;
    bool m_celebrate = false;

    tbActorComponent* m_vudiMover = nullptr;
    tbActorRef m_vudi;
    tbActorRef m_essence;
    tbActorRef m_flask;
    bool m_thrown = false, m_throwStarted = false;
    f32 m_heroTimer = -1.0f, m_dialogueTimer = 0.0f;
    tbAnimComponent* m_serum = nullptr;
    f32 m_serumClock = 0.0f, m_crackTimer = 0.0f, m_spinTimer = 0.0f, m_colourTimer = 0.0f;
    tbTween m_serumPath;
    tbVector3 m_serumFrom, m_serumTo;
    tbParticleEffectComponent* m_debris[5] = {};

    int32 m_frameIndex = 6;
    f32 m_frameTimer = 0.0f;
};
