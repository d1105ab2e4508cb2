#include "core/tbAssert.h"

// Reports are cut at their buffers on purpose (gcc warns about it; clang has no such check).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif

#include <SDL.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/tbDebugger.h"
#include "core/tbMessageBox.h"

namespace {
std::atomic<tbLogHook> s_logHook{nullptr};
const char kClipboardLine[] = "\n\nPress Yes to copy this error to your clipboard.";
}  // namespace

void tbSetLogHook(tbLogHook hook) { s_logHook.store(hook); }

void tbLog(const char* format, ...) {
    char buffer[32768];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (tbLogHook hook = s_logHook.load()) {
        hook(buffer);
        return;
    }
    std::fputs(buffer, stderr);
    std::fflush(stderr);
}

void tbAssert(const char* expression, const char* file, uint32 line, const char* format, ...) {
    char message[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format ? format : "", args);
    va_end(args);

    // The report is cut at 2048 bytes; the clipboard line is appended behind it.
    char report[2048 + sizeof(kClipboardLine)];
    std::snprintf(report, 2048, "tbAssert! %s: %u\nif(!(%s)): %s", file, line, expression, message);
    tbLog("%s", report);
    tbLog("\n");

    if (tbIsDebuggerPresent()) {
        tbDebugBreak();
        return;
    }
    tbMessageBox::HideGameWindow();
    const size_t reportLength = std::strlen(report);
    std::memcpy(report + reportLength, kClipboardLine, sizeof(kClipboardLine));
    if (tbMessageBox::AskYesNo("tbAssert", report)) {
        report[reportLength] = '\0';
        SDL_SetClipboardText(report);
    }
    std::_Exit(-1);
}

void tbWarning(const char* file, uint32 line, const char* format, ...) {
    char message[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format ? format : "", args);
    va_end(args);

    char text[2048 + 256];
    std::snprintf(text, sizeof(text), "Warning! %s: %u: %s", file, line, message);
    tbLog("%s", text);
    tbMessageBox::ShowOk("Warning!", text);
}
