#include "enemies/WormPiece.h"

#include <cmath>

namespace {

constexpr f32 kWormPieceHalfPi = 1.5707964f, kWormPiecePi = 3.1415927f;

}  // namespace

tbVector3 WormPiece::DirectionVector(int32 direction) {
    switch (direction) {
        case kDown: return tbVector3(0.0f, -1.0f, 0.0f);
        case kLeft: return tbVector3(-1.0f, 0.0f, 0.0f);
        case kUp: return tbVector3(0.0f, 1.0f, 0.0f);
        default: return tbVector3(1.0f, 0.0f, 0.0f);
    }
}

f32 WormPiece::DirectionAngle(int32 direction) {
    switch (direction) {
        case kDown: return kWormPieceHalfPi;
        case kLeft: return 0.0f;
        case kUp: return -kWormPieceHalfPi;
        default: return kWormPiecePi;
    }
}

int32 WormPiece::DirectionBetween(const tbVector3& from, const tbVector3& to, f32 tolerance) {
    const f32 dy = to.y - from.y;
    if (dy > tolerance) return kUp;
    if (dy < -tolerance) return kDown;
    return from.x < to.x ? kRight : kLeft;
}
