#pragma once

#include <functional>

/// Looks at `done` again and again, a millisecond apart, until it holds: for what another thread
/// finishes (the save thread's writes and reads). False only after ten minutes, a limit that
/// ends a hung run and never a slow one.
bool tbWaitUntil(const std::function<bool()>& done);
