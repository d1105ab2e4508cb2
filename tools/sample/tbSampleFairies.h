#pragma once

#include <string>

#include "core/tbTypes.h"

/// The companions' bundles of the sample data: one bundle for each of the 39 companion kinds
/// and the four hero variants, every one a small winged disc of the kind's own colour with the
/// sequences the follow and visit states play. The king's variant also carries the confetti
/// pieces its trumpets throw, the alchemist's the teleport and heart effects.
namespace tbSampleFairies {

/// The sequences every companion bundle has.
constexpr const char* kSequences[] = {
    "idle",          "turn",          "excited",     "love",       "jazzHands",        "celebrate",
    "drink",         "cards",         "cryHeart",    "death",      "laugh",            "idleArmsCrossed",
    "idleAwkward",   "idleStanding",  "idleStandingDown", "sitIdle", "locketSit",       "sitAngry",
    "throneRise",    "throneIdle",    "angry",       "hangOut",    "teleportOut",      "introLightning",
};

/// The body colour of a kind (0xAABBGGRR): kinds are told apart in a frame read back.
uint32 KindColor(int32 kind);

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleFairies
