#include "framework/GameEdition.h"

int32 g_gameEdition = kGameEdition_Collection;
