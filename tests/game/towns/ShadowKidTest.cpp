// The shadow kid: which kids flash, the sepia kid that runs from a hero (leaping when it
// floated), the thrown kid that lands, runs and leaps through a wall, the run-around kid that
// turns at walls, and the kids a devedid dirt block throws out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/gkEnv.h"
#include "framework/SaveManager.h"
#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "framework/SaveData.h"
#include "objects/BlockHooks.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActorRef.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbToolFiles.h"
#include "towns/ShadowKid.h"

namespace ShadowKidTests {

namespace {

using K = ShadowKid;

void WriteShadowKidBundle() {
    tbAnbBundleWriter w;
    for (const char* name : {"idle", "jumpRise", "jumpFall", "run1", "run2", "run3", "run4", "wave"}) {
        const int32 sequence = w.AddSequence(name);
        w.AddSequenceFrame(sequence, w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 10, 0xff202028u), -4.0f, -10.0f),
                           0.1f);
    }
    w.AddBundleNode(tbAnbBundleWriter::Node::Rect("world_collision", 0.0f, 5.0f, 4.0f, 5.0f));
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirsFor(K::kBundle, &error) && tbToolFiles::Write(K::kBundle, w.Build(), &error))
        << error;
}

class ShadowKidTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot = SaveData();
        WriteShadowKidBundle();
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -60.0f, 60.0f, 0.0f);
    }
    void TearDown() override { m_screen.reset(); }
    K* Kid(const ObjectTestScreen::Properties& properties, const tbVector3& at = tbVector3()) {
        return m_screen->Spawn<K>(properties, at, tbVector3(-1.0f, 1.0f, 1.0f));
    }
    /// Frames until the kid is in `state` (or gone); false when it never got there.
    bool RunUntil(K* kid, int32 state, int32 frames = 300) {
        for (int32 i = 0; i < frames; ++i) {
            if (kid->IsDestroyPending()) return false;
            if (kid->GetState() == state) return true;
            m_screen->Frame();
        }
        return kid->GetState() == state;
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(ShadowKidTest, OnlyPlainKidsFlash) {
    const struct {
        ObjectTestScreen::Properties properties;
        bool flash;
        int32 state;
    } cases[] = {
        {{}, true, K::kState_Idle},
        {{{"runAround", "TRUE"}}, false, K::kState_RunAround},
        {{{"SEPIA", "TRUE"}}, false, K::kState_Run},  // no hero to watch: it runs at once
    };
    for (const auto& c : cases) {
        K* kid = Kid(c.properties);
        m_screen->Frame();
        EXPECT_EQ(kid->GetFlash() != nullptr, c.flash);
        EXPECT_EQ(kid->GetState(), c.state);
        EXPECT_EQ(kid->GetCombat().GetAttackMask(), c.state == K::kState_Run ? 1u : 0u) << "harmful once it runs";
        kid->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }
    auto* loose = new K(&m_screen->Env(), nullptr, tbVector3(), tbVector3(1.0f, 0.0f, 0.0f));
    m_screen->AddToScreen(loose);
    EXPECT_NE(loose->GetFlash(), nullptr) << "a kid without spawn point always flashes";
    EXPECT_TRUE(loose->IsFacingLeft());
}

TEST_F(ShadowKidTest, ASepiaKidRunsFromAHeroAndAFloatingOneLeapsFirst) {
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(30.0f, 0.0f, 0.0f));
    K* kid = Kid({{"SEPIA", "TRUE"}, {"FLOAT", "TRUE"}}, tbVector3(0.0f, 3.0f, 0.0f));
    m_screen->Frame();
    const f32 hanging = kid->GetPosition().y;
    for (int32 i = 0; i < 60; ++i) m_screen->Frame();
    EXPECT_EQ(kid->GetState(), K::kState_Idle);
    EXPECT_GT(hanging, 3.0f);
    EXPECT_FLOAT_EQ(kid->GetPosition().y, hanging) << "it hangs in the air while idle";
    hero->SetPosition(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(kid, K::kState_Run, 10));
    EXPECT_FALSE(kid->IsFacingLeft()) << "away from the hero on its left";
    EXPECT_EQ(kid->GetCombat().GetAttackMask(), 1u) << "a running kid hurts";
    ASSERT_TRUE(RunUntil(kid, K::kState_Jump, 10));
    EXPECT_FLOAT_EQ(kid->GetCharacter()->m_acceleration.y, K::kGravity);
}

TEST_F(ShadowKidTest, WithoutAHeroAnIdleSepiaKidRunsAtOnce) {
    K* kid = Kid({{"SEPIA", "TRUE"}});
    EXPECT_TRUE(RunUntil(kid, K::kState_Run, 5));
}

TEST_F(ShadowKidTest, AThrownKidLandsRunsAndLeapsThroughAWall) {
    StruckObjectKit::AddSolid(&m_screen->Env(), 14.0f, 15.0f, 8.0f, StruckObjectKit::kLevelSolid, 8.0f);
    auto* kid = new K(&m_screen->Env(), nullptr, tbVector3(6.0f, 0.5f, 0.0f), tbVector3(-1.0f, 1.0f, 1.0f));
    m_screen->AddToScreen(kid);
    kid->Hop(1.0f);
    const f32 vx = kid->GetVelocity().x;
    EXPECT_GE(vx, 0.0f);
    EXPECT_LE(vx, 8.0f);
    ASSERT_TRUE(RunUntil(kid, K::kState_Fall));
    ASSERT_TRUE(RunUntil(kid, K::kState_Run));
    ASSERT_TRUE(RunUntil(kid, K::kState_Jump)) << "the wall makes it leap";
    EXPECT_EQ(kid->GetPhysicsCharacter()->GetMaskBits(), 0u) << "through the scenery";
    EXPECT_TRUE(RunUntil(kid, K::kState_Fall));
    // A kid that runs off the screen is taken away: keep its last place while it lasts.
    tbActorRef watch(kid);
    f32 x = kid->GetPosition().x;
    for (int32 i = 0; i < 120 && watch; ++i) {
        m_screen->Frame();
        if (watch) x = kid->GetPosition().x;
    }
    EXPECT_GT(x, 15.0f) << "it went on through the wall";
}

TEST_F(ShadowKidTest, ARunAroundKidTurnsAtWallsAndKeepsItsSequenceWithoutOne) {
    StruckObjectKit::AddSolid(&m_screen->Env(), 3.0f, 4.0f, 4.0f, StruckObjectKit::kLevelSolid, 4.0f);
    K* plain = Kid({{"runAround", "TRUE"}});
    K* named = Kid({{"runAround", "TRUE"}, {"animSequence", "wave"}}, tbVector3(-20.0f, 0.0f, 0.0f));
    m_screen->Frame();
    EXPECT_TRUE(plain->GetAnim()->IsPlaying("idle"));
    EXPECT_TRUE(named->GetAnim()->IsPlaying("wave"));
    bool turned = false;
    for (int32 i = 0; i < 60 && !turned; ++i) {
        m_screen->Frame();
        turned = plain->IsFacingLeft();
    }
    EXPECT_TRUE(turned) << "the wall ahead turns it before 1.5 s";
    EXPECT_LT(plain->GetPosition().x, 3.0f);
}

TEST_F(ShadowKidTest, ADirtBlockThrowsItsKidTowardEitherSide) {
    for (f32 side : {1.0f, -1.0f}) {
        tbActor* thrown = BlockHooks::ReleaseShadowKid(&m_screen->Env(), tbVector3(0.0f, 2.0f, 0.0f), side);
        auto* kid = dynamic_cast<K*>(thrown);
        ASSERT_NE(kid, nullptr);
        EXPECT_EQ(kid->IsFacingLeft(), side < 0.0f);
        EXPECT_GT(kid->GetVelocity().y, 0.0f);
        EXPECT_GE(kid->GetVelocity().x * side, 0.0f);
        m_screen->Frame();
        EXPECT_EQ(kid->GetState(), K::kState_Hop);
    }
}

}  // namespace

}  // namespace ShadowKidTests
