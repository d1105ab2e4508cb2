#include "heroes/FollowerWrap.h"

#include "framework/ScreenWrapArea.h"

namespace {

f32 FollowerWrapLengthSq(const tbVector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

f32 FollowerWrapSign(f32 v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

bool FollowerWrapIsSet(const tbVector3& v) { return v.x != 0.0f || v.y != 0.0f; }

}  // namespace

void FollowerWrap::Settle(const tbVector3& ownerAt, const tbVector3& selfAt, tbVector3* follow) {
    if (!FollowerWrapIsSet(owner) && !FollowerWrapIsSet(self)) return;
    const tbVector3 plain = ownerAt - selfAt;
    const tbVector3 wrapped = (ownerAt + owner) - (selfAt + self);
    if (FollowerWrapLengthSq(wrapped) > FollowerWrapLengthSq(plain)) {
        owner = self = tbVector3();
        *follow = selfAt;
    }
}

void FollowerWrap::FollowOwner(const tbVector3& ownerAt, const tbVector3& selfAt, tbVector3* follow) {
    owner.z = 0.0f;
    if (!ScreenWrapArea::AnyActive()) return;
    tbVector3 moved;
    const tbVector3 displacement = ScreenWrapArea::WrapPoint(ownerAt, &moved) - ownerAt;
    if (displacement.x == 0.0f && displacement.y == 0.0f) return;
    owner = FollowerWrapIsSet(self) ? tbVector3() : tbVector3(-displacement.x, -displacement.y, 0.0f);
    self = tbVector3();
    *follow = selfAt;
}

void FollowerWrap::OnSelfWrapped(const tbVector3& offset, const tbVector3& selfAt, tbVector3* follow) {
    if (FollowerWrapIsSet(owner)) {
        owner = tbVector3();
        *follow = selfAt + self;
        return;
    }
    const auto sameWay = [](f32 own, f32 wrap) {
        return own == 0.0f || FollowerWrapSign(own) == FollowerWrapSign(wrap);
    };
    if (FollowerWrapIsSet(self) && sameWay(self.x, offset.x) && sameWay(self.y, offset.y)) {
        *follow -= self;
        self = tbVector3();
    } else {
        self -= offset;
        *follow += self;
    }
}
