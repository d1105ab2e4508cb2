#include "menus/TitleBanner.h"

#include "core/tbAssert.h"

TitleBanner::TitleBanner(const char* title) : m_title(title ? title : ""), m_levelTitle(title == nullptr) {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("TitleBanner: the intro banner is not drawn yet\n");
    }
}
