#pragma once

#include "core/tbTypes.h"

/// 4 x 4 matrix: 16 floats in row order, translation in elements 3, 7 and 11, applied to
/// column vectors. Uploaded as it is, the shaders' "aPos * g_matWVP" applies it.
struct tbMatrix4 {
    f32 m[16];

    /// Writes the identity into out.
    static void Identity(tbMatrix4* out);
    static void Copy(tbMatrix4* out, const tbMatrix4& in);
    /// a := b x a, so a world matrix multiplied into a view-projection gives
    /// view-projection x world.
    static void Multiply(tbMatrix4* a, const tbMatrix4& b);
    /// b x a into a fresh result.
    static void MultiplyNew(tbMatrix4* out, const tbMatrix4& a, const tbMatrix4& b);
};
