#include "framework/AirshipHubState.h"

uint8 g_airshipHubFlag = 0;
