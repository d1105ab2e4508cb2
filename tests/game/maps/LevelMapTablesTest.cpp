// The shared map tables: their names are hashed once with the name seed, every reader of the
// level maps finds the same rows, and the rows hold what the maps expect of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/tbHash.h"
#include "maps/LevelMapTables.h"
#include "maps/ZovaMapNodes.h"

namespace LevelMapTablesTests {

namespace {

namespace T = LevelMapTables;

uint32 Lookup3(const char* name) { return name ? tbHash::hashlittle(name, std::strlen(name), kNameHashSeed) : 0u; }

TEST(LevelMapTablesTest, EveryNameIsHashedOnceWithTheNameSeed) {
    const T::HashedTables& h = T::GetHashed();
    EXPECT_EQ(&h, &T::GetHashed()) << "one definition for every reader";
    for (int32 i = 0; i < T::kMilestoneCount; ++i) EXPECT_EQ(h.milestones[i], Lookup3(T::kMilestones[i].name)) << i;
    for (int32 i = 0; i < T::kExitLinkCount; ++i) {
        EXPECT_EQ(h.exitNodes[i], Lookup3(T::kMapExitLinks[i].exitNode)) << i;
        EXPECT_EQ(h.arrivalNodes[i], Lookup3(T::kMapExitLinks[i].destinationNode)) << i;
    }
    for (int32 a = 0; a < T::kAreaCount; ++a) {
        char name[16];
        std::snprintf(name, sizeof(name), "airship_%i", a);
        EXPECT_EQ(h.airshipNodes[a], Lookup3(name));
        EXPECT_EQ(h.startNodes[a], Lookup3(T::kMapStartNodes[a]));
        for (int32 c = 0; c < 2; ++c) {
            std::snprintf(name, sizeof(name), "%i_cloudcover_%i", a, c * 2);
            EXPECT_EQ(h.cloudCovers[a][c], Lookup3(name)) << name;
        }
        EXPECT_EQ(h.cloudCovers[a][2], 0u) << "the empty entry";
        std::snprintf(name, sizeof(name), "%i_cloudcover", a);
        EXPECT_STREQ(T::kMapAreaLayers[a].cloudLayer, name);
        EXPECT_EQ(T::kMapAreaLayers[a].visible, 1u);
        EXPECT_EQ(T::kMapAreaLayers[a].words[2], a == 0 ? 0x8000000u : 0u);
    }
    EXPECT_EQ(h.areaLayers[1][0], 0u) << "area 1 has no layers of its own";
    EXPECT_EQ(h.areaLayers[2][1], Lookup3("paths2_0"));
    EXPECT_EQ(T::kMapAreaLayers[2].coverLayer, nullptr);
}

TEST(LevelMapTablesTest, TheMapsReadTheSharedRows) {
    for (int32 w = 0; w < ZovaMapNodes::kWorldCount; ++w) {
        EXPECT_STREQ(ZovaMapNodes::kStartNodes[w], T::kMapStartNodes[w]) << "the king's start nodes";
    }
    // Exit link 0 links area 0 to itself under the same placeholder name.
    EXPECT_EQ(T::GetHashed().exitNodes[0], T::GetHashed().arrivalNodes[0]);
    EXPECT_EQ(T::FindExitLink(Lookup3("_____")), 0);
    EXPECT_EQ(T::FindArrivalLink(Lookup3("_____")), 0);
    EXPECT_EQ(T::FindArrivalLink(Lookup3("3_start")), 3);
    EXPECT_EQ(T::FindArrivalLink(Lookup3("5_start")), -1);
    EXPECT_EQ(T::FindMilestone(Lookup3("milestone_9")), -1) << "a missing milestone reads as locked";
    EXPECT_EQ(T::kMilestones[5].requiredLow, 0x7ffu);
    EXPECT_EQ(T::kMilestones[6].flagLow, 0x40000u);
}

}  // namespace

}  // namespace LevelMapTablesTests
