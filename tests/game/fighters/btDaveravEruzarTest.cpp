// The reaper fighter on a plain floor: his action requests, the battle AI's block reasons, the
// sickle palettes, the dash-slash target search and the dash itself, the hover, the wall climb
// with its wall jump, and the speed he carries out of them.
#include <cstdio>

#include <gtest/gtest.h>
#include <SDL.h>

#include "PlayerTestScreen.h"
#include "SampleBundleCache.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "effects/AnimEffect.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btDaveravEruzar.h"
#include "fighters/btDefaultFighter.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "input/tbInput.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "tbSampleBattleGym.h"
#include "tbSampleEffects.h"
#include "tbSampleReaperFighter.h"
#include "tbStringTableWriter.h"
#include "tbToolFiles.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleCostumeTable.h"
#include "versus/BattleSettings.h"
#include "GymFighterDef.h"

namespace btDaveravEruzarTests {

namespace {

bool WriteReaperData(const std::string& folder, std::string* error) {
    return tbSampleReaperFighter::Write(folder, error) && tbSampleEffects::Write(folder, error) &&
           tbToolFiles::Write(folder + "/" + tbSampleBattleGym::kFighterBundle, tbSampleBattleGym::FighterBundle(),
                              error);
}

class btDaveravEruzarTest : public ::testing::Test {
protected:
    btDaveravEruzarTest() {
        BattleSettings::Reset();
        std::string error;
        EXPECT_TRUE(SampleBundleCache::Write(&WriteReaperData, ".", &error)) << error;
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
        g_saveRecord.uRelicInputType = ~0u;
        m_screen.AddFloor();
    }
    ~btDaveravEruzarTest() override {
        for (SDL_Scancode key : {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_K})
            Key(key, false);
        BattleSettings::Reset();
    }

    btDaveravEruzar* AddReaper(const tbVector3& at = tbVector3(0, 1, 0), int32 palette = 0) {
        auto* reaper = new btDaveravEruzar(
            &m_screen.Env(), GymFighterDef(at, 1.0f, tbSampleReaperFighter::kBundle, 0, FighterAttributes(), palette));
        m_screen.Env().AddActor(reaper);
        return reaper;
    }
    btDaveravEruzar* StandingReaper(const tbVector3& at = tbVector3(0, 1, 0)) {
        btDaveravEruzar* reaper = AddReaper(at);
        for (int32 i = 0; i < 60 && !reaper->IsOnGround(); ++i) Frame();
        Enter(reaper, btPlayer::kStateIdle);
        return reaper;
    }
    /// A reaper high in the air, falling.
    btDaveravEruzar* FlyingReaper(const tbVector3& at = tbVector3(0, 20, 0)) {
        btDaveravEruzar* reaper = AddReaper(at);
        Frame();
        Enter(reaper, btPlayer::kStateAir);
        return reaper;
    }
    /// A default fighter of another player index standing as a dash-slash target; its defence
    /// answers the team bits given (the reaper's own team is 1).
    btDefaultFighter* AddTarget(const tbVector3& at, int32 index = 1, uint32 defence = 2) {
        auto* target =
            new btDefaultFighter(&m_screen.Env(), GymFighterDef(at, -1.0f, tbSampleBattleGym::kFighterBundle, index));
        m_screen.Env().AddActor(target);
        Frame();
        Enter(target, btPlayer::kStateAir);
        target->GetCombat().SetDefenseMask(defence);
        return target;
    }
    void AddBlock(const tbVector3& at, const tbVector3& half, uint32 category = kPhysCategory_Level) {
        m_screen.AddBlock(at, half, category);
    }
    /// Holds both in place for a frame so that their boxes are current, then searches from
    /// exactly where the reaper was put.
    void SearchFrom(btDaveravEruzar* reaper, const tbVector3& at, btPlayer* target, const tbVector3& targetAt) {
        for (int32 i = 0; i < 2; ++i) {
            reaper->SetPosition(at);
            tbPhysicsUtils::SetBodyVelocity(reaper->GetBody(), tbVector3());
            target->SetPosition(targetAt);
            tbPhysicsUtils::SetBodyVelocity(target->GetBody(), tbVector3());
            Frame();
        }
        reaper->SetPosition(at);
        reaper->SearchDashSlashTarget();
    }
    /// Arms the dash slash at `target`, `offset` from the reaper, and presses attack.
    void DashAt(btDaveravEruzar* reaper, const tbVector3& at, btPlayer* target, const tbVector3& offset) {
        SearchFrom(reaper, at, target, at + offset);
        ASSERT_TRUE(reaper->IsDashSlashArmed());
        ASSERT_TRUE(reaper->RequestAction(btPlayer::kAction_Attack));
        EXPECT_EQ(reaper->GetState().GetPendingState(), btDaveravEruzar::kStateDashSlash);
    }
    void Enter(btPlayer* fighter, int32 state) {
        fighter->GetState().SetState(state, true);
        Frame();
    }
    void Key(SDL_Scancode key, bool down) { m_screen.Input().Key(key, down); }
    void Frame() {
        m_screen.Input().Frame();
        m_screen.Frame();
    }
    template <typename Fn>
    int32 FramesUntil(int32 limit, Fn done) {
        int32 frames = 0;
        while (!done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    static int32 State(const btPlayer* fighter) { return fighter->GetState().GetState(); }
    static f32 SpeedY(const btPlayer* fighter) { return fighter->GetBodyVelocity().y; }

    PlayerTestScreen m_screen;
};

TEST(btDaveravEruzarTables, SicklePaletteByPaletteAndCostume) {
    const struct {
        int32 palette;
        bool alt;
        int32 sickle;
    } cases[] = {{826, false, 1251},  {828, false, 1253},  {903, false, 1260},  {904, false, 1255}, {909, false, 1263},
                 {1111, false, 1128}, {1327, false, 1246}, {1329, false, 1249}, {1330, true, 1250}, {391, false, 418},
                 {391, true, 1247},   {1328, false, 1247}, {1328, true, 1248},  {0, false, 418},    {5000, true, 418}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.palette);
        EXPECT_EQ(btDaveravEruzar::SicklePalette(c.palette, c.alt), c.sickle);
    }
}

TEST(btDaveravEruzarTables, CarryFadesFasterWhenBrakedAndHandsOverAtRunSpeed) {
    // From a wall jump's 15.0 to a run speed of 9.0: 6.5 a second, or 8.5 while held back.
    for (const bool braking : {false, true}) {
        SCOPED_TRACE(braking);
        f32 carry = -btDaveravEruzar::kWallJumpCarry;
        bool handedOver = false;
        int32 frames = 0;
        while (!handedOver && frames < 600) {
            carry = btDaveravEruzar::StepCarry(carry, PlayerTestScreen::kStep, braking, 9.0f, &handedOver);
            ++frames;
            if (!handedOver) {
                EXPECT_LT(carry, 0.0f) << "the carry never passes 0";
            }
        }
        EXPECT_EQ(carry, 0.0f);
        const f32 rate = braking ? 8.5f : 6.5f;
        EXPECT_NEAR(frames * PlayerTestScreen::kStep, 6.0f / rate, 2.0f * PlayerTestScreen::kStep);
    }
    bool handedOver = true;
    EXPECT_EQ(btDaveravEruzar::StepCarry(0.0f, 1.0f, true, 9.0f, &handedOver), 0.0f);
    EXPECT_FALSE(handedOver) << "nothing carried hands nothing over";
}

TEST_F(btDaveravEruzarTest, ActionRequestsByKindPlaceTargetAndSickle) {
    btDaveravEruzar* reaper = StandingReaper();
    EXPECT_TRUE(reaper->RequestAction(btPlayer::kAction_Attack));
    EXPECT_EQ(reaper->GetState().GetPendingState(), btDaveravEruzar::kStateSlash);
    EXPECT_TRUE(reaper->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(reaper->GetState().GetPendingState(), btDaveravEruzar::kStateSickleThrow);
    // A sickle is thrown on the "projectile" frame; while it flies special only freezes him.
    Enter(reaper, btDaveravEruzar::kStateSickleThrow);
    ASSERT_LT(FramesUntil(30, [&] { return reaper->GetSickle() != nullptr; }), 30);
    EXPECT_GT(reaper->GetSickle()->GetPosition().x, reaper->GetPosition().x - 0.5f);
    EXPECT_NE(reaper->GetMoveBlockReason(2), 0) << "the sickle row waits for the sickle";
    reaper->RequestAction(btPlayer::kAction_Special);
    EXPECT_EQ(reaper->GetState().GetPendingState(), btDaveravEruzar::kStateSickleBlocked);
    Frame();
    EXPECT_EQ(State(reaper), btDaveravEruzar::kStateSickleBlocked);
    ASSERT_LT(FramesUntil(60, [&] { return State(reaper) != btDaveravEruzar::kStateSickleBlocked; }), 60);
    tbActorRef sickle(reaper->GetSickle());
    ASSERT_LT(FramesUntil(400, [&] { return sickle.Get() == nullptr; }), 400) << "the sickle comes back or drops";
    reaper->RequestAction(btPlayer::kAction_Special);
    EXPECT_EQ(reaper->GetState().GetPendingState(), btDaveravEruzar::kStateSickleThrow) << "a new one can be thrown";
}

TEST_F(btDaveravEruzarTest, TargetSearchReachAndPreference) {
    btDaveravEruzar* reaper = FlyingReaper();
    const tbVector3 at(0.0f, 20.0f, 0.0f);
    btDefaultFighter* target = AddTarget(at + tbVector3(12.0f, 0.0f, 0.0f));
    // The target's box centre: the fighter's position is the middle of its body box.
    const struct {
        const char* what;
        tbVector3 offset;
        bool armed;
        bool up;
    } cases[] = {{"the end of the up diagonal", {8.8f, 6.6f, 0.0f}, true, true},
                 {"on the down diagonal", {6.0f, -4.5f, 0.0f}, true, false},
                 {"level in front aims up", {4.0f, 0.0f, 0.0f}, true, true},
                 {"behind", {-4.0f, 0.0f, 0.0f}, false, false},
                 {"beyond the reach", {14.0f, 10.5f, 0.0f}, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SearchFrom(reaper, at, target, at + c.offset);
        EXPECT_EQ(reaper->IsDashSlashArmed(), c.armed);
        if (c.armed) {
            EXPECT_EQ(reaper->IsAimUp(), c.up);
            EXPECT_NEAR(reaper->GetTargetPoint().x, at.x + c.offset.x, 0.01f);
            EXPECT_GT(reaper->GetAimFacing(), 0.0f);
        }
        // Let a lost target's grace run out before the next case.
        for (int32 i = 0; i < 3; ++i) reaper->SearchDashSlashTarget();
    }
}

TEST_F(btDaveravEruzarTest, ALostTargetStaysArmedForAMomentOnly) {
    btDaveravEruzar* reaper = FlyingReaper();
    const tbVector3 at(0.0f, 20.0f, 0.0f);
    btDefaultFighter* target = AddTarget(at + tbVector3(4.0f, 3.0f, 0.0f));
    SearchFrom(reaper, at, target, at + tbVector3(4.0f, 3.0f, 0.0f));
    ASSERT_TRUE(reaper->IsDashSlashArmed());
    // The reaper drifts on: the target is out of reach from here, but only just lost.
    reaper->SetPosition(at + tbVector3(-20.0f, 0.0f, 0.0f));
    reaper->SearchDashSlashTarget();
    EXPECT_TRUE(reaper->IsDashSlashArmed()) << "kept for 1/30 s";
    EXPECT_TRUE(reaper->IsSnapPending());
    EXPECT_NEAR(reaper->GetTargetPoint().x, at.x + 4.0f, 0.01f);
    reaper->SearchDashSlashTarget();
    reaper->SearchDashSlashTarget();
    EXPECT_FALSE(reaper->IsDashSlashArmed()) << "the grace has run out";
    EXPECT_FALSE(reaper->IsSnapPending());
}

TEST_F(btDaveravEruzarTest, AWallOnTheDiagonalClipsTheReachAndTeamMatesAreSkipped) {
    btDaveravEruzar* reaper = FlyingReaper();
    const tbVector3 at(0.0f, 20.0f, 0.0f);
    btDefaultFighter* target = AddTarget(at + tbVector3(8.8f, 6.6f, 0.0f));
    AddBlock(at + tbVector3(3.0f, 4.0f, 0.0f), tbVector3(0.5f, 1.5f, 1.0f));
    SearchFrom(reaper, at, target, at + tbVector3(8.8f, 6.6f, 0.0f));
    EXPECT_FALSE(reaper->IsDashSlashArmed()) << "behind a wall";
    for (int32 i = 0; i < 3; ++i) reaper->SearchDashSlashTarget();
    // In the open, a team mate is never a target.
    btDefaultFighter* mate = AddTarget(at + tbVector3(-6.0f, -4.5f, 0.0f), 0, reaper->GetTeamMask());
    reaper->FlipFacing();
    SearchFrom(reaper, at, mate, at + tbVector3(-6.0f, -4.5f, 0.0f));
    ASSERT_EQ(mate->GetTeamMask(), reaper->GetTeamMask());
    EXPECT_FALSE(reaper->IsDashSlashArmed());
}

TEST_F(btDaveravEruzarTest, AirAttackWithATargetDashesAndMissingCarriesSpeedOut) {
    btDaveravEruzar* reaper = FlyingReaper();
    const tbVector3 at(0.0f, 20.0f, 0.0f);
    btDefaultFighter* target = AddTarget(at + tbVector3(8.8f, 6.6f, 0.0f));
    ASSERT_NO_FATAL_FAILURE(DashAt(reaper, at, target, tbVector3(8.8f, 6.6f, 0.0f)));
    // Take the target away so the dash meets nothing.
    target->SetPosition(tbVector3(-40.0f, -40.0f, 0.0f));
    Frame();
    ASSERT_EQ(State(reaper), btDaveravEruzar::kStateDashSlash);
    EXPECT_NEAR(reaper->GetDashDir().y, 0.75f, 1e-5f);
    f32 t = PlayerTestScreen::kStep;
    f32 fastest = 0.0f;
    while (State(reaper) == btDaveravEruzar::kStateDashSlash && t < 1.0f) {
        const tbVector3 v = reaper->GetBodyVelocity();
        if (t < btDaveravEruzar::kDashWindUp - 0.001f) {
            EXPECT_EQ(v.x, 0.0f) << "still during the wind-up at " << t;
        }
        fastest = std::max(fastest, v.x);
        Frame();
        t += PlayerTestScreen::kStep;
    }
    EXPECT_NEAR(fastest, 36.0f, 0.01f);
    EXPECT_NEAR(t, btDaveravEruzar::kDashFastUntil + btDaveravEruzar::kDashTweenTime, 3.0f * PlayerTestScreen::kStep);
    EXPECT_EQ(State(reaper), btPlayer::kStateAir);
    EXPECT_GT(reaper->GetCarrySpeed(), 11.0f) << "12.5 carried, fading";
    EXPECT_FALSE(reaper->IsDashSlashArmed());
}

TEST_F(btDaveravEruzarTest, AStrikingDashFreezesThenSpinsUpAndBack) {
    btDaveravEruzar* reaper = FlyingReaper();
    const tbVector3 at(0.0f, 20.0f, 0.0f);
    btDefaultFighter* target = AddTarget(at + tbVector3(4.0f, 3.0f, 0.0f));
    ASSERT_NO_FATAL_FAILURE(DashAt(reaper, at, target, tbVector3(4.0f, 3.0f, 0.0f)));
    int32 frozen = 0;
    for (int32 i = 0; i < 60 && State(reaper) != btDaveravEruzar::kStateDashSlashSpin; ++i) {
        target->SetPosition(at + tbVector3(4.0f, 3.0f, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(target->GetBody(), tbVector3());
        Frame();
        const tbVector3 v = reaper->GetBodyVelocity();
        if (State(reaper) == btDaveravEruzar::kStateDashSlash && reaper->GetState().GetTimeInState() > 0.14f &&
            v.x == 0.0f && v.y == 0.0f)
            ++frozen;
    }
    ASSERT_EQ(State(reaper), btDaveravEruzar::kStateDashSlashSpin) << "the dash struck";
    EXPECT_NEAR(frozen * PlayerTestScreen::kStep, btDaveravEruzar::kHitStopTime, 2.0f * PlayerTestScreen::kStep);
    EXPECT_GT(SpeedY(reaper), 15.0f) << "it spins up at 18.0";
    EXPECT_FALSE(reaper->GetCeilingStop()) << "the spin slides along a ceiling";
    const f32 startX = reaper->GetPosition().x;
    const int32 spun = FramesUntil(60, [&] { return State(reaper) != btDaveravEruzar::kStateDashSlashSpin; });
    EXPECT_NEAR((spun + 1) * PlayerTestScreen::kStep, btDaveravEruzar::kSpinTime, 2.0f * PlayerTestScreen::kStep);
    EXPECT_EQ(State(reaper), btPlayer::kStateAir);
    EXPECT_TRUE(reaper->GetCeilingStop()) << "and stops at one again once it is over";
    EXPECT_LT(reaper->GetPosition().x, startX) << "it drifts back against its facing";
}

TEST_F(btDaveravEruzarTest, ADownDashThatLandsLeavesNoSpeedBehindSoHeRunsBackAtOnce) {
    btDaveravEruzar* reaper = FlyingReaper(tbVector3(0.0f, 5.5f, 0.0f));
    const tbVector3 at(0.0f, 5.5f, 0.0f);
    btDefaultFighter* target = AddTarget(at + tbVector3(5.0f, -4.0f, 0.0f));
    ASSERT_NO_FATAL_FAILURE(DashAt(reaper, at, target, tbVector3(5.0f, -4.0f, 0.0f)));
    target->SetPosition(tbVector3(-40.0f, 40.0f, 0.0f));
    Frame();
    ASSERT_EQ(State(reaper), btDaveravEruzar::kStateDashSlash);
    EXPECT_FALSE(reaper->IsAimUp());
    FramesUntil(60, [&] { return State(reaper) != btDaveravEruzar::kStateDashSlash; });
    EXPECT_EQ(State(reaper), btDaveravEruzar::kStateDashSlashLand);
    FramesUntil(60, [&] { return State(reaper) != btDaveravEruzar::kStateDashSlashLand; });
    ASSERT_TRUE(reaper->IsOnGround());
    EXPECT_EQ(reaper->GetBodyVelocity().x, 0.0f) << "the dash's speed ends with the dash";
    // Held back the way he came, he runs that way (the dash's speed left on would carry him on
    // forward, or hold him against a wall there).
    const f32 startX = reaper->GetPosition().x;
    Key(SDL_SCANCODE_LEFT, true);
    FramesUntil(60, [&] { return reaper->GetPosition().x < startX - 2.0f; });
    EXPECT_LT(reaper->GetPosition().x, startX - 2.0f) << "a second of holding left moved him from " << startX;
    EXPECT_EQ(State(reaper), btPlayer::kStateRun);
}

TEST_F(btDaveravEruzarTest, ADashSlashOverAPitMarksItsVictimForTheKnockOut) {
    // Beyond the floor's end only a pit (category 0x20) lies below.
    AddBlock(tbVector3(200.0f, 0.0f, 0.0f), tbVector3(5.0f, 0.5f, 1.0f), 0x20);
    btDaveravEruzar* reaper = AddReaper(tbVector3(200.0f, 6.0f, 0.0f));
    btDaveravEruzar* overFloor = AddReaper(tbVector3(0.0f, 6.0f, 0.0f));
    btDefaultFighter* victim = AddTarget(tbVector3(-30.0f, 6.0f, 0.0f), 3);
    Frame();
    AttackData dash(AttackDef{1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 3, 27, 0.0f, 1.0f, 0});
    AttackData slash(AttackDef{1.0f, 20.0f, {0.3f, 1.35f, 0.0f}, 0, 26, 0.0f, 1.0f, 0});
    overFloor->OnVictimHit(victim, &dash);
    EXPECT_EQ(overFloor->GetPitVictim(3), nullptr) << "the floor, not a pit, is below";
    reaper->OnVictimHit(victim, &dash);
    EXPECT_EQ(reaper->GetPitVictim(3), victim);
    EXPECT_TRUE(reaper->IsEffectRecordActive(victim, nullptr));
    reaper->OnVictimHit(victim, &slash);
    EXPECT_EQ(reaper->GetPitVictim(3), nullptr) << "any other hit clears the mark";
    // A victim that leaves the match is never read through a stale pointer.
    reaper->OnVictimHit(victim, &dash);
    victim->SetFlag(tbActor::kFlag_DestroyPending);
    Frame();
    Frame();
    EXPECT_EQ(reaper->GetPitVictim(3), nullptr);
}

TEST_F(btDaveravEruzarTest, AKnockedOutReaperLeavesHisCloakOnceAndFalls) {
    // Chosen on his slot, as in a match, with the select screen's icon named for him: the cloak
    // still comes from his own art, which alone holds it.
    std::string error;
    tbStringTableWriter entries({BattleCharacterTable::kIconColumn});
    for (const char* row : {"ENTRY_1", "ENTRY_2", "ENTRY_3"})
        ASSERT_TRUE(entries.AddRow(row, {tbSampleBattleGym::kFighterBundle}, &error)) << error;
    ASSERT_TRUE(tbToolFiles::Write(BattleCharacterTable::kEntryTable, entries.BuildTable(), &error)) << error;
    BattleCharacterTable::Release();
    BattleSettings::GetSlot(0)->character = 2;
    btDaveravEruzar* reaper = FlyingReaper();
    const auto cloaks = [&] {
        tbActor* found[256] = {};
        const uint32 n = m_screen.Env().FindActorsByType(256, found, AnimEffect::kTypeKey);
        int32 count = 0;
        for (uint32 i = 0; i < n; ++i) {
            const auto* effect = dynamic_cast<const AnimEffect*>(found[i]);
            if (effect && effect->GetAnim() && effect->GetAnim()->IsPlaying("deathCloak")) ++count;
        }
        return count;
    };
    Enter(reaper, btPlayer::kStateKOAir);
    ASSERT_LT(FramesUntil(60, [&] { return reaper->GetAnim()->IsPlaying("deathFall"); }), 60);
    EXPECT_EQ(cloaks(), 1);
    for (int32 i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(cloaks(), 1) << "one cloak per fall";
    std::remove(BattleCharacterTable::kEntryTable);
    BattleCharacterTable::Release();
}

TEST_F(btDaveravEruzarTest, InHisSecondCostumeHeKeepsHisCloakAndGlowsInItsArt) {
    btDaveravEruzar* usual = AddReaper(tbVector3(-20, 20, 0));
    BattleSettings::GetSlot(0)->character = 2;
    ASSERT_TRUE(BattleSettings::SetSlotCostume(0, BattleCostumeTable::kCostume_ReaperJ));
    btDaveravEruzar* reaper = FlyingReaper();
    ASSERT_TRUE(reaper->GetGlowTip() && usual->GetGlowTip());
    EXPECT_NE(reaper->GetGlowTip()->GetBundle(), usual->GetGlowTip()->GetBundle());
    usual->SetFlag(tbActor::kFlag_DestroyPending);
    Enter(reaper, btPlayer::kStateKOAir);
    ASSERT_LT(FramesUntil(60, [&] { return reaper->GetAnim()->IsPlaying("deathFall"); }), 60);
    tbActor* found[256] = {};
    const uint32 n = m_screen.Env().FindActorsByType(256, found, AnimEffect::kTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        const auto* effect = dynamic_cast<const AnimEffect*>(found[i]);
        EXPECT_FALSE(effect && effect->GetAnim() && effect->GetAnim()->IsPlaying("deathCloak"));
    }
}

TEST_F(btDaveravEruzarTest, OnTheGroundAttackIsTheSlashEvenWithATarget) {
    btDaveravEruzar* reaper = StandingReaper();
    btDefaultFighter* target = AddTarget(reaper->GetPosition() + tbVector3(4.0f, 3.0f, 0.0f));
    target->GetBody()->SetGravityScale(0.0f);
    Frame();
    reaper->SearchDashSlashTarget();
    EXPECT_TRUE(reaper->RequestAction(btPlayer::kAction_Attack));
    EXPECT_EQ(reaper->GetState().GetPendingState(), btDaveravEruzar::kStateSlash);
    EXPECT_EQ(reaper->GetMoveBlockReason(1), reaper->GetFlags().HasAnyFlag(btPlayer::kAllow_Jump) ? 2 : 5)
        << "on the ground the dash-slash row waits for a jump";
}

TEST_F(btDaveravEruzarTest, AJumpInTheAirIsTheHover) {
    btDaveravEruzar* reaper = AddReaper(tbVector3(0, 20, 0));
    PlayerMovement movement = reaper->GetMovement();
    movement.airJumps = 1.0f;
    reaper->SetMovement(movement);
    Frame();
    Enter(reaper, btPlayer::kStateAir);
    Key(SDL_SCANCODE_K, true);
    ASSERT_LT(FramesUntil(10, [&] { return State(reaper) == btDaveravEruzar::kStateFly; }), 10);
    EXPECT_GT(SpeedY(reaper), 15.0f) << "it starts near 19.0";
    f32 t = 0.0f;
    f32 last = SpeedY(reaper);
    while (State(reaper) == btDaveravEruzar::kStateFly && t < 2.0f) {
        last = SpeedY(reaper);
        Frame();
        t += PlayerTestScreen::kStep;
    }
    EXPECT_NEAR(last, 1.5f, 0.2f) << "it rises at 1.5 once the tween is done";
    EXPECT_NEAR(t, btDaveravEruzar::kHoverTime, 2.0f * PlayerTestScreen::kStep) << "held jump: it ends at 1.4 s";
    EXPECT_EQ(State(reaper), btPlayer::kStateJumpRise);
    EXPECT_GT(SpeedY(reaper), 5.0f);
}

TEST_F(btDaveravEruzarTest, WallClimbAndWallJumpAwayKeepTheAirJump) {
    // A tall wall to the reaper's right, touching his body.
    AddBlock(tbVector3(3.0f, 10.0f, 0.0f), tbVector3(1.0f, 10.0f, 1.0f));
    btDaveravEruzar* reaper = AddReaper(tbVector3(1.2f, 8.0f, 0.0f));
    Frame();
    Enter(reaper, btPlayer::kStateAir);
    Key(SDL_SCANCODE_RIGHT, true);
    ASSERT_LT(FramesUntil(30, [&] { return State(reaper) == btDaveravEruzar::kStateWallClimb; }), 30);
    EXPECT_EQ(reaper->GetClimbCount(), 1);
    EXPECT_FLOAT_EQ(reaper->GetCarrySpeed(), -btDaveravEruzar::kWallJumpCarry);
    const uint8 airJumps = reaper->GetAirJumpCount();
    Key(SDL_SCANCODE_RIGHT, false);
    Key(SDL_SCANCODE_K, true);
    ASSERT_LT(FramesUntil(20, [&] { return State(reaper) == btPlayer::kStateJump; }), 20);
    EXPECT_NEAR(SpeedY(reaper), btDaveravEruzar::kWallJumpRise, 1.5f);
    EXPECT_TRUE(reaper->IsFacingLeft()) << "away from the wall";
    EXPECT_LT(reaper->GetCarrySpeed(), -13.0f);
    EXPECT_EQ(reaper->GetAirJumpCount(), airJumps) << "a wall jump keeps the air jump";
    EXPECT_EQ(reaper->GetClimbCount(), 0);
}

TEST_F(btDaveravEruzarTest, BlockReasonsByRowPlaceTargetAndSickle) {
    btDaveravEruzar* reaper = StandingReaper();
    const auto baseOr = [&](int32 row, int32 value) {
        const int32 base = reaper->btPlayer::GetMoveBlockReason(row);
        return base != 0 ? base : value;
    };
    reaper->GetFlags().SetFlags(btPlayer::kAllow_Jump);
    EXPECT_EQ(reaper->GetMoveBlockReason(1), baseOr(1, 2)) << "ground, able to jump";
    reaper->GetFlags().ClearFlags(btPlayer::kAllow_Jump);
    EXPECT_EQ(reaper->GetMoveBlockReason(1), 5) << "ground, no jump";
    EXPECT_EQ(reaper->GetMoveBlockReason(0), reaper->btPlayer::GetMoveBlockReason(0));
    EXPECT_EQ(reaper->GetMoveBlockReason(2), reaper->btPlayer::GetMoveBlockReason(2)) << "no sickle out";

    btDaveravEruzar* flier = FlyingReaper();
    const tbVector3 at(0.0f, 20.0f, 0.0f);
    btDefaultFighter* target = AddTarget(at + tbVector3(20.0f, 0.0f, 0.0f));
    SearchFrom(flier, at, target, at + tbVector3(20.0f, 0.0f, 0.0f));
    ASSERT_FALSE(flier->IsDashSlashArmed());
    EXPECT_EQ(flier->GetMoveBlockReason(1), 5) << "air, nothing to dash at";
    SearchFrom(flier, at, target, at + tbVector3(4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(flier->IsDashSlashArmed());
    EXPECT_EQ(flier->GetMoveBlockReason(1), flier->btPlayer::GetMoveBlockReason(1)) << "air, armed";
    const int32 base0 = flier->btPlayer::GetMoveBlockReason(0);
    EXPECT_EQ(flier->GetMoveBlockReason(0), base0 != 0 ? base0 : 4) << "armed: the dash, not the slash";
}

TEST_F(btDaveravEruzarTest, TheGuardFrameStopsOnlyTheLevelsPlainHazards) {
    btDaveravEruzar* reaper = StandingReaper();
    Enter(reaper, btDaveravEruzar::kStateSlash);
    ASSERT_TRUE(reaper->GetAnim()->GetBoolNode("guard", false)) << "the slash's first frame guards";
    const struct {
        int32 type, playerIndex;
        bool guarded;
    } cases[] = {{1, -1, true}, {44, -1, true}, {26, -1, false}, {1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.playerIndex);
        AttackDef def = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, c.type, 0.0f, 0.5f, 0};
        AttackData hit(def);
        hit.SetPlayerIndex(c.playerIndex);
        if (c.guarded)
            EXPECT_EQ(reaper->ComputeHitFlags(hit), 0u);
        else
            EXPECT_EQ(reaper->ComputeHitFlags(hit), reaper->btPlayer::ComputeHitFlags(hit));
    }
}

TEST_F(btDaveravEruzarTest, DownDuringTheClimbLetsGoAndAHazardWallKnocksOut) {
    AddBlock(tbVector3(3.0f, 10.0f, 0.0f), tbVector3(1.0f, 10.0f, 1.0f));
    btDaveravEruzar* reaper = AddReaper(tbVector3(1.2f, 8.0f, 0.0f));
    Frame();
    Enter(reaper, btPlayer::kStateAir);
    Key(SDL_SCANCODE_RIGHT, true);
    ASSERT_LT(FramesUntil(30, [&] { return State(reaper) == btDaveravEruzar::kStateWallClimb; }), 30);
    Key(SDL_SCANCODE_RIGHT, false);
    Frame();
    Key(SDL_SCANCODE_DOWN, true);
    Frame();
    // Frame 8 is left with no time in it: the kick-off goes on from there at once.
    EXPECT_GE(reaper->GetAnim()->GetFrame(), 8) << "down drops to the kick-off";
    EXPECT_TRUE(reaper->GetAnim()->GetBoolNode("offWall", false));
    EXPECT_NEAR(SpeedY(reaper), 0.0f, 1.5f);
    Key(SDL_SCANCODE_DOWN, false);

    // A wall of the hazard category: climbing it knocks the reaper out.
    AddBlock(tbVector3(-13.0f, 10.0f, 0.0f), tbVector3(1.0f, 10.0f, 1.0f), 0x81);
    btDaveravEruzar* burnt = AddReaper(tbVector3(-10.8f, 8.0f, 0.0f));
    burnt->FlipFacing();
    Frame();
    Enter(burnt, btPlayer::kStateAir);
    Key(SDL_SCANCODE_LEFT, true);
    ASSERT_LT(FramesUntil(30, [&] { return State(burnt) == btDaveravEruzar::kStateWallClimb; }), 30);
    EXPECT_LT(FramesUntil(10, [&] { return State(burnt) == btPlayer::kStateKOAir; }), 10);
}

}  // namespace

}  // namespace btDaveravEruzarTests
