#include "math/tbMatrix4.h"

#include <cstring>

void tbMatrix4::Identity(tbMatrix4* out) {
    memset(out->m, 0, sizeof(out->m));
    out->m[0] = out->m[5] = out->m[10] = out->m[15] = 1.0f;
}

void tbMatrix4::Copy(tbMatrix4* out, const tbMatrix4& in) { memcpy(out->m, in.m, sizeof(in.m)); }

void tbMatrix4::MultiplyNew(tbMatrix4* out, const tbMatrix4& a, const tbMatrix4& b) {
    f32 r[16];
    for (int32 row = 0; row < 4; ++row) {
        for (int32 col = 0; col < 4; ++col) {
            f32 sum = 0.0f;
            for (int32 k = 0; k < 4; ++k) sum += b.m[row * 4 + k] * a.m[k * 4 + col];
            r[row * 4 + col] = sum;
        }
    }
    memcpy(out->m, r, sizeof(r));
}

void tbMatrix4::Multiply(tbMatrix4* a, const tbMatrix4& b) { MultiplyNew(a, *a, b); }
