#include "menus/SubWeaponIcon.h"

#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "menus/IconAnim.h"
#include "render/tbRenderPass.h"

namespace {

using namespace SubWeaponUtil;

constexpr int32 kJapaneseVariantSlot = 5;
constexpr f32 kSubWeaponIconBackdropZ = 0.02f;
constexpr f32 kOverheatZ = -0.01f;

/// The pass the tab menus draw on (the second-screen pass).
tbRenderPass* TabMenuPass() { return &passWorld; }

bool IsCurioSlot(int32 slot) { return slot >= kFirstCurioSlot && slot <= kCaltropsSlot; }
bool IsHeirloomSlot(int32 slot) { return slot >= kFirstHeirloomSlot && slot <= kLastHeirloomSlot; }
bool IsChaliceSlot(int32 slot) { return slot == kFirstChaliceSlot || slot == kSecondChaliceSlot; }
bool IsDecreeSlot(int32 slot) { return slot == kFirstDecreeSlot || slot == kSecondDecreeSlot; }

uint32 UpgradeLevel(int32 slot) { return GetSaveCounter(SaveManager::GetSaveSlot(), slot); }

}  // namespace

SubWeaponIcon::SubWeaponIcon(tbRenderPass* pass, const tbVector3& position, bool withFrame, int32 slot)
    : m_position(position) {
    if (slot < 0 || slot >= kSubWeaponCount) slot = 0;
    m_picture = new IconAnim(pass);
    m_picture->SetPosition(position);
    if (slot == 0) {
        m_picture->SetLook("HUD/items.anb", -1);
        m_picture->PlayLook("relics", -1, 0.0f);
    } else {
        int32 item = GetSubWeaponItemType(slot);
        if (IsDecreeSlot(slot)) {
            m_contents = ContentsFor(slot);
            m_decreeMode = true;
            item = ItemDefines::kItem_DecreeEmpty + m_contents;
        }
        const ItemDefinition& row = ItemDefines::Get(item);
        m_picture->SetLook(row.iconAnim, -1);
        m_picture->PlayLook(row.sequence, -1, 0.0f);
        m_picture->SetLookFrame(GetSubWeaponItemData(slot).frame);
        int32 palette = GetSubWeaponItemData(slot).renderPalette;
        if (IsChaliceSlot(slot)) {
            m_chaliceMode = true;
            m_contents = ContentsFor(slot);
            palette = ItemDefines::Get(ItemDefines::kItem_IchorEmpty + m_contents).renderPalette;
        }
        if (palette != -1) m_picture->SetRenderPalette(palette);
    }
    AddComponent(m_picture, true);
    if (IsDecreeSlot(slot)) {
        m_decreeBackdrop = MakeAnim(pass, position + tbVector3(0.0f, 0.0f, kSubWeaponIconBackdropZ),
                                    IconAnim::kDecreeBundle, IconAnim::kDecreeBackdrop);
    } else if (IsCurioSlot(slot)) {
        m_frame = MakeAnim(pass, position, IconAnim::kCurioBundle, IconAnim::kCurioFrame);
    } else if (withFrame) {
        m_frame = MakeAnim(pass, position, IconAnim::kHudBundle, "itemBorder");
    }
    m_slot = slot;
    SetSlot(slot);
}

IconAnim* SubWeaponIcon::MakeAnim(tbRenderPass* pass, const tbVector3& position, const char* bundle,
                                  const char* sequence) {
    IconAnim* anim = new IconAnim(pass);
    anim->SetPosition(position);
    anim->SetLook(bundle, -1);
    anim->PlayLook(sequence, -1, 1.0f);
    AddComponent(anim, true);
    return anim;
}

int32 SubWeaponIcon::ContentsFor(int32 slot) const {
    const SaveData& save = SaveManager::GetSaveSlot();
    if (slot == kFirstChaliceSlot || slot == kFirstDecreeSlot) return int32(save.rChaliceContents[0]);
    if (slot == kSecondChaliceSlot || slot == kSecondDecreeSlot) return int32(save.rChaliceContents[1]);
    return 0;
}

void SubWeaponIcon::SetSlot(int32 slot) {
    const int32 previous = m_slot;
    m_slot = slot;
    const bool leftCurios = IsCurioSlot(previous) && !IsCurioSlot(slot);
    if (slot <= 0 || (slot >= kSubWeaponCount && slot != kCustomRelicSlot)) {
        m_picture->SetVisible(false);
        if (leftCurios && m_frame) m_frame->SetVisible(false);
        if (m_decreeBackdrop) m_decreeBackdrop->SetVisible(false);
        return;
    }
    if (slot == kCustomRelicSlot) {
        m_picture->SetVisible(false);
        return;
    }
    if (leftCurios && m_frame) m_frame->SetVisible(false);
    int32 item = GetSubWeaponItemType(slot);
    if (IsDecreeSlot(slot)) {
        m_contents = ContentsFor(slot);
        item = ItemDefines::kItem_DecreeEmpty + m_contents;
    }
    bool setBundle = false;
    if ((IsCurioSlot(slot) || IsHeirloomSlot(slot)) && slot != previous) {
        setBundle = true;
    } else if (IsChaliceSlot(slot) != m_chaliceMode) {
        m_chaliceMode = IsChaliceSlot(slot);
        setBundle = true;
    } else if (IsDecreeSlot(slot) != m_decreeMode) {
        m_decreeMode = IsDecreeSlot(slot);
        if (m_decreeMode) {
            m_contents = ContentsFor(slot);
            item = ItemDefines::kItem_DecreeEmpty + m_contents;
        }
        setBundle = true;
    }
    const ItemDefinition& row = ItemDefines::Get(item);
    if (setBundle) m_picture->SetLook(row.iconAnim, -1);
    m_picture->SetVisible(true);
    const bool japanese = slot == kJapaneseVariantSlot && g_sessionManager.IsJapanese();
    const char* sequence = japanese ? IconAnim::kJapaneseSequence : row.sequence;
    if (setBundle || !m_picture->IsPlayingLook(sequence)) m_picture->PlayLook(sequence, 1, 0.0f);
    if (!japanese) {
        int32 frame = GetSubWeaponItemData(slot).frame;
        if (IsCurioSlot(slot)) frame = UpgradeLevel(slot) > 2 ? 2 : int32(UpgradeLevel(slot));
        if (frame >= 0) m_picture->SetLookFrame(frame);
    }
    int32 palette = GetSubWeaponItemData(slot).renderPalette;
    if (IsChaliceSlot(slot)) {
        m_contents = ContentsFor(slot);
        palette = ItemDefines::Get(ItemDefines::kItem_IchorEmpty + m_contents).renderPalette;
    }
    if (palette != -1) m_picture->SetRenderPalette(palette);
    if (IsCurioSlot(slot)) {
        if (!m_frame && m_picture->GetRenderPass() == TabMenuPass()) {
            m_frame = MakeAnim(m_picture->GetRenderPass(), m_position, IconAnim::kCurioBundle, IconAnim::kCurioFrame);
            m_frame->SetVisible(false);
        }
        if (m_frame) m_frame->SetVisible(m_shown && UpgradeLevel(slot) != 0);
    }
    if (m_decreeBackdrop) m_decreeBackdrop->SetVisible(false);
    if (IsDecreeSlot(slot)) {
        if (!m_decreeBackdrop) {
            m_decreeBackdrop =
                MakeAnim(m_picture->GetRenderPass(), m_position + tbVector3(0.0f, 0.0f, kSubWeaponIconBackdropZ),
                         IconAnim::kDecreeBundle, IconAnim::kDecreeBackdrop);
            m_decreeBackdrop->SetVisible(false);
        }
        const bool full = m_contents != 0;
        m_picture->SetVisible(full && m_shown);
        m_decreeBackdrop->SetVisible(full && m_shown);
    }
}

void SubWeaponIcon::Update(float dt) {
    if (m_refreshAgain) {
        RequestRefresh();
        m_refreshAgain = false;
    }
    UpdateComponents(dt);
    if (!m_watch || !m_shown) return;
    if (m_slot != kFirstChaliceSlot && m_slot != kSecondChaliceSlot && !IsDecreeSlot(m_slot)) return;
    if (ContentsFor(m_slot) == m_contents) return;
    RequestRefresh();
    SetSlot(m_slot);
    m_refreshAgain = true;
}

void SubWeaponIcon::SetVisible(bool visible) {
    m_shown = visible;
    if (m_slot > 0 && m_slot != kCustomRelicSlot) {
        const bool emptyDecree = IsDecreeSlot(m_slot) && m_contents == 0;
        m_picture->SetVisible(visible && !emptyDecree);
    }
    if (IsCurioSlot(m_slot) && m_frame) m_frame->SetVisible(visible && UpgradeLevel(m_slot) != 0);
    if (m_decreeBackdrop) m_decreeBackdrop->SetVisible(visible && !(IsDecreeSlot(m_slot) && m_contents == 0));
    if (m_overheat) m_overheat->SetVisible(visible);
}

void SubWeaponIcon::ShowOverheat(tbRenderPass* pass, bool visible) {
    if (visible && !m_overheat) {
        m_overheat = MakeAnim(pass, m_picture->GetPosition() + tbVector3(0.0f, 0.0f, kOverheatZ), IconAnim::kHudBundle,
                              "devoveOverheatIcon");
    }
    if (m_overheat) m_overheat->SetVisible(visible);
}

tbVector3 SubWeaponIcon::GetPosition() const { return m_picture->GetPosition(); }

void SubWeaponIcon::RefreshLanguage() {
    if (m_slot == kJapaneseVariantSlot) SetSlot(kJapaneseVariantSlot);
}
