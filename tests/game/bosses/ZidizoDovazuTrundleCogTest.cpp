// The pumbis's trundle cog: the ratchet bar's segments by extension, the toss that lands and
// unfolds, hits that never land, the bar lifting its rider, and its fold into a wheel or its end.
#include <gtest/gtest.h>

#include <memory>

#include "EnemyTestKit.h"
#include "PumbisTestKit.h"
#include "bosses/ZidizoDovazuTrundleCog.h"
#include "combat/AttackData.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"

namespace ZidizoDovazuTrundleCogTests {

namespace {

using C = ZidizoDovazuTrundleCog;

TEST(ZidizoDovazuTrundleCogTable, RatchetBarSegmentsByExtension) {
    const struct {
        f32 height;
        int32 segments;
    } cases[] = {{-1.0f, 0}, {0.0f, 0}, {0.1f, 1}, {1.6f, 2}, {4.8f, 4}, {9.6f, 7}, {20.0f, 7}};
    for (const auto& c : cases) EXPECT_EQ(C::SegmentsFor(c.height), c.segments) << c.height;
}

class ZidizoDovazuTrundleCogTest : public PumbisKitTest {
protected:
    /// A cog tossed to the right that has landed and unfolded.
    C* LandedCog() {
        auto* cog = Kit().Shoot<C>(tbVector3(-10.0f, 3.0f, 0.0f), 1.0f);
        m_cogWatch.reset(new tbActorWatch(cog));
        Kit().Frames(1);
        EXPECT_EQ(cog->GetState(), C::kState_Box) << "still in the air";
        for (int32 i = 0; i < 180 && cog->GetState() != C::kState_Idle; ++i) Kit().Frames(1);
        EXPECT_EQ(cog->GetState(), C::kState_Idle);
        return cog;
    }
    std::unique_ptr<tbActorWatch> m_cogWatch;
};

TEST_F(ZidizoDovazuTrundleCogTest, ATossedBoxLandsUnfoldsAndNoHitLands) {
    C* cog = LandedCog();
    ASSERT_NE(cog->GetBody(), nullptr);
    EXPECT_TRUE(cog->GetBody()->IsOnGround());
    EXPECT_GT(cog->GetPosition().x, -10.0f) << "tossed forward";
    EXPECT_EQ(cog->GetBody()->GetCategoryBits(), 2u);
    for (int32 type : {1, 4, 11, 28, 57}) {
        EXPECT_EQ(cog->GetHitFlags(EnemyTestKit::Blow(type, cog->GetPosition())), 0u) << type;
    }
    EXPECT_EQ(cog->GetShownSegments(), 0);
}

TEST_F(ZidizoDovazuTrundleCogTest, TheRatchetBarLiftsItsRiderAndShowsNoMoreThanSevenSegments) {
    C* cog = LandedCog();
    const f32 ground = cog->GetRiderPosition().y;
    cog->GetStateComponent().SetState(C::kState_Ridden);
    Kit().Frames(1);
    EXPECT_EQ(cog->GetBody()->GetCategoryBits(), 0u) << "ridden, it stands out of the hero's way";
    cog->SetRatchetExtension(12.0f, 0.5f);
    Kit().RunFor(1.0f);
    EXPECT_NEAR(cog->GetExtension(), 12.0f, 1e-3f);
    EXPECT_EQ(cog->GetShownSegments(), C::kMaxSegments);
    EXPECT_NEAR(cog->GetRiderPosition().y - ground, 12.0f, 0.2f);
    ASSERT_NE(cog->GetRiderBody(), nullptr);
    EXPECT_NE(cog->GetRiderBody()->GetCategoryBits(), 0u) << "the raised bar carries its rider";
    // Back to idle from a ride: the bar sinks, and the body stays out of the way.
    cog->GetStateComponent().SetState(C::kState_Idle);
    Kit().RunFor(2.5f);
    EXPECT_NEAR(cog->GetExtension(), 0.0f, 1e-3f);
    EXPECT_EQ(cog->GetShownSegments(), 0);
    EXPECT_EQ(cog->GetRiderBody()->GetCategoryBits(), 0u);
    EXPECT_EQ(cog->GetBody()->GetCategoryBits(), 0u);
}

TEST_F(ZidizoDovazuTrundleCogTest, ItFoldsIntoAWheelOrIsBlownUp) {
    C* cog = LandedCog();
    cog->GetStateComponent().SetState(C::kState_Folding);
    Kit().RunFor(0.5f);
    EXPECT_EQ(cog->GetState(), C::kState_Wheel);
    EXPECT_FALSE(m_cogWatch->IsDeleted());
    cog->GetStateComponent().SetState(C::kState_Struck);
    Kit().RunFor(0.6f);
    EXPECT_EQ(cog->GetState(), C::kState_Struck);
    Kit().RunFor(0.5f);
    EXPECT_TRUE(m_cogWatch->IsDeleted() || m_cogWatch->IsLeaving());
}

}  // namespace

}  // namespace ZidizoDovazuTrundleCogTests
