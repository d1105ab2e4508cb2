// Walls at the rooms' edges hold a walking hero: in the king's three-room walk over the sample
// data, a hero holding a direction at the fixed step stops against a wall at the first room's
// left edge, at the last room's right edge, and on either side of the edge two rooms share, and
// is still standing on the floor, not walked through it and fallen out of the level.
#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbShape.h"
#include "player/Player.h"
#include "tbSampleKingStages.h"
#include "world/tbLevel.h"

namespace RoomWallTests {

namespace {

constexpr f32 kWallWidth = 1.6f, kHeroHalfWidth = 0.8f;

class RoomWallTest : public SampleGameTest {
protected:
    /// Enters the walk with `hero` as the slot's hero, standing idle; null when none came.
    Player* EnterWalk(uint32 hero) {
        g_saveSlot.uPlayerType = hero;
        g_sessionManager.SetPlayersHero();
        Enter(GAMESTATE_ZVK_WORLD3_CLOCKWORK_1, 40, kFrameStep);
        tbActor* actor = nullptr;
        for (int32 i = 0; Screen() && i < 240 && !actor; ++i) {
            World()->Update(kFrameStep);
            actor = Screen()->FindActorByType(1);
        }
        auto* player = dynamic_cast<Player*>(actor);
        for (int32 i = 0; player && i < 600 && player->GetState().GetState() != Player::kPlayerState_Idle; ++i) {
            StepFrames(1);
        }
        return player;
    }
};

TEST_F(RoomWallTest, AHeroWalkingIntoAWallAtARoomsEdgeStopsAgainstIt) {
    using namespace tbSampleKingStages;
    const f32 firstLeft = kLeft, lastRight = kLeft + kRoomWidth * f32(kRooms), shared = kLeft + 2.0f * kRoomWidth;
    struct Case {
        const char* where;
        f32 wallLeft;  // the wall's left side; the walk's own left wall needs none added
        bool add;
        f32 roomCentre;  // the room the hero walks in
        f32 startX;
        bool right;
    } const cases[] = {
        {"the first room's left edge", firstLeft, false, firstLeft + kRoomWidth * 0.5f, firstLeft + 12.0f, false},
        {"the last room's right edge", lastRight - kWallWidth, true, lastRight - kRoomWidth * 0.5f, lastRight - 6.0f,
         true},
        {"the shared edge, inside the left room", shared - kWallWidth, true, shared - kRoomWidth * 0.5f, shared - 3.0f,
         true},
        {"the shared edge, inside the right room", shared, true, shared - kRoomWidth * 0.5f, shared - 3.0f, true},
    };
    LoadMenuAssets();
    BuildHeroes();
    for (const uint32 hero : {uint32(kPlayerType_Gorvin), uint32(kPlayerType_Zova)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "hero " << hero << ", a wall at " << c.where);
            Player* player = EnterWalk(hero);
            ASSERT_NE(player, nullptr) << m_log.Text();
            if (c.add) {
                const tbShape wall(tbVector3(c.wallLeft + kWallWidth * 0.5f, 2.0f, 0.0f), kWallWidth * 0.5f, 10.0f,
                                   1.0f);
                ASSERT_NE(Screen()->GetLevel()->AddCollisionShape(nullptr, wall, 1), nullptr);
            }
            ShowRoom(c.roomCentre);
            MoveHero(player, tbVector3(c.startX, player->GetPosition().y + 0.1f, 0.0f));
            const int32 key = c.right ? SDL_SCANCODE_D : SDL_SCANCODE_A;
            const f32 stop = c.right ? c.wallLeft - kHeroHalfWidth : c.wallLeft + kWallWidth + kHeroHalfWidth;
            m_input.Key(key, true);
            f32 furthest = player->GetPosition().x;
            for (int32 i = 0; i < 240; ++i) {
                Frame();
                const f32 x = player->GetPosition().x;
                furthest = c.right ? std::max(furthest, x) : std::min(furthest, x);
            }
            m_input.Key(key, false);
            Frame();
            EXPECT_NEAR(player->GetPosition().x, stop, 0.05f);
            EXPECT_NEAR(furthest, stop, 0.05f) << "it never got past the wall";
            auto* body = dynamic_cast<gkEnvPlayer*>(static_cast<tbActor*>(player));
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->IsOnGround());
            EXPECT_NEAR(player->GetPosition().y, kFloorTop + 1.6f, 0.1f);
            tbGameFlow::DestroyWorlds();
        }
    }
}

}  // namespace

}  // namespace RoomWallTests
