// The catch a fishing spot's keys select.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "AchievementLog.h"
#include "EnemyTestKit.h"
#include "core/tbHash.h"
#include "framework/SaveManager.h"
#include "minigames/FishingDefines.h"
#include "minigames/FishingHooks.h"
#include "scene/tbActor.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"

namespace FishingDefinesTests {

namespace {

TEST(FishingDefines, CatchKindFromTheSpotsKeys) {
    using Keys = std::vector<std::pair<std::string, std::string>>;
    const struct {
        Keys keys;
        uint32 hero;
        int32 kind;
    } cases[] = {
        {{{"FISH", "small"}}, 0, 0},
        {{{"FISH", "lava"}}, 0, 12},
        {{{"SONG", "2"}, {"FISH", "small"}}, 0, 8},
        {{{"FISH", "healthPotion"}}, 0, 3},
        {{{"FISH", "healthPotion"}}, 1, 15},
        {{{"DVK_FISH", "diamond"}, {"FISH", "small"}}, 1, 7},
        {{{"DVK_FISH", "nothing"}, {"FISH", "small"}}, 1, 0},
        {{{"DVK_FISH", "diamond"}}, 0, 16},
        {{{"FISH", "Small"}}, 0, 16},
        {{}, 0, 16},
    };
    for (const auto& c : cases) {
        std::vector<tbProperty> props;
        for (const auto& key : c.keys) props.push_back({tbHash::HashString(key.first.c_str()), key.second.c_str()});
        tbSpawnPoint spot;
        spot.Init(nullptr, tbSpawnPointDef(104).Properties(props.data(), uint32(props.size())));
        g_saveSlot.uPlayerType = c.hero;
        EXPECT_EQ(FishingDefines::GetCatchKind(&spot), c.kind) << (c.keys.empty() ? "none" : c.keys[0].second);
    }
    g_saveSlot.uPlayerType = 0;
    EXPECT_EQ(FishingDefines::GetCatchKind(nullptr), FishingDefines::kCatch_None);
    EXPECT_STREQ(FishingDefines::GetCatchDef(14)->name, "devoveCoin");
    EXPECT_EQ(FishingDefines::GetCatchDef(16), nullptr);
}

/// A fishing spot of the given keys at `at`, placed by its own height (no lowering).
struct FishingDefinesSpot {
    std::vector<tbProperty> props;
    tbSpawnPoint spot;
    FishingDefinesSpot(std::vector<std::pair<const char*, const char*>> keys, const tbVector3& at) {
        for (const auto& key : keys) props.push_back({tbHash::HashString(key.first), key.second});
        spot.Init(nullptr, tbSpawnPointDef(104).Properties(props.data(), uint32(props.size())));
        spot.SetExtents(0.8f, 0.8f);
        spot.SetPosition(at);
        spot.SetFlag(true);
    }
};

TEST(FishingDefines, TossValuesByHeightHangAndDistance) {
    const tbVector3 bomb(20.0f, -30.0f, 0.5f), fisher(14.0f, 4.0f, 0.0f);
    {
        const FishCatchToss toss = FishingDefines::ComputeToss(nullptr, bomb, fisher, 1.0f, 0);
        EXPECT_FLOAT_EQ(toss.speedX, -9.0f) << "toward the fisher";
        EXPECT_FLOAT_EQ(toss.speedY, 32.0f);
        EXPECT_FLOAT_EQ(toss.targetHeight, 4.0f);
        EXPECT_FLOAT_EQ(toss.hang, 0.0f);
        EXPECT_FLOAT_EQ(toss.position.x, 20.0f);
        EXPECT_FLOAT_EQ(FishingDefines::ComputeToss(nullptr, bomb, fisher, -1.0f, 0).speedX, 9.0f);
    }
    const struct {
        f32 bombY;
        f32 speedY;
    } songs[] = {{-30.0f, 40.0f}, {4.0f + 17.6f + 0.1f, 40.0f}, {4.0f - 17.0f, 32.0f}, {4.0f, 32.0f}};
    for (const auto& c : songs) {
        EXPECT_FLOAT_EQ(FishingDefines::ComputeToss(nullptr, tbVector3(20.0f, c.bombY, 0.0f), fisher, 1.0f,
                                                    FishingDefines::kCatch_SongScroll)
                            .speedY,
                        c.speedY)
            << c.bombY;
    }
    FishingDefinesSpot height({{"FISH", "small"}, {"HEIGHT", "3"}}, tbVector3(6.0f, 10.0f, 0.0f));
    FishCatchToss toss = FishingDefines::ComputeToss(&height.spot, bomb, fisher, 1.0f, 0);
    EXPECT_NEAR(toss.targetHeight, 12.8f, 1e-4f);
    EXPECT_FLOAT_EQ(toss.speedX, -9.0f);
    EXPECT_NEAR(toss.position.x, 5.2f, 1e-5f) << "from the spot's own place";
    EXPECT_FLOAT_EQ(toss.position.y, 10.0f);
    EXPECT_FLOAT_EQ(toss.position.z, 0.5f);

    FishingDefinesSpot hang({{"FISH", "small"}, {"HANG", "2.0"}}, tbVector3(6.0f, 10.0f, 0.0f));
    toss = FishingDefines::ComputeToss(&hang.spot, bomb, fisher, 1.0f, 0);
    EXPECT_FLOAT_EQ(toss.speedX, 0.0f) << "straight up";
    EXPECT_FLOAT_EQ(toss.hang, 2.0f);
    EXPECT_FLOAT_EQ(toss.targetHeight, 4.0f);
    EXPECT_NEAR(toss.position.x, 5.2f, 1e-5f);
}

int32 g_fishingDefinesMade = 0;
tbActor* FishingDefinesCountCatch(tbEnv*, tbSpawnPoint*, int32, const FishCatchLanding&, int32) {
    ++g_fishingDefinesMade;
    return nullptr;
}

TEST(FishingDefines, ACatchEmptiesItsSpotAndCountsFirstVisitsUpToTheCap) {
    const uint32 savedCounter = g_saveSlot.uFishingSpotsFished;
    const FishingHooks savedHooks = FishingHooks::Get();
    FishingHooks::Get().makeCatch = &FishingDefinesCountCatch;
    g_fishingDefinesMade = 0;
    AchievementLog achievements;
    g_saveSlot.uFishingSpotsFished = 3;
    f32 facing = 1.0f;
    for (int32 i = 0; i < 3; ++i) {
        FishingDefinesSpot once({{"FISH", "small"}}, tbVector3());
        once.spot.SetKeptValue(1, 1.0f);
        FishingDefines::CatchDef def;
        def.facing = &facing;
        FishingDefines::SpawnCatch(nullptr, &once.spot, def);
        EXPECT_FALSE(once.spot.GetFlag()) << "emptied";
        EXPECT_FALSE(once.spot.IsRemoved());
    }
    EXPECT_EQ(g_saveSlot.uFishingSpotsFished, 6u);
    EXPECT_EQ(achievements.Count(2), 1) << "at the fifth only";

    FishingDefinesSpot again({{"FISH", "small"}}, tbVector3());
    again.spot.SetKeptValue(1, 2.0f);
    FishingDefines::RecordCatch(&again.spot, 0);
    EXPECT_EQ(g_saveSlot.uFishingSpotsFished, 6u) << "a spot reached again does not count";

    FishingDefinesSpot health({{"FISH", "health"}}, tbVector3());
    FishingDefines::RecordCatch(&health.spot, FishingDefines::kCatch_Health);
    EXPECT_TRUE(health.spot.IsRemoved()) << "the health fish never comes back";
    EXPECT_EQ(health.spot.GetPersistMode(), FishingDefines::kPersist_Removed);

    g_saveSlot.uFishingSpotsFished = 255;
    FishingDefinesSpot capped({{"FISH", "small"}}, tbVector3());
    FishingDefines::RecordCatch(&capped.spot, 0);
    EXPECT_EQ(g_saveSlot.uFishingSpotsFished, 255u);

    FishingDefinesSpot none({{"FISH", "boot"}}, tbVector3());
    FishingDefines::CatchDef catchDef;
    catchDef.facing = &facing;
    catchDef.kind = FishingDefines::kCatch_None;
    FishingDefines::SpawnCatch(nullptr, &none.spot, catchDef);
    EXPECT_TRUE(none.spot.GetFlag()) << "no row, no catch, the spot stays stocked";
    EXPECT_EQ(g_fishingDefinesMade, 0) << "no screen, nothing made";

    g_saveSlot.uFishingSpotsFished = savedCounter;
    FishingHooks::Get() = savedHooks;
}

struct FishingDefinesShowerItem {
    int32 item, song;
    f32 speedX, speedY, height;
};
std::vector<FishingDefinesShowerItem> g_fishingDefinesShower;
int32 g_fishingDefinesReactions = 0;

TEST(FishingDefines, ThePondKingsShowerReplacesTheCatchAndBringsTheSongOnce) {
    // The kit installs the game's own hooks: ours go in after it.
    EnemyTestKit kit(false);
    const FishingHooks savedHooks = FishingHooks::Get();
    FishingHooks& hooks = FishingHooks::Get();
    hooks.makeCatch = &FishingDefinesCountCatch;
    hooks.pondEventStarted = [] { return true; };
    hooks.pondAwaitingCatch = [] { return true; };
    hooks.pondCatchReaction = [] { ++g_fishingDefinesReactions; };
    hooks.makeShowerItem = [](tbEnv*, tbSpawnPoint*, const FishShowerItem& item) -> tbActor* {
        g_fishingDefinesShower.push_back({item.itemId, item.song, item.landing.toss.speedX, item.landing.toss.speedY,
                                          item.landing.toss.targetHeight});
        return nullptr;
    };
    const struct {
        const char* name;
        bool songKnown, looseItem;
        int32 scrolls;
    } cases[] = {{"the first shower", false, false, 1},
                 {"a loose scroll about", false, true, 0},
                 {"the song known", true, false, 0}};
    for (const auto& c : cases) {
        g_fishingDefinesMade = g_fishingDefinesReactions = 0;
        g_fishingDefinesShower.clear();
        g_saveSlot.uSongScrollsCollected = c.songKnown ? (uint64(1) << 10) : 0;
        tbActor* loose = nullptr;
        if (c.looseItem) {
            loose = new tbActor(kit.ScreenEnv(), nullptr);
            loose->SetTypeKey(FishingDefines::kLooseItemTypeKey);
            kit.AddToScreen(loose);
        }
        f32 facing = 1.0f;
        FishingDefinesSpot spot({{"FISH", "small"}}, tbVector3());
        FishingDefines::CatchDef def;
        def.origin = tbVector3(0.0f, 8.0f, 0.0f);
        def.facing = &facing;
        FishingDefines::SpawnCatch(kit.ScreenEnv(), &spot.spot, def);
        EXPECT_EQ(g_fishingDefinesMade, 0) << c.name << ": no ordinary catch";
        int32 scrolls = 0, hearts = 0;
        for (const auto& item : g_fishingDefinesShower) {
            if (item.item == FishingDefines::kShowerSongItem) {
                ++scrolls;
                EXPECT_EQ(item.song, 10) << c.name;
            } else {
                ++hearts;
                EXPECT_EQ(item.item, FishingDefines::kShowerHeartItem) << c.name;
                EXPECT_LE(std::fabs(item.speedX), 15.0f) << c.name;
                EXPECT_GE(item.speedY, 20.0f) << c.name;
                EXPECT_LE(item.speedY, 50.0f) << c.name;
                EXPECT_GE(item.height, 6.0f) << c.name;
                EXPECT_LE(item.height, 13.0f) << c.name;
            }
        }
        EXPECT_EQ(scrolls, c.scrolls) << c.name;
        EXPECT_EQ(hearts, 18) << c.name;
        EXPECT_EQ(g_fishingDefinesReactions, 18) << c.name;
        EXPECT_FALSE(spot.spot.GetFlag()) << c.name << ": the spot is fished all the same";
        if (loose) loose->SetFlag(tbActor::kFlag_DestroyPending);
        kit.Frames(1);
    }
    // Outside his wait the catch is the ordinary one.
    hooks.pondAwaitingCatch = [] { return false; };
    g_fishingDefinesShower.clear();
    f32 facing = 1.0f;
    FishingDefinesSpot spot({{"FISH", "small"}}, tbVector3());
    FishingDefines::CatchDef catchDef;
    catchDef.facing = &facing;
    FishingDefines::SpawnCatch(kit.ScreenEnv(), &spot.spot, catchDef);
    EXPECT_EQ(g_fishingDefinesMade, 1);
    EXPECT_TRUE(g_fishingDefinesShower.empty());
    g_saveSlot.uSongScrollsCollected = 0;
    FishingHooks::Get() = savedHooks;
}

}  // namespace

}  // namespace FishingDefinesTests
