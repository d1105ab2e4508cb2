#include "player/WindSource.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

int32 WindSource::s_activeCount = 0;

WindSource::~WindSource() { SetActive(false); }

void WindSource::SetActive(bool on) {
    if (on == m_linked) return;
    m_linked = on;
    s_activeCount += on ? 1 : -1;
    static bool s_told = false;
    if (on)
        tbLogOnce(s_told, "WindSource: wind areas push no bodies yet; the source keeps its area and strength only\n");
}
