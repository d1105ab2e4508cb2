#include "menus/AlchemyTabMenu.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "effects/PaletteFlashComponent.h"
#include "framework/DevoveItemTable.h"
#include "framework/GameStateTable.h"
#include "framework/GearItems.h"
#include "framework/ItemDefines.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "math/tbMathUtil.h"
#include "menus/AlchemyItemList.h"
#include "menus/AlchemyParts.h"
#include "menus/AlchemyShowcase.h"
#include "menus/AlchemyTonic.h"
#include "menus/ItemIcon.h"
#include "menus/TabPageParts.h"
#include "render/tbShapeDraw.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

using namespace TabPageParts;

constexpr uint32 kAlchemyTabMenuTitleColour = 0xFFFC7800u;
constexpr uint32 kInfoNameColour = 0xFFFCC038u;
constexpr uint32 kFullColour = 0xFF00B800u;
constexpr int32 kAlchemyTabMenuFramePalette = 348;
constexpr const char* kFrameBundle = "menus/inventoryNEWFrames.anb";
constexpr int32 kCoverLanguage = kLanguage_ChineseSimplified;
constexpr uint32 kCaptionAlign = tbRenderObjectFont::kAlign_Left | tbRenderObjectFont::kAlign_Middle;

const struct {
    const char* node;
    const char* key;
} kAlchemyTabMenuCaptionTable[AlchemyTabMenu::kCaptions] = {{"label_tonic", "hud_dvk_tonic"},
                                                            {"label_bomb", "hud_dvk_bomb"},
                                                            {"label_burst", "hud_dvk_burst"},
                                                            {"label_arcana", "hud_dvk_arcana"},
                                                            {"label_info", "hud_dvk_info"}};

/// Where the information texts sit for a language.
struct InfoLayout {
    f32 titleY, descY, descSpacing;
};
InfoLayout InfoLayoutFor(int32 language) {
    switch (language) {
        case kLanguage_French:
        case kLanguage_Italian:
        case kLanguage_German:
        case kLanguage_Spanish:
        case kLanguage_BrazilianPortuguese: return {-4.1f, -5.1f, 0.1f};
        case kLanguage_ChineseSimplified:
        case kLanguage_ChineseTraditional: return {-3.9f, -5.3f, 0.1f};
        case kLanguage_Korean: return {-4.2f, -5.8f, 0.1f};
        default: return {-4.4f, -5.6f, 0.2f};
    }
}

int32 AlchemyTabMenuLanguage() { return tbPlatform::GetInstance().GetLanguage(); }
SaveData& AlchemyTabMenuSaveSlot() { return SaveManager::GetSaveSlot(); }

}  // namespace

const AlchemyTabMenu::Slot AlchemyTabMenu::kSlotTable[kSlots] = {
    {"tonic", kTonicKind}, {"case", 0}, {"powder", kPowderKind}, {"fuse", 2}, {"burst", 3}, {"arcana", kArcanaKind},
};

AlchemyTabMenu::AlchemyTabMenu(tbRenderPass* pass) : m_renderPass(pass), m_touchInput(this) {
    m_stringTable.Load(kStrings, AlchemyTabMenuLanguage());
    AddComponent(&m_sound, false);

    m_pFramesAnim = new tbAnimComponent(pass);
    if (MenuAnim::Load(m_pFramesAnim, kBundle)) m_pFramesAnim->PlaySequence("bottomScreenFrames", -1, 1.0f);
    m_pFramesAnim->Update(0.0f);
    AddComponent(m_pFramesAnim, true);

    m_pTitleText = MakeText(pass, " ", kAlchemyTabMenuTitleColour, true, 18.0f, tbRenderObjectFont::kAlign_Left);
    AddComponent(m_pTitleText, true);
    m_pDescText = MakeText(pass, " ", kWhite, true, 17.0f, tbRenderObjectFont::kAlign_Left);
    AddComponent(m_pDescText, true);
    m_pInfoNameText = MakeText(pass, " ", kInfoNameColour, true, 28.0f, tbRenderObjectFont::kAlign_Left);
    AddComponent(m_pInfoNameText, true);
    m_pCountText = MakeText(pass, "99", kWhite, false, 0.0f, tbRenderObjectFont::kAlign_Left);
    m_pCountText->SetFont(kSmallFont, 0);
    m_pCountText->SetPosition(m_pFramesAnim->GetNodePosition("tonicCount", 0));
    AddComponent(m_pCountText, true);
    m_pInfoIcon = new ItemIcon(pass, m_pFramesAnim->GetNodePosition("infoIcon", 0), false, 0);
    AddComponent(m_pInfoIcon, true);

    m_pCursorAnim = new tbAnimComponent(pass);
    if (MenuAnim::Load(m_pCursorAnim, kBundle)) m_pCursorAnim->PlaySequence("cursor", -1, 1.0f);
    m_pCursorAnim->SetPosition(tbVector3(-100.0f, 0.0f, -0.5f));
    AddComponent(m_pCursorAnim, true);

    const SaveData& slot = AlchemyTabMenuSaveSlot();
    for (int32 i = 0; i < kSlots; ++i) {
        tbVector3 at = m_pFramesAnim->GetNodePosition(kSlotTable[i].node, 0);
        at.z = -0.5f;
        m_rSlotPositions[i] = at;
        const int32 kind = kSlotTable[i].kind;
        const int32 shown = kind == kTonicKind ? (slot.uPlayerPotion > 0 ? AlchemyTonic::kTonicItem : 0)
                                               : AlchemyParts::ShownItem(slot.rPlayerEquipment[kind]);
        m_rIcons[i] = new ItemIcon(pass, at, false, shown);
        AddComponent(m_rIcons[i], true);
        if (kind == kArcanaKind) {
            // The arcana's area covers its slot and the wide panel beside it.
            m_touchInput.AddRegion(i, tbVector3(at.x + 8.4f, at.y + 0.1f, 0.0f), tbVector3(5.4f, 2.2f, 0.0f));
        } else {
            m_touchInput.AddRegion(i, tbVector3(at.x, at.y, 0.0f), tbVector3(2.2f, 2.2f, 0.0f));
        }
        if (i >= kFramedSlots) continue;
        tbAnimComponent* frame = new tbAnimComponent(pass);
        if (MenuAnim::Load(frame, kFrameBundle)) frame->PlaySequence("frame", -1, 1.0f);
        MenuAnim::SetPalette(frame, kAlchemyTabMenuFramePalette);
        frame->SetPosition(at - tbVector3(0.8f, 0.8f, 0.0f));
        frame->SetVisible(false);
        AddComponent(frame, true);
        m_rNewFrames[i] = frame;
        m_rNewFlashes[i] =
            new PaletteFlashComponent(frame, kAlchemyTabMenuFramePalette, kAlchemyTabMenuFramePalette, 4);
        AddComponent(m_rNewFlashes[i], true);
    }
    SyncCover();
    BuildCaptions();
    // Each caption box is an outline of four lines.
    m_pShapeDraw = new tbShapeDraw(pass, 0, 4 * kCaptions);
    AddComponent(m_pShapeDraw, true);
    m_pShowcase = new AlchemyShowcase(pass, tbVector3(-5.8f, 6.2f, -0.2f));
    AddComponent(m_pShowcase, true);
    AddComponent(&m_touchInput, false);

    const gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    m_bChallengeMode = world && world->GetScreenMode() == kScreenMode_Challenge;
    ApplyLanguageLayout();
    TakeSnapshots();
}

AlchemyTabMenu::~AlchemyTabMenu() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_touchInput);
    m_stringTable.Release();
}

const char* AlchemyTabMenu::String(const char* key) const {
    const char* text = m_stringTable.IsLoaded() && key ? m_stringTable.GetString(key) : nullptr;
    return text ? text : (key ? key : " ");
}

void AlchemyTabMenu::BuildCaptions() {
    const int32 language = AlchemyTabMenuLanguage();
    for (int32 i = 0; i < kCaptions; ++i) {
        const tbVector3 node = m_pFramesAnim->GetNodePosition(kAlchemyTabMenuCaptionTable[i].node, 0);
        if (!m_captions[i]) {
            m_captions[i] = MakeText(m_renderPass, " ", kWhite, false, 0.0f, kCaptionAlign);
            m_captions[i]->SetFont(kSmallFont, 0);
            AddComponent(m_captions[i], true);
        }
        tbTextComponent* text = m_captions[i];
        text->SetText(String(kAlchemyTabMenuCaptionTable[i].key));
        text->SetPosition(tbVector3(node.x, node.y + 0.2f, node.z - 1.0f));
        text->SetVisible(m_bVisible && language != kCoverLanguage);
        m_rLabelBoxes[i].SetFromCorners(tbVector3(node.x, node.y, node.z),
                                        tbVector3(node.x + text->GetTextWidth() + 0.05f, node.y + 0.2f + 0.4f, node.z));
    }
}

void AlchemyTabMenu::ApplyLanguageLayout() {
    const int32 language = AlchemyTabMenuLanguage();
    const InfoLayout layout = InfoLayoutFor(language);
    m_pTitleText->SetPosition(tbVector3(8.0f, layout.titleY, 0.0f));
    m_descPosition = tbVector3(7.5f, layout.descY, -1.0f);
    m_pDescText->SetPosition(m_descPosition);
    m_pDescText->SetSpacing(layout.descSpacing);
    if (language == kLanguage_JapaneseKanji) {
        m_pInfoNameText->SetAlignFlags(kCaptionAlign);
        m_pInfoNameText->SetPosition(tbVector3(0.8f, -10.7f, 1.0f));
        m_pInfoNameText->SetSpacing(0.2f);
    } else if (language == kLanguage_Korean) {
        m_pInfoNameText->SetAlignFlags(kCaptionAlign);
        m_pInfoNameText->SetPosition(tbVector3(0.8f, -10.6f, 1.0f));
        m_pInfoNameText->SetSpacing(0.0f);
    } else {
        m_pInfoNameText->SetAlignFlags(tbRenderObjectFont::kAlign_Left);
        m_pInfoNameText->SetPosition(tbVector3(0.8f, -9.6f, 1.0f));
        m_pInfoNameText->SetSpacing(0.2f);
    }
}

void AlchemyTabMenu::TakeSnapshots() {
    const SaveData& slot = AlchemyTabMenuSaveSlot();
    std::memcpy(m_rEquipmentSnapshot, slot.rPlayerEquipment, sizeof m_rEquipmentSnapshot);
    m_potionSnapshot = slot.uPlayerPotion;
}

void AlchemyTabMenu::ClearPanel() {
    m_pInfoIcon->SetItem(0, false);
    for (tbTextComponent* t : {m_pTitleText, m_pDescText, m_pInfoNameText}) t->SetText(" ");
}

void AlchemyTabMenu::ShowInPanel(int32 item, bool powder) {
    if (item <= 0) {
        ClearPanel();
        return;
    }
    m_pInfoIcon->SetItem(item, false);
    m_pInfoIcon->SetVisible(m_bVisible);
    SetItemTexts(item, m_pTitleText, m_pDescText, m_stringTable);
    if (powder) m_pDescText->SetText(String(ItemDefines::Get(item).promptKey));
    m_pInfoNameText->SetText(m_pTitleText->GetText() ? m_pTitleText->GetText() : " ");
    // A description of two lines or more starts a line lower.
    m_pDescText->Relayout();
    m_pDescText->SetPosition(m_pDescText->GetLineCount() >= 2 ? m_descPosition - tbVector3(0.0f, 0.8f, 0.0f)
                                                              : m_descPosition);
}

void AlchemyTabMenu::Refresh() {
    const SaveData& slot = AlchemyTabMenuSaveSlot();
    const bool tonics = slot.uPlayerPotion > 0;
    m_rIcons[0]->SetItem(tonics ? AlchemyTonic::kTonicItem : 0, false);
    for (int32 i = 1; i < kSlots; ++i) {
        m_rIcons[i]->SetItem(AlchemyParts::ShownItem(slot.rPlayerEquipment[kSlotTable[i].kind]), false);
    }
    m_pShowcase->Refresh();
    const uint32 count = slot.uPlayerPotion > 99u ? 99u : slot.uPlayerPotion;
    m_pCountText->SetTextF("%u", count);
    tbVector3 at = m_pFramesAnim->GetNodePosition("tonicCount", 0);
    if (count < 10) at.x += 0.05f;
    m_pCountText->SetPosition(at);
    m_pCountText->SetColor(slot.uPlayerPotion >= slot.GetMaxPotions() ? kFullColour : kWhite);
    const int32 kind = kSlotTable[m_currentSlot].kind;
    if (kind == kTonicKind) {
        ShowInPanel(tonics ? AlchemyTonic::kTonicItem : 0, false);
    } else {
        ShowInPanel(AlchemyParts::ShownItem(slot.rPlayerEquipment[kind]), kind == kPowderKind);
    }
}

void AlchemyTabMenu::RefreshNewMarks() {
    for (int32 i = 0; i < kFramedSlots; ++i) {
        if (!m_rNewFrames[i]) continue;
        const bool unseen = DevoveItemTable::HasUnseenOfKind(kSlotTable[i].kind);
        m_rNewFrames[i]->SetVisible(unseen && m_bVisible);
        if (unseen) {
            if (!m_rNewFlashes[i]->IsPlaying(kNewFlashPreset)) {
                m_rNewFlashes[i]->PlayPreset(kNewFlashPreset, true, -1.0f);
                m_rNewFlashes[i]->Update(0.0f);
            }
        } else {
            m_rNewFlashes[i]->StopFlash(kNewFlashPreset, true);
        }
    }
    m_notifySnapshot = AlchemyTabMenuSaveSlot().uEquipmentNotify;
}

void AlchemyTabMenu::MoveCursor(int32 slot) {
    m_currentSlot = slot;
    const bool arcana = kSlotTable[slot].kind == kArcanaKind;
    if (m_pCursorAnim->HasSequence(arcana ? "cursorArcana" : "cursor")) {
        m_pCursorAnim->PlaySequence(arcana ? "cursorArcana" : "cursor", -1, 1.0f);
    }
    const tbVector3& at = m_rSlotPositions[slot];
    m_pCursorAnim->SetPosition(tbVector3(at.x + (arcana ? 0.1f : 0.0f), at.y, -0.5f));
    m_pCursorAnim->SetVisible(m_bVisible);
}

void AlchemyTabMenu::CloseItemList() {
    if (!m_pItemList) return;
    RemoveComponent(m_pItemList);
    delete m_pItemList;
    m_pItemList = nullptr;
}

void AlchemyTabMenu::TouchTonic() {
    SaveData& slot = AlchemyTabMenuSaveSlot();
    if (slot.uPlayerPotion == 0) {
        ClearPanel();
        MenuSound::Play(m_sound, kSound_Refused, MenuSound::kScene_Interface);
        return;
    }
    ShowInPanel(AlchemyTonic::kTonicItem, false);
    DevoveItemTable::MarkSeen(AlchemyTonic::kTonicItem);
    gkEnvPlayer* player = PlayerUtil::GetPlayerCount() > 0 ? PlayerUtil::GetPlayer(0) : nullptr;
    if (AlchemyTonic::WasUsed(AlchemyTonic::Drink(player, m_sound, MenuSound::kScene_Interface))) {
        g_sessionManager.GetLevelState().m_newItem = true;
        Refresh();
    }
}

void AlchemyTabMenu::OnTouchArea(int32 slot) {
    if (slot < 0 || slot >= kSlots) return;
    if (tbGameFlow::GetState() != kTouchState && m_pItemList) {
        const gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
        const int32 pause = world ? world->GetPauseState() : 0;
        if (pause == gkWorld::kPause_Travel || pause == gkWorld::kPause_Card) return;
    }
    if (tbGameFlow::IsChangingState() || m_pItemList) return;
    MoveCursor(slot);
    if (!m_bTouchArmed) return;
    m_bTouchArmed = false;

    const SaveData& save = AlchemyTabMenuSaveSlot();
    const int32 kind = kSlotTable[slot].kind;
    if (kind == kTonicKind) {
        TouchTonic();
        return;
    }
    if (m_bChallengeMode || save.uPlayerArmor == uint32(kShuffleArmor)) {
        MenuSound::Play(m_sound, kSound_Refused, MenuSound::kScene_Interface);
        ShowInPanel(AlchemyParts::ShownItem(save.rPlayerEquipment[kind]), kind == kPowderKind);
        return;
    }
    if (save.rPlayerEquipmentCollected[kind] == 0) {
        MenuSound::Play(m_sound, kSound_Refused, MenuSound::kScene_Interface);
        return;
    }
    MenuSound::Play(m_sound, kSound_Open, MenuSound::kScene_Game);
    m_pItemList = new AlchemyItemList(m_renderPass, kind, nullptr, nullptr, true);
    AddComponent(m_pItemList, true);
}

void AlchemyTabMenu::Update(float dt) {
    if (m_bVisible) {
        const SaveData& slot = AlchemyTabMenuSaveSlot();
        if (m_pItemList && m_pItemList->IsFinished()) {
            const int32 kind = m_pItemList->GetKind();
            const int32 item = m_pItemList->GetCurrentItem();
            if (kind != kArcanaKind) {
                DevoveItemTable::MarkSeen(item);
                ShowInPanel(item, kind == kPowderKind);
            }
            CloseItemList();
            m_bTouchArmed = true;
            TakeSnapshots();
            Refresh();
            RefreshNewMarks();
        }
        LevelState& level = g_sessionManager.GetLevelState();
        if (level.m_newItem ||
            std::memcmp(m_rEquipmentSnapshot, slot.rPlayerEquipment, sizeof m_rEquipmentSnapshot) != 0 ||
            m_potionSnapshot != slot.uPlayerPotion) {
            level.m_newItem = false;
            if (!m_pItemList) {
                Refresh();
                RefreshNewMarks();
            }
            TakeSnapshots();
        }
        if (dt > 0.0f && !m_pFramesCoverAnim) {
            for (const tbShape& box : m_rLabelBoxes) m_pShapeDraw->AddRect(box, kBlack, false);
        }
        if (!m_pItemList && slot.uEquipmentNotify != m_notifySnapshot) RefreshNewMarks();
    }
    UpdateComponents(dt);
}

void AlchemyTabMenu::SetVisible(bool visible) {
    m_bVisible = visible;
    TabPageParts::SetVisible(*this, visible);
    m_pShowcase->SetVisible(visible);
    ClearPanel();
    CloseItemList();
    if (!visible) return;
    MoveCursor(m_currentSlot);
    Refresh();
    RefreshNewMarks();
    if (AlchemyTabMenuLanguage() == kCoverLanguage) {
        for (tbTextComponent* caption : m_captions) caption->SetVisible(false);
    }
}

void AlchemyTabMenu::Show() {
    m_touchInput.SetEnabled(true);
    SetVisible(true);
}

void AlchemyTabMenu::Hide() {
    m_touchInput.SetEnabled(false);
    SetVisible(false);
}

void AlchemyTabMenu::SyncCover() {
    const bool wanted = AlchemyTabMenuLanguage() == kCoverLanguage;
    if (wanted && !m_pFramesCoverAnim) {
        m_pFramesCoverAnim = new tbAnimComponent(m_renderPass);
        if (MenuAnim::Load(m_pFramesCoverAnim, kBundle))
            m_pFramesCoverAnim->PlaySequence("bottomScreenFramesCover", -1, 1.0f);
        m_pFramesCoverAnim->SetPosition(tbVector3(0.0f, 0.0f, 1.98f));
        m_pFramesCoverAnim->SetVisible(m_bVisible);
        AddComponent(m_pFramesCoverAnim, true);
    } else if (!wanted && m_pFramesCoverAnim) {
        RemoveComponent(m_pFramesCoverAnim);
        delete m_pFramesCoverAnim;
        m_pFramesCoverAnim = nullptr;
    }
}

void AlchemyTabMenu::RefreshLanguage(bool isCurrent) {
    const int32 language = AlchemyTabMenuLanguage();
    m_stringTable.RefreshLanguage(language);
    CloseItemList();
    MoveCursor(m_currentSlot);
    ClearPanel();
    ApplyLanguageLayout();
    SyncCover();
    BuildCaptions();
    if (m_bVisible && isCurrent) Refresh();
    if (!isCurrent) SetVisible(false);
}
