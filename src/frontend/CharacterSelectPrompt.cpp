#include "frontend/CharacterSelectPrompt.h"

#include <cmath>
#include <initializer_list>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SessionManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr CharacterSelectDef kCharacterDefs[CharacterSelectPrompt::kCharacterCount] = {
    {"menus/gkCharacterSelectPortrait.anb", "Default", "title_gorvin", "file_title_gk", 0, -14.4f,
     "file_charselect_gk_desc", 228, 229},
    {"menus/dvkCharacterSelectPortrait.anb", "Default", "title_devove", "file_title_dvk", 1, -12.8f,
     "file_charselect_dvk_desc", 230, 231},
    {"menus/ddvkCharacterSelectPortrait.anb", "Default", "title_devedid", "file_title_ddvk", 2, -11.2f,
     "file_charselect_ddvk_desc", 58, 458},
    {"menus/zvkCharacterSelectPortrait.anb", "Default", "title_zova", "file_title_zvk", 3, -14.0f,
     "file_charselect_zvk_desc", 557, 558},
};

constexpr CharacterSelectDef kZovaDemoDefs[CharacterSelectPrompt::kCharacterCount] = {
    {"menus/zvkStageSelect.anb", "vuvavaruv", "title_zova", "mmap_vuvavaruv", 3, -12.8f, "zvk_demo_easy_desc", 450,
     451},
    {"menus/zvkStageSelect.anb", "vevavuzu", "title_zova", "map_event_vevavuzu_zova", 3, -11.2f, "zvk_demo_medium_desc",
     450, 451},
    {"menus/zvkCharacterSelectPortrait.anb", "Default", "title_zova", "file_title_zvk", 3, -11.2f,
     "file_charselect_zvk_desc", 450, 451},
    {"menus/zvkCharacterSelectPortrait.anb", "Default", "title_zova", "file_title_zvk", 3, -11.2f,
     "file_charselect_zvk_desc", 450, 451},
};

constexpr int32 kCharacterSelectPromptFlag_Demo = 233;
constexpr uint32 kDemoNameColour = 0xFF00B8FCu;
constexpr int32 kCharacterSelectPromptLightPriority = 5;
constexpr const char* kCharacterSelectPromptCursorBundle = "menus/cursors.anb";
constexpr const char* kTitleBundle = "menus/titleScreen.anb";
constexpr uint32 kCharacterSelectPromptScrollCurve = 17;

/// Demo kinds preset the choice: {kind, hero type, done}.
constexpr struct {
    int32 kind;
    int32 heroType;
    bool done;
} kDemoPresets[] = {{1, 0, true}, {2, 0, true}, {3, 1, true}, {4, 2, true}, {5, 3, false}, {6, 3, true}};

bool CharacterSelectPromptDemoMode() { return g_sessionManager.IsFlagSet(kCharacterSelectPromptFlag_Demo); }

int32 Wrap(int32 i) {
    return ((i % CharacterSelectPrompt::kCharacterCount) + CharacterSelectPrompt::kCharacterCount) %
           CharacterSelectPrompt::kCharacterCount;
}

bool LongTexts(bool zovaDemo) {
    if (!CharacterSelectPromptDemoMode() || !zovaDemo) return false;
    switch (tbPlatform::GetInstance().GetLanguage()) {
        case kLanguage_French:
        case kLanguage_German:
        case kLanguage_Italian:
        case kLanguage_Spanish:
        case kLanguage_Russian:
        case kLanguage_BrazilianPortuguese: return true;
        default: return false;
    }
}

}  // namespace

bool CharacterSelectPrompt::s_characterAvailable[kCharacterCount] = {true, true, true, true};

int32 CharacterSelectPrompt::NextAvailableIndex(int32 index, int32 step, bool advanceFirst,
                                                const bool available[kCharacterCount]) {
    const int32 i = Wrap(advanceFirst ? index + step : index);
    TB_ASSERT(i < kCharacterCount, "index < kCharacterCount");
    if (available[i] || step == 0) return i;
    int32 j = i;
    for (int32 guard = 0; guard < kCharacterCount; ++guard) {
        j += step;
        if (j >= kCharacterCount) j = 0;
        if (j < 0) j = kCharacterCount - 1;
        if (j == i) return i;
        if (available[j]) return j;
    }
    return i;
}

int32 CharacterSelectPrompt::NextAvailableIndex(int32 index, int32 step, bool advanceFirst) {
    return NextAvailableIndex(index, step, advanceFirst, s_characterAvailable);
}

const CharacterSelectDef& CharacterSelectPrompt::GetDef(int32 row, bool zovaDemo) {
    return (zovaDemo ? kZovaDemoDefs : kCharacterDefs)[Wrap(row)];
}

CharacterSelectPrompt::CharacterSelectPrompt(int32 initialHeroType, bool zovaDemo) : m_bZovaDemo(zovaDemo) {
    m_pDefs = kCharacterDefs;
    if (zovaDemo) {
        m_spacing = kDemoSpacing;
        m_pDefs = kZovaDemoDefs;
        m_bDimSides = false;
        m_bAnimateChoice = false;
        const bool rows[kCharacterCount] = {true, true, false, false};
        for (int32 r = 0; r < kCharacterCount; ++r) s_characterAvailable[r] = rows[r];
    } else {
        s_characterAvailable[0] = Game::HasCampaignGorvin();
        s_characterAvailable[1] = Game::HasCampaignDevove();
        s_characterAvailable[2] = Game::HasCampaignDevedid();
        s_characterAvailable[3] = Game::HasCampaignZova();
    }
    m_chosenHeroType = initialHeroType;
    if (CharacterSelectPromptDemoMode()) {
        for (const auto& preset : kDemoPresets) {
            if (preset.kind != g_sessionManager.GetDemoType()) continue;
            m_chosenHeroType = preset.heroType;
            m_bDone = preset.done;
        }
    }
    // A save can carry any number: a negative type is as foreign as one of 8 or more.
    if (m_chosenHeroType >= 8 || m_chosenHeroType < 0) m_chosenHeroType = m_pDefs[0].m_heroType;
    m_chosenHeroType = NextAvailableIndex(m_chosenHeroType, 1, false);
    m_selection = m_chosenHeroType;
    SetLights(HeroTypeDefs::GetHeroDef(uint32(m_chosenHeroType)).m_lightColor);
    AddComponent(&m_sound, false);
    Setup();
}

CharacterSelectPrompt::~CharacterSelectPrompt() = default;

void CharacterSelectPrompt::Play(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

void CharacterSelectPrompt::SetLights(uint32 colour) {
    ControllerLight::SetColorAll(colour, kCharacterSelectPromptLightPriority);
}

void CharacterSelectPrompt::SetPortraitRow(tbAnimComponent* anim, int32 row, f32 speed, bool paletteOnBundle) {
    const CharacterSelectDef& def = Def(row);
    MenuAnim::Load(anim, def.m_pPortraitAnim);
    if (anim->HasSequence(def.m_pPortraitSequence)) anim->PlaySequence(def.m_pPortraitSequence, -1, speed, true);
    MenuAnim::SetPalette(anim, paletteOnBundle ? def.m_palette : -1);
}

void CharacterSelectPrompt::BuildPortraits(f32 speed, bool paletteOnBundle) {
    int32 row = NextAvailableIndex(m_selection, -1, true);
    for (int32 j = 0; j < kCharacterCount; ++j) {
        tbAnimComponent* anim = m_rPortraits[j];
        if (!anim) {
            anim = new tbAnimComponent(&passMenu);
            m_rPortraits[j] = anim;
            AddComponent(anim, true);
        }
        m_rPortraitRows[j] = row;
        SetPortraitRow(anim, row, speed, paletteOnBundle);
        anim->GetRenderObject().m_drawDepth = j == 1 ? 0.0f : 7.0f;
        anim->SetPosition(tbVector3(m_spacing * f32(j) - m_spacing, kPortraitY, -1.0f));
        if (j != 1 && m_bDimSides) MenuAnim::SetPalette(anim, Def(row).m_dimPalette);
        row = NextAvailableIndex(row, 1, true);
    }
}

void CharacterSelectPrompt::Setup() {
    // The page reads the heroes' names and lines from the dialogue tables.
    DialogueManager::GetInstance().LoadTables(DialogueManager::kDialogueTablePath, DialogueManager::kSpeakerTablePath);
    const bool longTexts = LongTexts(m_bZovaDemo);
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    if (CharacterSelectPromptDemoMode() && m_bZovaDemo &&
        (language == kLanguage_French || language == kLanguage_Italian || language == kLanguage_Spanish)) {
        m_arrowExtra = 2.6f;
    }

    m_pMenu = new tbMenuManager(this);
    m_pMenu->SetRenderPass(&passMenu);
    m_pMenu->SetLayout(kLayout, kStrings);
    if (m_pMenu->GetLayout()) m_pMenu->LoadPage(kPage);
    AddComponent(m_pMenu, true);
    m_pMenu->MoveItemVisual(kItem_Side0, tbVector3(0.05f, 0.0f, 0.0f));
    m_pMenu->MoveItemVisual(kItem_Side1, tbVector3(-0.05f, 0.0f, 0.0f));
    if (CharacterSelectPromptDemoMode() && m_bZovaDemo) {
        if (tbMenuItem* name = m_pMenu->FindItemById(kItem_Name)) name->SetTextColor(kDemoNameColour);
        if (longTexts) m_pMenu->MoveItemVisual(kItem_Name, tbVector3(0.0f, 0.4f, 0.0f));
        if (tbMenuItem* heading = m_pMenu->FindItemById(kItem_Heading))
            heading->SetText(m_pMenu->GetText("zvk_demo_title"));
    }
    if (longTexts) {
        m_pMenu->MoveItemVisual(kItem_Desc, tbVector3(0.0f, 0.3f, 0.0f));
        if (tbMenuItem* desc = m_pMenu->FindItemById(kItem_Desc)) desc->SetTextBoxWidth(32.0f);
    }

    BuildPortraits(0.0f, true);
    for (int32 j = 0; j < kCharacterCount; ++j) {
        tbMenuItem* item = new tbMenuItem();
        item->SetName("portrait");
        item->SetNameHash(kItem_FirstPortrait + uint32(j));
        item->SetPage(kPage);
        item->SetId(kItem_FirstPortrait + uint32(j));
        tbMenuAction* action = new tbMenuAction(m_pMenu, item->GetId());
        action->m_data = uint32(j);
        item->AddComponent(action, true);
        m_pMenu->AddItem(item);
    }

    const f32 arrowY = longTexts ? -9.8f : -10.2f;
    const char* const arrowSequences[2] = {"arrow_left", "arrow_right"};
    for (int32 i = 0; i < 2; ++i) {
        m_rArrows[i] = new tbAnimComponent(&passMenu);
        if (MenuAnim::Load(m_rArrows[i], kCharacterSelectPromptCursorBundle))
            m_rArrows[i]->PlaySequence(arrowSequences[i], -1, 1.0f, true);
        m_rArrows[i]->SetPosition(tbVector3(i == 0 ? -7.2f : 6.8f, arrowY, -10.0f));
        AddComponent(m_rArrows[i], true);
    }
    m_pTitleLogo = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(m_pTitleLogo, kTitleBundle) && m_pTitleLogo->HasSequence("title"))
        m_pTitleLogo->PlaySequence("title", -1, 1.0f, true);
    m_pTitleLogo->SetVisible(false);
    AddComponent(m_pTitleLogo, true);

    uint32 first = kItem_FirstPortrait;
    for (int32 j = 0; j < kCharacterCount; ++j) {
        if (m_pDefs[j].m_heroType == m_chosenHeroType) first = kItem_FirstPortrait + uint32(j);
    }
    m_pMenu->SetSelection(first, true, false);
    ShowRowTexts();
    m_openTime = 0.0f;
    if (CharacterSelectPromptDemoMode()) {
        for (uint32 id : {kItem_Side0, kItem_Side1}) {
            if (tbMenuItem* item = m_pMenu->FindItemById(id)) item->SetVisible(false, true, false);
        }
    }
}

void CharacterSelectPrompt::ShowRowTexts() {
    const CharacterSelectDef& def = Def(m_selection);
    if (tbMenuItem* name = m_pMenu->FindItemById(kItem_Name)) {
        name->SetText(m_pMenu->GetText(def.m_pNameKey));
        if (CharacterSelectPromptDemoMode() && m_bZovaDemo) name->SetTextColor(kDemoNameColour);
    }
    if (tbMenuItem* desc = m_pMenu->FindItemById(kItem_Desc)) desc->SetText(m_pMenu->GetText(def.m_pDescKey));
}

bool CharacterSelectPrompt::CanGoBack() const {
    return m_openTime >= kOpenTime && m_confirmTime < 0.0f && !tbGameFlow::IsChangingState();
}

bool CharacterSelectPrompt::CanChangeSelection(uint32, uint32) { return CanGoBack() && m_scrollTween.IsDone(); }

void CharacterSelectPrompt::OnSelectionChanged(uint32) { m_bMuteScroll = false; }

void CharacterSelectPrompt::ChangeSelection(bool left) {
    SetLights(kBlack);
    m_bScrollLeft = left;
    if (!m_bMuteScroll) Play(kSound_Scroll);
    for (int32 j = 0; j < kCharacterCount; ++j) {
        m_rPortraits[j]->GetRenderObject().m_drawDepth = 7.0f;
        if (m_bDimSides) MenuAnim::SetPalette(m_rPortraits[j], Def(m_rPortraitRows[j]).m_dimPalette);
    }
    m_selection = NextAvailableIndex(m_selection, left ? -1 : 1, true);
    if (tbMenuItem* desc = m_pMenu->FindItemById(kItem_Desc)) desc->SetVisible(false, true, false);
    ShowRowTexts();
    if (tbMenuItem* name = m_pMenu->FindItemById(kItem_Name)) name->SetVisible(false, true, false);
    m_scrollTween.m_begin = 0.0f;
    m_scrollTween.m_change = 1.0f;
    m_scrollTween.Start(kCharacterSelectPromptScrollCurve, kScrollTime);

    const int32 incoming = NextAvailableIndex(m_selection, left ? -1 : 1, true);
    m_rPortraitRows[3] = incoming;
    SetPortraitRow(m_rPortraits[3], incoming, 1.0f, true);
    m_rPortraits[3]->SetPosition(tbVector3(left ? -101.0f : 59.0f, kPortraitY, -1.0f));
    if (m_bDimSides) MenuAnim::SetPalette(m_rPortraits[3], Def(incoming).m_dimPalette);
}

void CharacterSelectPrompt::OnSelectAction(uint32) {
    if (m_confirmTime >= 0.0f || !m_scrollTween.IsDone() || m_openTime < kOpenTime || m_pMenu->IsHeld()) return;
    if (CharacterSelectPromptDemoMode() && tbGameFlow::HasTransition()) return;
    Play(kSound_Confirm);
    m_confirmTime = 0.0f;
    m_chosenHeroType = Def(m_selection).m_heroType;
    const tbVector3 chosen = m_rPortraits[1]->GetPosition();
    if (m_bAnimateChoice) {
        const tbVector3 slide(16.0f, 0.0f, 0.0f);
        for (int32 j = 0; j < 3; ++j) {
            m_rConfirmStart[j] = m_rPortraits[j]->GetPosition();
            m_rConfirmTweens[j].m_begin = 0.0f;
            m_rConfirmTweens[j].m_change = 1.0f;
        }
        m_rConfirmEnd[0] = m_rConfirmStart[0] - slide;
        m_rConfirmEnd[2] = m_rConfirmStart[2] + slide;
        m_rConfirmEnd[1] = chosen + tbVector3(Def(m_selection).m_selectedOffsetX, 0.0f, 0.0f);
        m_rConfirmTweens[0].Start(0, 0.4f);
        m_rConfirmTweens[2].Start(0, 0.4f);
        m_rConfirmTweens[1].Start(2, 1.0f);
    } else {
        m_bDone = true;
    }
    for (uint32 id : {kItem_Side0, kItem_Side1}) {
        if (tbMenuItem* item = m_pMenu->FindItemById(id)) item->SetVisible(false, true, false);
    }
    if (m_bAnimateChoice) {
        if (tbMenuItem* heading = m_pMenu->FindItemById(kItem_Heading)) heading->SetVisible(false, true, false);
    }
    for (tbAnimComponent* arrow : m_rArrows) arrow->SetVisible(false);
    if (m_bAnimateChoice) {
        m_titleTween.m_begin = 0.0f;
        m_titleTween.m_change = 1.0f;
        m_titleTween.Start(2, 1.25f);
        if (m_pTitleLogo->HasSequence(Def(m_selection).m_pTitleSequence)) {
            m_pTitleLogo->PlaySequence(Def(m_selection).m_pTitleSequence, -1, 1.0f, true);
        }
        m_pTitleLogo->GetRenderObject().m_drawDepth = 4.0f;
        m_titleEnd = chosen + tbVector3(6.4f, 8.0f, 0.0f);
        if (tbPlatform::GetInstance().GetLanguage() == kLanguage_ChineseSimplified) {
            m_titleEnd += m_chosenHeroType == 1 ? tbVector3(-3.0f, 3.0f, 0.0f) : tbVector3(-3.5f, 3.0f, 0.0f);
            if (m_chosenHeroType == 1) m_rConfirmEnd[1].x -= 2.0f;
            if (m_chosenHeroType == 2) m_rConfirmEnd[1].y -= 2.0f;
        }
        m_titleStart = m_titleEnd + tbVector3(0.0f, 20.0f, 0.0f);
        m_pTitleLogo->SetPosition(m_titleStart);
    }
}

void CharacterSelectPrompt::Update(float dt) {
    if (m_openTime < 10.0f) m_openTime += dt;
    if (!m_scrollTween.IsDone()) {
        m_scrollTween.Update(dt);
        const f32 v = m_scrollTween.m_value, s = m_spacing;
        for (int32 j = 0; j < 3; ++j) {
            tbVector3 p = m_rPortraits[j]->GetPosition();
            p.x = s * f32(j) - s + (m_bScrollLeft ? v * s : -v * s);
            m_rPortraits[j]->SetPosition(p);
        }
        tbVector3 p3 = m_rPortraits[3]->GetPosition();
        p3.x = m_bScrollLeft ? -2.0f * s + v * s : 2.0f * s - v * s;
        m_rPortraits[3]->SetPosition(p3);
        if (m_scrollTween.IsDone()) {
            for (uint32 id : {kItem_Name, kItem_Desc}) {
                if (tbMenuItem* item = m_pMenu->FindItemById(id)) item->SetVisible(true, true, true);
            }
            SetLights(HeroTypeDefs::GetHeroDef(uint32(m_selection)).m_lightColor);
            BuildPortraits(1.0f, m_bDimSides);
        }
    } else if (m_confirmTime >= 0.0f) {
        const bool flash = m_confirmTime < kFlashTime && (int32(m_confirmTime * 60.0f) % 16) < 8;
        if (m_bDimSides)
            MenuAnim::SetPalette(m_rPortraits[1], flash ? Def(m_selection).m_dimPalette : Def(m_selection).m_palette);
        m_confirmTime += dt;
        SetLights(flash ? kBlack : HeroTypeDefs::GetHeroDef(uint32(m_chosenHeroType)).m_lightColor);
        if (m_bAnimateChoice) {
            for (int32 j = 0; j < 3; ++j) {
                m_rConfirmTweens[j].Update(dt);
                m_rPortraits[j]->SetPosition(m_rConfirmStart[j] +
                                             (m_rConfirmEnd[j] - m_rConfirmStart[j]) * m_rConfirmTweens[j].m_value);
            }
            m_titleTween.Update(dt);
            m_pTitleLogo->SetPosition(m_titleStart + (m_titleEnd - m_titleStart) * m_titleTween.m_value);
            m_pTitleLogo->SetVisible(true);
        }
        if (m_confirmTime >= kDoneTime) m_bDone = true;
    } else if (const tbController* controller = tbInput::GetControllerForPlayer(0)) {
        if (m_openTime >= kOpenTime && controller->ActionHeldTimeOrPressed("left") != 0.0f) {
            ChangeSelection(true);
        } else if (m_openTime >= kOpenTime && controller->ActionHeldTimeOrPressed("right") != 0.0f) {
            ChangeSelection(false);
        }
    }
    if (m_scrollTween.IsDone() && m_confirmTime <= 0.0f) {
        m_arrowTime += dt;
        const f32 d = (int32(m_arrowTime * 60.0f) % 80) < 40 ? 0.4f : 0.0f;
        tbVector3 l = m_rArrows[0]->GetPosition(), r = m_rArrows[1]->GetPosition();
        l.x = -7.8f - d - m_arrowExtra;
        r.x = 7.3f + d + m_arrowExtra;
        m_rArrows[0]->SetPosition(l);
        m_rArrows[1]->SetPosition(r);
    }
    UpdateComponents(dt);
}
