#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// One cubic segment of a path, as stored: four control points, its length and the path
/// length before it.
struct tbBezier {
    tbVector3 m_p0;
    tbVector3 m_p1;
    tbVector3 m_p2;
    tbVector3 m_p3;
    f32 m_length;
    f32 m_start;

    /// The point of the cubic curve at t: m_p0 at 0, m_p3 at 1, pulled toward m_p1 and m_p2 between.
    tbVector3 Evaluate(f32 t) const;
};

/// A stored path of cubic segments with its arc-length lookup, used in place inside the
/// block that holds it (a level's spline block). Offsets in the record count from the
/// record's own start and stay offsets: they are resolved on every access, so the record
/// is valid wherever its block is copied. Fields may be unaligned and are read by copy.
class tbSplineFormat {
public:
    static constexpr uint32 kRecordSize = 76;
    static constexpr uint32 kBezierSize = 56;
    static constexpr uint32 kNameSize = 36;
    static constexpr uint32 kFixedUpField = 0;
    static constexpr uint32 kNameField = 4;
    static constexpr uint32 kLookupStepField = 40;
    static constexpr uint32 kLengthField = 44;
    static constexpr uint32 kBezierCountField = 52;
    static constexpr uint32 kBezierOffsetField = 56;
    static constexpr uint32 kLookupCountField = 68;
    static constexpr uint32 kLookupOffsetField = 72;

    /// Checks a record whose block runs on for `size` bytes from `record` (its arrays and
    /// lookup inside, the name terminated, at least one segment and one lookup entry, every
    /// lookup entry naming a segment, a positive length and step) and sets its fixed-up
    /// flag. A bad record is logged and left unmarked.
    static bool FixUp(uint8* record, uint32 size);
    /// Whether FixUp accepted the record.
    static bool IsFixedUp(const uint8* record);
    /// The record as a spline; it must have passed FixUp.
    static const tbSplineFormat* FromRecord(const uint8* record);

    const char* GetName() const { return reinterpret_cast<const char*>(Bytes() + kNameField); }
    /// The arc length between lookup entries, and the whole path's, in world units.
    f32 GetLookupStep() const;
    f32 GetLength() const;
    uint32 GetBezierCount() const;
    uint32 GetLookupCount() const;
    /// A copy of segment index (asserted below GetBezierCount).
    tbBezier GetBezier(uint32 index) const;
    /// The segment that the arc length index x GetLookupStep falls in (unchecked index).
    uint32 GetLookupEntry(uint32 index) const;

    /// The point at fraction v of the length (v in [0, 1]).
    tbVector3 GetPointAtValue(f32 v) const;
    /// The segment that fraction v of the length falls in (the first or last outside [0, 1]).
    uint32 FindBezierAtValue(f32 v) const;
    /// Fraction of the length at which segment i starts (or ends), clamped to [0, 1].
    f32 GetBezierValue(uint32 index, bool atStart) const;
    /// Segment index's first (GetBezierEnd: last) control point.
    tbVector3 GetBezierStart(uint32 index) const;
    tbVector3 GetBezierEnd(uint32 index) const;
    /// The fraction nearest to point, measured against each segment's chord.
    f32 FindNearestValue(const tbVector3& point) const;

private:
    tbSplineFormat() = delete;
    const uint8* Bytes() const { return reinterpret_cast<const uint8*>(this); }
    /// The segment holding distance s, found from the lookup entry nearest to it.
    uint32 WalkToDistance(f32& s) const;

    /// The record itself: the object is a view laid over the loaded bytes.
    [[maybe_unused]] uint8 m_record[kRecordSize];
};
