#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// Builds stored spline records: lengths measured along each segment, start distances, and
/// a lookup table naming the segment that holds each multiple of the lookup step.
namespace tbSplineWriter {

struct Segment {
    tbVector3 p0, p1, p2, p3;
};

/// A straight segment from a to b (control points at the thirds).
Segment Line(const tbVector3& a, const tbVector3& b);

/// One record: header, then the segments, then the lookup; offsets from the record start.
/// lookupStep 0 picks a step of a tenth of the shortest segment.
std::vector<uint8> Build(const std::string& name, const std::vector<Segment>& segments, f32 lookupStep = 0.0f);

}  // namespace tbSplineWriter
