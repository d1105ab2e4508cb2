#pragma once

/// The smaller of two floats; b when they are equal or unordered (a NaN gives b).
inline float tbMinF(float a, float b) { return a < b ? a : b; }
