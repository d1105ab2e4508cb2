#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The gate guard Divozevo ("entranceDialog"). On the first meeting the heroes are set back
/// and walked up to him for a second, and he speaks his introduction; the slot remembers it.
/// With the spawn property "keepout" he also watches the way behind him: a hero who gets past
/// is stopped, fetched, carried back to his post and set down, and scolded, a little more
/// sternly the second time and the same from the third on.
class EntranceGuardBehavior : public NPCBehavior {
public:
    enum StopStage : uint8 {
        kStop_Watching = 0,
        kStop_Talking = 1,
        kStop_Fetching = 2,
        kStop_Carrying = 3,
        kStop_SettingDown = 4,
        kStop_Scolding = 5,
    };
    static constexpr uint64 kProgress_Introduced = 0x800000u;
    static constexpr f32 kSetBack = -7.6f, kCoopSetBack = 0.5f;
    static constexpr f32 kWalkInTime = 1.0f;
    static constexpr f32 kPostReach = 3.2f;
    static constexpr f32 kFetchReach = 1.8f;
    static constexpr f32 kFetchSpeed = 10.0f, kCarrySpeed = -4.75f;
    static constexpr f32 kAlarmSpeed = 2.0f, kFetchWalkSpeed = 4.0f, kCarryWalkSpeed = 0.75f;
    static constexpr int32 kMusic = 60;
    static constexpr int32 kScoldings = 3;

    explicit EntranceGuardBehavior(const Context& context);

    void Update(float dt) override;

    uint8 GetStopStage() const { return m_stopStage; }
    uint8 GetStopCount() const { return m_stopCount; }
    f32 GetWalkInTimer() const { return m_walkInTimer; }
    bool IsWaitingForIntroduction() const { return m_waitIntro != 0; }
    bool KeepsOut() const { return m_keepOut != 0; }
    f32 GetPostX() const { return m_postX; }

private:
    void UpdateWalkIn(f32 dt);
    void UpdateKeepOut();
    bool IsTrespassing(const Player& hero) const;

    uint8 m_waitIntro = 0;
    uint8 m_keepOut = 0;
    f32 m_walkInTimer = 0.0f;
    f32 m_postX = 0.0f;
    uint8 m_stopStage = kStop_Watching;
    uint8 m_stopCount = 0;
};
