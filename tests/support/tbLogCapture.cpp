#include "tbLogCapture.h"

#include <mutex>

#include "core/tbAssert.h"

namespace {
std::mutex s_mutex;
std::string s_text;
void Hook(const char* text) {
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
