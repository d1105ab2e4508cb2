#pragma once

#include <vector>

#include "HeroTestGym.h"
#include "core/tbTypes.h"
#include "framework/SaveData.h"
#include "heroes/DoroDoduzu.h"
#include "math/tbVector3.h"
#include "player/Player.h"
#include "tbSampleZovaHero.h"

/// The king's tests' screen: the hero gym with the king's bundles and a king slot.
class KingTestGym : public HeroTestGym<DoroDoduzu> {
public:
    explicit KingTestGym(const std::vector<Solid>& solids = {})
        : HeroTestGym(kPlayerType_Zova, &tbSampleZovaHero::Write, solids, 0) {}

    /// A king dropped at `x` just above the floor, standing on it 40 frames later.
    DoroDoduzu* King(f32 x = 0.0f) {
        DoroDoduzu* king = Add(tbVector3(x, 1.0f, 0.0f));
        king->RequestPlayerState(Player::kPlayerState_Fall);
        Frames(40);
        return king;
    }
    /// A king at height `y` above the floor, one frame into a jump.
    DoroDoduzu* KingInTheAir(f32 y) {
        DoroDoduzu* king = Add(tbVector3(0.0f, y, 0.0f));
        king->RequestPlayerState(Player::kPlayerState_Jump);
        Frames(1);
        return king;
    }
};
