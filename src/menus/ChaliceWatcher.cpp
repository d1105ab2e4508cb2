#include "menus/ChaliceWatcher.h"

#include "core/tbAssert.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "menus/IconAnim.h"
#include "menus/ItemIcon.h"

ChaliceWatcher::ChaliceWatcher(ItemIcon* icon, uint8 chaliceIndex) : m_chaliceIndex(chaliceIndex), m_icon(icon) {}

void ChaliceWatcher::Update(float /*dt*/) {
    if (!m_icon || m_icon->GetItemType() == 0 || !m_icon->GetPicture()->IsVisible()) return;
    if (m_chaliceIndex >= SubWeaponUtil::kChaliceContents_Size) {
        TB_ASSERT_TEXT("uChaliceIndex < kChaliceContents_Size");
        return;
    }
    const int32 contents = int32(SaveManager::GetSaveSlot().rChaliceContents[m_chaliceIndex]);
    if (contents == m_lastContents) return;
    g_sessionManager.GetLevelState().m_newItem = true;
    m_icon->UpdateChalicePalette();
    m_lastContents = contents;
}
