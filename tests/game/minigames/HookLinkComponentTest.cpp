// A body caught on the fishing hook: linking by touch and by hand-over, following, letting go.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "framework/gkEnv.h"
#include "math/tbVector3.h"
#include "minigames/HookLinkComponent.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

namespace HookLinkComponentTests {

namespace {

struct HookLinkRig {
    EnemyTestKit kit{false};
    tbActor* owner = nullptr;
    tbPhysicsComponentBox2D* body = nullptr;
    HookLinkComponent* link = nullptr;

    HookLinkRig() {
        owner = new tbActor(kit.ScreenEnv(), nullptr);
        owner->SetCullMode(0);
        body = tbPhysicsUtils::CreateBoxBody(
            kit.Env().GetPhysicsWorld(), owner,
            tbBoxBodyDef(tbVector3(-5, 2, 0), tbVector3(0.4f, 0.4f, 0.5f)).Gravity(1.0f).Filter(0x2, 0x1));
        owner->AttachPhysicsComponent(body, true);
        link = new HookLinkComponent(kit.ScreenEnv(), body);
        owner->AddComponent(link, true);
        kit.AddToScreen(owner);
    }
    /// A hook body of `category` whose owner has `typeKey`.
    tbPhysicsComponentBox2D* Hook(int32 typeKey, uint32 category = HookLinkComponent::kHookCategory, f32 x = 3.0f) {
        tbPhysicsComponentBox2D* hook = kit.AddSolid(x - 0.2f, x + 0.2f, 7.8f, 8.2f, category);
        reinterpret_cast<tbActor*>(hook->GetUserIndex())->SetTypeKey(typeKey);
        return hook;
    }
    static tbCollisionContact Touch(tbPhysicsComponentBox2D* other) {
        tbCollisionContact contact;
        contact.other = other;
        contact.otherShape = other->GetPrimaryShape();
        return contact;
    }
};

TEST(HookLinkComponent, TheBodyTakesHookContactsAndLinksOnlyToAFishingHook) {
    HookLinkRig rig;
    EXPECT_TRUE(rig.body->GetMaskBits() & HookLinkComponent::kHookCategory) << "the body sees hooks";

    rig.link->OnContact(HookLinkRig::Touch(rig.Hook(12)));
    EXPECT_FALSE(rig.link->IsLinked()) << "a hook-category shape of another type";
    rig.link->OnContact(HookLinkRig::Touch(rig.Hook(HookLinkComponent::kHookTypeKey, 0x1)));
    EXPECT_FALSE(rig.link->IsLinked()) << "a fishing-line body without the hook category";

    auto* ownerless = tbPhysicsUtils::CreateBoxBody(rig.kit.Env().GetPhysicsWorld(), nullptr,
                                                    tbBoxBodyDef(tbVector3(), tbVector3(0.2f, 0.2f, 0.5f))
                                                        .Filter(HookLinkComponent::kHookCategory, 0xffff)
                                                        .Static());
    rig.link->OnContact(HookLinkRig::Touch(ownerless));
    EXPECT_FALSE(rig.link->IsLinked()) << "a body without an owner is ignored";
    delete ownerless;

    tbPhysicsComponentBox2D* left = rig.Hook(HookLinkComponent::kHookTypeKey);
    reinterpret_cast<tbActor*>(left->GetUserIndex())->FlipFacing();
    rig.link->OnContact(HookLinkRig::Touch(left));
    ASSERT_TRUE(rig.link->IsLinked());
    EXPECT_EQ(rig.link->GetSide(), 1) << "the hook faces left";
    rig.link->OnContact(HookLinkRig::Touch(rig.Hook(HookLinkComponent::kHookTypeKey)));
    EXPECT_EQ(rig.link->GetSide(), 0) << "a later hook replaces the link";
}

TEST(HookLinkComponent, FollowsTheHookAndDropsAtItsLastPositionAtRest) {
    HookLinkRig rig;
    tbPhysicsComponentBox2D* hook = rig.Hook(HookLinkComponent::kHookTypeKey);
    rig.link->SetCollisionOff(true);
    rig.link->AttachToHook(hook, -1.0f);
    ASSERT_TRUE(rig.link->IsLinked());
    EXPECT_EQ(rig.link->GetSide(), 1);
    rig.kit.Frames(3);
    EXPECT_NEAR(rig.owner->GetPosition().x, hook->GetPosition().x, 1e-3f);
    EXPECT_NEAR(rig.owner->GetPosition().y, hook->GetPosition().y, 1e-3f);
    EXPECT_EQ(rig.body->GetCategoryBits(), 0u) << "collisions are off while linked";
    EXPECT_EQ(rig.body->GetMaskBits(), 0u);

    const tbVector3 last = hook->GetPosition();
    hook->RemoveCategoryBits(HookLinkComponent::kHookCategory);
    rig.link->Update(1.0f / 60.0f);
    EXPECT_FALSE(rig.link->IsLinked());
    EXPECT_NEAR(rig.owner->GetPosition().x, last.x, 1e-3f);
    EXPECT_NEAR(rig.owner->GetPosition().y, last.y, 1e-3f);
    EXPECT_NEAR(rig.body->GetLinearVelocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(rig.body->GetLinearVelocity().y, 0.0f, 1e-4f);
}

TEST(HookLinkComponent, ADestroyedHookEmptiesTheLinkAndTheBodyIsLeftAlone) {
    HookLinkRig rig;
    tbPhysicsComponentBox2D* hook = rig.Hook(HookLinkComponent::kHookTypeKey);
    rig.link->AttachToHook(hook, 1.0f);
    rig.kit.Frames(1);
    ASSERT_TRUE(rig.link->IsLinked());
    reinterpret_cast<tbActor*>(hook->GetUserIndex())->Destroy();
    rig.kit.Frames(1);
    EXPECT_FALSE(rig.link->IsLinked());
    const f32 y = rig.owner->GetPosition().y;
    rig.kit.Frames(10);
    EXPECT_LT(rig.owner->GetPosition().y, y) << "the body falls on its own";
}

}  // namespace

}  // namespace HookLinkComponentTests
