#include "heroes/FighterData.h"

#include "scene/tbActor.h"

const int32 FighterData::kFirst[kGroupCount + 1] = {0, 2, 4, 5, 6, 7};

int32 FighterData::GetCapacity(int32 group) {
    return (group >= 0 && group < kGroupCount) ? kFirst[group + 1] - kFirst[group] : 0;
}

int32 FighterData::CountLive(int32 group) const {
    if (group < 0 || group >= kGroupCount) return 0;
    int32 live = 0;
    for (int32 i = kFirst[group]; i < kFirst[group + 1]; ++i) {
        if (m_slots[i].Get() && !m_slots[i].Get()->IsDestroyPending()) ++live;
    }
    return live;
}

bool FighterData::IsFull(int32 group) const {
    return group >= 0 && group < kGroupCount && CountLive(group) >= GetCapacity(group);
}

bool FighterData::Register(int32 group, tbActor* object) {
    if (group < 0 || group >= kGroupCount || !object) return false;
    for (int32 i = kFirst[group]; i < kFirst[group + 1]; ++i) {
        tbActor* held = m_slots[i].Get();
        if (held && !held->IsDestroyPending()) continue;
        m_slots[i].Set(object);
        return true;
    }
    return false;
}

void FighterData::Clear(int32 group) {
    if (group < 0 || group >= kGroupCount) return;
    for (int32 i = kFirst[group]; i < kFirst[group + 1]; ++i) m_slots[i].Set(nullptr);
}
