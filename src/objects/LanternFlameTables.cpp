#include "objects/LanternFlameTables.h"

namespace LanternFlameTables {
namespace {

constexpr CastTarget kCastTargets[] = {
    {1, 0, -0.8f, -0.2f}, {2, 0, 0.6f, 1.3f},  {2, 1, 0.6f, -1.1f},
    {3, 0, 2.4f, 0.2f},   {3, 1, 0.6f, -4.4f}, {3, 2, 0.6f, 4.8f},
};

struct SpreadRow {
    uint32 size;
    bool tripled;
    Projectile projectile;
};

constexpr f32 kSmallSpeed = 26.0f, kMidSpeed = 28.0f, kLargeSpeed = 32.0f;
constexpr f32 kMidSpin = -14.0f, kLargeSpin = -6.0f;

constexpr SpreadRow kSpread[] = {
    {1, false, {1, 0.0f, -0.8f, kSmallSpeed, 0.0f, false}},
    {1, true, {1, 0.0f, 1.2f, kSmallSpeed, 0.0f, false}},
    {1, true, {1, 0.0f, -0.8f, kSmallSpeed, 0.0f, false}},
    {1, true, {1, 0.0f, -2.8f, kSmallSpeed, 0.0f, false}},
    {2, false, {5, -0.8f, -1.2f, kMidSpeed, kMidSpin, true}},
    {2, true, {5, -0.8f, -4.2f, kMidSpeed, kMidSpin, true}},
    {2, true, {5, -0.8f, -1.2f, kMidSpeed, kMidSpin, true}},
    {2, true, {5, -0.8f, 1.8f, kMidSpeed, kMidSpin, true}},
    {3, false, {6, -0.8f, 0.0f, kLargeSpeed, kLargeSpin, true}},
    {3, true, {6, -0.8f, -2.0f, kLargeSpeed, kLargeSpin, true}},
    {3, true, {6, -0.8f, 2.0f, kLargeSpeed, kLargeSpin, true}},
};

constexpr int32 kCastSounds[] = {0, 686, 687, 688};

}  // namespace

bool FindCastTarget(uint32 charge, int32 order, f32* x, f32* y) {
    for (const CastTarget& row : kCastTargets) {
        if (row.charge == charge && row.order == order) {
            *x = row.x;
            *y = row.y;
            return true;
        }
    }
    return false;
}

int32 CastSpread(uint32 size, int32 slot, bool tripled, Projectile* out, int32 capacity) {
    if (size == 2 && slot != 0) return 0;
    int32 n = 0;
    for (const SpreadRow& row : kSpread) {
        if (row.size != size || row.tripled != tripled) continue;
        if (n < capacity) out[n] = row.projectile;
        ++n;
    }
    return n < capacity ? n : capacity;
}

int32 CastSound(uint32 size) { return size < 4 ? kCastSounds[size] : 0; }

}  // namespace LanternFlameTables
