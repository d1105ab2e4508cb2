#include "SaveSlotScope.h"

#include "framework/SaveData.h"
#include "framework/SaveManager.h"

SaveSlotScope::SaveSlotScope() : m_saved(new SaveData(g_saveSlot)) {}

SaveSlotScope::~SaveSlotScope() { g_saveSlot = *m_saved; }
