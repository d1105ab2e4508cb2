#include "heroes/GorvinRuzezeTables.h"

#include <cstring>

namespace GorvinRuzezeTables {

namespace {

/// The last word of the block is four bytes (1, 10, 0, 0) the player base reads as such.
f32 ByteWord() {
    const uint8 bytes[4] = {1, 10, 0, 0};
    f32 word = 0.0f;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

}  // namespace

PlayerMovement MovementA() {
    return {9.75f, 24.375f, 58.5f, 65.0f, 0.13333334f, 14.0f, 29.0f,       19.0f, 1.0f / 30.0f, 1.0f / 6.0f,
            0.0f,  29.0f,   0.0f,  32.0f, 16.0f,       0.1f,  1.0f / 3.0f, 14.0f, ByteWord()};
}

PlayerMovement MovementB() {
    PlayerMovement m = MovementA();
    m.runAccel = 18.28125f;
    m.runDecel = 24.375f;
    m.turnDecel = 32.5f;
    m.field4 = 0.26666668f;
    return m;
}

// {damage, force, knockback, sub-kind, type, protection, timeout, hit flags}
const AttackDef kDigSlash = {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 0, 3, 0.13333334f, 1.0f, 0u};
const AttackDef kDigSlashBreaker = {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 0, 3, 0.13333334f, 1.0f, 0x800u};
const AttackDef kSlash = {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 3, 5, 0.0f, 1.0f, 0u};
const AttackDef kChargeSlash = {2.0f, 40.0f, {1.0f, 1.0f, 0.0f}, 3, 5, 0.0f, 0.5f, 0x400u};
const AttackDef kDownThrust = {1.0f, 32.0f, {0.0f, -1.0f, 0.0f}, 4, 4, 0.0f, 0.25f, 0x2u};
const AttackDef kPunch = {0.5f, 30.0f, {1.0f, 0.5f, 0.0f}, 6, 5, 0.1f, 0.5f, 0x400082u};
const AttackDef kBigStrike = {2.0f, 40.0f, {1.0f, 0.5f, 0.0f}, 5, 5, 0.13333334f, 3.0f, 0x820C02u};
const AttackDef kShoulderBash = {1.0f, 35.0f, {1.0f, 0.0f, 0.0f}, 6, 1, 1.0f / 15.0f, 5.0f, 0xC20482u};
const AttackDef kFireball = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0x1000000u};
const AttackDef kDropBurst = {1.0f, 32.0f, {0.0f, -1.0f, 0.0f}, 4, 2, 0.0f, 0.25f, 0x802u};
const AttackDef kRotorDagger = {1.0f, 35.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.4f, 0u};
const AttackDef kGritKnuckles = {1.0f, 0.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 1.0f / 60.0f, 0.25f, 0x300400u};
const AttackDef kClarion = {5.0f, 50.0f, {1.0f, 0.0f, 0.0f}, 0, 18, 0.0f, 1.0f, 0x402u};

const ArmourRow& Armour(int32 armour) { return kArmours[(armour >= 0 && armour < kArmourCount) ? armour : 0]; }

}  // namespace GorvinRuzezeTables
