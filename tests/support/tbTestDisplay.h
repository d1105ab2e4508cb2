#pragma once

/// Keeps the surfaceless EGL display, and the contexts made on it, from one render device of a
/// test program to the next.
namespace tbTestDisplay {

void KeepSurfaceless();

}  // namespace tbTestDisplay
