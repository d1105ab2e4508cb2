// The hero-scene triggers: the screen's hero-scene byte is set while an active hero stands in
// one of their boxes, stays set as he steps from one box into the next, and is cleared as he
// leaves the last or the box he stands in goes.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "framework/gkEnv.h"
#include "objects/HeroSceneTrigger.h"

namespace HeroSceneTriggerTests {

TEST(HeroSceneTriggerTest, TheByteIsSetWhileAHeroStandsInABox) {
    EnemyTestKit kit;
    gkEnv& screen = kit.Env();
    // Boxes of 3.2 x 6.4 (given in tenths, as level data holds them), side by side.
    auto* left = kit.Shoot<HeroSceneTrigger>(nullptr, tbVector3(-1.6f, 2.0f, 0.0f), tbVector3(32, 64, 0), 0);
    kit.Shoot<HeroSceneTrigger>(nullptr, tbVector3(1.6f, 2.0f, 0.0f), tbVector3(32, 64, 0), 0);
    TestHero* hero = kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    const struct {
        f32 x;
        bool set;
    } walk[] = {{-10.0f, false}, {-2.0f, true}, {2.0f, true}, {-2.0f, true}, {8.0f, false}, {-1.0f, true}};
    for (const auto& step : walk) {
        hero->SetPosition(tbVector3(step.x, 1.0f, 0.0f));
        kit.Frames(2);
        EXPECT_EQ(!screen.IsHeroSceneFlagClear(), step.set) << step.x;
    }
    EXPECT_TRUE(left->IsOccupied());
    left->SetFlag(tbActor::kFlag_DestroyPending);
    kit.Frames(2);
    EXPECT_TRUE(screen.IsHeroSceneFlagClear()) << "the box he stood in is gone";
}

}  // namespace HeroSceneTriggerTests
