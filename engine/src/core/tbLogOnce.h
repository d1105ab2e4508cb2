#pragma once

#include "core/tbTypes.h"

/// Logs the formatted text through tbLog the first time only: sets told and answers true when
/// it logged, answers false once told is set. Keeps a missing feature's note to one line per run.
/// `told` lives as long as the program (a static): tbLogOnceReset writes to it later.
bool tbLogOnce(bool& told, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// As tbLogOnce, for notes told once per key (a hashed name) instead of once per call site.
bool tbLogOnceKey(uint32 key, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Forgets every note told so far, so each is logged again the next time: for a fresh start
/// within one process, such as each test of a test program.
void tbLogOnceReset();
