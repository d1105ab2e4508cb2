#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "anim/tbSplineFormat.h"
#include "core/tbBytes.h"
#include "tbLogCapture.h"
#include "tbSplineWriter.h"

namespace tbSplineFormatTests {

namespace {

// An L: 10 units right along x, then 5 units up.
std::vector<uint8> MakeL(f32 step = 0.0f) {
    return tbSplineWriter::Build(
        "ell", {tbSplineWriter::Line({0, 0, 0}, {10, 0, 0}), tbSplineWriter::Line({10, 0, 0}, {10, 5, 0})}, step);
}

const tbSplineFormat* Fix(std::vector<uint8>& data) {
    EXPECT_TRUE(tbSplineFormat::FixUp(data.data(), (uint32)data.size()));
    return tbSplineFormat::FromRecord(data.data());
}

void ExpectNear(const tbVector3& a, const tbVector3& b, f32 tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(tbSplineFormatTest, RecordFields) {
    std::vector<uint8> data = MakeL();
    EXPECT_FALSE(tbSplineFormat::IsFixedUp(data.data()));
    const tbSplineFormat* spline = Fix(data);
    EXPECT_STREQ(spline->GetName(), "ell");
    EXPECT_EQ(spline->GetBezierCount(), 2u);
    EXPECT_NEAR(spline->GetLength(), 15.0f, 1e-3f);
    EXPECT_NEAR(spline->GetBezier(1).m_start, 10.0f, 1e-3f);
    EXPECT_EQ(spline->GetBezierStart(1), tbVector3(10, 0, 0));
    EXPECT_EQ(spline->GetBezierEnd(1), tbVector3(10, 5, 0));
    // Checking again (a block copied whole) keeps the record usable.
    EXPECT_TRUE(tbSplineFormat::FixUp(data.data(), (uint32)data.size()));
}

TEST(tbSplineFormatTest, PointAtValue) {
    std::vector<uint8> data = MakeL();
    const tbSplineFormat* spline = Fix(data);
    EXPECT_EQ(spline->GetPointAtValue(0.0f), tbVector3(0, 0, 0));
    EXPECT_EQ(spline->GetPointAtValue(1.0f), tbVector3(10, 5, 0));  // exactly the last P3
    ExpectNear(spline->GetPointAtValue(0.5f), {7.5f, 0, 0});
    ExpectNear(spline->GetPointAtValue(12.5f / 15.0f), {10, 2.5f, 0});
    // Within the last half step of the lookup the point still moves on toward the end.
    ExpectNear(spline->GetPointAtValue(14.9f / 15.0f), {10, 4.9f, 0});
}

TEST(tbSplineFormatTest, PointJustBeforeAJointStaysOnItsSegment) {
    // With a coarse step the nearest lookup entry of distance 9.9 lies at 13.2, on the
    // second segment; the point must still come from the first.
    std::vector<uint8> data = MakeL(6.6f);
    const tbSplineFormat* spline = Fix(data);
    ExpectNear(spline->GetPointAtValue(9.9f / 15.0f), {9.9f, 0, 0}, 1e-3f);
    EXPECT_EQ(spline->FindBezierAtValue(9.9f / 15.0f), 0u);
}

TEST(tbSplineFormatTest, SegmentsAtValues) {
    std::vector<uint8> data = MakeL();
    const tbSplineFormat* spline = Fix(data);
    EXPECT_EQ(spline->FindBezierAtValue(-1.0f), 0u);
    EXPECT_EQ(spline->FindBezierAtValue(0.5f), 0u);
    EXPECT_EQ(spline->FindBezierAtValue(0.8f), 1u);
    EXPECT_EQ(spline->FindBezierAtValue(1.0f), 1u);
    EXPECT_NEAR(spline->GetBezierValue(0, true), 0.0f, 1e-6f);
    EXPECT_NEAR(spline->GetBezierValue(0, false), 10.0f / 15.0f, 1e-4f);
    EXPECT_NEAR(spline->GetBezierValue(1, true), 10.0f / 15.0f, 1e-4f);
    EXPECT_EQ(spline->GetBezierValue(1, false), 1.0f);
}

TEST(tbSplineFormatTest, NearestValue) {
    std::vector<uint8> data = MakeL();
    const tbSplineFormat* spline = Fix(data);
    struct Case {
        tbVector3 point;
        f32 value;
    } cases[] = {
        {{-5, 0, 0}, 0.0f},           // before the start
        {{10, 20, 0}, 1.0f},          // beyond the end
        {{4, 1, 0}, 4.0f / 15.0f},    // beside the first chord
        {{12, 3, 0}, 13.0f / 15.0f},  // beside the second
    };
    for (const Case& c : cases)
        EXPECT_NEAR(spline->FindNearestValue(c.point), c.value, 1e-4f) << c.point.x << "," << c.point.y;
}

TEST(tbSplineFormatTest, BadRecordsAreRejected) {
    const std::vector<std::pair<const char*, std::function<void(std::vector<uint8>&)>>> corruptions = {
        {"truncated", [](std::vector<uint8>& d) { d.resize(d.size() - 4); }},
        {"header only", [](std::vector<uint8>& d) { d.resize(40); }},
        {"unterminated name", [](std::vector<uint8>& d) { std::memset(&d[4], 'x', 36); }},
        {"no segments", [](std::vector<uint8>& d) { tbBytes::WriteU32(&d[52], 0); }},
        {"segments outside", [](std::vector<uint8>& d) { tbBytes::WriteU32(&d[56], 0xFFFFFFF0u); }},
        {"huge lookup", [](std::vector<uint8>& d) { tbBytes::WriteU32(&d[68], 0x40000001u); }},
        {"lookup names no segment", [](std::vector<uint8>& d) { tbBytes::WriteU32(&d[d.size() - 4], 2); }},
        {"zero step", [](std::vector<uint8>& d) { std::memset(&d[40], 0, 4); }},
        {"infinite step", [](std::vector<uint8>& d) { tbBytes::WriteU32(&d[40], 0x7F800000u); }},
        {"infinite length", [](std::vector<uint8>& d) { tbBytes::WriteU32(&d[44], 0x7F800000u); }},
        // Lookup entry 0 would be the fixed-up flag: 0 when checked, 1 (no such segment) after.
        {"lookup on the record's flag",
         [](std::vector<uint8>& d) {
             tbBytes::WriteU32(&d[52], 1);
             tbBytes::WriteU32(&d[68], 1);
             tbBytes::WriteU32(&d[72], 0);
         }},
        {"segments inside the record", [](std::vector<uint8>& d) { tbBytes::WriteU32(&d[56], 16); }},
    };
    for (const auto& c : corruptions) {
        std::vector<uint8> data = MakeL();
        c.second(data);
        tbLogCapture log;
        EXPECT_FALSE(tbSplineFormat::FixUp(data.data(), (uint32)data.size())) << c.first;
        EXPECT_FALSE(log.Text().empty()) << c.first;
        EXPECT_FALSE(tbSplineFormat::IsFixedUp(data.data())) << c.first;
    }
}

TEST(tbSplineFormatTest, DistancesBeyondTheLookupTakeTheNearestEnd) {
    std::vector<uint8> data = MakeL();
    const f32 tiny = 1e-30f;  // every distance lies far past the last lookup entry
    std::memcpy(&data[40], &tiny, 4);
    const tbSplineFormat* spline = Fix(data);
    EXPECT_EQ(spline->FindBezierAtValue(0.5f), 1u);
    EXPECT_EQ(spline->GetPointAtValue(0.5f), tbVector3(10, 5, 0));
}

TEST(tbSplineFormatDeathTest, ValueOutsideTheRangeAsserts) {
    std::vector<uint8> data = MakeL();
    const tbSplineFormat* spline = Fix(data);
    EXPECT_EXIT(spline->GetPointAtValue(1.5f), ::testing::ExitedWithCode(255), "value >= 0.0f && value <= 1.0f");
}

}  // namespace

}  // namespace tbSplineFormatTests
