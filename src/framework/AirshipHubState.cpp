#include "framework/AirshipHubState.h"

uint8 g_airshipHubFlag = 0;
tbActor* g_currentPainting = nullptr;
int32 g_currentPaintingPictures = 0;
AirshipCrewHooks g_airshipCrewHooks;
