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

TEST(FighterDataTest, ArraysAddCountAndRefuseWhenFull) {
    PlayerTestScreen screen;
    FighterData refs;
    int32 total = 0;
    for (int32 group = 0; group < FighterData::kGroupCount; ++group) total += FighterData::GetCapacity(group);
    EXPECT_EQ(total, FighterData::kHandleCount);
    const auto make = [&screen] { return screen.Env().AddActor(new tbActor(&screen.Env(), nullptr)); };
    // One array of each capacity that occurs, the chain explosion's four among them.
    for (int32 group : {16, 11, 19, int32(FighterData::kGroup_ChainExplosion), 27, 22}) {
        SCOPED_TRACE(group);
        const int32 capacity = FighterData::GetCapacity(group);
        int32 index = -1;
        EXPECT_FALSE(refs.IsAnySet(group));
        EXPECT_EQ(refs.Count(group, false), capacity);
        for (int32 i = 0; i < capacity; ++i) {
            EXPECT_TRUE(refs.FirstFree(group, &index));
            EXPECT_EQ(index, i);
            EXPECT_FALSE(refs.Add(group, make()));
        }
        EXPECT_TRUE(refs.AreAllSet(group));
        tbActor* first = refs.Get(group, 0);
        tbActor* extra = new tbActor(&screen.Env(), nullptr);
        EXPECT_TRUE(refs.Add(group, extra)) << "a full array reports full";
        EXPECT_EQ(refs.Get(group, 0), first);
        EXPECT_EQ(refs.Count(group), capacity);
        index = -7;
        EXPECT_FALSE(refs.FirstFree(group, &index));
        EXPECT_EQ(index, -7) << "no slot is handed out from a full array";
        delete extra;
        // An object the screen deletes leaves its handle empty.
        refs.Get(group, capacity - 1)->Destroy();
        screen.Frame();
        EXPECT_EQ(refs.Count(group), capacity - 1);
        EXPECT_EQ(refs.Get(group, capacity - 1), nullptr);
        EXPECT_TRUE(refs.FirstFree(group, &index));
        EXPECT_EQ(index, capacity - 1);
    }
    EXPECT_EQ(refs.Get(-1, 0), nullptr);
    EXPECT_EQ(refs.Get(FighterData::kGroupCount, 0), nullptr);
    EXPECT_EQ(FighterData::GetCapacity(FighterData::kGroupCount), 0);
}

TEST(FighterDataTest, TimeScaleExemptionTouchesEachObjectOnce) {
    PlayerTestScreen screen;
    FighterData refs;
    tbActor* a = screen.Env().AddActor(new tbActor(&screen.Env(), nullptr));
    tbActor* b = screen.Env().AddActor(new tbActor(&screen.Env(), nullptr));
    refs.Add(21, a);
    refs.Add(21, b);
    // b already runs at full speed: ending the exemption later clears it, exempting leaves it.
    b->SetFlag(tbActor::kFlag_UnscaledTime);
    refs.SetTimeScaleExempt(21, true);
    refs.SetTimeScaleExempt(21, true);
    EXPECT_TRUE(a->HasFlag(tbActor::kFlag_UnscaledTime));
    EXPECT_TRUE(b->HasFlag(tbActor::kFlag_UnscaledTime));
    refs.SetTimeScaleExempt(21, false);
    EXPECT_FALSE(a->HasFlag(tbActor::kFlag_UnscaledTime));
    refs.SetTimeScaleExempt(21, false);
    EXPECT_FALSE(b->HasFlag(tbActor::kFlag_UnscaledTime));

    refs.ClearAll(21);
    EXPECT_TRUE(a->IsDestroyPending());
    EXPECT_TRUE(b->IsDestroyPending());

    tbActor* skeleton = screen.Env().AddActor(new tbActor(&screen.Env(), nullptr));
    refs.Add(FighterData::kGroup_Summon, skeleton);
    tbActor* sent = nullptr;
    refs.Dismiss([&sent](tbActor* summon) { sent = summon; });
    EXPECT_EQ(sent, skeleton);
    EXPECT_FALSE(refs.IsAnySet(FighterData::kGroup_Summon));
}

}  // namespace FighterDataTests
