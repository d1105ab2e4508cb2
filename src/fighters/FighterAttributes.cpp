#include "fighters/FighterAttributes.h"

#include "versus/BattleCharacterTable.h"

FighterAttributes FighterAttributes::FromRow(const BattleCharacterAttributes& row) {
    using Key = BattleCharacterAttributes;
    FighterAttributes out;
    out.movement = PlayerMovement{};
    PlayerMovement& m = out.movement;
    m.maxRunSpeed = row.Get(Key::kWalkSpeed);
    m.runAccel = row.Get(Key::kWalkAccel);
    m.runDecel = row.Get(Key::kWalkDecel);
    m.turnDecel = row.Get(Key::kSkidDecel);
    m.field4 = row.Get(Key::kSkidTime);
    m.slideSpeedScale = row.Get(Key::kDashSpeed);
    m.jumpSpeed = row.Get(Key::kJumpVel);
    m.maxRiseSpeed = row.Get(Key::kJumpBreakVel);
    m.jumpMinHold = row.Get(Key::kJumpHoldMin);
    m.jumpMaxHold = row.Get(Key::kJumpHoldMax);
    m.airJumps = row.Get(Key::kAirJumpCount);
    m.airJumpSpeed = row.Get(Key::kAirJumpVel);
    m.field12 = row.Get(Key::kJumpHoldFloat);
    const f32 health = row.Get(Key::kHealth);
    out.health = health <= 0.0f ? 0 : (health >= 255.0f ? 255 : uint8(health));
    out.hitType = int32(row.Get(Key::kHitType));
    return out;
}
