// The whip: hidden until stretched, its segments laid every 0.4 along the line from its owner's
// point to the target (no further than the target), hidden again when let go, and its target
// carried along by the arena's wrap.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "bosses/RadarWhip.h"
#include "framework/gkEnv.h"
#include "scene/tbActor.h"

namespace RadarWhipTests {

TEST(RadarWhipTest, SegmentsRunFromTheOwnerToTheTargetAndHideWhenLetGo) {
    EnemyTestKit kit;
    PlayerTestScreen& screen = kit.Screen();
    auto* owner = new tbActor(&screen.Env(), nullptr);
    owner->SetPosition(tbVector3(2.0f, 1.0f, 0.0f));
    screen.Env().AddActor(owner);
    auto* whip = new RadarWhip(&screen.Env(), owner, tbVector3(1.0f, 0.5f, 0.0f), 1);
    screen.Env().AddActor(whip);
    screen.Frame();
    EXPECT_TRUE(whip->IsHidden());
    for (int32 i = 0; i < RadarWhip::kSegmentCount; ++i) EXPECT_FALSE(whip->GetSegment(i)->IsVisible()) << i;

    // 2.0 long: the segments at 0, 0.4, ... 2.0 show, the rest do not.
    whip->SetTarget(true, tbVector3(5.0f, 1.5f, 0.0f));
    screen.Frame();
    EXPECT_EQ(whip->GetState(), RadarWhip::kState_Shown);
    EXPECT_FLOAT_EQ(whip->GetOrigin().x, 3.0f);
    int32 shown = 0;
    for (int32 i = 0; i < RadarWhip::kSegmentCount; ++i) shown += whip->GetSegment(i)->IsVisible() ? 1 : 0;
    EXPECT_EQ(shown, 6);
    EXPECT_NEAR(whip->GetSegment(5)->GetOffset().x, 2.0f, 1e-4f);
    EXPECT_NEAR(whip->GetSegment(5)->GetOffset().y, 0.0f, 1e-4f);
    EXPECT_EQ(whip->GetSegment(11)->IsVisible(), false);

    whip->OnWrapped(tbVector3(-40.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(whip->GetTarget().x, -35.0f) << "the wrap carries the target";
    whip->SetTarget(false, tbVector3());
    screen.Frame();
    EXPECT_TRUE(whip->IsHidden());
    for (int32 i = 0; i < RadarWhip::kSegmentCount; ++i) EXPECT_FALSE(whip->GetSegment(i)->IsVisible()) << i;
}

}  // namespace RadarWhipTests
