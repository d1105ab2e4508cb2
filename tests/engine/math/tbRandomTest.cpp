#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/tbRandomStream.h"
#include "math/tbRandom.h"

namespace tbRandomTests {

namespace {
std::vector<uint32> Draws(tbRandomStream& s, int n) {
    std::vector<uint32> out;
    for (int i = 0; i < n; ++i) out.push_back(s.Next());
    return out;
}
}  // namespace

TEST(tbRandomStream, SeededSequencesMatchTheReferenceGenerator) {
    // Values from the published generator, masked to 31 bits.
    tbRandomStream zero(0);
    EXPECT_EQ(Draws(zero, 5), (std::vector<uint32>{0x1a9b6c07, 0x1a550895, 0x712be876, 0x0902ba19, 0x20f1a244}));
    tbRandomStream other(12345);
    EXPECT_EQ(Draws(other, 5), (std::vector<uint32>{0x26186b7e, 0x15630dfb, 0x4bcdf9ad, 0x2d31214d, 0x1e9e3721}));

    tbRandomStream a(777), b(0);
    b.Seed(777);
    EXPECT_EQ(Draws(a, 100), Draws(b, 100));
}

TEST(tbRandomStream, RangeAndFloatStayInsideTheirBounds) {
    tbRandomStream s(42);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(s.Range(2.0f, 2.0f), 2.0f);
        const f32 down = s.Range(5.0f, 1.0f);
        EXPECT_LE(down, 5.0f);
        EXPECT_GE(down, 1.0f);
        const f32 f = s.Float(3.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 3.0f);
        EXPECT_LT(s.Next(), 0x80000000u);
    }
}

TEST(tbRandom, GlobalStreamReplaysFromItsSeedAndUnitCircleIsUnit) {
    tbRandom::Seed(99);
    const uint32 first = tbRandom::Next();
    tbRandom::Seed(99);
    EXPECT_EQ(tbRandom::Next(), first);

    for (int i = 0; i < 500; ++i) {
        tbVector3 v(9.0f, 9.0f, 9.0f);
        tbRandom::UnitCircle(v);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_NEAR(v.x * v.x + v.y * v.y, 1.0f, 1e-5f);
    }
}

}  // namespace tbRandomTests
