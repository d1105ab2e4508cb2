#pragma once

#include "core/tbTypes.h"

/// The crash-report library, loaded at run time when present. None exists for this platform:
/// Open finds nothing, so the game runs without crash reports and a crash stays a crash the
/// developer sees (core dump, sanitizer report, debugger stop).
namespace tbCrashReportLibrary {

/// Loads the library; null when it is not present.
void* Open(const char* libraryName);
/// The library's function of that name; null when missing (always, here).
void* FindEntryPoint(void* library, const char* name);
/// Unloads what Open loaded; null is ignored.
void Close(void* library);

/// Handler for the library's own notification code; returns -1 to continue at the fault,
/// 0 to pass it on.
typedef int32 (*ExceptionHandler)(void* exceptionPointers);

/// Registers a first-chance handler. This platform raises no such notifications, and a
/// signal handler would swallow real crashes, so nothing is installed; the handle only
/// lets the caller pair the removal. Returns null when nothing could be registered.
void* AddFirstChanceHandler(ExceptionHandler handler);
/// Removes what AddFirstChanceHandler registered; another handle is ignored.
void RemoveFirstChanceHandler(void* handle);

}  // namespace tbCrashReportLibrary
