#include "math/tbMathUtil.h"

#include <cstring>

#include "math/tbVector3.h"

void LerpVector(tbVector3& out, const tbVector3& a, const tbVector3& b, f32 t) {
    out = tbVector3(tbLerp(a.x, b.x, t), tbLerp(a.y, b.y, t), tbLerp(a.z, b.z, t));
}

bool StrEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool ApproachValue(f32& value, f32 step, f32 target) {
    const f32 next = value + step;
    if (value > next) {
        if (next <= target && target <= value) {
            value = target;
            return true;
        }
    } else if (value <= target && target <= next) {
        value = target;
        return true;
    }
    value = next;
    return false;
}

void tbColorToFloats(tbColor color, f32 out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = (f32)((color >> (8 * i)) & 0xFFu) / 255.0f;
}

tbColor LerpColor(tbColor a, tbColor b, f32 t) {
    tbColor result = 0;
    for (int i = 0; i < 4; ++i) {
        const f32 ca = (f32)((a >> (8 * i)) & 0xFFu) / 255.0f;
        const f32 cb = (f32)((b >> (8 * i)) & 0xFFu) / 255.0f;
        const f32 mixed = (ca + (cb - ca) * t) * 255.0f;
        result |= ((uint32)(int32)mixed & 0xFFu) << (8 * i);
    }
    return result;
}
