// The moving platform and the ghost wall: categories and flags per node and rotation, the
// hazard colliders, the reveal's blink and its one sound, "COOP_ONLY", the path offset, and the
// factory's two types.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SampleObjectScreenTest.h"
#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "SplineLevelKit.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "framework/EntityFactory.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnimSeq.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "math/tbMathUtil.h"
#include "objects/MovingPlatform.h"
#include "objects/ObjectClasses.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/EntitySplineComponent.h"
#include "tbGLTestContext.h"
#include "tbSampleTravellers.h"

namespace MovingPlatformTests {

namespace {

TEST(MovingPlatformTable, GhostWallFilterByRotationAndFacing) {
    const struct {
        f32 rotation;
        bool facesLeft;
        uint32 category, flags;
        tbVector3 push;
    } cases[] = {
        {0.0f, false, 0x4, 0xB00000, tbVector3(-1.0f, 0.0f, 0.0f)},
        {0.0f, true, 0x4, 0x700000, tbVector3(1.0f, 0.0f, 0.0f)},
        {kHalfPi, false, 0x4, 0xD00000, tbVector3(0.0f, -1.0f, 0.0f)},
        {-kHalfPi, false, 0x2, 0xC00000, tbVector3(0.0f, 1.0f, 0.0f)},
        // Only a turn strictly between 1.4 and 1.6 is sideways; anything else is upside down.
        {1.4f, false, 0x4, 0xC00000, tbVector3(0.0f, 1.0f, 0.0f)},
        {kPi, true, 0x4, 0xC00000, tbVector3(0.0f, 1.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        const MovingPlatform::GhostFilter f = MovingPlatform::GhostWallFilter(c.rotation, c.facesLeft);
        EXPECT_EQ(f.category, c.category) << c.rotation;
        EXPECT_EQ(f.flags, c.flags) << c.rotation << " " << c.facesLeft;
        EXPECT_FLOAT_EQ(f.push.x, c.push.x) << c.rotation;
        EXPECT_FLOAT_EQ(f.push.y, c.push.y) << c.rotation;
    }
}

TEST(MovingPlatformTable, RevealBlinksAtThirtyHertz) {
    // 240 ticks a second: ticks 0-3 of every 8 show the wall.
    const struct {
        f32 timer;
        bool visible;
    } cases[] = {{0.2f, true}, {0.016f, true}, {0.017f, false}, {0.03f, false}, {0.034f, true}, {0.001f, true}};
    for (const auto& c : cases) EXPECT_EQ(MovingPlatform::IsRevealFrameVisible(c.timer), c.visible) << c.timer;
}

class MovingPlatformTest : public SampleObjectScreenTest {
protected:
    MovingPlatformTest() : SampleObjectScreenTest(&tbSampleTravellers::WriteBundles) {}
    MovingPlatform* Make(const ObjectTestScreen::Properties& keys, const tbVector3& size, int32 variant = 0,
                         f32 rotation = 0.0f, const tbVector3& at = tbVector3(4.0f, 4.0f, 0.0f)) {
        return m_screen->Spawn<MovingPlatform>(keys, at, size, rotation, variant);
    }
    /// A contact from the other platform's body, as the physics reports one.
    static void Touch(MovingPlatform* wall, MovingPlatform* toucher) {
        tbCollisionContact contact;
        contact.self = wall->GetBody();
        contact.other = toucher->GetBody();
        wall->OnCollision(contact);
    }
    static uint32 Category(const MovingPlatform* p) { return p->GetBody()->GetCategoryBits(); }
};

TEST_F(MovingPlatformTest, NodesOfTheSequenceSetCategoriesFlagsAndHazardColliders) {
    MovingPlatform* plain = Make({}, tbVector3(64.0f, 16.0f, 0.0f));
    ASSERT_NE(plain->GetBody(), nullptr);
    EXPECT_EQ(Category(plain), 0x4u);
    EXPECT_EQ(plain->GetExtraCollider(0), nullptr);
    EXPECT_EQ(plain->GetBody()->m_pusher, 1);

    MovingPlatform* icy = Make({{"SEQUENCE", "ice"}}, tbVector3(64.0f, 16.0f, 0.0f));
    EXPECT_EQ(Category(icy), 0x804u);
    EXPECT_EQ(icy->GetBody()->GetCollisionFlags() & 0x800u, 0x800u) << "dir_up";

    MovingPlatform* spiked = Make({{"SEQUENCE", "spikes"}}, tbVector3(64.0f, 16.0f, 0.0f));
    tbPhysicsCharacterBox2D* below = spiked->GetExtraCollider(0);
    tbPhysicsCharacterBox2D* above = spiked->GetExtraCollider(1);
    ASSERT_NE(below, nullptr);
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(below->GetCategoryBits(), 0x80u);
    EXPECT_EQ(below->GetCollisionFlags(), 0x1000u);
    EXPECT_EQ(above->GetCollisionFlags(), 0x800u);
    EXPECT_LT(below->GetPosition().y, spiked->GetPosition().y);
    EXPECT_GT(above->GetPosition().y, spiked->GetPosition().y);

    // The hazards ride with the platform.
    const f32 gap = above->GetPosition().y - spiked->GetPosition().y;
    spiked->GetBody()->SetPosition(spiked->GetPosition() + tbVector3(2.0f, 0.0f, 0.0f));
    m_screen->Frame(0.0f);
    EXPECT_NEAR(above->GetPosition().y - spiked->GetPosition().y, gap, 1e-3f);
    EXPECT_NEAR(above->GetPosition().x, spiked->GetPosition().x, 1e-3f);
}

TEST_F(MovingPlatformTest, UpsideDownSpikesPointTheOtherWay) {
    MovingPlatform* flipped = Make({{"SEQUENCE", "spikes"}}, tbVector3(64.0f, -16.0f, 0.0f));
    ASSERT_NE(flipped->GetExtraCollider(0), nullptr);
    // The art's lower spikes now hang over the platform and face down.
    EXPECT_EQ(flipped->GetExtraCollider(0)->GetCollisionFlags(), 0x800u);
    EXPECT_GT(flipped->GetExtraCollider(0)->GetPosition().y, flipped->GetPosition().y);
}

TEST_F(MovingPlatformTest, AGhostWallRevealsOnceOnItsFirstTouchBlinkingAndRecoiling) {
    MovingPlatform* wall = Make({}, tbVector3(32.0f, 48.0f, 0.0f), 1);
    MovingPlatform* other = Make({}, tbVector3(64.0f, 16.0f, 0.0f), 0, 0.0f, tbVector3(20.0f, 4.0f, 0.0f));
    ASSERT_NE(wall->GetTiles(), nullptr);
    EXPECT_EQ(wall->GetTiles()->GetColumns(), 2);
    EXPECT_EQ(wall->GetTiles()->GetRows(), 3);
    EXPECT_FALSE(wall->IsWallVisible());
    EXPECT_EQ(wall->GetBody()->GetCollisionFlags(), 0xB00000u);

    // An enemy's body does not reveal it.
    other->GetBody()->SetCollisionFilter(0x10, 0);
    Touch(wall, other);
    EXPECT_EQ(wall->GetGhostTimer(), 0.0f);
    other->GetBody()->SetCollisionFilter(0x4, 0);

    Touch(wall, other);
    EXPECT_FLOAT_EQ(wall->GetGhostTimer(), 0.2f);
    const tbVector3 rest = wall->GetTiles()->GetPosition();
    m_screen->Frame(1.0f / 60.0f);
    // Recoiling against the push: the wall faces right, so it is pushed left and springs back.
    EXPECT_GT(wall->GetTiles()->GetPosition().x, rest.x);
    Touch(wall, other);
    bool sawHidden = false, sawShown = false;
    for (int32 i = 0; i < 30; ++i) {
        m_screen->Frame(1.0f / 240.0f);
        (wall->IsWallVisible() ? sawShown : sawHidden) = true;
    }
    EXPECT_TRUE(sawShown);
    EXPECT_TRUE(sawHidden);
    for (int32 i = 0; i < 20; ++i) m_screen->Frame(1.0f / 60.0f);
    EXPECT_EQ(wall->GetGhostTimer(), MovingPlatform::kRevealed);
    EXPECT_TRUE(wall->IsWallVisible());
    EXPECT_NEAR(wall->GetTiles()->GetPosition().x, rest.x, 1e-4f);
    Touch(wall, other);
    EXPECT_EQ(wall->GetGhostTimer(), MovingPlatform::kRevealed) << "a wall reveals itself once";
    EXPECT_EQ(ObjectSoundLog::Count(MovingPlatform::kRevealSound), 1);
}

TEST_F(MovingPlatformTest, GhostWallTurnsByItsKeysAndTheSingleWallStandsOffItsSpawn) {
    MovingPlatform* right = Make({{"RIGHT", "1"}}, tbVector3(32.0f, 32.0f, 0.0f), 1);
    EXPECT_EQ(right->GetBody()->GetCollisionFlags(), 0x700000u);
    EXPECT_FLOAT_EQ(right->GetPushDirection().x, 1.0f);
    MovingPlatform* down = Make({{"DOWN", "1"}}, tbVector3(32.0f, 32.0f, 0.0f), 1);
    EXPECT_FLOAT_EQ(down->GetRotation(), kHalfPi);
    EXPECT_EQ(down->GetBody()->GetCollisionFlags(), 0xD00000u);
    MovingPlatform* up = Make({{"UP", "1"}}, tbVector3(32.0f, 32.0f, 0.0f), 1);
    EXPECT_EQ(Category(up), 0x2u);

    MovingPlatform* single = Make({}, tbVector3(1.0f, 1.0f, 0.0f), 1);
    EXPECT_EQ(single->GetTiles(), nullptr);
    ASSERT_NE(single->GetAnim(), nullptr);
    EXPECT_FALSE(single->GetAnim()->IsVisible());
    EXPECT_NEAR(single->GetPosition().x, 3.6f, 1e-4f);
    MovingPlatform* mirrored = Make({}, tbVector3(-1.0f, 1.0f, 0.0f), 1);
    EXPECT_NEAR(mirrored->GetPosition().x, 4.4f, 1e-4f);
    EXPECT_EQ(mirrored->GetBody()->GetCollisionFlags(), 0x700000u) << "a mirrored single wall faces left";
}

TEST_F(MovingPlatformTest, CoopOnlyHidesAndRemovesItOutsideCoop) {
    MovingPlatform* platform = Make({{"COOP_ONLY", "1"}}, tbVector3(64.0f, 16.0f, 0.0f));
    EXPECT_FALSE(platform->GetAnim()->IsVisible());
    EXPECT_TRUE(platform->HasFlag(0));
    MovingPlatform* plain = Make({}, tbVector3(64.0f, 16.0f, 0.0f));
    EXPECT_TRUE(plain->GetAnim()->IsVisible());
    EXPECT_FALSE(plain->HasFlag(0));
}

TEST_F(MovingPlatformTest, WrapKeepsASecondBodyAndSetPathOffsetMovesThePath) {
    MovingPlatform* wrapped = Make({{"WRAP", "1"}}, tbVector3(64.0f, 16.0f, 0.0f));
    ASSERT_NE(wrapped->GetWrapCollider(), nullptr);
    ASSERT_NE(wrapped->GetWrapCollider()->GetWrapBody(), nullptr);
    EXPECT_TRUE(wrapped->HasFlag(2));
    m_screen->Frame();
    // With no wrap area the second body stands on the first.
    EXPECT_FALSE(wrapped->GetWrapCollider()->IsWrapped());
    EXPECT_NEAR(wrapped->GetWrapCollider()->GetWrapBody()->GetPosition().x, wrapped->GetBody()->GetPosition().x, 1e-4f);

    MovingPlatform* still = Make({}, tbVector3(64.0f, 16.0f, 0.0f));
    still->SetPathOffset(1.0f, 2.0f, 0.0f);  // no path: nothing to move
    ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(), {{"track", {{0, 0, 0}, {5, 0, 0}}}}, {}));
    MovingPlatform* plain = Make({{"PATH", "track"}}, tbVector3(64.0f, 16.0f, 0.0f));
    ASSERT_NE(plain->GetPath(), nullptr);
    plain->SetPathOffset(1.0f, 2.0f, 0.0f);
    ASSERT_NE(plain->GetPath()->GetMover(), nullptr);
    EXPECT_FLOAT_EQ(plain->GetPath()->GetMover()->GetOffset().y, 2.0f);
}

TEST_F(MovingPlatformTest, TheFactoryBuildsBothVariants) {
    EntityFactory::ClearRegistry();
    ObjectClasses::Register();
    for (int32 type : {29, 297}) {
        tbSpawnPoint* point = m_screen->MakePoint({}, tbVector3(4.0f, 2.0f, 0.0f));
        tbActor* actor = EntityFactory::Create(&m_screen->Env(), point, type, tbVector3(4.0f, 2.0f, 0.0f),
                                               tbVector3(32.0f, 16.0f, 1.0f), 0.0f, 0, 0);
        auto* platform = dynamic_cast<MovingPlatform*>(actor);
        ASSERT_NE(platform, nullptr) << type;
        EXPECT_EQ(platform->GetVariant(), type == 29 ? 0 : 1);
        EXPECT_EQ(platform->GetTypeKey(), type);
        m_screen->Env().AddActor(actor);
    }
    EntityFactory::ClearRegistry();
    gkLevelHooks::Get() = gkLevelHooks();
}

}  // namespace

}  // namespace MovingPlatformTests
