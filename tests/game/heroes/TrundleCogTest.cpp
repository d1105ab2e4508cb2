#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "heroes/TrundleCog.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "system/tbAchievements.h"
#include "tbActorWatch.h"
#include "tbLevelWriter.h"
#include "tbSampleHero.h"
#include "tbToolFiles.h"
#include "tbTestFrame.h"

namespace TrundleCogTests {

namespace {

using C = TrundleCog;

/// Floor from x -40 to 40 (top at y 0), a wall whose face is at x 20, and a gap 1.6 wide
/// (x -20 to -18.4) between two blocks 4 high.
std::vector<uint8> CogLevel() {
    tbLevelWriter w;
    constexpr uint32 kSolid = 0x1, kBodies = 0x2;
    w.AddCollisionLayer({"ground",
                         kSolid,
                         kBodies,
                         {{-400, 0, 800, 40, 0, 0},
                          {200, -100, 40, 100, 0, 0},
                          {-300, -40, 100, 40, 0, 0},
                          {-184, -40, 84, 40, 0, 0}}});
    return w.Build();
}

class CogGym {
public:
    CogGym() {
        std::string error;
        EXPECT_TRUE(tbSampleHero::Write(".", &error)) << error;
        EXPECT_TRUE(tbToolFiles::Write(m_screen.Folder().File("cog.lvb"), CogLevel(), &error)) << error;
        m_screen.Env().LoadLevel("cog.lvb");
    }
    C* Throw(f32 x, f32 y, f32 direction = 1.0f) {
        C* cog = new C(&m_screen.Env(), tbVector3(x, y, 0.0f), direction, 0);
        m_screen.Env().AddActor(cog);
        m_watch = std::make_unique<tbActorWatch>(cog);
        return cog;
    }
    /// Frames until the cog reaches `state` (or is gone); the count, or -1.
    int32 RunTo(int32 state, int32 limit = 600) {
        for (int32 i = 0; i < limit; ++i) {
            if (Gone() || static_cast<C*>(m_watch->Get())->GetState() == state) return i;
            m_screen.Frame(kFrame);
        }
        return -1;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    bool Gone() const { return m_watch->IsDeleted() || m_watch->IsLeaving(); }
    PlayerTestScreen& Screen() { return m_screen; }

private:
    PlayerTestScreen m_screen;
    std::unique_ptr<tbActorWatch> m_watch;
};

AttackData Attack(int32 type) {
    AttackData a;
    a.SetType(type);
    return a;
}

}  // namespace

TEST(TrundleCogTest, OnlySlashesAndThrownThingsStrikeIt) {
    CogGym gym;
    C* cog = gym.Throw(0.0f, 3.0f);
    const struct {
        int32 type;
        uint32 flags;
    } cases[] = {{5, 1}, {2, 1}, {3, 0}, {4, 0}, {1, 0}, {11, 0}};
    for (const auto& c : cases) EXPECT_EQ(cog->GetHitFlags(Attack(c.type)), c.flags) << c.type;
}

TEST(TrundleCogTest, LandsUnfoldsAndWaitsFiveSecondsBeforeItGoes) {
    CogGym gym;
    gym.Throw(0.0f, 3.0f);
    ASSERT_GE(gym.RunTo(C::kState_Waiting), 0);
    ASSERT_FALSE(gym.Gone());
    const int32 waited = gym.RunTo(C::kState_Gone, 400);
    EXPECT_NEAR(waited, 300, 3) << "five seconds of waiting";
    gym.Frames(2);
    EXPECT_TRUE(gym.Gone());
}

TEST(TrundleCogTest, ThrownIntoAOneTileGapItIsPinchedAtOnce) {
    CogGym gym;
    gym.Throw(-19.2f, 1.0f);
    ASSERT_GE(gym.RunTo(C::kState_Waiting, 120), 0);
    const int32 frames = gym.RunTo(C::kState_Gone, 30);
    EXPECT_GE(frames, 0);
    EXPECT_LT(frames, 5) << "pinched between the two blocks";
}

TEST(TrundleCogTest, StruckWhileWaitingItRollsUntilTheWallStopsIt) {
    CogGym gym;
    C* cog = gym.Throw(10.0f, 3.0f);
    ASSERT_GE(gym.RunTo(C::kState_Waiting), 0);
    cog->OnDamaged(Attack(5));
    ASSERT_EQ(gym.RunTo(C::kState_Rolling, 2) >= 0, true);
    EXPECT_EQ(cog->GetState(), int32(C::kState_Rolling));
    EXPECT_EQ(cog->GetCombat().GetAttackData().GetType(), 11);
    const f32 startX = cog->GetPosition().x;
    const int32 rolled = gym.RunTo(C::kState_Stopped, 300);
    ASSERT_GE(rolled, 0);
    EXPECT_GT(cog->GetPosition().x, startX + 5.0f) << "it rolled to the wall";
    EXPECT_NEAR(cog->GetPosition().x, 20.0f - 0.8f, 0.05f) << "the cart's side against the wall";
    const int32 stopped = gym.RunTo(C::kState_Gone, 120);
    EXPECT_NEAR(stopped, 54, 3) << "gone 0.9 s after the wall";
}

TEST(TrundleCogTest, TheFifthRollKillUnlocksTheAchievementOnce) {
    static std::vector<int32> unlocks;
    unlocks.clear();
    tbAchievements::GetInstance()->SetCallbacks(
        nullptr, nullptr, nullptr, [](int32 index, const tbAchievements::Record*, float) { unlocks.push_back(index); });
    CogGym gym;
    C* cog = gym.Throw(5.0f, 3.0f);
    ASSERT_GE(gym.RunTo(C::kState_Waiting), 0);
    cog->OnAttackLanded(nullptr, 0x200);
    EXPECT_EQ(cog->GetRollKills(), 0) << "a kill while waiting is no roll kill";
    EXPECT_NE(g_saveSlot.uSubweaponTypeKill & (1u << 6), 0u) << "but a relic kill";
    cog->OnDamaged(Attack(2));
    gym.Frames(1);
    ASSERT_EQ(cog->GetState(), int32(C::kState_Rolling));
    for (int32 i = 1; i <= 6; ++i) {
        cog->OnAttackLanded(nullptr, 0x200);
        EXPECT_EQ(std::count(unlocks.begin(), unlocks.end(), C::kRollKillAchievement), i >= 5 ? 1 : 0) << i;
    }
    EXPECT_EQ(cog->GetState(), int32(C::kState_Rolling)) << "kills do not stop it";
    cog->OnAttackLanded(nullptr, 0x1);
    gym.Frames(1);
    EXPECT_TRUE(gym.Gone() || cog->GetState() == C::kState_Gone) << "a hit that does not kill ends it";
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
}

TEST(TrundleCogTest, AHeroSteppingOntoTheWaitingCartSetsItRolling) {
    CogGym gym;
    C* cog = gym.Throw(5.0f, 3.0f);
    ASSERT_GE(gym.RunTo(C::kState_Waiting), 0);
    gym.Frames(10);
    EXPECT_EQ(cog->GetState(), int32(C::kState_Waiting)) << "nothing on it yet";
    gym.Screen().AddHero(0, nullptr, tbVector3(cog->GetPosition().x, 4.0f, 0.0f));
    const int32 frames = gym.RunTo(C::kState_Rolling, 120);
    EXPECT_GE(frames, 0) << "the hero lands on it";
}

}  // namespace TrundleCogTests
