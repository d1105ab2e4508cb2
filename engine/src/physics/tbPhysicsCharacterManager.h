#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

class tbPhysicsCharacterBox2D;

/// The physics characters of one world, one list per priority; priority 0 moves first.
class tbPhysicsCharacterManager {
public:
    static constexpr uint32 kMaxPriority = 8;

    tbPhysicsCharacterManager() = default;
    /// Unlinks every character; none is deleted.
    ~tbPhysicsCharacterManager();
    tbPhysicsCharacterManager(const tbPhysicsCharacterManager&) = delete;
    tbPhysicsCharacterManager& operator=(const tbPhysicsCharacterManager&) = delete;

    /// Appends the character (not owned) to the list of priority (below kMaxPriority, asserted).
    void Add(tbPhysicsCharacterBox2D* character, uint32 priority);
    /// Unlinks the character; asserts when it is in no list.
    void Remove(tbPhysicsCharacterBox2D* character);
    tbList& GetList(uint32 priority) { return m_lists[priority]; }
    /// Characters over every priority.
    int32 GetCount() const;

    /// Begins the step of every character, then moves each in priority and list order.
    void Update();

private:
    tbList m_lists[kMaxPriority];
};
