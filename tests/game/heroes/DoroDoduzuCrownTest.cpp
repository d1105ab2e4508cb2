#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "KingTestGym.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuCrown.h"
#include "objects/FloorMirrorReflection.h"
#include "objects/FloatingCrown.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleZovaHero.h"
#include "tbTestFrame.h"

namespace DoroDoduzuCrownTests {

namespace {

using K = DoroDoduzu;

/// A floor whose top is at y 0 and a wall at x 6, with the king's bundles written.
class CrownGym : public KingTestGym {
public:
    CrownGym() : KingTestGym({{6.0f, 8.0f, 12.0f, 12.0f}}) {}
    DoroDoduzuCrown* Crown(const tbVector3& at, const tbVector3& velocity) {
        auto* crown = new DoroDoduzuCrown(&Screen().Env(), at, velocity, K::kPalette, false);
        Screen().Env().AddActor(crown);
        return crown;
    }
};

}  // namespace

TEST(DoroDoduzuCrownTest, ACrownTurnsBackFromAWallAndRestsAfterItsFourthLanding) {
    CrownGym gym;
    DoroDoduzuCrown* crown = gym.Crown(tbVector3(2.0f, 3.0f, 0.0f), tbVector3(15.0f, 25.0f, 0.0f));
    tbActorWatch watch(crown);
    bool turned = false, shone = false;
    for (int32 i = 0; i < 280 && !watch.IsLeaving() && crown->GetState() != DoroDoduzuCrown::kState_Resting; ++i) {
        gym.Frames(1);
        if (watch.IsLeaving()) break;
        turned = turned || crown->GetBody()->GetVelocity().x < 0.0f;
        shone = shone || crown->HasShone();
    }
    ASSERT_TRUE(!watch.IsLeaving());
    EXPECT_TRUE(turned) << "the wall sends it back";
    EXPECT_TRUE(shone) << "it shines at the top";
    EXPECT_EQ(crown->GetState(), int32(DoroDoduzuCrown::kState_Resting));
    EXPECT_EQ(crown->GetBounceCount(), 4);
    EXPECT_FLOAT_EQ(crown->GetSpinAngle(), 0.0f) << "upright at rest";
    EXPECT_LT(crown->GetPosition().x, 6.0f);
}

TEST(DoroDoduzuCrownTest, AFlyingCrownVanishesAfterFiveSeconds) {
    CrownGym gym;
    // Held in the air by its own speed being renewed, it never lands.
    DoroDoduzuCrown* crown = gym.Crown(tbVector3(-3.0f, 10.0f, 0.0f), tbVector3(0.0f, 0.0f, 0.0f));
    crown->GetBody()->m_acceleration = tbVector3();
    tbActorWatch watch(crown);
    gym.Frames(290);
    EXPECT_TRUE(!watch.IsLeaving());
    gym.Frames(20);
    EXPECT_FALSE(!watch.IsLeaving());
}

TEST(DoroDoduzuCrownTest, DyingThrowsACrownOncePerEightSecondsAndFlag258PoofsInstead) {
    const struct {
        bool flag258;
        f32 timer;
        int32 crowns;
    } cases[] = {{false, 0.0f, 1}, {false, 3.0f, 0}, {true, 0.0f, 0}};
    for (const auto& c : cases) {
        CrownGym gym;
        if (c.flag258) g_sessionManager.SetFlag(258, true);
        K* king = gym.King();
        if (c.timer > 0.0f) {
            gym.Enter(king, Player::kPlayerState_DeathDown);
            gym.Enter(king, Player::kPlayerState_Fall);
            ASSERT_EQ(king->GetCrownsDropped(), 1);
        }
        const int32 before = king->GetCrownsDropped();
        gym.Enter(king, Player::kPlayerState_DeathDown);
        EXPECT_EQ(king->GetCrownsDropped() - before, c.crowns) << c.flag258 << " " << c.timer;
        EXPECT_NEAR(king->GetCrownTimer(), 8.0f, 1e-4f);
        if (c.crowns == 1) {
            EXPECT_NE(king->GetCrown(), nullptr) << "the thrown crown is watched";
        }
        if (c.flag258) {
            ASSERT_NE(king->GetFloatingCrown(), nullptr) << "the mask";
            EXPECT_FALSE(king->GetFloatingCrown()->IsShown());
        }
    }
}

TEST(DoroDoduzuCrownTest, TheRatLiftsHimFromSpikesAndLetsGoWithOneRatUnlessHeDies) {
    const struct {
        f32 health;
        bool jump;
        int32 next;
        int32 rats;
    } cases[] = {{20.0f, false, K::kState_RatCarry, 0},
                 {20.0f, true, Player::kPlayerState_Jump, 1},
                 {8.0f, false, Player::kPlayerState_DeathLaunched, 0}};
    for (const auto& c : cases) {
        CrownGym gym;
        K* king = gym.King(-20.0f);
        king->GetCombat().SetHealthAndMax(c.health);
        king->GetState().SetState(Player::kPlayerState_SpikeHit, true);
        gym.Frames(1);
        int32 seen = -1;
        for (int32 i = 0; i < 60; ++i) {
            if (c.jump && king->GetTimeInState() > 0.73f) king->SetScriptedInput(Player::kScripted_JumpPressed, true);
            gym.Frames(1);
            if (king->GetPlayerState() != Player::kPlayerState_SpikeHit) {
                seen = king->GetPlayerState();
                break;
            }
        }
        king->SetScriptedInput(Player::kScripted_JumpPressed, false);
        EXPECT_EQ(seen, c.next) << c.health;
        gym.Frames(3);
        // Carried on, the rat still holds him: it flies off when the hover ends.
        EXPECT_EQ(king->GetRatsFlown(), c.rats) << c.health << " " << c.jump;
        if (c.next == K::kState_RatCarry) {
            gym.Frames(160);
            EXPECT_EQ(king->GetRatsFlown(), 1);
        }
    }
}

TEST(DoroDoduzuCrownTest, TheCelebrationSpinsSeventeenTimesBetweenIntroAndOutro) {
    CrownGym gym;
    K* king = gym.King();
    king->GetState().SetState(Player::kPlayerState_Celebrate, true);
    int32 spins = 0;
    int32 lastLoop = -1;
    bool outro = false;
    for (int32 i = 0; i < 600 && !outro; ++i) {
        gym.Frames(1);
        tbAnimComponent* anim = king->GetAnim();
        if (anim->IsPlaying("celebrateSpin") && anim->GetLoopCounter() != lastLoop) {
            lastLoop = anim->GetLoopCounter();
            ++spins;
        }
        outro = anim->IsPlaying("celebrateOutro");
    }
    EXPECT_TRUE(outro);
    EXPECT_EQ(spins, 17);
}

TEST(DoroDoduzuCrownTest, TheMaskShowsNoFrameAboveFive) {
    CrownGym gym;
    g_sessionManager.SetFlag(258, true);
    K* king = gym.King();
    FloatingCrown* mask = king->GetFloatingCrown();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetKind(), int32(FloatingCrown::kKind_Mask));
    gym.Frames(2);
    EXPECT_LE(mask->GetAnim()->GetFrame(), FloatingCrown::kMaskLastFrame);
}

TEST(DoroDoduzuCrownTest, TheFloorMirrorReflectsTheBaronsCrownButNotTheMask) {
    for (const int32 flag : {-1, 258}) {
        CrownGym gym;
        if (flag >= 0) g_sessionManager.SetFlag(flag, true);
        K* king = gym.King();
        king->SetTypeKey(FloorMirrorReflection::kPlayerTypeKey);  // as the entity factory gives players
        const int32 plain = FloorMirrorReflection(king, nullptr).GetSlotCount();
        // The baron's crown is a component of his own; the mask carries the crown's flag.
        king->SetBaronCrown(true);
        FloorMirrorReflection reflection(king, nullptr);
        if (flag < 0) {
            ASSERT_EQ(reflection.GetSlotCount(), plain + 1);
            EXPECT_EQ(reflection.GetSourceAnim(plain), king->GetFloatingCrown()->GetAnim());
            EXPECT_STREQ(reflection.GetMirrorAnim(plain)->GetPath(), FloatingCrown::kBaronBundle);
        } else {
            EXPECT_EQ(reflection.GetSlotCount(), plain) << "the mask is not reflected";
        }
    }
}

TEST(DoroDoduzuCrownTest, TheFallInEntranceKindFollowsGameStateDemoDialogueAndTheRandomValue) {
    const struct {
        int32 game;
        bool demo;
        bool dialogue;
        uint32 random;
        int32 kind;
        f32 timer;
    } cases[] = {
        {2, false, false, 0, 0, 0.0f},        {2, true, false, 5, 1, 0.73333335f}, {2, false, true, 6, 3, 2.35f},
        {2, true, false, 7, 0, 1.0f},         {70, true, false, 6, 0, 1.0f},       {56, false, true, 1, 0, 1.0f},
        {40, true, false, 1, 2, 0.73333335f}, {77, true, false, 0, 5, 0.1f},       {32, false, false, 3, 4, 0.1f},
    };
    for (const auto& c : cases) {
        K::IntroQuery q;
        q.gameState = c.game;
        q.glass = c.game == 32 || c.game == 51 || c.game == 66 || c.game == 77;
        q.demo = c.demo;
        q.dialogueBit = c.dialogue;
        q.random = c.random;
        const K::IntroChoice got = K::ChooseIntroKind(q);
        EXPECT_EQ(got.kind, c.kind) << c.game << " " << c.demo << " " << c.dialogue << " " << c.random;
        EXPECT_FLOAT_EQ(got.timer, c.timer) << c.game << " " << c.random;
    }
    K::IntroQuery challenge;
    challenge.demo = true;
    challenge.random = 0;
    challenge.challenge = true;
    EXPECT_EQ(K::ChooseIntroKind(challenge).kind, 0) << "challenge envs keep the plain fall";
    challenge.override = 3;
    EXPECT_EQ(K::ChooseIntroKind(challenge).kind, 3) << "a scene's choice wins";
}

}  // namespace DoroDoduzuCrownTests
