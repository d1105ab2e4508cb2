// The pickup base on a test pickup: every collection path with its refusals (the reward is
// granted once, at acceptance), the timeouts of a dropped pickup counted by frame, the ring's
// release times, magnets, and the bubble that pops out of water.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "tbSamplePickups.h"
#include "effects/AnimEffect.h"
#include "pickups/BattleAnvil.h"
#include "pickups/BubbleDizadi.h"
#include "pickups/Pickup.h"
#include "tbTestFrame.h"

namespace PickupTests {

namespace {

/// What a test pickup had done when it was last seen. Its screen deletes a pickup once it is
/// collected, so a test reads a deleted one's last report, never the pickup.
struct PickupReport {
    int32 asked = 0;
    int32 granted = 0;
    int32 state = -1;
    bool deleted = false;
};

/// Counts its rewards; refuses while `accept` is false.
class TestPickup : public Pickup {
public:
    TestPickup(tbEnv* env, tbSpawnPoint* point, const tbVector3& at, PickupReport* report)
        : Pickup(env, point, at), m_report(report) {
        Setup("objects/gems.anb", "gems", tbVector3(0.4f, 0.4f, 0.5f), 0, false, true);
    }
    ~TestPickup() override { *m_report = PickupReport{asked, granted, GetState(), true}; }
    bool ApplyTo(Player* collector) override {
        ++asked;
        if (!accept) return false;
        ++granted;
        last = collector;
        return true;
    }
    bool accept = true;
    int32 asked = 0;
    int32 granted = 0;
    Player* last = nullptr;

private:
    PickupReport* m_report;
};

class PickupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        tbRandom::Seed(77);
        gkEnv& env = m_screen.Env();
        auto* floor = new tbActor(&env, nullptr);
        floor->SetCullMode(0);
        tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
            env.GetPhysicsWorld(), floor,
            tbBoxBodyDef(tbVector3(0.0f, -1.0f, 0.0f), tbVector3(40.0f, 0.5f, 1.0f)).Filter(0x1, 0xffff).Static());
        floor->AttachPhysicsComponent(body, true);
        env.AddActor(floor);
        m_hero = m_screen.AddHero(0, nullptr, tbVector3(-10.0f, 0.0f, 0.0f));
        Frames(20);
        m_hero->Enter(0);
        m_hero->SetConditionFlags(Player::kCondition_CanCollect);
        Frames(1);
    }
    TestPickup* Make(tbSpawnPoint* point = nullptr, const tbVector3& at = tbVector3(10.0f, 0.0f, 0.0f)) {
        auto* pickup = new TestPickup(&m_screen.Env(), point, at, &m_reports[NewReport()]);
        m_screen.Env().AddActor(pickup);
        m_made.push_back(pickup);
        return pickup;
    }
    /// The pickup as it is now, or as it was when its screen deleted it.
    PickupReport Report(const TestPickup* pickup) {
        for (size_t i = 0; i < m_made.size(); ++i) {
            if (m_made[i] != pickup) continue;
            if (m_reports[i].deleted) return m_reports[i];
            return PickupReport{pickup->asked, pickup->granted, pickup->GetState(), false};
        }
        return PickupReport{};
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }

    // Before the screen: the pickups it deletes as it goes report here.
    std::deque<PickupReport> m_reports;
    std::vector<const TestPickup*> m_made;
    PlayerTestScreen m_screen;
    TestHero* m_hero = nullptr;

private:
    size_t NewReport() {
        m_reports.emplace_back();
        return m_reports.size() - 1;
    }
};

TEST_F(PickupTest, ADropStartsTimedWithACollectDelay) {
    TestPickup* drop = Make();
    EXPECT_TRUE(drop->IsTimed());
    EXPECT_FLOAT_EQ(drop->GetCollectDelay(), Pickup::kDropCollectDelay);
    EXPECT_FALSE(drop->CanBeTouched());
    TestPickup* placed = Make(m_screen.MakePoint({}));
    EXPECT_FALSE(placed->IsTimed());
    EXPECT_TRUE(placed->CanBeTouched());
}

TEST_F(PickupTest, CollectionPaths) {
    ASSERT_TRUE(m_hero->CanCollectPickup(nullptr));
    enum Path { kTouch, kTouchForced, kTry, kAbsorb, kGive };
    const struct {
        Path path;
        bool accept;
        bool delayed;
        int32 granted;
        int32 state;
    } cases[] = {
        {kTouch, true, false, 1, Pickup::kState_Collected}, {kTouch, false, false, 0, Pickup::kState_Resting},
        {kTouch, true, true, 0, Pickup::kState_Resting},    {kTouchForced, true, true, 1, Pickup::kState_Collected},
        {kTry, true, false, 1, Pickup::kState_Held},        {kTry, false, false, 0, Pickup::kState_Resting},
        {kAbsorb, true, false, 0, Pickup::kState_Held},     {kGive, true, false, 0, Pickup::kState_Given},
    };
    for (const auto& c : cases) {
        TestPickup* pickup = Make(m_screen.MakePoint({}));
        pickup->accept = c.accept;
        if (c.delayed) pickup->SetCollectDelay(1.0f);
        switch (c.path) {
            case kTouch: pickup->OnTouchedBy(m_hero, false); break;
            case kTouchForced: pickup->OnTouchedBy(m_hero, true); break;
            case kTry: pickup->TryCollectBy(m_hero, false); break;
            case kAbsorb: pickup->AbsorbInto(m_hero, false); break;
            case kGive: pickup->GiveTo(tbVector3(0.0f, 8.0f, 0.0f), 0); break;
        }
        EXPECT_EQ(pickup->granted, c.granted) << "path " << c.path << " accept " << c.accept;
        Frames(1);
        EXPECT_EQ(pickup->GetState(), c.state) << "path " << c.path << " accept " << c.accept;
        if (c.granted) {
            EXPECT_EQ(pickup->last, m_hero);
        }
        pickup->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }
}

TEST_F(PickupTest, DeferredRewardsComeLater) {
    TestPickup* held = Make(m_screen.MakePoint({}));
    held->TryCollectBy(m_hero, false);
    EXPECT_EQ(held->granted, 1) << "granted at acceptance, before the hold";
    for (int32 i = 0; i < 71; ++i) Frames(1);
    EXPECT_EQ(held->GetState(), Pickup::kState_Held);
    Frames(3);
    EXPECT_EQ(Report(held).state, Pickup::kState_Collected) << "after 1.2 s held up";
    EXPECT_EQ(Report(held).granted, 1);

    TestPickup* given = Make(m_screen.MakePoint({}));
    given->GiveTo(tbVector3(0.0f, 8.0f, 0.0f), 0);
    Frames(10);
    EXPECT_EQ(given->granted, 0) << "not before 0.3 s";
    Frames(15);
    EXPECT_EQ(Report(given).granted, 1);
    EXPECT_EQ(Report(given).state, Pickup::kState_Collected);
}

TEST_F(PickupTest, ATouchingHeroCollectsAndARefusedPickupStaysInPlay) {
    TestPickup* pickup = Make(m_screen.MakePoint({{"GRAVITY", "1"}}), tbVector3(-10.0f, 0.0f, 0.0f));
    pickup->accept = false;
    Frames(30);
    EXPECT_EQ(pickup->granted, 0);
    EXPECT_GE(pickup->asked, 1) << "the touch asked";
    EXPECT_EQ(pickup->GetState(), Pickup::kState_Resting);
    pickup->accept = true;
    m_hero->SetPosition(tbVector3(-4.0f, 0.0f, 0.0f), false);
    Frames(5);
    m_hero->SetPosition(pickup->GetPosition(), false);
    Frames(5);
    EXPECT_EQ(Report(pickup).granted, 1);
    EXPECT_EQ(Report(pickup).state, Pickup::kState_Collected);
    Frames(120);
    EXPECT_TRUE(Report(pickup).deleted) << "gone once its sparkle has played";
}

TEST_F(PickupTest, ADroppedPickupBlinksThenVanishesByFrame) {
    TestPickup* drop = Make();
    Frames(30);
    ASSERT_EQ(drop->GetState(), Pickup::kState_Resting);
    drop->GetStateComponent().SetTimeInState(0.0f);
    int32 firstHidden = -1;
    int32 vanished = -1;
    for (int32 frame = 1; frame <= 9 * 60 && vanished < 0; ++frame) {
        Frames(1);
        const PickupReport now = Report(drop);
        if (!now.deleted && firstHidden < 0 && drop->GetAnim() && !drop->GetAnim()->IsVisible()) firstHidden = frame;
        if (now.deleted || now.state == Pickup::kState_Vanishing || drop->IsDestroyPending()) vanished = frame;
    }
    EXPECT_NEAR(firstHidden, 6 * 60, 2) << "blinks from 6 s";
    EXPECT_NEAR(vanished, 8 * 60, 2) << "gone at 8 s";
}

TEST_F(PickupTest, RingReleaseTimes) {
    const struct {
        int32 index, count;
        f32 release;
    } cases[] = {{0, 6, 0.9666666f}, {3, 6, 3 * 11 / 60.0f + 0.9666666f}, {5, 8, 5 * 8 / 60.0f + 0.9666666f}};
    for (const auto& c : cases) {
        TestPickup* pickup = Make();
        pickup->LaunchInRing(tbVector3(0.0f, 4.0f, 0.0f), c.index, c.count);
        EXPECT_NEAR(pickup->GetRingReleaseTime(), c.release, 1e-5f);
        EXPECT_NEAR(pickup->GetStoredVelocity().x, f32(c.index) / f32(c.count) * 10.0f - 5.0f, 1e-5f);
        Frames(1);
        EXPECT_EQ(pickup->GetState(), Pickup::kState_Ring);
        Frames(int32(c.release * 60.0f) + 2);
        EXPECT_EQ(pickup->GetState(), Pickup::kState_Airborne) << c.index;
        pickup->SetFlag(tbActor::kFlag_DestroyPending);
    }
}

TEST_F(PickupTest, MagnetsLeaveTakenPickupsAlone) {
    TestPickup* pickup = Make(m_screen.MakePoint({}));
    EXPECT_TRUE(pickup->AttractTo(m_hero, false));
    Frames(1);
    EXPECT_EQ(pickup->GetState(), Pickup::kState_Attracted);
    TestPickup* held = Make(m_screen.MakePoint({}));
    held->TryCollectBy(m_hero, false);
    Frames(1);
    EXPECT_FALSE(held->AttractTo(m_hero, false)) << "held up (state 28)";
    TestPickup* dropped = Make();
    EXPECT_FALSE(dropped->AttractTo(m_hero, false)) << "collect delay";
    EXPECT_TRUE(dropped->AttractTo(m_hero, true)) << "unless forced";
}

TEST_F(PickupTest, ABubbleOutOfWaterPopsAndLetsGo) {
    TestPickup* pickup = Make(m_screen.MakePoint({}), tbVector3(10.0f, 3.0f, 0.0f));
    pickup->LaunchInBubble(tbVector3(0.0f, 2.0f, 0.0f));
    ASSERT_EQ(pickup->GetState(), Pickup::kState_Bubble) << "entered at once";
    ASSERT_NE(pickup->GetBubble(), nullptr);
    EXPECT_FALSE(pickup->GetBubble()->IsIntact()) << "out of water it pops on its first update";
    Frames(1);
    Frames(2);
    EXPECT_EQ(pickup->GetState(), Pickup::kState_Airborne) << "no water here: it pops and falls";
    EXPECT_EQ(pickup->GetBubble(), nullptr) << "the bubble is released with the state";
}

TEST_F(PickupTest, ADelayedRiseHoversThenSinksHome) {
    tbSpawnPoint* point = m_screen.MakePoint({{"GRAVITY", "1"}});
    point->SetPosition(tbVector3(10.0f, 2.0f, 0.0f));
    TestPickup* pickup = Make(point, tbVector3(10.0f, 2.0f, 0.0f));
    Frames(1);
    pickup->LaunchToHeight(tbVector3(0.0f, 10.0f, 0.0f), 5.0f, 0.5f);
    int32 frames = 0;
    while (pickup->GetState() != Pickup::kState_Hovering && frames < 120) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(pickup->GetState(), Pickup::kState_Hovering) << "at its height";
    EXPECT_NEAR(pickup->GetPosition().y, 5.0f, 0.3f);
    Frames(20);
    EXPECT_EQ(pickup->GetState(), Pickup::kState_Hovering) << "hangs while the delay runs";
    EXPECT_NEAR(pickup->GetPosition().y, 5.0f, 0.5f);
    Frames(240);
    EXPECT_TRUE(Report(pickup).deleted) << "sank back to its spawn point and went";
    EXPECT_EQ(point->GetKeptValue(0), 0.0f);
}

TEST_F(PickupTest, ACarriedPickupGoesHomeWhenItsCarrierDies) {
    tbSpawnPoint* point = m_screen.MakePoint({{"GRAVITY", "1"}});
    point->SetPosition(tbVector3(10.0f, 0.0f, 0.0f));
    TestPickup* pickup = Make(point, tbVector3(10.0f, 0.0f, 0.0f));
    pickup->AddPickupFlags(Pickup::kPickup_KeepLinks);
    pickup->SetCollectStyle(Pickup::kCollect_Carried);
    pickup->CollectNow(m_hero);
    Frames(90);
    ASSERT_EQ(pickup->GetState(), Pickup::kState_WaitCarrierDeath) << "waits hidden with its carrier";
    m_hero->Enter(Player::kPlayerState_DeathFall);
    Frames(2);
    EXPECT_EQ(pickup->GetState(), Pickup::kState_GoingHome);
    Frames(240);
    EXPECT_EQ(pickup->GetState(), Pickup::kState_Resting) << "back where it lay";
    EXPECT_NEAR(pickup->GetPosition().x, 10.0f, 0.5f);
}

TEST_F(PickupTest, BattleCollectStylesCrackOrReleaseTheAnvil) {
    const struct {
        int32 style;
        bool anvil;
    } rows[] = {{Pickup::kCollect_BattleEgg, false},
                {Pickup::kCollect_BattleCrack, false},
                {Pickup::kCollect_BattleAnvil, true}};
    for (const auto& row : rows) {
        TestPickup* pickup = Make();
        const int32 report = int32(m_reports.size()) - 1;
        pickup->SetCollectStyle(row.style);
        const uint32 puffs = AnimEffect::GetCreatedCount();
        const uint32 anvils = BattleAnvil::GetMadeCount();
        pickup->CollectNow(m_hero);
        Frames(2);
        if (row.anvil) {
            EXPECT_EQ(BattleAnvil::GetMadeCount(), anvils + 1) << "the anvil comes for the collector";
            Frames(2);
            EXPECT_TRUE(m_reports[report].deleted);
            continue;
        }
        EXPECT_FALSE(m_reports[report].deleted) << "style " << row.style << " cracks and rises first";
        Frames(60);
        EXPECT_TRUE(m_reports[report].deleted) << "style " << row.style;
        EXPECT_EQ(AnimEffect::GetCreatedCount(), puffs + 1) << "one puff where it burst";
    }
}

}  // namespace

}  // namespace PickupTests
