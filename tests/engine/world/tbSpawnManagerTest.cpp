// Spawn points turning into actors through a stand-in entity factory as the camera moves,
// and coming back or not by their persist modes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/tbHash.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbActor.h"
#include "scene/tbEntityFactory.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbSpawnRecord.h"
#include "tbLevelWriter.h"
#include "tbTempFolder.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace tbSpawnManagerTests {

namespace {

struct FactoryLog {
    std::vector<uint32> types;
    std::vector<tbVector3> positions;
};
FactoryLog* g_log = nullptr;
constexpr uint32 kRemovesItself = 7;
constexpr uint32 kReleasesItsPoint = 8;

tbActor* TestFactory(const tbEntitySpawn& spawn) {
    if (spawn.type == 0) return nullptr;
    if (g_log) {
        g_log->types.push_back(spawn.type);
        g_log->positions.push_back(spawn.position);
    }
    tbActor* actor = new tbActor(spawn.env, spawn.point);
    actor->SetPosition(spawn.position);
    // Type 7 removes itself as it is built, as an NPC whose appear rule fails does; type 8 lets
    // go of its point for good as it is built and lives on, as a bomb lit from the start does.
    if (spawn.type == kRemovesItself) actor->Destroy();
    if (spawn.type == kReleasesItsPoint && spawn.point) {
        spawn.point->MarkRemoved();
        actor->ClearSpawnPoint();
    }
    return actor;
}

class tbSpawnManagerTest : public ::testing::Test {
protected:
    tbSpawnManagerTest() : manager(new tbSpawnManager(&env)) {
        tbEntityFactory::SetCreateFunction(TestFactory);
        g_log = &log;
        env.SetGameCamera(&camera);
        env.AddComponent(manager, true);
        camera.SetBoundsOverride(tbShape(tbVector3(), 20.0f, 12.0f, 10.0f));
        LookAt(0.0f, 0.0f);
    }
    ~tbSpawnManagerTest() override {
        g_log = nullptr;
        tbEntityFactory::SetCreateFunction(nullptr);
    }
    void LookAt(f32 x, f32 y) {
        camera.SetPosition(tbVector3(x, y, 0.0f));
        camera.Update(0.0f);
    }
    tbSpawnPoint* Add(f32 x, f32 y, uint32 mode, uint32 type = 1, const tbProperty* props = nullptr, uint32 count = 0) {
        return manager->AddSpawnPoint(tbSpawnPointDef(type)
                                          .At(tbVector3(x, y, 0.0f))
                                          .Persist(mode)
                                          .Properties(props, count)
                                          .Name(tbHash::HashString("p")));
    }
    /// The screen culls the point's actor (it left the screen).
    void Cull(tbSpawnPoint* p) {
        ASSERT_NE(nullptr, p->GetSpawnedActor());
        p->GetSpawnedActor()->Destroy();
        env.GetRootActor()->DeleteDestroyedChildren();
    }
    uint32 ActorCount() const { return uint32(env.GetRootActor()->GetChildren().GetSize()); }

    FactoryLog log;
    tbGameCamera camera;
    tbEnv env;
    tbSpawnManager* manager;
};

TEST_F(tbSpawnManagerTest, RoomBoxIsTheOverrideGrownByFourTenths) {
    // Points without extents are tested 0.8 higher, so y = -0.8 tests at 0.
    tbSpawnPoint* in = Add(20.4f, -0.8f, 4);
    tbSpawnPoint* out = Add(20.41f, -0.8f, 4);
    manager->Update(0.0f);
    EXPECT_TRUE(in->IsSpawned());
    EXPECT_FALSE(out->IsSpawned());
    ASSERT_EQ(1u, ActorCount());
    // The factory gets the record position, without the lift.
    EXPECT_FLOAT_EQ(-0.8f, log.positions[0].y);
    EXPECT_EQ(1, in->GetSpawnedActor()->GetTypeKey());
    EXPECT_EQ(in, in->GetSpawnedActor()->GetSpawnPoint());
}

TEST_F(tbSpawnManagerTest, AnActorThatRemovesItselfAsItIsBuiltIsNotKeptByItsPoint) {
    tbSpawnPoint* p = Add(0.0f, 0.0f, 1, kRemovesItself);
    manager->Update(0.0f);
    ASSERT_EQ(1u, ActorCount());
    EXPECT_EQ(nullptr, p->GetSpawnedActor());
    EXPECT_EQ(uint32(tbSpawnPoint::kState_Culled), p->GetState());
    // The screen's sweep deletes it; freeing the point afterwards reads nothing of it.
    env.GetRootActor()->DeleteDestroyedChildren();
    EXPECT_EQ(0u, ActorCount());
    EXPECT_EQ(nullptr, p->GetSpawnedActor());
}

TEST_F(tbSpawnManagerTest, AnActorThatReleasesItsPointAsItIsBuiltIsNotKeptByIt) {
    tbSpawnPoint* p = Add(0.0f, 0.0f, 1, kReleasesItsPoint);
    manager->Update(0.0f);
    ASSERT_EQ(1u, ActorCount());
    EXPECT_EQ(nullptr, p->GetSpawnedActor()) << "the point would name the actor after it is gone";
    EXPECT_EQ(uint32(tbSpawnPoint::kState_Removed), p->GetState());
}

TEST_F(tbSpawnManagerTest, PointsSpawnAndComeBackAsTheCameraMoves) {
    camera.SetBoundsOverride(tbShape(tbVector3(), 1000.0f, 12.0f, 10.0f));
    tbSpawnPoint* p = Add(30.0f, 0.0f, 1);
    manager->Update(0.0f);
    EXPECT_FALSE(p->IsSpawned()) << "outside the spawn box (22 wide)";
    LookAt(10.0f, 0.0f);
    manager->Update(0.0f);
    ASSERT_TRUE(p->IsSpawned());
    Cull(p);
    EXPECT_EQ(uint32(tbSpawnPoint::kState_Culled), p->GetState());
    // Inside the keep box a culled point stays culled...
    manager->Update(0.0f);
    EXPECT_EQ(uint32(tbSpawnPoint::kState_Culled), p->GetState());
    // ...beyond it (27 wide) it re-arms, and spawns again once the camera returns.
    LookAt(-20.0f, 0.0f);
    manager->Update(0.0f);
    EXPECT_EQ(uint32(tbSpawnPoint::kState_Waiting), p->GetState());
    LookAt(10.0f, 0.0f);
    manager->Update(0.0f);
    EXPECT_TRUE(p->IsSpawned());
    EXPECT_EQ(2u, log.types.size());
}

TEST_F(tbSpawnManagerTest, TheActivationOffsetMovesOnlyTheSpawnBox) {
    camera.SetBoundsOverride(tbShape(tbVector3(), 1000.0f, 1000.0f, 10.0f));
    manager->Update(0.0f);
    const f32 half = manager->GetSpawnBox().GetHalfExtentsRef().y;
    // Just below the spawn box: it spawns only once the box is moved down to it.
    tbSpawnPoint* low = Add(0.0f, -half - 2.0f - 0.8f, 1);
    manager->Update(0.0f);
    EXPECT_FALSE(low->IsSpawned());
    manager->SetActivationOffset(tbVector3(0.0f, -4.8f, 0.0f));
    manager->Update(0.0f);
    EXPECT_TRUE(low->IsSpawned());
    EXPECT_FLOAT_EQ(manager->GetSpawnBox().GetCenterRef().y, -4.8f);
    manager->SetActivationOffset(tbVector3());
    manager->Update(0.0f);
    EXPECT_FLOAT_EQ(manager->GetSpawnBox().GetCenterRef().y, 0.0f);
}

TEST_F(tbSpawnManagerTest, PersistModesDecideWhatComesBack) {
    struct Case {
        uint32 mode;
        bool culledBackAtOnce;
        bool removedBackAtOnce;
    };
    const Case cases[] = {{4, true, true},   {5, true, true},   {7, true, false},  {12, true, false},
                          {2, false, false}, {3, false, false}, {1, false, false}, {11, false, false}};
    for (const Case& c : cases) {
        tbSpawnPoint* p = Add(0.0f, 0.0f, c.mode);
        p->SetState(tbSpawnPoint::kState_Culled);
        manager->Update(0.0f);
        // Re-armed points that are in range spawn on the next update, not this one.
        EXPECT_EQ(c.culledBackAtOnce, p->GetState() == tbSpawnPoint::kState_Waiting) << "mode " << c.mode;
        p->MarkRemoved();
        manager->Update(0.0f);
        EXPECT_EQ(c.removedBackAtOnce, p->GetState() == tbSpawnPoint::kState_Waiting) << "mode " << c.mode;
        tbSpawnManager::FreeSpawnPoint(p);
    }
}

TEST_F(tbSpawnManagerTest, ModeThirteenWaitsForGameCodeAndThreeSpawnsAnywhere) {
    tbSpawnPoint* manual = Add(0.0f, 0.0f, 13);
    tbSpawnPoint* anywhere = Add(500.0f, 500.0f, 3);
    manager->Update(0.0f);
    EXPECT_FALSE(manual->IsSpawned());
    EXPECT_TRUE(anywhere->IsSpawned());
}

TEST_F(tbSpawnManagerTest, ContentsSpawnWhenTheirContainerIsRemoved) {
    static const tbProperty single[] = {{tbHash::HashString("CONTENTSSPAWNTYPE"), "SINGLE"}};
    tbSpawnPoint* chest = Add(0.0f, 0.0f, 1);
    tbSpawnPoint* contents = Add(0.0f, 0.0f, 9, 2, single, 1);
    contents->SetOwner(chest);
    chest->SetReleasesContents(true);
    manager->Update(0.0f);
    EXPECT_TRUE(chest->IsSpawned());
    EXPECT_FALSE(contents->IsSpawned());
    chest->GetSpawnedActor()->DeleteActor();  // destroyed for good
    ASSERT_TRUE(chest->IsRemoved());
    manager->Update(0.0f);
    EXPECT_TRUE(contents->IsSpawned());
    EXPECT_EQ(2u, contents->GetPersistMode());
    EXPECT_EQ(nullptr, contents->GetOwner());
    Cull(contents);
    manager->Update(0.0f);
    EXPECT_EQ(uint32(tbSpawnPoint::kState_Culled), contents->GetState()) << "single contents never return";
}

TEST_F(tbSpawnManagerTest, AttachmentsLiveUnderTheirOwnersActor) {
    tbSpawnPoint* owner = Add(100.0f, 0.0f, 1);
    tbSpawnPoint* attached = Add(100.0f, 0.0f, 10, 3);
    attached->SetOwner(owner);
    manager->Update(0.0f);
    EXPECT_FALSE(attached->IsSpawned());
    LookAt(100.0f, 0.0f);
    camera.SetBoundsOverride(tbShape(tbVector3(100.0f, 0.0f, 0.0f), 20.0f, 12.0f, 10.0f));
    manager->Update(0.0f);
    ASSERT_TRUE(owner->IsSpawned());
    manager->Update(0.0f);
    ASSERT_TRUE(attached->IsSpawned());
    EXPECT_EQ(owner->GetSpawnedActor(), attached->GetSpawnedActor()->GetParent());
    EXPECT_EQ(1u, ActorCount());
}

TEST_F(tbSpawnManagerTest, FactoryWithoutAnActorLeavesThePointSpawned) {
    tbSpawnPoint* p = Add(0.0f, 0.0f, 1, 0);
    manager->Update(0.0f);
    EXPECT_TRUE(p->IsSpawned());
    EXPECT_EQ(nullptr, p->GetSpawnedActor());
    EXPECT_EQ(0u, ActorCount());
}

TEST_F(tbSpawnManagerTest, GameDrivenAreasSpawnTriggerPoints) {
    tbSpawnPoint* first = Add(100.0f, -0.8f, 5);
    tbSpawnPoint* second = Add(200.0f, -0.8f, 8);
    manager->SpawnInAreas(tbShape(tbVector3(100, 0, 0), 1, 1, 1), tbShape(tbVector3(100, 0, 0), 1, 1, 1));
    EXPECT_TRUE(first->IsSpawned());
    EXPECT_FALSE(second->IsSpawned());
}

TEST_F(tbSpawnManagerTest, ARoomIsSpawnedAtOnceForAViewItWillHaveWhileSpawningIsOff) {
    manager->SetEnabled(false);
    tbSpawnPoint* ahead = Add(45.0f, 0.0f, 1);
    tbSpawnPoint* beyondView = Add(75.0f, 0.0f, 1);  // in the room, outside the spawn box
    tbSpawnPoint* beyondRoom = Add(61.0f, 0.0f, 4);  // in the spawn box, outside the room
    tbSpawnPoint* attached = Add(45.0f, 0.0f, 10, 3);
    attached->SetOwner(ahead);
    tbSpawnPoint* released = Add(45.0f, 0.0f, 9, 2);
    released->SetOwner(ahead);
    tbSpawnPoint* manual = Add(45.0f, 0.0f, 13);
    manager->SpawnRoomAt(tbShape(tbVector3(40.0f, 0.0f, 0.0f), 20.0f, 12.0f, 10.0f), tbVector3(40.0f, 0.0f, 0.0f));
    EXPECT_TRUE(ahead->IsSpawned());
    ASSERT_TRUE(attached->IsSpawned()) << "contents shown with their container follow it";
    EXPECT_EQ(ahead->GetSpawnedActor(), attached->GetSpawnedActor()->GetParent());
    EXPECT_FALSE(beyondView->IsSpawned());
    EXPECT_FALSE(beyondRoom->IsSpawned());
    EXPECT_FALSE(released->IsSpawned());
    EXPECT_FALSE(manual->IsSpawned());
    EXPECT_FLOAT_EQ(ahead->GetSpawnedActor()->GetDeltaTime(), 0.0f) << "updated once";
}

TEST(tbSpawnManagerSetupTest, LevelRecordsBecomePointsMarkersAndLinks) {
    tbTempFolder folder;
    tbLevelWriter w;
    tbLevelWriter::SpawnPoint chest;
    chest.name = "chest";
    chest.x = 100.0f;
    chest.y = 50.0f;
    chest.type = 4;
    chest.mode = 1;
    chest.properties = {{"spawnExtentX", "2"}};
    const uint16 chestIndex = w.AddSpawnPoint(chest);
    tbLevelWriter::SpawnPoint gem = chest;
    gem.name = "gem";
    gem.ownerLink = chestIndex;
    gem.properties = {};
    w.AddSpawnPoint(gem);
    tbLevelWriter::SpawnPoint third = chest;
    third.name = "third";
    third.flags = tbSpawnRecord::kFlag_Variant3;
    third.properties = {};
    const uint16 thirdIndex = w.AddSpawnPoint(third);
    tbLevelWriter::SpawnPoint orphan = gem;
    orphan.name = "orphan";
    orphan.ownerLink = thirdIndex;
    w.AddSpawnPoint(orphan);
    tbLevelWriter::SpawnPoint broken = gem;
    broken.name = "broken";
    broken.ownerLink = 99;
    w.AddSpawnPoint(broken);
    tbLevelWriter::SpawnPoint marker;
    marker.name = "door";
    marker.x = 10.0f;
    marker.y = 20.0f;
    marker.flags = tbSpawnRecord::kFlag_YIsDepth;
    w.AddMarker(marker);
    folder.WriteFile("l.lvb", w.Build());

    tbEnv env;
    tbPhysicsWorldComponent world(tbVector3(0, -32, 0));
    tbLevel level(&env);
    level.SetVariant(1);
    ASSERT_TRUE(level.Load("l.lvb", &world));
    tbSpawnManager manager(&env);
    manager.SetVariant(1);
    manager.Setup(level);

    EXPECT_EQ(4, manager.GetSpawnPoints().GetSize());
    EXPECT_EQ(nullptr, manager.FindSpawnPoint("third"));
    tbSpawnPoint* c = manager.FindSpawnPoint("chest");
    ASSERT_NE(nullptr, c);
    EXPECT_TRUE(c->HasExtents());
    EXPECT_FLOAT_EQ(3.2f, c->GetHalfExtents().x);
    EXPECT_FLOAT_EQ(-5.0f, c->GetPosition().y) << "a point with extents is not lifted";
    EXPECT_TRUE(c->HasDependants());
    EXPECT_EQ(c, manager.FindSpawnPoint("gem")->GetOwner());
    EXPECT_EQ(nullptr, manager.FindSpawnPoint("orphan")->GetOwner());
    EXPECT_EQ(nullptr, manager.FindSpawnPoint("broken")->GetOwner());
    EXPECT_FLOAT_EQ(-5.0f, manager.FindSpawnPoint("gem")->GetPosition().y);
    EXPECT_EQ(4u, manager.CountSpawnPointsOfType(4));
    tbSpawnPoint* found[2];
    EXPECT_EQ(2, manager.FindSpawnPointsOfType(found, 2, 4));
    EXPECT_EQ(0, manager.FindSpawnPointsOfType(found, 0, 4));

    const tbSpawnMarker* door = manager.FindMarker("door");
    ASSERT_NE(nullptr, door);
    EXPECT_FLOAT_EQ(1.0f, door->m_position.x);
    EXPECT_FLOAT_EQ(0.0f, door->m_position.y);
    EXPECT_FLOAT_EQ(-2.0f, door->m_position.z);
    EXPECT_EQ(tbVector3(), manager.GetMarkerPosition("nowhere"));
}

TEST(tbSpawnPointTest, NamedPropertiesReadTheFirstMatch) {
    static const tbProperty props[] = {{tbHash::HashString("a"), nullptr}, {tbHash::HashString("a"), "TRUE"},
                                       {tbHash::HashString("b"), "true"},  {tbHash::HashString("c"), "12abc"},
                                       {tbHash::HashString("d"), "abc"},   {tbHash::HashString("e"), "1.5"}};
    tbSpawnPoint p;
    p.Init(nullptr, tbSpawnPointDef(1).Properties(props, 6));
    EXPECT_EQ(nullptr, p.GetProperty("a")) << "the first match wins even without text";
    EXPECT_FALSE(p.HasProperty("a"));
    EXPECT_FALSE(p.GetPropertyBool("a"));
    EXPECT_FALSE(p.GetPropertyBool("b"));
    EXPECT_TRUE(p.HasPropertyHash(tbHash::HashString("b")));
    EXPECT_EQ(12, p.GetPropertyInt("c", 7));
    EXPECT_EQ(0, p.GetPropertyInt("d", 7));
    EXPECT_EQ(7, p.GetPropertyInt("zz", 7));
    EXPECT_FLOAT_EQ(1.5f, p.GetPropertyFloat("e", 0.0f));
    EXPECT_FLOAT_EQ(4.0f, p.GetPropertyFloat("zz", 4.0f));

    tbSpawnPoint bare;
    bare.Init(nullptr, tbSpawnPointDef(1));
    EXPECT_EQ(nullptr, bare.GetProperty("a"));
    EXPECT_EQ(-1, bare.GetPropertyInt("a", -1));
    EXPECT_FALSE(bare.HasExtents());
}

TEST(tbSpawnPoolDeathTest, RectCheckNeedsExtents) {
    EXPECT_EXIT(
        {
            tbSpawnPoint p;
            p.Init(nullptr, tbSpawnPointDef(1));
            p.IsRectCheck();
        },
        ::testing::ExitedWithCode(255), "IsRectCheck");
}

}  // namespace

}  // namespace tbSpawnManagerTests
