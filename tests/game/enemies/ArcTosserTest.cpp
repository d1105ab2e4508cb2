// The arc tosser and its bomb: the endless hops about the home point with their drift, the
// tosses in pairs (far, near, pause) at the speeds of the facing and the drift, the credits
// version's fused bombs, the bomb's contact explosion and its batting, and the companion's link
// the tosser holds only while it exists.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "effects/Explosion.h"
#include "enemies/ArcTosser.h"
#include "enemies/ArcTosserBomb.h"
#include "framework/FairyObjectLists.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActorRef.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"

namespace ArcTosserTests {

namespace {

class ArcTosserTest : public ::testing::Test {
protected:
    ArcTosser* Spawn(const EnemyTestKit::Properties& keys, f32 x = 0.0f) {
        // A negative placed x faces it right; its target turns it anyway.
        return m_kit.Spawn<ArcTosser>(keys, tbVector3(x, 0.0f, 0.0f), tbVector3(-1, 1, 1));
    }
    /// Frames until the tosser starts a new hop (its hop side flips); false after `limit`.
    bool NextHop(ArcTosser* tosser, int32 limit = 120) {
        const f32 side = tosser->GetHopDir();
        for (int32 i = 0; i < limit; ++i) {
            m_kit.Frames(1);
            if (tosser->GetHopDir() != side) return true;
        }
        return false;
    }
    EnemyTestKit m_kit;
};

TEST_F(ArcTosserTest, TheFirstHopGoesLeftAndDriftsLeft) {
    ArcTosser* tosser = Spawn({});
    m_kit.Frames(1);
    EXPECT_EQ(tosser->GetState(), ArcTosser::kTosserState_Hop);
    EXPECT_EQ(tosser->GetHopDir(), -1.0f);
    EXPECT_EQ(tosser->GetDrift(), -ArcTosser::kDrift);
    EXPECT_NEAR(tosser->GetVelocity().x, -3.0f - 1.5f, 1e-4f);
    m_kit.Frames(3);
    EXPECT_GT(tosser->GetPosition().y, 1.2f) << "it leaves the floor";
    ASSERT_TRUE(NextHop(tosser)) << "and lands into the next hop";
    EXPECT_EQ(tosser->GetHopDir(), 1.0f);
    EXPECT_NEAR(tosser->GetVelocity().x, 3.0f - 1.5f, 1e-4f) << "the drift rides every hop";
}

TEST(ArcTosserHomeTest, AnchorsMoveTheHomePoint) {
    const struct {
        EnemyTestKit::Properties keys;
        f32 homeX;
    } anchors[] = {{{{"anchorLeft", ""}}, -4.8f},
                   {{{"anchorRight", ""}}, 4.8f},
                   {{{"anchorLeft", ""}, {"anchorRight", ""}}, -4.8f},
                   {{{"other", ""}}, 0.0f}};
    for (const auto& a : anchors) {
        EnemyTestKit kit;
        auto* tosser = kit.Spawn<ArcTosser>(a.keys, tbVector3(), tbVector3(1, 1, 1));
        EXPECT_NEAR(tosser->GetHome().x, a.homeX, 1e-4f) << a.keys.size();
    }
}

TEST_F(ArcTosserTest, ATosserFarFromHomeDriftsBackOnItsNextHop) {
    ArcTosser* tosser = Spawn({});
    m_kit.Frames(1);
    // Put it 6 from home in the air; the next hop turns the drift back toward home.
    const struct {
        f32 x;
        f32 drift;
    } moves[] = {{-6.0f, 1.5f}, {6.0f, -1.5f}, {3.0f, -1.5f}, {-4.0f, -1.5f}};
    for (const auto& m : moves) {
        tosser->SetPosition(tbVector3(m.x, tosser->GetPosition().y, 0.0f));
        ASSERT_TRUE(NextHop(tosser)) << m.x;
        EXPECT_EQ(tosser->GetDrift(), m.drift) << "from " << m.x;
    }
}

TEST(ArcTosserTossTest, BombsComeInPairsFarThenNearAtTheSpeedOfFacingAndDrift) {
    // The first drift is to the left: a tosser facing left throws with it, one facing right against it.
    const struct {
        f32 heroX;
        bool credits;
        f32 first, second;
        bool fused;
    } cases[] = {
        {-10.0f, false, -(5.5f + 9.0f), -5.5f, false},
        {10.0f, false, 3.0f + 9.0f, 3.0f, false},
        {-10.0f, true, -(5.5f + 6.0f), -(5.5f + 6.0f), true},
        {10.0f, true, 3.0f + 6.0f, 3.0f + 6.0f, true},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        kit.AddHero(tbVector3(c.heroX, 0.0f, 0.0f));
        EnemyTestKit::Properties keys;
        if (c.credits) keys = {{"credits", ""}};
        auto* tosser = kit.Spawn<ArcTosser>(keys, tbVector3(), tbVector3(1, 1, 1));
        std::vector<f32> times, speeds;
        std::vector<bool> fused;
        int32 count = 0;
        for (int32 frame = 1; frame <= 60 * 5 && times.size() < 3; ++frame) {
            kit.Frames(1);
            if (tosser->GetTossCount() == count) continue;
            count = tosser->GetTossCount();
            // The bomb of this toss is the youngest one.
            ArcTosserBomb* newest = nullptr;
            for (ArcTosserBomb* bomb : tbRootChildren::LiveOfClass<ArcTosserBomb>(kit.Env())) {
                if (!newest || bomb->GetClock() < newest->GetClock()) newest = bomb;
            }
            ASSERT_NE(newest, nullptr);
            times.push_back(frame * EnemyTestKit::kFrame);
            speeds.push_back(newest->GetVelocity().x);
            fused.push_back(newest->GetFuseTime() >= 0.0f);
        }
        ASSERT_EQ(times.size(), 3u) << c.heroX << c.credits << " " << (times.empty() ? 0.0f : times.back());
        EXPECT_NEAR(times[0], 1.2f, 0.05f) << "the first toss";
        EXPECT_NEAR(times[1] - times[0], 0.2f, 0.05f) << "its pair";
        EXPECT_NEAR(times[2] - times[1], 2.2f, 0.05f) << "then the pause";
        EXPECT_NEAR(speeds[0], c.first, 1e-3f) << c.heroX << c.credits;
        EXPECT_NEAR(speeds[1], c.second, 1e-3f) << c.heroX << c.credits;
        EXPECT_EQ(fused[0], c.fused);
        EXPECT_EQ(tosser->GetTossCount(), 3);
    }
}

TEST(ArcTosserHitTest, AHitStopsItAndDriftsItTheWayItWasPushed) {
    const struct { f32 knockX, drift; } cases[] = {{1.0f, 2.0f}, {-1.0f, -2.0f}};
    for (const auto& c : cases) {
        EnemyTestKit kit;
        auto* tosser = kit.Spawn<ArcTosser>({}, tbVector3(), tbVector3(1, 1, 1));
        kit.Frames(2);
        tosser->OnDamaged(EnemyTestKit::Blow(1, tosser->GetPosition(), c.knockX));
        EXPECT_EQ(tosser->GetVelocity().x, 0.0f);
        EXPECT_EQ(tosser->GetDrift(), c.drift) << c.knockX;
        EXPECT_EQ(tosser->GetKnockback().GetSpeed() > 0.0f, c.knockX > 0.0f);
    }
}

TEST_F(ArcTosserTest, TheTosserHoldsTheCompanionsLinkOnlyWhileItExists) {
    auto* first = Spawn({});
    EXPECT_EQ(FairyObjectLists::Get(ArcTosser::kFairySlot), first);
    auto* second = Spawn({}, 4.0f);
    EXPECT_EQ(FairyObjectLists::Get(ArcTosser::kFairySlot), second) << "the newest takes the link";
    tbActorWatch watch(second);
    second->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(2);
    ASSERT_TRUE(watch.IsDeleted());
    EXPECT_EQ(FairyObjectLists::Get(ArcTosser::kFairySlot), nullptr) << "a freed tosser leaves no link behind";
}

class ArcTosserBombTest : public ::testing::Test {
protected:
    ArcTosserBomb* Bomb(const tbVector3& at, const tbVector3& velocity) {
        auto* bomb = new ArcTosserBomb(m_kit.ScreenEnv(), nullptr, at, false);
        bomb->SetVelocity(velocity.x, velocity.y, velocity.z);
        m_kit.AddToScreen(bomb);
        return bomb;
    }
    EnemyTestKit m_kit;
};

TEST_F(ArcTosserBombTest, ItExplodesOnWhatItTouchesAndAnswersOnlyABattingBlow) {
    Explosion::ClearRecent();
    ArcTosserBomb* bomb = Bomb(tbVector3(0.0f, 3.0f, 0.0f), tbVector3(2.0f, 0.0f, 0.0f));
    tbActorWatch watch(bomb);
    const struct {
        int32 type;
        uint32 answer;
    } answers[] = {{5, 0x102u}, {1, 0u}, {4, 0u}, {20, 0u}, {26, 0u}};
    for (const auto& a : answers)
        EXPECT_EQ(bomb->GetHitFlags(EnemyTestKit::Blow(a.type, tbVector3())), a.answer) << a.type;
    for (int32 i = 0; i < 60 && !watch.IsLeaving(); ++i) m_kit.Frames(1);
    ASSERT_TRUE(watch.IsLeaving()) << "it lands and explodes";
    m_kit.Frames(2);
    ASSERT_FALSE(Explosion::GetRecent().empty());
    const Explosion::Request& blast = Explosion::GetRecent().back();
    EXPECT_EQ(blast.type, ArcTosserBomb::kExplosionType);
    EXPECT_NEAR(blast.position.y, 0.4f + 0.5f, 0.15f) << "half a unit above the landed bomb";
}

/// Strikes the bomb with a batting blow in the frame its body first reports a contact, before
/// the bomb's own update, as a hero's swing resolved earlier in the frame does.
class Batter final : public tbActor {
public:
    Batter(tbEnv* env, ArcTosserBomb* bomb, bool bats) : tbActor(env, nullptr), m_bomb(bomb), m_bats(bats) {}
    void Update(float dt) override {
        tbActor::Update(dt);
        auto* bomb = static_cast<ArcTosserBomb*>(m_bomb.Get());
        if (!bomb || m_done || !bomb->GetBody()->HasContact()) return;
        m_done = true;
        if (m_bats) bomb->OnInvulnerabilityHit(EnemyTestKit::Blow(5, tbVector3(4.0f, 3.0f, 0.0f), -1.0f));
    }
    bool m_done = false;

private:
    tbActorRef m_bomb;
    bool m_bats;
};

TEST(ArcTosserBombWallTest, ABombBattedInTheFrameItMeetsAWallFliesBackInstead) {
    for (const bool batted : {false, true}) {
        EnemyTestKit kit;
        kit.AddSolid(2.0f, 4.0f, 0.0f, 8.0f);
        auto* bomb = new ArcTosserBomb(kit.ScreenEnv(), nullptr, tbVector3(1.0f, 3.0f, 0.0f), false);
        bomb->SetVelocity(20.0f, 0.0f, 0.0f);
        auto* batter = new Batter(kit.ScreenEnv(), bomb, batted);
        kit.AddToScreen(batter);
        kit.AddToScreen(bomb);
        tbActorWatch watch(bomb);
        for (int32 i = 0; i < 20 && !batter->m_done; ++i) kit.Frames(1);
        ASSERT_TRUE(batter->m_done) << "it reached the wall";
        EXPECT_EQ(watch.IsLeaving(), !batted) << batted;
        if (!batted) continue;
        EXPECT_TRUE(bomb->GetCombat().GetAttackData().HasFlags(ArcTosserBomb::kBattedFlag));
        kit.Frames(3);
        EXPECT_FALSE(watch.IsLeaving()) << "it left the wall";
        EXPECT_LT(bomb->GetVelocity().x, -30.0f) << "sent back the way the blow pushed";
        EXPECT_GT(bomb->GetVelocity().y, 25.0f);
    }
}

TEST(ArcTosserBombFuseTest, AFusedBombThatTouchesNothingVanishesWithoutAnExplosion) {
    EnemyTestKit kit(false);
    auto* bomb = new ArcTosserBomb(kit.ScreenEnv(), nullptr, tbVector3(0.0f, 0.0f, 0.0f), false);
    bomb->StartFuse();
    bomb->SetVelocity(0.0f, 22.0f, 0.0f);
    kit.AddToScreen(bomb);
    tbActorWatch watch(bomb);
    const uint32 before = Explosion::GetCreatedCount();
    kit.RunFor(0.7f);
    EXPECT_FALSE(watch.IsLeaving());
    kit.RunFor(0.1f);
    EXPECT_TRUE(watch.IsLeaving());
    EXPECT_EQ(Explosion::GetCreatedCount(), before);
}

}  // namespace

}  // namespace ArcTosserTests
