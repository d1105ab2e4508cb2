#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class b2Fixture;

/// A handle to one fixture (null = invalid).
class tbPhysicsShape {
public:
    tbPhysicsShape() = default;
    /// Wraps a fixture its body owns; null for none.
    explicit tbPhysicsShape(b2Fixture* fixture) : m_fixture(fixture) {}

    /// Points the handle at fixture (not owned: the body's destruction frees it).
    void Set(b2Fixture* fixture) { m_fixture = fixture; }
    b2Fixture* Get() const { return m_fixture; }
    bool IsValid() const { return m_fixture != nullptr; }

    /// What the broad phase grows every fixture's box by on each side; area queries see it too.
    static constexpr f32 kBroadPhaseMargin = 0.1f;

    /// Half the size of the box the broad phase keeps for the fixture: the shape's own box
    /// grown by the broad phase's margin on every side, z 0.
    tbVector3 GetHalfExtents() const;

    /// Each change first compares with the current filter and re-filters the fixture
    /// (re-checking its contacts) only when something changed.
    void SetCollisionFilter(uint32 category, uint32 mask);
    void GetCollisionFilter(uint32& category, uint32& mask) const;
    void RemoveCategoryBits(uint32 bits);
    void RemoveMaskBits(uint32 bits);
    uint32 GetCategoryBits() const;
    uint32 GetMaskBits() const;
    /// The fixture's collision group: shapes of one positive group always collide, of one negative
    /// group never; ray casts and area queries see only the group they ask for.
    void SetGroupIndex(int16 group);
    int16 GetGroupIndex() const;

private:
    b2Fixture* m_fixture = nullptr;
};
