// The level gym's room of the rival knight's crushing platforms, entered as the game enters the
// gym with the camera moved into it: both platforms are built from their spawn points, ride their
// paths between their ends with a thud at every stop, and crush the first hero pressed under the
// dropping one to the floor or by the sliding one into the pillar, but not the hero riding on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "anim/tbAnimComponent.h"
#include "bosses/CrushingPlatform.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/EntitySplineComponent.h"
#include "player/Player.h"
#include "SampleGameTest.h"
#include "tbActorWatch.h"
#include "tbSampleCrushingPlatforms.h"
#include "tbSamplePlayer.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "tbTestFrame.h"

namespace tbSampleCrushingRoomTests {

namespace {

namespace C = tbSampleCrushingPlatforms;

/// The gym's screens are 40 units wide from -20; the crushing platforms are on the thirteenth.
constexpr f32 kRoomLeft = -20.0f + 12.0f * 40.0f;
constexpr f32 kRoomCentre = kRoomLeft + 20.0f;
constexpr f32 kFloorTop = -8.8f;
/// Where a hero's centre is put to stand on the floor: its body's half height above it and a
/// little more, so that it lands.
constexpr f32 kStand = kFloorTop + tbSamplePlayer::kHeroHalfHeight + 0.2f;

class tbSampleCrushingRoomTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The palettes come with the global assets, as the game loads them at boot.
        AssetManager::GetInstance()->LoadGlobalAssets();
    }
    void Run(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            ShowRoom(kRoomCentre);
            Frame();
        }
    }
    /// Enters the gym and looks into the room; its two platforms, dropping and sliding.
    void EnterRoom() {
        Enter(GAMESTATE_LEVEL_GYM, 60, kFrame);
        ASSERT_NE(World(), nullptr);
        Run(4);
        gkEnv* env = Screen();
        ASSERT_EQ(env->CountActorsByType(CrushingPlatform::kTypeKey), 2u);
        m_drop = static_cast<CrushingPlatform*>(Named(env, CrushingPlatform::kTypeKey, C::kDropName));
        m_slide = static_cast<CrushingPlatform*>(Named(env, CrushingPlatform::kTypeKey, C::kSlideName));
        ASSERT_NE(m_drop, nullptr);
        ASSERT_NE(m_slide, nullptr);
    }

    CrushingPlatform* m_drop = nullptr;
    CrushingPlatform* m_slide = nullptr;
};

TEST_F(tbSampleCrushingRoomTest, ThePlatformsAreBuiltFromTheirPointsAndRideTheirPaths) {
    EnterRoom();
    const tbLevel* level = Screen()->GetLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_GE(level->FindLayerIndex(C::kPillarCollision), 0);
    EXPECT_GE(Screen()->GetLayerManager(0)->GetLayerIndex(C::kPillarLayer), 0);
    const tbTexture* hawfel = PaletteManager::GetInstance()->GetPalette(CrushingPlatform::kPaletteIndex, true);
    for (CrushingPlatform* platform : {m_drop, m_slide}) {
        ASSERT_NE(platform->GetPath(), nullptr);
        EXPECT_NE(platform->GetPath()->GetSpline(), nullptr) << "it follows its level path";
        ASSERT_NE(platform->GetBody(), nullptr) << "its body comes from the bundle's box";
        EXPECT_NEAR(platform->GetBody()->GetHalfExtents().x, C::kHalfWidth, 0.15f);
        EXPECT_TRUE(platform->IsSwitchedOn());
        EXPECT_EQ(platform->GetAnim()->GetOverridePalette(), hawfel);
    }

    // Two rounds of their paths: each keeps to its line and reaches both ends.
    struct Span {
        f32 lo = 1e9f, hi = -1e9f;
        void Add(f32 v) { lo = std::min(lo, v), hi = std::max(hi, v); }
    } dropX, dropY, slideX, slideY;
    int32 scrolling = 0;
    const int32 rounds = int32(4.0f * C::kPassSeconds / kFrame);
    for (int32 i = 0; i < rounds; ++i) {
        Run(1);
        dropX.Add(m_drop->GetPosition().x);
        dropY.Add(m_drop->GetPosition().y);
        slideX.Add(m_slide->GetPosition().x);
        slideY.Add(m_slide->GetPosition().y);
        scrolling += m_drop->GetPaletteScrollRate() > 1.0f ? 1 : 0;
    }
    EXPECT_NEAR(dropX.lo, kRoomLeft + C::kDropX, 0.05f);
    EXPECT_NEAR(dropX.hi, kRoomLeft + C::kDropX, 0.05f);
    EXPECT_NEAR(dropY.hi, kFloorTop + C::kDropTop, 0.1f);
    EXPECT_NEAR(dropY.lo, kFloorTop + C::kDropBottom, 0.1f);
    EXPECT_NEAR(slideY.lo, kFloorTop + C::kSlideY, 0.05f);
    EXPECT_NEAR(slideY.hi, kFloorTop + C::kSlideY, 0.05f);
    EXPECT_NEAR(slideX.lo, kRoomLeft + C::kSlideFrom, 0.1f);
    EXPECT_NEAR(slideX.hi, kRoomLeft + C::kSlideTo, 0.1f);
    // Four passes, each ending in a rest.
    EXPECT_GE(m_drop->GetImpactCount(), 3);
    EXPECT_LE(m_drop->GetImpactCount(), 5);
    EXPECT_GT(scrolling, 30) << "the hawfel palette scrolls while it moves";
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

TEST_F(tbSampleCrushingRoomTest, AHeroPressedToTheFloorOrThePillarIsCrushedOneRidingOnTopIsNot) {
    BuildHeroes();
    g_saveSlot.uPlayerType = 0;
    EnterRoom();
    auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(0));
    ASSERT_NE(hero, nullptr);
    tbActorWatch watch(hero);
    // The hero's jump into the level ends where the level starts it; from there it is put down
    // between the platforms, out of their way, and the view follows it into the room.
    for (int32 i = 0; i < 60 * 10 && hero->GetPlayerState() != Player::kPlayerState_Idle; ++i) Frame();
    ASSERT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    const tbVector3 aside(kRoomLeft + 14.0f, kStand, 0.0f);
    hero->SetPosition(aside);

    enum Which { kDrop, kSlide };
    const struct {
        const char* name;
        Which platform;
        f32 x, y;
        bool crushed;
    } cases[] = {
        {"under the dropping platform", kDrop, kRoomLeft + C::kDropX, kStand, true},
        {"riding the dropping platform", kDrop, kRoomLeft + C::kDropX, kStand + C::kDropTop + C::kHalfHeight, false},
        {"between the sliding platform and the pillar", kSlide, kRoomLeft + C::kPillarLeft - 0.85f, kStand, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrushingPlatform* platform = c.platform == kDrop ? m_drop : m_slide;
        const tbVector3 start = c.platform == kDrop
                                    ? tbVector3(kRoomLeft + C::kDropX, kFloorTop + C::kDropTop, 0.0f)
                                    : tbVector3(kRoomLeft + C::kSlideFrom, kFloorTop + C::kSlideY, 0.0f);
        // From its rest at the start of its path.
        for (int32 i = 0;
             i < 60 * 12 && !((platform->GetPosition() - start).Length() < 0.05f && !platform->WasMoving()); ++i) {
            Run(1);
        }
        ASSERT_LT((platform->GetPosition() - start).Length(), 0.05f)
            << platform->GetPosition().x << ", " << platform->GetPosition().y;
        ASSERT_FALSE(watch.IsDeleted());
        hero->SetPosition(tbVector3(c.x, c.y, 0.0f));
        hero->GetCombat().SetHealthAndMax(40.0f);
        const f32 before = hero->GetCombat().GetHealth();
        bool pinned = false;
        // Down or along its path and back again.
        for (int32 i = 0; i < int32(2.0f * C::kPassSeconds / kFrame); ++i) {
            Run(1);
            pinned = pinned || platform->IsPinned(hero->GetPlayerIndex());
        }
        EXPECT_EQ(hero->GetCombat().GetHealth() < before, c.crushed)
            << hero->GetPosition().x << ", " << hero->GetPosition().y;
        EXPECT_EQ(pinned, c.crushed);
        if (!c.crushed) {
            EXPECT_NEAR(hero->GetPosition().y,
                        platform->GetPosition().y + C::kHalfHeight + tbSamplePlayer::kHeroHalfHeight, 0.2f)
                << "carried down and up again on top";
        }
        // Out of the way for the next case.
        hero->SetPosition(aside);
        Run(2);
    }
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleCrushingRoomTests
