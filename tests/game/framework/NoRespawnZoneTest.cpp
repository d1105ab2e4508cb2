// The no-respawn zones: the overlap test with its shared edges, no zone list without zones,
// and the list going with its last zone.
#include <gtest/gtest.h>

#include <memory>

#include "framework/NoRespawnZone.h"

namespace NoRespawnZoneTests {

namespace {

TEST(NoRespawnZone, BoxesTouchingAZoneEvenAtAnEdgeAreRefused) {
    EXPECT_FALSE(NoRespawnZone::HasZoneList());
    EXPECT_FALSE(NoRespawnZone::Overlaps(tbShape(tbVector3(), 100, 100, 100)));
    // 40 x 20 pixels: 4 x 2 units around (10, 0).
    auto pit = std::make_unique<NoRespawnZone>(nullptr, nullptr, tbVector3(10, 0, 0), tbVector3(-40, 20, 0));
    EXPECT_EQ(pit->GetBox().GetHalfExtentsRef(), tbVector3(2, 1, 0));
    EXPECT_EQ(pit->GetTypeKey(), NoRespawnZone::kTypeKey);
    EXPECT_EQ(pit->GetCullMode(), 2);
    auto far = std::make_unique<NoRespawnZone>(nullptr, nullptr, tbVector3(100, 0, 0), tbVector3(20, 20, 0));
    const struct {
        const char* what;
        tbVector3 centre;
        bool refused;
    } cases[] = {
        {"inside", {10, 0, 0}, true},
        {"sharing the left edge", {7.5f, 0, 0}, true},
        {"sharing the top edge", {10, 1.5f, 0}, true},
        {"just clear of the left edge", {7.49f, 0, 0}, false},
        {"in the second zone", {100, 0.5f, 0}, true},
        {"between them", {50, 0, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NoRespawnZone::Overlaps(tbShape(c.centre, 0.5f, 0.5f, 0.5f)), c.refused) << c.what;
    }
    pit.reset();
    EXPECT_TRUE(NoRespawnZone::HasZoneList());
    EXPECT_FALSE(NoRespawnZone::Overlaps(tbShape(tbVector3(10, 0, 0), 0.5f, 0.5f, 0.5f)));
    far.reset();
    EXPECT_FALSE(NoRespawnZone::HasZoneList());
}

}  // namespace

}  // namespace NoRespawnZoneTests
