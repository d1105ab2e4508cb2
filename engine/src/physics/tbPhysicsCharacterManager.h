#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

class tbPhysicsCharacterBox2D;

/// The physics characters of one world, one list per priority; priority 0 moves first.
class tbPhysicsCharacterManager {
public:
    static constexpr uint32 kMaxPriority = 8;

    tbPhysicsCharacterManager() = default;
    ~tbPhysicsCharacterManager();
    tbPhysicsCharacterManager(const tbPhysicsCharacterManager&) = delete;
    tbPhysicsCharacterManager& operator=(const tbPhysicsCharacterManager&) = delete;

    void Add(tbPhysicsCharacterBox2D* character, uint32 priority);
    void Remove(tbPhysicsCharacterBox2D* character);
    tbList& GetList(uint32 priority) { return m_lists[priority]; }
    int32 GetCount() const;

    /// Begins the step of every character, then moves each in priority and list order.
    void Update();

private:
    tbList m_lists[kMaxPriority];
};
