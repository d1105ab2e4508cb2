// The camp-fire night through real frames: the short rest, the first dream with its catch,
// a wave dream with its battle and chest, the skip by "start", and the fire away from the night.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SplineLevelKit.h"
#include "StatePath.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/ReriruVovadeFall.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "minigames/BattleBar.h"
#include "objects/Chest.h"
#include "objects/FireBury.h"
#include "heroes/RidizoZedove.h"
#include "tbSampleDevoveHero.h"
#include "tbSampleReriruVovade.h"
#include "towns/CampFire.h"
#include "world/tbGameCamera.h"

namespace CampFireSceneTests {

namespace {

using C = CampFire;
constexpr uint64 kFirstGroup = 0x2 | 0x80;
const tbVector3 kSky(0.0f, 40.0f, 0.0f);

void CampFireSceneEnterState(int32 state) {
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i)
        tbGameFlow::Update(0.05f);
}

class CampFireSceneTest : public ::testing::Test {
protected:
    void SetUp() override { tbRandom::Seed(5); }

    /// The night after `previous`: the kit's room with the dream-sky marker and the corner
    /// markers, one hero at the fire and the scene.
    C* Night(int32 previous, uint64 progress, uint32 tickets = 0, uint32 playerType = 0, f32 fireX = 0.0f) {
        m_kit.reset();
        m_kit.reset(new EnemyTestKit(true));
        std::string error;
        EXPECT_TRUE(tbSampleReriruVovade::Write(".", &error)) << error;
        using M = SplineLevelKit::Marker;
        EXPECT_TRUE(SplineLevelKit::Load(
            m_kit->Env(), {},
            {M("marker1", {}, kSky), M("marker_ul", {}, tbVector3(-8, 8, 0)), M("marker_ur", {}, tbVector3(8, 8, 0)),
             M("marker_ll", {}, tbVector3(-8, 1, 0)), M("marker_lr", {}, tbVector3(8, 1, 0))}));
        if (previous != GAMESTATE_PLAINS) CampFireSceneEnterState(previous);
        CampFireSceneEnterState(GAMESTATE_DREAM_SEQUENCE);
        EXPECT_EQ(tbGameFlow::GetPreviousState(), previous);
        g_saveSlot.uProgressFlags = progress;
        g_saveSlot.uMealTicketCollected = tickets;
        g_saveSlot.uPlayerType = playerType;
        if (playerType == 1) {
            EXPECT_TRUE(tbSampleDevoveHero::Write(".", &error)) << error;
        }
        m_hero = m_kit->AddHero(tbVector3(fireX, 0.0f, 0.0f));
        auto* fire = new C(m_kit->ScreenEnv(), nullptr, tbVector3(fireX, 0.0f, 0.0f));
        m_kit->AddToScreen(fire);
        return fire;
    }
    /// Frames until the scene is in `state` (at most `seconds`), noting the states it passes;
    /// `each` runs before every frame.
    bool RunTo(C* fire, int32 state, f32 seconds, const std::function<void()>& each = {}) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds),
            [&] {
                if (each) each();
                m_kit->Frames(1);
                StatePath::Note(m_path, fire->GetState());
            },
            [&] { return fire->GetState() == state; });
    }
    void TearDown() override { g_saveSlot.uPlayerType = 0; }
    std::unique_ptr<EnemyTestKit> m_kit;
    TestHero* m_hero = nullptr;
    std::vector<int32> m_path;
};

}  // namespace

TEST_F(CampFireSceneTest, AwayFromTheNightTheFireOnlyIdles) {
    m_kit.reset(new EnemyTestKit(true));
    auto* fire = new C(m_kit->ScreenEnv(), nullptr, tbVector3());
    m_kit->AddToScreen(fire);
    m_kit->RunFor(5.0f);
    EXPECT_EQ(fire->GetState(), C::kState_Idle);
    ASSERT_NE(fire->GetFirePit(), nullptr);
    EXPECT_EQ(fire->GetFirePit()->GetState(), FireBury::kState_Night) << "no one wakes to its ashes";
    EXPECT_EQ(fire->GetFigure(), nullptr);
    EXPECT_EQ(fire->GetChest(), nullptr);
}

// From anywhere but the plains without a completed group: the heroes sleep through a long fade
// and walk off; leaving the room's bounds ends the level.
TEST_F(CampFireSceneTest, TheShortRestFadesAndWalksOff) {
    C* fire = Night(GAMESTATE_VILLAGE, 0);
    EXPECT_FALSE(fire->IsLongIntro());
    ASSERT_TRUE(RunTo(fire, C::kState_Leave, 20.0f)) << StatePath::Text(m_path);
    EXPECT_EQ(m_path, (std::vector<int32>{C::kState_Settle, C::kState_Doze, C::kState_LongFade, C::kState_FadeIn,
                                          C::kState_Leave}))
        << StatePath::Text(m_path);
    EXPECT_TRUE(fire->IsDreamEnded());
    EXPECT_EQ(fire->GetChest(), nullptr) << "no dream, no meal ticket";
    EXPECT_EQ(fire->GetFirePit()->GetState(), FireBury::kState_Day);
    EXPECT_TRUE(m_hero->IsInputEnabled());
    m_kit->RunFor(1.0f);
    EXPECT_EQ(fire->GetState(), C::kState_Leave) << "standing at the fire does not leave";
    m_hero->SetPosition(tbVector3(fire->GetExitShape().GetMax().x + 0.5f, 0.5f, 0.0f));
    ASSERT_TRUE(RunTo(fire, C::kState_Exit, 0.5f));
    EXPECT_TRUE(tbGameFlow::IsChangingState());
}

// A hero who was out of play when the night ended wakes at the fire all the same.
TEST_F(CampFireSceneTest, WakingBringsBackAHeroOutOfPlay) {
    C* fire = Night(GAMESTATE_VILLAGE, 0);
    m_kit->Frames(1);
    m_hero->Deactivate();
    ASSERT_FALSE(m_hero->IsActive());
    ASSERT_TRUE(RunTo(fire, C::kState_Leave, 20.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(m_hero->IsActive());
    EXPECT_NEAR(m_hero->GetPosition().x, fire->GetFireSpot().x, 1.6f) << "back at the fire";
}

// "start" skips the short rest, but only once the settle has noted where the camera rests.
TEST_F(CampFireSceneTest, StartSkipsTheShortRestOnceTheCameraIsRecorded) {
    C* fire = Night(GAMESTATE_VILLAGE, 0);
    // The kit's camera rests at the origin, which reads as "not recorded": move it off.
    tbGameCamera* camera = m_kit->Env().GetGameCamera();
    camera->SetFollowTargets(false);
    camera->SetIgnoreBounds(true);
    camera->SetPosition(tbVector3(1.0f, 2.0f, 0.0f));
    m_kit->Screen().Input().Key(SDL_SCANCODE_RETURN, true);
    m_kit->Screen().Input().Frame();
    m_kit->Frames(1);
    EXPECT_EQ(fire->GetState(), C::kState_Settle) << "the camera was not recorded yet";
    m_kit->Screen().Input().Key(SDL_SCANCODE_RETURN, false);
    m_kit->Screen().Input().Frame();
    m_kit->Frames(3);
    m_kit->Screen().Input().Key(SDL_SCANCODE_RETURN, true);
    m_kit->Screen().Input().Frame();
    m_kit->Frames(2);
    EXPECT_EQ(fire->GetState(), C::kState_Flash);
}

// After the plains: the dream without waves. The figure drops 0.4 s into the wait, off to a
// side of the camera, and a hero who reaches her wakes everyone with the flash.
TEST_F(CampFireSceneTest, TheFirstDreamEndsWhenAHeroCatchesTheFigure) {
    C* fire = Night(GAMESTATE_PLAINS, 0);
    EXPECT_TRUE(fire->IsLongIntro());
    ASSERT_NE(fire->GetFigure(), nullptr);
    ASSERT_TRUE(RunTo(fire, C::kState_Wait, 40.0f)) << StatePath::Text(m_path);
    EXPECT_EQ(m_path, (std::vector<int32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << StatePath::Text(m_path);
    EXPECT_EQ(fire->GetWaveBattle(), nullptr) << "the first dream brings no waves";
    EXPECT_TRUE(m_hero->IsInputEnabled());
    ASSERT_TRUE(RunTo(fire, C::kState_SlowCatch, 1.0f));
    const f32 cameraX = m_kit->Env().GetGameCamera()->GetPosition().x;
    const f32 off = fire->GetFigure()->GetPosition().x - cameraX;
    EXPECT_GE(std::fabs(off), 3.2f);
    EXPECT_LE(std::fabs(off), 9.6f);
    EXPECT_FLOAT_EQ(m_kit->Env().GetTimeScale(), C::kSlowMotionScale);
    // The slow motion lasts while she falls, not only for the frame it starts in.
    m_kit->Frames(3);
    ASSERT_EQ(fire->GetState(), C::kState_SlowCatch);
    EXPECT_TRUE(m_kit->Env().IsUsingTimeScale());
    EXPECT_FLOAT_EQ(m_kit->Env().GetTimeScale(), C::kSlowMotionScale);
    // The hero stands just within reach of her.
    tbActor* figure = fire->GetFigure();
    ASSERT_TRUE(RunTo(fire, C::kState_Flash, 1.0f,
                      [&] { m_hero->SetPosition(figure->GetPosition() + tbVector3(1.9f, 0.0f, 0.0f)); }));
    m_kit->Frames(1);
    EXPECT_EQ(static_cast<ReriruVovadeFall*>(figure)->GetState(), C::kFigure_Caught);
    // The flash's second still runs in the catch's slow motion: 1 / 0.3 s of frames.
    int32 flashFrames = 0;
    ASSERT_TRUE(RunTo(fire, C::kState_WakeFlash, 5.0f, [&] { ++flashFrames; })) << StatePath::Text(m_path);
    EXPECT_NEAR(f32(flashFrames) / 60.0f, 1.0f / C::kSlowMotionScale, 3.0f / 60.0f);
    ASSERT_NE(m_hero->GetAnim(), nullptr);
    EXPECT_EQ(m_hero->GetAnim()->GetRenderObject().m_addColour & 0xFFFFFFu, 0xFFFFFFu) << "the flash whitens him";
    ASSERT_TRUE(RunTo(fire, C::kState_Leave, 3.0f)) << StatePath::Text(m_path);
    EXPECT_EQ(m_hero->GetAnim()->GetRenderObject().m_addColour, 0u) << "and fades";
    EXPECT_TRUE(StatePath::InOrder(m_path, {C::kState_Flash, C::kState_WakeFlash, C::kState_Leave}));
    EXPECT_TRUE(fire->IsDreamEnded());
    EXPECT_FLOAT_EQ(m_kit->Env().GetTimeScale(), 1.0f);
    EXPECT_FALSE(m_kit->Env().IsUsingTimeScale()) << "the wake ends the slow motion";
}

// After the first stage group: the waves start with the catch phase, and the meal-ticket chest
// stands by the fire while one of the three camp-fire tickets is left.
TEST_F(CampFireSceneTest, AWaveDreamFightsItsWavesAndLeavesTheChestByTicket) {
    const struct {
        uint32 tickets;
        bool chest;
    } cases[] = {{0x0, true}, {0x3, true}, {0x7, false}, {0xF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tickets);
        m_path.clear();
        C* fire = Night(15, kFirstGroup, c.tickets);
        EXPECT_EQ(fire->GetDreamTypeValue(), 1);
        EXPECT_EQ(fire->GetWaveCount(), 2);
        m_kit->Frames(2);
        EXPECT_EQ(fire->GetChest() != nullptr, c.chest);
        if (c.chest) {
            EXPECT_EQ(static_cast<Chest*>(fire->GetChest())->GetItem(), C::kMealTicketItem);
        }
        if (c.tickets != 0) continue;
        ASSERT_TRUE(RunTo(fire, C::kState_Wait, 40.0f)) << StatePath::Text(m_path);
        EXPECT_EQ(fire->GetChest(), nullptr) << "the chest is gone while they dream";
        ASSERT_NE(fire->GetWaveBattle(), nullptr);
        EXPECT_NE(fire->GetTitleBanner(), nullptr);
        // The wave dream waits its full time while a hero stands.
        m_kit->RunFor(C::kDreamWaitTime - 1.0f);
        EXPECT_EQ(fire->GetState(), C::kState_Wait);
        ASSERT_TRUE(RunTo(fire, C::kState_Drop, 2.0f));
        // She lands: the dream ends all the same, and the battle stops.
        ASSERT_TRUE(RunTo(fire, C::kState_Flash, 30.0f, [&] { m_hero->SetPosition(tbVector3(-15.0f, 0.5f, 0.0f)); }))
            << StatePath::Text(m_path);
        m_kit->Frames(1);
        EXPECT_EQ(static_cast<ReriruVovadeFall*>(fire->GetFigure())->GetState(), C::kFigure_Landed);
        // The flash runs in the catch's slow motion until the wake.
        ASSERT_TRUE(RunTo(fire, C::kState_WakeFlash, 4.0f));
        EXPECT_EQ(fire->GetWaveBattle(), nullptr);
        EXPECT_NE(fire->GetChest(), nullptr) << "the chest is back when they wake";
    }
}

// The alchemist campaign: a visitor walks in from the left, talks, lifts an essence out of the
// chest by the fire, talks again and walks off, and the level ends.
TEST_F(CampFireSceneTest, TheStealSceneRunsToTheVillage) {
    C* fire = Night(GAMESTATE_VILLAGE, 0, 0, 1, 12.0f);
    RidizoZedove* visitor = fire->GetVisitor();
    ASSERT_NE(visitor, nullptr);
    EXPECT_FALSE(visitor->IsInputEnabled());
    EXPECT_LT(visitor->GetPosition().x, fire->GetFireSpot().x - 20.0f);
    ASSERT_TRUE(RunTo(fire, C::kState_Rummage, 30.0f)) << StatePath::Text(m_path);
    EXPECT_EQ(m_path, (std::vector<int32>{C::kState_Settle, C::kState_Doze, C::kState_VisitorWalksIn,
                                          C::kState_FirstTalk, C::kState_Rummage}))
        << StatePath::Text(m_path);
    EXPECT_GT(visitor->GetPosition().x, fire->GetFireSpot().x + 1.6f);
    ASSERT_TRUE(RunTo(fire, C::kState_SecondTalk, 4.0f));
    EXPECT_NE(fire->GetEssence(), nullptr);
    ASSERT_TRUE(RunTo(fire, C::kState_Exit, 4.0f)) << StatePath::Text(m_path);
    EXPECT_EQ(fire->GetEssence(), nullptr) << "the essence goes with the visitor";
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_VILLAGE);
}

// The developer scene selector stands in for the state before the night, with its group
// complete: 13 the first dream, 15 the first group's wave dream, anything else the real return.
TEST_F(CampFireSceneTest, TheDeveloperSelectorChoosesTheDream) {
    const struct {
        int32 selector;
        int32 dream;
        bool longIntro;
    } cases[] = {{0, 0, false}, {13, 0, true}, {15, 1, true}, {20, 3, true}, {22, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        g_sessionManager.SetDevSceneSelector(c.selector);
        C* fire = Night(GAMESTATE_VILLAGE, 0);
        EXPECT_EQ(fire->GetDreamTypeValue(), c.dream);
        EXPECT_EQ(C::GetDreamType(), c.dream) << "the preloader sees the same dream";
        EXPECT_EQ(fire->IsLongIntro(), c.longIntro);
    }
    g_sessionManager.SetDevSceneSelector(0);
}

}  // namespace CampFireSceneTests
