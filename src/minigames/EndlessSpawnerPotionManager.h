#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbComponentContainer;

/// The versus battle's turns among the endless spawners of potions: one spawner index at a
/// time may throw, for 10 to 14 s, with a throw direction of its own. A component of the game
/// screen that every potion spawner of the screen shares; its clock runs only while a round is
/// fought.
class EndlessSpawnerPotionManager : public tbComponent {
    TB_COMPONENT_TYPE(EndlessSpawnerPotionManager)

public:
    static constexpr int32 kIndexCount = 4;
    /// The index whose throws always go straight.
    static constexpr int32 kStraightIndex = 3;
    enum ThrowKind : int32 { kThrow_Left = 0, kThrow_Straight = 1, kThrow_Right = 2 };
    static constexpr f32 kFirstWait = 5.0f, kFirstWaitSpread = 0.5f;
    static constexpr f32 kTurnTime = 10.0f, kTurnSpread = 4.0f;

    EndlessSpawnerPotionManager();

    /// The screen's manager; made and added to the screen when it has none. Null without a screen.
    static EndlessSpawnerPotionManager* FindOrCreate(tbComponentContainer* screen);

    /// The turns advance only while the screen's battle fights a round.
    void Update(float dt) override;
    /// One step of the turns, whatever the screen.
    void Advance(f32 dt);

    /// Whether the index's turn lasts; an index outside 0..3 never has a turn (logged).
    bool IsIndexActive(int32 index) const;
    /// The index's throw kind; straight for an index outside 0..3 (logged).
    int32 GetThrowKind(int32 index) const;

    f32 GetTurnTimer() const { return m_turnTimer; }
    int32 GetLastTurn() const { return m_lastTurn; }
    int32 GetOrderPos() const { return m_orderPos; }
    int32 GetOrder(int32 place) const { return IsIndex(place) ? m_order[place] : -1; }
    f32 GetTurnLeft(int32 index) const { return IsIndex(index) ? m_turnLeft[index] : 0.0f; }

private:
    static bool IsIndex(int32 index) { return index >= 0 && index < kIndexCount; }
    void Shuffle();
    bool IsFightOn() const;

    f32 m_turnTimer;
    int32 m_lastTurn = -1;
    int32 m_orderPos = 0;
    int32 m_order[kIndexCount] = {0, 1, 2, 3};
    int32 m_active[kIndexCount] = {};
    int32 m_throwKind[kIndexCount] = {};
    f32 m_turnLeft[kIndexCount] = {};
};
