// The giant alchemist: the intro into the fight, the hit rules of head and flask, the attack
// table, the flask's healing and breaking into the stun, the laser volleys, the phantom bombs,
// and the ends of the fight (the challenge's celebration, the outro's opening).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "StateTrace.h"
#include "anim/tbAnimComponent.h"
#include "bosses/GigaDevoveBoss.h"
#include "bosses/GigaDevoveLaser.h"
#include "bosses/GigaDevoveProj.h"
#include "bosses/GigaDevoveVudi.h"
#include "bosses/GigaHesmalinGround.h"
#include "combat/AttackData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleDevoveBombs.h"
#include "tbSampleDevoveBoss.h"
#include "tbSampleDevoveHero.h"
#include "tbSampleHesmalin.h"
#include "tbSampleRivalKnight.h"
#include "world/tbEnv.h"

namespace GigaDevoveBossTests {
namespace {

using Giant = GigaDevoveBoss;

class GigaDevoveBossTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void Build(int32 mode, bool intro) {
        tbRandom::Seed(11);
        m_savedCampaign = g_saveSlot.uPlayerType;
        g_saveSlot.uPlayerType = 0;
        m_kit.reset(new EnemyTestKit(false, mode));
        std::string error;
        EXPECT_TRUE(tbSampleDevoveBoss::WriteBundles(".", &error)) << error;
        EXPECT_TRUE(tbSampleDevoveBombs::WriteBundles(".", &error)) << error;
        EXPECT_TRUE(tbSampleHesmalin::WriteBundles(".", &error)) << error;
        EXPECT_TRUE(tbSampleRivalKnight::Write(".", &error)) << error;
        EXPECT_TRUE(tbSampleDevoveHero::Write(".", &error)) << error;
        ASSERT_EQ(GigaHesmalinGround::CreateRowOn(m_kit->ScreenEnv(), true, true), GigaHesmalinGround::kCount);
        m_kit->AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
        m_giant = Giant::CreateOn(m_kit->ScreenEnv(), tbVector3(8.0f, 4.0f, 0.0f), intro, 1.5f);
        ASSERT_NE(m_giant, nullptr);
    }
    void TearDown() override {
        m_kit.reset();
        g_saveSlot.uPlayerType = m_savedCampaign;
    }
    bool RunUntil(int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            const int32 now = m_giant->GetState();
            if (now >= 0 && (m_trace.empty() || m_trace.back() != now)) m_trace.push_back(now);
            if (now == state) return true;
            m_kit->Frames(1);
        }
        return m_giant->GetState() == state;
    }
    bool RunPartUntil(int32 part, int32 sub, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            if (m_giant->GetPart(part).machine.GetState() == sub) return true;
            m_kit->Frames(1);
        }
        return m_giant->GetPart(part).machine.GetState() == sub;
    }
    std::string Trace() const { return StateTrace::Text(m_trace); }
    void Fight(int32 mode = gkEnv::kMode_Stage) {
        Build(mode, true);
        ASSERT_TRUE(RunUntil(Giant::kState_Hub, 4.0f)) << Trace();
        m_trace.clear();
    }
    template <typename T>
    std::vector<T*> Live() {
        return tbRootChildren::LiveOfClass<T>(*m_kit->ScreenEnv());
    }

    std::unique_ptr<EnemyTestKit> m_kit;
    Giant* m_giant = nullptr;
    std::vector<int32> m_trace;
    uint32 m_savedCampaign = 0;
};

TEST_F(GigaDevoveBossTest, WithoutTheIntroFlagThePaletteFadeLeadsIntoTheFight) {
    Build(gkEnv::kMode_Stage, false);
    ASSERT_TRUE(RunUntil(Giant::kState_Hub, 10.0f)) << Trace();
    // The fight start hands over to the hub in the frame it begins.
    EXPECT_EQ(Trace(), "16 17 1 ");
    const CheckpointRecord& checkpoint = g_sessionManager.GetCheckpoint();
    EXPECT_TRUE(checkpoint.m_valid);
    EXPECT_NEAR(checkpoint.m_position.y, 1.5f, 1e-3f);
}

TEST_F(GigaDevoveBossTest, WithTheIntroFlagItStartsAtItsAppearance) {
    Build(gkEnv::kMode_Stage, true);
    ASSERT_TRUE(RunUntil(Giant::kState_Hub, 4.0f)) << Trace();
    EXPECT_EQ(Trace(), "17 1 ");
}

TEST_F(GigaDevoveBossTest, TheHeadTakesHitsOnlyOpenAndTheFlaskByItsBoxes) {
    Fight();
    tbAnimComponent* top = m_giant->GetTopAnim();
    const AttackData blow = EnemyTestKit::Blow(2, m_giant->GetPosition());
    auto onTop = [&](uint8 box) {
        AttackData a(blow);
        a.SetTargetCore(&m_giant->GetCombat());
        return m_giant->GetCombat().TestHit(a, box);
    };
    auto onBottom = [&](int32 type, uint8 box) {
        AttackData a = EnemyTestKit::Blow(type, m_giant->GetPosition());
        a.SetTargetCore(&m_giant->GetBottomCombat());
        return m_giant->GetBottomCombat().TestHit(a, box);
    };
    top->PlaySequence("closed", -1);
    EXPECT_EQ(onTop(0), 0x20046u);
    top->PlaySequence("open", -1);
    EXPECT_NE(onTop(0) & 0x20000u, 0u);
    EXPECT_NE(onTop(0) & 0x1u, 0u);
    EXPECT_EQ(onTop(1), 0x20046u);
    EXPECT_EQ(onBottom(19, 2), 0xAu);
    EXPECT_EQ(onBottom(2, 2), 0x2000Au);
    EXPECT_EQ(onBottom(2, 1), 0x20046u);
    EXPECT_NE(onBottom(2, 0) & 0x20000u, 0u);
}

TEST_F(GigaDevoveBossTest, TheAttackTableAndTheFirstPatternsCrossing) {
    const struct {
        bool low;
        int32 pattern;
        std::vector<int32> picks;
        int32 endPick;
    } rows[] = {
        {false, 0, {1, 4, 3, 5, -1}, 1},
        {false, 1, {2, 4, 1, 5, 3, -1}, 2},
        {true, 0, {6, 11, 7, 12}, -1},
        {true, 1, {10, 8, 9, 12}, -1},
    };
    for (const auto& r : rows) {
        for (size_t step = 0; step < r.picks.size(); ++step) {
            bool ends = false;
            int32 endPick = 0;
            EXPECT_EQ(Giant::TablePick(r.low, r.pattern, int32(step), &ends, &endPick), r.picks[step]);
            EXPECT_EQ(ends, step + 1 == r.picks.size()) << step;
            if (ends && r.endPick >= 0) {
                EXPECT_EQ(endPick, r.endPick);
            }
        }
    }
    // Live: the first pattern ends with a crossing, the boss having neither turned nor crossed.
    Fight();
    m_giant->SetStep(4);
    m_kit->Frames(100);
    EXPECT_EQ(m_giant->GetPick(), 0);
    EXPECT_TRUE(m_giant->HasCrossed());
    EXPECT_EQ(m_giant->GetStep(), 0);
}

TEST_F(GigaDevoveBossTest, TheFlaskHealsSlowerAfterAHit) {
    Fight();
    CombatCore& flask = m_giant->GetBottomCombat();
    flask.SetHealth(5.0f);
    AttackData hit = EnemyTestKit::Blow(2, m_giant->GetPosition());
    hit.SetTargetCore(&flask);
    m_giant->OnDamaged(hit);
    EXPECT_FLOAT_EQ(m_giant->GetRegenTimer(), 2.0f);
    m_kit->RunFor(1.9f);
    EXPECT_FLOAT_EQ(flask.GetHealth(), 5.0f);
    m_kit->RunFor(0.2f);
    EXPECT_FLOAT_EQ(flask.GetHealth(), 6.0f);
    m_kit->RunFor(1.15f);
    EXPECT_FLOAT_EQ(flask.GetHealth(), 7.0f);
    // At one health left the wait is 4 s.
    flask.SetHealth(1.0f);
    m_giant->OnDamaged(hit);
    EXPECT_FLOAT_EQ(m_giant->GetRegenTimer(), 4.0f);
}

TEST_F(GigaDevoveBossTest, BreakingTheFlaskDropsBothBodiesIntoAStunThatSixHitsCutShort) {
    Fight();
    CombatCore& flask = m_giant->GetBottomCombat();
    flask.SetHealth(0.0f);
    AttackData hit = EnemyTestKit::Blow(2, m_giant->GetPosition());
    hit.SetTargetCore(&flask);
    m_giant->OnKilled(hit);
    ASSERT_TRUE(RunUntil(Giant::kState_Stunned, 4.0f)) << Trace();
    EXPECT_EQ(Trace(), "1 19 20 ");
    const tbVector3 dropped = m_giant->GetPosition();
    EXPECT_LT(dropped.y, m_giant->GetSpawn().y - 3.0f);
    // Open to hits while stunned; the sixth damaging hit ends it.
    m_kit->Frames(30);
    AttackData top = EnemyTestKit::Blow(2, m_giant->GetPosition(), 1.0f, 0.5f);
    top.SetTargetCore(&m_giant->GetCombat());
    for (int32 i = 0; i < 6; ++i) {
        EXPECT_NE(m_giant->GetHitFlags(top), 0u);
        m_giant->OnDamaged(top);
    }
    m_kit->Frames(1);
    EXPECT_EQ(m_giant->GetState(), Giant::kState_Recover);
    ASSERT_TRUE(RunUntil(Giant::kState_Hub, 6.0f) || m_giant->GetState() == Giant::kState_ReturnHome ||
                m_giant->GetState() == Giant::kState_StepBack)
        << Trace();
    EXPECT_FLOAT_EQ(flask.GetHealth(), Giant::kBottomHealth);
}

TEST_F(GigaDevoveBossTest, FourLaserVolleysOfNineBlastsAndTwoSegments) {
    Fight();
    m_giant->StartPick(4);
    ASSERT_TRUE(RunPartUntil(Giant::kPart_Bottom, Giant::kPart_Lasers, 1.5f));
    EXPECT_TRUE(m_giant->GetChargeAnim()->IsVisible());
    ASSERT_TRUE(RunPartUntil(Giant::kPart_Bottom, Giant::kPart_EndLasers, 8.0f));
    EXPECT_EQ(m_giant->GetPart(Giant::kPart_Bottom).bursts, 4);
    m_kit->Frames(2);
    EXPECT_FALSE(m_giant->GetChargeAnim()->IsVisible());
    // A segment climbs to its limit and runs level.
    GigaDevoveLaser* laser = new GigaDevoveLaser(m_kit->ScreenEnv(), tbVector3(0.0f, 2.0f, 0.0f),
                                                 tbVector3(15.0f, 10.0f, 0.0f), tbVector3(), 4.0f);
    m_kit->AddToScreen(laser);
    m_kit->Frames(40);
    EXPECT_NEAR(laser->GetPosition().y, 6.0f, 1e-4f);
}

TEST_F(GigaDevoveBossTest, SixPhantomBombsOnePerRowAndColumnWithShuffledDelays) {
    Fight();
    m_giant->StartPick(3);
    ASSERT_TRUE(RunPartUntil(Giant::kPart_Top, Giant::kPart_Bombs, 2.0f));
    m_kit->Frames(1);
    std::vector<GigaDevoveVudi*> bombs = Live<GigaDevoveVudi>();
    ASSERT_EQ(bombs.size(), 6u);
    std::set<int32> columns, rows;
    std::vector<f32> delays;
    for (GigaDevoveVudi* b : bombs) {
        rows.insert(int32(std::lround(b->GetTarget().y * 10.0f)));
        columns.insert(int32(std::lround(b->GetTarget().x * 10.0f)));
        delays.push_back(b->GetDelay());
    }
    EXPECT_EQ(rows.size(), 6u);
    EXPECT_EQ(columns.size(), 6u);
    std::sort(delays.begin(), delays.end());
    for (size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(delays[i], 0.3f * f32(i), 1e-5f);
    // A bomb struck on its way pops at once.
    m_kit->RunFor(0.1f);
    GigaDevoveVudi* flying = nullptr;
    for (GigaDevoveVudi* b : Live<GigaDevoveVudi>()) {
        if (b->GetState() == GigaDevoveVudi::kState_Fly) flying = b;
    }
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->GetHitFlags(EnemyTestKit::Blow(1, flying->GetPosition())), 0u);
    tbActorWatch watch(flying);
    flying->OnDamaged(EnemyTestKit::Blow(2, flying->GetPosition()));
    m_kit->Frames(1);
    EXPECT_TRUE(watch.IsLeaving());
}

TEST_F(GigaDevoveBossTest, BombsStillWaitingWhenTheSummoningEndsAreNeverShown) {
    Fight();
    m_giant->StartPick(3);
    ASSERT_TRUE(RunPartUntil(Giant::kPart_Top, Giant::kPart_Bombs, 2.0f));
    m_kit->Frames(1);
    // The stun stops every attack: the bombs not yet launched go without a trace.
    CombatCore& flask = m_giant->GetBottomCombat();
    AttackData hit = EnemyTestKit::Blow(2, m_giant->GetPosition());
    hit.SetTargetCore(&flask);
    m_giant->OnKilled(hit);
    m_kit->Frames(3);
    for (GigaDevoveVudi* b : Live<GigaDevoveVudi>()) {
        EXPECT_NE(b->GetState(), GigaDevoveVudi::kState_Wait);
    }
}

TEST_F(GigaDevoveBossTest, BeatenInAChallengeTheHeroCelebratesAndNoOutroRuns) {
    Fight(gkEnv::kMode_Challenge);
    m_giant->GetCombat().SetHealth(0.0f);
    AttackData hit = EnemyTestKit::Blow(2, m_giant->GetPosition());
    hit.SetTargetCore(&m_giant->GetCombat());
    m_giant->OnKilled(hit);
    m_kit->Frames(1);
    EXPECT_TRUE(m_giant->IsDefeated());
    EXPECT_EQ(m_giant->GetHitFlags(hit), 0u);
    ASSERT_TRUE(RunUntil(Giant::kState_DefeatFrame, 30.0f)) << Trace();
    m_kit->RunFor(4.0f);
    EXPECT_EQ(m_giant->GetState(), Giant::kState_DefeatFrame);
}

TEST_F(GigaDevoveBossTest, TheOutroBringsTheVudiAndTheHeroPresentsTheEssence) {
    Fight();
    m_giant->GetCombat().SetHealth(0.0f);
    AttackData hit = EnemyTestKit::Blow(2, m_giant->GetPosition());
    hit.SetTargetCore(&m_giant->GetCombat());
    m_giant->OnKilled(hit);
    ASSERT_TRUE(RunUntil(Giant::kState_OutroPresent, 30.0f)) << Trace();
    EXPECT_EQ(Trace(), "1 4 26 27 ");
    ASSERT_NE(m_giant->GetVudi(), nullptr);
    ASSERT_TRUE(RunUntil(Giant::kState_OutroToss, 4.0f)) << Trace();
}

}  // namespace
}  // namespace GigaDevoveBossTests
