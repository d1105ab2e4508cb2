#include "platform/tbCrashReportLibrary.h"

namespace tbCrashReportLibrary {

void* Open(const char* libraryName) {
    (void)libraryName;
    return nullptr;
}

void* FindEntryPoint(void* library, const char* name) {
    (void)library;
    (void)name;
    return nullptr;
}

void Close(void* library) { (void)library; }

namespace {
ExceptionHandler s_handler = nullptr;
}

void* AddFirstChanceHandler(ExceptionHandler handler) {
    s_handler = handler;
    return handler ? reinterpret_cast<void*>(&s_handler) : nullptr;
}

void RemoveFirstChanceHandler(void* handle) {
    if (handle == reinterpret_cast<void*>(&s_handler)) s_handler = nullptr;
}

}  // namespace tbCrashReportLibrary
