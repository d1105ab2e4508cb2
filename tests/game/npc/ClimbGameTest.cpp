// The tower climb: the meter's heights and rope, the lightning line's reach by time and
// direction, the host's progress and speed rules, the course drawn from the level's templates
// (no repeat within seven steps, a level without sections borrowing a neighbour's, no course at
// all without sections), the stamping heights and the goal, the wrap, and the win's pay.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "framework/EntityFactory.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/ClimbGameHUD.h"
#include "npc/ClimbGameKillLine.h"
#include "render/tbShapeDraw.h"
#include "render/tbVertexBuffer.h"
#include "npc/ClimbGameNPC.h"
#include "scene/tbTransformComponent.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbToolFiles.h"
#include "tbLevelWriter.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace ClimbGameTests {

namespace {

using N = ClimbGameNPC;

class ClimbGameTest : public ::testing::Test {
protected:
    void SetUp() override { m_screen = std::make_unique<ObjectTestScreen>(); }
    void TearDown() override { m_screen.reset(); }

    /// A level with the shaft's markers and `templates` section templates, one level each in
    /// turn (0, 1, 2, 3, 0, ...), every third mirrored, `disabled` switched off, and the goal
    /// template after them without a level. Each template holds one spawn point of `pointType`,
    /// `size` pixels wide and high.
    void WriteLevel(int32 templates, int32 disabled, f32 loopTopY, uint16 pointType, f32 size = 0.0f) {
        tbLevelWriter level;
        auto marker = [&level](const std::string& name, f32 x, f32 y, std::vector<tbLevelWriter::Property> props) {
            tbLevelWriter::SpawnPoint m;
            m.name = name;
            m.x = x * 10.0f;
            m.y = -y * 10.0f;
            m.properties = std::move(props);
            level.AddMarker(m);
        };
        marker("climb_loop_bottom", 0.0f, 0.0f, {});
        marker("climb_loop_top", 0.0f, loopTopY, {});
        marker("climb_start", 0.0f, 1.6f, {});
        for (int32 i = 0; i <= templates; ++i) {
            const f32 x = 400.0f + 40.0f * f32(i);
            std::vector<tbLevelWriter::Property> props;
            if (i < templates) props.push_back({"LEVEL", std::to_string(i % 4)});
            if (i % 3 == 2) props.push_back({"MIRROR", "TRUE"});
            if (i == disabled) props.push_back({"DISABLE", "TRUE"});
            marker("climb_" + std::to_string(i) + "_0", x, 0.0f, props);
            marker("climb_" + std::to_string(i) + "_1", x + 16.0f, 24.0f, {});
            tbLevelWriter::SpawnPoint point;
            point.name = "climb_piece_" + std::to_string(i);
            point.type = pointType;
            point.x = (x + 4.0f) * 10.0f;
            point.y = -8.0f * 10.0f;
            point.param0 = point.param1 = size;
            level.AddSpawnPoint(point);
        }
        std::string error;
        ASSERT_TRUE(level.WriteFile("climb.lvb", &error)) << error;
        m_screen->Env().LoadLevel("climb.lvb");
    }
    N* Host() {
        tbAnbBundleWriter figure;
        const int32 frame = figure.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, 0xff40a0a0u), -4.0f, -8.0f);
        for (const char* name : {"idle", "walk", "partyBall"})
            figure.AddSequenceFrame(figure.AddSequence(name), frame, 0.1f);
        std::string error;
        EXPECT_TRUE(tbToolFiles::Write("climbHost.anb", figure.Build(), &error)) << error;
        N* host = m_screen->Spawn<N>({{"animResource", "climbHost.anb"}}, tbVector3(-10.0f, 0.0f, 0.0f));
        EXPECT_FALSE(host->IsDestroyPending());
        return host;
    }
    f32 ViewTop() {
        tbShape view;
        m_screen->Camera().GetViewBounds(view);
        return view.GetMax().y;
    }

    /// Frames until the host is in `state`; false after `most` frames. `each` runs before a frame.
    template <class Fn>
    bool RunUntil(N* host, int32 state, int32 most, Fn each) {
        for (int32 i = 0; i < most && host->GetState() != state; ++i) {
            each();
            m_screen->Frame();
        }
        return host->GetState() == state;
    }
    bool RunUntil(N* host, int32 state, int32 most) {
        return RunUntil(host, state, most, [] {});
    }
    /// The game accepted: door, platforms, lightning and the rise, up to the climb itself.
    void StartClimb(N* host, ObjectTestHero* hero) {
        host->GetStateComponent().SetState(N::kState_Door);
        ASSERT_TRUE(RunUntil(host, N::kState_Lightning, 600))
            << "the platforms settle: state " << host->GetState() << " door " << host->GetDoorOffset().y << " platform "
            << (host->GetPlatform(0) ? host->GetPlatform(0)->GetPosition().y : -999.0f) << " hero on ground "
            << hero->IsOnGround();
        EXPECT_NE(host->GetKillLine(), nullptr);
        for (int32 i = 0; i < N::kPlatformCount; ++i) EXPECT_NE(host->GetPlatform(i), nullptr) << i;
        // The heroes ride the platforms up the shaft.
        ASSERT_TRUE(
            RunUntil(host, N::kState_Climb, 1200, [&] { hero->SetPosition(tbVector3(0.0f, ViewTop() - 6.0f, 0.0f)); }));
        EXPECT_TRUE(host->GetHUD()->IsVisible());
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

}  // namespace

TEST_F(ClimbGameTest, TheMeterPlacesItsFiguresByProgressAndShowsTheRopeAboveTheHost) {
    ClimbGameHUD hud(&m_screen->Env());
    EXPECT_EQ(hud.CountRopePiecesShown(), 0) << "hidden after construction";
    const struct {
        f32 hero, host, y, hostY;
        int32 rope;
    } cases[] = {{0.0f, 0.0f, -9.8f, -9.8f, 36}, {1.0f, 1.0f, 7.2f, 7.2f, 1}, {0.5f, 0.25f, -1.3f, -5.55f, 28}};
    for (const auto& c : cases) {
        hud.SetVisible(true);
        hud.SetProgress(c.hero, c.host);
        EXPECT_NEAR(hud.GetHeroIcon()->GetOffset().y, c.y, 1e-4f) << c.hero;
        EXPECT_NEAR(hud.GetHostBottom()->GetOffset().y, c.hostY, 1e-4f) << c.host;
        EXPECT_EQ(hud.CountRopePiecesShown(), c.rope) << c.host;
        EXPECT_TRUE(hud.GetHeroIcon()->IsVisible());
        hud.SetVisible(false);
        hud.SetProgress(c.hero, c.host);
        EXPECT_EQ(hud.CountRopePiecesShown(), 0) << "a hidden meter shows no rope";
        EXPECT_FALSE(hud.GetTower()->IsVisible());
    }
    // The black strip stands while the meter shows and goes with it.
    ASSERT_NE(hud.GetStrip(), nullptr);
    const auto stripVertices = [&hud] {
        const tbVertexBuffer* buffer = hud.GetStrip()->GetRenderObject().m_triangleBuffer;
        return buffer ? buffer->GetVertexCount() : 0;
    };
    hud.SetVisible(true);
    hud.Update(1.0f / 60.0f);
    EXPECT_GT(stripVertices(), 0);
    hud.SetVisible(false);
    hud.Update(1.0f / 60.0f);
    EXPECT_EQ(stripVertices(), 0);
}

TEST_F(ClimbGameTest, TheLightningLineReachesOutBoltByBoltAndTurnsWithItsOwner) {
    const struct {
        f32 direction;
        int32 frames;
        f32 reach;
        int32 bolts;
    } cases[] = {
        {1.0f, 15, 8.5f, 6},
        {1.0f, 30, 17.0f, 12},
        {1.0f, 54, 30.6f, 20},
        {1.0f, 90, 30.6f, 20},
        // Thrown left, the reach counts from 4.8 behind the base.
        {-1.0f, 30, 21.8f, 15},
    };
    for (const auto& c : cases) {
        tbTransformComponent owner;
        owner.SetScale(tbVector3(c.direction, 1.0f, 1.0f));
        auto* line = new ClimbGameKillLine(&m_screen->Env(), &owner, tbVector3(-0.8f * c.direction, 1.6f, 0.0f),
                                           tbVector3(c.direction, 0.0f, 0.0f));
        m_screen->AddToScreen(line);
        for (int32 i = 0; i < c.frames; ++i) m_screen->Frame();
        line->UpdateLayout();
        EXPECT_NEAR(line->GetReach(), c.reach, 0.01f) << c.direction << " " << c.frames;
        EXPECT_EQ(line->CountBoltsVisible(), c.bolts) << c.direction << " " << c.frames;

        // The owner turns: the line's base goes to his other side.
        const f32 baseX = line->GetBaseOffset().x;
        owner.SetScale(tbVector3(-c.direction, 1.0f, 1.0f));
        line->UpdateLayout();
        line->UpdateLayout();
        EXPECT_FLOAT_EQ(line->GetBaseOffset().x, -baseX);

        line->GetStateComponent().SetState(ClimbGameKillLine::kState_Idle);
        m_screen->Frame();
        EXPECT_EQ(line->CountBoltsVisible(), 0) << "an idle line draws nothing";
        line->Destroy();
        m_screen->Frame();
    }
}

TEST(ClimbGameRules, ProgressSpeedsAndStampPlacesFollowTheTables) {
    const struct {
        f32 climbed;
        int32 hero, host;
    } progress[] = {{0.0f, 0, 0}, {38.4f, 5, 5}, {384.0f, 50, 50}, {768.0f, 100, 100}, {1000.0f, 100, 130}};
    for (const auto& p : progress) {
        EXPECT_EQ(N::HeroProgress(p.climbed), p.hero) << p.climbed;
        EXPECT_EQ(N::HostProgress(p.climbed), p.host) << "the host is not capped: " << p.climbed;
    }
    const struct {
        bool onScreen;
        int32 progress;
        f32 speed;
    } speeds[] = {{true, 0, 2.5f}, {true, 49, 2.5f}, {true, 50, 3.5f}, {false, 49, 5.1f}, {false, 50, 6.3f}};
    for (const auto& s : speeds) EXPECT_FLOAT_EQ(N::HostSpeed(s.onScreen, s.progress), s.speed) << s.progress;

    const tbShape box = N::TemplateBox(tbVector3(10.0f, 20.0f, 0.0f), tbVector3(30.0f, 40.0f, 0.0f));
    EXPECT_NEAR(box.GetMin().x, 8.0f, 1e-4f);
    EXPECT_NEAR(box.GetMin().y, 17.6f, 1e-4f);
    EXPECT_NEAR(box.GetMax().x, 30.4f, 1e-4f);
    EXPECT_NEAR(box.GetMax().y, 40.0f, 1e-4f);
    EXPECT_NEAR(N::TruncateToStep(-2.5f, 1.6f), -1.6f, 1e-5f) << "toward zero";
    const struct {
        int32 type;
        f32 x;
    } mirrored[] = {{3, 36.6f}, {66, 36.6f}, {262, 36.6f}, {29, 38.2f}, {31, 38.2f}};
    for (const auto& m : mirrored) EXPECT_NEAR(N::MirroredX(m.type, 40.0f, 5.0f), m.x, 1e-4f) << m.type;
}

TEST(ClimbGameRules, ACourseNeverRepeatsWithinSevenStepsAndBorrowsForAnEmptyLevel) {
    int32 lists[N::kLevelCount][N::kSectionMax] = {};
    int32 counts[N::kLevelCount] = {};
    for (int32 level = 0; level < N::kLevelCount; ++level) {
        for (int32 i = 0; i < 8; ++i) lists[level][counts[level]++] = level * 8 + i;
    }
    for (uint32 seed = 1; seed <= 20; ++seed) {
        tbRandom::Seed(seed);
        int32 course[N::kCourseSteps] = {};
        ASSERT_TRUE(N::DrawCourse(lists, counts, course));
        for (int32 step = 0; step < N::kCourseSteps; ++step) {
            EXPECT_EQ(course[step] / 8, N::s_difficultyGoals[step]) << "step " << step << " seed " << seed;
            for (int32 back = 1; back <= 7 && step - back >= 0; ++back)
                EXPECT_NE(course[step], course[step - back]) << "step " << step << " seed " << seed;
        }
    }

    // Level 1 offers nothing: its steps take the easier neighbour's sections.
    counts[1] = 0;
    int32 course[N::kCourseSteps] = {};
    ASSERT_TRUE(N::DrawCourse(lists, counts, course));
    for (int32 step = 0; step < N::kCourseSteps; ++step) {
        const int32 goal = N::s_difficultyGoals[step];
        EXPECT_EQ(course[step] / 8, goal == 1 ? 0 : goal) << "step " << step;
    }

    const int32 none[N::kLevelCount] = {};
    EXPECT_FALSE(N::DrawCourse(lists, none, course)) << "no section anywhere: no course";
}

TEST_F(ClimbGameTest, TheCourseReadsTheTemplatesInOrderAndSkipsDisabledOnes) {
    WriteLevel(18, 4, 4000.0f, 6);
    N* host = Host();
    ASSERT_TRUE(host->BuildCourse());
    // Nineteen pairs, one switched off: the goal lands in record 17, numbered by enabled ones.
    EXPECT_EQ(host->GetSectionCount(), 18);
    EXPECT_EQ(host->GetSection(4).level, 5 % 4) << "number 5 takes the disabled number's record";
    EXPECT_EQ(host->GetSection(17).level, N::kLevelCount) << "the goal joins no level";
    EXPECT_TRUE(host->GetSection(1).mirror == false && host->GetSection(2).mirror);
    std::set<int32> drawn(host->GetCourse(), host->GetCourse() + N::kCourseSteps);
    EXPECT_EQ(drawn.count(17), 0u) << "the goal is never drawn";
}

TEST_F(ClimbGameTest, AHostWithoutSectionsDeclinesTheGame) {
    WriteLevel(0, -1, 4000.0f, 6);
    N* host = Host();
    EXPECT_FALSE(host->BuildCourse());
    host->GetStateComponent().SetState(N::kState_Door);
    m_screen->Frame();
    m_screen->Frame();
    EXPECT_EQ(host->GetState(), N::kState_Idle);
    EXPECT_EQ(g_saveSlot.uPlayCoinCount, 0u) << "a declined game is not counted";
    EXPECT_EQ(host->GetPlatform(0), nullptr);
}

TEST_F(ClimbGameTest, SectionsStampAfterTwelvePointEightThenEveryFortySixPointFourAndTheGoalIsSeventeenth) {
    // Twenty templates, number 19 the goal: record 18, the ordinary goal record.
    WriteLevel(19, 3, 4000.0f, 6);
    N* host = Host();
    ASSERT_TRUE(host->BuildCourse());
    ASSERT_EQ(host->GetSectionCount(), 19);
    m_screen->MoveCamera(0.0f, 0.0f);
    m_screen->Frame();
    host->BeginCourse();
    const f32 bottom = host->GetLoopBottom().y;
    std::vector<f32> tops, bases;
    std::vector<int32> records;
    bool mirrored = false;
    f32 y = 0.0f;
    for (int32 frame = 0; frame < 20000 && !host->IsFinalPlaced(); ++frame) {
        y += 0.2f;
        m_screen->MoveCamera(0.0f, y);
        m_screen->Frame();
        const int32 built = host->GetSectionsBuilt();
        host->UpdateClimb();
        if (host->GetSectionsBuilt() != built) {
            tops.push_back(ViewTop());
            bases.push_back(host->GetNextBase());
            records.push_back(host->GetCurrentSection());
            EXPECT_FALSE(mirrored && host->IsLastSectionMirrored()) << "two mirrored sections in a row";
            mirrored = host->IsLastSectionMirrored();
        }
    }
    ASSERT_EQ(tops.size(), 17u);
    EXPECT_GE(tops[0] - bottom, N::kFirstSectionHeight);
    EXPECT_LT(tops[0] - bottom, N::kFirstSectionHeight + 0.2f + 1e-3f);
    for (size_t i = 1; i < tops.size(); ++i) {
        EXPECT_GE(tops[i] - bases[i - 1], N::kSectionHeight - 1e-3f) << i;
        EXPECT_LT(tops[i] - bases[i - 1], N::kSectionHeight + 0.2f + 1e-3f) << i;
    }
    EXPECT_EQ(records.back(), N::kGoalRecord);
    EXPECT_NEAR(host->GetFinishHeight(), tops.back() + N::kSectionHeight * 0.5f, 1e-3f);
    for (size_t i = 0; i + 1 < records.size(); ++i) EXPECT_EQ(records[i], host->GetCourse()[i]) << i;
    EXPECT_GT(host->GetClimbed(), tops.back() - 0.5f - 1.0f);
}

TEST_F(ClimbGameTest, WithoutAGoalRecordTheSeventeenthStampIsRefusedAndTheFinishStillStands) {
    // Nineteen pairs, one switched off: the goal lands in record 17 and record 18 stays empty.
    WriteLevel(18, 4, 4000.0f, 6);
    tbLogCapture log;
    N* host = Host();
    ASSERT_TRUE(host->BuildCourse());
    m_screen->MoveCamera(0.0f, 0.0f);
    m_screen->Frame();
    host->BeginCourse();
    f32 y = 0.0f;
    for (int32 frame = 0; frame < 20000 && !host->IsFinalPlaced(); ++frame) {
        y += 0.4f;
        m_screen->MoveCamera(0.0f, y);
        m_screen->Frame();
        host->UpdateClimb();
    }
    ASSERT_TRUE(host->IsFinalPlaced());
    EXPECT_TRUE(log.Contains("SetupSection: Attempting to build invalid section 18")) << log.Text();
    EXPECT_NE(host->GetCurrentSection(), N::kGoalRecord);
    EXPECT_GT(host->GetFinishHeight(), ViewTop());
}

TEST_F(ClimbGameTest, AMirroredStampTurnsItsPiecesAndTheNextMirrorableSectionStaysPlain) {
    // Spawn points build their actors through the game's factory, as in a level.
    EntityFactory::Install();
    WriteLevel(19, -1, 4000.0f, 29);
    N* host = Host();
    ASSERT_TRUE(host->BuildCourse());
    m_screen->MoveCamera(0.0f, 0.0f);
    m_screen->Frame();
    host->BeginCourse();
    const tbShape bounds = m_screen->Camera().GetBoundsOverride();
    // Sections 2 and 5 may both be mirrored; only the first of the two in a row is.
    const struct {
        int32 record;
        bool mirrored;
    } stamps[] = {{2, true}, {5, false}, {1, false}};
    for (const auto& c : stamps) {
        const int32 before = host->CountStamped();
        host->SetupSection(c.record);
        ASSERT_EQ(host->CountStamped(), before + 1) << c.record;
        const tbActor* piece = host->GetStamped(before);
        const N::Section& section = host->GetSection(c.record);
        const tbShape box = N::TemplateBox(section.bottom, section.top);
        const f32 offsetX = section.bottom.x + 4.0f - box.GetMin().x;
        const f32 x = c.mirrored ? N::MirroredX(29, bounds.GetMax().x, offsetX) : bounds.GetMin().x + offsetX;
        EXPECT_EQ(host->IsLastSectionMirrored(), c.mirrored) << c.record;
        EXPECT_NEAR(piece->GetPosition().x, x, 1e-3f) << c.record;
        EXPECT_EQ(piece->GetTransform().GetScale().x < 0.0f, c.mirrored) << c.record;
    }
}

TEST_F(ClimbGameTest, AStampedDigPileStartsWholeAndATallBlockStaysUntilItsTopHasFallenPast) {
    EntityFactory::Install();
    const struct {
        uint16 type;
        f32 size;
    } cases[] = {{13, 0.0f}, {314, 160.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        WriteLevel(19, -1, 4000.0f, c.type, c.size);
        N* host = Host();
        ASSERT_TRUE(host->BuildCourse());
        m_screen->MoveCamera(0.0f, 0.0f);
        m_screen->Frame();
        host->BeginCourse();
        tbSpawnPoint* source = nullptr;
        for (tbListNode* n = m_screen->Env().GetSpawnManager()->GetSpawnPoints().GetHead(); n; n = n->GetNext()) {
            if (!source && n->Get<tbSpawnPoint>()->GetType() == c.type) source = n->Get<tbSpawnPoint>();
        }
        ASSERT_NE(source, nullptr);
        // A pile the hero dug at before, whose point kept its damage and its payout.
        source->SetKeptValue(0, 2.0f);
        source->SetKeptValue(1, 40.0f);
        host->SetupSection(0);
        ASSERT_EQ(host->CountStamped(), 1);
        tbActor* piece = host->GetStamped(0);
        if (c.type == 13) {
            EXPECT_EQ(source->GetKeptValue(0), 0.0f);
            EXPECT_EQ(source->GetKeptValue(1), 0.0f);
            continue;
        }
        // The block is 16 units tall: with its centre 4.8 below the view it still reaches into it.
        tbShape view;
        m_screen->Camera().GetViewBounds(view);
        const tbVector3 at = piece->GetPosition();
        piece->SetPosition(tbVector3(at.x, view.GetMin().y - 5.0f, at.z));
        host->CullFallen();
        EXPECT_FALSE(piece->IsDestroyPending()) << "its top still stands above the line";
        piece->SetPosition(tbVector3(at.x, view.GetMin().y - 5.0f - 8.0f, at.z));
        host->CullFallen();
        EXPECT_TRUE(piece->IsDestroyPending());
    }
}

TEST_F(ClimbGameTest, TheWrapShiftsTheViewAndThePendingHeights) {
    WriteLevel(19, 3, 40.0f, 6);
    N* host = Host();
    ASSERT_TRUE(host->BuildCourse());
    m_screen->MoveCamera(0.0f, 0.0f);
    m_screen->Frame();
    host->BeginCourse();
    f32 y = 0.0f;
    f32 baseBefore = 0.0f;
    tbShape view;
    for (int32 frame = 0; frame < 2000 && ViewTop() < host->GetLoopTop().y; ++frame) {
        y += 0.2f;
        m_screen->MoveCamera(0.0f, y);
        m_screen->Frame();
        baseBefore = host->GetNextBase();
        m_screen->Camera().GetViewBounds(view);
        host->UpdateClimb();
    }
    const f32 shift = host->GetLoopBottom().y - view.GetMin().y;
    ASSERT_LT(shift, 0.0f);
    EXPECT_NEAR(host->GetNextBase(), baseBefore + shift, 1e-3f);
    const f32 cameraBefore = m_screen->Camera().GetPosition().y;
    m_screen->Frame();
    EXPECT_NEAR(m_screen->Camera().GetPosition().y, cameraBefore + shift, 1e-3f) << "the screen applies the shift";
}

TEST_F(ClimbGameTest, TheFirstWinPaysSeventeenHundredAndLaterOnesTwoHundred) {
    WriteLevel(4, -1, 4000.0f, 6);
    N* host = Host();
    host->PayReward();
    EXPECT_EQ(host->GetLastReward(), N::kFirstWinGold);
    EXPECT_NE(g_saveSlot.uInfoFlags & N::kFirstWinFlag, 0u);
    host->PayReward();
    EXPECT_EQ(host->GetLastReward(), N::kLaterWinGold);
}

TEST_F(ClimbGameTest, AHeroThatWaitsIsCaughtByTheLightningAndTheGameResetsUnpaid) {
    WriteLevel(19, 3, 4000.0f, 6);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-6.0f, 1.6f, 0.0f));
    N* host = Host();
    const int32 money = hero->GetMoney();
    StartClimb(host, hero);
    const f32 stand = hero->GetPosition().y;
    ASSERT_TRUE(RunUntil(host, N::kState_Fade, 3000, [&] { hero->SetPosition(tbVector3(0.0f, stand, 0.0f)); }));
    EXPECT_GE(host->GetPosition().y, stand - 1.6f - 0.2f) << "the host came up to the hero";
    EXPECT_EQ(host->GetKillLine() != nullptr, true) << "the line stays until the reset";
    ASSERT_TRUE(RunUntil(host, N::kState_Idle, 1200));
    EXPECT_FALSE(host->IsSuccess());
    EXPECT_EQ(hero->GetMoney(), money);
    EXPECT_EQ(host->GetKillLine(), nullptr);
    for (int32 i = 0; i < N::kPlatformCount; ++i) EXPECT_EQ(host->GetPlatform(i), nullptr) << i;
    EXPECT_FALSE(host->GetHUD()->IsVisible());
    EXPECT_EQ(g_saveSlot.uPlayCoinCount, 1u);
    EXPECT_FALSE(host->IsClimbActive());
}

TEST_F(ClimbGameTest, AHeroBelowTheViewHasFallen) {
    WriteLevel(19, 3, 4000.0f, 6);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-6.0f, 1.6f, 0.0f));
    N* host = Host();
    StartClimb(host, hero);
    tbShape view;
    m_screen->Camera().GetViewBounds(view);
    hero->SetPosition(tbVector3(0.0f, view.GetMin().y - 2.0f, 0.0f));
    host->SetPosition(tbVector3(host->GetPosition().x, view.GetMin().y - 40.0f, 0.0f));
    ASSERT_TRUE(RunUntil(host, N::kState_Fade, 5));
    EXPECT_TRUE(hero->GetPlayerState() == 78 || hero->GetState().GetPendingState() == 78) << hero->GetPlayerState();
}

TEST_F(ClimbGameTest, AHeroThatReachesTheGoalWinsAndIsPaidOnceInFullThenLess) {
    WriteLevel(19, 3, 4000.0f, 6);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-6.0f, 1.6f, 0.0f));
    N* host = Host();
    const int32 money = hero->GetMoney();
    for (int32 round = 0; round < 2; ++round) {
        // The reset put the hero back by the host; the camera comes back with him.
        m_screen->MoveCamera(0.0f, 0.0f);
        StartClimb(host, hero);
        f32 y = hero->GetPosition().y;
        ASSERT_TRUE(RunUntil(host, N::kState_Success, 20000,
                             [&] {
                                 y += 0.5f;
                                 hero->SetPosition(tbVector3(0.0f, y, 0.0f));
                                 m_screen->MoveCamera(0.0f, y + 4.0f);
                             }))
            << "round " << round;
        EXPECT_TRUE(host->IsFinalPlaced());
        EXPECT_EQ(host->GetSectionsBuilt(), 17);
        ASSERT_TRUE(RunUntil(host, N::kState_Idle, 2400)) << "round " << round << " state " << host->GetState();
        EXPECT_TRUE(host->IsSuccess());
        EXPECT_EQ(host->GetLastReward(), round == 0 ? N::kFirstWinGold : N::kLaterWinGold);
    }
    EXPECT_EQ(hero->GetMoney(), money + N::kFirstWinGold + N::kLaterWinGold);
    EXPECT_EQ(host->CountStamped(), 0) << "the reset clears what the course stamped";
}

}  // namespace ClimbGameTests
