// The essence orb as a scene puppet: the orbits round the alchemist, the essence machine's
// absorption at its scene speeds with the alchemist's fairy as escort, the shelf, the potion
// flash of the versus story's orb, the expulsion, the serum, the card flag and the energy ball.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DevoveBombKit.h"
#include "anim/tbAnimComponent.h"
#include "framework/DevoveItemTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DevoveEssence.h"
#include "heroes/FairyFollower.h"
#include "heroes/RidizoZedove.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleDevoveHero.h"
#include "tbSampleFairies.h"
#include "tbTestFrame.h"
#include "math/tbMathUtil.h"

namespace DevoveEssenceSceneTests {

namespace {

using E = DevoveEssence;

class SceneGym {
public:
    SceneGym() {
        m_screen = DevoveBombKit::MakeGym();
        std::string error;
        EXPECT_TRUE(tbSampleDevoveHero::Write(".", &error)) << error;
        EXPECT_TRUE(tbSampleFairies::Write(".", &error)) << error;
        g_saveSlot.uPlayerType = 1;
        const uint32 loadout[4] = {70, 82, 76, 88};
        for (int32 i = 0; i < 4; ++i) {
            DevoveItemTable::SetOwnedInCurrentSave(int32(loadout[i]));
            g_saveSlot.rPlayerEquipment[i] = loadout[i];
        }
        m_hero = new RidizoZedove(&Env(), nullptr, tbVector3(-4.0f, 1.0f, 0.0f), 1.0f, 0);
        Env().AddActor(m_hero);
        m_hero->RequestPlayerState(Player::kPlayerState_Fall);
        Frames(40);
    }

    E* Orb(int32 type, const tbVector3& at = tbVector3(0, 4, 0)) {
        auto* orb = new E(&Env(), nullptr, at, nullptr, type);
        Env().AddActor(orb);
        return orb;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame(kFrame);
    }
    /// The states an orb goes through and the seconds it spends in each, until `last` is
    /// entered or `seconds` pass.
    struct Step {
        int32 state;
        f32 seconds;
    };
    std::vector<Step> Trace(E* orb, int32 last, f32 seconds) {
        std::vector<Step> steps = {{orb->GetState(), 0.0f}};
        for (f32 t = 0.0f; t < seconds && orb->GetState() != last; t += kFrame) {
            Frames(1);
            if (orb->GetState() == steps.back().state) {
                steps.back().seconds += kFrame;
            } else {
                steps.push_back({orb->GetState(), 0.0f});
            }
        }
        return steps;
    }
    gkEnv& Env() { return m_screen->Env(); }
    RidizoZedove* Hero() const { return m_hero; }

private:
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    RidizoZedove* m_hero = nullptr;
};

}  // namespace

TEST(DevoveEssenceSceneTest, NineOrbsRiseAndOrbitTheirAnchorOnTheLeadersAngle) {
    SceneGym gym;
    const int32 types[9] = {28, 79, 194, 49, 124, 122, 109, 129, 167};
    const int32 slots[9] = {8, 0, 4, 2, 6, 1, 5, 7, 3};
    const tbVector3 anchor(2, 6, 0);
    std::vector<E*> orbs;
    for (int32 i = 0; i < 9; ++i) {
        E* orb = gym.Orb(types[i], anchor);
        orb->SetSlotCount(9.0f);
        orb->SetSlot(slots[i]);
        orb->SetAnchor(anchor);
        if (!orbs.empty()) orb->SetLeader(orbs.front());
        orb->RequestState(E::kState_OrbitRise);
        orbs.push_back(orb);
    }
    const std::vector<SceneGym::Step> rise = gym.Trace(orbs[0], E::kState_Orbit, 1.0f);
    ASSERT_EQ(orbs[0]->GetState(), E::kState_Orbit);
    EXPECT_NEAR(rise.back().seconds, 0.0f, 1e-6f);
    EXPECT_NEAR(rise[rise.size() - 2].seconds, 0.15f, 0.04f) << "a rise over 0.15 s";
    EXPECT_NEAR(orbs[0]->GetPosition().y, anchor.y + 0.64f, 0.02f) << "of 0.64";
    gym.Frames(120);
    for (int32 i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(orbs[i]->GetState(), E::kState_Orbit);
        const tbVector3 d = orbs[i]->GetPosition() - anchor;
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 3.5f, 1e-3f);
        EXPECT_FLOAT_EQ(orbs[i]->GetAngle(), orbs[0]->GetAngle()) << "every orb keeps the leader's angle";
        // Each sits at its slot's ninth of the circle from the shared angle.
        const f32 theta = orbs[0]->GetAngle() + f32(slots[i]) / 9.0f * 2.0f * kPi;
        EXPECT_NEAR(d.x, 3.5f * std::sin(theta), 1e-3f);
        EXPECT_NEAR(d.y, 3.5f * std::cos(theta), 1e-3f);
    }
    // The wide rise and orbit: radius 5.5, or the closing orbit that ends at a fifth of 5.
    orbs[1]->RequestState(E::kState_WideRise);
    orbs[2]->SetOrbitFinale(true);
    orbs[2]->RequestState(E::kState_WideRise);
    gym.Frames(150);
    EXPECT_EQ(orbs[1]->GetState(), E::kState_WideOrbit);
    tbVector3 d = orbs[1]->GetPosition() - anchor;
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 5.5f, 1e-3f);
    EXPECT_EQ(orbs[2]->GetState(), E::kState_ClosingOrbit);
    d = orbs[2]->GetPosition() - anchor;
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 1.0f, 1e-3f);
    // Sent off toward the anchor, 30 units in about half a second, then hidden.
    orbs[3]->SetAnchor(orbs[3]->GetPosition() + tbVector3(10, 0, 0));
    const tbVector3 from = orbs[3]->GetPosition();
    orbs[3]->RequestState(E::kState_Scatter);
    gym.Frames(45);
    EXPECT_NEAR(orbs[3]->GetPosition().x - from.x, 30.0f, 1e-2f);
    EXPECT_FALSE(orbs[3]->GetAnim()->IsVisible());
}

TEST(DevoveEssenceSceneTest, BottlePositionsStandInTwoRowsOfFourWithoutTheWorkshopMarkers) {
    SceneGym gym;
    tbLogCapture log;
    E* orb = gym.Orb(124);
    const tbVector3 base(-28.3f, 22.0f, 0.0f);
    const int32 shelf[8] = {28, 79, 194, 49, 124, 122, 109, 129};
    for (int32 slot = 0; slot < 8; ++slot) {
        const tbVector3 p = orb->GetBottlePosition(shelf[slot], -1);
        EXPECT_NEAR(p.x, base.x + f32(slot % 4) * 2.5f, 1e-4f) << slot;
        EXPECT_NEAR(p.y, base.y - f32(slot / 4) * 3.0f, 1e-4f) << slot;
    }
    const tbVector3 story = orb->GetBottlePosition(E::kType_VersusStory, -1);
    EXPECT_NEAR(story.x, base.x + 2.5f, 1e-4f);
    EXPECT_NEAR(story.y, base.y - 2.0f, 1e-4f);
    EXPECT_NEAR(orb->GetMachinePosition().x, -25.8f, 1e-4f);
    EXPECT_NEAR(orb->GetMachinePosition().y, 23.0f, 1e-4f);
    EXPECT_TRUE(log.Contains("no marker"));
}

TEST(DevoveEssenceSceneTest, AbsorptionStagesPausesAndBottleFlightFollowTheSceneSpeed) {
    const f32 stage1 = tbSampleDevoveHero::kStage1Frames * tbSampleDevoveHero::kSceneFrameSeconds;
    const struct {
        f32 speed;
        std::vector<int32> states;
        std::vector<f32> pauses;
        f32 flight;
    } cases[] = {
        {0.75f, {22, 26, 23, 26, 24, 26, 25, 26, 27, 28}, {2.4f, 0.5f, 0.5f, 2.0f}, 3.0f},
        {1.0f, {22, 26, 23, 26, 24, 26, 25, 26, 27, 28}, {0.5f, 0.5f, 0.5f, 0.5f}, 2.0f},
        {1.5f, {22, 26, 27, 28}, {0.25f}, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        SceneGym gym;
        E* orb = gym.Orb(124, gym.Hero()->GetPosition() + tbVector3(0.8f, 3.36f, 0));
        orb->SetSpeed(c.speed);
        orb->StartMachineEntry(false);
        std::vector<SceneGym::Step> steps = gym.Trace(orb, E::kState_Stage1, 5.0f);
        ASSERT_EQ(orb->GetState(), E::kState_Stage1);
        ASSERT_GE(steps.size(), 3u);
        EXPECT_NEAR(steps[steps.size() - 3].seconds, 2.5f, 0.05f) << "the entry takes 2.5 s";
        EXPECT_NEAR(steps[steps.size() - 2].seconds, 0.6f, 0.05f) << "the rise into the machine 0.6 s";
        steps = gym.Trace(orb, E::kState_InBottle, 30.0f);
        std::vector<int32> states;
        std::vector<f32> pauses;
        for (const auto& step : steps) {
            states.push_back(step.state);
            if (step.state == E::kState_StagePause) pauses.push_back(step.seconds);
        }
        EXPECT_EQ(states, c.states);
        ASSERT_EQ(pauses.size(), c.pauses.size());
        for (size_t i = 0; i < pauses.size(); ++i) EXPECT_NEAR(pauses[i], c.pauses[i], 0.05f) << i;
        // The machine animation plays at the scene speed.
        EXPECT_NEAR(steps[0].seconds, stage1 / c.speed, 0.1f);
        EXPECT_FLOAT_EQ(orb->GetBottleFlightSeconds(), c.flight);
        EXPECT_GE(steps[steps.size() - 2].seconds, std::max(c.flight, 1.4f) - 0.05f);
        // It rests in its bottle: slot 4 is the first of the second row.
        gym.Frames(10);
        const tbVector3 bottle = orb->GetBottlePosition(124, -1);
        EXPECT_NEAR(orb->GetPosition().x, bottle.x, 0.01f);
        EXPECT_NEAR(orb->GetPosition().y, bottle.y, 0.31f);
        EXPECT_EQ(orb->GetAppliedPalette(), 276) << "the bottle palette";
    }
}

TEST(DevoveEssenceSceneTest, TheAlchemistsFairyEscortsTheOrbsIntoTheMachineInTurn) {
    SceneGym gym;
    FairyFollower::Def def;
    def.position = gym.Hero()->GetPosition() + tbVector3(-2, 2, 0);
    def.kind = FairyFollower::kKind_Devove;
    def.mode = FairyFollower::kMode_Owned;
    auto* fairy = new FairyFollower(&gym.Env(), nullptr, gym.Hero(), def);
    gym.Env().AddActor(fairy);
    gym.Frames(30);
    E* orb = gym.Orb(28, gym.Hero()->GetPosition() + tbVector3(0.8f, 3.36f, 0));
    orb->StartMachineEntry(false);
    gym.Frames(2);
    ASSERT_EQ(orb->GetCompanion(), fairy);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), FairyFollower::kFairyState_ScenePark);
    gym.Frames(120);
    EXPECT_TRUE(fairy->IsEscortDone());
    EXPECT_TRUE(fairy->GetAnim()->IsPlaying("sitIdle"));
    EXPECT_NEAR(fairy->GetPosition().x, orb->GetPathEnd().x, 1e-3f);
    EXPECT_NEAR(fairy->GetPosition().y, orb->GetPathEnd().y - 3.0f, 1e-3f);
    // At the first stage it falls off its seat or spins through the machine, in turn per orb.
    std::vector<int32> turns;
    for (int32 round = 0; round < 2; ++round) {
        if (round == 1) {
            orb = gym.Orb(79, gym.Hero()->GetPosition() + tbVector3(0.8f, 3.36f, 0));
            orb->StartMachineEntry(false);
        }
        for (int32 i = 0; i < 300 && orb->GetState() != E::kState_Stage1; ++i) gym.Frames(1);
        gym.Frames(2);
        turns.push_back(fairy->GetStateMachine().GetState());
    }
    EXPECT_NE(turns[0], turns[1]);
    for (int32 state : turns) {
        EXPECT_TRUE(state == FairyFollower::kFairyState_SitFall || state == FairyFollower::kFairyState_SpinCycle1)
            << state;
    }
}

TEST(DevoveEssenceSceneTest, TheVersusStoryOrbGoesFromItsBottleToThePotionFlash) {
    SceneGym gym;
    E* orb = gym.Orb(E::kType_VersusStory, gym.Hero()->GetPosition() + tbVector3(0.8f, 3.36f, 0));
    orb->SetSpeed(0.75f);
    orb->StartMachineEntry(false);
    const std::vector<SceneGym::Step> steps = gym.Trace(orb, E::kState_PotionGlow, 40.0f);
    ASSERT_EQ(orb->GetState(), E::kState_PotionGlow);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[steps.size() - 3].state, E::kState_IntoBottle) << "never resting on the shelf";
    EXPECT_NEAR(steps[steps.size() - 3].seconds, 2.5f, 0.05f);
    EXPECT_EQ(steps[steps.size() - 2].state, E::kState_PotionFlash);
    // The flash's second of its own time runs at half speed: two seconds of frames.
    EXPECT_NEAR(steps[steps.size() - 2].seconds, 1.0f / 0.5f, 0.05f);
    EXPECT_EQ(orb->GetLayerSwap(), 5u) << "the flash runs the layers through swaps 1 to 5";
    EXPECT_EQ(gym.Env().GetTimeScale(), 1.0f) << "the glow restores the time factor";
    EXPECT_FALSE(gym.Env().IsUsingTimeScale());
    gym.Frames(150);
    EXPECT_EQ(orb->GetLayerSwap(), 0u) << "and the glow back to 0";
    EXPECT_EQ(orb->GetState(), E::kState_PotionGlow);
}

TEST(DevoveEssenceSceneTest, ExpulsionBottledFlameSerumCardAndEnergyBall) {
    SceneGym gym;
    // The expulsion: 2 s of the expel animation, the bottled flame sinks 2 units in 2 s, flies
    // to the hero in 2.5 s, is shown for 1 s and goes.
    E* flame = gym.Orb(124);
    flame->RequestState(E::kState_Expel);
    std::vector<SceneGym::Step> steps = gym.Trace(flame, E::kState_FlameShown, 10.0f);
    ASSERT_EQ(flame->GetState(), E::kState_FlameShown);
    const std::vector<int32> expected = {E::kState_Expel, E::kState_BottledFlame, E::kState_FlameToHero,
                                         E::kState_FlameShown};
    std::vector<int32> states;
    for (const auto& s : steps) {
        if (s.state >= E::kState_Expel) states.push_back(s.state);
    }
    while (steps.front().state < E::kState_Expel) steps.erase(steps.begin());
    EXPECT_EQ(states, expected);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_NEAR(steps[0].seconds, 2.0f, 0.05f);
    EXPECT_NEAR(steps[1].seconds, 2.0f, 0.05f);
    EXPECT_NEAR(steps[2].seconds, 2.5f, 0.05f);
    const tbVector3 hero = gym.Hero()->GetPosition();
    EXPECT_NEAR(flame->GetPosition().y, hero.y + 2.88f, 0.05f);
    tbActorWatch flameWatch(flame);
    gym.Frames(70);
    EXPECT_TRUE(flameWatch.IsLeaving() || flameWatch.IsDeleted());

    // The purified serum hovers a second, floats over the hero and is absorbed.
    E* serum = gym.Orb(124);
    serum->SetSerum(true);
    serum->RequestState(E::kState_SerumHover);
    steps = gym.Trace(serum, E::kState_HoverOverHero, 6.0f);
    ASSERT_EQ(serum->GetState(), E::kState_HoverOverHero);
    EXPECT_NEAR(steps[steps.size() - 3].seconds, 1.0f, 0.05f);
    EXPECT_NEAR(steps[steps.size() - 2].seconds, 3.3f, 0.05f);
    EXPECT_NEAR(serum->GetPosition().x, gym.Hero()->GetPosition().x - 0.8f, 0.05f);
    tbActorWatch serumWatch(serum);
    serum->RequestState(E::kState_Absorbed);
    gym.Frames(2);
    EXPECT_TRUE(serumWatch.IsLeaving() || serumWatch.IsDeleted());

    // The card game's flag bursts at once, flashes and flies to its target.
    E* card = gym.Orb(E::kType_CardFlag);
    card->SetCardTarget(tbVector3(6, 2, 0));
    steps = gym.Trace(card, E::kState_CardDone, 4.0f);
    ASSERT_EQ(card->GetState(), E::kState_CardDone);
    EXPECT_NEAR(card->GetPosition().x, 6.0f, 1e-3f);
    EXPECT_NEAR(card->GetPosition().z, -8.0f, 1e-3f);

    // The energy ball forms, is thrown and bursts at its anchor's height.
    E* ball = gym.Orb(167, tbVector3(0, 8, 0));
    ball->RequestState(E::kState_EnergyBall);
    gym.Frames(40);
    EXPECT_TRUE(ball->GetAnim()->IsPlaying("energyBall"));
    ball->SetAnchor(tbVector3(0, 2, 0));
    ball->Launch(tbVector3(-6, -12, 0));
    gym.Frames(2);
    EXPECT_EQ(ball->GetState(), E::kState_Launched);
    EXPECT_TRUE(ball->IsFacingLeft());
    for (int32 i = 0; i < 120 && ball->GetState() == E::kState_Launched; ++i) gym.Frames(1);
    EXPECT_EQ(ball->GetState(), E::kState_Impact);
    EXPECT_LE(ball->GetPosition().y, 2.0f);
    EXPECT_EQ(ball->GetVelocity().y, 0.0f);
    gym.Frames(40);
    EXPECT_FALSE(ball->GetAnim()->IsVisible());
}

}  // namespace DevoveEssenceSceneTests
