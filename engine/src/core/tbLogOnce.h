#pragma once

/// Logs the formatted text through tbLog the first time only: sets told and answers true when
/// it logged, answers false once told is set. Keeps a missing feature's note to one line per run.
bool tbLogOnce(bool& told, const char* format, ...) __attribute__((format(printf, 2, 3)));
