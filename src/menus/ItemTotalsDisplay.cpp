#include "menus/ItemTotalsDisplay.h"

#include <cstdio>

#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/StageItemTotals.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "menus/IconAnim.h"
#include "menus/ItemListHUD.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kItemTotalsDisplayFont = "fonts/pressStart_8.fnt";
constexpr int32 kLanguageKanji = 5;

}  // namespace

ItemTotalsDisplay::ItemTotalsDisplay() {
    m_pScrollList = new ItemListHUD(tbVector3(13.6f, -11.3f, 1.0f), 1.8f, "objects/songScroll.anb", "idle", 1);
    m_pScrollList->SetVisible(false);
    AddComponent(m_pScrollList, true);
    if (SaveManager::GetSaveSlot().uPlayerType != kPlayerType_Devove) return;
    m_mode = 1;
    const bool kanji = tbPlatform::GetInstance().GetLanguage() == kLanguageKanji;
    m_pCoinText = new tbTextComponent();
    m_pCoinText->Init(
        tbTextDef(&passMenu, kItemTotalsDisplayFont).Content("0/25").Colour(kWhite).Scale(1.0f, 1.0f, 0.0f));
    m_pCoinText->SetPosition(tbVector3(0.8f, kanji ? -9.7f : -9.9f, 1.0f));
    // Snapped to whole pixels so the count does not shimmer as the map's panel moves.
    m_pCoinText->GetRenderObject().SetPixelSnap(true);
    m_pCoinText->SetCameraIndex(0);
    AddComponent(m_pCoinText, true);
    m_pCoinIcon = new IconAnim(&passMenu);
    m_pCoinIcon->SetLook("objects/devoveCoin.anb", -1);
    m_pCoinIcon->PlayLook("idle", 1, 0.0f);
    m_pCoinIcon->SetLookFrame(0);
    m_pCoinIcon->SetPosition(tbVector3(0.8f - 0.8f, -10.7f, 1.0f));
    AddComponent(m_pCoinIcon, true);
}

void ItemTotalsDisplay::SetStage(int32 gameState) {
    const SaveData& save = SaveManager::GetSaveSlot();
    m_pScrollList->HideAll();
    int32 next = 0;
    for (int32 bit = 1; bit < StageItemTotals::kSongScrollBitCount; ++bit) {
        if (StageItemTotals::GetSongScrollStage(bit, save.uPlayerType) != gameState) continue;
        const uint64 mask = uint64(1) << bit;
        const bool held = ((save.uSongScrollsCollected | save.uSongScrollsTurnedIn) & mask) != 0;
        m_pScrollList->SetSlotState(next++, held ? ItemListHUD::kSlot_Lit : ItemListHUD::kSlot_Unlit);
    }
    m_pScrollList->SetVisible(false);
    m_bCoinsShown = false;
    if (m_mode != 1) return;
    m_pCoinText->SetVisible(false);
    m_pCoinIcon->SetVisible(false);
    const uint64 stageBit = gkEnv::GetLevelProgressMask(gameState);
    const int32 total = GetStageDevoveCoinTotal(gameState);
    if (stageBit == 0 || total == 0) return;
    const int32 index = SaveData::GetStageIndex(stageBit);
    m_bCoinsShown = true;
    char text[32];
    std::snprintf(text, sizeof(text), "%i/%i", int(save.CountStageCollectablesIn(index)), int(total));
    m_pCoinText->SetText(text);
}

void ItemTotalsDisplay::SetVisible(bool visible) {
    m_pScrollList->SetVisible(visible);
    if (m_mode != 1) return;
    m_pCoinText->SetVisible(visible && m_bCoinsShown);
    m_pCoinIcon->SetVisible(visible && m_bCoinsShown);
}
