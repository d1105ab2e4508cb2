// The level gym's screen wrap room, entered as the game enters the gym with the camera moved
// into it: its areas pair by name (the one whose partner names nothing waits), the first hero
// walks out of the left edge and comes in at the right, falls through the pit and drops from
// the top, and the marker half over the left edge is drawn a second time at the right edge.
#include <gtest/gtest.h>

#include <string>

#include "SampleGameTest.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/NoRespawnZone.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/ScreenWrapArea.h"
#include "framework/gkEnv.h"
#include "objects/RoomFeat.h"
#include "player/Player.h"
#include "tbActorWatch.h"
#include "tbSampleLevelGym.h"
#include "tbSamplePlayer.h"
#include "tbSampleWrapRoom.h"
#include "tbTestFrame.h"
#include "world/tbLayerManager.h"

namespace tbSampleWrapRoomTests {

namespace {

namespace W = tbSampleWrapRoom;

/// The gym's screens are 40 units wide from -20; the wrap room is the fourteenth.
constexpr f32 kRoomLeft = tbSampleLevelGym::kWrapRoomLeft;
constexpr f32 kRoomRight = kRoomLeft + W::kRoomWidth;
constexpr f32 kFloorTop = -8.8f;
constexpr f32 kStand = kFloorTop + tbSamplePlayer::kHeroHalfHeight + 0.2f;
constexpr f32 kPitCentre = kRoomLeft + 1.6f * f32(W::kPitFirst + W::kPitLast + 1) * 0.5f;

class tbSampleWrapRoomTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
    }
    void Run(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            ShowRoom(kRoomLeft + W::kRoomWidth * 0.5f);
            Frame();
        }
    }
    static ScreenWrapArea* Area(const char* name) {
        for (ScreenWrapArea* area : All<ScreenWrapArea>(Screen(), ScreenWrapArea::kTypeKey)) {
            if (area->IsSpawnName(name)) return area;
        }
        return nullptr;
    }
};

TEST_F(tbSampleWrapRoomTest, TheFirstHeroWrapsAcrossTheEdgesAndTheMarkerIsDrawnOnBothSides) {
    BuildHeroes();
    g_saveSlot.uPlayerType = 0;
    Enter(GAMESTATE_LEVEL_GYM, 60, kFrame);
    ASSERT_NE(World(), nullptr);
    Run(4);

    // The areas and their pairs.
    EXPECT_EQ(All<ScreenWrapArea>(Screen(), ScreenWrapArea::kTypeKey).size(), 7u);
    const struct {
        const char* name;
        const char* partner;
    } pairs[] = {{W::kLeftName, W::kRightName},
                 {W::kBottomName, W::kTopName},
                 {W::kWarpName, W::kWarpExitName},
                 {W::kLonelyName, nullptr}};
    for (const auto& p : pairs) {
        ScreenWrapArea* area = Area(p.name);
        ASSERT_NE(area, nullptr) << p.name;
        ScreenWrapArea* partner = p.partner ? Area(p.partner) : nullptr;
        EXPECT_EQ(area->GetPartner(), partner) << p.name;
        EXPECT_EQ(area->GetState(), p.partner ? 1 : 0) << p.name;
    }
    EXPECT_TRUE(ScreenWrapArea::AnyActive());
    EXPECT_NEAR(Area(W::kLeftName)->GetOffset().x, 38.4f, 1e-4f);
    EXPECT_NEAR(Area(W::kBottomName)->GetOffset().y, 24.0f, 1e-4f);
    EXPECT_TRUE(Area(W::kWarpName)->IsWarp());

    // The first hero, put down at the left of the room once its jump into the level is over.
    auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(0));
    ASSERT_NE(hero, nullptr);
    tbActorWatch watch(hero);
    for (int32 i = 0; i < 60 * 10 && hero->GetPlayerState() != Player::kPlayerState_Idle; ++i) Frame();
    ASSERT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    hero->SetPosition(tbVector3(kRoomLeft + 4.0f, kStand, 0.0f));
    Run(30);
    // The room's own objects stand once the hero is in it.
    EXPECT_EQ(Screen()->CountActorsByType(NoRespawnZone::kTypeKey), 1u);
    ASSERT_NE(RoomFeat::GetCurrent(), nullptr);
    tbLayerManager* layers = Screen()->GetLayerManager(0);
    EXPECT_FALSE(layers->IsLayerVisible(layers->GetLayerIndex(W::kGamePlusLayer))) << "not on a fresh save";
    // Walking left: out of the left edge, in at the right.
    hero->SetScriptedInput(Player::kScripted_LeftHeld, true);
    f32 least = hero->GetPosition().x;
    for (int32 i = 0; i < 120 && hero->GetPosition().x < kRoomLeft + W::kRoomWidth * 0.5f; ++i) {
        Run(1);
        if (hero->GetPosition().x < least) least = hero->GetPosition().x;
    }
    hero->SetScriptedInput(Player::kScripted_LeftHeld, false);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_LT(least, kRoomLeft + 1.6f) << "it reached the left area";
    EXPECT_GT(least, kRoomLeft) << "it never left the room";
    EXPECT_GT(hero->GetPosition().x, kRoomRight - 2.0f);
    EXPECT_LT(hero->GetPosition().x, kRoomRight);

    // Into the pit: through the floor and down from the top, never respawned beside the pit.
    hero->SetPosition(tbVector3(kPitCentre, kStand, 0.0f));
    f32 lowest = hero->GetPosition().y;
    bool fromTop = false;
    for (int32 i = 0; i < 180 && !fromTop; ++i) {
        Run(1);
        const f32 y = hero->GetPosition().y;
        if (y < lowest) lowest = y;
        fromTop = lowest < -11.0f && y > 8.0f;
    }
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_TRUE(fromTop) << "lowest " << lowest << ", now " << hero->GetPosition().y;
    EXPECT_NEAR(hero->GetPosition().x, kPitCentre, 0.5f);
    EXPECT_TRUE(hero->HasFlag(ScreenWrapArea::kActorBit_Vertical));
    EXPECT_TRUE(NoRespawnZone::Overlaps(tbShape(tbVector3(kPitCentre, kStand, 0), 0.5f, 1.6f, 0.5f)));
    EXPECT_FALSE(NoRespawnZone::Overlaps(tbShape(tbVector3(kRoomLeft + 2.0f, kStand, 0), 0.5f, 1.6f, 0.5f)));

    // The marker straddles the left edge.
    hero->SetPosition(tbVector3(kRoomLeft + 30.0f, kStand, 0.0f));
    Run(30);
    RenderFrame();
    const uint32 marker = W::kMarkerColor & 0xffffffu;
    // Its copy lies the left area's offset further right, wholly in view.
    const f32 copy = kRoomLeft + Area(W::kLeftName)->GetOffset().x;
    EXPECT_EQ(DrawnColour(tbVector3(kRoomLeft + 0.4f, W::kMarkerHeight, 0)), marker) << "the marker itself";
    EXPECT_EQ(DrawnColour(tbVector3(copy, W::kMarkerHeight, 0)), marker) << "its copy by the right edge";
    EXPECT_NE(DrawnColour(tbVector3(kRoomLeft + 2.0f, W::kMarkerHeight, 0)), marker);
    EXPECT_NE(DrawnColour(tbVector3(copy - 1.5f, W::kMarkerHeight, 0)), marker);
    EXPECT_NE(DrawnColour(tbVector3(copy + 1.5f, W::kMarkerHeight, 0)), marker);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleWrapRoomTests
