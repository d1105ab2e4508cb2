// The winged hog on a ledge: where a knock carries it (short of, at and beyond the edge, again
// while it teeters, the special hit with and without the wing tear), the flight back over its legs
// onto its spot, the landing tip once and the wing-tear gems once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "SplineLevelKit.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbList.h"
#include "framework/FairyObjectLists.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "npc/KineskBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbSampleAirshipCrew.h"

namespace KineskTests {

namespace {

/// Ground from far left up to the ledge at x 0 (top y 0), nothing beyond.
class KineskTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        FairyObjectLists::ClearAll();
        std::string error;
        ASSERT_TRUE(tbSampleAirshipCrew::Write(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 0.0f, 0.0f);
        m_hero = ObjectTestHero::Add(*m_screen, tbVector3(-20.0f, 0.0f, 0.0f));
        m_hero->SetTypeKey(1);
    }
    void TearDown() override {
        m_screen.reset();
        FairyObjectLists::ClearAll();
        g_saveSlot = SaveData();
    }
    KineskBehavior* Make(f32 x, bool ledge = true) {
        if (ledge) {
            EXPECT_TRUE(SplineLevelKit::Load(m_screen->Env(), {}, {{"ledge", {}}}));
        }
        ObjectTestScreen::Properties keys = {
            {"animResource", tbSampleAirshipCrew::kPath}, {"animSequence", "idle"}, {"behavior", "kinesk"}};
        m_npc = m_screen->Spawn<NPCEntity>(keys, tbVector3(x, 0.0f, 0.0f));
        KineskBehavior* found = nullptr;
        const_cast<tbList&>(m_npc->GetComponentList()).ForEach<tbComponent>([&](tbComponent* c) {
            if (!found) found = dynamic_cast<KineskBehavior*>(c);
        });
        Frames(1);
        return found;
    }
    /// A player's hit pushing toward `dir`.
    AttackData Hit(f32 dir, int32 type = 1, uint64 flags = 0) const {
        AttackData attack;
        attack.SetAttacker(m_hero);
        attack.SetType(type);
        attack.SetFlags(flags);
        attack.SetKnockbackDirX(dir);
        return attack;
    }
    void Frames(int32 count) {
        for (int32 i = 0; i < count; ++i) m_screen->Frame();
    }
    /// Frames until the state leaves `state`, at most `limit`.
    void FramesWhile(KineskBehavior* k, int32 state, int32 limit = 600) {
        for (int32 i = 0; i < limit && k->GetState() == state; ++i) Frames(1);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    ObjectTestHero* m_hero = nullptr;
    NPCEntity* m_npc = nullptr;
};

TEST_F(KineskTest, OnlyAPlayersAttackHitsAndOnlyWhileItCanBeHit) {
    KineskBehavior* k = Make(-6.0f);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->GetState(), KineskBehavior::kState_Idle);
    EXPECT_EQ(k->GetHitFlags(Hit(1.0f)), KineskBehavior::kHitFlags);
    AttackData other = Hit(1.0f);
    ObjectTestHero* stranger = ObjectTestHero::Add(*m_screen, tbVector3(-30.0f, 0.0f, 0.0f), 1);
    stranger->SetTypeKey(7);
    other.SetAttacker(stranger);
    EXPECT_EQ(k->GetHitFlags(other), 0u) << "not a player's attack";
    AttackData nobody;
    EXPECT_EQ(k->GetHitFlags(nobody), 0u);
}

TEST_F(KineskTest, AKnockShortOfOrAtTheLedgeIsCarriedToTheEdgeAndOneBeyondIsNot) {
    using K = KineskBehavior;
    struct Case {
        const char* name;
        f32 x;
        f32 dir;
        int32 type;
        bool redirected;
    };
    // A plain knock slides 0.45 units; the special one 6.75. Its body, 0.8 to each side, stands
    // on the ground until its centre is that far past the edge.
    const Case cases[] = {
        {"short, away from the ledge", -6.0f, -1.0f, 1, true},
        {"short, toward the ledge", -6.0f, 1.0f, 1, true},
        {"ending at the ledge", -6.76f, 1.0f, K::kAttack_Special, true},
        {"beyond the ledge", -4.0f, 1.0f, K::kAttack_Special, false},
    };
    for (const Case& c : cases) {
        K* k = Make(c.x);
        ASSERT_NE(k, nullptr) << c.name;
        k->OnKilled(Hit(c.dir, c.type));
        Frames(1);
        ASSERT_EQ(k->GetState(), K::kState_Bashed) << c.name;
        EXPECT_EQ(k->ReachesLedge(), c.redirected) << c.name;
        FramesWhile(k, K::kState_Bashed);
        if (c.redirected) {
            EXPECT_EQ(k->GetState(), K::kState_Teeter) << c.name;
            EXPECT_NEAR(m_npc->GetPosition().x, 0.0f, 0.3f) << c.name << ": it lands on the edge";
            EXPECT_STREQ(m_npc->GetNPCComponent().m_dialogKey, "kinesk_edge_01");
        } else {
            EXPECT_EQ(k->GetState(), K::kState_Fallen) << c.name << ": it slides over and falls";
        }
        m_npc->Destroy();
        Frames(1);
    }
}

TEST_F(KineskTest, ASecondHitWhileTeeteringIsNeverCarriedBack) {
    using K = KineskBehavior;
    K* k = Make(-6.0f);
    k->OnKilled(Hit(-1.0f));
    Frames(1);
    FramesWhile(k, K::kState_Bashed);
    ASSERT_EQ(k->GetState(), K::kState_Teeter);
    k->OnKilled(Hit(-1.0f));
    Frames(1);
    ASSERT_EQ(k->GetState(), K::kState_Bashed);
    EXPECT_FALSE(k->ReachesLedge()) << "from the teeter the knock is never redirected";
}

TEST_F(KineskTest, WithoutALedgeMarkerNoKnockIsRedirected) {
    using K = KineskBehavior;
    K* k = Make(-6.0f, false);
    EXPECT_FALSE(k->HasLedge());
    k->OnKilled(Hit(1.0f));
    Frames(1);
    EXPECT_FALSE(k->ReachesLedge());
    FramesWhile(k, K::kState_Bashed);
    EXPECT_EQ(k->GetState(), K::kState_Idle) << "the short slide ends on the ground";
}

TEST_F(KineskTest, AfterAFallItFliesBackOverItsLegsLandsOnItsSpotAndTipsOnlyTheFirstTime) {
    using K = KineskBehavior;
    for (int32 visit = 0; visit < 2; ++visit) {
        K* k = Make(-4.0f);
        const tbVector3 home = m_npc->GetPosition();
        k->OnKilled(Hit(1.0f, K::kAttack_Special));
        Frames(1);
        FramesWhile(k, K::kState_Bashed);
        ASSERT_EQ(k->GetState(), K::kState_Fallen);
        FramesWhile(k, K::kState_Fallen);
        ASSERT_EQ(k->GetState(), K::kState_FlyBack);
        EXPECT_TRUE(m_npc->IsPlaying("fly"));
        EXPECT_LT(m_npc->GetPosition().x, home.x) << "it comes in from the left of the view";
        FramesWhile(k, K::kState_FlyBack, 60 * 30);
        ASSERT_EQ(k->GetState(), K::kState_Landed);
        EXPECT_GE(k->GetSwoops(), 2) << "a zig-zag of more than one leg";
        EXPECT_NEAR(m_npc->GetPosition().x, home.x, 0.01f);
        EXPECT_NEAR(m_npc->GetPosition().y, home.y, 0.81f) << "on its spot, give or take its body's half height";
        EXPECT_STREQ(m_npc->GetNPCComponent().m_dialogKey, "kinesk_success_01");
        EXPECT_EQ(m_npc->GetNPCComponent().m_tipAmount, visit == 0 ? K::kTipAmount : 0u) << "visit " << visit;
        EXPECT_NE(g_saveSlot.uHubFlags & K::kHub_LandingTip, 0u);
        m_npc->Destroy();
        Frames(1);
    }
}

TEST_F(KineskTest, TheWingTearDropsTheGemsOnceAndKeepsTheHogAway) {
    using K = KineskBehavior;
    for (int32 visit = 0; visit < 2; ++visit) {
        K* k = Make(-6.0f);
        const uint32 before = m_screen->Env().CountActorsByType(RirozudoPickup::kTypeKey);
        k->OnKilled(Hit(1.0f, K::kAttack_Special, K::kHitFlag_WingTear));
        Frames(1);
        ASSERT_EQ(k->GetState(), K::kState_WingsHit);
        FramesWhile(k, K::kState_WingsHit);
        ASSERT_EQ(k->GetState(), K::kState_WinglessFall);
        EXPECT_TRUE(m_npc->IsPlaying("fallNoWings"));
        EXPECT_TRUE(m_npc->IsFacingLeft()) << "it faces away from the knock";
        const uint32 gems = m_screen->Env().CountActorsByType(RirozudoPickup::kTypeKey) - before;
        if (visit == 0) {
            EXPECT_GE(gems, 2u) << "400 in gems";
        } else {
            EXPECT_EQ(gems, 0u) << "the gems burst out only once";
        }
        ASSERT_NE(m_npc->GetSpawnPoint(), nullptr);
        EXPECT_FLOAT_EQ(m_npc->GetSpawnPoint()->GetKeptValue(0), K::kWingsTorn);
        m_npc->Destroy();
        Frames(1);
    }
    EXPECT_NE(g_saveSlot.uHubFlags & K::kHub_WingGems, 0u);
}

}  // namespace

}  // namespace KineskTests
