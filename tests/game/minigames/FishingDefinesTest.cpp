// The catch a fishing spot's keys select.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/tbHash.h"
#include "framework/SaveManager.h"
#include "minigames/FishingDefines.h"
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
        spot.Init(nullptr, tbVector3(), tbVector3(), 0.0f, 104, 0, 0, props.data(), uint32(props.size()), 0);
        g_saveSlot.uPlayerType = c.hero;
        EXPECT_EQ(FishingDefines::GetCatchKind(&spot), c.kind) << (c.keys.empty() ? "none" : c.keys[0].second);
    }
    g_saveSlot.uPlayerType = 0;
    EXPECT_EQ(FishingDefines::GetCatchKind(nullptr), FishingDefines::kCatch_None);
    EXPECT_STREQ(FishingDefines::GetCatchDef(14)->name, "devoveCoin");
    EXPECT_EQ(FishingDefines::GetCatchDef(16), nullptr);
}

}  // namespace

}  // namespace FishingDefinesTests
