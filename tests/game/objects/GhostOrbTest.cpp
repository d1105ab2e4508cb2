// The ghost orb: its hit answers; a swing's arc that holds still at the top and bursts into four
// light waves along the axes for the striking player; a slam from above that bounces at most
// twice along the floor without bursting; and a thrust that pops a resting orb up to burst.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/GhostOrb.h"
#include "objects/LightWave.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "world/tbEnv.h"

namespace GhostOrbTests {

namespace {

using StruckObjectKit::Attack;
using StruckObjectKit::AttackSpec;
using StruckObjectKit::RunFor;

constexpr f32 kFloor = -5.0f;

class GhostOrbTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        StruckObjectKit::WriteBundles();
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, kFloor);
        m_hitter = new tbActor(&m_screen->Env(), nullptr);
        m_screen->Env().AddActor(m_hitter);
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    GhostOrb* Make(f32 x, f32 y) {
        auto* orb =
            new GhostOrb(&m_screen->Env(), m_screen->MakePoint({}), tbVector3(x, y, 0.0f), tbVector3(1.0f, 1.0f, 0.0f));
        m_screen->Env().AddActor(orb);
        m_screen->Frame();
        return orb;
    }
    /// The light waves on the screen.
    std::vector<LightWave*> Waves() {
        std::vector<LightWave*> waves;
        for (tbActor* actor : tbRootChildren::All(m_screen->Env())) {
            const auto* anim = actor->FindComponent<tbAnimComponent>();
            if (anim && anim->IsFrameSet(LightWave::kBundle)) waves.push_back(static_cast<LightWave*>(actor));
        }
        return waves;
    }
    AttackData Hit(int32 type, f32 knockbackX = 1.0f) {
        AttackSpec spec;
        spec.type = type;
        spec.knockback = tbVector3(knockbackX, type == 4 ? -1.0f : 1.0f, 0.0f);
        spec.player = 2;
        spec.attacker = m_hitter;
        return Attack(spec);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbActor* m_hitter = nullptr;
};

TEST_F(GhostOrbTest, HitAnswers) {
    GhostOrb* orb = Make(0.0f, 0.0f);
    const struct {
        int32 type;
        uint32 answer;
    } cases[] = {{5, 0x101}, {19, 0x101}, {20, 0x101}, {26, 0x101}, {27, 0x101}, {34, 0x40001}, {35, 0x40001},
                 {4, 0x41},  {40, 0x41},  {1, 0},      {2, 0},      {3, 0},      {17, 0},       {7, 0}};
    for (const auto& c : cases) EXPECT_EQ(orb->GetHitFlags(Attack(c.type)), c.answer) << c.type;
    AttackData attack = Attack(5);
    orb->PrepareHit(attack);
    EXPECT_EQ(attack.GetDamage(), 0.0f) << "struck, it takes no damage";
}

TEST_F(GhostOrbTest, ASwingSendsItUpAndItBurstsAtTheTopOfItsArc) {
    GhostOrb* orb = Make(0.0f, 0.0f);
    m_hitter->SetPosition(tbVector3(-2.0f, 0.0f, 0.0f));
    orb->OnDamaged(Hit(5, -1.0f));
    EXPECT_EQ(orb->GetVelocity().x, -8.0f) << "along the knockback";
    EXPECT_EQ(orb->GetVelocity().y, 28.0f);
    EXPECT_EQ(ObjectSoundLog::Count(GhostOrb::kSound_Hit), 1);
    EXPECT_EQ(orb->GetAttackerIndex(), 2);

    RunFor(*m_screen, 0.38f);
    EXPECT_TRUE(Waves().empty()) << "still rising";
    RunFor(*m_screen, 0.1f);
    const std::vector<LightWave*> waves = Waves();
    ASSERT_EQ(waves.size(), 4u);
    EXPECT_EQ(ObjectSoundLog::Count(GhostOrb::kSound_Burst), 1);
    EXPECT_TRUE(orb->IsSpent());
    int32 axes = 0;
    for (LightWave* wave : waves) {
        const tbVector3& v = wave->GetVelocity();
        EXPECT_FLOAT_EQ(std::fabs(v.x) + std::fabs(v.y), GhostOrb::kWaveSpeed);
        EXPECT_EQ(wave->GetCombat().GetAttackPlayerIndex(), 2);
        EXPECT_EQ(wave->GetCombat().GetAttackMask(), LightWave::kAttackMask);
        axes += v.x > 0.0f ? 1 : v.x < 0.0f ? 2 : v.y > 0.0f ? 4 : 8;
    }
    EXPECT_EQ(axes, 15) << "one wave each way";

    // Held still while frozen, then on its way down.
    const tbVector3 top = orb->GetPosition();
    EXPECT_GT(orb->GetFreezeTime(), 0.0f);
    RunFor(*m_screen, 0.1f);
    EXPECT_NEAR(orb->GetPosition().y, top.y, 1e-3f);
    RunFor(*m_screen, 0.3f);
    EXPECT_LT(orb->GetPosition().y, top.y - 0.1f);
    EXPECT_TRUE(Waves().empty()) << "the waves last a fifth of a second";
    EXPECT_EQ(ObjectSoundLog::Count(GhostOrb::kSound_Burst), 1) << "it bursts once";
}

TEST_F(GhostOrbTest, SlammedDownItBouncesTwiceAndLiesStill) {
    GhostOrb* orb = Make(0.0f, 3.0f);
    m_hitter->SetPosition(tbVector3(-1.0f, 5.0f, 0.0f));
    orb->OnDamaged(Hit(4));
    EXPECT_EQ(orb->GetVelocity().x, 4.0f) << "away from the attacker";
    EXPECT_EQ(orb->GetVelocity().y, -14.0f);
    EXPECT_TRUE(orb->IsSpent());
    f32 peak = 0.0f;
    std::vector<f32> peaks;
    f32 previous = orb->GetPosition().y;
    bool rising = false;
    for (int32 i = 0; i < 240; ++i) {
        m_screen->Frame();
        const f32 y = orb->GetPosition().y;
        if (y > previous) {
            rising = true;
            peak = y;
        } else if (rising && y < previous) {
            rising = false;
            peaks.push_back(peak - kFloor);
        }
        previous = y;
    }
    ASSERT_EQ(peaks.size(), 2u) << "two bounces";
    EXPECT_LT(peaks[1], peaks[0]) << "each lower than the last";
    EXPECT_EQ(orb->GetBounces(), 2);
    EXPECT_EQ(orb->GetVelocity().x, 0.0f);
    EXPECT_EQ(orb->GetVelocity().y, 0.0f);
    EXPECT_EQ(ObjectSoundLog::Count(GhostOrb::kSound_Burst), 0) << "a slammed orb never bursts";
}

TEST_F(GhostOrbTest, AThrustPopsARestingOrbUpToBurst) {
    GhostOrb* orb = Make(0.0f, kFloor + 0.6f);
    RunFor(*m_screen, 1.5f);
    ASSERT_TRUE(orb->GetBody()->IsOnGround());
    m_hitter->SetPosition(tbVector3(1.0f, kFloor + 2.0f, 0.0f));
    orb->OnDamaged(Hit(4));
    EXPECT_EQ(orb->GetVelocity().x, -4.0f);
    EXPECT_EQ(orb->GetVelocity().y, 14.0f);
    EXPECT_EQ(orb->GetBounces(), 1);
    RunFor(*m_screen, 0.3f);
    EXPECT_EQ(ObjectSoundLog::Count(GhostOrb::kSound_Burst), 1);
}

}  // namespace

}  // namespace GhostOrbTests
