#pragma once

#include "fighters/btPlayer.h"
#include "player/PlayerMovement.h"
#include "scene/tbActorRef.h"

class BattleAINavigator;
class BattleNavGraph;
class OrbitProjectile;

/// The hat knight: two forms switched by a hat swap. The fancy form tosses teacups, throws
/// flying saucers and hops on its cane; the military form slashes and throws javelins that
/// stick in the ground and rise when their owner slashes them.
class btHat final : public btPlayer {
public:
    enum : int32 {
        kState_CupToss = kStateFirstOwn,  // 102
        kState_CupTossAir,                // 103
        kState_CupTossDodge,              // 104
        kState_Saucer,                    // 105
        kState_CaneHop,                   // 106
        kState_Slash,                     // 107
        kState_SlashAir,                  // 108
        kState_JavelinThrow,              // 109
        kState_JumpWindup,                // 110
        kState_HatSwap,                   // 111
        kState_HelmetSummon,              // 112
        kState_ThrustReady,               // 113
        kState_Thrust,                    // 114
        kState_ThrustSeriesReady,         // 115
        kState_ThrustSeries,              // 116
    };
    enum Form : int32 { kForm_Fancy = 0, kForm_Military = 1 };
    enum : int32 { kGroup_Saucer = 1, kGroup_TeaCup = 24, kGroup_Javelin = 25 };
    static constexpr int32 kCharacterId = 14;
    static constexpr const char* kBundle = "battle/btHatRuzeze.anb";
    static constexpr const char* kTeaCupBundle = "battle/btHatRuzezeTeaCup.anb";
    static constexpr const char* kJavelinBundle = "battle/btHatRuzezeJavelin.anb";
    static constexpr int32 kOrbitHatCount = 6;
    static constexpr int32 kUnlockEntry = 29;
    static constexpr f32 kFancyKnockback = 1.1f;
    static constexpr f32 kMilitaryKnockback = 0.875f;
    static constexpr int32 kFancyJumpSound = 865;
    static constexpr int32 kMilitaryJumpSound = 872;
    static constexpr f32 kWindupTime = 1.0f / 15.0f;
    static constexpr f32 kCaneHopGuardTime = 1.0f;
    static constexpr int32 kRemapCount = 16;
    static const char* const kRemap[kRemapCount][2];
    static constexpr int32 kAttackRowCount = 13;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btHat(tbEnv* env, const FighterDef& def);
    ~btHat() override;

    void PostUpdate(f32 dt) override;
    void OnDownHeld(f32 time, bool up) override;
    void ResetAirActions() override;
    void OnVictimHit(btPlayer* victim, const AttackData* hit) override;
    void RecordDamageDealt(btPlayer* victim, const AttackData* hit) override;
    bool RequestAction(int32 kind) override;
    bool FighterQuery118() const override { return m_objectRefs.CountLive(0) == 0; }
    void FighterHook121() override;
    bool CanBeHit(const AttackData& hit) override;
    /// Nothing strikes the fighter in his cane hop: the combat core asks `CanBeHit` only when two
    /// attacks meet, so the hop's guard against plain hits is here.
    uint32 GetHitFlags(const AttackData& hit) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // The battle AI's questions.
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    bool IsAIAttackStateActive(int32 row) const override;
    bool GetAIAttackHoldTime(int32 row, f32* seconds) const override;
    bool AIQuery131(const BattleAIOpportunity& o) const override;
    bool AIQuery132(const BattleAIOpportunity& o) const override { return (void)o, true; }
    f32 AIQuery133(const BattleAIOpportunity& o) const override;
    int32 AIQuery135(const BattleAIOpportunity& o) const override;
    void AIQuery136(int32 row, int32* kind, tbVector3* vector, f32* value) const override {
        (void)row, (void)vector, (void)value, *kind = kAIAim_Target;
    }
    bool AIQuery138(const BattleAIOpportunity& o) const override;
    bool CanAIThrow() const override;
    bool UpdateAICustomAttack(f32 dt) override;
    void OnAIAttackEnd(int32 row) override;
    /// Knocked off well above the ledge's top: his recovery move at once, while it can still
    /// rise to the ledge (drifted in first, he is under it when it starts); from lower he
    /// floats in and presses it near the ledge. Well below the top long after the blow, or level
    /// with it within the blow's window, nothing: his own cane hop or air attack is the way back.
    int32 GetAIOffStagePress(const tbVector3& toLedge) const override;
    /// The saucer holds him still across: off the arena it waits while his drift toward the
    /// ledge alone brings him down on ground, unless a blow is still carrying him. The military
    /// form's special is no way back while every javelin is out (it only staggers him).
    bool CanAIRecover() const override;
    /// The saucer (`kAISaucerRow`) and the javelin throw hold him still across in the air: lost
    /// where he would hang over a fall that is lost, and on a route's jump or drop across the void.
    /// A row whose press comes out as the teacup dodge, the slash or the throw on the ground is
    /// lost where the dodge's leap back or the slide would leave him over such a fall.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    static constexpr int32 kAISaucerRow = 3;
    static constexpr int32 kAICupTossRow = 0, kAICupTossAirRow = 1, kAIDodgeRow = 2;
    /// Whether `row` pressed now comes out as the fancy form's teacup dodge: its own row, or a
    /// cup toss aimed up at a target above (the attack with up held), while no dodge is spent.
    bool IsAIDodgePress(int32 row) const;
    /// Whether the dodge pressed toward `direction` (turning him to it) leaps him back, away from
    /// it, to where he comes down a fall that is lost.
    bool IsAIDodgeLeapLost(int32 direction) const;
    /// Whether `row` pressed now comes out as the military form's slash (its attack button).
    bool IsAISlashPress(int32 row) const;
    /// Whether the slash's slide, his speed across spent under its friction, takes him over a
    /// fall that is lost, from where he stands or comes down: the way he moves, or at that speed
    /// toward `direction`, the way it is pressed.
    bool IsAISlashSlideLost(int32 direction) const;
    /// Whether `row` pressed now comes out as the military form's javelin throw, which holds him
    /// still in the air and on the ground slides him on under twice the slash's friction.
    bool IsAIJavelinPress(int32 row) const;
    /// Whether `direction`, or the way he moves, slides him over a fall that is lost with his speed
    /// across spent under `brake` (see `IsAISlashSlideLost`).
    bool IsAISlideLost(int32 direction, f32 brake) const;
    /// Whether a move that holds him still where he is in the air leaves him over a fall that is
    /// lost, or on a route's flight across the void; in a blow's recovery window, from anywhere
    /// along the burst's drift toward `direction` that comes first.
    bool IsAIHangLost(int32 direction) const;
    /// Whether the hop, let go now or held as the computer holds it (steered all the way down at
    /// `target` when it is not a tosser), would come down lost or on a hazard.
    bool IsAIHopFallDeadly(const BattleAIBrain& brain, const btPlayer* target) const;
    /// Whether the hop steered at `goalX` from here comes down on nothing that holds it.
    bool IsAIHopSteerLost(const BattleAINavigator& navigator, f32 goalX) const;
    /// The computer's cane hop, the jump into it and the moment between two hops.
    bool IsAIOwnMoveHeld() const override;
    /// Against a teacup tosser the fancy form keeps its hat and the military form swaps first:
    /// the military form has no hop.
    bool AIQuery140(const BattleAIOpportunity& o) const override;

    /// The contact answer for a pushed body: stopped on a floor, bounced back off a wall.
    static tbVector3 ContactResponse(const tbVector3& velocity, const tbVector3& normal);
    /// The javelin palette for a thrower of `team` drawn in palette `paletteIndex`; the battle
    /// team of `attackPlayer` decides for the shared palette while that slot plays.
    static int32 JavelinPalette(int32 team, int32 paletteIndex, int32 attackPlayer);
    /// The launch velocity of a javelin (before the facing) by the held direction.
    static tbVector3 JavelinVelocity(bool up, bool down);

    int32 GetForm() const { return m_form; }
    /// Changes the form and applies its tuning, as a completed swap does.
    void SetForm(int32 form);
    int32 GetDodgeCount() const { return m_dodgeCount; }
    uint32 GetFormHitBits() const { return m_formHitBits; }
    int32 GetVictimForm(int32 index) const { return (index >= 0 && index < 8) ? m_victimForm[index] : 0; }
    int32 GetOrbitHatCount() const { return m_orbitHatCount; }
    /// The live orbiting hats (a hat the screen removed is skipped).
    int32 CountOrbitHats() const;
    /// Null for a hat not spawned yet or already gone.
    OrbitProjectile* GetOrbitHat(int32 i) const;
    bool GetAIStartMilitary() const { return m_aiStartMilitary; }
    void SetAIStartMilitary(bool on) { m_aiStartMilitary = on; }
    f32 GetAISwapTime() const { return m_aiSwapTime; }
    void SetAISwapTime(f32 seconds) { m_aiSwapTime = seconds; }
    f32 GetAIHopTime() const { return m_aiHopTime; }
    /// Sets the time to the computer's next look whether to hop in (as after a look that did not).
    void SetAIHopLook(f32 seconds) { m_aiHopLook = seconds; }
    f32 GetWallKickTime() const { return m_wallKickTime; }

private:
    /// Whether, knocked off with `toLedge` from his feet to the point inside the ledge, his way
    /// back is the cane hop (see its limits) rather than the saucer.
    bool GetAIHopBack(const tbVector3& toLedge) const;
    /// Whether his way back from there is his air attack pressed at once and a drift with no
    /// float (see its limits).
    bool GetAISwipeBack(const tbVector3& toLedge) const;
    /// Off the arena on a flight whose way back is the hop: presses it, and true while it holds
    /// the buttons itself.
    bool UpdateAIHopBack();
    bool PressAIHop(BattleAIBrain& brain, const btPlayer* target, const BattleAIOpportunity& o, f32 dt);
    bool HoldAIHop(BattleAIBrain& brain, const btPlayer* target, const BattleAIOpportunity& o);
    /// Lets go of down and both ways at once, as a hop given up does.
    void ReleaseAIHopButtons();
    int32 FormCode() const;
    void ApplyFormTuning();
    void RemapAnim();
    void SetMovementConfigurations();
    bool ThrowOnce(const char* node);
    void ThrowCup();
    void ThrowSaucer();
    void ThrowJavelin();
    /// Where the throw pose's hand is, before the screen's wrap.
    tbVector3 HandPoint() const;
    tbVector3 ThrowPoint() const;
    /// Where a teacup begins: the hand, or short of a wall it reaches past.
    tbVector3 CupStart() const;
    void EndAttack();
    void EnterCupToss(int32 previous, bool ground);
    void EnterCupTossAir(int32 previous);
    void EnterDodge();
    void EnterSaucer(bool ground);
    void EnterCaneHop(int32 previous);
    void EnterSlash(int32 previous);
    void EnterSlashAir(int32 previous);
    void EnterJavelinThrow(bool ground);
    void EnterSwap(bool ground);
    void EnterHelmet(bool ground);
    /// The military jump enters its wind-up first.
    void EnterJump(int32 previous);
    void UpdateSlash(f32 dt, f32 t, bool ground);
    void UpdateSlashAir(f32 t, bool ground);
    void UpdateJavelinThrow(f32 dt, f32 t, bool ground);
    void UpdateWindup(f32 dt, f32 t);
    void UpdateThrustSeries(f32 dt, f32 t);
    void UpdateLineUpTaunt(f32 t);
    void UpdateCupToss(f32 dt);
    void UpdateCupTossAir();
    void UpdateDodge(f32 dt);
    void UpdateSaucer(f32 dt);
    void UpdateCaneHop(f32 dt);
    void UpdateSwap(f32 dt);
    void UpdateHelmet(f32 dt);
    void SpawnOrbitHat(int32 kind);
    void RemoveOrbitHats();
    void CentreOrbitHats();
    void ExplodeSaucers();
    void SpawnWallKickSpark();
    void RefreshBuffers();
    void UpdateTauntLoops();
    void ShowParryFlare();
    /// The computer's javelin test: turns toward a stuck javelin in reach and queues the launch
    /// when it can hit from there.
    bool TryJavelinLaunch();
    /// Whether `target` is a hat knight in the fancy form, tossing teacups (the hop's own file
    /// holds these).
    static bool IsAITossingFoe(const tbActor* target);
    /// Whether the computer's cane hop can be carried onto `target`.
    bool IsAIHopTarget(const tbActor* target) const;
    /// Whether a hop the brain chose at `target` is the plan's to hold.
    bool IsAIHopHandedOver(const tbActor* target) const;
    /// Which way across the hopping computer steers (-1 left, 0 neither, 1 right): down just
    /// behind the target, round a surface between; `walled` as `AIHopGoal` gives it.
    int32 AIHopSteer(const BattleAIBrain& brain, const btPlayer& target, bool* walled = nullptr) const;
    /// Where the hop at a tosser steers: just behind it, round a surface in the way. `walled`
    /// (if given) says whether that surface has no way down past it (a wall at its near end, no
    /// room at the other) with the target on ground well below it.
    f32 AIHopGoal(const BattleAIBrain& brain, const btPlayer& target, bool* walled = nullptr) const;
    /// The end the hop rounds, and whether it lies in a wall with no room at the other end.
    struct HopEnd {
        f32 x;
        bool walled;
    };
    /// The end of the surface from `blockLeft` to `blockRight` with its top at `blockTop` (between
    /// his feet at `feet` and a target's at `targetFeet`) the hop rounds: the near one, or the
    /// nearest with room to come down past it.
    HopEnd AIHopRoundEnd(const BattleNavGraph& graph, f32 blockLeft, f32 blockRight, f32 blockTop, f32 feet,
                         f32 targetFeet) const;
    /// Keeps the hop plan's watch; false while the plan rests.
    bool WatchAIHopPlan(const btPlayer* target, f32 dt);
    /// Leaves a bomb to the brain's own strikes between hops; false, as the plan presses nothing.
    bool StandDownForBomb();
    /// Whether `target` has cups out and faces a wall close ahead, its cups bouncing back up the
    /// wall's face.
    bool IsAIWallTosser(const btPlayer& target) const;
    /// Whether the computer hops in at `target` now: by its skill, or from level 5 always at a
    /// wall tosser.
    bool DecideAIHop(const BattleAIBrain& brain, const btPlayer& target, f32 dt);

    bool m_projectileThrown = false;
    int32 m_form = kForm_Fancy;
    int32 m_chainCount = 0;
    f32 m_wallKickTime = 0.0f;
    tbActorRef m_orbitHats[kOrbitHatCount];
    f32 m_orbitSpawnTime = 0.0f;
    int32 m_orbitHatCount = 0;
    int32 m_orbitAttackId = 0;
    tbVector3 m_windupSpriteOffset;
    f32 m_windupShakeTime = 0.0f;
    bool m_windupDone = false;
    int32 m_dodgeCount = 0;
    uint32 m_formHitBits = 0;
    int32 m_victimForm[8] = {};
    mutable f32 m_aiHopTime = 0.0f;
    mutable f32 m_aiSwapTime = 0.0f;
    bool m_aiStartMilitary = false;
    bool m_aiHopPressed = false;
    /// Time left for the computer's jump before a hop to leave the ground.
    f32 m_aiHopJumpTime = 0.0f;
    /// The hop plan's watch: how long it has struck nothing, and the rest it takes then.
    f32 m_aiHopIdle = 0.0f, m_aiHopRest = 0.0f;
    /// Time to the computer's next look whether to hop in.
    f32 m_aiHopLook = 0.0f;
    tbActorRef m_aiHopFoe;
    f32 m_aiHopFoeHealth = 0.0f;
    /// Time left after a computer's hop in which it waits to hop again.
    f32 m_aiHopGap = 0.0f;
    /// Off the arena this flight: whether the hop is his way back (judged once, as he leaves).
    bool m_aiHopBack = false, m_aiHopBackJudged = false, m_aiSwipeBack = false;
    int32 m_aiHopBackDir = 0;
    /// Seconds to the plan's next look for a battle bomb, and whether the last found one.
    f32 m_aiBombLook = 0.0f;
    bool m_aiBombNear = false;
    bool m_swapHadProjectiles = false;
    bool m_parryFlareShown = false;
    tbActorRef m_parryFlare;
    /// The movement block the attribute row gave; the fancy form goes back to it.
    PlayerMovement m_rowMovement;
    tbTween m_moveTween;
};
