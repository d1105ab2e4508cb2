#pragma once

#include "core/tbTypes.h"

/// The nineteen run, jump, air-jump, hover and bounce constants each hero hands the player
/// base; heroes and fighters swap the block when their equipment or mode changes. Speeds are
/// units per second, times seconds.
struct PlayerMovement {
    f32 maxRunSpeed;
    f32 runAccel;
    f32 runDecel;
    f32 turnDecel;
    f32 field4;
    f32 slideSpeedScale;
    f32 jumpSpeed;
    /// Also caps the rise while the body touches a ceiling.
    f32 maxRiseSpeed;
    f32 jumpMinHold;
    f32 jumpMaxHold;
    /// Jumps allowed in the air before landing again.
    f32 airJumps;
    /// Replaces jumpSpeed for an air jump.
    f32 airJumpSpeed;
    f32 field12;
    /// The jump constants while the water-jump move flag is set.
    f32 bounceJumpSpeed;
    f32 bounceRiseSpeed;
    f32 bounceMinHold;
    f32 bounceMaxHold;
    f32 field17;
    f32 field18;
};
static_assert(sizeof(PlayerMovement) == 19 * sizeof(f32), "the movement block is nineteen floats");

/// The blocks of the four heroes and of the guest bike and rappel riders.
constexpr PlayerMovement kFirstHeroMovement = {9.75f, 24.375f,   58.5f,     65.0f, 0.133333f, 14.0f, 29.0f,
                                               19.0f, 0.033333f, 0.166667f, 0.0f,  29.0f,     0.0f,  32.0f,
                                               16.0f, 0.1f,      0.333333f, 14.0f, 0.0f};
constexpr PlayerMovement kAlchemistMovement = {9.5f,  20.454546f, 37.5f,     21.0f, 0.266667f, 18.0f, 16.0f,
                                               9.0f,  0.166667f,  0.166667f, 1.0f,  9.0f,      0.0f,  16.0f,
                                               16.0f, 0.166667f,  0.166667f, 18.0f, 0.0f};
constexpr PlayerMovement kReaperMovement = {11.0f, 55.0f,     55.0f,     55.0f, 0.1f,  18.0f,     29.0f,
                                            14.0f, 0.033333f, 0.383333f, 0.0f,  29.0f, 0.033333f, 26.0f,
                                            18.0f, 0.033333f, 0.316667f, 11.0f, 0.0f};
constexpr PlayerMovement kKingMovement = {11.0f, 33.0f,     41.25f,    50.0f, 0.2f,  17.5f,     22.5f,
                                          19.0f, 0.033333f, 0.133333f, 0.0f,  19.0f, 0.083333f, 27.0f,
                                          16.0f, 0.1f,      0.316667f, 17.0f, 0.0f};
constexpr PlayerMovement kVehicleMovement = {8.5f,  21.25f,    51.0f,     56.666664f, 0.133333f, 14.0f, 29.0f,
                                             19.0f, 0.033333f, 0.166667f, 0.0f,       29.0f,     0.0f,  32.0f,
                                             16.0f, 0.1f,      0.333333f, 14.0f,      0.0f};
