#include "tbLogCapture.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/tbAssert.h"

namespace {
std::mutex s_mutex;
std::string s_text;
void Hook(const char* text) {
    // An assertion ends the program right after its report: the report goes out too, so that
    // the test's output says what ended it.
    if (std::strncmp(text, "tbAssert!", 9) == 0) std::fprintf(stderr, "%s\n", text);
    std::lock_guard<std::mutex> lock(s_mutex);
    s_text += text;
}
}  // namespace

tbLogCapture::tbLogCapture() {
    Clear();
    tbSetLogHook(&Hook);
}

tbLogCapture::~tbLogCapture() { tbSetLogHook(nullptr); }

const std::string& tbLogCapture::Text() const { return s_text; }

void tbLogCapture::Clear() {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_text.clear();
}
