#include <gtest/gtest.h>

#include "PlayerTestScreen.h"
#include "framework/gkEnv.h"
#include "heroes/FighterData.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"

namespace FighterDataTests {

TEST(FighterDataTest, GroupsFillToTheirCapacityAndEmptyWhenTheirObjectsGo) {
    PlayerTestScreen screen;
    FighterData relics;
    const struct {
        int32 group, capacity;
    } groups[] = {{FighterData::kGroup_FireShot, 2},
                  {FighterData::kGroup_AnchorAndOrb, 2},
                  {FighterData::kGroup_Coin, 1},
                  {FighterData::kGroup_TrundleCog, 1},
                  {FighterData::kGroup_GroundSpark, 1}};
    for (const auto& g : groups) {
        EXPECT_EQ(FighterData::GetCapacity(g.group), g.capacity);
        for (int32 i = 0; i < g.capacity; ++i) {
            EXPECT_FALSE(relics.IsFull(g.group));
            EXPECT_TRUE(relics.Register(g.group, screen.Env().AddActor(new tbActor(&screen.Env(), nullptr))));
        }
        EXPECT_TRUE(relics.IsFull(g.group));
        tbActor* extra = new tbActor(&screen.Env(), nullptr);
        EXPECT_FALSE(relics.Register(g.group, extra)) << "a full group keeps nothing";
        delete extra;
    }
    EXPECT_FALSE(relics.Register(FighterData::kGroupCount, nullptr));
    EXPECT_FALSE(relics.IsFull(-1));

    // An object marked for removal frees its slot at once; a deleted one leaves no dangling slot.
    tbActor* shot = new tbActor(&screen.Env(), nullptr);
    FighterData shots;
    shots.Register(FighterData::kGroup_FireShot, screen.Env().AddActor(shot));
    EXPECT_EQ(shots.CountLive(FighterData::kGroup_FireShot), 1);
    shot->Destroy();
    EXPECT_EQ(shots.CountLive(FighterData::kGroup_FireShot), 0);
    screen.Frame();
    EXPECT_EQ(shots.CountLive(FighterData::kGroup_FireShot), 0);
    EXPECT_TRUE(
        shots.Register(FighterData::kGroup_FireShot, screen.Env().AddActor(new tbActor(&screen.Env(), nullptr))));
}

}  // namespace FighterDataTests
