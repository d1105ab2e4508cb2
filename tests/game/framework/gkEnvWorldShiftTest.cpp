// The world shift of the gameplay screen: every actor, its transforms, followers, bodies and
// kept positions move by one offset, from the view offset of the screen's update.
#include <gtest/gtest.h>

#include <memory>

#include "app/tbGameFlow.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActor.h"
#include "scene/tbTransformFollowerComponent.h"
#include "tbInputTestScope.h"
#include "world/tbGameCamera.h"

namespace gkEnvWorldShiftTests {

namespace {

class ShiftedActor : public tbActor {
public:
    explicit ShiftedActor(tbEnv* env) : tbActor(env, nullptr) {}
    void OffsetStoredPositions(const tbVector3& offset) override { kept += offset; }
    tbVector3 kept;
};

TEST(gkEnvWorldShift, EveryPositionMovesOnce) {
    tbInputTestScope input;
    tbGameFlow::Reset();
    gkEnv env(0);
    tbGameCamera camera;
    env.SetGameCamera(&camera);
    auto* a = new ShiftedActor(&env);
    auto* child = new ShiftedActor(&env);
    auto* fixed = new ShiftedActor(&env);
    fixed->SetFlag(6);
    env.AddActor(a);
    env.AddActor(fixed);
    a->AddChild(child);
    a->SetPosition(tbVector3(1.0f, 1.0f, 0.0f));

    // A plain transform, a free follower, two followers of a transform that no component list
    // holds (it moves once with them) and one of the actor's own (it moves with the actor).
    tbTransformComponent transform, bone;
    transform.SetPosition(tbVector3(2.0f, 0.0f, 0.0f));
    bone.SetPosition(tbVector3(10.0f, 0.0f, 0.0f));
    tbTransformFollowerComponent free, ofBone, ofBone2, ofOwn;
    free.SetPosition(tbVector3(3.0f, 0.0f, 0.0f));
    ofBone.SetFollowTarget(&bone, 0);
    ofBone2.SetFollowTarget(&bone, 0);
    ofOwn.SetFollowTarget(&a->GetTransform(), 0);
    for (tbComponent* c :
         {static_cast<tbComponent*>(&transform), static_cast<tbComponent*>(&free), static_cast<tbComponent*>(&ofBone),
          static_cast<tbComponent*>(&ofBone2), static_cast<tbComponent*>(&ofOwn)}) {
        a->AddComponent(c, false);
    }
    tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
        env.GetPhysicsWorld(), nullptr,
        tbBoxBodyDef(tbVector3(5.0f, 5.0f, 0.0f), tbVector3(0.5f, 0.5f, 0.0f)).Filter(1, 1));
    a->AddComponent(body, true);

    const tbVector3 offset(4.0f, -2.0f, 0.0f);
    env.SetViewOffset(offset.x, offset.y, offset.z, true);
    env.Update(0.0f);
    EXPECT_FLOAT_EQ(a->GetLocalPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(a->GetLocalPosition().y, -1.0f);
    EXPECT_FLOAT_EQ(transform.GetPosition().x, 6.0f);
    EXPECT_FLOAT_EQ(free.GetPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(bone.GetPosition().x, 14.0f) << "once, however many follow it";
    EXPECT_FLOAT_EQ(body->GetPosition().x, 9.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 3.0f);
    EXPECT_EQ(a->kept, offset);
    EXPECT_EQ(child->kept, offset) << "children move too";
    EXPECT_EQ(fixed->kept, tbVector3()) << "flag 6 stays put while the offset is the camera's alone";
    EXPECT_EQ(env.GetPreviousViewOffset(), offset);
    EXPECT_EQ(camera.GetPosition(), offset);

    env.SetViewOffset(1.0f, 0.0f, 0.0f, false);
    env.Update(0.0f);
    EXPECT_FLOAT_EQ(fixed->kept.x, 1.0f);
    EXPECT_FLOAT_EQ(a->GetLocalPosition().x, 6.0f);
    env.SetGameCamera(nullptr);
}

}  // namespace

}  // namespace gkEnvWorldShiftTests
