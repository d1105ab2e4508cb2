#pragma once

/// Whether a debugger is attached to this process.
bool tbIsDebuggerPresent();

/// Stops in the attached debugger (no effect without one).
void tbDebugBreak();

/// Forces the answer of tbIsDebuggerPresent (tests): -1 restores the real check.
void tbSetDebuggerPresentOverride(int present);
