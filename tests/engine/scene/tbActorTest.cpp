#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "core/tbHash.h"
#include "physics/tbPhysicsBodyDef.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"

namespace tbActorTests {

namespace {
struct CountingActor : tbActor {
    explicit CountingActor(tbSpawnPoint* sp = nullptr, int* deaths = nullptr) : tbActor(nullptr, sp), deaths(deaths) {}
    ~CountingActor() override {
        if (deaths) ++*deaths;
    }
    void OnDestroy() override { ++onDestroyCalls; }
    int* deaths;
    int onDestroyCalls = 0;
};
}  // namespace

TEST(tbActor, DestroyMarksAndReleasesTheSpawnPointOnce) {
    tbSpawnPoint sp;
    sp.SetState(tbSpawnPoint::kState_Spawned);
    int deaths = 0;
    tbActor root(nullptr, nullptr);
    CountingActor* a = new CountingActor(&sp, &deaths);
    sp.SetSpawnedActor(a);
    root.AddChild(a);
    EXPECT_EQ(a->Destroy(), &sp);
    EXPECT_EQ(a->Destroy(), nullptr);
    EXPECT_EQ(a->onDestroyCalls, 2);
    EXPECT_EQ(sp.GetState(), uint32(tbSpawnPoint::kState_Culled));
    EXPECT_EQ(sp.GetSpawnedActor(), nullptr);
    root.DeleteDestroyedChildren();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(root.GetChildren().IsEmpty());
}

TEST(tbActor, DeletingAParentDeletesChildrenClearsReferencesAndMarksSpawnRemoved) {
    tbSpawnPoint sp;
    int deaths = 0;
    CountingActor* parent = new CountingActor(nullptr, &deaths);
    CountingActor* child = new CountingActor(&sp, &deaths);
    CountingActor* grandchild = new CountingActor(nullptr, &deaths);
    parent->AddChild(child);
    child->AddChild(grandchild);
    tbActorRef refChild(child), refGrand(grandchild);
    tbActorRef copy;
    copy.Assign(refGrand);
    parent->DeleteActor();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(refChild.Get(), nullptr);
    EXPECT_EQ(refGrand.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(sp.GetState(), uint32(tbSpawnPoint::kState_Removed));
}

TEST(tbActor, UpdateScalesTimeForComponentsAndChildrenAndSurvivesSelfDestruction) {
    struct Probe : tbActor {
        Probe(std::vector<std::string>* log, const char* name, bool deleteSelf)
            : tbActor(nullptr, nullptr), log(log), name(name), deleteSelf(deleteSelf) {}
        void Update(float dt) override {
            log->push_back(std::string(name) + ":" + std::to_string(dt));
            tbActor::Update(dt);
            if (deleteSelf) DeleteActor();
        }
        std::vector<std::string>* log;
        const char* name;
        bool deleteSelf;
    };
    std::vector<std::string> log;
    tbActor parent(nullptr, nullptr);
    parent.SetTimeScale(0.5f);
    parent.AddChild(new Probe(&log, "a", false));
    parent.AddChild(new Probe(&log, "b", true));
    parent.AddChild(new Probe(&log, "c", false));
    parent.Update(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0.250000", "b:0.250000", "c:0.250000"}));
    EXPECT_EQ(parent.GetChildren().GetSize(), 2);
    EXPECT_FLOAT_EQ(parent.GetClock(), 0.25f);

    parent.SetTimeScale(0.0f);
    log.clear();
    parent.Update(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0.000000", "c:0.000000"}));
}

TEST(tbActor, FacingByScaleAndByAxis) {
    tbActor a(nullptr, nullptr);
    a.FaceDirection(0.0f);  // zero counts as not faced: flips
    EXPECT_TRUE(a.IsFacingLeft());
    a.FaceTowardX(a.GetPosition().x);
    EXPECT_TRUE(a.IsFacingRight());
    a.FaceLeft();
    a.FaceLeft();
    EXPECT_EQ(a.GetTransform().GetScale().x, -1.0f);
    EXPECT_EQ(a.ApplyFacingToVector(tbVector3(2, 3, 4)), tbVector3(-2, 3, 0));
    EXPECT_EQ(a.MakeFacingVector(1, 2), tbVector3(-1, 2, 0));

    tbActor b(nullptr, nullptr);
    b.SetFlag(tbActor::kFlag_FacingAxis);
    b.SetPosition(tbVector3(5, 0, 0));
    b.FaceTowardX(1.0f);
    EXPECT_EQ(b.GetTransform().GetFacing(), tbVector3(-1, 0, 0));
    EXPECT_EQ(b.GetTransform().GetScale().x, 1.0f);
    EXPECT_TRUE(b.IsFacingX(4.0f));
    EXPECT_EQ(b.ApplyFacingToVector(tbVector3(2, 3, 4)), tbVector3(-2, 0, 0));
}

TEST(tbActor, CullModeFromPersistMode) {
    const struct {
        uint32 persist;
        int32 cull;
    } cases[] = {{3, 0}, {4, 2}, {11, 2}, {12, 2}, {5, 1}, {6, 1}, {7, 6}, {8, 6}, {9, 4}, {10, 4}, {0, 4}};
    for (const auto& c : cases) {
        tbSpawnPoint sp;
        sp.SetPersistMode(c.persist);
        tbActor a(nullptr, &sp);
        a.SetCullModeFromSpawn();
        EXPECT_EQ(a.GetCullMode(), c.cull) << c.persist;
        a.ClearSpawnPoint();
    }
}

TEST(tbActor, SpawnNameUsesTheNameHash) {
    tbSpawnPoint sp;
    sp.SetNameHash(tbHash::hashlittle("door_a", 6, kNameHashSeed));
    tbActor a(nullptr, &sp);
    EXPECT_TRUE(a.IsSpawnName("door_a"));
    EXPECT_FALSE(a.IsSpawnName("door_b"));
    a.ClearSpawnPoint();
}

TEST(tbActor, PhysicsBodyDrivesPositionAndTranslate) {
    tbPhysicsWorldComponent world(tbVector3(0, 0, 0));
    auto* physics = new tbPhysicsComponentBox2D(&world, nullptr);
    tbPhysicsBodyDef def;
    def.type = tbPhysicsBodyDef::kDynamic;
    physics->CreateBody(def);
    b2Body* body = physics->GetBody();
    body->SetAwake(false);
    tbActor a(nullptr, nullptr);
    a.SetPosition(tbVector3(3, 4, 7));
    a.AttachPhysicsComponent(physics, true);
    EXPECT_TRUE(body->IsAwake());
    EXPECT_EQ(a.GetPosition(), tbVector3(3, 4, 0));
    EXPECT_EQ(physics->GetTargetTransform(), &a.GetTransform());

    // With no frame time yet, Translate moves the body directly.
    a.Translate(tbVector3(1, 0, 0));
    EXPECT_EQ(a.GetPosition(), tbVector3(4, 4, 0));
    EXPECT_EQ(physics->GetMovement(), tbVector3());
    a.Update(0.5f);
    a.Translate(tbVector3(1, 0, 0));
    EXPECT_EQ(physics->GetMovement(), tbVector3(2, 0, 0));
}

}  // namespace tbActorTests
