// The dirt spell: the block it raises hangs over the hero's tile (floored to the grid, also
// left of the origin), falls when the spell is cast, and breaks when the charge is cut short.
#include <gtest/gtest.h>

#include "tbActorWatch.h"
#include "BlockTestKit.h"
#include "EnemyTestKit.h"
#include "combat/AttackData.h"
#include "enemies/WizardDirt.h"
#include "objects/BlockObject.h"
#include "objects/WizardDirtObjectHooks.h"
#include "TestHero.h"

namespace WizardDirtTests {

namespace {

class WizardDirtTest : public ::testing::Test {
protected:
    void SetUp() override {
        WizardDirtObjectHooks::Install();
        BlockTestKit::WriteBundles();
    }
    WizardDirt* Cast() {
        auto* spell = new WizardDirt(m_kit.ScreenEnv(), tbVector3(8.0f, 3.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f),
                                     MagicProjectile::kKind_Wizard);
        m_kit.AddToScreen(spell);
        m_kit.Frames(1);
        return spell;
    }
    EnemyTestKit m_kit{true};
};

TEST_F(WizardDirtTest, TheBlockHangsOverTheHerosTileFlooredToTheGrid) {
    const struct { f32 heroX, blockX; } cases[] = {{2.0f, 1.6f}, {-1.0f, -1.6f}, {-0.3f, 0.0f}};
    TestHero* hero = m_kit.AddHero(tbVector3(cases[0].heroX, 0.0f, 0.0f));
    WizardDirt* spell = Cast();
    auto* block = dynamic_cast<BlockObject*>(spell->GetBlock());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(spell->GetHitFlags(EnemyTestKit::Blow(6, tbVector3())), 0u) << "nothing strikes the spell";
    for (const auto& c : cases) {
        hero->SetPosition(tbVector3(c.heroX, 0.0f, 0.0f));
        m_kit.Frames(3);
        EXPECT_NEAR(block->GetPosition().x, c.blockX, 1e-3f) << c.heroX;
    }
    EXPECT_TRUE(block->IsForming()) << "held while the spell charges";
    spell->Release();
    tbActorWatch spellWatch(spell);
    m_kit.Frames(2);
    EXPECT_TRUE(spellWatch.IsDeleted() || spell->GetBlock() == nullptr) << "the cast lets the block go";
    EXPECT_EQ(block->GetState(), BlockObject::kState_Fall);
}

TEST_F(WizardDirtTest, AChargeCutShortBreaksTheBlockInTheAir) {
    m_kit.AddHero(tbVector3(2.0f, 0.0f, 0.0f));
    WizardDirt* spell = Cast();
    auto* block = dynamic_cast<BlockObject*>(spell->GetBlock());
    ASSERT_NE(block, nullptr);
    spell->Dissipate();
    m_kit.Frames(1);
    EXPECT_TRUE(block->IsBreaking() || block->IsBreakPending());
}

}  // namespace

}  // namespace WizardDirtTests
