// The hanging lantern: chain links by height and spacing, the angled band of its swing, its hit
// answers by kind, the three hits of a breakable lantern, a still swing for a period of 0, and
// the falling flame that lights the fire NPC and keeps the lantern broken, and the push of a
// floating lantern that ends with its hit.
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "objects/InfiniteSlashObject.h"
#include "objects/LanternFireListener.h"
#include "objects/LanternFlameFall.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbSampleLanterns.h"

namespace InfiniteSlashObjectTests {

namespace {

using StruckObjectKit::kFrame;

/// The fire NPC's behaviour as the flame sees it.
class FireBehavior : public LanternFireListener {
public:
    void Update(float) override {}
    const char* GetBehaviorName() const override { return kFireBehavior; }
    void OnLanternLit() override { ++lit; }
    void OnLanternMissed() override { ++missed; }
    int32 lit = 0, missed = 0;
};

class InfiniteSlashObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleLanterns::WriteBundles(".", &error)) << error;
        g_saveSlot.uProgressFlags = 0;
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    InfiniteSlashObject* Make(const ObjectTestScreen::Properties& keys, f32 x = 0.0f, f32 y = 4.0f) {
        tbSpawnPoint* point = m_screen->MakePoint(keys, tbVector3(x, y, 0.0f));
        m_point = point;
        auto* lantern = new InfiniteSlashObject(&m_screen->Env(), point, tbVector3(x, y, 0.0f), tbVector3(1, 1, 0));
        m_screen->Env().AddActor(lantern);
        return lantern;
    }
    void Run(f32 seconds) { StruckObjectKit::RunFor(*m_screen, seconds); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbSpawnPoint* m_point = nullptr;
};

TEST(InfiniteSlashObjectRules, ChainLinksAndAngledBand) {
    const struct {
        f32 length, separation;
        int32 links;
    } chains[] = {{5.9f, 0.6f, 8}, {5.9f, 0.0f, 8}, {5.9f, -1.0f, 8},
                  {1.0f, 0.6f, 1}, {1.6f, 0.6f, 1}, {40.0f, 0.6f, 20}};
    for (const auto& c : chains) {
        EXPECT_EQ(InfiniteSlashObject::CountChainLinks(c.length, c.separation), c.links)
            << c.length << " " << c.separation;
    }
    EXPECT_EQ(InfiniteSlashObject::LinkFraction(0, 1), 1.0f) << "a single link sits at the chain top";
    EXPECT_EQ(InfiniteSlashObject::LinkFraction(3, 4), 1.0f);
    EXPECT_EQ(InfiniteSlashObject::LinkFraction(0, 4), 0.0f);
    const struct {
        f32 angle;
        bool angled;
    } angles[] = {{4.712389f, false}, {4.25f, false}, {4.24f, true}, {5.18f, false}, {5.19f, true}, {3.1416f, true}};
    for (const auto& a : angles) EXPECT_EQ(InfiniteSlashObject::IsAngled(a.angle), a.angled) << a.angle;
    EXPECT_STREQ(InfiniteSlashObject::AnimNames(3)[2], "getHitZova");
    EXPECT_STREQ(InfiniteSlashObject::AnimNames(0)[2], "getHit");
    EXPECT_EQ(LanternFlameFall::PaletteFor(0), 500);
    EXPECT_EQ(LanternFlameFall::PaletteFor(1ull << 20 | 1ull << 17), 502);
    EXPECT_EQ(InfiniteSlashObject::CrackedPalette(1ull << 18, true), 499);
}

TEST_F(InfiniteSlashObjectTest, HitAnswersByKind) {
    InfiniteSlashObject* plain = Make({});
    InfiniteSlashObject* open = Make({{"BLOCK", ""}}, 5.0f);
    InfiniteSlashObject* bash = Make({{"BASH", ""}}, 10.0f);
    InfiniteSlashObject* goo = Make({{"GOO", ""}}, 15.0f);
    const struct {
        InfiniteSlashObject* lantern;
        int32 type;
        uint32 answer;
    } cases[] = {{plain, 29, 0u},       {plain, 5, 0x40041u}, {plain, 4, 0x41u},    {plain, 40, 0x41u},
                 {plain, 34, 0x40001u}, {open, 5, 0x41u},     {open, 35, 0x40001u}, {bash, 34, 0x41u},
                 {bash, 5, 0x40041u},   {goo, 5, 0x80041u},   {goo, 29, 0u}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.lantern->GetHitFlags(StruckObjectKit::Attack(c.type)), c.answer) << c.type;
    }
}

TEST_F(InfiniteSlashObjectTest, AFloatingLanternsPushEndsWithItsHit) {
    InfiniteSlashObject* lantern = Make({{"WATER", ""}});
    ASSERT_NE(lantern->GetBody(), nullptr);
    lantern->OnDamaged(StruckObjectKit::Attack(5));
    m_screen->Frame();
    ASSERT_EQ(lantern->GetState(), InfiniteSlashObject::kState_Hit);
    EXPECT_NE(lantern->GetBody()->GetVelocity().x, 0.0f) << "the hit pushes it along";
    // Its short hit ends well before the push would run out.
    Run(0.3f);
    ASSERT_EQ(lantern->GetState(), InfiniteSlashObject::kState_Idle);
    EXPECT_EQ(lantern->GetBody()->GetVelocity().x, 0.0f);
    EXPECT_EQ(lantern->GetBody()->m_acceleration.x, 0.0f);
}

TEST_F(InfiniteSlashObjectTest, ChainedLanternHangsItsLinksAndAZeroPeriodHoldsItStill) {
    InfiniteSlashObject* chained = Make({{"CHAIN", ""}, {"HEIGHT", "4"}});
    InfiniteSlashObject* still = Make({{"MOVE", ""}, {"TIME_CYCLE", "0"}, {"CHAIN_SEPARATION", "0"}}, 8.0f);
    InfiniteSlashObject* swinging = Make({{"MOVE", ""}, {"TIME_CYCLE", "2"}}, 20.0f);
    EXPECT_EQ(chained->GetLinkCount(), 8);
    EXPECT_NEAR(chained->GetChainTop().y - chained->GetAnchor().y, 5.9f, 1e-4f);
    EXPECT_EQ(chained->GetHalfCycle(), 0.0f) << "a chain alone does not swing";
    EXPECT_EQ(still->GetHalfCycle(), 0.0f);
    EXPECT_FLOAT_EQ(swinging->GetHalfCycle(), 1.0f);
    const tbVector3 stillAt = still->GetPosition();
    Run(1.0f);
    EXPECT_NEAR(still->GetPosition().x, stillAt.x, 1e-4f);
    EXPECT_NEAR(still->GetPosition().y, stillAt.y, 1e-4f);
    EXPECT_GT(std::fabs(swinging->GetPosition().x - swinging->GetAnchor().x), 0.1f) << "it swings";
    const tbAnimComponent* top = chained->GetLink(chained->GetLinkCount() - 1);
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(chained->GetPosition().y + top->GetOffset().y, chained->GetChainTop().y, 1e-3f);
}

TEST_F(InfiniteSlashObjectTest, BreakableLanternCracksInThreeHitsAndItsFlameLightsTheFire) {
    InfiniteSlashObject* lantern = Make({{"BREAKABLE", ""}});
    ASSERT_TRUE(lantern->IsCracked());
    tbSpawnPoint* point = m_point;
    StruckObjectKit::AddSolid(&m_screen->Env(), -10.0f, 10.0f, -2.0f);
    auto* npc = new tbActor(&m_screen->Env(), nullptr);
    npc->SetTypeKey(LanternFlameFall::kNpcType);
    npc->SetPosition(tbVector3(1.5f, -2.0f, 0.0f));
    auto* fire = new FireBehavior();
    npc->AddComponent(fire, true);
    m_screen->Env().AddActor(npc);
    Run(0.1f);
    const char* stages[] = {"idleCracked1", "idleCracked2"};
    for (const char* stage : stages) {
        lantern->GetCombat().ReceiveHit(StruckObjectKit::Attack(5), 0);
        Run(0.5f);
        EXPECT_TRUE(lantern->GetAnim()->IsPlaying(stage)) << stage;
    }
    lantern->GetCombat().ReceiveHit(StruckObjectKit::Attack(5), 0);
    Run(0.1f);
    EXPECT_EQ(lantern->GetState(), InfiniteSlashObject::kState_Broken);
    EXPECT_EQ(lantern->GetHitFlags(StruckObjectKit::Attack(28)), 0u);
    Run(3.0f);
    EXPECT_EQ(fire->lit, 1);
    EXPECT_EQ(fire->missed, 0);
    EXPECT_NEAR(npc->GetPosition().x, lantern->GetPosition().x, 0.5f) << "the NPC is moved to the flame";
    EXPECT_EQ(point->GetKeptValue(1), 1.0f) << "the lantern stays broken";
    auto* again = new InfiniteSlashObject(&m_screen->Env(), point, tbVector3(0, 4, 0), tbVector3(1, 1, 0));
    m_screen->Env().AddActor(again);
    m_screen->Frame(kFrame);
    EXPECT_EQ(again->GetState(), InfiniteSlashObject::kState_Broken);
}

}  // namespace

}  // namespace InfiniteSlashObjectTests
