// The endless spawn zone: the wait and the doubled timer while a player stands in it, re-entry,
// the positions and facing of each side mode against the camera view, the mixed bubble zone
// with and without CAP, and CAP from level data.
#include <gtest/gtest.h>

#include <vector>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "minigames/EndlessSpawnZone.h"
#include "scene/tbActor.h"
#include "tbLogCapture.h"

namespace EndlessSpawnZoneTests {

struct Made {
    tbActor* actor;
    int32 type;
    tbVector3 position, scale;
};
std::vector<Made> g_made;

tbActor* MakeZoneProbe(const EntityCreateArgs& args) {
    auto* probe = new tbActor(args.GetEnv(), args.GetSpawnPoint());
    const EntityRequest& request = args.GetRequest();
    probe->SetPosition(request.position);
    g_made.push_back({probe, request.typeId, request.position, request.extents});
    return probe;
}

class EndlessSpawnZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_made.clear();
        tbRandom::Seed(9);
        for (const char* name : {"SineKnife", "BubbleEnemy", "BubbleFrog", "CrowBomber"}) {
            EntityFactory::RegisterClass(name, &MakeZoneProbe);
        }
        m_screen.Camera().SetViewSize(32.0f, 18.0f);
    }
    EndlessSpawnZone* Zone(const PlayerTestScreen::Properties& keys, int32 type = 10, f32 interval = 3.0f,
                           const tbVector3& at = tbVector3(0, 0, 0), const tbVector3& size = tbVector3(200, 200, 0)) {
        auto* zone = new EndlessSpawnZone(&m_screen.Env(), m_screen.MakePoint(keys), at, size, type, interval);
        m_screen.Env().AddActor(zone);
        return zone;
    }
    void View(tbVector3& low, tbVector3& high) {
        tbVector3 centre;
        m_screen.Camera().GetViewCentre(&centre);
        const tbVector3 half(16.0f, 9.0f, 0.0f);
        low = centre - half;
        high = centre + half;
    }
    /// The frames at which spawns happened in `frames` frames.
    std::vector<int32> SpawnFrames(int32 frames) {
        std::vector<int32> at;
        size_t seen = g_made.size();
        for (int32 f = 1; f <= frames; ++f) {
            m_screen.Frame();
            if (g_made.size() > seen) at.push_back(f);
            seen = g_made.size();
        }
        return at;
    }

    PlayerTestScreen m_screen;
};

TEST_F(EndlessSpawnZoneTest, APlayerInsideWaitsThenSpawnsAtOnceAndEveryHalfInterval) {
    m_screen.AddFloor(1000.0f);
    TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(0, 0, 0));
    EndlessSpawnZone* zone =
        Zone({{"WAITTIME", "2"}, {"SPAWNTIME", "3"}}, 10, 3.0f, tbVector3(0, 0, 0), tbVector3(40, 40, 0));
    EXPECT_EQ(zone->GetActivation(), EndlessSpawnZone::kBy_Players);
    const std::vector<int32> at = SpawnFrames(60 * 5 + 12);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 121, 2) << "nothing for 2 s of active time, then at once";
    EXPECT_NEAR(at[1] - at[0], 90, 2) << "then every 1.5 s";
    EXPECT_NEAR(at[2] - at[1], 90, 2);
    EXPECT_EQ(zone->GetSpawned(), 3);

    hero->SetPosition(tbVector3(6, 1, 0), false);
    m_screen.Frame();
    EXPECT_EQ(zone->GetActiveTime(), 0.0f) << "leaving resets the active time, so the wait applies again";
    EXPECT_TRUE(SpawnFrames(60 * 4).empty());
    EXPECT_GE(zone->GetTimer(), 3.0f) << "the timer filled meanwhile: the first spawn after the wait comes at once";
}

TEST_F(EndlessSpawnZoneTest, EachSideModePlacesAgainstTheView) {
    tbVector3 low, high;
    View(low, high);
    struct Case {
        PlayerTestScreen::Properties keys;
        int32 side;
    };
    const std::vector<Case> cases = {
        {{{"SPAWNBYROOM", "1"}}, 1},
        {{{"SPAWNBYROOM", "1"}, {"SPAWNFROM", "LEFT"}}, 0},
        {{{"SPAWNBYROOM", "1"}, {"SPAWNFROM", "TOP"}}, 3},
        {{{"SPAWNBYROOM", "1"}, {"SPAWNFROM", "BOTTOM"}}, 4},
        {{{"SPAWNBYROOM", "1"}, {"SPAWNFROM", "UP"}}, 1},
    };
    const tbVector3 zoneAt(2, 0, 0), zoneSize(100, 40, 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        g_made.clear();
        EndlessSpawnZone* zone = Zone(cases[i].keys, 10, 3.0f, zoneAt, zoneSize);
        EXPECT_EQ(zone->GetSide(), cases[i].side) << i;
        ASSERT_NE(zone->SpawnOne(), nullptr) << i;
        const Made& m = g_made.back();
        switch (cases[i].side) {
            case 0:
                EXPECT_FLOAT_EQ(m.position.x, low.x - 1.0f) << i;
                EXPECT_EQ(m.scale.x, 1.0f) << "faces right, into the view";
                break;
            case 1:
                EXPECT_FLOAT_EQ(m.position.x, high.x + 1.0f) << i;
                EXPECT_EQ(m.scale.x, -1.0f) << i;
                EXPECT_GE(m.position.y, low.y + 4.0f);
                EXPECT_LE(m.position.y, high.y - 4.0f);
                break;
            case 3:
                EXPECT_FLOAT_EQ(m.position.y, low.y + 20.8f) << i;
                EXPECT_GE(m.position.x, 2.0f - 5.0f);
                EXPECT_LE(m.position.x, 2.0f + 5.0f);
                break;
            case 4: EXPECT_FLOAT_EQ(m.position.y, low.y - 1.6f) << i; break;
        }
        EXPECT_EQ(m.actor->GetSpawnPoint(), nullptr);
        zone->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }

    // Along the bottom: the left strip (PERC 1) or the right one (PERC 0) of the reach.
    for (const char* share : {"1", "0"}) {
        g_made.clear();
        EndlessSpawnZone* zone = Zone({{"SPAWNBYROOM", "1"}, {"PERC_SIDE", "1"}, {"PERC", share}}, 351, 2.5f,
                                      tbVector3(0, -5, 0), tbVector3(1000, 20, 0));
        EXPECT_EQ(zone->GetEntityCap(), 4);
        EXPECT_EQ(zone->GetSide(), EndlessSpawnZone::kSide_Near);
        EntityFactory::RegisterClass("VevavuzuFishEnemy", &MakeZoneProbe);
        ASSERT_NE(zone->SpawnOne(), nullptr);
        const tbVector3 p = g_made.back().position;
        EXPECT_FLOAT_EQ(p.y, -5.0f - 1.0f + 1.6f) << "1.6 above the zone's bottom";
        // The reach is the view widened by 3.2 a side; a strip is a fifth of it.
        const f32 from = low.x - 3.2f, to = high.x + 3.2f, strip = 0.2f * (to - from);
        if (share[0] == '1') {
            EXPECT_GE(p.x, from);
            EXPECT_LE(p.x, from + strip);
        } else {
            EXPECT_GE(p.x, to - strip);
            EXPECT_LE(p.x, to);
        }
    }

    // Both edges: each spawn flips the side and faces inward.
    g_made.clear();
    EndlessSpawnZone* both = Zone({{"SPAWNBYROOM", "1"}, {"SPAWNFROM", "BOTH"}, {"RAND", "4"}});
    int32 lefts = 0, rights = 0;
    for (int32 i = 0; i < 20; ++i) both->SpawnOne();
    for (const Made& m : g_made) {
        if (m.position.x < low.x) {
            ++lefts;
            EXPECT_EQ(m.scale.x, 1.0f);
        } else {
            ++rights;
            EXPECT_EQ(m.scale.x, -1.0f);
        }
    }
    EXPECT_GT(lefts, 0);
    EXPECT_GT(rights, 0);
}

TEST_F(EndlessSpawnZoneTest, TheMixedZoneSendsAFrogOnlyUnderItsCapAndBubblesBetween) {
    EndlessSpawnZone* zone = Zone({{"SPAWNBYROOM", "1"}, {"CAP", "1"}, {"SPAWNTIME", "0.5"}}, 355, 3.0f);
    SpawnFrames(60 * 8);
    std::vector<int32> frogs;
    for (size_t i = 0; i < g_made.size(); ++i) {
        if (g_made[i].type == EndlessSpawnZone::kFrogType) frogs.push_back(int32(i));
    }
    ASSERT_EQ(frogs.size(), 1u) << "one frog while it lives";
    EXPECT_GT(frogs[0], 0) << "the first spawns are bubbles while the alternate timer runs";
    EXPECT_EQ(zone->GetTrackedCount(), 1);
    g_made[size_t(frogs[0])].actor->SetFlag(tbActor::kFlag_DestroyPending);
    const size_t before = g_made.size();
    SpawnFrames(60 * 2);
    bool another = false;
    for (size_t i = before; i < g_made.size(); ++i) another = another || g_made[i].type == EndlessSpawnZone::kFrogType;
    EXPECT_TRUE(another) << "a new frog once the tracked one is gone";

    g_made.clear();
    Zone({{"SPAWNBYROOM", "1"}, {"SPAWNTIME", "0.5"}}, 355, 3.0f);
    zone->SetFlag(tbActor::kFlag_DestroyPending);
    SpawnFrames(60 * 8);
    ASSERT_FALSE(g_made.empty());
    for (const Made& m : g_made) EXPECT_EQ(m.type, EndlessSpawnZone::kBubbleType) << "without CAP only bubbles";
}

TEST_F(EndlessSpawnZoneTest, LevelDataCapIsKeptBelowTheTable) {
    tbLogCapture log;
    EXPECT_EQ(Zone({{"CAP", "40"}})->GetEntityCap(), 15);
    EXPECT_TRUE(log.Contains("CAP 40 is outside 0 to 15"));
    EndlessSpawnZone* zone = Zone({{"PLAYER_ZONE", "nowhere"}, {"SPAWNBYROOM", "1"}});
    EXPECT_FALSE(zone->UsesPlayerZone()) << "a missing marker keeps the zone's own box";
    EXPECT_TRUE(log.Contains("no marker \"nowhere\""));
}

TEST_F(EndlessSpawnZoneTest, KnivesHoldWhileAHeroRidesARopeAndOtherZonesGoOn) {
    EndlessSpawnZone* knives = Zone({{"SPAWNBYROOM", ""}, {"SPAWNTIME", "1"}}, 10, 1.0f);
    EndlessSpawnZone* crows = Zone({{"SPAWNBYROOM", ""}, {"SPAWNTIME", "1"}}, 96, 1.0f);
    m_screen.Env().SetRopeRide(true);
    for (int32 i = 0; i < 60 * 3; ++i) m_screen.Frame();
    EXPECT_EQ(knives->GetSpawned(), 0) << "no knife comes at a hero on a rope";
    EXPECT_GT(crows->GetSpawned(), 0) << "the ride holds the knives only";
    m_screen.Env().SetRopeRide(false);
    for (int32 i = 0; i < 60 * 3; ++i) m_screen.Frame();
    EXPECT_GT(knives->GetSpawned(), 0) << "the knives come again once the ride is over";
}

}  // namespace EndlessSpawnZoneTests
