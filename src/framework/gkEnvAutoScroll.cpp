#include "framework/gkEnvAutoScroll.h"

gkEnvAutoScroll* g_autoScroll = nullptr;
