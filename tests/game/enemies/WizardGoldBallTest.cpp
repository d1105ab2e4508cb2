// The gold spell: it passes the tiles out of range, gilds the first plain tile it reaches,
// which then keeps the gilded look of its own kind, and nothing strikes it.
#include <gtest/gtest.h>

#include <string>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/WizardGoldBall.h"
#include "pickups/PickupUtil.h"
#include "tbActorWatch.h"
#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace WizardGoldBallTests {

namespace {

constexpr const char* kGoldTileBundle = "goldTile.anb";

void WriteGoldTileBundle() {
    tbAnbBundleWriter out;
    const int32 frame = out.AddFrame(tbAnbBundleWriter::SolidPicture(16, 16, 0xff808080u), -8.0f, -8.0f);
    for (const char* name : {"idle1", "idle2", "gildedIdle1", "gildedIdle2"}) {
        out.AddSequenceFrame(out.AddSequence(name), frame, 0.2f);
    }
    for (const char* name : {"gilding1", "gilding2"}) {
        const int32 s = out.AddSequence(name);
        out.AddSequenceFrame(s, frame, 0.1f);
        out.AddSequenceFrame(s, frame, 0.1f);
    }
    std::string error;
    ASSERT_TRUE(tbToolFiles::Write(std::string("./") + kGoldTileBundle, out.Build(), &error)) << error;
}

class WizardGoldBallTest : public ::testing::Test {
protected:
    tbAnimComponent* AddTile(const tbVector3& at, const char* look) {
        auto* tile = new tbActor(m_kit.ScreenEnv(), nullptr);
        tile->SetTypeKey(WizardGoldBall::kDecorType);
        tile->SetPosition(at);
        tile->SetCullMode(tbActor::kCull_Never);
        tbAnimComponent* anim = PickupUtil::AddSprite(tile, kGoldTileBundle, tbVector3());
        anim->PlaySequence(look, -1, 1.0f, true);
        m_kit.AddToScreen(tile);
        return anim;
    }
    EnemyTestKit m_kit{false};
};

TEST_F(WizardGoldBallTest, ItGildsTheFirstPlainTileItReaches) {
    WriteGoldTileBundle();
    tbAnimComponent* above = AddTile(tbVector3(3.0f, 6.5f, 0.0f), "idle1");
    tbAnimComponent* ahead = AddTile(tbVector3(6.0f, 4.0f, 0.0f), "idle2");
    auto* ball = m_kit.Shoot<WizardGoldBall>(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(10.0f, 0.0f, 0.0f),
                                             MagicProjectile::kKind_Wizard);
    tbActorWatch watch(ball);
    m_kit.Frames(1);
    EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(2, tbVector3())), 0u);
    EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(6, tbVector3())), 0u);
    ball->Release();
    for (int32 i = 0; i < 60 && ball->GetState() != MagicProjectile::kState_Ending; ++i) m_kit.Frames(1);
    ASSERT_EQ(ball->GetState(), MagicProjectile::kState_Ending);
    EXPECT_GT(ball->GetPosition().x, 6.0f - WizardGoldBall::kGildRange - 0.2f);
    EXPECT_TRUE(above->IsPlaying("idle1")) << "2.5 above its path: out of range";
    EXPECT_TRUE(ahead->IsPlaying("gilding2"));
    m_kit.RunFor(0.3f);
    EXPECT_TRUE(ahead->IsPlaying("gildedIdle2")) << "the tile keeps the gilded look of its kind";
    m_kit.Frames(2);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
}

}  // namespace

}  // namespace WizardGoldBallTests
