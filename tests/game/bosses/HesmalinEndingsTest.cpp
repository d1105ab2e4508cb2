// The hesmalin's later endings: their rule tables, her flame column (rise, which flames show,
// flicker in step with her, dissipation), the reaper's and king's scenes through real frames
// from her first state to their last, with the giant rival's part driven by the test, and the
// king's courtiers struck by her lantern essences, thrown, panicking and turned into lanterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/GigaDevoveBoss.h"
#include "bosses/DarkRirirBoss.h"
#include "bosses/GigaRirirBoss.h"
#include "bosses/HesmalinBoss.h"
#include "bosses/HesmalinFlameColumn.h"
#include "bosses/RidizoZedoveBoss.h"
#include "heroes/DaveravEruzar.h"
#include "heroes/DevoveEssence.h"
#include "heroes/DoroDoduzu.h"
#include "objects/BreakBlock.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/SaveRecord.h"
#include "framework/ZovaDefines.h"
#include "effects/BounceDriftComponent.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "math/tbRandom.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbLogCapture.h"
#include "tbSampleBlocks.h"
#include "tbSampleDarkRirir.h"
#include "tbSampleDevoveBombs.h"
#include "tbSampleDevedidHero.h"
#include "tbSampleDevoveHero.h"
#include "tbSampleHesmalin.h"
#include "tbSampleGigaRirir.h"
#include "tbSampleHesmalinEndings.h"
#include "tbSampleRiders.h"
#include "tbSampleZovaHero.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace HesmalinEndingsTests {

namespace {

using B = HesmalinBoss;
using Column = HesmalinFlameColumn;

// --- Tables ------------------------------------------------------------------------------------

TEST(HesmalinEndingTables, KnightEssencesAndTheirSlots) {
    const int32 types[] = {28, 79, 194, 49, 124, 122, 109, 129};
    const int32 slots[] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int32 i = 1; i <= 8; ++i) {
        EXPECT_EQ(B::KnightEssenceType(i), types[i - 1]) << i;
        EXPECT_EQ(B::KnightOrbitSlot(i), slots[i - 1]) << i;
    }
    // Index 0 is her own essence; nothing past the eighth knight.
    for (int32 i : {0, 9, -1}) {
        EXPECT_EQ(B::KnightEssenceType(i), 0) << i;
        EXPECT_EQ(B::KnightOrbitSlot(i), -1) << i;
    }
}

TEST(HesmalinEndingTables, DefeatLeadsToTheCampaignsEnding) {
    const struct {
        uint32 campaign;
        bool challenge;
        int32 state;
    } cases[] = {{kPlayerType_Gorvin, false, 40}, {kPlayerType_Devove, false, 37}, {kPlayerType_Devedid, false, 38},
                 {kPlayerType_Zova, false, 39},   {kPlayerType_Devedid, true, 40}, {kPlayerType_Zova, true, 40}};
    for (const auto& c : cases) EXPECT_EQ(B::EndingAfterDefeat(c.campaign, c.challenge), c.state) << c.campaign;
    for (int32 s = 30; s < 90; ++s) {
        const bool ending = s == 38 || s == 39 || (s >= 52 && s <= 80);
        EXPECT_EQ(B::IsEndingState(s), ending) << s;
    }
}

TEST(HesmalinEndingTables, ColumnsLightsAndSparkIntervals) {
    // Nine columns left to right from 25.6 past the arena's left edge, 0.2 s apart after 0.8 s.
    for (int32 k = 0; k < 9; ++k) {
        EXPECT_NEAR(B::FlameColumnX(-20.0f, k), -20.0f + 1.6f * f32(16 + k), 1e-4f) << k;
        EXPECT_NEAR(B::FlameColumnDelay(k), 0.8f + 0.2f * f32(k), 1e-5f) << k;
    }
    // The lantern glow cycles three greens every third of a second.
    const struct {
        f32 t;
        uint32 colour;
    } lights[] = {{0.0f, 0xFF009600u},  {0.1f, 0xFF009600u},  {0.12f, 0xFF1E821Eu},
                  {0.25f, 0xFF3C783Cu}, {0.34f, 0xFF009600u}, {4.99f, 0xFF3C783Cu}};
    for (const auto& l : lights) EXPECT_EQ(B::LanternLightColour(l.t), l.colour) << l.t;
    const struct {
        f32 t, low, high;
    } sparks[] = {{0.3f, 0.4f, 0.6f}, {0.7f, 0.4f, 0.6f}, {0.71f, 0.2f, 0.4f}, {1.8f, 0.15f, 0.3f}, {3.0f, 0.1f, 0.2f}};
    for (const auto& s : sparks) {
        f32 low = 0.0f, high = 0.0f;
        B::SparkInterval(s.t, &low, &high);
        EXPECT_FLOAT_EQ(low, s.low) << s.t;
        EXPECT_FLOAT_EQ(high, s.high) << s.t;
    }
}

// --- The boss in a kit -------------------------------------------------------------------------

class HesmalinEndingsTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        m_savedCampaign = g_saveSlot.uPlayerType;
        m_savedEffects = g_saveRecord.uScreenEffectType;
        tbRandom::Seed(5);
    }
    void TearDown() override {
        m_watch.clear();
        m_kit.reset();
        g_saveSlot.uPlayerType = m_savedCampaign;
        g_saveRecord.uScreenEffectType = m_savedEffects;
    }
    EnemyTestKit& Kit() {
        if (!m_kit) {
            m_kit.reset(new EnemyTestKit(false));
            std::string error;
            EXPECT_TRUE(tbSampleHesmalin::WriteBundles(".", &error)) << error;
            EXPECT_TRUE(tbSampleBlocks::WriteBundles(".", &error)) << error;
            EXPECT_TRUE(tbSampleHesmalinEndings::WriteBundles(".", &error)) << error;
            EXPECT_TRUE(tbSampleDarkRirir::WriteBundles(".", &error)) << error;
            EXPECT_TRUE(tbSampleDevoveHero::Write(".", &error)) << error;
            EXPECT_TRUE(tbSampleDevoveBombs::WriteBundles(".", &error)) << error;
            // The giant acolyte the reaper's ending hands over to, and the rails of his course.
            EXPECT_TRUE(tbSampleGigaRirir::Write(".", &error)) << error;
            EXPECT_TRUE(tbSampleRiders::WriteBundles(".", &error)) << error;
            // A ledge for the heroes above the pit, high enough that none counts as fallen.
            m_kit->AddSolid(-20.0f, 20.0f, -8.0f, -7.0f);
        }
        return *m_kit;
    }
    B* Boss(uint32 campaign, f32 bossValue = 1.0f) {
        EnemyTestKit& kit = Kit();
        g_saveSlot.uPlayerType = campaign;
        return BossSpawn::AtPoint<B>(kit, m_points, m_watch, tbVector3(0.0f, 8.0f, 0.0f), bossValue);
    }
    /// Frames until `state` (false when `seconds` pass first); every state seen is kept in order.
    bool RunUntilState(B* boss, int32 state, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds),
            [&] {
                m_kit->Frames(1);
                return !m_watch.back()->IsDeleted();
            },
            [&] {
                Note(boss->GetState());
                return boss->GetState() == state;
            });
    }
    void Note(int32 state) {
        if (state < 0) return;
        if (m_trace.empty() || m_trace.back() != state) m_trace.push_back(state);
    }
    /// Her first ending state, as her first defeat hands over.
    void StartEnding(B* boss, int32 state) {
        m_kit->Frames(1);
        boss->GetStateComponent().SetState(state);
        m_kit->Frames(1);
        m_trace.clear();
    }

    uint32 m_savedCampaign = 0, m_savedEffects = 0;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::vector<std::unique_ptr<tbSpawnPoint>> m_points;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
    std::vector<int32> m_trace;
};

// --- The flame column --------------------------------------------------------------------------

TEST_F(HesmalinEndingsTest, AColumnRisesForASecondShowsTheFlamesAboveTheGroundAndDissipates) {
    B* boss = Boss(kPlayerType_Devedid);
    auto* column = new Column(Kit().ScreenEnv(), nullptr, tbVector3(4.0f, -6.4f, 0.0f));
    column->SetDelay(0.0f);
    Kit().AddToScreen(column);
    tbActorWatch watch(column);
    // Nothing shows before it starts: the base is hidden, every flame is below the ground line.
    Kit().Frames(1);
    EXPECT_EQ(column->GetState(), Column::kState_Burning);
    for (int32 i = 0; i < Column::kFlameCount; ++i) EXPECT_FALSE(column->GetFlame(i)->IsVisible()) << i;
    EXPECT_NEAR(column->GetOffset().y, -4.8f, 1e-4f);

    // Half-way up only the flames above the ground line show, and the base flickers with her.
    Kit().RunFor(0.5f);
    const f32 half = column->GetOffset().y;
    EXPECT_GT(half, 7.0f);
    EXPECT_LT(half, 9.0f);
    for (int32 i = 0; i < Column::kFlameCount; ++i) {
        const f32 y = column->GetFlame(i)->GetOffset().y;
        if (y > 0.0f) {
            EXPECT_TRUE(column->GetFlame(i)->IsVisible()) << i;
        }
        if (y < -1.0f) {
            EXPECT_FALSE(column->GetFlame(i)->IsVisible()) << i;
        }
    }
    ASSERT_TRUE(column->IsBurning());
    EXPECT_TRUE(column->GetBottom()->IsPlaying("bottom"));
    EXPECT_EQ(column->GetBottom()->GetFrame(), boss->GetFlickerFrame());

    // After the full second flame 0 stands 20.8 above the column and flame 15 24 below it.
    Kit().RunFor(0.6f);
    EXPECT_NEAR(column->GetOffset().y, 20.8f, 1e-4f);
    EXPECT_NEAR(column->GetFlame(15)->GetOffset().y - column->GetFlame(0)->GetOffset().y, -24.0f, 1e-4f);
    for (int32 i = 0; i < Column::kFlameCount; ++i) EXPECT_EQ(column->GetFlame(i)->IsVisible(), i <= 13) << i;

    column->RequestState(Column::kState_Dissipating);
    Kit().Frames(2);
    EXPECT_FALSE(column->GetBottom()->IsVisible());
    EXPECT_TRUE(column->GetFlame(0)->IsPlaying("dissipate"));
    Kit().RunFor(0.5f);
    EXPECT_TRUE(watch.IsDeleted() || watch.IsLeaving());
}

TEST_F(HesmalinEndingsTest, AColumnWaitsItsDelayHidden) {
    Boss(kPlayerType_Devedid);
    auto* column = new Column(Kit().ScreenEnv(), nullptr, tbVector3(0.0f, -6.4f, 0.0f));
    column->SetDelay(0.5f);
    Kit().AddToScreen(column);
    Kit().RunFor(0.45f);
    EXPECT_EQ(column->GetState(), Column::kState_Waiting);
    EXPECT_FALSE(column->GetBottom()->IsVisible());
    Kit().RunFor(0.1f);
    EXPECT_EQ(column->GetState(), Column::kState_Burning);
    EXPECT_TRUE(column->GetBottom()->IsVisible());
}

// --- The reaper's ending -----------------------------------------------------------------------

TEST_F(HesmalinEndingsTest, TheReaperEndingRunsToHerLaugh) {
    tbLogCapture log;
    Kit().AddHero(tbVector3(-12.8f, -7.0f, 0.0f));
    B* boss = Boss(kPlayerType_Devedid);
    StartEnding(boss, 38);
    ASSERT_TRUE(RunUntilState(boss, 71, 20.0f)) << boss->GetState();
    // Without her words (the kit has no dialogue tables) state 38 ends in its first update.
    EXPECT_EQ(m_trace, (std::vector<int32>{68, 69, 70, 71}));
    auto* rival = dynamic_cast<DarkRirirBoss*>(boss->GetRival());
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->GetMode(), DarkRirirBoss::kMode_Cameo);
    EXPECT_GE(rival->GetState(), DarkRirirBoss::kState_CameoIgnite) << "the rival burns in his cameo";
    EXPECT_EQ(rival->GetCombat().GetAttackMask(), 0u) << "and harms no one";

    // Nine columns left to right along the arena floor, 0.2 s apart from 0.8 s.
    Kit().Frames(1);
    EXPECT_EQ(rival->GetState(), 47);
    ASSERT_EQ(boss->GetFlameColumnCount(), 9);
    const f32 left = boss->GetArena().GetMin().x, bottom = boss->GetArena().GetMin().y;
    std::vector<tbActorWatch> columns;
    for (int32 k = 0; k < 9; ++k) {
        auto* column = dynamic_cast<Column*>(boss->GetFlameColumn(k));
        ASSERT_NE(column, nullptr) << k;
        EXPECT_NEAR(column->GetPosition().x, left + 1.6f * f32(16 + k), 1e-4f) << k;
        EXPECT_NEAR(column->GetPosition().y, bottom + 4.8f, 1e-4f) << k;
        EXPECT_NEAR(column->GetDelay(), 0.8f + 0.2f * f32(k), 1e-5f) << k;
        columns.emplace_back(column);
    }
    Kit().RunFor(0.9f);
    EXPECT_EQ(dynamic_cast<Column*>(boss->GetFlameColumn(0))->GetState(), Column::kState_Burning);
    EXPECT_EQ(dynamic_cast<Column*>(boss->GetFlameColumn(1))->GetState(), Column::kState_Waiting);

    // All nine collapse together 0.15 s into the blow.
    ASSERT_TRUE(RunUntilState(boss, 73, 10.0f));
    Kit().RunFor(0.1f);
    for (int32 k = 0; k < 9; ++k)
        EXPECT_NE(dynamic_cast<Column*>(columns[k].Get())->GetState(), Column::kState_Dissipating);
    Kit().RunFor(0.07f);
    for (int32 k = 0; k < 9; ++k)
        EXPECT_EQ(dynamic_cast<Column*>(columns[k].Get())->GetState(), Column::kState_Dissipating);

    // The floor falls: slow motion until 0.45 s, the rival gone, the giant made, and the
    // camera holding still until 0.5 s.
    ASSERT_TRUE(RunUntilState(boss, 74, 2.0f));
    tbEnv* env = Kit().ScreenEnv();
    EXPECT_FLOAT_EQ(env->GetTimeScale(), 0.3f);
    EXPECT_EQ(boss->GetRival(), nullptr);
    GigaRirirBoss* giant = GigaRirirBoss::GetInstance();
    ASSERT_NE(giant, nullptr);
    EXPECT_NEAR(giant->GetPosition().x, boss->GetArena().GetMax().x - 6.4f, 1e-4f);
    EXPECT_FALSE(giant->IsFromCheckpoint());
    tbGameCamera* camera = env->GetGameCamera();
    const tbVector3 camStart = camera->GetPosition();
    EXPECT_FALSE(camera->IsFollowingTargets());
    f32 slowUntil = -1.0f, camMoved = -1.0f;
    for (int32 i = 0; i < 240 && boss->GetState() == 74; ++i) {
        const f32 t = boss->GetStateComponent().GetTimeInState();
        if (slowUntil < 0.0f && env->GetTimeScale() == 1.0f) slowUntil = t;
        if (camMoved < 0.0f && std::fabs(camera->GetPosition().y - camStart.y) > 1e-3f) camMoved = t;
        Kit().Frames(1);
    }
    EXPECT_NEAR(slowUntil, 0.45f, 0.03f);
    EXPECT_GT(camMoved, 0.5f);
    EXPECT_LT(camMoved, 0.55f);

    // She waits for the giant, hovers, and the giant's part takes her through the locket.
    ASSERT_TRUE(RunUntilState(boss, 75, 6.0f));
    Kit().RunFor(0.5f);
    EXPECT_EQ(boss->GetState(), 75);
    EXPECT_FALSE(boss->GetMainAnim()->IsVisible());
    giant->RequestState(GigaRirirBoss::kState_Ready);
    // She hovers in while he lies still; his first words bring out her locket.
    ASSERT_TRUE(RunUntilState(boss, 76, 1.0f));
    ASSERT_TRUE(RunUntilState(boss, 77, 4.0f));
    EXPECT_EQ(giant->GetState(), GigaRirirBoss::kState_LocketWait);
    ASSERT_NE(boss->GetLocket(), nullptr);
    EXPECT_TRUE(boss->GetLocket()->IsVisible());
    ASSERT_TRUE(RunUntilState(boss, 78, 3.0f));
    // No spark before 0.2 s; then they come and home at 65 units a second.
    Kit().Frames(11);
    EXPECT_EQ(boss->CountSparks(), 0);
    int32 most = 0;
    for (int32 i = 0; i < 50 && boss->GetState() == 78; ++i) {
        Kit().Frames(1);
        most = std::max(most, boss->CountSparks());
    }
    EXPECT_GE(most, 1);
    EXPECT_LE(most, 4);
    ASSERT_TRUE(RunUntilState(boss, 80, 4.0f));
    EXPECT_EQ(m_trace.back(), 80);
    EXPECT_TRUE(boss->GetMainAnim()->IsPlaying("laugh"));
    EXPECT_FALSE(boss->GetLocket()->IsVisible());
    Kit().RunFor(1.0f);
    EXPECT_EQ(boss->GetState(), 80);
    EXPECT_EQ(log.Text().find("DarkRirirBoss"), std::string::npos) << log.Text();
}

// --- The king's ending -------------------------------------------------------------------------

TEST_F(HesmalinEndingsTest, TheKingEndingFlashesDropsTheCrownAndRemovesHer) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "no flashes" : "flashes");
        g_saveRecord.uScreenEffectType = reduced ? 1u : 0u;
        m_kit.reset();
        m_watch.clear();
        Kit().AddHero(tbVector3(1.6f, -7.0f, 0.0f));
        B* boss = Boss(kPlayerType_Zova);
        StartEnding(boss, 39);
        ASSERT_TRUE(RunUntilState(boss, 64, 10.0f)) << boss->GetState();
        EXPECT_EQ(m_trace, (std::vector<int32>{63, 64}));
        // The three lantern essences left 1/30 s apart on her fan.
        EXPECT_EQ(boss->GetLanternsFired(), 3);
        ASSERT_TRUE(RunUntilState(boss, 65, 8.0f));
        ASSERT_TRUE(RunUntilState(boss, 66, 5.0f));
        if (reduced) {
            EXPECT_EQ(boss->GetFlashDrawCount(), 0);
        } else {
            // The white flashes of 0.2, 0.4 and 0.8 s, one rectangle a frame while they last.
            EXPECT_GE(boss->GetFlashDrawCount(), 70);
            EXPECT_LE(boss->GetFlashDrawCount(), 90);
        }
        tbActorWatch& watch = *m_watch.back();
        for (int32 i = 0; i < 6 * 60 && !(watch.IsDeleted() || watch.IsLeaving()); ++i) Kit().Frames(1);
        EXPECT_TRUE(watch.IsDeleted() || watch.IsLeaving());
    }
}

// --- The endings with their own heroes ---------------------------------------------------------

TEST_F(HesmalinEndingsTest, TheReaperAndKingEndingsRunWithTheirOwnHeroes) {
    const auto writeHeroes = [] {
        std::string error;
        EXPECT_TRUE(tbSampleDevedidHero::Write(".", &error)) << error;
        EXPECT_TRUE(tbSampleZovaHero::Write(".", &error)) << error;
    };
    {
        SCOPED_TRACE("the reaper");
        Kit();
        writeHeroes();
        g_saveSlot.uPlayerType = kPlayerType_Devedid;
        auto* reaper = new DaveravEruzar(Kit().ScreenEnv(), nullptr, tbVector3(-12.8f, -6.0f, 0.0f), 1.0f, 0);
        Kit().AddToScreen(reaper);
        tbActorWatch hero(reaper);
        B* boss = Boss(kPlayerType_Devedid);
        // Her fight's start marks him as in a boss fight.
        EXPECT_FALSE(reaper->IsReaperBossFight());
        ASSERT_TRUE(RunUntilState(boss, B::kState_Choose, 20.0f)) << boss->GetState();
        EXPECT_TRUE(reaper->IsReaperBossFight());
        StartEnding(boss, 38);
        ASSERT_TRUE(RunUntilState(boss, 75, 30.0f)) << boss->GetState();
        GigaRirirBoss* giant = GigaRirirBoss::GetInstance();
        ASSERT_NE(giant, nullptr);
        giant->RequestState(GigaRirirBoss::kState_Ready);
        ASSERT_TRUE(RunUntilState(boss, 80, 10.0f)) << boss->GetState();
        ASSERT_FALSE(hero.IsDeleted());
        EXPECT_GT(reaper->GetCombat().GetHealth(), 0.0f);
    }
    m_kit.reset();
    m_watch.clear();
    {
        SCOPED_TRACE("the king");
        Kit();
        writeHeroes();
        g_saveSlot.uPlayerType = kPlayerType_Zova;
        auto* king = new DoroDoduzu(Kit().ScreenEnv(), nullptr, tbVector3(1.6f, -6.0f, 0.0f), 1.0f, 0);
        Kit().AddToScreen(king);
        B* boss = Boss(kPlayerType_Zova);
        StartEnding(boss, 39);
        ASSERT_TRUE(RunUntilState(boss, 66, 25.0f)) << boss->GetState();
        tbActorWatch& watch = *m_watch.back();
        for (int32 i = 0; i < 6 * 60 && !(watch.IsDeleted() || watch.IsLeaving()); ++i) Kit().Frames(1);
        EXPECT_TRUE(watch.IsDeleted() || watch.IsLeaving());
    }
}

// --- The king's courtiers ----------------------------------------------------------------------

/// A throne room's courtier rows for one test: the lantern courtiers 4 to 6 always come, the
/// others named come because their conditions read as met.
class CourtierRows {
public:
    explicit CourtierRows(std::initializer_list<int32> others) {
        uint32 met = 0;
        for (int32 slot : {4, 5, 6}) m_rows[slot].bundle = tbSampleHesmalinEndings::kCourtierPath;
        for (int32 slot : others) {
            m_rows[slot].bundle = tbSampleHesmalinEndings::kCourtierPath;
            met |= 1u << slot;
        }
        ZovaDefines::SetConditionRows(m_rows, B::kCrowdSlots, met);
    }
    ~CourtierRows() { ZovaDefines::SetConditionRows(nullptr, 0); }

private:
    ZovaDefines::ConditionRow m_rows[B::kCrowdSlots];
};

tbActorComponent* MoverOf(tbActor* actor) { return actor ? actor->FindComponent<tbActorComponent>() : nullptr; }
tbAnimComponent* AnimOf(tbActor* actor) { return actor ? actor->FindComponent<tbAnimComponent>() : nullptr; }
bool Plays(tbActor* actor, const char* sequence) {
    tbAnimComponent* anim = AnimOf(actor);
    return anim && anim->IsPlaying(sequence);
}

class HesmalinKingCourtiersTest : public HesmalinEndingsTest {
protected:
    /// She fights over the throne room, is beaten and speaks her words (none: the kit has no
    /// dialogue tables) while the courtiers walk back in; up to her lanterns' first update,
    /// with the king hero standing where she walks the players.
    B* KingAtTheLanterns(TestHero** outHero = nullptr) {
        TestHero* hero = Kit().AddHero(tbVector3(1.6f, -7.0f, 0.0f));
        hero->m_characterId = kPlayerType_Zova;
        B* boss = Boss(kPlayerType_Zova);
        EXPECT_TRUE(RunUntilState(boss, B::kState_Choose, 20.0f)) << boss->GetState();
        StartEnding(boss, EnemyEntity::kState_Death);
        // Her defeat walks the players away; the test hero stands where it was sent.
        const tbVector3 at = hero->GetPosition();
        hero->SetPosition(tbVector3(boss->GetRoomCenter().x - 12.8f, at.y, at.z));
        EXPECT_TRUE(RunUntilState(boss, 39, 20.0f)) << boss->GetState();
        // Her words would last until the courtiers stand at the throne; then the hero comes.
        auto walking = [boss] {
            for (int32 slot = 0; slot < B::kCrowdSlots; ++slot) {
                if (boss->GetCourtier(slot) && !MoverOf(boss->GetCourtier(slot))->IsStopped()) return true;
            }
            return false;
        };
        for (int32 i = 0; i < 60 * 30 && walking(); ++i) Kit().Frames(1);
        EXPECT_FALSE(walking());
        EXPECT_EQ(boss->GetState(), 39);
        hero->SetPosition(tbVector3(boss->GetRoomCenter().x + 1.6f, at.y, at.z));
        EXPECT_TRUE(RunUntilState(boss, 63, 10.0f)) << boss->GetState();
        if (outHero) *outHero = hero;
        return boss;
    }
    /// The courtiers standing now, by slot.
    static std::vector<int32> Standing(B* boss) {
        std::vector<int32> slots;
        for (int32 slot = 0; slot < B::kCrowdSlots; ++slot) {
            if (boss->GetCourtier(slot)) slots.push_back(slot);
        }
        return slots;
    }
};

TEST_F(HesmalinKingCourtiersTest, TheLanternsStrikeTheCourtiersNearTheirContactsAndTheRestPanic) {
    // The idle king beside a contact is knocked away; a king in the air is not.
    for (bool airborne : {false, true}) {
        SCOPED_TRACE(airborne ? "in the air" : "idle");
        m_kit.reset();
        m_watch.clear();
        CourtierRows rows({8, 9, 12, 13});
        TestHero* hero = nullptr;
        B* boss = KingAtTheLanterns(&hero);
        ASSERT_EQ(boss->GetState(), 63);
        const std::vector<int32> standing = Standing(boss);
        ASSERT_EQ(standing, (std::vector<int32>{4, 5, 6, 8, 9, 12, 13}));
        // One courtier waits far from where the essences come down.
        constexpr int32 kFar = 13;
        tbActor* far = boss->GetCourtier(kFar);
        MoverOf(far)->Stop();
        far->SetPosition(tbVector3(18.0f, far->GetPosition().y, far->GetPosition().z));
        hero->GetFlags().SetFlags(4);

        std::vector<std::unique_ptr<tbActorWatch>> essences;
        std::vector<f32> contacts;
        bool kingKnocked = false, kingInReach = false, knockSeen = false;
        f32 knockedFrom = -1000.0f;
        int32 thrown = 0, farFlips = 0;
        bool farWasLeft = far->IsFacingLeft();
        for (int32 i = 0; i < 60 * 6 && boss->GetState() == 63; ++i) {
            const f32 t = boss->GetStateComponent().GetTimeInState();
            if (essences.empty() && boss->GetLanternsFired() == 3) {
                for (int32 k = 0; k < 3; ++k) essences.emplace_back(new tbActorWatch(boss->GetEssence(k)));
            }
            if (airborne && t > 1.0f && hero->GetPosition().y < -3.0f) {
                hero->SetPosition(tbVector3(hero->GetPosition().x, 4.0f, 0.0f));
                hero->SetVelocityX(0.0f);
                hero->SetVelocityY(0.0f);
            }
            // What she sees when a contact comes: where each courtier stands, and who is struck.
            std::vector<f32> x(B::kCrowdSlots, 0.0f);
            std::vector<bool> struck(B::kCrowdSlots, false);
            for (int32 slot : standing) {
                x[slot] = boss->GetCourtier(slot)->GetPosition().x;
                struck[slot] = Plays(boss->GetCourtier(slot), "getHit");
            }
            std::vector<bool> held(3, false);
            for (int32 k = 0; k < 3 && !essences.empty(); ++k) held[k] = boss->GetEssence(k) != nullptr;
            const f32 heroX = hero->GetPosition().x;
            const int32 heroState = hero->GetPlayerState();
            Kit().Frames(1);
            if (knockedFrom > -100.0f && !knockSeen) {
                knockSeen = true;
                EXPECT_EQ(hero->GetPlayerState(), int32(Player::kPlayerState_Stagger));
                EXPECT_LT(hero->GetPosition().x, knockedFrom - 0.4f);
            }
            for (int32 k = 0; k < 3 && !essences.empty(); ++k) {
                if (!held[k] || boss->GetEssence(k)) continue;
                // Essence k touched down this frame and lives on by itself.
                auto* essence = dynamic_cast<DevoveEssence*>(essences[k]->Get());
                ASSERT_NE(essence, nullptr) << k;
                EXPECT_EQ(essence->GetState(), DevoveEssence::kState_Impact) << k;
                const f32 c = essence->GetPosition().x;
                contacts.push_back(c);
                for (int32 slot : standing) {
                    tbActor* courtier = boss->GetCourtier(slot);
                    const bool reach = std::fabs(x[slot] - c) <= 4.8f;
                    if (struck[slot]) continue;
                    EXPECT_EQ(Plays(courtier, "getHit"), reach) << slot << " at " << x[slot] << ", contact " << c;
                    if (!reach) continue;
                    tbActorComponent* mover = MoverOf(courtier);
                    EXPECT_TRUE(mover->IsStopped()) << slot;
                    if (slot >= 4 && slot <= 6) {
                        // Her lanterns-to-be are caught where they stand.
                        EXPECT_FLOAT_EQ(mover->GetGravity(), 0.0f) << slot;
                        EXPECT_NEAR(boss->GetCourtierSlot(slot).x, x[slot], 1e-4f) << slot;
                        EXPECT_FLOAT_EQ(AnimOf(courtier)->GetRenderObject().m_depthOffset, 3.0f) << slot;
                        continue;
                    }
                    // Thrown by slot: its first step of gravity already taken.
                    ++thrown;
                    EXPECT_FLOAT_EQ(mover->GetGravity(), -48.0f) << slot;
                    EXPECT_NEAR(mover->GetVelocity().x, f32(slot % 3) * 1.5f - 5.0f, 1e-4f) << slot;
                    EXPECT_NEAR(mover->GetVelocity().y, f32(((slot - 2) & 3) * 4 + 9), 1.0f) << slot;
                    EXPECT_FLOAT_EQ(AnimOf(courtier)->GetOffset().z, -4.5f) << slot;
                }
                if (std::fabs(heroX - c) <= 4.8f) {
                    kingInReach = true;
                    if (airborne) {
                        EXPECT_NE(heroState, 0);
                    }
                    if (heroState == 0 && !kingKnocked) {
                        // The knock clears its flag at once (the hero keeps its own flags from
                        // its next update on), and the hero takes the hurt state and the push.
                        kingKnocked = true;
                        knockedFrom = heroX;
                        EXPECT_FALSE(hero->GetFlags().HasAnyFlag(4));
                    }
                }
            }
            // The far courtier panics from 1.4 s, running back and forth until 4.0 s.
            const f32 now = boss->GetStateComponent().GetTimeInState();
            if (boss->GetState() != 63) break;
            if (now < 1.4f || now > 1.45f) {
                EXPECT_EQ(Plays(far, "freakOut"), now > 1.4f) << now;
            }
            if (far->IsFacingLeft() != farWasLeft && now > 1.4f && now < 4.05f) ++farFlips;
            farWasLeft = far->IsFacingLeft();
        }
        ASSERT_EQ(boss->GetState(), 64);
        ASSERT_EQ(contacts.size(), 3u);
        EXPECT_GE(thrown, 1) << "a courtier beside a contact";
        EXPECT_FALSE(Plays(far, "getHit"));
        EXPECT_FLOAT_EQ(MoverOf(far)->GetGravity(), 0.0f);
        EXPECT_GE(farFlips, 2);
        // Its panic: the delay, the speed factor and the run of slot 13.
        EXPECT_NEAR(MoverOf(far)->GetVelocityScale(), 0.8f + f32((kFar + 1) % 3) * 0.2f, 1e-5f);
        // Courtier 6 floats: never thrown, never running.
        EXPECT_FALSE(Plays(boss->GetCourtier(6), "freakOut"));

        ASSERT_TRUE(kingInReach) << "the king stands beside a contact";
        EXPECT_EQ(kingKnocked, !airborne);
        EXPECT_EQ(knockSeen, kingKnocked);
        if (airborne) {
            EXPECT_NE(hero->GetPlayerState(), int32(Player::kPlayerState_Stagger));
        }
    }
}

TEST_F(HesmalinKingCourtiersTest, ThreeCourtiersGlideToHerAndTurnIntoHerLanterns) {
    CourtierRows rows({});
    B* boss = KingAtTheLanterns();
    ASSERT_EQ(boss->GetState(), 63);
    tbActor* floating = boss->GetCourtier(6);
    ASSERT_NE(floating, nullptr);
    auto* drift = floating->FindComponent<BounceDriftComponent>();
    ASSERT_NE(drift, nullptr);
    EXPECT_TRUE(drift->IsActive());
    const f32 floatingTarget = MoverOf(floating)->GetTarget().x;

    // Three essences 1/30 s apart, the first on the first frame that carries "shoot".
    std::vector<int32> fired;
    bool firstOnShootFrame = false;
    for (int32 i = 0; i < 60 * 6 && boss->GetState() == 63; ++i) {
        const int32 before = boss->GetLanternsFired();
        Kit().Frames(1);
        if (boss->GetLanternsFired() == before) continue;
        fired.push_back(boss->GetStateComponent().GetUpdateCount());
        if (before == 0) firstOnShootFrame = boss->GetMainAnim()->HasNode("shoot");
        if (boss->GetLanternsFired() == 3) break;
    }
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_TRUE(firstOnShootFrame);
    EXPECT_EQ(fired[1] - fired[0], 2);
    EXPECT_EQ(fired[2] - fired[1], 2);

    // All three are struck where they stand and glide to her, the floating one 4.8 above.
    ASSERT_TRUE(RunUntilState(boss, 64, 6.0f)) << boss->GetState();
    const tbVector3 centre = boss->GetArena().GetCenterRef();
    const tbVector3 points[3] = {{centre.x + 3.2f, centre.y - 1.6f, 0.0f},
                                 {centre.x - 3.2f, centre.y - 1.6f, 0.0f},
                                 {centre.x, centre.y + 3.2f, 0.0f}};
    for (int32 k = 0; k < 3; ++k) {
        tbActor* courtier = boss->GetCrowdMember(k);
        ASSERT_NE(courtier, nullptr) << k;
        EXPECT_TRUE(Plays(courtier, "getHit")) << k;
        EXPECT_NEAR(courtier->GetPosition().x, points[k].x, 1e-3f) << k;
        EXPECT_NEAR(courtier->GetPosition().y, points[k].y, 1e-3f) << k;
    }
    EXPECT_FALSE(drift->IsActive());
    EXPECT_FALSE(Plays(floating, "freakOut"));
    EXPECT_FLOAT_EQ(MoverOf(floating)->GetTarget().x, floatingTarget) << "it never runs";

    // They brighten, turn into lanterns at 1.0 s and vanish at 5.0 s.
    Kit().RunFor(0.5f);
    const f32 t = boss->GetStateComponent().GetTimeInState();
    for (int32 k = 0; k < 3; ++k) EXPECT_NEAR(AnimOf(boss->GetCrowdMember(k))->GetFlashValue(), t * 0.75f, 1e-4f) << k;
    for (int32 k = 0; k < 3; ++k) EXPECT_EQ(boss->GetEssence(k), nullptr) << k;
    Kit().RunFor(0.6f);
    for (int32 k = 0; k < 3; ++k) {
        auto* lantern = dynamic_cast<DevoveEssence*>(boss->GetEssence(k));
        ASSERT_NE(lantern, nullptr) << k;
        EXPECT_EQ(lantern->GetOwnerActor(), boss->GetCrowdMember(k)) << k;
        EXPECT_TRUE(lantern->IsMulti()) << k;
        EXPECT_EQ(lantern->GetMultiIndex(), k) << k;
        EXPECT_FLOAT_EQ(lantern->GetSpeed(), 0.2f) << k;
        EXPECT_EQ(lantern->GetState(), DevoveEssence::kState_ReleaseTop) << k;
    }
    ASSERT_TRUE(RunUntilState(boss, 65, 7.0f));
    for (int32 k = 0; k < 3; ++k) EXPECT_FALSE(AnimOf(boss->GetCrowdMember(k))->IsVisible()) << k;
}

TEST_F(HesmalinEndingsTest, AReaperLateStartOpensBelowWithTheGiantFromTheCheckpoint) {
    TestHero* hero = Kit().AddHero(tbVector3(-12.8f, -7.0f, 0.0f));
    auto* block = new BreakBlock(Kit().ScreenEnv(), nullptr, tbVector3(0.0f, -6.4f, 0.0f));
    Kit().AddToScreen(block);
    block->SetTypeKey(B::kBreakBlockTypeKey);
    tbActorWatch blockWatch(block);
    B* boss = Boss(kPlayerType_Devedid, 2.0f);
    ASSERT_TRUE(RunUntilState(boss, 75, 2.0f)) << boss->GetState();
    EXPECT_EQ(boss->GetStateComponent().GetPreviousState(), 16);
    GigaRirirBoss* giant = GigaRirirBoss::GetInstance();
    ASSERT_NE(giant, nullptr);
    EXPECT_TRUE(giant->IsFromCheckpoint());
    // The heroes stand 6.4 left of and 2.0 above the lower arena's centre.
    const tbShape& bounds = Kit().ScreenEnv()->GetGameCamera()->GetBoundsOverride();
    EXPECT_NEAR(hero->GetPosition().x, bounds.GetCenterRef().x - 6.4f, 0.5f);
    Kit().Frames(1);
    EXPECT_TRUE(blockWatch.IsDeleted() || blockWatch.IsLeaving());
    EXPECT_FALSE(boss->GetMainAnim()->IsVisible());
}

// --- The alchemist's ending --------------------------------------------------------------------

TEST_F(HesmalinEndingsTest, TheAlchemistEndingReleasesTheKnightsAndHandsOver) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "no flashes" : "flashes");
        tbLogCapture log;
        g_saveRecord.uScreenEffectType = reduced ? 1u : 0u;
        m_kit.reset();
        m_watch.clear();
        Kit().AddHero(tbVector3(0.0f, -7.0f, 0.0f));
        B* boss = Boss(kPlayerType_Devove);
        StartEnding(boss, 52);
        ASSERT_NE(boss->GetEssence(0), nullptr);
        ASSERT_TRUE(RunUntilState(boss, 54, 8.0f)) << boss->GetState();
        // The bottle is presented before the knights come out.
        EXPECT_EQ(m_trace, (std::vector<int32>{52, 53, 54}));
        // Knight n leaves at 0.45 + 0.5 n s with its type and orbit slot; the count stops at 9.
        std::vector<f32> times;
        for (int32 i = 0; i < 60 * 10 && boss->GetState() == 54; ++i) {
            const int32 before = boss->GetEssenceCount();
            Kit().Frames(1);
            if (boss->GetEssenceCount() != before) times.push_back(boss->GetStateComponent().GetTimeInState());
            if (boss->GetStateComponent().GetTimeInState() > 1.0f) {
                EXPECT_EQ(boss->GetPresentedEssence(), nullptr);
            }
        }
        ASSERT_EQ(times.size(), 8u);
        for (int32 n = 1; n <= 8; ++n) {
            EXPECT_NEAR(times[n - 1], 0.45f + 0.5f * f32(n), 0.02f) << n;
            auto* e = dynamic_cast<DevoveEssence*>(boss->GetEssence(n));
            ASSERT_NE(e, nullptr) << n;
            EXPECT_EQ(e->GetSourceType(), B::KnightEssenceType(n)) << n;
            EXPECT_EQ(e->GetSlot(), B::KnightOrbitSlot(n)) << n;
        }
        EXPECT_EQ(boss->GetEssenceCount(), 9);
        ASSERT_TRUE(RunUntilState(boss, 60, 20.0f)) << boss->GetState();
        ASSERT_TRUE(RunUntilState(boss, 61, 4.0f)) << boss->GetState();
        // The transformation flashes keep their timing; none is drawn when flashes are off.
        if (reduced) {
            EXPECT_EQ(boss->GetFlashDrawCount(), 0);
        } else {
            EXPECT_GT(boss->GetFlashDrawCount(), 10);
        }
        EXPECT_EQ(m_trace, (std::vector<int32>{52, 53, 54, 55, 56, 57, 58, 59, 60, 61}));
        // The hand-over lets the anim go, writes the checkpoint and waits.
        EXPECT_EQ(boss->GetMainAnim(), nullptr);
        EXPECT_FLOAT_EQ(boss->GetWrittenBossValue(), 2.0f);
        for (int32 i = 0; i < B::kEssenceSlots; ++i) EXPECT_EQ(boss->GetEssence(i), nullptr) << i;
        Kit().RunFor(1.0f);
        EXPECT_EQ(boss->GetState(), 61);
        if (!reduced) {
            EXPECT_NE(log.Text().find("no \"death_pit\" layer"), std::string::npos);
        }
    }
}

TEST_F(HesmalinEndingsTest, TheAlchemistStandsUnderTheArenaAndSwapsWithTheHero) {
    TestHero* hero = Kit().AddHero(tbVector3(0.0f, -7.0f, 0.0f));
    B* boss = Boss(kPlayerType_Devove);
    StartEnding(boss, EnemyEntity::kState_Death);
    RidizoZedoveBoss* alchemist = boss->GetAlchemistActor();
    ASSERT_NE(alchemist, nullptr) << "her first defeat makes him";
    tbActorWatch alchemistWatch(alchemist);
    EXPECT_EQ(alchemist->GetFlag(), 1);
    EXPECT_NEAR(alchemist->GetPosition().x, boss->GetArena().GetCenterRef().x, 1e-4f);
    EXPECT_NEAR(alchemist->GetPosition().y, boss->GetArena().GetMin().y - 3.2f, 1e-4f);
    ASSERT_NE(alchemist->GetMainAnim(), nullptr);
    EXPECT_FALSE(alchemist->GetMainAnim()->IsVisible());
    ASSERT_TRUE(RunUntilState(boss, 60, 60.0f)) << boss->GetState();
    EXPECT_EQ(m_trace.front(), EnemyEntity::kState_Death);
    EXPECT_NE(std::find(m_trace.begin(), m_trace.end(), int32(B::kState_StainedGlass)), m_trace.end());
    // From 1.5 s the two figures alternate every 0.05 s, from 2.0 s he stands alone, from 2.3 s
    // the hero is back and his finale is asked for.
    tbAnimComponent* heroAnim = hero->GetAnim();
    ASSERT_NE(heroAnim, nullptr);
    int32 heroFlips = 0, together = 0;
    bool heroWas = heroAnim->IsVisible();
    bool alchemistAloneAt21 = false;
    while (boss->GetState() == 60 && alchemistWatch.Get()) {
        Kit().Frames(1);
        const f32 t = boss->GetStateComponent().GetTimeInState();
        const bool heroShown = heroAnim->IsVisible(), alchemistShown = alchemist->GetMainAnim()->IsVisible();
        if (t > 1.5f && t < 1.98f) {
            heroFlips += heroShown != heroWas;
            together += heroShown && alchemistShown;
            EXPECT_EQ(alchemist->GetRequestedState(), RidizoZedoveBoss::kNoState);
        }
        if (t > 2.05f && t < 2.25f) alchemistAloneAt21 = alchemistShown && !heroShown;
        if (t > 1.55f && t < 2.25f) {
            EXPECT_EQ(alchemist->GetStageShown(), 1) << t;
        }
        heroWas = heroShown;
    }
    ASSERT_TRUE(alchemistWatch.Get());
    EXPECT_GE(heroFlips, 8);
    EXPECT_LE(heroFlips, 10);
    EXPECT_EQ(together, 0);
    EXPECT_TRUE(alchemistAloneAt21);
    EXPECT_TRUE(heroAnim->IsVisible());
    EXPECT_FALSE(alchemist->GetMainAnim()->IsVisible());
    EXPECT_EQ(alchemist->GetRequestedState(), RidizoZedoveBoss::kState_FinalPhase);
    EXPECT_FALSE(alchemist->GetFinalFromCheckpoint()) << "the fight started with value 1.0";
    EXPECT_EQ(boss->GetState(), 61);
    EXPECT_FLOAT_EQ(boss->GetWrittenBossValue(), 2.0f);
}

TEST_F(HesmalinEndingsTest, ALateAlchemistStartMakesHimOnlyUpToValueTwo) {
    const struct {
        f32 value;
        bool made, fromCheckpoint;
    } cases[] = {{2.0f, true, true}, {2.5f, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        m_kit.reset();
        m_watch.clear();
        Kit().AddHero(tbVector3(0.0f, -7.0f, 0.0f));
        B* boss = Boss(kPlayerType_Devove, c.value);
        ASSERT_TRUE(RunUntilState(boss, 61, 2.0f)) << boss->GetState();
        Kit().Frames(2);
        RidizoZedoveBoss* alchemist = boss->GetAlchemistActor();
        ASSERT_EQ(alchemist != nullptr, c.made);
        if (alchemist) {
            EXPECT_EQ(alchemist->GetRequestedState(), RidizoZedoveBoss::kState_FinalPhase);
            EXPECT_EQ(alchemist->GetFinalFromCheckpoint(), c.fromCheckpoint);
        }
        EXPECT_EQ(boss->GetState(), 61);
    }
}

TEST_F(HesmalinEndingsTest, ACheckpointOfTheGiantAlchemistOpensHisFight) {
    tbLogCapture log;
    Kit().AddHero(tbVector3(0.0f, -7.0f, 0.0f));
    B* boss = Boss(kPlayerType_Devove, 3.0f);
    ASSERT_TRUE(RunUntilState(boss, 62, 2.0f)) << boss->GetState();
    EXPECT_EQ(tbRootChildren::CountLiveOfClass<GigaDevoveBoss>(*Kit().ScreenEnv()), 1) << log.Text();
}

// --- From her first defeat ---------------------------------------------------------------------

TEST_F(HesmalinEndingsTest, EachCampaignsEndingFollowsHerFirstDefeat) {
    // Each hero already stands where the scene walks the players; the king's walk after her
    // defeat waits for a hero that walks, which the test hero does not, so his case stops at 39.
    const struct {
        uint32 campaign;
        int32 ending, reached;
        f32 heroX;
    } cases[] = {{kPlayerType_Devedid, 38, 69, -12.8f}, {kPlayerType_Zova, 39, 39, 1.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.campaign);
        m_kit.reset();
        m_watch.clear();
        Kit().AddHero(tbVector3(c.heroX, -7.0f, 0.0f));
        B* boss = Boss(c.campaign);
        StartEnding(boss, EnemyEntity::kState_Death);
        bool entered = false;
        for (int32 i = 0; i < 60 * 30 && boss->GetState() != c.reached; ++i) {
            Kit().Frames(1);
            entered =
                entered || boss->GetState() == c.ending || boss->GetStateComponent().GetPreviousState() == c.ending;
        }
        EXPECT_TRUE(entered);
        EXPECT_EQ(boss->GetState(), c.reached);
    }
}

}  // namespace

}  // namespace HesmalinEndingsTests
