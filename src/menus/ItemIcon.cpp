#include "menus/ItemIcon.h"

#include "core/tbAssert.h"
#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "menus/IconAnim.h"

namespace {

using namespace ItemDefines;

constexpr const char* kRelicsBundle = "HUD/items.anb";
constexpr const char* kRelicsSequence = "relics";
constexpr int32 kRailArmorAltPalette = 394;
constexpr f32 kSmallFrameZ = 0.1f;
constexpr f32 kItemIconBackdropZ = 0.01f;
constexpr f32 kOverlayZ = -0.01f;

bool IsNoItem(int32 type) {
    return type == kItem_None || type == kItem_CustomNone || type >= kItemTypeCount || type < 0;
}
bool IsDecreeContent(int32 type) { return type >= kItem_FirstDecreeContent && type <= kItem_LastDecreeContent; }
bool IsCurio(int32 type) { return type >= kItem_FirstCurio && type <= kItem_LastCurio; }

/// The reaper's rail armour notes in player 0's join record that its alternative palette is
/// asked for (the hero faces left).
bool WantsAltRailPalette() {
    JoinRecord record;
    g_sessionManager.CopyJoinRecord(&record, 0);
    return record.m_word3 != 0;
}

tbVector3 OffsetFor(int32 type) {
    if (type == kItem_SongScroll) return tbVector3(0.0f, -0.8f, 0.0f);
    if (type == kItem_DevoveCoin || type == kItem_BloodSkull || type == kItem_CrownCoin)
        return tbVector3(0.0f, -0.6f, 0.0f);
    return tbVector3(0.0f, 0.0f, 0.0f);
}

}  // namespace

ItemIcon::ItemIcon(tbRenderPass* pass, const tbVector3& position, bool withFrame, int32 itemType)
    : m_itemType(itemType) {
    TB_ASSERT(m_itemType < ItemDefines::kItemTypeCount, "m_itemType < ItemDefines::kItemTypeCount");
    if (m_itemType >= kItemTypeCount || m_itemType < 0) m_itemType = kItem_None;
    m_picture = new IconAnim(pass);
    m_picture->SetPosition(position);
    if (!IsNoItem(m_itemType)) {
        const ItemDefinition& row = ItemDefines::Get(m_itemType);
        m_picture->SetLook(row.iconAnim, row.animPalette);
        m_picture->PlayLook(row.sequence, -1, 0.0f);
        m_picture->SetLookFrame(row.frame > 0 ? row.frame : 0);
        if (m_itemType == kItem_ArmorDevedidRail && WantsAltRailPalette()) {
            m_picture->SetRenderPalette(kRailArmorAltPalette);
        } else if (row.renderPalette != -1) {
            m_picture->SetRenderPalette(row.renderPalette);
        }
        if (m_itemType == kItem_MidasCoin && g_sessionManager.IsJapanese()) {
            m_picture->PlayLook(IconAnim::kJapaneseSequence, 1, 0.0f);
            m_picture->SetLookFrame(0);
        }
    } else {
        m_picture->SetLook(kRelicsBundle, -1);
        m_picture->PlayLook(kRelicsSequence, -1, 0.0f);
    }
    AddComponent(m_picture, true);
    const int32 type = m_itemType;
    m_itemType = kItem_None;
    SetItem(type, false);
    m_frameAllowed = true;
    if (withFrame) {
        CreateFrame(pass, false);
        if (IsCurio(m_itemType)) {
            m_frame->SetLook(IconAnim::kCurioBundle, -1);
            m_frame->PlayLook(IconAnim::kCurioFrame, -1, 1.0f);
        }
    }
    if (IsDecreeContent(m_itemType) && !m_decreeBackdrop) MakeDecreeBackdrop();
}

void ItemIcon::Update(float dt) { UpdateComponents(dt); }

IconAnim* ItemIcon::MakeAnim(tbRenderPass* pass, const tbVector3& position) {
    IconAnim* anim = new IconAnim(pass);
    anim->SetPosition(position);
    AddComponent(anim, true);
    return anim;
}

void ItemIcon::MakeDecreeBackdrop() {
    m_decreeBackdrop =
        MakeAnim(m_picture->GetRenderPass(), m_picture->GetPosition() + tbVector3(0.0f, 0.0f, kItemIconBackdropZ));
    m_decreeBackdrop->SetLook(IconAnim::kDecreeBundle, -1);
    m_decreeBackdrop->PlayLook(IconAnim::kDecreeBackdrop, -1, 1.0f);
    m_decreeBackdrop->SetDepth(m_picture->GetDepth());
}

void ItemIcon::RemoveDecreeBackdrop() {
    if (!m_decreeBackdrop) return;
    RemoveComponent(m_decreeBackdrop);
    delete m_decreeBackdrop;
    m_decreeBackdrop = nullptr;
}

void ItemIcon::SetItem(int32 itemType, bool force) {
    if (m_decreeBackdrop && IsDecreeContent(m_itemType)) RemoveDecreeBackdrop();
    m_itemType = itemType;
    if (IsNoItem(itemType)) {
        m_picture->SetVisible(false);
        return;
    }
    const ItemDefinition& row = ItemDefines::Get(itemType);
    m_picture->SetVisible(true);
    if (force || !m_picture->IsPlayingLook(row.sequence)) {
        m_picture->SetLook(row.iconAnim, row.animPalette);
        m_picture->PlayLook(row.sequence, 1, 0.0f);
    }
    m_picture->SetLookFrame(row.frame > 0 ? row.frame : 0);
    bool paletteDone = false;
    if (itemType == kItem_MidasCoin && g_sessionManager.IsJapanese()) {
        m_picture->PlayLook(IconAnim::kJapaneseSequence, 1, 0.0f);
        m_picture->SetLookFrame(0);
    } else if (itemType == kItem_ArmorDevedidRail && WantsAltRailPalette()) {
        m_picture->SetRenderPalette(kRailArmorAltPalette);
        paletteDone = true;
    }
    if (!paletteDone) {
        if (row.renderPalette != -1) m_picture->SetRenderPalette(row.renderPalette);
        if (IsDecreeContent(itemType)) MakeDecreeBackdrop();
    }
    const tbVector3 offset = OffsetFor(itemType);
    m_picture->SetPosition(m_picture->GetPosition() - m_pictureOffset + offset);
    m_pictureOffset = offset;
}

void ItemIcon::SetVisible(bool visible) {
    if (m_itemType != kItem_None) m_picture->SetVisible(visible);
    if (m_frame) m_frame->SetVisible(visible && m_frameAllowed);
    if (m_decreeBackdrop) m_decreeBackdrop->SetVisible(visible);
    if (m_overlay) m_overlay->SetVisible(visible);
}

void ItemIcon::SetDepth(f32 depth) {
    m_picture->SetDepth(depth);
    if (m_frame) m_frame->SetDepth(depth);
    if (m_decreeBackdrop) m_decreeBackdrop->SetDepth(depth);
    if (m_overlay) m_overlay->SetDepth(depth);
}

void ItemIcon::SetPosition(const tbVector3& position) {
    m_picture->SetPosition(position);
    if (m_frame) m_frame->SetPosition(position);
    if (m_decreeBackdrop) m_decreeBackdrop->SetPosition(position);
    if (m_overlay) m_overlay->SetPosition(position - tbVector3(0.0f, 0.0f, -kOverlayZ));
}

tbVector3 ItemIcon::GetPosition() const { return m_picture ? m_picture->GetPosition() : tbVector3(0.0f, 0.0f, 0.0f); }

void ItemIcon::CreateFrame(tbRenderPass* pass, bool small) {
    const tbVector3 at = m_picture->GetPosition() + tbVector3(0.0f, 0.0f, small ? kSmallFrameZ : 0.0f);
    m_frame = MakeAnim(pass, at);
    m_frame->SetLook(IconAnim::kHudBundle, -1);
    m_frame->PlayLook(small ? "itemBorderSmall" : "itemBorder", -1, 1.0f);
}

void ItemIcon::ShowCurioFrame(tbRenderPass* pass) {
    if (!m_frame) {
        CreateFrame(pass, false);
        m_frame->SetLook(IconAnim::kCurioBundle, -1);
        m_frame->PlayLook(IconAnim::kCurioFrame, -1, 1.0f);
    }
    const int32 slot = SubWeaponUtil::GetSubWeaponIndex(m_itemType);
    m_frameAllowed = slot == SubWeaponUtil::kCaltropsSlot || GetSaveCounter(SaveManager::GetSaveSlot(), slot) > 0;
    m_frame->SetVisible(m_frameAllowed);
    m_frame->Update(0.0f);
}

void ItemIcon::ShowUpgradeLevel() {
    const uint32 level = GetSaveCounter(SaveManager::GetSaveSlot(), SubWeaponUtil::GetSubWeaponIndex(m_itemType));
    m_picture->SetLookFrame(level > 2 ? 2 : int32(level));
    m_picture->Update(0.0f);
}

IconAnim* ItemIcon::CreateOverlay(tbRenderPass* pass) {
    if (!m_overlay) {
        m_overlay = MakeAnim(pass, m_picture->GetPosition() + tbVector3(0.0f, 0.0f, kOverlayZ));
        m_overlay->SetVisible(true);
    }
    return m_overlay;
}

void ItemIcon::RemoveOverlay() {
    if (!m_overlay) return;
    RemoveComponent(m_overlay);
    delete m_overlay;
    m_overlay = nullptr;
}

void ItemIcon::UpdateChalicePalette() {
    if (m_itemType != kItem_Chalice && m_itemType != kItem_ChaliceSecond) return;
    const SaveData& save = SaveManager::GetSaveSlot();
    const uint32 contents = save.rChaliceContents[m_itemType == kItem_Chalice ? 0 : 1];
    m_picture->SetRenderPalette(ItemDefines::Get(kItem_IchorEmpty + int32(contents)).renderPalette);
}
