#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

class CardGameCard;

/// One timed change of the board while a move plays: a card sliding one cell, turning over,
/// being destroyed or falling into a pit, and the effects around them. The actions of one list
/// play in order; each lets the next start once its hold has run out.
struct CardBoardAction {
    enum Kind : int32 {
        kNone = 0,
        kSlide = 1,
        kFlipSlide = 2,
        kDestroy = 3,
        kSwitch = 4,
        kWait = 5,
        kPitFall = 6,
        kConveyorStart = 7,
        kConveyorBump = 8,
        kSlam = 9,
        kSlamBlocked = 10,
        kSettle = 11,
        kLift = 12,
        kFanOn = 13,
        kFanOff = 14,
    };

    int32 kind = kNone;
    CardGameCard* card = nullptr;
    /// The card that pushed: the bomb's owner of a destruction.
    CardGameCard* pusher = nullptr;
    tbVector3 start;
    tbVector3 target;
    /// How long the actions after this one wait once it has started.
    f32 hold = 0.0f;
    f32 elapsed = 0.0f;
    /// How long the action itself runs.
    f32 duration = 0.0f;
    int32 followUp = kNone;
    f32 followUpHold = 0.0f;
    tbTween tween;
    int32 tweenCurve = 40;
    bool ontoGem = false;
    bool ontoGraveyard = false;
    int32 pit = -1;
    int32 direction = 0;
    int32 result = 0;
    int32 blockedX = -1;
    int32 blockedY = -1;
    int32 stage = 0;
    /// The slide is a conveyor card's own step, which the pushed-cards count leaves out.
    bool ownStep = false;
    bool firstFrame = true;
    bool done = false;
};
