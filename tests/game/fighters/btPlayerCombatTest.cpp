// The versus hit rules on two fighters: the hit filter, the damage rule, the knock-back a hit
// becomes, the gems a knock-out drops, the knock-out records and the credit, and another core
// made to strike for a fighter.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "tbRootChildren.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatFlags.h"
#include "effects/EffectHooks.h"
#include "effects/Explosion.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btPlayer.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "game/EffectLinks.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "versus/BattleSettings.h"
#include "GymFighterDef.h"

namespace btPlayerCombatTests {

namespace {

/// A fighter whose protected working values a test may set.
class CombatFighter final : public btPlayer {
public:
    CombatFighter(tbEnv* env, const tbVector3& at, int32 index)
        : btPlayer(env, GymFighterDef(at, 1.0f, TestHero::kBundlePath, index, Attributes())) {}
    static FighterAttributes Attributes() {
        FighterAttributes a;
        a.health = 8;
        return a;
    }
    void SetImmune(bool on) { m_hitImmune = on; }
    void SetInvulnerability(f32 seconds) { m_invulnTime = seconds; }
    void SetProtection(f32 seconds) { m_protectTime = seconds; }
    void StepRecords(f32 step) { UpdateTimedLists(step); }
    void TickCredit() { UpdateKoCredit(); }
    void SetCreditTime(f32 seconds) { m_koCreditTime = seconds; }
};

AttackData Hit(f32 damage, f32 force, const tbVector3& knock, int32 type, int32 owner, uint64 flags = 0,
               int32 subKind = 0) {
    AttackDef def;
    def.m_damage = damage;
    def.m_force = force;
    def.m_knockbackDir = knock;
    def.m_type = type;
    def.m_subKind = subKind;
    def.m_flags = flags;
    AttackData hit(def);
    hit.SetPlayerIndex(owner);
    return hit;
}

constexpr uint64 High(uint32 bits) { return uint64(bits) << 32; }

class btPlayerCombatTest : public ::testing::Test {
protected:
    btPlayerCombatTest() {
        BattleSettings::Reset();
        btPlayer::ResetEffectSerial();
        m_screen.AddFloor();
        for (int32 i = 0; i < 2; ++i) {
            m_fighters[i] = new CombatFighter(&m_screen.Env(), tbVector3(2.0f + 6.0f * f32(i), 3, 0), i);
            m_screen.Env().AddActor(m_fighters[i]);
            m_screen.Env().AddPlayer(m_fighters[i]);
        }
        for (int32 i = 0; i < 60 && !(Victim().IsOnGround() && Hitter().IsOnGround()); ++i) m_screen.Frame();
        // Standing, with the idle state's permissions rather than a landing's.
        for (CombatFighter* f : m_fighters) f->GetState().SetState(btPlayer::kStateIdle, true);
        m_screen.Frame();
    }
    ~btPlayerCombatTest() override {
        g_sessionManager.SetFlag(251, false);
        g_sessionManager.SetFlag(173, false);
        BattleSettings::Reset();
    }
    CombatFighter& Hitter() { return *m_fighters[0]; }
    CombatFighter& Victim() { return *m_fighters[1]; }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame();
    }

    PlayerTestScreen m_screen;
    CombatFighter* m_fighters[2] = {};
};

TEST_F(btPlayerCombatTest, HitFilterRowByRow) {
    const tbVector3 side(1, 0, 0);
    const struct {
        int32 state;
        int32 type;
        uint64 flags;
        bool forceHit, immune, noControl, protectedByTime, onGround;
        uint32 expected;
        const char* why;
    } rows[] = {
        {btPlayer::kStateIdle, 5, 0, false, false, false, false, true, 1, "a plain hit"},
        {btPlayer::kStateIdle, 5, 0, false, true, false, false, true, 0, "immune"},
        {btPlayer::kStateIdle, 5, 0, true, true, false, false, true, 1, "force-hit beats immunity"},
        {btPlayer::kStateBubbleTrapped, 5, 0, false, false, false, false, true, 0, "bubble"},
        {btPlayer::kStateTransform, 5, 0, true, false, false, false, true, 1, "force-hit in the transform"},
        {btPlayer::kStateKOLaunch, 5, 0, true, false, true, false, true, 0, "force-hit goes on in 19"},
        {btPlayer::kStateIdle, 5, 0, false, false, true, false, true, 0, "no control"},
        {btPlayer::kStateIdle, 28, 0, false, false, false, true, true, 1, "a throw ignores protection"},
        {btPlayer::kStateIdle, 47, 0, false, false, false, false, true, 0, "fairy hit outside the fairy form"},
        {btPlayer::kStateParry, 5, 0, false, false, false, false, true, 0x4002, "parried"},
        {btPlayer::kStateParry, 5, 0x400, false, false, false, false, true, 1, "not parryable"},
        {btPlayer::kStateIdle, 51, 0, false, false, false, true, true, 0x41, "a grab"},
        {btPlayer::kStateIdle, 5, High(0x2), false, false, false, true, true, 1, "a stun through protection"},
        {btPlayer::kStateIdle, 5, 0, false, false, false, true, true, 0, "protected"},
        {btPlayer::kStateIdle, 4, 0, false, false, false, false, true, 0x41, "scripted"},
        {btPlayer::kStateIdle, 5, 0x8, false, false, false, false, true, 1, "a down-only hit on the ground"},
        {btPlayer::kStateAir, 5, 0x8, false, false, false, false, false, 0, "a down-only hit in the air"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        CombatFighter& f = Victim();
        f.GetState().ForceState(r.state);
        f.SetForceHit(r.forceHit);
        f.SetImmune(r.immune);
        f.SetHasControl(!r.noControl);
        f.SetInvulnerability(r.protectedByTime ? 1.0f : 0.0f);
        if (!r.onGround) f.GetBody()->ClearContactBits(0xFF);
        EXPECT_EQ(f.GetHitFlags(Hit(1, 20, side, r.type, 0, r.flags)), r.expected);
        if (!r.onGround) m_screen.Frame();
    }
    Victim().SetForceHit(false);
    Victim().SetImmune(false);
    Victim().SetHasControl(true);
    Victim().SetInvulnerability(0.0f);
    // A stunned fighter kept immune by either of its bytes takes nothing.
    Victim().GetState().ForceState(btPlayer::kStateStunned);
    Victim().SetStunImmune(1, true);
    EXPECT_EQ(Victim().GetHitFlags(Hit(1, 20, side, 5, 0)), 0u);
}

TEST_F(btPlayerCombatTest, DamageRule) {
    const struct {
        f32 damage;
        int32 type;
        bool boosted, giantAttacker, giantVictim, practice;
        f32 expected;
        int32 subKind;
    } rows[] = {
        {0.5f, 5, false, false, false, false, 2.0f, 0},  {60.0f, 5, false, false, false, false, 60.0f, 0},
        {0.5f, 5, true, false, false, false, 4.0f, 11},  {1.0f, 55, false, false, false, false, 4.0f, 0},
        {1.0f, 5, false, true, true, false, 2.0f, 0},    {60.0f, 5, false, true, false, false, 120.0f, 0},
        {60.0f, 5, false, false, true, false, 30.0f, 0}, {1.0f, 5, false, false, false, true, 0.1f, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.damage << " type " << r.type);
        Hitter().SetDamageBoostTime(r.boosted ? 5.0f : 0.0f);
        Hitter().SetGiant(r.giantAttacker);
        Victim().SetGiant(r.giantVictim);
        BattleSettings::SetBattleMode(r.practice ? 3 : 0);
        BattleSettings::GetPracticeOptions().infiniteHealth = r.practice;
        AttackData hit = Hit(r.damage, 20, tbVector3(1, 0, 0), r.type, 0);
        Victim().PrepareHit(hit);
        EXPECT_FLOAT_EQ(hit.GetDamage(), r.expected);
        EXPECT_EQ(hit.GetSubKind(), r.subKind);
    }
    // A player's hit on a protected fighter takes nothing; a hazard's still does.
    BattleSettings::SetBattleMode(0);
    Victim().SetGiant(false);
    Hitter().SetGiant(false);
    Victim().SetProtection(1.0f);
    AttackData fromPlayer = Hit(1, 20, tbVector3(1, 0, 0), 5, 0), fromHazard = Hit(1, 20, tbVector3(1, 0, 0), 5, -1);
    Victim().PrepareHit(fromPlayer);
    Victim().PrepareHit(fromHazard);
    EXPECT_EQ(fromPlayer.GetDamage(), 0.0f);
    EXPECT_EQ(fromHazard.GetDamage(), 2.0f);
}

TEST_F(btPlayerCombatTest, KnockbackByForceAndType) {
    const struct {
        f32 force;
        int32 type;
        int32 owner;
        f32 stun;
    } rows[] = {{33, 5, 0, 0.7f},  {34, 5, 0, 0.8667f}, {50, 5, 0, 1.0f},  {40, 2, 0, 0.5333f}, {40, 44, 0, 0.6667f},
                {40, 60, 0, 0.7f}, {40, 7, 0, 0.5333f}, {40, 55, 0, 0.7f}, {40, 19, 0, 0.7f},   {40, 5, -1, 0.5333f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "force " << r.force << " type " << r.type);
        Victim().ApplyKnockback(Hit(1, r.force, tbVector3(0.5f, 0.5f, 0), r.type, r.owner), false);
        EXPECT_NEAR(Victim().GetHitStunTime(), r.stun, 1e-4f);
        EXPECT_NEAR(Victim().GetRecoveryWindow(), r.stun + 0.6667f, 1e-4f);
        EXPECT_TRUE(Victim().IsLaunched());
    }
    // A player's hit never throws faster than 52 before the session's multipliers...
    Victim().ApplyKnockback(Hit(1, 200, tbVector3(1.0f, 1.0f, 0), 5, 0), true);
    tbVector3 v = tbPhysicsUtils::GetBodyVelocity(Victim().GetBody());
    EXPECT_FLOAT_EQ(v.x, 52.0f);
    EXPECT_FLOAT_EQ(v.y, 52.0f);
    // ...and under session flag 173 at least 25 sideways.
    g_sessionManager.SetFlag(173, true);
    Victim().ApplyKnockback(Hit(1, 20, tbVector3(0.1f, 1.0f, 0), 5, 0), true);
    v = tbPhysicsUtils::GetBodyVelocity(Victim().GetBody());
    EXPECT_FLOAT_EQ(v.x, 25.0f);
    EXPECT_FLOAT_EQ(v.y, 25.0f);
    EXPECT_NEAR(Victim().GetHitStunTime(), 1.2f, 1e-4f);
}

TEST_F(btPlayerCombatTest, DownwardHitOnAStandingFighterSlidesIt) {
    ASSERT_TRUE(Victim().IsOnGround());
    AttackData hit = Hit(1, 34, tbVector3(0, -1, 0), 5, 0);
    hit.SetOrigin(Victim().GetPosition() - tbVector3(2, 0, 0));
    Victim().ApplyKnockback(hit, false);
    // The origin lies left: pushed right at force + 5.
    EXPECT_FLOAT_EQ(Victim().GetKnockback().GetSpeed(), 39.0f);
    EXPECT_NEAR(Victim().GetHitStunTime(), 0.8667f, 1e-4f);
}

TEST_F(btPlayerCombatTest, GemDropsByTeamScore) {
    const struct {
        int32 gems;
        bool all;
        int32 dropped;
    } rows[] = {{0, false, 0},  {5, false, 1},  {6, false, 2},  {15, false, 2}, {16, false, 3},
                {25, false, 3}, {26, false, 4}, {26, true, 26}, {0, true, 0}};
    for (const auto& r : rows) EXPECT_EQ(btPlayer::GemDropCountFor(r.gems, r.all), r.dropped) << r.gems << " " << r.all;
}

TEST_F(btPlayerCombatTest, KnockOutRecordIsFoundAboutTheTimeItWasMade) {
    Hitter().RecordDamageDealt(&Victim(), nullptr);
    EXPECT_EQ(Hitter().GetKoCount(), 1);
    EXPECT_EQ(Victim().GetKillerSerial(), 1);
    EXPECT_EQ(Victim().GetKiller(), 0);
    ASSERT_EQ(Hitter().GetEffectEntryCount(), 1);
    // The base never marks its records active; a battle manager's question needs an active one.
    EXPECT_FALSE(Hitter().WasRecordedAbout(false, false, 0.0f));
}

/// A fighter whose knock-out records count, as a fighter with a linked effect has them.
class RecordingFighter final : public btPlayer {
public:
    RecordingFighter(tbEnv* env, int32 index)
        : btPlayer(env, GymFighterDef(tbVector3(20, 3, 0), 1.0f, TestHero::kBundlePath, index)) {}
    bool IsEffectRecordActive(const btPlayer*, const AttackData*) const override { return true; }
    void StepRecords(f32 step) { UpdateTimedLists(step); }
};

TEST_F(btPlayerCombatTest, WasRecordedAboutWithinHalfASecond) {
    auto* fighter = new RecordingFighter(&m_screen.Env(), 2);
    m_screen.Env().AddActor(fighter);
    fighter->RecordDamageDealt(&Victim(), nullptr);
    fighter->AddLinkedRecord(Victim().GetKillerSerial());
    fighter->AddLinkedRecordPair(Victim().GetKillerSerial());
    const struct {
        f32 age;
        bool found;
    } rows[] = {{1.4f, false}, {1.6f, true}, {2.4f, true}, {2.6f, false}};
    f32 aged = 0.0f;
    for (const auto& r : rows) {
        fighter->StepRecords(r.age - aged);
        aged = r.age;
        EXPECT_EQ(fighter->WasRecordedAbout(false, false, 2.0f), r.found) << r.age;
        EXPECT_EQ(fighter->WasRecordedAbout(true, false, 2.0f), r.found) << "linked " << r.age;
        EXPECT_EQ(fighter->WasRecordedAbout(false, true, 2.0f), r.found) << "pair " << r.age;
    }
    fighter->StepRecords(8.0f);
    EXPECT_EQ(fighter->GetEffectEntryCount(), 0) << "a record lasts 10 s";
}

TEST_F(btPlayerCombatTest, HitCreditsTheAttackerAndOutOfRangeOwnersCountAsNone) {
    Victim().GetCombat().ReceiveHit(Hit(1, 20, tbVector3(0.5f, 0.5f, 0), 5, 0), 0);
    EXPECT_EQ(Victim().GetLastAttacker(), 0);
    EXPECT_EQ(Victim().GetKoCreditPlayer(), 0);
    EXPECT_FLOAT_EQ(Victim().GetKoCreditTime(), 6.0f);
    EXPECT_FLOAT_EQ(Hitter().GetDamageDealt(), 2.0f);
    EXPECT_EQ(Victim().GetHitsTaken(), 1);
    // An owner index past the slots names nobody: no credit, no read past the players.
    for (int32 owner : {8, 1000, -7}) {
        Victim().GetState().ForceState(btPlayer::kStateIdle);
        Victim().GetCombat().ClearInvulnerable();
        Victim().SetInvulnerability(0.0f);
        Victim().GetCombat().ReceiveHit(Hit(1, 20, tbVector3(0.5f, 0.5f, 0), 5, owner), 0);
        EXPECT_EQ(Victim().GetKoCreditPlayer(), -1) << owner;
        EXPECT_EQ(Victim().GetLastAttacker(), -1) << owner;
    }
}

TEST_F(btPlayerCombatTest, HazardKnockOutCreditsTheLastHitterUntilItLandsLate) {
    // Hit by player 0, then knocked out by a hazard 5 s later: player 0 scores it.
    Victim().SetLastAttacker(0, nullptr);
    Victim().SetCreditTime(1.0f);
    Victim().GetCombat().SetHealth(1.0f);
    Victim().GetCombat().ReceiveHit(Hit(100, 20, tbVector3(0.5f, 0.5f, 0), 5, -1), 0);
    EXPECT_EQ(Hitter().GetKoCount(), 1);
    EXPECT_EQ(Victim().GetKiller(), 0);
    EXPECT_EQ(Victim().GetState().GetPendingState(), btPlayer::kStateKOLaunch);

    // Landing with under 4 s of credit left drops it: a later hazard knock-out is nobody's.
    CombatFighter& other = Hitter();
    other.SetKoCreditByte(true);
    other.SetLastAttacker(1, nullptr);
    other.SetCreditTime(3.9f);
    ASSERT_TRUE(other.IsOnGround());
    other.TickCredit();
    EXPECT_EQ(other.GetKoCreditPlayer(), -1);
    other.GetCombat().SetHealth(1.0f);
    other.GetCombat().ReceiveHit(Hit(100, 20, tbVector3(0.5f, 0.5f, 0), 5, -1), 0);
    EXPECT_EQ(Victim().GetKoCount(), 0);
    EXPECT_EQ(other.GetKiller(), -1);
}

TEST_F(btPlayerCombatTest, ModifyCombatCoreMakesACoreStrikeForTheFighter) {
    // Another actor's core (here a third fighter's, not in the screen's table) acts for player 0.
    auto* thrown = new CombatFighter(&m_screen.Env(), tbVector3(30, 3, 0), 3);
    m_screen.Env().AddActor(thrown);
    CombatCore& core = thrown->GetCombat();
    for (bool team : {false, true}) {
        SCOPED_TRACE(team);
        core.SetAttackMask(kCombatMask_Heroes);
        core.SetDefenseMask(0);
        Hitter().ModifyCombatCore(&core, team, false);
        EXPECT_EQ(core.GetAttackPlayerIndex(), 0);
        EXPECT_EQ(core.GetAttackMask(), kCombatMask_Heroes | kCombatMask_Enemies | Hitter().GetAttackMask());
        EXPECT_EQ(core.GetDefenseMask(), team ? Hitter().GetTeamMask() : 0u);
        Hitter().ModifyCombatCore(&core, team, true);
        EXPECT_EQ(core.GetAttackMask() & kCombatMask_Heroes, 0u) << "the hero bit is dropped";
    }
    // The effects' hook finds the fighter by its index; an index without one changes nothing.
    const EffectHooks saved = EffectHooks::Get();
    EffectLinks::Install();
    ASSERT_NE(EffectHooks::Get().modifyCombatCore, nullptr);
    EXPECT_TRUE(EffectHooks::Get().modifyCombatCore(&m_screen.Env(), 1, &core));
    EXPECT_EQ(core.GetAttackPlayerIndex(), 1);
    EXPECT_FALSE(EffectHooks::Get().modifyCombatCore(&m_screen.Env(), 5, &core));
    EXPECT_FALSE(EffectHooks::Get().modifyCombatCore(&m_screen.Env(), 99, &core));
    EXPECT_EQ(core.GetAttackPlayerIndex(), 1);
    // An explosion made for fighter 1 strikes as fighter 1, with its team's bits.
    Explosion::SpawnRing(&m_screen.Env(), tbVector3(10, 5, 0), 5, tbVector3(10, 5, 0), 1, 0);
    const std::vector<Explosion*> blasts = tbRootChildren::LiveOfType<Explosion>(m_screen.Env(), Explosion::kTypeKey);
    ASSERT_FALSE(blasts.empty());
    for (Explosion* blast : blasts) {
        EXPECT_EQ(blast->GetCombat().GetAttackPlayerIndex(), 1);
        EXPECT_EQ(blast->GetCombat().GetAttackMask() & Victim().GetAttackMask(), Victim().GetAttackMask());
    }
    EffectHooks::Get() = saved;
}

TEST_F(btPlayerCombatTest, LandedHitRecoilsAndTheDefaultFighterSoftensIt) {
    auto* plain = new btDefaultFighter(&m_screen.Env(), GymFighterDef(tbVector3(14, 3, 0), 1.0f, TestHero::kBundlePath,
                                                                      2, CombatFighter::Attributes()));
    m_screen.Env().AddActor(plain);
    m_screen.Frame();
    ASSERT_TRUE(plain->IsFacingRight());
    const struct {
        uint32 permissions;
        uint32 flags;
        f32 speed;
    } rows[] = {{0x800000, 0x8, -30.0f},
                {0x804000, 0x8, -18.0f},
                {0x800000, 0x4, -15.0f * 0.7f},
                {0x804000, 0x4, -15.0f * 0.7f * 0.6f},
                {0x0, 0x8, 0.0f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.permissions << " " << r.flags);
        plain->GetKnockback().Start(0.0f, 0.0f, 0.0f);
        plain->GetFlags().SetFlagWord(r.permissions);
        plain->OnAttackLanded(&Victim().GetCombat(), r.flags);
        EXPECT_NEAR(plain->GetKnockback().GetSpeed(), r.speed, 1e-4f);
    }
}

}  // namespace

}  // namespace btPlayerCombatTests
