// The lantern flames of the reaper and the king, driven through a test owner: ring sizes and
// radii by kind and modifier flag 175, one attack id per volley, charge, release, the king's
// cast targets and projectile spreads, and the flames' hit answers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/LanternFlame.h"
#include "objects/LanternFlameManager.h"
#include "objects/LanternFlameTables.h"
#include "scene/tbActor.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleLanterns.h"

namespace LanternFlameTests {

namespace {

using StruckObjectKit::kFrame;

class LanternFlameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleLanterns::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
        m_hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override {
        g_sessionManager.SetFlag(LanternFlameManager::kSessionFlag_DoubleRing, false);
        g_sessionManager.SetFlag(LanternFlame::kSessionFlag_Tripled, false);
    }
    /// A manager owned by the hero, as a controller holds it.
    LanternFlameManager* Manager(int32 kind) {
        auto* manager = new LanternFlameManager(&m_screen->Env(), m_hero, kind);
        m_hero->AddComponent(manager, true);
        return manager;
    }
    void Run(f32 seconds) { StruckObjectKit::RunFor(*m_screen, seconds); }
    int32 Flames(const LanternFlameManager* m) const {
        int32 n = 0;
        for (int32 i = 0; i < LanternFlameManager::kSlotCount; ++i) n += m->GetFlame(i) ? 1 : 0;
        return n;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbActor* m_hero = nullptr;
};

TEST_F(LanternFlameTest, RingSizesSlotsAndRadiiByKindAndFlag175) {
    const struct {
        int32 kind;
        bool doubled;
        int32 flames;
        f32 innerRadius, outerRadius;
    } cases[] = {{LanternFlame::kKind_Reaper, false, 5, 2.8f, 2.8f},
                 {LanternFlame::kKind_Reaper, true, 10, 2.8f, 5.6f},
                 {LanternFlame::kKind_King, false, 3, 1.1f, 1.1f},
                 {LanternFlame::kKind_King, true, 3, 1.1f, 1.1f}};
    for (const auto& c : cases) {
        g_sessionManager.SetFlag(LanternFlameManager::kSessionFlag_DoubleRing, c.doubled);
        LanternFlameManager* m = Manager(c.kind);
        m->Start(1.0f, 0, 0);
        Run(2.0f);
        ASSERT_EQ(m->GetPhase(), LanternFlameManager::kPhase_Holding) << c.kind << c.doubled;
        EXPECT_EQ(m->GetMaxFlames(), c.flames);
        EXPECT_EQ(Flames(m), c.flames);
        for (int32 i = 0; i < c.flames; ++i) {
            const LanternFlame* f = m->GetFlame(i);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetSlot(), i);
            EXPECT_FLOAT_EQ(f->GetOrbitRadius(), i > 4 ? c.outerRadius : c.innerRadius) << i;
            EXPECT_EQ(f->GetAttackId(), m->GetFlame(0)->GetAttackId()) << "one volley, one id";
            const tbVector3 off = f->GetPosition() - m->GetAnchor();
            EXPECT_NEAR(std::sqrt(off.x * off.x + off.y * off.y), f->GetOrbitRadius(), 0.05f);
        }
        m->Release(false);
        Run(1.1f);
        EXPECT_EQ(Flames(m), 0);
    }
}

TEST_F(LanternFlameTest, StartWhileActiveIsIgnoredAndAVolleyFiresOnce) {
    LanternFlameManager* m = Manager(LanternFlame::kKind_Reaper);
    m->Start(1.0f, 0, 0);
    Run(0.2f);
    const int32 spawned = m->GetSpawned();
    m->Start(-1.0f, 1, 0);
    EXPECT_EQ(m->GetFacing(), 1.0f);
    EXPECT_EQ(m->GetSpawned(), spawned);
    Run(1.0f);
    m->AddCharge();
    EXPECT_EQ(m->GetCharge(), 1u);
    m->AddCharge();
    EXPECT_EQ(m->GetCharge(), 1u) << "the cooldown holds the next step";
    LanternFlame* first = m->GetFlame(0);
    LanternFlame* last = m->GetFlame(4);
    const int32 before = first->GetAttackId();
    m->Fire(1.0f, 0.0f);
    EXPECT_NE(first->GetAttackId(), before) << "a fresh id for the volley";
    EXPECT_EQ(last->GetAttackId(), first->GetAttackId());
    m_screen->Frame(kFrame);
    EXPECT_EQ(first->GetState(), LanternFlame::kState_Fired);
    EXPECT_EQ(first->GetCombat().GetAttackData().GetType(), LanternFlame::kFiredAttackType);
    EXPECT_GT(first->GetVelocity().x, 25.0f);
    EXPECT_EQ(m->GetPhase(), LanternFlameManager::kPhase_Idle);
}

TEST_F(LanternFlameTest, FlameHitAnswers) {
    LanternFlameManager* m = Manager(LanternFlame::kKind_King);
    m->Start(1.0f, 0, 0);
    Run(0.1f);
    LanternFlame* f = m->GetFlame(0);
    ASSERT_NE(f, nullptr);
    tbActor bash(&m_screen->Env(), nullptr);
    bash.SetTypeKey(LanternFlame::kPassThroughKey);
    const struct {
        int32 type;
        uint64 flags;
        tbActor* attacker;
        uint32 answer;
    } cases[] = {{2, 0, nullptr, 0x4001}, {0, 0x1000, nullptr, 0x4001}, {0, 0, nullptr, 0},
                 {5, 0, nullptr, 0},      {2, 0x400, nullptr, 0},       {2, 0, &bash, 0}};
    for (const auto& c : cases) {
        StruckObjectKit::AttackSpec spec;
        spec.type = c.type;
        spec.flags = c.flags;
        spec.attacker = c.attacker;
        EXPECT_EQ(f->GetHitFlags(StruckObjectKit::Attack(spec)), c.answer) << c.type << " " << c.flags;
    }
    f->Blink();
    m_screen->Frame(kFrame);
    EXPECT_EQ(f->GetHitFlags(StruckObjectKit::Attack(2)), 0u) << "only an orbiting flame absorbs";
}

TEST_F(LanternFlameTest, CastTargetsByChargeAndOrder) {
    const struct {
        uint32 charge;
        int32 order;
        bool found;
        f32 x, y;
    } cases[] = {{1, 0, true, -0.8f, -0.2f}, {2, 0, true, 0.6f, 1.3f},  {2, 1, true, 0.6f, -1.1f},
                 {3, 0, true, 2.4f, 0.2f},   {3, 1, true, 0.6f, -4.4f}, {3, 2, true, 0.6f, 4.8f},
                 {1, 1, false, 0.0f, 0.0f},  {0, 0, false, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        f32 x = 0.0f, y = 0.0f;
        EXPECT_EQ(LanternFlameTables::FindCastTarget(c.charge, c.order, &x, &y), c.found) << c.charge << c.order;
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }

    // A full cast facing left: the flames fly to the mirrored points, each bursting into its pair.
    m_hero->SetPosition(tbVector3(1.0f, 2.0f, 0.0f));
    m_hero->FaceLeft();
    LanternFlameManager* m = Manager(LanternFlame::kKind_King);
    m->Start(-1.0f, 0, 0);
    Run(0.1f);
    for (int32 i = 0; i < 3; ++i) m->AddCharge();
    LanternFlame* flames[3] = {m->GetFlame(0), m->GetFlame(1), m->GetFlame(2)};
    m->Cast();
    EXPECT_EQ(m->GetPhase(), LanternFlameManager::kPhase_Idle);
    EXPECT_EQ(Flames(m), 0);
    m_screen->Frame(kFrame);
    f32 frontX = 100.0f;
    for (LanternFlame* f : flames) {
        EXPECT_EQ(f->GetState(), LanternFlame::kState_Cast);
        EXPECT_TRUE(f->IsFacingLeft());
        if (f->GetSlot() == 0) frontX = f->GetVelocity().x;
    }
    EXPECT_FLOAT_EQ(frontX, 1.0f - 2.4f) << "the forward flame's target, mirrored";
    static std::vector<LanternFlame::CastShot> s_shots;
    s_shots.clear();
    LanternFlame::InstallCastShotMaker([](tbEnv*, const LanternFlame::CastShot& shot) -> tbActor* {
        s_shots.push_back(shot);
        return nullptr;
    });
    Run(0.5f);
    LanternFlame::InstallCastShotMaker(nullptr);
    size_t pairs = 0;
    for (const LanternFlame::CastShot& shot : s_shots) {
        if (shot.level != 6) continue;
        ++pairs;
        EXPECT_FLOAT_EQ(shot.speed, -32.0f) << "cast facing left";
        EXPECT_FLOAT_EQ(shot.spin, 6.0f) << "the spin mirrored by the facing";
    }
    ASSERT_EQ(s_shots.size(), 6u);
    EXPECT_FLOAT_EQ(s_shots[0].phase, 0.0f);
    EXPECT_NEAR(s_shots[1].phase, 3.14159265f, 1e-5f);
    EXPECT_EQ(s_shots[0].attackId, s_shots[1].attackId);
    EXPECT_EQ(pairs, 6u) << "every size-3 flame throws its pair";
}

TEST_F(LanternFlameTest, CastWithNothingLitReleasesAndThrowsNothing) {
    LanternFlameManager* m = Manager(LanternFlame::kKind_King);
    m->Start(1.0f, 0, 0);
    Run(0.1f);
    LanternFlame* f = m->GetFlame(0);
    m->Cast();
    EXPECT_EQ(m->GetPhase(), LanternFlameManager::kPhase_Idle);
    EXPECT_TRUE(f->IsDestroyPending()) << "an unlit king flame goes at once";
    EXPECT_EQ(f->GetProjectilesSpawned(), 0);
}

TEST_F(LanternFlameTest, CastSpreadsBySizeSlotAndFlag181) {
    const struct {
        uint32 size;
        int32 slot;
        bool tripled;
        int32 rows;
        bool pair;
        int32 sound;
    } cases[] = {{1, 0, false, 1, false, 686}, {1, 2, true, 3, false, 686}, {2, 0, false, 1, true, 687},
                 {2, 1, false, 0, true, 687},  {2, 0, true, 3, true, 687},  {3, 2, false, 1, true, 688},
                 {3, 0, true, 2, true, 688}};
    for (const auto& c : cases) {
        LanternFlameTables::Projectile rows[4];
        EXPECT_EQ(LanternFlameTables::CastSpread(c.size, c.slot, c.tripled, rows, 4), c.rows) << c.size << c.slot;
        if (c.rows > 0) {
            EXPECT_EQ(rows[0].pair, c.pair);
        }
        EXPECT_EQ(LanternFlameTables::CastSound(c.size), c.sound);
    }
}

}  // namespace

}  // namespace LanternFlameTests
