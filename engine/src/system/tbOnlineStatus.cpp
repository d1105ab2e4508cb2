#include "system/tbOnlineStatus.h"

namespace {
// Registered while static objects are built so the game can read it from its first line.
struct OnlineStatusRegistration {
    OnlineStatusRegistration() { tbOnlineStatus::Create(); }
    ~OnlineStatusRegistration() { tbOnlineStatus::Destroy(); }
} s_onlineStatusRegistration;
}  // namespace
