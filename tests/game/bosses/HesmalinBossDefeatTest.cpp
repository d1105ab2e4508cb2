// The hesmalin after her first fight: her defeat's rule values, the first hero's ending run
// through real frames from her last hit to the dormant state (the catch and the drop), the late
// starts by campaign, the challenge's end; the giant reriru vovade's companion rules on a row
// of ground pieces with pieces missing; and her cutscene actor's volleys, rings, state chains,
// facing and bundles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "bosses/GigaHesmalinBoss.h"
#include "bosses/GigaHesmalinGround.h"
#include "bosses/HesmalinBoss.h"
#include "bosses/HesmalinNPC.h"
#include "bosses/HesmalinProj.h"
#include "bosses/ReriruVovadeGiga.h"
#include "bosses/RidizoZedoveBoss.h"
#include "framework/SaveData.h"
#include "framework/SessionManager.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "heroes/GorvinRuzeze.h"
#include "math/tbRandom.h"
#include "minigames/ChallengeManager.h"
#include "npc/NPCComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleBlocks.h"
#include "tbSampleHero.h"
#include "tbSampleHesmalin.h"
#include "world/tbEnv.h"

namespace HesmalinBossDefeatTests {

namespace {

using B = HesmalinBoss;

std::vector<int32> s_unlocked;
void RecordUnlock(int32 index, const tbAchievements::Record*, float) { s_unlocked.push_back(index); }

using Giga = ReriruVovadeGiga;
using Ground = GigaHesmalinGround;
using NPC = HesmalinNPC;

std::string Text(const std::vector<int32>& trace) {
    std::string out;
    for (int32 s : trace) out += std::to_string(s) + " ";
    return out;
}

bool Contains(const std::vector<int32>& trace, const std::vector<int32>& in) {
    size_t k = 0;
    for (int32 s : trace) {
        if (k < in.size() && s == in[k]) ++k;
    }
    return k == in.size();
}

TEST(HesmalinDefeatTables, FlickerCracksAndStates) {
    const struct {
        f32 t, interval;
    } swaps[] = {{0.0f, 0.05f}, {0.8f, 0.05f}, {2.0f, 0.035f}, {3.0f, 0.0225f}, {4.0f, 0.01f}, {9.0f, 0.01f}};
    for (const auto& c : swaps) EXPECT_NEAR(B::SwapInterval(c.t), c.interval, 1e-5f) << c.t;
    EXPECT_FLOAT_EQ(B::FirstCrackTime(B::kState_StainedGlass), 0.1f);
    EXPECT_FLOAT_EQ(B::FirstCrackTime(EnemyEntity::kState_Death), 2.5f);
    for (int32 s : {4, 8, 9, 37, 40, 45, 51, 81, 82, 83}) EXPECT_TRUE(B::IsDefeatState(s)) << s;
    // The other endings' states are not hers to run.
    for (int32 s : {1, 6, 16, 36, 38, 39, 52, 61, 75, 80, 84}) EXPECT_FALSE(B::IsDefeatState(s)) << s;
}

// --- The boss ------------------------------------------------------------------------------------

class HesmalinDefeatTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        m_savedCampaign = g_saveSlot.uPlayerType;
        tbRandom::Seed(5);
    }
    void TearDown() override {
        Reset();
        g_saveSlot.uPlayerType = m_savedCampaign;
    }
    void Reset() {
        m_watch.clear();
        m_kit.reset();
        m_points.clear();
        m_trace.clear();
    }
    EnemyTestKit& Kit(int32 mode = gkEnv::kMode_Stage) {
        if (!m_kit) {
            m_kit.reset(new EnemyTestKit(false, mode));
            std::string error;
            EXPECT_TRUE(tbSampleHesmalin::WriteBundles(".", &error)) << error;
            EXPECT_TRUE(tbSampleBlocks::WriteBundles(".", &error)) << error;
            EXPECT_TRUE(tbSampleHero::Write(".", &error)) << error;
            m_kit->AddSolid(-20.0f, 20.0f, -20.0f, -18.0f);
        }
        return *m_kit;
    }
    B* Boss(f32 bossValue, uint32 campaign) {
        EnemyTestKit& kit = Kit();
        g_saveSlot.uPlayerType = campaign;
        return BossSpawn::AtPoint<B>(kit, m_points, m_watch, tbVector3(0.0f, 8.0f, 0.0f), bossValue);
    }
    GorvinRuzeze* Hero(const tbVector3& at) {
        auto* hero = new GorvinRuzeze(Kit().ScreenEnv(), nullptr, at, 1.0f, 0);
        Kit().AddToScreen(hero);
        hero->RequestPlayerState(Player::kPlayerState_Fall);
        return hero;
    }
    /// Frames until `state` (false when `seconds` pass first), keeping the states seen; `each`
    /// runs before every frame.
    template <typename Fn>
    bool RunUntil(B* boss, int32 state, f32 seconds, Fn each) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            Note(boss->GetState());
            if (boss->GetState() == state) return true;
            each();
            m_kit->Frames(1);
        }
        Note(boss->GetState());
        return boss->GetState() == state;
    }
    bool RunUntil(B* boss, int32 state, f32 seconds) {
        return RunUntil(boss, state, seconds, [] {});
    }
    void Note(int32 state) {
        if (m_trace.empty() || m_trace.back() != state) m_trace.push_back(state);
        ++m_frames[state];
    }
    /// Her fight skipped to the arena, then blows to her last health point.
    void Defeat(B* boss) {
        ASSERT_TRUE(RunUntil(boss, B::kState_Choose, 15.0f));
        for (int32 i = 0; i < 600 && boss->GetState() != EnemyEntity::kState_Death; ++i) {
            boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(34, boss->GetPosition(), 1.0f, 1.0f), 0);
            Kit().Frames(6);
        }
        ASSERT_EQ(boss->GetState(), EnemyEntity::kState_Death);
        m_trace.clear();
        m_frames.clear();
    }
    int32 CountType(int32 key) {
        tbActor* found[32] = {};
        return int32(Kit().ScreenEnv()->FindActorsByType(32, found, key));
    }

    uint32 m_savedCampaign = 0;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::vector<std::unique_ptr<tbSpawnPoint>> m_points;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
    std::vector<int32> m_trace;
    std::map<int32, int32> m_frames;
};

TEST_F(HesmalinDefeatTest, TheFirstHeroCatchesHerAndTheGiantTakesOver) {
    tbLogCapture log;
    GorvinRuzeze* hero = Hero(tbVector3(-14.0f, -7.0f, 0.0f));
    tbActorWatch heroWatch(hero);
    B* boss = Boss(1.0f, kPlayerType_Gorvin);
    Defeat(boss);
    EXPECT_EQ(boss->CountBlocks(), 0);
    EXPECT_EQ(CountType(Ground::kTypeKey), Ground::kCount);
    // Through the slow fall the hero stays under her, so that she lands in his arms.
    const bool dormant = RunUntil(boss, B::kState_Dormant, 60.0f, [&] {
        Giga* giga = boss->GetReriruVovade();
        if (boss->GetState() == B::kState_SlowFall && giga && heroWatch.Get()) {
            hero->SetPosition(giga->GetPosition() - tbVector3(0.0f, 0.5f, 0.0f));
        }
    });
    ASSERT_TRUE(dormant) << "stopped in " << boss->GetState();
    EXPECT_TRUE(Contains(m_trace, {4, 40, 41, 42, 43, 44, 45, 46, 48, 50, 81})) << Text(m_trace);
    EXPECT_EQ(std::count(m_trace.begin(), m_trace.end(), 47), 0);
    // The cracks run 2.5 s to the first and 3.25 s more to the shatter; the flicker 4.5 s.
    EXPECT_NEAR(m_frames[40] / 60.0f, 5.75f, 0.05f);
    EXPECT_NEAR(m_frames[42] / 60.0f, 4.5f, 0.05f);
    EXPECT_EQ(boss->GetCatcher(), hero);
    EXPECT_FALSE(boss->WasReriruVovadeDropped());
    EXPECT_FALSE(hero->IsInCatchMode());
    EXPECT_FALSE(hero->IsHoldingCompanion());
    ASSERT_NE(boss->GetReriruVovade(), nullptr);
    EXPECT_EQ(boss->GetReriruVovade()->GetState(), Giga::kState_Ready);
    // The hand-over: her anim and core are gone, the giant stands and a retry starts late.
    EXPECT_EQ(boss->GetMainAnim(), nullptr);
    EXPECT_EQ(CountType(GigaHesmalinBoss::kTypeKey), 1);
    EXPECT_FLOAT_EQ(boss->GetWrittenBossValue(), 2.0f);
    Kit().Frames(30);
    EXPECT_EQ(boss->GetState(), B::kState_Dormant);
    EXPECT_EQ(Kit().ScreenEnv()->GetTimeScale(), 1.0f);
    EXPECT_FALSE(Kit().ScreenEnv()->IsUsingTimeScale()) << "the catch ends the slow motion";
}

TEST_F(HesmalinDefeatTest, WhenSheLandsTheNearestFirstHeroWalksToHer) {
    GorvinRuzeze* hero = Hero(tbVector3(-14.0f, -7.0f, 0.0f));
    B* boss = Boss(1.0f, kPlayerType_Gorvin);
    Defeat(boss);
    int32 slowFallFrames = 0, slowedFrames = 0;
    ASSERT_TRUE(RunUntil(boss, B::kState_Dropped, 60.0f, [&] {
        if (boss->GetState() != B::kState_SlowFall) return;
        ++slowFallFrames;
        const tbEnv* env = Kit().ScreenEnv();
        if (env->IsUsingTimeScale() && env->GetTimeScale() == 0.3f) ++slowedFrames;
    }));
    // Her whole fall runs slowed, not only its first update, and the landing ends it.
    EXPECT_GT(slowFallFrames, 10);
    EXPECT_GE(slowedFrames, slowFallFrames - 1);
    EXPECT_FALSE(Kit().ScreenEnv()->IsUsingTimeScale());
    Giga* giga = boss->GetReriruVovade();
    ASSERT_NE(giga, nullptr);
    EXPECT_TRUE(boss->WasReriruVovadeDropped());
    // Left of her he presses right.
    hero->SetPosition(giga->GetPosition() - tbVector3(3.0f, 0.0f, 0.0f));
    Kit().Frames(1);
    EXPECT_TRUE(hero->GetScriptedInput(47));
    EXPECT_FALSE(hero->GetScriptedInput(44));
    // Within 1.0 the words start on the next updates.
    hero->SetPosition(giga->GetPosition());
    ASSERT_TRUE(RunUntil(boss, B::kState_Dormant, 30.0f, [&] {
        if (boss->GetState() == B::kState_Dropped) hero->SetPosition(giga->GetPosition());
    }));
    EXPECT_TRUE(Contains(m_trace, {47, 46, 48, 50, 81})) << Text(m_trace);
    EXPECT_TRUE(boss->WasReriruVovadeDropped());
    EXPECT_EQ(boss->GetCatcher(), hero);
}

TEST_F(HesmalinDefeatTest, AfterTheStainedGlassTheFirstCrackComesAtOnce) {
    Hero(tbVector3(-14.0f, -7.0f, 0.0f));
    B* boss = Boss(1.0f, kPlayerType_Gorvin);
    Defeat(boss);
    Kit().RunFor(3.2f);
    boss->GetStateComponent().SetState(B::kState_StainedGlass, true);
    ASSERT_TRUE(RunUntil(boss, B::kState_JewelShattered, 10.0f)) << Text(m_trace);
    EXPECT_TRUE(Contains(m_trace, {37, 40, 41})) << Text(m_trace);
    EXPECT_NEAR(m_frames[40] / 60.0f, 0.1f + 3.25f, 0.05f);
}

TEST_F(HesmalinDefeatTest, WithoutAFirstHeroNoOneCatchesAndTheEndingStillEnds) {
    Kit().AddHero(tbVector3(-14.0f, -7.0f, 0.0f));
    B* boss = Boss(1.0f, kPlayerType_Gorvin);
    Defeat(boss);
    ASSERT_TRUE(RunUntil(boss, B::kState_Dormant, 60.0f)) << Text(m_trace);
    EXPECT_TRUE(Contains(m_trace, {45, 47, 46, 48, 50, 81})) << Text(m_trace);
    EXPECT_EQ(boss->GetCatcher(), nullptr);
}

TEST_F(HesmalinDefeatTest, LateStartsByCampaignAndValue) {
    const struct {
        uint32 campaign;
        f32 value;
        int32 state;
    } cases[] = {{kPlayerType_Gorvin, 2.0f, B::kState_Dormant},
                 {kPlayerType_Zova, 2.0f, B::kState_Dormant},
                 {kPlayerType_Devove, 2.5f, 61},
                 {kPlayerType_Devedid, 2.0f, 75}};
    for (const auto& c : cases) {
        Reset();
        Hero(tbVector3(-14.0f, -7.0f, 0.0f));
        B* boss = Boss(c.value, c.campaign);
        EXPECT_TRUE(boss->StartsLate());
        EXPECT_TRUE(RunUntil(boss, c.state, 3.0f)) << c.campaign << " in " << boss->GetState();
        const bool giant = c.state == B::kState_Dormant;
        EXPECT_EQ(CountType(Ground::kTypeKey), giant ? Ground::kCount : 0) << c.campaign;
        EXPECT_EQ(boss->GetReriruVovade() != nullptr, giant) << c.campaign;
        if (giant) {
            // State 51 hands over in the frame it is entered, which is her first.
            EXPECT_EQ(m_trace.back(), B::kState_Dormant) << Text(m_trace);
            Kit().Frames(2);
            EXPECT_EQ(boss->GetReriruVovade()->GetState(), Giga::kState_Ready);
            EXPECT_FLOAT_EQ(boss->GetWrittenBossValue(), 2.0f);
        }
    }
}

TEST_F(HesmalinDefeatTest, AChallengesBossValueIsKeptWithHerSpawnPoint) {
    const struct {
        f32 challengeValue, levelValue;
        bool late;
        f32 kept;
    } cases[] = {{0.0f, 0.0f, false, 0.0f}, {2.0f, 0.0f, true, 2.0f}, {0.0f, 2.0f, true, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.challengeValue);
        Reset();
        Kit(gkEnv::kMode_Challenge);
        auto* manager = dynamic_cast<ChallengeManager*>(Kit().Env().GetChallengeManager());
        ASSERT_NE(manager, nullptr);
        manager->SetBossValue(c.challengeValue);
        B* boss = Boss(c.levelValue, kPlayerType_Gorvin);
        EXPECT_TRUE(boss->SkipsIntro());
        EXPECT_EQ(boss->StartsLate(), c.late);
        EXPECT_FLOAT_EQ(m_points.back()->GetKeptValue(0), c.kept);
    }
}

TEST_F(HesmalinDefeatTest, AchievementSeventyThreeIsTheReapersAlone) {
    const bool made = !tbAchievements::Exists();
    if (made) tbAchievements::Create();
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, &RecordUnlock);
    const struct {
        uint32 campaign;
        uint8 flag;
        bool unlocked;
    } cases[] = {{kPlayerType_Devedid, 1, true},
                 {kPlayerType_Devedid, 0, false},
                 {kPlayerType_Zova, 1, false},
                 {kPlayerType_Gorvin, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.campaign);
        Reset();
        s_unlocked.clear();
        Hero(tbVector3(-14.0f, -7.0f, 0.0f));
        B* boss = Boss(1.0f, c.campaign);
        Kit().Frames(1);
        g_sessionManager.GetPlayerRecord(0).m_unknown0 = c.flag;
        boss->GetStateComponent().SetState(EnemyEntity::kState_Death, true);
        Kit().Frames(2);
        EXPECT_EQ(boss->GetState(), EnemyEntity::kState_Death);
        EXPECT_EQ(std::count(s_unlocked.begin(), s_unlocked.end(), 73), c.unlocked ? 1 : 0);
        // Only the alchemist's campaign stands him under the arena.
        EXPECT_EQ(boss->GetAlchemistActor(), nullptr);
    }
    g_sessionManager.GetPlayerRecord(0).m_unknown0 = 0;
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
    if (made) tbAchievements::Destroy();
}

TEST_F(HesmalinDefeatTest, AtTheRoundTableSheCanBeTalkedTo) {
    B* boss = Boss(1.0f, kPlayerType_Gorvin);
    Kit().Frames(1);
    boss->GetStateComponent().SetState(B::kState_RoundTableGuest, true);
    Kit().Frames(2);
    EXPECT_EQ(boss->GetState(), B::kState_RoundTableGuest);
    auto* talk = boss->FindComponent<NPCComponent>();
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->GetOwner(), boss);
    EXPECT_EQ(talk->GetAnim(), boss->GetMainAnim());
    EXPECT_STREQ(talk->GetDialogueKey(), "RoundTableNPC_KBK");
    EXPECT_TRUE(talk->CanTalk());
}

TEST_F(HesmalinDefeatTest, AChallengeEndsInTheCracksState) {
    Kit(gkEnv::kMode_Challenge);
    Hero(tbVector3(-14.0f, -7.0f, 0.0f));
    B* boss = Boss(0.0f, kPlayerType_Devedid);
    Defeat(boss);
    ASSERT_TRUE(RunUntil(boss, B::kState_JewelCracks, 10.0f));
    Kit().RunFor(8.0f);
    EXPECT_EQ(boss->GetState(), B::kState_JewelCracks);
    EXPECT_EQ(m_trace, (std::vector<int32>{4, 40}));
}

TEST_F(HesmalinDefeatTest, ARequestedLeapRisesThenFalls) {
    B* boss = Boss(1.0f, kPlayerType_Gorvin);
    Kit().Frames(1);
    boss->GetStateComponent().SetState(B::kState_LeapRequest, true);
    Kit().Frames(2);
    EXPECT_EQ(boss->GetState(), B::kState_Leap);
    EXPECT_GT(boss->GetVelocity().y, 30.0f);
    EXPECT_TRUE(boss->IsFacingLeft());
    ASSERT_TRUE(RunUntil(boss, B::kState_LeapFall, 3.0f)) << Text(m_trace);
    EXPECT_TRUE(Contains(m_trace, {82, 83})) << Text(m_trace);
}

// --- The companion -----------------------------------------------------------------------------

class CompanionTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        tbRandom::Seed(3);
        // The kit's screen works in a folder of its own: the bundles go there.
        m_kit.reset(new EnemyTestKit(false));
        std::string error;
        EXPECT_TRUE(tbSampleHesmalin::WriteBundles(".", &error)) << error;
        EXPECT_EQ(Ground::CreateRowOn(m_kit->ScreenEnv(), true, false), Ground::kCount);
        m_giant = GigaHesmalinBoss::CreateOn(m_kit->ScreenEnv(), tbVector3(0.0f, 4.0f, 0.0f), false);
        m_giga = Giga::CreateOn(m_kit->ScreenEnv(), Top(2) + tbVector3(0.0f, 0.2f, 0.0f), false);
        m_kit->Frames(30);
    }
    void TearDown() override { m_kit.reset(); }
    Ground* Piece(int32 i) const { return m_giga->GetGround(i); }
    tbVector3 Top(int32 i) const {
        tbActor* found[Ground::kCount] = {};
        m_kit->ScreenEnv()->FindActorsByType(Ground::kCount, found, Ground::kTypeKey);
        std::sort(found, found + Ground::kCount,
                  [](tbActor* a, tbActor* b) { return a->GetPosition().x < b->GetPosition().x; });
        tbVector3 p;
        static_cast<Ground*>(found[i])->GetTopPoint(&p);
        return p;
    }
    void SetMissing(std::initializer_list<int32> pieces) {
        for (int32 i = 0; i < Ground::kCount; ++i) Piece(i)->SetPieceState(Ground::kState_Standing);
        for (int32 i : pieces) Piece(i)->SetPieceState(Ground::kState_Rise);
    }
    /// She stands on piece `at`; the state she asks for next.
    int32 PlanFrom(int32 at, f32 goalX) {
        m_giga->GetStateComponent().ForceState(Giga::kState_Decide, true);
        m_giga->SetPosition(Top(at) + tbVector3(0.0f, 1.2f, 0.0f));
        m_giga->SetGoal(tbVector3(goalX, 0.0f, 0.0f));
        m_giga->GoTo();
        const tbStateComponent& s = m_giga->GetStateComponent();
        return s.IsStatePending() ? s.GetPendingState() : s.GetState();
    }

    std::unique_ptr<EnemyTestKit> m_kit;
    GigaHesmalinBoss* m_giant = nullptr;
    Giga* m_giga = nullptr;
};

TEST_F(CompanionTest, TheRowItsIndicesAndTheNextUsablePiece) {
    EXPECT_EQ(g_activeReriruVovadeGiga, m_giga);
    EXPECT_EQ(m_giga->GetState(), Giga::kState_Ready);
    const f32 left = Top(0).x - 2.4f;
    const struct {
        f32 x;
        int32 index;
    } indices[] = {{left - 5.0f, 0}, {left + 0.1f, 0}, {left + 4.9f, 1}, {left + 4.8f * 4.5f, 4}, {left + 100.0f, 8}};
    for (const auto& c : indices) EXPECT_EQ(m_giga->GroundIndexAt(c.x), c.index) << c.x;
    SetMissing({3, 4, 0, 1});
    const struct {
        int32 from;
        bool leftward;
        int32 next;
    } nexts[] = {{2, false, 5}, {5, true, 2}, {2, true, Giga::kNoWay}, {7, false, 8}, {8, false, 8}};
    for (const auto& c : nexts) EXPECT_EQ(m_giga->NextUsableGround(c.from, c.leftward), c.next) << c.from;
}

TEST_F(CompanionTest, GoToRunsJumpsOrStands) {
    const struct {
        std::vector<int32> missing;
        int32 at, goalPiece;
        f32 goalShift;
        int32 state, next;
    } cases[] = {
        {{}, 2, 3, 0.0f, Giga::kState_Run, 3},          // the next piece: a run
        {{3}, 2, 4, 0.0f, Giga::kState_Jump, 4},        // over one missing piece: a jump
        {{3, 4}, 2, 5, 0.0f, Giga::kState_Decide, -1},  // three pieces away: no way
        {{}, 2, 2, 1.5f, Giga::kState_Run, -1},         // on the goal's piece: a run to its x
        {{}, 2, 2, 0.1f, Giga::kState_Decide, -1},      // within 0.2 already
        {{}, 5, 4, 0.0f, Giga::kState_Run, 4},          // leftward
        {{6, 7}, 5, 8, 0.0f, Giga::kState_Decide, -1},  // the row's end past the gap
    };
    for (const auto& c : cases) {
        SetMissing(std::initializer_list<int32>());
        for (int32 i : c.missing) Piece(i)->SetPieceState(Ground::kState_Rise);
        const f32 goalX = (c.goalPiece == c.at ? Top(c.at).x : Top(c.goalPiece).x) + c.goalShift;
        EXPECT_EQ(PlanFrom(c.at, goalX), c.state) << c.at << " to " << c.goalPiece;
        if (c.next >= 0) {
            EXPECT_EQ(m_giga->GetNextGround(), c.next) << c.at << " to " << c.goalPiece;
        }
    }
    // A higher neighbour is jumped onto.
    SetMissing({});
    Piece(3)->SetPosition(Piece(3)->GetPosition() + tbVector3(0.0f, 1.6f, 0.0f));
    EXPECT_EQ(PlanFrom(2, Top(3).x), Giga::kState_Jump);
}

TEST_F(CompanionTest, HitAnswersByStateAndAttack) {
    m_giga->GetStateComponent().SetState(Giga::kState_Decide);
    m_kit->Frames(2);
    ASSERT_EQ(m_giga->GetHesmalin(), m_giant);
    const struct {
        int32 state, attack;
        uint32 flags;
        f32 extension;
    } cases[] = {
        {Giga::kState_Decide, 4, 0u, 0.0f},
        {Giga::kState_Held, 4, 0u, 0.0f},
        {Giga::kState_BlockJump, 4, 0x42u | 0x1000u, 1.5f},
        {Giga::kState_BlockHover, 5, 2u, 0.0f},
        {Giga::kState_PlatformHold, 4, 0x42u, 0.9f},
        {Giga::kState_PlatformFall, 27, 2u, 0.0f},
    };
    for (const auto& c : cases) {
        m_giant->SetHoldFlag(false);
        m_giga->FaceRight();
        m_giga->GetStateComponent().ForceState(c.state, true);
        m_giga->OnEnterState();
        EXPECT_EQ(m_giga->GetHitFlags(EnemyTestKit::Blow(c.attack, m_giga->GetPosition())), c.flags) << c.state;
        EXPECT_NEAR(m_giga->GetBounceExtension(), c.extension, 1e-4f) << c.state;
        EXPECT_EQ(m_giant->IsHolding(), c.attack == 4 && c.flags != 0u) << c.state;
    }
    // Facing left she throws the other way.
    m_giga->FaceLeft();
    m_giga->GetStateComponent().ForceState(Giga::kState_BlockHover, true);
    EXPECT_EQ(m_giga->GetHitFlags(EnemyTestKit::Blow(4, m_giga->GetPosition())), 0x42u | 0x800u);
}

TEST_F(CompanionTest, SheJumpsOffAPieceThatGivesWay) {
    m_giga->GetStateComponent().SetState(Giga::kState_Decide);
    m_kit->Frames(10);
    ASSERT_TRUE(m_giga->IsOnGround());
    m_giga->FaceRight();
    Piece(2)->SetPieceState(Ground::kState_Sink);
    m_kit->Frames(2);
    EXPECT_EQ(m_giga->GetState(), Giga::kState_Jump);
    // Equal distances: the side she faces.
    EXPECT_NEAR(m_giga->GetGoal().x, Top(3).x, 1e-3f);
}

TEST_F(CompanionTest, TheGiantsGoalDrivesHerAndEscortModeBlocksAtItsSignal) {
    m_giga->GetStateComponent().SetState(Giga::kState_Decide);
    m_kit->Frames(10);
    const f32 start = m_giga->GetPosition().x;
    // A negative goal x means none: the goal lies right of the room's centre.
    ASSERT_GT(Top(5).x, 0.0f);
    m_giant->SetShieldSpotX(Top(5).x);
    m_kit->Frames(1);
    EXPECT_EQ(m_giga->GetState(), Giga::kState_Run);  // the next piece is usable: a run
    EXPECT_EQ(m_giga->GetNextGround(), 3);
    m_kit->Frames(30);
    EXPECT_GT(m_giga->GetPosition().x, start + 2.0f);
    // Escort mode: a block signal raises the shield at once.
    m_giant->SetShieldSpotX(-1.0f);
    m_kit->Frames(90);
    m_giga->SetEscortMode(true);
    m_giga->GetStateComponent().SetState(Giga::kState_Decide, true);
    m_kit->Frames(1);
    m_giant->SetShieldReached(true);
    m_kit->Frames(2);
    EXPECT_TRUE(m_giga->GetState() == Giga::kState_BlockJump || m_giga->GetState() == Giga::kState_BlockHover)
        << m_giga->GetState();
}

TEST_F(CompanionTest, TheGlobalIsClearedOnlyByHerOwnDeath) {
    Giga* second = Giga::CreateOn(m_kit->ScreenEnv(), Top(5), true);
    EXPECT_EQ(g_activeReriruVovadeGiga, second);
    tbActorWatch first(m_giga);
    m_giga->Destroy();
    m_kit->Frames(1);
    EXPECT_TRUE(first.IsDeleted());
    EXPECT_EQ(g_activeReriruVovadeGiga, second);
}

// --- The cutscene actor --------------------------------------------------------------------------

class HesmalinNPCTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        m_kit.reset(new EnemyTestKit(false));
        std::string error;
        EXPECT_TRUE(tbSampleHesmalin::WriteBundles(".", &error)) << error;
    }
    void TearDown() override { m_kit.reset(); }
    NPC* Make(int32 variant, const tbVector3& at = tbVector3(0.0f, 4.0f, 0.0f)) {
        auto* npc = new NPC(m_kit->ScreenEnv(), at, variant);
        m_kit->AddToScreen(npc);
        return npc;
    }
    /// Frames until the actor is in `state`, counting every energy ball seen.
    int32 RunCountingBalls(NPC* npc, int32 state, f32 seconds, std::vector<HesmalinProj*>* balls) {
        // A ball is new when the last frame did not hold it (a freed ball's place may be taken
        // by a later one).
        std::set<HesmalinProj*> last;
        int32 count = 0;
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            m_kit->Frames(1);
            tbActor* found[128] = {};
            const uint32 n = m_kit->ScreenEnv()->FindActorsByType(128, found, HesmalinProj::kTypeKey);
            std::set<HesmalinProj*> now;
            for (uint32 k = 0; k < n; ++k) {
                auto* ball = static_cast<HesmalinProj*>(found[k]);
                now.insert(ball);
                if (!last.count(ball)) {
                    ++count;
                    if (balls) balls->push_back(ball);
                }
            }
            last = now;
            if (npc->GetState() == state && i > 0) break;
        }
        return count;
    }
    std::unique_ptr<EnemyTestKit> m_kit;
};

TEST_F(HesmalinNPCTest, VolleysOfFiveOrTenShotsOfThree) {
    const struct {
        bool rapid;
        int32 balls;
        f32 spread;
    } cases[] = {{false, 15, 0.5f}, {true, 30, 0.1f}};
    for (const auto& c : cases) {
        NPC* npc = Make(NPC::kVariant_Hesmalin);
        m_kit->Frames(1);
        npc->SetRapidFire(c.rapid);
        npc->RequestState(NPC::kState_ShotIntro);
        m_kit->Frames(1);
        EXPECT_EQ(npc->GetVolleyShots(), c.rapid ? 10 : 5);
        EXPECT_EQ(RunCountingBalls(npc, NPC::kState_Idle, 20.0f, nullptr), c.balls) << c.rapid;
        EXPECT_EQ(npc->GetState(), NPC::kState_Idle);
        EXPECT_NEAR(npc->GetSpread(), c.spread, 1e-4f) << c.rapid;
        npc->Destroy();
        m_kit->Frames(90);
    }
}

TEST_F(HesmalinNPCTest, RingsOfEightHarmlessBalls) {
    NPC* npc = Make(NPC::kVariant_Hesmalin);
    m_kit->Frames(1);
    npc->RequestState(NPC::kState_Burst);
    std::vector<HesmalinProj*> balls;
    RunCountingBalls(npc, -1, 0.9f, &balls);
    ASSERT_EQ(balls.size(), 16u);
    for (HesmalinProj* ball : balls) EXPECT_FALSE(ball->IsHarmful());
    // The first ring leaves at 22.5 degrees off the axes, 45 degrees apart.
    std::vector<f32> angles;
    for (int32 i = 0; i < 8; ++i) angles.push_back(std::atan2(balls[i]->GetVelocity().x, balls[i]->GetVelocity().y));
    std::sort(angles.begin(), angles.end());
    for (size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], 3.14159265f / 4.0f, 1e-3f);
    EXPECT_EQ(npc->GetCombat().GetAttackMask(), 0u);
    EXPECT_EQ(npc->GetHitFlags(EnemyTestKit::Blow(4, npc->GetPosition())), 0u);
}

TEST_F(HesmalinNPCTest, StateChainsEndWhereTheyShould) {
    NPC* npc = Make(NPC::kVariant_Hesmalin);
    m_kit->Frames(1);
    npc->RequestState(NPC::kState_TransformIntro);
    std::vector<int32> trace;
    f32 endY = 0.0f;
    for (int32 i = 0; i < 60 * 8; ++i) {
        m_kit->Frames(1);
        if (trace.empty() || trace.back() != npc->GetState()) trace.push_back(npc->GetState());
        if (npc->GetState() == NPC::kState_TransformOutro) endY = npc->GetPosition().y;
        if (trace.back() == NPC::kState_Idle && trace.size() > 1) break;
    }
    EXPECT_EQ(trace, (std::vector<int32>{13, 14, 15, 0}));
    EXPECT_NEAR(npc->GetHome().y, endY + 2.1f, 1e-3f);
    EXPECT_FLOAT_EQ(npc->GetAmplitude(), 0.8f);

    npc->RequestState(NPC::kState_FlyUp);
    m_kit->RunFor(2.2f);
    EXPECT_EQ(npc->GetState(), NPC::kState_Stop);
    npc->RequestState(NPC::kState_FlyDownRight);
    m_kit->RunFor(3.2f);
    EXPECT_EQ(npc->GetState(), NPC::kState_Idle);
    EXPECT_FALSE(npc->IsIdleFacing());
}

TEST_F(HesmalinNPCTest, BundlesGlobalsAndIdleFacingByVariant) {
    const struct {
        int32 variant;
        const char* bundle;
        bool global;
        f32 amplitude;
    } cases[] = {{NPC::kVariant_Hesmalin, NPC::kBundle, true, 0.8f},
                 {NPC::kVariant_Cloaked, NPC::kCloakBundle, true, 0.0f},
                 {NPC::kVariant_BirdKing, NPC::kBirdKingBundle, false, 0.0f}};
    for (const auto& c : cases) {
        NPC* npc = Make(c.variant);
        ASSERT_NE(npc->GetAnim(), nullptr);
        EXPECT_STREQ(npc->GetAnim()->GetPath(), c.bundle);
        EXPECT_EQ(s_hesmalinNPC, c.global ? npc : nullptr) << c.variant;
        EXPECT_FLOAT_EQ(npc->GetAmplitude(), c.amplitude);
        EXPECT_EQ(npc->GetTypeKey(), NPC::kTypeKey);
    }
    // Only the actor the global points at clears it.
    NPC* first = Make(NPC::kVariant_Hesmalin);
    NPC* second = Make(NPC::kVariant_Hesmalin, tbVector3(5.0f, 4.0f, 0.0f));
    first->Destroy();
    m_kit->Frames(1);
    EXPECT_EQ(s_hesmalinNPC, second);
    // Facing right and left of her spawn point she looks back; level with it she turns again.
    second->FaceRight();
    second->SetPosition(tbVector3(4.0f, 4.0f, 0.0f));
    second->UpdateIdleFacing();
    EXPECT_TRUE(second->GetAnim()->IsPlaying("idleBackward"));
    second->SetPosition(tbVector3(6.0f, 4.0f, 0.0f));
    second->UpdateIdleFacing();
    EXPECT_TRUE(second->GetAnim()->IsPlaying("idle"));
}

}  // namespace

}  // namespace HesmalinBossDefeatTests
