#include "combat/AttackData.h"

int32 AttackData::s_idCounter = 0;

int32 AttackData::NextId() { return ++s_idCounter; }

AttackData::AttackData() { m_timeout.m_id = NextId(); }

AttackData::AttackData(const AttackDef& def) : m_def(def) {
    m_timeout.m_seconds = def.m_damageTimeout;
    m_timeout.m_id = NextId();
}
