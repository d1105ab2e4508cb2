#include "framework/CardDataHooks.h"

const char* g_cardSeatMarkerName = nullptr;
bool g_enemyCardDuel = false;

CardDataHooks& CardDataHooks::Get() {
    static CardDataHooks s_hooks;
    return s_hooks;
}
