// The sorcerer's intro lightning: the players walk to the right edge, the beams strike at the
// table's times, the wall breaks at the end and the spawn point remembers the scene; a second
// visit plays the shortened strikes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EnemyTestKit.h"
#include "framework/gkEnv.h"
#include "NewActors.h"
#include "TestHero.h"
#include "bosses/BoltBossIntroLightning.h"
#include "bosses/LightningBeam.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "scene/tbSpawnPoint.h"

namespace BoltBossIntroLightningTests {

namespace {

class BoltBossIntroLightningTest : public ::testing::Test {
protected:
    void SetUp() override { g_saveSlot.Reset(false); }
    void TearDown() override { g_saveSlot.Reset(false); }

    BoltBossIntroLightning* Spawn(f32 kept) {
        m_kit = std::make_unique<EnemyTestKit>();
        m_hero = m_kit->AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
        m_point = m_kit->Screen().MakePoint({{"intro", "1"}});
        m_point->SetKeptValue(0, kept);
        auto* intro = new BoltBossIntroLightning(m_kit->ScreenEnv(), m_point, tbVector3(0.0f, 1.0f, 0.0f));
        m_kit->AddToScreen(intro);
        return intro;
    }
    /// The times in state 2 at which beams were made, until the wall breaks; `reactTime` is the
    /// time in state 2 at which the hero was first seen in the reaction state (-1 for never).
    std::vector<f32> RunStrikes(BoltBossIntroLightning* intro, int32* walkBeams, f32* endTime, f32* reactTime) {
        std::vector<f32> times;
        *walkBeams = 0;
        *endTime = -1.0f;
        *reactTime = -1.0f;
        for (int32 i = 0; i < 60 * 30; ++i) {
            const int32 state = intro->GetState();
            const f32 t = intro->GetStateComponent().GetTimeInState();
            m_kit->Frames(1);
            if (*reactTime < 0.0f && m_hero->GetPlayerState() == BoltBossIntroLightning::kPlayerState_React)
                *reactTime = t;
            const int32 made = m_beams.Take(m_kit->Env());
            if (intro->GetState() == BoltBossIntroLightning::kState_WallBroken) {
                *endTime = t + EnemyTestKit::kFrame;
                break;
            }
            if (state == BoltBossIntroLightning::kState_WalkIn) *walkBeams += made;
            if (intro->GetState() == BoltBossIntroLightning::kState_Strikes) {
                const f32 now = intro->GetStateComponent().GetTimeInState();
                for (int32 k = 0; k < made; ++k) times.push_back(now);
            }
        }
        return times;
    }

    std::unique_ptr<EnemyTestKit> m_kit;
    NewActors<LightningBeam> m_beams;
    TestHero* m_hero = nullptr;
    tbSpawnPoint* m_point = nullptr;
};

TEST_F(BoltBossIntroLightningTest, FirstAndSecondVisit) {
    // A first visit asks the hero for his reaction at 0.65 s; a second asks for none (its time
    // lies before the state began).
    const struct {
        f32 kept;
        int32 walkBeams;
        size_t strikes;
        f32 firstStrike, end, react;
    } cases[] = {
        {0.0f, 1, 7, 0.25f, 2.2f, 0.65f},
        {1.0f, 0, 4, 0.2f, 1.0f, -1.0f},
    };
    for (const auto& c : cases) {
        m_kit.reset();
        BoltBossIntroLightning* intro = Spawn(c.kept);
        EXPECT_EQ(intro->IsSeen(), c.kept >= 1.0f);
        int32 walkBeams = 0;
        f32 end = 0.0f, react = 0.0f;
        const std::vector<f32> times = RunStrikes(intro, &walkBeams, &end, &react);
        EXPECT_EQ(walkBeams, c.walkBeams) << c.kept;
        ASSERT_EQ(times.size(), c.strikes) << c.kept;
        EXPECT_NEAR(times.front(), c.firstStrike, 0.02f) << c.kept;
        EXPECT_NEAR(end, c.end, 0.02f) << c.kept;
        EXPECT_GT(m_hero->GetPosition().x, 10.0f) << "walked toward the right edge";
        EXPECT_FLOAT_EQ(m_point->GetKeptValue(0), 1.0f) << "the scene is seen";
        if (c.react < 0.0f) {
            EXPECT_LT(react, 0.0f) << "no reaction on a second visit";
        } else {
            EXPECT_NEAR(react, c.react, 0.02f);
        }
        // The broken wall hands the hero back on both visits: out of the reaction, in control.
        m_kit->Frames(2);
        EXPECT_NE(m_hero->GetPlayerState(), BoltBossIntroLightning::kPlayerState_React) << c.kept;
        EXPECT_TRUE(m_hero->IsInputEnabled()) << c.kept;
    }
}

}  // namespace

}  // namespace BoltBossIntroLightningTests
