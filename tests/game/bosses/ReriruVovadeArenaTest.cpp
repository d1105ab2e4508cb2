// The reriru vovade over the sample data through the game flow: her challenge arena starts the
// fight at once with her partner held at the side, and the sepia stage plays her jump-in.
#include <gtest/gtest.h>

#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/ReriruVovadeBoss.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "towns/VovaNPC.h"

namespace {

using B = ReriruVovadeBoss;
constexpr f32 kStep = 1.0f / 60.0f;

class ReriruVovadeArenaTest : public SampleGameTest {
protected:
    static void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) tbGameFlow::Update(kStep);
    }
    /// Frames until she stands to fight; false when the time passes or she is gone first.
    static bool RunToFight(B* boss, tbActorWatch& watch, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && watch.Get(); ++i) {
            if (boss->GetState() >= B::kState_Stand && boss->GetState() <= B::kState_TossAir) return true;
            Frames(1);
        }
        return false;
    }
};

}  // namespace

TEST_F(ReriruVovadeArenaTest, ArenasHoldHerPartnerAndBlocksAndSheFights) {
    const struct {
        int32 state;
        bool challenge;
        f32 seconds;
    } cases[] = {{GAMESTATE_CHALLENGE_DIZADIDDVK, true, 6.0f}, {GAMESTATE_SEPIA_DIZADI, false, 40.0f}};
    BuildHeroes();
    for (const auto& c : cases) {
        tbRandom::Seed(5);
        Enter(c.state, 20, kStep);
        ASSERT_EQ(tbGameFlow::GetState(), int32(c.state));
        gkEnv* screen = Screen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->IsModeChallenge(), c.challenge);
        const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
        ASSERT_EQ(bosses.size(), 1u) << c.state;
        const std::vector<VovaNPC*> partners = All<VovaNPC>(screen, VovaNPC::kTypeKey);
        ASSERT_EQ(partners.size(), 1u) << c.state;
        EXPECT_EQ(All<tbActor>(screen, 165).size(), size_t(12)) << "the breakable floor blocks";
        B* boss = bosses[0];
        tbActorWatch watch(boss);
        tbActorWatch partner(partners[0]);
        EXPECT_EQ(boss->SkipsIntro(), c.challenge);
        // A dialogue waits for the hero's button: any line open is closed here as a player
        // would, so the jump-in and the worry pass.
        bool fighting = false;
        for (int32 i = 0; i < int32(c.seconds * 60.0f) && watch.Get() && !fighting; ++i) {
            fighting = RunToFight(boss, watch, kStep);
            if (!fighting) DialogueManager::GetInstance().CloseNow();
        }
        ASSERT_TRUE(fighting) << c.state << " state " << boss->GetState();
        ASSERT_NE(partner.Get(), nullptr);
        EXPECT_TRUE(partners[0]->IsScripted()) << "the fight holds her partner";
        Frames(120);
        ASSERT_NE(partner.Get(), nullptr);
        EXPECT_NEAR(partners[0]->GetPosition().x, -13.2f, 1.6f) << "she waits left of the centre";
    }
}
