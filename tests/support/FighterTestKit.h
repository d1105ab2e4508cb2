#pragma once

#include <gtest/gtest.h>

#include <string>

#include "PlayerTestScreen.h"
#include "SampleBundleCache.h"
#include "anim/tbAnimComponent.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/FighterAttributes.h"
#include "framework/gkEnv.h"
#include "math/tbVector3.h"
#include "versus/BattleSettings.h"
#include "GymFighterDef.h"

/// A fixture for one versus fighter class on a plain floor: the fighter's sample bundle written
/// once, fighters added and settled on the floor, forced into a state, and frames run until a
/// condition holds.
template <class Fighter>
class FighterTestKit : public ::testing::Test {
protected:
    FighterTestKit(SampleBundleCache::Writer writer, const char* bundle) : m_bundle(bundle) {
        BattleSettings::Reset();
        std::string error;
        EXPECT_TRUE(SampleBundleCache::Write(writer, ".", &error)) << error;
        m_screen.AddFloor();
    }
    ~FighterTestKit() override { BattleSettings::Reset(); }

    Fighter* AddFighter(const tbVector3& at = tbVector3(0, 1, 0), int32 playerIndex = 0) {
        auto* fighter = new Fighter(&m_screen.Env(), GymFighterDef(at, 1.0f, m_bundle, playerIndex));
        m_screen.Env().AddActor(fighter);
        return fighter;
    }
    /// Added, settled on the floor and idle.
    Fighter* StandingFighter(const tbVector3& at = tbVector3(0, 1, 0), int32 playerIndex = 0) {
        Fighter* fighter = AddFighter(at, playerIndex);
        for (int32 i = 0; i < 60 && !fighter->IsOnGround(); ++i) m_screen.Frame();
        Enter(fighter, 0);
        return fighter;
    }
    /// Forced into `state`, with one frame to enter it.
    void Enter(Fighter* fighter, int32 state) {
        fighter->GetState().SetState(state, true);
        m_screen.Frame();
    }
    /// The frames run before `done` held (`limit` when it never did).
    template <typename Fn>
    int32 FramesUntil(int32 limit, Fn done) {
        int32 frames = 0;
        while (!done() && frames < limit) {
            m_screen.Frame();
            ++frames;
        }
        return frames;
    }
    static int32 State(const Fighter* fighter) { return fighter->GetState().GetState(); }
    /// What the brain asks the fighter's hooks about: `row` against `target`.
    static BattleAIOpportunity Opportunity(tbActor* target, int32 row) {
        BattleAIOpportunity o;
        o.target = target;
        o.row = row;
        o.valid = true;
        return o;
    }
    /// Up held in the idle (what the idle's pose routine reports): the up-taunt's `intro`
    /// plays first and `loop` follows it, looping.
    ::testing::AssertionResult UpTauntLeadsInto(Fighter* fighter, const char* intro, const char* loop) {
        tbAnimComponent* anim = fighter->GetAnim();
        fighter->OnDownHeld(1.0f, true);
        bool introSeen = false;
        FramesUntil(120, [&] {
            introSeen = introSeen || anim->IsPlaying(intro);
            return anim->IsPlaying(loop);
        });
        if (!introSeen) return ::testing::AssertionFailure() << intro << " never played";
        if (!anim->IsPlaying(loop)) return ::testing::AssertionFailure() << loop << " never followed " << intro;
        if (anim->GetLoopsRemaining() >= 0) return ::testing::AssertionFailure() << loop << " does not loop";
        return ::testing::AssertionSuccess();
    }

    PlayerTestScreen m_screen;
    const char* m_bundle;
};
