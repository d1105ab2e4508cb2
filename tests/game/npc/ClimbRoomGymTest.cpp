// The level gym's tower room as the sample data builds it: its host stands by the shaft, and an
// accepted climb brings the platforms down under the hero, lifts him into the shaft with the
// lightning behind and stamps the sections above him; waiting there, the lightning catches him
// and the room comes back as it was, while a hero played by the keys climbs the ledges ahead of
// the lightning to the goal.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "npc/ClimbGameKillLine.h"
#include "npc/ClimbGameNPC.h"
#include "objects/MovingPlatform.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/PlayerHUD.h"
#include "scene/tbActor.h"
#include "tbSampleClimbRoom.h"
#include "tbSampleLevelGym.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace ClimbRoomGymTests {

namespace {

using N = ClimbGameNPC;
/// Columns of the shaft that a climbing hero tries in turn.
constexpr f32 kClearX[4] = {-41.6f, -56.0f, -24.0f, -33.6f};

class ClimbRoomGymTest : public SampleGameTest {
protected:
    /// The first hero walked into the tower room, and its host once he has come in.
    N* EnterTowerRoom(tbActor** heroOut) {
        tbActor* heroActor = EnterWithFirstHero(GAMESTATE_LEVEL_GYM);
        auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
        if (!hero || !hero->GetBody()) return nullptr;
        gkEnv* env = World()->GetEnv();
        for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
        MoveHero(heroActor, tbVector3(-60.0f + 14.0f, heroActor->GetPosition().y + 0.2f, 0.0f));
        for (int32 i = 0; i < 240 && (env->IsRoomTransitionRunning() || !env->FindActorByType(N::kTypeKey)); ++i)
            StepFrames(1);
        *heroOut = heroActor;
        return static_cast<N*>(env->FindActorByType(N::kTypeKey));
    }
    static bool RunUntil(N* host, int32 state, int32 most) {
        for (int32 i = 0; i < most && host->GetState() != state; ++i) StepFrames(1);
        return host->GetState() == state;
    }
    /// The view's bottom edge, where a hero that falls below it is lost.
    static f32 ViewBottom() {
        tbShape view;
        if (const tbGameCamera* camera = Screen() ? Screen()->GetGameCamera() : nullptr) camera->GetViewBounds(view);
        return view.GetMin().y;
    }
};

/// A ledge a climbing hero can stand on: the top and half width of a platform's body.
struct Ledge {
    f32 x, top, half;
};

/// Plays the climb with the keyboard as a player would: on a ledge it picks the nearest ledge
/// above within a jump, runs toward it and jumps, holding the jump while it rises and steering
/// over the ledge on the way down. It sees only what stands on the screen.
class ScriptedClimber {
public:
    /// The hero stands this far above his feet.
    static constexpr f32 kFeet = 1.6f;
    /// Ledges this much above the feet are a jump away.
    static constexpr f32 kReach = 6.0f;

    ScriptedClimber(tbInputTestScope& input, gkEnvPlayer* hero) : m_input(input), m_hero(hero) {}

    /// Presses this frame's keys over the platforms on the screen; a frame of the game follows.
    void Step(const std::vector<tbActor*>& platforms) {
        const tbVector3 at = m_hero->GetActor()->GetPosition();
        const f32 feet = at.y - kFeet;
        const std::vector<Ledge> ledges = Ledges(platforms);
        if (m_hero->IsOnGround()) {
            m_lastY = at.y;
            // A fresh press starts the next jump: the key is let go for a frame on landing.
            if (m_airborne) {
                m_airborne = false;
                Hold(false, false, false);
                return;
            }
            // The jump pressed last frame has not lifted him yet: it stays held.
            if (m_jumpHeld) {
                Hold(m_left, m_right, true);
                return;
            }
            m_target = Pick(ledges, at.x, feet);
            if (!m_hasTarget) {
                Hold(false, false, false);
                return;
            }
            const f32 dx = m_target.x - at.x;
            const Ledge* under = Under(ledges, at.x, feet);
            const f32 nearEdge = std::fabs(dx) - m_target.half;
            // Jump once the ledge's edge is close, or before running off this one.
            const bool atEdge = under && std::fabs(at.x - under->x) > under->half - 0.5f;
            const bool jump = nearEdge < 2.0f || atEdge || !under;
            const bool left = dx<-0.3f, right = dx> 0.3f;
            Hold(left, right, jump);
            return;
        }
        // In the air: rise at full height, then come down over the ledge's middle.
        m_airborne = true;
        const f32 vy = at.y - m_lastY;
        m_lastY = at.y;
        const f32 dx = m_hasTarget ? m_target.x - at.x : 0.0f;
        const bool steer = std::fabs(dx) > 0.4f;
        Hold(steer && dx < 0.0f, steer && dx > 0.0f, vy > 0.0f && m_jumpHeld);
    }
    void Release() { Hold(false, false, false); }

private:
    static std::vector<Ledge> Ledges(const std::vector<tbActor*>& platforms) {
        std::vector<Ledge> out;
        for (tbActor* actor : platforms) {
            auto* platform = static_cast<MovingPlatform*>(actor);
            const tbPhysicsCharacterBox2D* body = platform->GetBody();
            if (!body || actor->IsDestroyPending()) continue;
            const tbVector3 half = body->GetHalfExtents();
            out.push_back({body->GetPosition().x, body->GetPosition().y + half.y, half.x});
        }
        return out;
    }
    static const Ledge* Under(const std::vector<Ledge>& ledges, f32 x, f32 feet) {
        for (const Ledge& ledge : ledges) {
            if (std::fabs(ledge.top - feet) < 0.3f && std::fabs(ledge.x - x) <= ledge.half + 0.8f) return &ledge;
        }
        return nullptr;
    }
    /// The lowest ledge above the feet within a jump, the nearest one across on a tie.
    bool PickInto(const std::vector<Ledge>& ledges, f32 x, f32 feet, Ledge* out) const {
        const Ledge* best = nullptr;
        for (const Ledge& ledge : ledges) {
            const f32 rise = ledge.top - feet;
            if (rise < 1.0f || rise > kReach) continue;
            if (!best || ledge.top < best->top - 0.1f ||
                (std::fabs(ledge.top - best->top) <= 0.1f && std::fabs(ledge.x - x) < std::fabs(best->x - x)))
                best = &ledge;
        }
        if (best) *out = *best;
        return best != nullptr;
    }
    Ledge Pick(const std::vector<Ledge>& ledges, f32 x, f32 feet) {
        Ledge found{};
        m_hasTarget = PickInto(ledges, x, feet, &found);
        return m_hasTarget ? found : m_target;
    }
    void Hold(bool left, bool right, bool jump) {
        m_input.Key(SDL_SCANCODE_LEFT, left);
        m_input.Key(SDL_SCANCODE_RIGHT, right);
        m_input.Key(SDL_SCANCODE_K, jump);
        m_left = left;
        m_right = right;
        m_jumpHeld = jump;
    }

    tbInputTestScope& m_input;
    gkEnvPlayer* m_hero;
    Ledge m_target{};
    bool m_hasTarget = false;
    bool m_jumpHeld = false, m_left = false, m_right = false;
    bool m_airborne = false;
    f32 m_lastY = 0.0f;
};

}  // namespace

TEST_F(ClimbRoomGymTest, AnAcceptedClimbRisesIntoTheShaftAndTheLightningCatchesAHeroThatWaits) {
    tbActor* heroActor = nullptr;
    N* host = EnterTowerRoom(&heroActor);
    ASSERT_NE(host, nullptr) << m_log.Text();
    ASSERT_NE(host->GetAnim(), nullptr);
    EXPECT_TRUE(host->GetAnim()->IsPlaying("idle")) << "the host stands drawn by his shaft";
    const tbVector3 home = host->GetPosition();
    // What the offer's trigger does once the talk is over.
    host->GetStateComponent().SetState(N::kState_Door);
    ASSERT_TRUE(RunUntil(host, N::kState_Lightning, 900)) << m_log.Text();
    ASSERT_NE(host->GetKillLine(), nullptr);
    for (int32 i = 0; i < N::kPlatformCount; ++i) ASSERT_NE(host->GetPlatform(i), nullptr) << i;
    EXPECT_NEAR(host->GetDoorOffset().y, -6.4f, 0.01f) << "the door sank open";
    tbLayerManager* layers = World()->GetEnv()->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    const int32 emo = layers->GetLayerIndex("EMO1");
    ASSERT_GE(emo, 0) << "the tower room has its emotion layers";
    ASSERT_GE(layers->GetLayerIndex("PF_GAME_DOOR"), 0);
    ASSERT_TRUE(RunUntil(host, N::kState_Climb, 900)) << m_log.Text();
    EXPECT_GT(heroActor->GetPosition().y, home.y + 4.0f) << "the platforms carried the hero up";
    EXPECT_GT(heroActor->GetPosition().y, ViewBottom()) << "the lift leaves the hero in the view";
    EXPECT_EQ(host->GetSectionCount(), tbSampleClimbRoom::kTemplateCount - 1);
    EXPECT_FALSE(layers->IsLayerVisible(emo));
    auto* hud = dynamic_cast<PlayerHUD*>(World()->GetEnv()->GetHud(0));
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->IsFrozen());
    EXPECT_NEAR(hud->GetShift().y, 2.4f, 1e-5f) << "the player HUD makes room for the meter";
    int32 waited = 0;
    for (; waited < 60 * 60 && host->GetState() != N::kState_Fade; ++waited) StepFrames(1);
    ASSERT_EQ(host->GetState(), N::kState_Fade) << m_log.Text();
    EXPECT_TRUE(m_log.Contains("the lightning caught a hero")) << m_log.Text();
    EXPECT_FALSE(m_log.Contains("fell out of the view")) << m_log.Text();
    // The strike throws its sparks from the lightning ball's own bundle.
    EXPECT_FALSE(m_log.Contains("has no sequence")) << m_log.Text();
    // The host waits two seconds before he chases, and starts well below the lifted hero.
    EXPECT_GT(waited, 60 * 4) << "caught " << waited << " frames into the climb";
    EXPECT_GE(host->GetSectionsBuilt(), 1) << "a section stood above the view";
    StepFrames(1);
    EXPECT_FALSE(World()->IsMenuGateOpen()) << "no menu opens over the fade";
    ASSERT_TRUE(RunUntil(host, N::kState_Result, 600))
        << "state " << host->GetState() << " hero at " << heroActor->GetPosition().y << " on ground "
        << dynamic_cast<gkEnvPlayer*>(heroActor)->IsOnGround() << " player state "
        << dynamic_cast<gkEnvPlayer*>(heroActor)->GetPlayerState();
    EXPECT_FALSE(host->IsSuccess());
    EXPECT_EQ(hud->GetShift().y, 0.0f);
    EXPECT_TRUE(layers->IsLayerVisible(emo));
    StepFrames(1);
    EXPECT_TRUE(World()->IsMenuGateOpen()) << "the result's talk opens the menus again";
    EXPECT_EQ(host->GetKillLine(), nullptr);
    for (int32 i = 0; i < N::kPlatformCount; ++i) EXPECT_EQ(host->GetPlatform(i), nullptr) << i;
    EXPECT_NEAR(host->GetPosition().y, home.y, 0.01f);
    ASSERT_TRUE(RunUntil(host, N::kState_Idle, 60 * 30)) << host->GetState();
    EXPECT_LT(heroActor->GetPosition().y, home.y + 3.2f)
        << "the climbing platforms left with the climb: he stands on the floor";
    EXPECT_FALSE(hud->IsFrozen());
    EXPECT_NEAR(host->GetDoorOffset().y, 0.0f, 0.01f) << "the door closed again";
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

TEST_F(ClimbRoomGymTest, TalkedToWithUpTheHostOffersTheClimbAndOffersItAgainAfterALoss) {
    AssetManager::GetInstance()->LoadGlobalAssets();
    LoadMenuAssets();
    tbActor* heroActor = nullptr;
    N* host = EnterTowerRoom(&heroActor);
    ASSERT_NE(host, nullptr) << m_log.Text();
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    // Beside the host, Up opens his offer and the climb is chosen with the confirm key.
    const auto accept = [&]() {
        for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
        MoveHero(heroActor, tbVector3(host->GetPosition().x - 2.0f, heroActor->GetPosition().y + 0.2f, 0.0f));
        for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
        for (int32 i = 0; i < 120 && !dialogue.IsRunning(); ++i) (i % 2 == 0) ? Press(SDL_SCANCODE_UP) : Frame();
        for (int32 i = 0; i < 30 * 60 && host->GetState() == N::kState_Idle; ++i)
            IsLineTyped() ? (void)ConfirmLine() : Frame();
        return host->GetState() == N::kState_Door;
    };
    ASSERT_TRUE(accept()) << "the first offer" << m_log.Text();
    const f32 standY = heroActor->GetPosition().y;
    // Waiting on the platforms, the lightning catches him; the room comes back as it was.
    ASSERT_TRUE(RunUntil(host, N::kState_Result, 60 * 90)) << host->GetState();
    for (int32 i = 0; i < 60 * 30 && host->GetState() != N::kState_Idle; ++i)
        IsLineTyped() ? (void)ConfirmLine() : Frame();
    ASSERT_EQ(host->GetState(), N::kState_Idle);
    EXPECT_NEAR(heroActor->GetPosition().y, standY, 0.1f) << "set down on the floor he walked in on";
    EXPECT_TRUE(accept()) << "the climb is offered again" << m_log.Text();
}

TEST_F(ClimbRoomGymTest, AHeroThatClimbsToTheGoalWinsTheGoldAndTheStampedCourseIsCleared) {
    tbActor* heroActor = nullptr;
    N* host = EnterTowerRoom(&heroActor);
    ASSERT_NE(host, nullptr) << m_log.Text();
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    host->GetStateComponent().SetState(N::kState_Door);
    ASSERT_TRUE(RunUntil(host, N::kState_Climb, 1800)) << m_log.Text();
    // The hero goes up faster than the host, wrapping with the shaft, until he stands past the finish.
    f32 lastY = heroActor->GetPosition().y;
    int32 column = 0;
    bool landed = false;
    for (int32 i = 0; i < 60 * 300 && host->GetState() == N::kState_Climb; ++i) {
        const f32 goal = host->IsFinalPlaced() ? host->GetFinishHeight() + 1.0f : heroActor->GetPosition().y + 0.6f;
        const tbVector3 at = heroActor->GetPosition();
        if (host->IsFinalPlaced() && at.y >= host->GetFinishHeight()) {
            // Past the finish he steps onto the goal section's nearest platform and stands.
            if (!landed) {
                // The lowest stamped platform on which a standing hero is past the finish.
                tbActor* best = nullptr;
                for (int32 k = 0; k < host->CountStamped(); ++k) {
                    tbActor* piece = host->GetStamped(k);
                    if (!piece || piece->GetTypeKey() != 29) continue;
                    const f32 y = piece->GetPosition().y;
                    if (y + 2.0f >= host->GetFinishHeight() && (!best || y < best->GetPosition().y)) best = piece;
                }
                ASSERT_NE(best, nullptr) << "the goal section stands above the finish";
                MoveHero(heroActor, best->GetPosition() + tbVector3(0.0f, 2.4f, 0.0f));
                landed = true;
            }
            StepFrames(1);
            continue;
        }
        // A platform overhead stops him: he tries another column of the shaft.
        if (at.y < lastY + 0.1f && at.y < goal - 0.1f) column = (column + 1) % 4;
        lastY = at.y;
        // Carried up as a platform would, so that his fall speed never builds up.
        PlayerUtil::StopVelocityAllActive();
        if (at.y < goal) MoveHero(heroActor, tbVector3(kClearX[column], at.y < goal - 0.6f ? at.y + 0.6f : goal, at.z));
        StepFrames(1);
    }
    ASSERT_EQ(host->GetState(), N::kState_Success)
        << "built " << host->GetSectionsBuilt() << " hero " << heroActor->GetPosition().y << " finish "
        << host->GetFinishHeight() << " on ground " << hero->IsOnGround() << "\n"
        << m_log.Text();
    EXPECT_EQ(host->GetSectionsBuilt(), 17);
    EXPECT_GT(host->CountStamped(), 0);
    ASSERT_TRUE(RunUntil(host, N::kState_Result, 60 * 20)) << host->GetState();
    EXPECT_TRUE(host->IsSuccess());
    EXPECT_EQ(host->GetLastReward(), N::kFirstWinGold);
    EXPECT_EQ(host->CountStamped(), 0);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

TEST_F(ClimbRoomGymTest, AHeroPlayedByTheKeysClimbsAheadOfTheLightningToTheGoal) {
    tbActor* heroActor = nullptr;
    N* host = EnterTowerRoom(&heroActor);
    ASSERT_NE(host, nullptr) << m_log.Text();
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    host->GetStateComponent().SetState(N::kState_Door);
    ASSERT_TRUE(RunUntil(host, N::kState_Climb, 1800)) << m_log.Text();
    EXPECT_GT(heroActor->GetPosition().y, ViewBottom()) << "the lift leaves the hero in the view";
    ScriptedClimber climber(m_input, hero);
    f32 best = heroActor->GetPosition().y;
    int32 frame = 0;
    for (; frame < 60 * 400 && host->GetState() == N::kState_Climb; ++frame) {
        climber.Step(FindAll(Screen(), MovingPlatform::kTypeKey));
        Frame();
        best = std::max(best, heroActor->GetPosition().y);
    }
    climber.Release();
    ASSERT_EQ(host->GetState(), N::kState_Success)
        << "after " << frame << " frames: built " << host->GetSectionsBuilt() << ", hero at "
        << heroActor->GetPosition().y << " (best " << best << "), host at " << host->GetPosition().y << "\n"
        << m_log.Text();
    EXPECT_EQ(host->GetSectionsBuilt(), 17) << "the goal is the seventeenth section";
    ASSERT_TRUE(RunUntil(host, N::kState_Result, 60 * 20)) << host->GetState();
    EXPECT_TRUE(host->IsSuccess());
    EXPECT_EQ(host->GetLastReward(), N::kFirstWinGold);
    EXPECT_EQ(host->CountStamped(), 0);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace ClimbRoomGymTests
