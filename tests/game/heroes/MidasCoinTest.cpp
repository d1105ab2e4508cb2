#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AchievementLog.h"
#include "PlayerTestScreen.h"
#include "StruckObjectKit.h"
#include "combat/AttackData.h"
#include "framework/SaveManager.h"
#include "heroes/MidasCoin.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbSampleHero.h"

namespace MidasCoinTests {

namespace {

using M = MidasCoin;
constexpr f32 kCoinFrame = 1.0f / 60.0f;

/// A floor whose top is at y = 0, a wall from x = 10 to 12 rising from it to y = 6, and
/// the coin's bundle in the screen's folder.
class CoinGym {
public:
    CoinGym() {
        std::string error;
        EXPECT_TRUE(tbSampleHero::Write(".", &error)) << error;
        m_screen.AddFloor();
        StruckObjectKit::AddSolid(&m_screen.Env(), 10.0f, 12.0f, 6.0f, 0x1, 6.0f);
        m_screen.Camera().SetPosition(tbVector3(0.0f, 4.0f, 0.0f));
        m_screen.Frame(kCoinFrame);
    }
    M* Throw(const tbVector3& at, f32 direction) {
        M* coin = new M(&m_screen.Env(), at, direction, 0x10u, 0);
        m_screen.Env().AddActor(coin);
        m_watch = std::make_unique<tbActorWatch>(coin);
        return coin;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kCoinFrame);
    }
    bool Gone() const { return m_watch->IsLeaving() || m_watch->IsDeleted(); }

private:
    PlayerTestScreen m_screen;
    std::unique_ptr<tbActorWatch> m_watch;
};

AttackData CoinAttack(int32 type, f32 knockX) {
    AttackData a;
    a.SetType(type);
    a.SetDamage(1.0f);
    a.SetKnockbackDir(tbVector3(knockX, 0.5f, 0.0f));
    return a;
}

}  // namespace

TEST(MidasCoinTest, ACoinThrownIntoAWallPuffsAtOnceAndOneInTheOpenRolls) {
    const struct {
        tbVector3 at;
        int32 state;
    } cases[] = {{tbVector3(11.0f, 3.0f, 0.0f), M::kState_Puff}, {tbVector3(0.0f, 1.4f, 0.0f), M::kState_Roll}};
    for (const auto& c : cases) {
        CoinGym gym;
        M* coin = gym.Throw(c.at, 1.0f);
        EXPECT_EQ(coin->GetTypeKey(), 184);
        gym.Frames(1);
        ASSERT_FALSE(gym.Gone());
        EXPECT_EQ(coin->GetState(), c.state) << c.at.x;
        EXPECT_NEAR(coin->GetPosition().y, c.at.y - 0.6f, 0.2f) << "placed below the throw point";
    }
}

TEST(MidasCoinTest, ItRollsAtItsSpeedFasterAfterABounceAndPuffsAtTheWall) {
    CoinGym gym;
    M* coin = gym.Throw(tbVector3(0.0f, 1.4f, 0.0f), 1.0f);
    gym.Frames(10);
    EXPECT_FLOAT_EQ(coin->GetBody()->GetVelocity().x, M::kRollSpeed);
    coin->OnAttackLanded(nullptr, 1u);
    EXPECT_FALSE(coin->IsMovingRight()) << "it bounces back off what it struck";
    EXPECT_FLOAT_EQ(coin->GetBody()->GetVelocity().y, M::kHopSpeed);
    gym.Frames(2);
    EXPECT_FLOAT_EQ(coin->GetBody()->GetVelocity().x, -M::kBouncedRollSpeed);
    coin->OnAttackLanded(nullptr, 1u);
    EXPECT_EQ(coin->GetBounceCount(), 2);
    int32 frames = 0;
    while (coin->GetState() == M::kState_Roll && frames++ < 120) gym.Frames(1);
    ASSERT_EQ(coin->GetState(), M::kState_Puff) << "the wall ends it";
    EXPECT_GT(coin->GetPosition().x, 8.0f);
    EXPECT_EQ(coin->GetCombat().GetAttackMask(), 0u);
    frames = 0;
    while (!gym.Gone() && frames++ < 120) gym.Frames(1);
    EXPECT_TRUE(gym.Gone()) << "it leaves when the puff has played";
}

TEST(MidasCoinTest, ACoinRollingAlongTheFloorPuffsAtTheWallsFace) {
    CoinGym gym;
    M* coin = gym.Throw(tbVector3(0.0f, 1.4f, 0.0f), 1.0f);
    gym.Frames(1);
    int32 frames = 0;
    while (coin->GetState() == M::kState_Roll && frames++ < 120) gym.Frames(1);
    ASSERT_EQ(coin->GetState(), M::kState_Puff);
    EXPECT_TRUE(coin->GetBody()->IsOnGround());
    EXPECT_NEAR(coin->GetPosition().x, 10.0f - 0.6f, 0.05f) << "stopped against the wall, not through it";
}

TEST(MidasCoinTest, AWallTouchedInTheFirstTenthDoesNotEndTheRoll) {
    CoinGym gym;
    // Thrown right beside the wall's left face: it meets the wall within the tenth.
    M* coin = gym.Throw(tbVector3(9.2f, 4.0f, 0.0f), 1.0f);
    gym.Frames(4);
    ASSERT_LT(coin->GetClock(), M::kWallGrace);
    ASSERT_TRUE(coin->GetBody()->IsTouchingWallRight());
    EXPECT_EQ(coin->GetState(), M::kState_Roll);
    gym.Frames(3);
    EXPECT_EQ(coin->GetState(), M::kState_Puff) << "the same wall ends it once the tenth is over";
}

TEST(MidasCoinTest, HitResponsesByAttackType) {
    CoinGym gym;
    M* coin = gym.Throw(tbVector3(0.0f, 6.0f, 0.0f), 1.0f);
    gym.Frames(1);
    ASSERT_FALSE(coin->GetBody()->IsOnGround());
    const struct {
        int32 type;
        uint32 flags;
    } inAir[] = {{5, 321u}, {6, 65u}, {10, 65u}, {1, 65u}};
    for (const auto& c : inAir) EXPECT_EQ(coin->GetHitFlags(CoinAttack(c.type, 1.0f)), c.flags) << c.type;
    int32 frames = 0;
    while (!coin->GetBody()->IsOnGround() && frames++ < 120) gym.Frames(1);
    ASSERT_TRUE(coin->GetBody()->IsOnGround());
    EXPECT_EQ(coin->GetHitFlags(CoinAttack(1, 1.0f)), 321u) << "on the ground anything bats it";

    // Of the blows themselves only a bat and a break do anything.
    coin->OnDamaged(CoinAttack(10, -1.0f));
    EXPECT_TRUE(coin->IsMovingRight());
    EXPECT_EQ(coin->GetState(), M::kState_Roll);
    coin->OnDamaged(CoinAttack(6, 1.0f));
    gym.Frames(1);
    EXPECT_EQ(coin->GetState(), M::kState_Puff);
}

TEST(MidasCoinTest, TheFifthBatOfOneCoinUnlocksItsAchievementAndTheFourthDoesNot) {
    AchievementLog log;
    CoinGym gym;
    M* coin = gym.Throw(tbVector3(0.0f, 1.4f, 0.0f), 1.0f);
    gym.Frames(2);
    const f32 knocks[] = {-1.0f, 1.0f, 1.0f, -1.0f};
    const bool right[] = {false, true, true, false};
    for (int32 i = 0; i < 4; ++i) {
        coin->OnDamaged(CoinAttack(M::kAttack_Bat, knocks[i]));
        EXPECT_EQ(coin->IsMovingRight(), right[i]) << "bat " << i + 1 << " turns it only against its way";
        EXPECT_FLOAT_EQ(coin->GetBody()->GetVelocity().y, M::kHopSpeed);
    }
    EXPECT_EQ(coin->GetBatCount(), 4);
    EXPECT_EQ(log.Count(M::kBatAchievement), 0);
    coin->OnDamaged(CoinAttack(M::kAttack_Bat, 1.0f));
    EXPECT_EQ(log.Count(M::kBatAchievement), 1);
    coin->OnDamaged(CoinAttack(M::kAttack_Bat, 1.0f));
    EXPECT_EQ(log.Count(M::kBatAchievement), 1) << "once a coin";
}

TEST(MidasCoinTest, AKillMarksTheSubWeaponAndOnlyAStruckKillBounces) {
    CoinGym gym;
    M* coin = gym.Throw(tbVector3(0.0f, 1.4f, 0.0f), 1.0f);
    gym.Frames(2);
    coin->OnAttackLanded(nullptr, 0x200u);
    EXPECT_TRUE(coin->IsMovingRight());
    EXPECT_EQ(coin->GetBounceCount(), 0);
    EXPECT_NE(g_saveSlot.uSubweaponTypeKill & (1u << 5), 0u);
    coin->OnAttackLanded(nullptr, 0x202u);
    EXPECT_FALSE(coin->IsMovingRight());
    EXPECT_EQ(coin->GetBounceCount(), 1);
}

}  // namespace MidasCoinTests
