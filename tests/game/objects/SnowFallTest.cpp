// The snow fall block: where it settles on spikes, what it does on each ground, the attacks
// that drop it, staying down across a respawn, and the piece it leaves riding a moving platform.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "SampleObjectScreenTest.h"
#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "framework/gkEnv.h"
#include "objects/MovingPlatform.h"
#include "objects/SnowFall.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleTravellers.h"

namespace SnowFallTests {

namespace {

TEST(SnowFallTable, SpikeSnapTruncatesTowardsZeroAndLandingByGround) {
    const struct {
        tbVector3 at, snapped;
    } snaps[] = {{{3.5f, 5.0f, 0}, {4.0f, 2.4f, 0}},
                 {{-3.5f, -5.0f, 0}, {-2.4f, -7.2f, 0}},
                 {{0.5f, 1.0f, 0}, {0.8f, -0.8f, 0}}};
    for (const auto& c : snaps) {
        const tbVector3 s = SnowFall::SpikeSnap(c.at);
        EXPECT_NEAR(s.x, c.snapped.x, 1e-4f) << c.at.x;
        EXPECT_NEAR(s.y, c.snapped.y, 1e-4f) << c.at.y;
    }
    const struct {
        uint32 ground;
        int32 state;
    } lands[] = {{0x80, 2}, {0x81, 2}, {0x1, 3}, {0x4, 3}, {0x2, -1}, {0x0, -1}, {0x100, -1}};
    for (const auto& c : lands) EXPECT_EQ(SnowFall::LandingStateFor(c.ground), c.state) << c.ground;
}

class SnowFallTest : public SampleObjectScreenTest {
protected:
    SnowFallTest() : SampleObjectScreenTest(&tbSampleTravellers::WriteBundles) {}
    SnowFall* Make(tbSpawnPoint* point, const tbVector3& at) {
        auto* snow = new SnowFall(&m_screen->Env(), point, at, tbVector3(16.0f, 16.0f, 0.0f));
        snow->SetCullMode(tbActor::kCull_Never);
        m_screen->AddToScreen(snow);
        return snow;
    }
    void Run(f32 seconds) { StruckObjectKit::RunFor(*m_screen, seconds); }
    static void Brush(SnowFall* snow) {
        tbCollisionContact contact;
        contact.self = snow->GetBody();
        snow->OnCollision(contact);
    }
};

TEST_F(SnowFallTest, OnlyATouchOrAnAttackOfType18DropsIt) {
    SnowFall* snow = Make(m_screen->MakePoint({}), tbVector3(4.8f, 8.0f, 0.0f));
    EXPECT_EQ(snow->GetHitFlags(StruckObjectKit::Attack(18)), 1u);
    EXPECT_EQ(snow->GetHitFlags(StruckObjectKit::Attack(5)), 0u);
    Run(0.2f);
    EXPECT_EQ(snow->GetState(), SnowFall::kState_Hanging);
    snow->OnDamaged(StruckObjectKit::Attack(18));
    m_screen->Frame();
    EXPECT_EQ(snow->GetState(), SnowFall::kState_Falling);
    EXPECT_EQ(ObjectSoundLog::Count(SnowFall::kFallSound), 1);
    SnowFall* other = Make(m_screen->MakePoint({}), tbVector3(12.8f, 8.0f, 0.0f));
    Brush(other);
    m_screen->Frame();
    EXPECT_EQ(other->GetState(), SnowFall::kState_Falling);
}

TEST_F(SnowFallTest, OnSpikesItStaysAsASolidTileAndWithStayDownComesBackDown) {
    StruckObjectKit::AddSolid(&m_screen->Env(), 0.0f, 9.6f, 0.0f, 0x80, 1.6f);
    tbSpawnPoint* point = m_screen->MakePoint({{"STAY_DOWN", "1"}});
    SnowFall* snow = Make(point, tbVector3(4.8f, 8.0f, 0.0f));
    Brush(snow);
    Run(1.0f);
    ASSERT_EQ(snow->GetState(), SnowFall::kState_OnSpikes);
    EXPECT_EQ(ObjectSoundLog::Count(SnowFall::kLandSound), 1);
    EXPECT_NEAR(snow->GetPosition().y, -0.8f, 1e-3f) << "it fills the spikes' tile";
    EXPECT_EQ(snow->GetBody()->GetCategoryBits(), 1u) << "solid as the level";
    EXPECT_TRUE(snow->GetBody()->IsStatic());
    EXPECT_NEAR(std::fmod(snow->GetPosition().x - 0.8f, 1.6f), 0.0f, 1e-3f);
    const f32 landed = snow->GetPosition().y;
    EXPECT_GT(point->GetKeptValue(SnowFall::kKeptLanded), 0.0f);
    EXPECT_FLOAT_EQ(point->GetKeptValue(SnowFall::kKeptHeight), landed);

    // The section respawns: the block is found down at once.
    SnowFall* again = Make(point, tbVector3(4.8f, 8.0f, 0.0f));
    m_screen->Frame();
    EXPECT_EQ(again->GetState(), SnowFall::kState_OnSpikes);
    EXPECT_FLOAT_EQ(again->GetPosition().y, landed);
}

TEST_F(SnowFallTest, OnGroundItShattersAndOnAMovingPlatformItLeavesARidingPiece) {
    StruckObjectKit::AddSolid(&m_screen->Env(), -20.0f, -10.0f, 0.0f);
    SnowFall* snow = Make(m_screen->MakePoint({}), tbVector3(-15.2f, 6.0f, 0.0f));
    tbActorWatch watch(snow);
    Brush(snow);
    Run(1.0f);
    EXPECT_TRUE(watch.IsLeaving());

    auto* platform =
        m_screen->Spawn<MovingPlatform>({}, tbVector3(8.0f, 0.0f, 0.0f), tbVector3(64.0f, 16.0f, 0.0f), 0.0f, 0);
    platform->SetCullMode(tbActor::kCull_Never);
    SnowFall* riding = Make(m_screen->MakePoint({}), tbVector3(8.8f, 8.0f, 0.0f));
    tbActorWatch rideWatch(riding);
    Brush(riding);
    Run(1.0f);
    EXPECT_TRUE(rideWatch.IsLeaving());
    const auto pieces = tbRootChildren::LiveOfClass<SnowFallPiece>(m_screen->Env());
    ASSERT_EQ(pieces.size(), 1u);
    SnowFallPiece* piece = pieces[0];
    EXPECT_EQ(piece->GetPlatform(), platform);
    EXPECT_GT(piece->GetPosition().y, platform->GetPosition().y);
    const tbVector3 offset = piece->GetPosition() - platform->GetPosition();
    platform->GetBody()->SetPosition(platform->GetPosition() + tbVector3(3.0f, 0.0f, 0.0f));
    Run(0.1f);
    EXPECT_NEAR(piece->GetPosition().x - platform->GetPosition().x, offset.x, 0.05f) << "rides along";

    // Its platform gone, the piece goes too.
    tbActorWatch pieceWatch(piece);
    platform->SetFlag(0);
    Run(0.1f);
    EXPECT_TRUE(pieceWatch.IsLeaving());
}

TEST_F(SnowFallTest, ARidingPieceSitsHalfATileAboveItsPlatformAndSnapsToTheNextTile) {
    auto* platform =
        m_screen->Spawn<MovingPlatform>({}, tbVector3(8.0f, 0.0f, 0.0f), tbVector3(64.0f, 16.0f, 0.0f), 0.0f, 0);
    platform->SetCullMode(tbActor::kCull_Never);
    const tbVector3 base = platform->GetPosition();
    const struct {
        f32 landingX, pieceX;
    } cases[] = {{base.x, base.x},
                 {base.x - 0.8f, base.x - 1.6f},
                 {base.x - 0.5f, base.x},
                 {base.x + 0.8f, base.x + 1.6f},
                 {base.x + 2.0f, base.x + 1.6f}};
    for (const auto& c : cases) {
        auto* piece = new SnowFallPiece(&m_screen->Env(), platform, tbVector3(c.landingX, base.y + 3.0f, 0.0f),
                                        tbVector3(1.0f, 1.0f, 1.0f));
        m_screen->AddToScreen(piece);
        EXPECT_NEAR(piece->GetPosition().x, c.pieceX, 1e-4f) << c.landingX;
        EXPECT_NEAR(piece->GetPosition().y, base.y + 0.8f, 1e-4f) << c.landingX;
        // A platform placed straight somewhere carries the piece at the same height.
        platform->GetBody()->SetPosition(base + tbVector3(0.0f, 2.0f, 0.0f));
        m_screen->Frame(0.0f);
        EXPECT_NEAR(piece->GetPosition().y, platform->GetPosition().y + 0.8f, 1e-3f) << c.landingX;
        platform->GetBody()->SetPosition(base);
        m_screen->Frame(0.0f);
        piece->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }
}

}  // namespace

}  // namespace SnowFallTests
