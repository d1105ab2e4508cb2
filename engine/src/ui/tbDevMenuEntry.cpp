#include "ui/tbDevMenuEntry.h"

#include <cstring>

#include "ui/tbDevMenu.h"

tbDevMenuEntry::tbDevMenuEntry(tbDevMenu* menu, tbDevMenuPage* parent, const char* name, int32 state)
    : tbDevMenuLine(menu, parent, name), m_state(state) {}

bool tbDevMenuEntry::MatchesName(const char* name) {
    const char* own = GetName();
    return name && own && std::strcmp(own, name) == 0;
}

tbDevMenuLine* tbDevMenuEntry::FindFocus(tbVector3* position, bool active) {
    (void)position;
    return active ? this : nullptr;
}

tbVector3 tbDevMenuEntry::Place(const tbVector3& position, bool active, bool highlight) {
    Show(position, active, highlight ? kColourHighlight : kColour);
    return position;
}

bool tbDevMenuEntry::Input(int32 code) {
    switch (code) {
        case kDevMenuInput_Right:
        case kDevMenuInput_Select: m_menu->StartState(m_state); return true;
        case kDevMenuInput_Pin: m_menu->Pin(m_state); return true;
        default: return false;
    }
}
