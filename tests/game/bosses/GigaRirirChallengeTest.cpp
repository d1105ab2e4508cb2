// The giant acolyte's challenge over the sample data through the game flow, played from the
// keyboard: the reaper rides the course the giant lays, jumps its gaps and slashes, and stays in
// the chase; beaten, the giant's fall ends the challenge cleared on the challenge screen. The boss
// health stays drawn over the giant who hovers behind it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/GigaRirirBoss.h"
#include "bosses/GigaRirirProj.h"
#include "combat/CombatCore.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "minigames/ChallengeManager.h"
#include "minigames/ChallengeTable.h"
#include "player/GrindRail.h"
#include "player/Player.h"
#include "player/RailListener.h"
#include "tbActorWatch.h"
#include "world/tbGameCamera.h"

namespace GigaRirirChallengeTests {

namespace {

using GR = GigaRirirBoss;

constexpr int32 kJumpKey = SDL_SCANCODE_K;
constexpr int32 kSlashKey = SDL_SCANCODE_J;
constexpr int32 kRailGrind = 115;
/// How far ahead of the hero the chasing player lets the giant be before speeding the ride.
constexpr f32 kReach = 5.0f;
/// The length of one piece of the course.
constexpr f32 kPiece = 3.2f;
/// How far ahead, in frames, a player in the air watches a lantern's fall for his own path.
constexpr int32 kLanternWatch = 16;

class GigaRirirChallengeTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        LoadMenuAssets();
        BuildHeroes();
    }
    static ChallengeManager* Manager() {
        gkEnv* screen = Screen();
        return screen ? static_cast<ChallengeManager*>(screen->GetChallengeManager()) : nullptr;
    }
    static Player* Hero() {
        gkEnv* screen = Screen();
        return screen ? static_cast<Player*>(screen->GetPlayer(0)) : nullptr;
    }
    /// Enters the challenge and runs until the giant's fight has begun; false when it did not.
    static bool EnterFight() {
        Enter(GAMESTATE_CHALLENGE_GIGADDVK, 20, kFrameStep);
        if (tbGameFlow::GetState() != int32(GAMESTATE_CHALLENGE_GIGADDVK) || !Manager() || !Hero()) return false;
        for (int32 i = 0; i < 60 * 12 && !(GR::GetInstance() && GR::GetInstance()->IsFightStarted()); ++i)
            StepFrames(1);
        return GR::GetInstance() && GR::GetInstance()->IsFightStarted();
    }
    /// The piece the hero rides ends with no piece of its lane laid after it: a gap is ahead.
    static bool GapAhead(const Player* hero, f32 lead) {
        const GrindRail* rail = const_cast<Player*>(hero)->GetRailListener().GetRail();
        if (!rail || !rail->HasSegments()) return false;
        const tbVector3 end = rail->GetSegments().back().m_p3;
        if (hero->GetPosition().x < end.x - lead) return false;
        for (tbListNode* n = Screen()->GetRegistry(gkEnv::kRegistry_GrindRails).GetHead(); n; n = n->GetNext()) {
            const GrindRail* next = n->Get<GrindRail>();
            if (next == rail || !next->HasSegments() || next->GetLaneId() != rail->GetLaneId()) continue;
            const tbVector3 start = next->GetSegments().front().m_p0;
            if (std::fabs(start.x - end.x) < 0.05f && std::fabs(start.y - end.y) < 0.05f) return false;
        }
        return true;
    }
    /// A lantern still in flight falls onto the hero's way within `frames`, the hero going on at
    /// `velocity`: where it will be comes within his reach of where he will be.
    static bool LanternOnPath(const Player* hero, const tbVector3& velocity, int32 frames) {
        tbActor* shots[32];
        const uint32 count = Screen()->FindActorsByType(32, shots, GigaRirirProj::kTypeKey);
        for (uint32 i = 0; i < count; ++i) {
            const auto* shot = dynamic_cast<const GigaRirirProj*>(shots[i]);
            if (!shot || !shot->IsLantern() || shot->GetState() != GigaRirirProj::kState_Fly) continue;
            for (int32 k = 1; k <= frames; ++k) {
                const f32 t = f32(k) * kFrameStep;
                const tbVector3 at =
                    shot->GetPosition() + shot->GetVelocity() * t + shot->GetGravity() * (0.5f * t * t);
                const tbVector3 d = at - (hero->GetPosition() + velocity * t);
                if (std::fabs(d.x) < 1.5f && d.y > -0.5f && d.y < 3.5f) return true;
            }
        }
        return false;
    }
    /// One frame played as a player would: jump as the rail runs out over a gap, and slash now
    /// and then at what the giant sends, but not on the last piece before a gap: a swing on the
    /// rail holds the jump back until it ends, and the hero would drop off the rail's end. A
    /// chasing player also speeds the ride with Right until the giant is within a slash, and
    /// jumps a little sooner for it; in the air he holds back with Left while a lantern is seen
    /// falling onto his way, so that it drops in front of him. The jumps taken are counted.
    void PlayFrame(bool chase = false) {
        const Player* hero = Hero();
        const GR* boss = GR::GetInstance();
        if (hero && m_frame == 0) m_lastPosition = hero->GetPosition();
        const tbVector3 velocity = hero ? (hero->GetPosition() - m_lastPosition) * (1.0f / kFrameStep) : tbVector3();
        if (hero) m_lastPosition = hero->GetPosition();
        const bool faster = chase && hero && boss && boss->GetPosition().x - hero->GetPosition().x > kReach;
        const bool holdBack =
            chase && hero && hero->GetPlayerState() != kRailGrind && LanternOnPath(hero, velocity, kLanternWatch);
        m_input.Key(SDL_SCANCODE_RIGHT, faster && !holdBack);
        m_input.Key(SDL_SCANCODE_LEFT, holdBack);
        const f32 lead = chase ? 2.0f : 1.5f;
        if (hero && m_jumpHold == 0 && GapAhead(hero, lead)) {
            m_jumpHold = 10;
            ++m_jumps;
        }
        m_input.Key(kJumpKey, m_jumpHold > 0);
        if (m_jumpHold > 0) --m_jumpHold;
        const bool nearGap = hero && hero->GetPlayerState() == kRailGrind && GapAhead(hero, lead + kPiece);
        m_input.Key(kSlashKey, !nearGap && m_frame % 12 < 2);
        ++m_frame;
        Frame();
    }
    int32 m_jumpHold = 0, m_jumps = 0, m_frame = 0;
    tbVector3 m_lastPosition;
};

TEST_F(GigaRirirChallengeTest, TheReaperRidesTheCourseJumpsItsGapsAndStaysInTheChase) {
    ASSERT_TRUE(EnterFight()) << m_log.Text();
    ChallengeManager* manager = Manager();
    const tbGameCamera* camera = Screen()->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    // The course the giant lays first is unbroken: ridden with nothing pressed, the hero keeps to
    // the rail from piece to piece and never leaves it.
    int32 offRail = 0;
    for (int32 i = 0; i < 90; ++i) {
        StepFrames(1);
        if (Hero()->GetPlayerState() != kRailGrind) ++offRail;
    }
    EXPECT_EQ(offRail, 0) << "the joints between the pieces are no ends of the rail";

    // Then half a minute of the chase, its gaps jumped as they come: the challenge holds.
    int32 riding = 0, frames = 0, behind = 0;
    for (; frames < 60 * 30 && !manager->HasFailed(); ++frames) {
        PlayFrame();
        const Player* hero = Hero();
        if (hero->GetPlayerState() == kRailGrind) ++riding;
        tbShape view;
        camera->GetViewBounds(view);
        if (hero->GetPosition().x < view.GetMin().x - 0.5f) ++behind;
    }
    EXPECT_FALSE(manager->HasFailed()) << "failed after " << frames << " frames";
    EXPECT_GE(m_jumps, 3) << "the course cut gaps to jump";
    EXPECT_GT(riding, frames / 2) << "most of the chase is spent on the rail";
    EXPECT_EQ(behind, 0) << "the view's left edge never leaves the hero behind";
}

TEST_F(GigaRirirChallengeTest, TheBossHealthIsDrawnOverTheGiant) {
    ASSERT_TRUE(EnterFight()) << m_log.Text();
    tbAnimComponent* figure = GR::GetInstance()->GetAnim();
    ASSERT_NE(figure, nullptr);
    // The boss health's bubbles (their orange, red lowest) as drawn over the course alone...
    constexpr uint32 kBubble = 0x20a0f0u, kGiant = 0x4a3a7au;
    figure->SetVisible(false);
    RenderFrame();
    const int32 alone = CountTargetColour(kBubble);
    ASSERT_GT(alone, 0) << "the boss health shows";
    // ...and with the giant hovering behind them, reaching up into the HUD: none is covered.
    figure->SetVisible(true);
    RenderFrame();
    const GR* boss = GR::GetInstance();
    EXPECT_EQ(DrawnColour(boss->GetPosition() + tbVector3(0.0f, 8.0f, 0.0f)), kGiant) << "the giant is drawn";
    EXPECT_EQ(CountTargetColour(kBubble), alone) << "the giant hides none of the boss health";
}

/// Courses of these seeds once cost a key-only player the challenge: one swung on the rail just
/// before a gap and dropped off its end instead of jumping; on seed 9 a lantern lobbed at a gap
/// jump knocked him down into the gap unless he held back in the air.
class GigaRirirChaseTest : public GigaRirirChallengeTest, public ::testing::WithParamInterface<uint32> {};

TEST_P(GigaRirirChaseTest, APlayerWhoChasesAndSlashesTheGiantBeatsHimAndTheScreenShowsTheMedal) {
    tbRandom::Seed(GetParam());
    ASSERT_TRUE(EnterFight()) << m_log.Text();
    ChallengeManager* manager = Manager();
    GR* boss = GR::GetInstance();
    tbActorWatch watch(boss);
    // Nothing but the keys: ride up to the giant, keep him within a slash, jump the gaps.
    int32 frames = 0;
    for (; frames < 60 * 90 && watch.Get() && boss->GetState() != GR::kState_Death && !manager->HasFailed(); ++frames)
        PlayFrame(true);
    ASSERT_TRUE(watch.Get());
    ASSERT_FALSE(manager->HasFailed()) << "failed after " << frames << " frames, the giant at "
                                       << boss->GetCombat().GetHealth() << " health";
    ASSERT_EQ(boss->GetState(), GR::kState_Death) << "the giant keeps " << boss->GetCombat().GetHealth() << " health";
    // He sinks, the course collapses and everyone drops until he lands: the challenge is won.
    for (int32 i = 0; i < 60 * 20 && !manager->IsCleared() && !manager->HasFailed(); ++i) StepFrames(1);
    ASSERT_TRUE(manager->IsCleared()) << "giant state " << (watch.Get() ? boss->GetState() : -1);
    EXPECT_FALSE(manager->HasFailed()) << "the fall after his defeat kills no one";
    ASSERT_GE(manager->GetChallengeIndex(), 0);
    const ChallengeEntry* row = ChallengeTable::GetEntry(manager->GetChallengeIndex());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(SaveData::IsChallengeCleared(row->campaign, row->clearBit)) << "the clear is saved";
    RunUntil(GAMESTATE_MENU_CHALLENGE, 60 * 20, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_CHALLENGE)) << "the celebration ends in the screen";
}

INSTANTIATE_TEST_SUITE_P(Seeds, GigaRirirChaseTest, ::testing::Values(4u, 7u, 8u, 9u));

}  // namespace

}  // namespace GigaRirirChallengeTests
