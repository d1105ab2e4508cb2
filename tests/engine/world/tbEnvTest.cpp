#include <gtest/gtest.h>

#include <vector>

#include "core/tbHash.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbWorld.h"

namespace tbEnvTests {

namespace {
struct SelfDestroying : tbActor {
    explicit SelfDestroying(tbEnv* env) : tbActor(env, nullptr) {}
    void Update(float dt) override {
        tbActor::Update(dt);
        ++updates;
        if (updates == 1) Destroy();
    }
    int updates = 0;
};

tbActor* AddAt(tbEnv& env, float x, float y, int32 mode, tbSpawnPoint* sp = nullptr) {
    tbActor* a = env.AddActor(new tbActor(&env, sp));
    a->SetPosition(tbVector3(x, y, 0));
    a->SetCullMode(mode);
    return a;
}
}  // namespace

TEST(tbEnv, ActorDestroyedInItsUpdateIsDeletedAtTheEndOfTheSameFrame) {
    tbEnv env;
    tbActor* before = env.AddActor(new tbActor(&env, nullptr));
    env.AddActor(new SelfDestroying(&env));
    tbActor* after = env.AddActor(new tbActor(&env, nullptr));
    env.Update(0.1f);
    EXPECT_EQ(env.GetRootActor()->GetChildren().GetSize(), 2);
    EXPECT_FLOAT_EQ(before->GetClock(), 0.1f);
    EXPECT_FLOAT_EQ(after->GetClock(), 0.1f);
    EXPECT_EQ(env.GetFrameCounter(), 1u);
}

TEST(tbEnv, TimeScaleFreezesActorsWithOneZeroStepExceptUnscaledOnes) {
    tbEnv env;
    env.SetUseTimeScale(true);
    env.SetTimeScale(0.0f);
    tbActor* frozen = env.AddActor(new tbActor(&env, nullptr));
    frozen->Update(0.1f);  // its last dt is not 0
    tbActor* unscaled = env.AddActor(new tbActor(&env, nullptr));
    unscaled->SetFlag(tbActor::kFlag_UnscaledTime);
    env.Update(0.1f);
    EXPECT_EQ(frozen->GetDeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(unscaled->GetClock(), 0.1f);
    EXPECT_FLOAT_EQ(env.GetEnvTime(), 0.0f);
}

TEST(tbEnv, SearchesSeeOnlyDirectChildrenOfTheRoot) {
    tbEnv env;
    tbSpawnPoint named;
    named.SetNameHash(tbHash::hashlittle("gem", 3, kNameHashSeed));
    tbActor* a = env.AddActor(new tbActor(&env, nullptr));
    a->SetTypeKey(7);
    tbActor* nested = new tbActor(&env, &named);
    nested->SetTypeKey(7);
    a->AddChild(nested);
    tbActor* front = env.AddActor(new tbActor(&env, nullptr), true);
    front->SetTypeKey(7);
    tbActor* found[4] = {};
    EXPECT_EQ(env.FindActorsByType(4, found, 7), 2u);
    EXPECT_EQ(found[0], front);
    EXPECT_EQ(env.CountActorsByType(7), 2u);
    EXPECT_EQ(env.FindActorBySpawnName("gem"), nullptr);
    nested->ClearSpawnPoint();
}

TEST(tbEnv, CullingByModeAfterTheGracePeriod) {
    tbEnv env;
    tbGameCamera camera;
    // Without a camera nothing is culled.
    tbActor* far = AddAt(env, 500, 0, 4);
    env.Update(0.5f);
    EXPECT_FALSE(far->IsDestroyPending());
    env.SetGameCamera(&camera);

    tbSpawnPoint wide;
    wide.SetExtents(30, 1);
    tbActor* keepNever = AddAt(env, 500, 0, 0);
    tbActor* wideBox = AddAt(env, 50, 0, 4, &wide);  // box reaches into the active area
    wide.SetSpawnedActor(wideBox);
    tbActor* inView = AddAt(env, 10, 0, 5);
    tbActor* offView = AddAt(env, 25, 0, 5);  // inside the active area, outside the view
    env.Update(0.1f);
    EXPECT_EQ(env.GetRootActor()->GetChildren().GetSize(), 3);  // far and offView deleted
    EXPECT_FALSE(keepNever->IsDestroyPending());
    EXPECT_FALSE(wideBox->IsDestroyPending());
    EXPECT_FALSE(inView->IsDestroyPending());
    (void)offView;

    // An immediate flush removes modes 2 to 5 at once, keeps 0, 1 and 6.
    AddAt(env, 0, 0, 2);
    tbActor* six = AddAt(env, 0, 0, 6);
    env.CullActors(true, env.GetArea());
    EXPECT_EQ(env.GetRootActor()->GetChildren().GetSize(), 2);
    EXPECT_EQ(wide.GetState(), uint32(tbSpawnPoint::kState_Culled));
    EXPECT_EQ(wide.GetSpawnedActor(), nullptr);
    EXPECT_FALSE(six->IsDestroyPending());
}

TEST(tbEnv, AHeldFlushLeavesItsActorsUntilTheyAreCulled) {
    tbEnv env;
    tbGameCamera camera;
    env.SetGameCamera(&camera);
    env.Update(0.5f);  // past the grace period
    tbSpawnPoint point;
    tbActor* fromPoint = AddAt(env, 0, 0, 4, &point);
    point.SetSpawnedActor(fromPoint);
    tbActor* deletedMeanwhile = AddAt(env, 0, 0, 2);
    tbActor* keptByAScene = AddAt(env, 0, 0, 5);
    AddAt(env, 0, 0, 3);
    tbActor* never = AddAt(env, 0, 0, 0);
    tbActor* noFlush = AddAt(env, 0, 0, 6);

    std::vector<tbActorRef> held;
    env.FindActorsToCull(true, env.GetArea(), held);
    EXPECT_EQ(held.size(), 4u) << "modes 2 to 5";
    EXPECT_EQ(env.GetRootActor()->GetChildren().GetSize(), 6) << "all still there";
    deletedMeanwhile->DeleteActor();
    keptByAScene->SetCullMode(tbActor::kCull_Never);
    env.CullHeldActors(held);
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(env.GetRootActor()->GetChildren().GetSize(), 3) << "deleted at once";
    EXPECT_EQ(point.GetState(), uint32(tbSpawnPoint::kState_Culled));
    EXPECT_FALSE(keptByAScene->IsDestroyPending());
    EXPECT_FALSE(never->IsDestroyPending());
    EXPECT_FALSE(noFlush->IsDestroyPending());

    // Culling off holds nothing.
    env.SetCullingEnabled(false);
    AddAt(env, 0, 0, 4);
    env.FindActorsToCull(true, env.GetArea(), held);
    EXPECT_TRUE(held.empty());
}

TEST(tbWorld, DeletingAWorldDeletesItsScreensAndZeroDtSkipsThem) {
    tbWorld* world = new tbWorld();
    tbEnv* env = new tbEnv();
    world->AddEnv(env);
    world->Update(0.0f);
    EXPECT_EQ(env->GetFrameCounter(), 0u);
    world->Update(0.25f);
    EXPECT_EQ(env->GetFrameCounter(), 1u);
    EXPECT_FLOAT_EQ(world->GetClock(), 0.25f);
    delete world;  // ASan reports the screen if it leaks
}

}  // namespace tbEnvTests
