#include "system/tbOnlineStatus.h"

namespace {
// Registered while static objects are built so the game can read it from its first line.
struct Registration {
    Registration() { tbOnlineStatus::Create(); }
    ~Registration() { tbOnlineStatus::Destroy(); }
} s_registration;
}  // namespace
