// The ghostly gas: its hit answers (the king's drop passes a block turned upside down), the
// dispersal and the reform after "respawn" seconds, sooner when struck again while dispersed,
// its masks through it all, the turned blocks' anims, and every block of a screen in step.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/GhostlyGas.h"
#include "tbGLTestContext.h"
#include "tbSampleStruckObjects.h"

namespace GhostlyGasTests {

namespace {

using StruckObjectKit::Attack;
using StruckObjectKit::RunFor;

class GhostlyGasTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        StruckObjectKit::WriteBundles();
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    GhostlyGas* Make(f32 x, ObjectTestScreen::Properties properties = {}) {
        tbSpawnPoint* point = m_screen->MakePoint(properties, tbVector3(x, 0.8f, 0.0f));
        auto* gas = new GhostlyGas(&m_screen->Env(), point, tbVector3(x, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 0.0f));
        m_screen->Env().AddActor(gas);
        m_screen->Frame();
        return gas;
    }
    /// Frames until the block is back to gas; the seconds it took.
    f32 TimeToReform(GhostlyGas* gas) {
        f32 t = 0.0f;
        while (gas->GetState() != GhostlyGas::kState_Gas && t < 10.0f) {
            m_screen->Frame();
            t += StruckObjectKit::kFrame;
        }
        return t;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(GhostlyGasTest, HitAnswers) {
    GhostlyGas* gas = Make(0.0f);
    GhostlyGas* upsideDown = Make(4.0f, {{"rotation", "2"}});
    const struct {
        int32 type;
        uint32 answer;
    } cases[] = {{28, 0},      {29, 0},      {34, 0x48001}, {35, 0x48001},
                 {5, 0x40081}, {4, 0x40081}, {1, 0x40081},  {19, 0x40081}};
    for (const auto& c : cases) {
        EXPECT_EQ(gas->GetHitFlags(Attack(c.type)), c.answer) << c.type;
        EXPECT_EQ(upsideDown->GetHitFlags(Attack(c.type)), c.answer) << c.type;
    }
    AttackData attack = Attack(5);
    gas->PrepareHit(attack);
    EXPECT_EQ(attack.GetDamage(), 0.0f);

    g_saveSlot.uPlayerType = kPlayerType_Zova;
    EXPECT_EQ(upsideDown->GetHitFlags(Attack(4)), 0u) << "the king's drop passes it";
    EXPECT_EQ(gas->GetHitFlags(Attack(4)), 0x40081u);
}

TEST_F(GhostlyGasTest, StruckItDispersesAndReformsAfterItsRespawnTime) {
    const struct {
        const char* respawn;
        f32 seconds;
    } cases[] = {{nullptr, 2.0f}, {"1", 1.0f}};
    f32 x = -6.0f;
    for (const auto& c : cases) {
        ObjectTestScreen::Properties keys;
        if (c.respawn) keys.push_back({"respawn", c.respawn});
        GhostlyGas* gas = Make(x, keys);
        x += 6.0f;
        EXPECT_EQ(gas->GetRespawnTime(), c.seconds);
        EXPECT_EQ(gas->GetCombat().GetAttackMask(), GhostlyGas::kAttackMask);
        gas->OnDamaged(Attack(5));
        m_screen->Frame();
        EXPECT_EQ(gas->GetState(), GhostlyGas::kState_Dispersed);
        EXPECT_EQ(gas->GetCombat().GetAttackMask(), 0u) << "dispersed gas hurts nobody";
        EXPECT_EQ(gas->GetCombat().GetDefenseMask(), 0u);
        EXPECT_TRUE(gas->GetBreakAnim()->IsVisible());
        RunFor(*m_screen, 0.1f);
        EXPECT_EQ(gas->GetCombat().GetDefenseMask(), GhostlyGas::kDefenseMask) << "it can be struck again";
        RunFor(*m_screen, 0.2f);
        EXPECT_FALSE(gas->GetBreakAnim()->IsVisible());
        RunFor(*m_screen, c.seconds - 0.35f);
        EXPECT_EQ(gas->GetState(), GhostlyGas::kState_Dispersed) << c.seconds;
        RunFor(*m_screen, 0.1f);
        EXPECT_EQ(gas->GetState(), GhostlyGas::kState_Reforming) << c.seconds;
        EXPECT_EQ(TimeToReform(gas) > 0.0f, true);
        EXPECT_EQ(gas->GetCombat().GetAttackMask(), GhostlyGas::kAttackMask);
    }
    EXPECT_EQ(ObjectSoundLog::Count(GhostlyGas::kSound_Break), 2);
    EXPECT_EQ(ObjectSoundLog::Count(GhostlyGas::kSound_Form), 2);
}

TEST_F(GhostlyGasTest, StruckAgainWhileDispersedItReformsSooner) {
    GhostlyGas* gas = Make(0.0f);
    gas->OnDamaged(Attack(5));
    RunFor(*m_screen, 0.5f);
    gas->OnDamaged(Attack(5));
    m_screen->Frame();
    EXPECT_EQ(gas->GetState(), GhostlyGas::kState_StruckAgain);
    EXPECT_TRUE(gas->GetAnim()->IsPlaying("destroyedHit"));
    gas->OnDamaged(Attack(5));
    m_screen->Frame();
    EXPECT_EQ(gas->GetState(), GhostlyGas::kState_StruckAgain) << "a third hit starts it over";
    RunFor(*m_screen, 0.15f);
    ASSERT_EQ(gas->GetState(), GhostlyGas::kState_Dispersed);
    const f32 reform = GhostlyGas::kDefaultRespawn - GhostlyGas::kStruckAgainHead;
    RunFor(*m_screen, reform - 0.1f);
    EXPECT_EQ(gas->GetState(), GhostlyGas::kState_Dispersed);
    RunFor(*m_screen, 0.15f);
    EXPECT_EQ(gas->GetState(), GhostlyGas::kState_Reforming);
    EXPECT_EQ(ObjectSoundLog::Count(GhostlyGas::kSound_Break), 3) << "one burst, two repeat hits";
}

TEST_F(GhostlyGasTest, TurnedBlocksAndEveryBlockInStep) {
    const struct {
        const char* rotation;
        f32 angle, x, y;
    } cases[] = {{"0", 0.0f, 0.0f, 0.0f},
                 {"1", -1.5707964f, -0.8f, 0.8f},
                 {"2", 3.1415927f, 0.0f, 1.6f},
                 {"3", 1.5707964f, 0.8f, 0.8f},
                 {"9", 0.0f, 0.0f, 0.0f}};
    GhostlyGas* first = nullptr;
    f32 x = -15.0f;
    for (const auto& c : cases) {
        GhostlyGas* gas = Make(x, {{"rotation", c.rotation}});
        x += 6.0f;
        if (!first) first = gas;
        EXPECT_FLOAT_EQ(gas->GetAnim()->GetAngle(), c.angle) << c.rotation;
        EXPECT_FLOAT_EQ(gas->GetAnim()->GetOffset().x, c.x) << c.rotation;
        EXPECT_FLOAT_EQ(gas->GetAnim()->GetOffset().y, c.y) << c.rotation;
        EXPECT_FLOAT_EQ(gas->GetBreakAnim()->GetOffset().z, gas->GetAnim()->GetOffset().z + GhostlyGas::kBurstBehind);
        // Made later, far apart: each shows the first one's frame.
        RunFor(*m_screen, 0.13f);
    }
    GhostlyGas* last = Make(20.0f);
    for (int32 i = 0; i < 20; ++i) {
        m_screen->Frame();
        EXPECT_EQ(last->GetAnim()->GetFrame(), first->GetAnim()->GetFrame()) << i;
        EXPECT_NEAR(last->GetAnim()->GetFrameElapsed(), first->GetAnim()->GetFrameElapsed(), 1e-4f) << i;
    }
    // The clock moves them through the whole loop.
    GhostlyGas::SyncToClock(first->GetAnim(), tbSampleStruckObjects::kGasFrameSeconds * 2.5f);
    EXPECT_EQ(first->GetAnim()->GetFrame(), 2);
    EXPECT_NEAR(first->GetAnim()->GetFrameElapsed(), tbSampleStruckObjects::kGasFrameSeconds * 0.5f, 1e-4f);
}

}  // namespace

}  // namespace GhostlyGasTests
