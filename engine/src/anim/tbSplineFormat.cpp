#include "anim/tbSplineFormat.h"

#include <cmath>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbBytes.h"

static_assert(sizeof(tbBezier) == tbSplineFormat::kBezierSize, "segments are read as stored");

tbVector3 tbBezier::Evaluate(f32 t) const {
    const f32 u = 1.0f - t;
    const f32 w0 = u * u * u;
    const f32 w1 = 3.0f * t * u * u;
    const f32 w2 = 3.0f * t * t * u;
    const f32 w3 = t * t * t;
    return m_p0 * w0 + m_p1 * w1 + m_p2 * w2 + m_p3 * w3;
}

bool tbSplineFormat::FixUp(uint8* record, uint32 size) {
    if (!record || size < kRecordSize) {
        tbLog("Spline record truncated (%u bytes)\n", size);
        return false;
    }
    if (!std::memchr(record + kNameField, 0, kNameSize)) {
        tbLog("Spline record has an unterminated name\n");
        return false;
    }
    const char* name = reinterpret_cast<const char*>(record + kNameField);
    const uint32 bezierCount = tbBytes::ReadU32(record + kBezierCountField);
    const uint32 bezierOffset = tbBytes::ReadU32(record + kBezierOffsetField);
    const uint32 lookupCount = tbBytes::ReadU32(record + kLookupCountField);
    const uint32 lookupOffset = tbBytes::ReadU32(record + kLookupOffsetField);
    const f32 step = tbBytes::ReadF32(record + kLookupStepField);
    const f32 length = tbBytes::ReadF32(record + kLengthField);
    if (bezierCount == 0 || lookupCount == 0 ||
        !tbBytes::InRange(bezierOffset, (uint64)bezierCount * kBezierSize, size) ||
        !tbBytes::InRange(lookupOffset, (uint64)lookupCount * 4u, size)) {
        tbLog("Spline \"%s\": segments or lookup outside its data\n", name);
        return false;
    }
    // The arrays follow the record: its fixed-up flag, written below, must not change a
    // lookup entry checked here.
    if (bezierOffset < kRecordSize || lookupOffset < kRecordSize) {
        tbLog("Spline \"%s\": segments or lookup inside the record\n", name);
        return false;
    }
    if (!(step > 0.0f) || !(length > 0.0f) || !std::isfinite(step) || !std::isfinite(length)) {
        tbLog("Spline \"%s\": length %f and lookup step %f must be positive\n", name, (double)length, (double)step);
        return false;
    }
    for (uint32 i = 0; i < lookupCount; ++i) {
        if (tbBytes::ReadU32(record + lookupOffset + 4u * i) >= bezierCount) {
            tbLog("Spline \"%s\": lookup entry %u names no segment\n", name, i);
            return false;
        }
    }
    tbBytes::WriteU32(record + kFixedUpField, 1);
    return true;
}

bool tbSplineFormat::IsFixedUp(const uint8* record) { return tbBytes::ReadU32(record + kFixedUpField) != 0; }

const tbSplineFormat* tbSplineFormat::FromRecord(const uint8* record) {
    TB_ASSERT(record && IsFixedUp(record), "spline record used before it was checked");
    return reinterpret_cast<const tbSplineFormat*>(record);
}

f32 tbSplineFormat::GetLookupStep() const { return tbBytes::ReadF32(Bytes() + kLookupStepField); }
f32 tbSplineFormat::GetLength() const { return tbBytes::ReadF32(Bytes() + kLengthField); }
uint32 tbSplineFormat::GetBezierCount() const { return tbBytes::ReadU32(Bytes() + kBezierCountField); }
uint32 tbSplineFormat::GetLookupCount() const { return tbBytes::ReadU32(Bytes() + kLookupCountField); }

tbBezier tbSplineFormat::GetBezier(uint32 index) const {
    TB_ASSERT(index < GetBezierCount(), "segment %u of %u", index, GetBezierCount());
    tbBezier bezier;
    std::memcpy(&bezier, Bytes() + tbBytes::ReadU32(Bytes() + kBezierOffsetField) + index * kBezierSize,
                sizeof(bezier));
    return bezier;
}

uint32 tbSplineFormat::GetLookupEntry(uint32 index) const {
    return tbBytes::ReadU32(Bytes() + tbBytes::ReadU32(Bytes() + kLookupOffsetField) + 4u * index);
}

uint32 tbSplineFormat::WalkToDistance(f32& s) const {
    const f32 length = GetLength();
    const uint32 lastEntry = GetLookupCount() - 1;
    // Converted only when it fits: a distance outside the path (or not a number) takes the
    // nearest end.
    const f32 position = s / GetLookupStep() + 0.5f;
    uint32 entry = 0;
    if (!(position < f32(lastEntry) + 1.0f)) {
        entry = lastEntry + 1;
    } else if (position > 0.0f) {
        entry = (uint32)position;
    }
    if (entry > lastEntry) {
        entry = lastEntry;
        s = length;
    }
    uint32 i = GetLookupEntry(entry);
    const uint32 last = GetBezierCount() - 1;
    tbBezier bezier = GetBezier(i);
    while (bezier.m_length < s - bezier.m_start && i < last) bezier = GetBezier(++i);
    // The nearest entry can be the one after s, naming a segment that starts beyond it;
    // stepping back keeps the point on the segment that holds it.
    while (s < bezier.m_start && i > 0) bezier = GetBezier(--i);
    return i;
}

tbVector3 tbSplineFormat::GetPointAtValue(f32 v) const {
    TB_ASSERT(v >= 0.0f && v <= 1.0f, "value >= 0.0f && value <= 1.0f");
    if (v >= 1.0f) return GetBezier(GetLookupEntry(GetLookupCount() - 1)).Evaluate(1.0f);
    f32 s = v * GetLength();
    const tbBezier bezier = GetBezier(WalkToDistance(s));
    const f32 t = bezier.m_length > 0.0f ? (s - bezier.m_start) / bezier.m_length : 0.0f;
    return bezier.Evaluate(t);
}

uint32 tbSplineFormat::FindBezierAtValue(f32 v) const {
    if (v >= 1.0f) return GetLookupEntry(GetLookupCount() - 1);
    if (v <= 0.0f) return GetLookupEntry(0);
    f32 s = v * GetLength();
    return WalkToDistance(s);
}

f32 tbSplineFormat::GetBezierValue(uint32 index, bool atStart) const {
    const tbBezier bezier = GetBezier(index);
    f32 value = (atStart ? bezier.m_start : bezier.m_start + bezier.m_length) / GetLength();
    if (value < 0.0f) value = 0.0f;
    if (value > 1.0f) value = 1.0f;
    return value;
}

tbVector3 tbSplineFormat::GetBezierStart(uint32 index) const { return GetBezier(index).m_p0; }
tbVector3 tbSplineFormat::GetBezierEnd(uint32 index) const { return GetBezier(index).m_p3; }

f32 tbSplineFormat::FindNearestValue(const tbVector3& point) const {
    const f32 length = GetLength();
    const uint32 count = GetBezierCount();
    f32 best = 0.0f;
    f32 bestDistance = 0.0f;
    for (uint32 i = 0; i < count; ++i) {
        const tbBezier bezier = GetBezier(i);
        const tbVector3 a = point - bezier.m_p0;
        const tbVector3 b = point - bezier.m_p3;
        const tbVector3 c = bezier.m_p3 - bezier.m_p0;
        const f32 ac = tbVector3::Dot(a, c);
        f32 distance;
        f32 value;
        if (ac > 0.0f && tbVector3::Dot(c, b) <= 0.0f) {
            const f32 cc = c.LengthSquared();
            const f32 along = ac / std::sqrt(cc);
            distance = a.LengthSquared() - along * along;
            value = (along + bezier.m_start) / length;
        } else if (ac <= 0.0f) {
            distance = a.LengthSquared();
            value = bezier.m_start / length;
        } else {
            distance = b.LengthSquared();
            value = (bezier.m_start + bezier.m_length) / length;
        }
        if (i == 0 || distance < bestDistance) {
            bestDistance = distance;
            best = value;
        }
    }
    if (best < 0.0f) best = 0.0f;
    if (best > 1.0f) best = 1.0f;
    return best;
}
