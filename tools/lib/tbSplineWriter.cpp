#include "tbSplineWriter.h"

#include <cstring>

#include "anim/tbSplineFormat.h"
#include "core/tbBytes.h"

namespace tbSplineWriter {

namespace {

void WriteF32(uint8* p, f32 v) { std::memcpy(p, &v, sizeof(v)); }

f32 MeasureLength(const tbBezier& bezier) {
    constexpr int kSamples = 256;
    f32 length = 0.0f;
    tbVector3 previous = bezier.m_p0;
    for (int i = 1; i <= kSamples; ++i) {
        const tbVector3 point = bezier.Evaluate((f32)i / (f32)kSamples);
        length += Vec3Distance(previous, point);
        previous = point;
    }
    return length;
}

}  // namespace

Segment Line(const tbVector3& a, const tbVector3& b) {
    const tbVector3 d = b - a;
    return Segment{a, a + d * (1.0f / 3.0f), a + d * (2.0f / 3.0f), b};
}

std::vector<uint8> Build(const std::string& name, const std::vector<Segment>& segments, f32 lookupStep) {
    std::vector<tbBezier> beziers;
    f32 total = 0.0f;
    f32 shortest = 0.0f;
    for (const Segment& s : segments) {
        tbBezier bezier{s.p0, s.p1, s.p2, s.p3, 0.0f, total};
        bezier.m_length = MeasureLength(bezier);
        total += bezier.m_length;
        if (beziers.empty() || bezier.m_length < shortest) shortest = bezier.m_length;
        beziers.push_back(bezier);
    }
    const f32 step = lookupStep > 0.0f ? lookupStep : (shortest > 0.0f ? shortest / 10.0f : 1.0f);
    std::vector<uint32> lookup;
    for (uint32 entry = 0;; ++entry) {
        const f32 s = (f32)entry * step;
        uint32 i = 0;
        while (i + 1 < beziers.size() && s > beziers[i].m_start + beziers[i].m_length) ++i;
        lookup.push_back(i);
        if (s >= total) break;
    }

    const uint32 bezierOffset = tbSplineFormat::kRecordSize;
    const uint32 lookupOffset = bezierOffset + (uint32)beziers.size() * tbSplineFormat::kBezierSize;
    std::vector<uint8> out(lookupOffset + lookup.size() * 4u, 0);
    std::strncpy(reinterpret_cast<char*>(&out[tbSplineFormat::kNameField]), name.c_str(),
                 tbSplineFormat::kNameSize - 1);
    WriteF32(&out[tbSplineFormat::kLookupStepField], step);
    WriteF32(&out[tbSplineFormat::kLengthField], total);
    tbBytes::WriteU32(&out[tbSplineFormat::kBezierCountField], (uint32)beziers.size());
    tbBytes::WriteU32(&out[tbSplineFormat::kBezierOffsetField], bezierOffset);
    tbBytes::WriteU32(&out[tbSplineFormat::kLookupCountField], (uint32)lookup.size());
    tbBytes::WriteU32(&out[tbSplineFormat::kLookupOffsetField], lookupOffset);
    if (!beziers.empty()) std::memcpy(&out[bezierOffset], beziers.data(), beziers.size() * sizeof(tbBezier));
    if (!lookup.empty()) std::memcpy(&out[lookupOffset], lookup.data(), lookup.size() * 4u);
    return out;
}

}  // namespace tbSplineWriter
