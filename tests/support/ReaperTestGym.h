#pragma once

#include <vector>

#include "HeroTestGym.h"
#include "core/tbTypes.h"
#include "framework/SaveData.h"
#include "heroes/DaveravEruzar.h"
#include "math/tbVector3.h"
#include "player/Player.h"
#include "tbSampleDevedidHero.h"

/// The reaper's tests' screen: the hero gym with the reaper's bundles and a reaper slot.
class ReaperTestGym : public HeroTestGym<DaveravEruzar> {
public:
    /// `mode` the screen's mode (a stage by default).
    explicit ReaperTestGym(const std::vector<Solid>& solids = {}, int32 mode = 0)
        : HeroTestGym(kPlayerType_Devedid, &tbSampleDevedidHero::Write, solids, mode) {}

    /// A reaper dropped at `x` just above the floor, standing on it 40 frames later.
    DaveravEruzar* Reaper(f32 x = 0.0f) {
        DaveravEruzar* reaper = Add(tbVector3(x, 1.0f, 0.0f));
        reaper->RequestPlayerState(Player::kPlayerState_Fall);
        Frames(40);
        return reaper;
    }
    /// Steps up to `frames` frames until the reaper is in `state`.
    bool SeenState(DaveravEruzar* reaper, int32 state, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            if (reaper->GetPlayerState() == state) return true;
            Frames(1);
        }
        return reaper->GetPlayerState() == state;
    }
    /// Uses `curio` and steps a few frames until the reaper is in `state`.
    bool UseCurio(DaveravEruzar* reaper, int32 curio, int32 state) {
        reaper->UseRelic(curio);
        return SeenState(reaper, state, 3);
    }
    /// One press of a scripted button: held for a frame, then let go.
    void Press(DaveravEruzar* reaper, int32 button) {
        reaper->SetScriptedInput(button, true);
        Frames(1);
        reaper->SetScriptedInput(button, false);
    }
};
