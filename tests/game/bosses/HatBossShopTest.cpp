// The hat shop beside the armorer, played over the sample data through the game flow: the king
// walks in, the keeper slips away from his shop and is stalked through the screens, rides the
// balloon's rope up and drops into the arena, where the fight opens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/HatBoss.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/RatRopeBalloon.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbSampleHatBoss.h"
#include "tbTestFrame.h"

namespace HatBossShopTests {

namespace {

using H = HatBoss;

class HatBossShopTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The dialogue tables come with the global assets, as the game loads them at boot.
        AssetManager::GetInstance()->LoadGlobalAssets();
        g_saveSlot.uMapEncounterFlags = 0;
        g_saveSlot.uDialogueFlags = 0;
    }
    void TearDown() override {
        g_saveSlot.uPlayerType = 0;
        SampleGameTest::TearDown();
    }

    /// The shop's keeper (the one point without a credits pose).
    static H* Keeper() {
        return static_cast<H*>(Named(Screen(), H::kTypeKey, "hatBoss"));
    }
    /// Frames with any dialogue line closed as a player would, the keeper's states recorded,
    /// until `done` holds; at most `seconds`.
    template <typename Done>
    bool RunUntil(f32 seconds, Done done) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            // A walking player hops now and then, over the shop's counter among others.
            // Not in the armorer's screen: its catapult would fling him off to the village.
            const tbActor* hero = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr;
            if (m_hopping) m_input.Key(kJumpKey, hero && hero->GetPosition().x > kHopFromX && i % 40 < 12);
            Frame();
            DialogueManager::GetInstance().CloseNow();
            const H* keeper = m_keeper && m_keeper->Get() ? static_cast<const H*>(m_keeper->Get()) : nullptr;
            const int32 now = keeper ? keeper->GetState() : -1;
            if (m_path.empty() || m_path.back() != now) m_path.push_back(now);
            if (done()) return true;
        }
        return false;
    }
    bool Visited(int32 state) const { return std::find(m_path.begin(), m_path.end(), state) != m_path.end(); }

    static constexpr int32 kJumpKey = SDL_SCANCODE_K;
    static constexpr f32 kHopFromX = 20.0f;
    bool m_hopping = false;
    std::unique_ptr<tbActorWatch> m_keeper;
    std::vector<int32> m_path;
};

}  // namespace

TEST_F(HatBossShopTest, TheKingStalksTheKeeperThroughTheScreensUpTheRopeAndIntoTheFight) {
    tbRandom::Seed(5);
    g_saveSlot.uPlayerType = 3;
    BuildHeroes();
    Enter(GAMESTATE_ARMORER, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ARMORER));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Keeper(), nullptr) << "the keeper comes with his shop's screen";
    EXPECT_EQ(FindAll(screen, RatRopeBalloon::kTypeKey).size(), 0u) << "the ropes wait in their own screens";

    // The king walks right, as a player holding the stick would, into the shop.
    m_input.Key(SDL_SCANCODE_RIGHT, true);
    m_hopping = true;
    ASSERT_TRUE(RunUntil(20.0f, [&] { return Keeper() != nullptr; }));
    H* keeper = Keeper();
    m_keeper = std::make_unique<tbActorWatch>(keeper);
    ASSERT_TRUE(keeper->IsZovaCampaign());
    // On until the keeper drops in.
    const bool dropped = RunUntil(90.0f, [&] { return Visited(H::kState_Drop); });
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    m_hopping = false;
    m_input.Key(kJumpKey, false);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ARMORER)) << ::testing::PrintToString(m_path);
    ASSERT_GT(PlayerUtil::GetPlayerActiveCount(), 0);
    tbActor* hero = PlayerUtil::GetPlayerActiveEntity(0);
    ASSERT_TRUE(dropped) << ::testing::PrintToString(m_path) << " hero at " << hero->GetPosition().x << ", "
                         << hero->GetPosition().y;
    ASSERT_NE(m_keeper->Get(), nullptr);
    const std::vector<int32> stalk = {H::kState_Lurk, H::kState_Stalk, H::kState_RopeRide, H::kState_Drop};
    std::vector<int32> seen;
    for (int32 s : m_path) {
        if (std::find(stalk.begin(), stalk.end(), s) != stalk.end() && (seen.empty() || seen.back() != s)) seen.push_back(s);
    }
    EXPECT_EQ(seen, stalk) << ::testing::PrintToString(m_path);
    const tbSpawnPoint* point = keeper->GetSpawnPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_GE(point->GetKeptValue(1), 4.0f) << "both stalk lines were spoken";

    // He lands on the arena's marker and the first summon opens the fight; the retry will
    // start here.
    ASSERT_TRUE(RunUntil(20.0f, [&] { return keeper->GetState() == H::kState_FightReady; }))
        << ::testing::PrintToString(m_path);
    EXPECT_FLOAT_EQ(point->GetKeptValue(0), 6.0f);
    const f32 arenaX = tbSampleHatBoss::Shop::kMarkerX[5] - 20.0f + 40.0f;
    EXPECT_NEAR(keeper->GetPosition().x, arenaX, 2.0f);
}

}  // namespace HatBossShopTests
