// The exploding barrel: what may strike it (bombs and blasts unless "NO_DEVOVE", always another
// barrel or a dirt wall), its tremble and smoke as it weakens, its burn time (1.0 s, 0.2 s when
// chained), "SMOKE" that never explodes, its cluster and the marks it leaves on every barrel
// and dirt wall of its screen, and a row of barrels that set each other off.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/ExplodingBarrel.h"
#include "objects/SecretPFDirt.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"

namespace ExplodingBarrelTests {

namespace {

using StruckObjectKit::Attack;
using StruckObjectKit::AttackSpec;
using StruckObjectKit::RunFor;

constexpr f32 kFloor = -5.0f;

class ExplodingBarrelTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        StruckObjectKit::WriteBundles();
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, kFloor);
    }
    ExplodingBarrel* Make(f32 x, ObjectTestScreen::Properties properties = {}) {
        tbSpawnPoint* point = m_screen->MakePoint(properties, tbVector3(x, kFloor + 1.6f, 0.0f));
        auto* barrel = new ExplodingBarrel(&m_screen->Env(), point, tbVector3(x, kFloor + 0.8f, 0.0f));
        m_screen->Env().AddActor(barrel);
        m_screen->Frame();
        return barrel;
    }
    AttackData FromBarrel(ExplodingBarrel* barrel) {
        AttackSpec spec;
        spec.type = 20;
        spec.attacker = barrel;
        return Attack(spec);
    }
    ObjectTestScreen& Screen() { return *m_screen; }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(ExplodingBarrelTest, OnlyBombsBlastsBarrelsAndDirtWallsStrikeIt) {
    ExplodingBarrel* plain = Make(0.0f);
    ExplodingBarrel* shielded = Make(6.0f, {{"NO_DEVOVE", "1"}});
    auto* wall = new SecretPFDirt(&Screen().Env(), Screen().MakePoint({{"LAYER", "PF_MAIN"}}),
                                  tbVector3(10.0f, 0.0f, 0.0f), SecretPFDirt::kTypeKey);
    Screen().Env().AddActor(wall);
    auto* other = Make(-6.0f);
    const struct {
        int32 type;
        tbActor* attacker;
        uint32 plainAnswer, shieldedAnswer;
    } cases[] = {{19, nullptr, 1, 0}, {20, nullptr, 1, 0}, {5, nullptr, 0, 0}, {4, nullptr, 0, 0},
                 {7, nullptr, 0, 0},  {1, other, 1, 1},    {6, wall, 1, 1},    {3, nullptr, 0, 0}};
    for (const auto& c : cases) {
        AttackSpec spec;
        spec.type = c.type;
        spec.attacker = c.attacker;
        EXPECT_EQ(plain->GetHitFlags(Attack(spec)), c.plainAnswer) << c.type;
        EXPECT_EQ(shielded->GetHitFlags(Attack(spec)), c.shieldedAnswer) << c.type;
    }
}

TEST_F(ExplodingBarrelTest, ItBurnsASecondWhenSetOffAndAFifthWhenChained) {
    const struct {
        bool chained;
        f32 burn;
    } cases[] = {{false, ExplodingBarrel::kBurnTime}, {true, ExplodingBarrel::kChainedBurnTime}};
    f32 x = -20.0f;
    for (const auto& c : cases) {
        ExplodingBarrel* barrel = Make(x);
        x += 10.0f;
        if (c.chained) {
            barrel->OnDamaged(FromBarrel(Make(x + 4.0f)));
        } else {
            barrel->GetCombat().SetHealth(0.0f);
            barrel->OnDamaged(Attack(19));
        }
        Screen().Frame();
        ASSERT_EQ(barrel->GetState(), ExplodingBarrel::kState_Lit);
        EXPECT_EQ(barrel->IsChained(), c.chained);
        if (!c.chained) {
            EXPECT_FLOAT_EQ(barrel->GetCombat().GetHealth(), ExplodingBarrel::kRelitHealth);
        }
        const uint32 before = Explosion::GetCreatedCount();
        RunFor(Screen(), c.burn - 0.05f);
        EXPECT_EQ(barrel->GetState(), ExplodingBarrel::kState_Lit) << c.burn;
        RunFor(Screen(), 0.1f);
        EXPECT_EQ(barrel->GetState(), ExplodingBarrel::kState_Exploding) << c.burn;
        EXPECT_EQ(Explosion::GetCreatedCount() - before, 7u) << "a ring of six and the centre";
        EXPECT_FALSE(barrel->GetAnim()->IsVisible());
        EXPECT_EQ(barrel->GetCombat().GetAttackMask(), ExplodingBarrel::kBlastMask);
    }
}

TEST_F(ExplodingBarrelTest, AWeakeningBarrelTremblesMoreAndSmokesMoreOften) {
    const struct { f32 health, intervalMin; } cases[] = {{4.0f, 0.56f}, {3.0f, 0.38f}, {1.0f, 0.02f}};
    for (const auto& c : cases) {
        const f32 k = (c.health - 1.0f) / ExplodingBarrel::kHealth;
        EXPECT_FLOAT_EQ(ExplodingBarrel::GetTrembleMagnitude(c.health), (1.0f - k) * 20.0f + 35.0f) << c.health;
        EXPECT_NEAR(ExplodingBarrel::GetWholePuffInterval(c.health, 0.0f), c.intervalMin, 1e-5f) << c.health;
        EXPECT_NEAR(ExplodingBarrel::GetWholePuffInterval(c.health, 1.0f), c.intervalMin + 0.02f, 1e-5f) << c.health;
    }
    EXPECT_FLOAT_EQ(ExplodingBarrel::GetTrembleMagnitude(1.0f), 55.0f);

    // At full health it does not smoke; at 3 it puffs about every 0.39 s, and once lit every
    // 0.02 to 0.04 s.
    ExplodingBarrel* barrel = Make(0.0f);
    const uint32 start = DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_BarrelSmoke);
    RunFor(Screen(), 1.0f);
    EXPECT_EQ(DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_BarrelSmoke), start);
    barrel->GetCombat().SetHealth(3.0f);
    RunFor(Screen(), 2.0f);
    const uint32 weak = DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_BarrelSmoke) - start;
    EXPECT_GE(weak, 5u);
    EXPECT_LE(weak, 7u);
    barrel->GetCombat().SetHealth(0.0f);
    barrel->OnDamaged(Attack(19));
    Screen().Frame();
    const uint32 lit = DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_BarrelSmoke);
    RunFor(Screen(), 0.6f);
    const uint32 litPuffs = DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_BarrelSmoke) - lit;
    EXPECT_GE(litPuffs, 12u);
    EXPECT_LE(litPuffs, 19u);
}

TEST_F(ExplodingBarrelTest, ASmokingBarrelNeverGoesOffOnItsOwn) {
    ExplodingBarrel* barrel = Make(0.0f, {{"SMOKE", "1"}});
    EXPECT_EQ(barrel->GetState(), ExplodingBarrel::kState_Smoking);
    const uint32 puffs = DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_BarrelSmoke);
    RunFor(Screen(), 3.0f);
    EXPECT_EQ(barrel->GetState(), ExplodingBarrel::kState_Smoking);
    EXPECT_GT(DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_BarrelSmoke) - puffs, 60u);
}

TEST_F(ExplodingBarrelTest, ABlastSetsOffItsNeighboursMarksEveryBarrelAndBreaksMarkedWalls) {
    ExplodingBarrel* first = Make(0.0f);
    ExplodingBarrel* near = Make(1.6f, {{"NO_DEVOVE", "1"}});
    ExplodingBarrel* far = Make(20.0f);
    const tbVector3 markedAt(-20.0f, 0.0f, 0.0f);
    auto* marked = new SecretPFDirt(&Screen().Env(), Screen().MakePoint({{"LAYER", "PF_MAIN"}, {"BARREL", ""}}),
                                    markedAt, SecretPFDirt::kTypeKey);
    tbSpawnPoint* markedPoint = marked->GetSpawnPoint();
    // A cannon's wall is not the barrel's to break.
    auto* plainWall = new SecretPFDirt(&Screen().Env(), Screen().MakePoint({{"LAYER", "PF_MAIN"}, {"CANNON", ""}}),
                                       tbVector3(-24.0f, 0.0f, 0.0f), SecretPFDirt::kTypeKey);
    Screen().Env().AddActor(marked);
    Screen().Env().AddActor(plainWall);
    tbActorRef firstWatch(first), nearWatch(near);
    const tbActorWatch markedWatch(marked);
    tbSpawnPoint* nearPoint = near->GetSpawnPoint();

    first->GetCombat().SetHealth(0.0f);
    first->OnDamaged(Attack(19));
    RunFor(Screen(), ExplodingBarrel::kBurnTime + 0.05f);
    ASSERT_EQ(first->GetState(), ExplodingBarrel::kState_Exploding);
    Screen().Frame();
    EXPECT_EQ(near->GetState(), ExplodingBarrel::kState_Lit) << "the blast reaches past its shield";
    EXPECT_TRUE(near->IsChained());
    RunFor(Screen(), 0.1f);
    EXPECT_FALSE(firstWatch.Get()) << "gone 0.1 s after it blew up";
    EXPECT_TRUE(far->WasBlastReached());
    EXPECT_EQ(far->GetState(), ExplodingBarrel::kState_Whole) << "out of the blast's reach";
    EXPECT_TRUE(markedWatch.IsDeleted() || marked->IsBroken()) << "a broken wall goes";
    EXPECT_TRUE(markedPoint->IsRemoved()) << "and stays gone";
    EXPECT_EQ(markedPoint->GetPersistMode(), 1u);
    EXPECT_FALSE(plainWall->IsBroken());

    // The chained one follows 0.2 s later, and the two never light each other again.
    RunFor(Screen(), 0.3f);
    EXPECT_FALSE(nearWatch.Get());
    EXPECT_EQ(nearPoint->GetPersistMode(), 1u);

    // A barrel removed after another blew up stays gone for good.
    tbSpawnPoint* farPoint = far->GetSpawnPoint();
    far->Destroy();
    EXPECT_EQ(farPoint->GetPersistMode(), 13u);
}

TEST_F(ExplodingBarrelTest, TwoBarrelsBlowingUpTogetherDoNotRelightEachOther) {
    ExplodingBarrel* left = Make(0.0f);
    ExplodingBarrel* right = Make(1.6f);
    tbActorRef leftWatch(left), rightWatch(right);
    for (ExplodingBarrel* barrel : {left, right}) {
        barrel->GetCombat().SetHealth(0.0f);
        barrel->OnDamaged(Attack(19));
    }
    RunFor(Screen(), ExplodingBarrel::kBurnTime + 0.3f);
    EXPECT_FALSE(leftWatch.Get());
    EXPECT_FALSE(rightWatch.Get());
}

}  // namespace

}  // namespace ExplodingBarrelTests
