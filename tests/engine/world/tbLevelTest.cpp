// Levels made by our writer, read back: records, properties, bodies by layer and variant,
// camera rooms, splines, and damaged files refused whole.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>

#include "anim/tbSplineFormat.h"
#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnRecord.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "tbSplineWriter.h"
#include "tbTempFolder.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"
#include "world/tbLevelFormat.h"

namespace tbLevelTests {

namespace {

using Shape = tbLevelWriter::Shape;

tbLevelWriter SampleLevel() {
    tbLevelWriter w;
    w.AddProperty("Music", "forest");
    w.AddProperty("Flag", "true");
    tbLevelWriter::SpawnPoint depth;
    depth.name = "deep";
    depth.x = 100.0f;
    depth.y = 50.0f;
    depth.flags = tbSpawnRecord::kFlag_YIsDepth;
    depth.type = 7;
    depth.properties = {{"TYPE", "big"}};
    w.AddSpawnPoint(depth);
    tbLevelWriter::SpawnPoint marker;
    marker.name = "entry";
    marker.x = 30.0f;
    marker.y = 20.0f;
    w.AddMarker(marker);

    w.AddCollisionLayer({"ground", 0x1, 0x2, {{0, 200, 400, 40, 0x6, 0}, {400, 200, 100, 40, 0, 0}}});
    w.AddCollisionLayer({"empty", 0x2, 0x2, {}});
    w.AddCollisionLayer({"onlyTwo", 0x4, 0x2 | 0x20, {{0, 0, 10, 10, 0, 0}}});
    w.AddCollisionLayer({"oneAndTwo", 0x8, 0x2 | 0x10 | 0x20, {{0, 0, 10, 10, 0, 0}}});
    w.AddCollisionLayer({"lift", 0x10, 0x3, {{40, 40, 20, 10, 0, 0}}});
    w.AddCollisionLayer({"ghost", 0x20, 0x2 | 0x8, {{0, 0, 10, 10, 0, 0}}});
    w.AddCollisionLayer({"rooms", 0, 0x4, {{0, 0, 405, 236, 0, 5}, {405, 0, 420, 240, 0, 6}}});
    w.AddVariantLayer("always", 0x2);
    w.AddVariantLayer("second", 0x8);
    w.AddSpline(tbSplineWriter::Build("path", {tbSplineWriter::Line({0, 0, 0}, {10, 0, 0})}));
    return w;
}

class tbLevelTest : public ::testing::Test {
protected:
    tbLevelTest() : world(tbVector3(0.0f, -32.0f, 0.0f)) { env.SetGameCamera(&camera); }
    bool Write(const tbLevelWriter& w, const char* name = "level.lvb") {
        folder.WriteFile(name, w.Build());
        return true;
    }

    tbTempFolder folder;
    tbPhysicsWorldComponent world;
    tbGameCamera camera;
    tbEnv env;
};

TEST_F(tbLevelTest, RecordsPropertiesAndSplinesReadBack) {
    Write(SampleLevel());
    tbLevel level(&env);
    level.SetVariant(1);
    ASSERT_TRUE(level.Load("level.lvb", &world));

    ASSERT_EQ(1u, level.GetSpawnPointCount());
    ASSERT_EQ(1u, level.GetMarkerCount());
    const tbSpawnRecord* deep = *level.GetSpawnRecords().Get(0);
    EXPECT_FLOAT_EQ(10.0f, deep->m_x);
    EXPECT_FLOAT_EQ(-5.0f, deep->m_y);
    EXPECT_EQ(7u, deep->m_type);
    ASSERT_EQ(1u, deep->m_propertyCount);
    EXPECT_STREQ("big", deep->m_properties[0].m_text);
    EXPECT_EQ(tbHash::HashString("entry"), (*level.GetSpawnRecords().Get(1))->m_nameHash);

    EXPECT_STREQ("forest", level.GetMusic());
    EXPECT_FALSE(level.HasMusicTheme());
    ASSERT_NE(nullptr, level.GetPropertyList());
    EXPECT_FALSE(level.GetPropertyList()->GetBool("Flag"));  // only "TRUE" is true
    EXPECT_STREQ("big", level.GetPropertyList()->GetString("TYPE"));

    ASSERT_EQ(1u, level.GetSplineCount());
    ASSERT_NE(nullptr, level.FindSpline("path"));
    EXPECT_FLOAT_EQ(10.0f, level.FindSpline("path")->GetLength());
    EXPECT_EQ(nullptr, level.FindSpline("pat"));
    ASSERT_EQ(1u, level.GetVariantLayerCount());
    EXPECT_EQ(tbHash::HashString("always"), level.GetVariantLayers()[0]);
}

TEST_F(tbLevelTest, BodiesFollowLayerFlagsAndVariants) {
    Write(SampleLevel());
    tbLevel level(&env);
    level.SetVariant(1);
    ASSERT_TRUE(level.Load("level.lvb", &world));

    // "empty" has no shapes and reserves nothing; "rooms" makes no bodies.
    EXPECT_EQ(5u, level.GetCollisionLayerCount());
    EXPECT_EQ(-1, level.FindLayerIndex("empty"));
    EXPECT_EQ(-1, level.FindLayerIndex("rooms"));

    const int32 ground = level.FindLayerIndex("ground");
    ASSERT_EQ(0, ground);
    ASSERT_EQ(2u, level.GetLayerBodyCount(ground));
    tbPhysicsComponentBox2D* body = level.GetLayerBodies(ground)[0];
    EXPECT_NEAR(20.0f, body->GetPosition().x, 1e-4f);
    EXPECT_NEAR(-22.0f, body->GetPosition().y, 1e-4f);
    EXPECT_EQ(0x1u, body->GetCategoryBits());
    // Shape flag bits 1 and 2 become collision flag bits 11 and 12.
    EXPECT_EQ(uint64(0x1800), body->GetCollisionFlags());
    EXPECT_EQ(uint64(0), level.GetLayerBodies(ground)[1]->GetCollisionFlags());

    // A variant-2 layer reserves its slot in variant 1 but has no bodies; one naming two
    // variants is never active.
    EXPECT_EQ(1, level.FindLayerIndex("onlyTwo"));
    EXPECT_EQ(0u, level.GetLayerBodyCount(1));
    EXPECT_EQ(0u, level.GetLayerBodyCount(level.FindLayerIndex("oneAndTwo")));

    const int32 lift = level.FindLayerIndex("lift");
    EXPECT_EQ(0x1010u, level.GetLayerCategory(lift));
    ASSERT_EQ(1u, level.GetLayerBodyCount(lift));
    tbPhysicsComponentBox2D* liftBody = level.GetLayerBodies(lift)[0];
    ASSERT_TRUE(tbPhysicsCharacterBox2D::IsCharacter(liftBody));
    EXPECT_FALSE(static_cast<tbPhysicsCharacterBox2D*>(liftBody)->IsInManager());
    EXPECT_EQ(1, static_cast<tbPhysicsCharacterBox2D*>(liftBody)->m_pusher);
    EXPECT_EQ(0x1010u, liftBody->GetCategoryBits());

    EXPECT_EQ(0u, level.GetLayerBodies(level.FindLayerIndex("ghost"))[0]->GetCategoryBits());

    tbLevel second(&env);
    second.SetVariant(2);
    ASSERT_TRUE(second.Load("level.lvb", &world));
    EXPECT_EQ(1u, second.GetLayerBodyCount(second.FindLayerIndex("onlyTwo")));
    ASSERT_EQ(2u, second.GetVariantLayerCount());
}

TEST_F(tbLevelTest, RoomsTheSizeOfTheScreenSnapToIt) {
    Write(SampleLevel());
    tbLevel level(&env);
    ASSERT_TRUE(level.Load("level.lvb", &world));
    ASSERT_EQ(2u, camera.GetRoomCount());
    const tbShape& snapped = camera.GetRoom(0)->m_box;
    EXPECT_FLOAT_EQ(20.0f, snapped.GetHalfExtentsRef().x);
    EXPECT_FLOAT_EQ(12.0f, snapped.GetHalfExtentsRef().y);
    EXPECT_FLOAT_EQ(20.25f, snapped.GetCenterRef().x);
    EXPECT_EQ(5u, camera.GetRoom(0)->m_id);
    EXPECT_FLOAT_EQ(21.0f, camera.GetRoom(1)->m_box.GetHalfExtentsRef().x);
    EXPECT_FLOAT_EQ(12.0f, camera.GetRoom(1)->m_box.GetHalfExtentsRef().y);
}

TEST_F(tbLevelTest, ReloadAndClearLeaveNoBodiesBehind) {
    Write(SampleLevel());
    tbLevel level(&env);
    ASSERT_TRUE(level.Load("level.lvb", &world));
    const int32 bodies = world.GetWorld()->GetBodyCount();
    ASSERT_TRUE(level.Load("level.lvb", &world));
    EXPECT_EQ(bodies, world.GetWorld()->GetBodyCount());
    level.Clear();
    EXPECT_EQ(0, world.GetWorld()->GetBodyCount());
    EXPECT_EQ(0u, level.GetSpawnPointCount());
    EXPECT_EQ(0, tbLevelFormat::GetCache().GetLiveCount());
}

TEST_F(tbLevelTest, RunTimeBoxesAreOwnedStaticBodies) {
    tbLevel level(&env);
    level.Load("missing.lvb", &world);
    tbPhysicsComponentBox2D* box = level.AddCollisionShape(nullptr, tbShape(tbVector3(1, 2, 0), 1, 1, 0), 0);
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(box->IsStatic());
    EXPECT_EQ(0x10001u, box->GetCategoryBits());
    EXPECT_EQ(box->GetOwner(), &level);
}

/// Offsets of header fields and of the first spawn record, for damaging a good file.
struct Damage {
    const char* what;
    void (*apply)(std::vector<uint8>& file);
    bool afterWriting = false;
};

TEST_F(tbLevelTest, DamagedFilesAreRefusedWhole) {
    const Damage cases[] = {
        {"cut inside the header", [](std::vector<uint8>& f) { f.resize(0x40); }},
        {"spawn table past the end", [](std::vector<uint8>& f) { tbBytes::WriteU32(&f[0x10], 1000); }},
        {"property text outside the pool",
         [](std::vector<uint8>& f) {
             const uint32 props = tbBytes::ReadU32(&f[0x48]);
             tbBytes::WriteU32(&f[props + 4], 0xFFFF);
         }},
        {"record properties past the table",
         [](std::vector<uint8>& f) {
             const uint32 spawns = tbBytes::ReadU32(&f[0x18]);
             tbBytes::WriteU32(&f[spawns + 0x28], 50);
         }},
        {"layer shapes past the end",
         [](std::vector<uint8>& f) {
             const uint32 layers = tbBytes::ReadU32(&f[0x28]);
             tbBytes::WriteU32(&f[layers + 16], 0x10000000);
         }},
        {"spline offsets out of order",
         [](std::vector<uint8>& f) {
             const uint32 table = tbBytes::ReadU32(&f[0x58]);
             tbBytes::WriteU32(&f[table + 8], 4);
         }},
        {"a byte flipped", [](std::vector<uint8>& f) { f[f.size() - 2] ^= 4; }, true},
        {"zeroed", [](std::vector<uint8>& f) { std::fill(f.begin(), f.end(), 0); }, true},
        {"empty", [](std::vector<uint8>& f) { f.clear(); }, true},
    };
    for (const Damage& c : cases) {
        std::vector<uint8> file = SampleLevel().Build();
        c.apply(file);
        // A level a tool wrote wrong carries a good mark; one changed after its writing does
        // not match its check.
        if (!c.afterWriting) tbLevelFormat::kMark.Sign(file.data(), uint32(file.size()));
        folder.WriteFile("bad.lvb", file);
        tbLogCapture log;
        tbLevel level(&env);
        EXPECT_FALSE(level.Load("bad.lvb", &world)) << c.what;
        EXPECT_EQ(0u, level.GetSpawnPointCount()) << c.what;
        EXPECT_EQ(0u, level.GetCollisionLayerCount()) << c.what;
        EXPECT_TRUE(log.Contains("\"bad.lvb\" is not a usable level file: ")) << c.what << ": " << log.Text();
    }
}

TEST(tbPropertyListTest, FirstMatchWinsAndConversionsFollowTheCLibrary) {
    const tbProperty entries[] = {{tbHash::HashString("n"), "12abc"},
                                  {tbHash::HashString("n"), "5"},
                                  {tbHash::HashString("s"), "abc"},
                                  {tbHash::HashString("t"), "TRUE"},
                                  {tbHash::HashString("f"), "2.5"}};
    tbPropertyList list(entries, 5);
    EXPECT_EQ(12, list.GetInt("n"));
    EXPECT_EQ(0, list.GetInt("s"));
    EXPECT_EQ(0, list.GetInt("missing"));
    EXPECT_TRUE(list.GetBool("t"));
    EXPECT_FALSE(list.GetBool("s"));
    EXPECT_FLOAT_EQ(2.5f, list.GetFloat("f"));
    EXPECT_EQ(nullptr, list.GetString("missing"));
    EXPECT_TRUE(list.Has("s"));
}

}  // namespace

}  // namespace tbLevelTests
