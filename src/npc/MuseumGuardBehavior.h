#pragma once

#include "core/tbTypes.h"
#include "npc/MuseumWall.h"
#include "npc/NPCBehavior.h"

/// The guard of the first hero's museum ("museumGuard"). When the museum turns haunted the wall
/// rises out of the way; once a hero walks 19.2 past the guard's spot the wall drops behind the
/// heroes, who are walked on while it falls, and a checkpoint is set beyond it. The drop fires
/// once per visit (the spawn point's first kept value). When the haunting is over the wall
/// rises at once, the guard thanks the heroes, pays each 50 gold and the achievement follows.
class MuseumGuardBehavior : public NPCBehavior {
public:
    static constexpr uint32 kDialogue_Haunted = 0x800u;
    static constexpr uint64 kProgress_Cleared = 0x400000u;
    static constexpr f32 kTrapDistance = 19.2f;
    static constexpr f32 kWalkOnDistance = 16.0f;
    static constexpr f32 kCheckpointDrop = 1.4f;
    static constexpr f32 kThankDelay = 0.8f;
    static constexpr f32 kAchievementDelay = 1.0f;
    static constexpr f32 kShakeMagnitude = 3.0f, kShakeTime = 2.0f;
    static constexpr int32 kThankGold = 50;
    static constexpr int32 kAchievement = 9;
    static constexpr int32 kSound_WallRise = 193, kSound_WallDrop = 195, kSound_WallLanded = 196, kSound_Paid = 287;
    static constexpr int32 kMusic_Haunted = 28, kMusic_Cleared = 60;
    static constexpr int32 kClearedPalette = 115;
    static constexpr const char* kThankDialogue = "NPC_museumGuard_05";

    explicit MuseumGuardBehavior(const Context& context);
    ~MuseumGuardBehavior() override;

    void Update(float dt) override;

    /// The trap has nothing left to close off: the slot's ghost rooms are cleared.
    static bool IsTrapSpent();

    const MuseumWall& GetWall() const { return m_wall; }
    bool IsWaitingForThanks() const { return m_waitThankDialogue != 0; }
    f32 GetThankTimer() const { return m_thankTimer; }
    f32 GetAchievementTimer() const { return m_achievementTimer; }

private:
    /// The museum's look once the haunting is over: the playfield's swap palettes, the lit
    /// background.
    void ShowCleared() const;
    f32 GetDropValue() const;
    void WalkPlayersOn() const;
    void FinishDrop() const;
    void PayThanks();

    f32 m_thankTimer = 0.0f;
    uint8 m_waitThankDialogue = 0;
    uint8 m_wasCleared = 0;
    MuseumWall m_wall;
    uint8 m_sawHaunted = 0;
    f32 m_achievementTimer = 0.0f;
};
