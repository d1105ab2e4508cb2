#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/FairyFollower.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleFairies.h"
#include "tbToolFiles.h"

namespace FairyFollowerReactionTests {

namespace {

using F = FairyFollower;

/// The enemy test room with a hero (or two) and the fairies' bundles; the heroes' states are
/// held by the test, as a scripted owner.
class OwnerRoom {
public:
    OwnerRoom() {
        std::string error;
        EXPECT_TRUE(tbSampleFairies::Write(".", &error)) << error;
        g_sessionManager.SetCompanionCampaign(0);
        g_sessionManager.SetCoop(false);
    }
    ~OwnerRoom() { g_sessionManager.SetCoop(false); }

    TestHero* Hero(const tbVector3& feet = tbVector3(0, 1, 0)) {
        TestHero* hero = m_kit.AddHero(feet);
        m_kit.Frames(30);
        return hero;
    }
    F* Fairy(Player* owner, int32 kind) {
        auto* fairy =
            new F(m_kit.ScreenEnv(), nullptr, owner, F::Def{owner->GetPosition(), kind, false, F::kMode_Owned});
        m_kit.AddToScreen(fairy);
        m_kit.Frames(20);
        return fairy;
    }
    /// Frames with the hero held in a state (its own rules would move it on).
    void Hold(TestHero* hero, int32 state, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            if (hero->GetPlayerState() != state) hero->Enter(state, 0.0f);
            m_kit.Frames(1);
        }
    }
    /// Frames until the fairy is in `state`; -1 when it never gets there.
    int32 FramesTo(F* fairy, int32 state, int32 limit, TestHero* hold = nullptr, int32 holdState = 0) {
        for (int32 i = 1; i <= limit; ++i) {
            if (hold && hold->GetPlayerState() != holdState) hold->Enter(holdState, 0.0f);
            m_kit.Frames(1);
            if (fairy->GetStateMachine().GetState() == state) return i;
        }
        return -1;
    }
    EnemyTestKit& Kit() { return m_kit; }

private:
    EnemyTestKit m_kit;
};

AttackData Hit(uint64 flags, const tbVector3& origin) {
    AttackDef def;
    def.m_flags = flags;
    AttackData attack(def);
    attack.SetOrigin(origin);
    return attack;
}

constexpr int32 kDeath = Player::kPlayerState_DeathPit;
constexpr int32 kIdle = 0;

}  // namespace

TEST(FairyFollowerReactionTest, OwnersDeathHidesTheFairyUntilHeIsUpAndTheTimerHasRun) {
    const struct {
        const char* name;
        f32 hideTimer;
        int32 downState;
    } cases[] = {
        {"death reaction", 0.0f, F::kFairyState_OwnerDown},
        {"hidden by its timer", 3.0f, F::kFairyState_HiddenWait},
    };
    for (const auto& c : cases) {
        OwnerRoom room;
        TestHero* hero = room.Hero();
        F* fairy = room.Fairy(hero, F::kKind_Gorvin);
        ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow) << c.name;
        fairy->SetHideTimer(c.hideTimer);
        room.Hold(hero, kDeath, 2);
        EXPECT_EQ(fairy->GetStateMachine().GetState(), c.downState) << c.name;
        if (c.downState == F::kFairyState_OwnerDown) {
            EXPECT_TRUE(fairy->GetAnim()->IsPlaying("death"));
            EXPECT_NEAR(fairy->GetAttentionCooldown(), 15.0f, 0.05f);
            // It sinks while the first frames play, then sweats; after 5 s it hides.
            const int32 hidden = room.FramesTo(fairy, F::kFairyState_HiddenWait, 400, hero, kDeath);
            EXPECT_GE(hidden, 295) << c.name;
            EXPECT_LE(hidden, 302) << c.name;
        }
        EXPECT_FALSE(fairy->GetAnim()->IsVisible()) << c.name;
        // The owner is up again: back behind him at once, or when the hide timer has run.
        room.Hold(hero, kIdle, 2);
        if (c.hideTimer > 0.0f) {
            EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_HiddenWait) << c.name;
            EXPECT_GT(room.FramesTo(fairy, F::kFairyState_Follow, 400, hero, kIdle), 100) << c.name;
        } else {
            EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow) << c.name;
        }
        EXPECT_TRUE(fairy->GetAnim()->IsVisible()) << c.name;
        const tbVector3 d = fairy->GetPosition() - hero->GetPosition();
        EXPECT_LT(std::fabs(d.x), 4.0f) << c.name;
    }
}

TEST(FairyFollowerReactionTest, OwnerUpBeforeTheEndOfTheReactionEndsIt) {
    OwnerRoom room;
    TestHero* hero = room.Hero();
    F* fairy = room.Fairy(hero, F::kKind_Devedid);
    room.Hold(hero, kDeath, 60);
    ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_OwnerDown);
    EXPECT_TRUE(fairy->GetAnim()->IsPlaying("laugh"));
    room.Hold(hero, kIdle, 2);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow);
    EXPECT_GE(fairy->GetAttentionCooldown(), 2.0f - 0.05f);
    EXPECT_LE(fairy->GetAttentionCooldown(), 10.0f);
}

TEST(FairyFollowerReactionTest, KingsFairyPanicsToAndFro) {
    OwnerRoom room;
    TestHero* hero = room.Hero();
    F* fairy = room.Fairy(hero, F::kKind_Zova);
    room.Hold(hero, kDeath, 2);
    ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_OwnerDown);
    std::vector<bool> facing;
    std::vector<f32> xs;
    for (int32 i = 0; i < 60; ++i) {
        room.Hold(hero, kDeath, 1);
        facing.push_back(fairy->IsFacingLeft());
        xs.push_back(fairy->GetPosition().x);
    }
    int32 turns = 0;
    for (size_t i = 1; i < facing.size(); ++i) {
        if (facing[i] != facing[i - 1]) ++turns;
        // Between turns it moves 4 units a second the way it faces.
        if (facing[i] == facing[i - 1]) {
            EXPECT_NEAR(std::fabs(xs[i] - xs[i - 1]), 4.0f / 60.0f, 1e-3f) << i;
        }
    }
    // Eight frames of 0.1 s, a turn on frames 0 and 4: a turn every 0.4 s.
    EXPECT_GE(turns, 2);
    EXPECT_LE(turns, 3);
    // After 5 s it hides.
    EXPECT_GT(room.FramesTo(fairy, F::kFairyState_HiddenWait, 300, hero, kDeath), 200);
}

TEST(FairyFollowerReactionTest, RestSpotsForOneAndTwoPlayersAndCoop) {
    const struct {
        const char* name;
        int32 kind;
        bool second, coop;
        f32 dx;  // from the owner point, facing right
        f32 offsetZ;
        const char* pose;
    } cases[] = {
        {"alone", F::kKind_Gorvin, false, false, -2.5f, -0.75f, "sleep"},
        {"first of two", F::kKind_Gorvin, true, false, -2.5f + 4.32f, -0.75f, "sleep"},
        {"alchemist", F::kKind_Devove, false, false, -2.5f, -0.75f, "sitIdle"},
        {"reaper alone", F::kKind_Devedid, false, false, -2.5f + 4.0f, -0.75f, "sleep"},
        {"reaper in co-op", F::kKind_Devedid, false, true, -2.5f - 3.0f, 0.1f, "sleep"},
    };
    for (const auto& c : cases) {
        OwnerRoom room;
        TestHero* hero = room.Hero(tbVector3(-4, 1, 0));
        if (c.second) {
            TestHero* other = room.Kit().Screen().AddHero(1, nullptr, tbVector3(8, 1, 0));
            if (room.Kit().Env().GetActiveCount() < 2) room.Kit().Env().RegisterPlayer(other, true);
        }
        g_sessionManager.SetCoop(c.coop);
        room.Kit().Frames(10);
        F* fairy = room.Fairy(hero, c.kind);
        hero->FaceRight();
        room.Hold(hero, Player::kPlayerState_CampfireSleep, 70);
        ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Rest) << c.name;
        const f32 half = hero->GetBody()->GetHalfExtents().y;
        const f32 dy = c.kind == F::kKind_Devedid && !c.coop ? 0.8f : 0.0f;
        EXPECT_NEAR(fairy->GetPosition().x - hero->GetPosition().x, c.dx, 0.05f) << c.name;
        EXPECT_NEAR(fairy->GetPosition().y - hero->GetPosition().y, -half + dy, 0.05f) << c.name;
        EXPECT_NEAR(fairy->GetAnim()->GetOffset().z, c.offsetZ, 1e-4f) << c.name;
        EXPECT_TRUE(fairy->GetAnim()->IsPlaying(c.pose)) << c.name;
        room.Hold(hero, kIdle, 2);
        EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow) << c.name;
        EXPECT_NEAR(fairy->GetAnim()->GetOffset().z, -0.75f, 1e-4f) << c.name;
    }
}

TEST(FairyFollowerReactionTest, GhostPhasesOutAndBackOrBurstsAndHides) {
    OwnerRoom room;
    TestHero* hero = room.Hero();
    F* ghost = room.Fairy(hero, F::kKind_Ghost);
    ASSERT_EQ(ghost->GetStateMachine().GetState(), F::kFairyState_Follow);
    ghost->OnDamaged(Hit(0, ghost->GetPosition() + tbVector3(-1, 0, 0)));
    room.Kit().Frames(1);
    ASSERT_EQ(ghost->GetStateMachine().GetState(), F::kFairyState_Phase);
    EXPECT_TRUE(ghost->IsPhaseIn());
    EXPECT_EQ(ghost->GetLastSound(), 212);
    // It sinks into the background and blinks.
    bool blinked = false;
    const bool visible = ghost->GetAnim()->IsVisible();
    for (int32 i = 0; i < 23; ++i) {
        room.Kit().Frames(1);
        if (ghost->GetAnim()->IsVisible() != visible) blinked = true;
    }
    EXPECT_TRUE(blinked);
    EXPECT_NEAR(ghost->GetAnim()->GetRenderObject().m_drawDepth, -5.0f, 1e-3f);
    EXPECT_NEAR(ghost->GetAnim()->GetOffset().z, -6.5f, 1e-3f);
    room.Kit().Frames(3);
    EXPECT_TRUE(ghost->GetAnim()->IsPlaying("phaseIdle"));
    const int32 sounds = ghost->GetSoundCount();
    room.Kit().Frames(22);  // past 0.8 s
    EXPECT_FALSE(ghost->IsPhaseIn());
    EXPECT_EQ(ghost->GetLastSound(), 211);
    EXPECT_EQ(ghost->GetSoundCount(), sounds + 1) << "the outro sound plays once";
    room.Kit().Frames(18);  // 0.3 s later it is back in front
    EXPECT_NEAR(ghost->GetAnim()->GetRenderObject().m_drawDepth, 0.0f, 1e-3f);
    EXPECT_NEAR(ghost->GetAnim()->GetOffset().z, -0.5f, 1e-3f);
    room.Kit().Frames(10);
    EXPECT_EQ(ghost->GetStateMachine().GetState(), F::kFairyState_Follow);
    EXPECT_TRUE(ghost->GetAnim()->IsVisible());

    // A phasing attack: it jitters for 0.6 s, bursts and stays hidden 6.5 s.
    ghost->OnDamaged(Hit(0x8000, ghost->GetPosition()));
    room.Kit().Frames(1);
    ASSERT_EQ(ghost->GetStateMachine().GetState(), F::kFairyState_Hurt);
    EXPECT_TRUE(ghost->GetAnim()->IsPlaying("death"));
    const int32 burst = room.FramesTo(ghost, F::kFairyState_HiddenWait, 60);
    EXPECT_GE(burst, 34);
    EXPECT_LE(burst, 38);
    EXPECT_NEAR(ghost->GetHideTimer(), 6.5f, 0.05f);
    EXPECT_FALSE(ghost->GetAnim()->IsVisible());
    const int32 back = room.FramesTo(ghost, F::kFairyState_Follow, 500);
    EXPECT_GE(back, 385);
    EXPECT_LE(back, 395);
}

TEST(FairyFollowerReactionTest, ScriptedSceneHidesThenEachKindEntersItsWay) {
    const struct {
        int32 kind;
        const char* anim;
        int32 minFrames, maxFrames;
    } cases[] = {
        {F::kKind_Gorvin, "introJumpIn", 15, 30},
        {F::kKind_Devove, "idle", 34, 40},
        {F::kKind_Devedid, "intro", 20, 30},
        {F::kKind_Zova, "fallFloatLandReveal", 50, 90},
    };
    for (const auto& c : cases) {
        OwnerRoom room;
        TestHero* hero = room.Hero();
        F* fairy = room.Fairy(hero, c.kind);
        room.Hold(hero, Player::kPlayerState_PassByIntro, 10);
        ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_HiddenScripted) << c.kind;
        EXPECT_FALSE(fairy->GetAnim()->IsVisible()) << c.kind;
        room.Hold(hero, kIdle, 2);
        ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Entrance) << c.kind;
        const int32 frames = room.FramesTo(fairy, F::kFairyState_Follow, 200, hero, kIdle);
        EXPECT_GE(frames, c.minFrames) << c.kind;
        EXPECT_LE(frames, c.maxFrames) << c.kind;
        EXPECT_TRUE(fairy->GetAnim()->IsVisible()) << c.kind;
        EXPECT_EQ(fairy->GetAnim()->GetRenderObject().m_tint, 0xffffffffu) << c.kind;
    }
}

TEST(FairyFollowerReactionTest, CelebratesBesideTheOwnerWhileHeCelebrates) {
    OwnerRoom room;
    TestHero* hero = room.Hero();
    F* fairy = room.Fairy(hero, F::kKind_Gorvin);
    hero->FaceRight();
    room.Hold(hero, Player::kPlayerState_Celebrate, 90);
    ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Celebrate);
    EXPECT_TRUE(fairy->GetAnim()->IsPlaying("celebrate"));
    EXPECT_NEAR(fairy->GetPosition().x - hero->GetPosition().x, 2.5f, 0.05f);
    room.Hold(hero, kIdle, 2);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow);
}

TEST(FairyFollowerReactionTest, FriendlyFairyDashesInBurstsWhileItsOwnerIsDown) {
    OwnerRoom room;
    TestHero* hero = room.Hero();
    F* fairy = room.Fairy(hero, F::kKind_Friendly);
    room.Hold(hero, kDeath, 2);
    ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_OwnerDownDash);
    const int32 bursts = fairy->GetAttentionCount();
    EXPECT_GE(bursts, 7);
    EXPECT_LE(bursts, 11);
    EXPECT_NEAR(
        std::sqrt(fairy->GetDashDir().x * fairy->GetDashDir().x + fairy->GetDashDir().y * fairy->GetDashDir().y), 1.0f,
        1e-4f);
    // Each "attack" lasts 0.4 s; the last burst ends hidden.
    const int32 frames = room.FramesTo(fairy, F::kFairyState_HiddenWait, 1000, hero, kDeath);
    EXPECT_NEAR(frames, bursts * 24, 2 * bursts + 2);
    EXPECT_EQ(fairy->GetAttentionCount(), 0);
}

TEST(FairyFollowerReactionTest, MissingSequencesReadFinished) {
    OwnerRoom room;
    // A bundle with nothing but "idle".
    tbAnbBundleWriter w;
    const int32 frame = w.AddFrame(tbAnbBundleWriter::DiscPicture(4, 0xff808080u), -2.0f, -2.0f);
    w.AddSequenceFrame(w.AddSequence("idle"), frame, 0.1f);
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirsFor("./NPCs/bare.anb", &error) &&
                tbToolFiles::Write("./NPCs/bare.anb", w.Build(), &error))
        << error;
    TestHero* hero = room.Hero();
    F* skeleton = room.Fairy(hero, F::kKind_Skeleton);
    F* reaper = room.Fairy(hero, F::kKind_Devedid);
    tbActorWatch watch(skeleton);
    skeleton->GetAnim()->SetAnimResource("NPCs/bare.anb");
    skeleton->GetStateMachine().SetState(F::kFairyState_OwnerDown);
    room.Kit().Frames(3);
    EXPECT_TRUE(watch.IsDeleted()) << "the skeleton's missing poof reads finished and it leaves";
    reaper->GetAnim()->SetAnimResource("NPCs/bare.anb");
    reaper->AttachToBoss(true, nullptr);
    room.Kit().Frames(3);
    EXPECT_EQ(reaper->GetStateMachine().GetState(), F::kFairyState_Follow) << "a missing summon reads finished";
    EXPECT_EQ(reaper->GetSummon(0), nullptr) << "and summons nothing";
}

}  // namespace FairyFollowerReactionTests
