#include "framework/gkMessagePrompt.h"

#include <new>

namespace {
gkMessagePrompt::Factory s_factory = nullptr;
}  // namespace

gkMessagePrompt* gkMessagePrompt::Create(f32 x, f32 y, f32 z, int32 kind, tbRenderPass* pass) {
    return s_factory ? s_factory(x, y, z, kind, pass) : nullptr;
}

void gkMessagePrompt::SetFactory(Factory factory) { s_factory = factory; }

bool gkMessagePrompt::HasFactory() { return s_factory != nullptr; }

int32 gkMessagePrompt::ErrorKindForCode(int32 code) {
    switch (code) {
        case 6: return kKind_WriteError;
        case 7: return kKind_OpenError;
        case 8: return kKind_LoadError;
        default: return 0;
    }
}

int32 gkMessagePrompt::StorageKindForCode(int32 code, bool read) {
    const int32 kind = ErrorKindForCode(code);
    if (kind != 0 || code <= 0) return kind;
    return read ? kKind_LoadError : kKind_WriteError;
}
