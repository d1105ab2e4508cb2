#include "framework/CardWinReturnFlag.h"

uint32 CardWinReturnFlag::s_word = 0;
