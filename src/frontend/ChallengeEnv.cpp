#include "frontend/ChallengeEnv.h"

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuSound.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/TextFormat.h"
#include "frontend/ChallengeList.h"
#include "frontend/PageArrows.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "menus/MenuPlayerPortrait.h"
#include "minigames/ChallengeManager.h"
#include "minigames/ChallengeTable.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kChallengeEnvFont = "fonts/pressStart_8.fnt";
constexpr const char* kChallengeEnvStrings = "loctext/menus.stb";
constexpr uint32 kChallengeEnvTitleAlign = 12;
constexpr uint32 kChallengeEnvCountAlign = 18;
constexpr int32 kChallengeEnvCampaigns = 4;
constexpr f32 kChallengeEnvBandDepth = -1.0f;
constexpr f32 kChallengeEnvTitleY = 9.2f;
/// The campaigns' portraits in a row along the bottom.
constexpr f32 kChallengeEnvPortraitStep = 3.75f, kChallengeEnvPortraitLeft = -14.96f, kChallengeEnvPortraitY = -8.8f;
/// The counts at the right: the total on the lower line, the tab's own count above it (or on
/// the lower line alone with a single tab); CJK fonts sit a little higher.
constexpr f32 kChallengeEnvCountX = 20.0f;
constexpr f32 kChallengeEnvCountLowY = -10.72f, kChallengeEnvCountLowYCjk = -10.4f;
constexpr f32 kChallengeEnvCountHighY = -9.6f, kChallengeEnvCountHighYCjk = -8.76f;

int32 s_challengeEnvSelectedTab = 0;

bool ChallengeEnvCampaignPresent(int32 campaign) {
    switch (campaign) {
        case 0: return Game::HasCampaignGorvin();
        case 1: return Game::HasCampaignDevove();
        case 2: return Game::HasCampaignDevedid();
        case 3: return Game::HasCampaignZova();
        default: return false;
    }
}

bool ChallengeEnvCampaignFinished(int32 campaign) {
    return ChallengeEnvCampaignPresent(campaign) && (g_saveRecord.uCampaignsCleared & (1u << campaign)) != 0;
}

bool ChallengeEnvIsCjk(int32 language) { return language >= 9 && language <= 11; }

bool ChallengeEnvHeld(const tbController& pad, const char* a, const char* b) {
    return pad.ActionHeldTime(a) > 0.0f || pad.ActionPressed(a) != 0.0f || pad.ActionHeldTime(b) > 0.0f ||
           pad.ActionPressed(b) != 0.0f;
}

}  // namespace

int32 ChallengeEnv::GetSelectedTab() { return s_challengeEnvSelectedTab; }

int32 ChallengeEnv::Percent(int32 part, int32 whole) { return whole > 0 ? int32(f32(part) / f32(whole) * 100.0f) : 0; }

const char* ChallengeEnv::String(const char* key) const {
    const char* text = m_strings.IsLoaded() ? m_strings.GetString(key) : nullptr;
    return text ? text : key;
}

tbTextComponent* ChallengeEnv::MakeText(const char* text, uint32 colour, uint32 align, const tbVector3& at) {
    auto* label = new tbTextComponent();
    label->Init(tbTextDef(&passScreenOverlay, kChallengeEnvFont).Content(text).Colour(colour).Align(align));
    label->SetPosition(at);
    AddComponent(label, true);
    return label;
}

void ChallengeEnv::PlaySound(int32 event, int32 scene) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > scene) MenuSound::Play(m_sound, event, scene);
}

ChallengeEnv::ChallengeEnv(bool secondScreen) : m_secondScreen(secondScreen ? 1 : 0) {
    const int32 previous = tbGameFlow::GetPreviousState();
    StartSession(previous);
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    m_strings.Load(kChallengeEnvStrings, language);

    m_title = MakeText(String("challenge_title"), kTitleColour, kChallengeEnvTitleAlign,
                       tbVector3(0.0f, kChallengeEnvTitleY, -3.0f));
    m_title->SetDepth(-2.0f);
    CountRowsAndOpenTabs(previous);
    if (m_tabCount >= 2) {
        m_arrows = new PageArrows(this);
        AddActor(m_arrows);
    }
    for (int32 i = 0; i < m_tabCount; ++i) {
        m_portraits[i] = new MenuPlayerPortrait(this, m_tabCampaign[i], &passScreenOverlay);
        m_portraits[i]->GetTransform().SetPosition(
            tbVector3(kChallengeEnvPortraitStep * f32(i) + kChallengeEnvPortraitLeft, kChallengeEnvPortraitY, -3.0f));
        AddActor(m_portraits[i]);
        m_portraits[i]->SetSelected(i == s_challengeEnvSelectedTab);
    }

    m_shapes = new tbShapeDraw(&passScreenOverlay, 16, 32);
    // The overlay draws far to near: the bands come after the entries (depth 0 and behind)
    // and before the texts and portraits at -3.
    m_shapes->SetPosition(tbVector3(0.0f, 0.0f, kChallengeEnvBandDepth));
    AddComponent(m_shapes, true);
    MakeCounts(ChallengeEnvIsCjk(language));

    // With no finished campaign there is no list: a note says why and which key leaves.
    if (m_tabCount > 0) {
        ShowTab(s_challengeEnvSelectedTab, ChallengeList::kState_Idle);
    } else {
        m_emptyNote =
            MakeText(String("challenge_none_open"), kWhite, kChallengeEnvTitleAlign, tbVector3(0.0f, 0.0f, -3.0f));
    }
    if (!m_secondScreen) PlaySound(kMusicEvent, kMusicScene);
    SaveNewClear();
}

void ChallengeEnv::StartSession(int32 previous) {
    const bool fresh = previous == GAMESTATE_MENU_TITLE || previous == GAMESTATE_DEVINIT;
    m_coop = fresh ? 0 : (g_sessionManager.IsCoop() ? 1 : 0);
    for (int32 i = 0; i < 2; ++i) m_channels[i] = fresh || !tbInput::Exists() ? 0 : tbInput::GetPlayerChannel(i);
    if (fresh) {
        s_challengeEnvSelectedTab = 0;
        ChallengeList::ResetSelection();
    }
    g_sessionManager.Reset();
    PlayerUtil::SetupSinglePlayerSession();
    g_saveSlot.uPlayerUpgrades = 0;
    g_saveSlot.uPlayerArmor = 0;
    DialogueManager::GetInstance().LoadTables("loctext/dialogue.stb", "dialogue/speakers.stb");
    m_savedClear = tbRenderPass::GetScreenClearColor();
    tbRenderPass::SetScreenClearColor(0xFF000000u);
    AddComponent(&m_sound, false);
}

void ChallengeEnv::CountRowsAndOpenTabs(int32 previous) {
    // Cleared rows count in every campaign; available ones only in this edition's finished
    // campaigns, and in the campaign of a challenge just played, which the player was in
    // however he came to it: back from it, its list is there to pick the next one.
    const ChallengeEntry* played = ChallengeTable::FindByState(previous);
    const int32 playedCampaign = played && ChallengeEnvCampaignPresent(played->campaign) ? played->campaign : -1;
    const auto open = [playedCampaign](int32 campaign) {
        return campaign == playedCampaign || ChallengeEnvCampaignFinished(campaign);
    };
    for (int32 i = 0; i < ChallengeTable::GetCount(); ++i) {
        const ChallengeEntry* row = ChallengeTable::GetEntry(i);
        if (SaveData::IsChallengeCleared(row->campaign, row->clearBit)) ++m_cleared;
        if (open(row->campaign)) ++m_available;
    }
    for (int32 campaign = 0; campaign < kChallengeEnvCampaigns; ++campaign) {
        if (!open(campaign)) continue;
        m_campaignTab[campaign] = m_tabCount;
        m_tabCampaign[m_tabCount++] = campaign;
    }
    // A tab kept from a visit with more campaigns is clamped to this one's.
    if (s_challengeEnvSelectedTab >= m_tabCount) s_challengeEnvSelectedTab = m_tabCount > 0 ? m_tabCount - 1 : 0;
    if (s_challengeEnvSelectedTab < 0) s_challengeEnvSelectedTab = 0;
}

void ChallengeEnv::MakeCounts(bool cjk) {
    const f32 lowY = cjk ? kChallengeEnvCountLowYCjk : kChallengeEnvCountLowY;
    m_subtitle = MakeText(" ", kWhite, kChallengeEnvCountAlign, tbVector3());
    if (m_tabCount >= 2) {
        char text[128];
        TextFormat::Format(text, sizeof(text), String("achievements_checklist_subtitletotal"),
                           {m_cleared, m_available, Percent(m_cleared, m_available)});
        m_total = MakeText(text, kWhite, kChallengeEnvCountAlign, tbVector3(kChallengeEnvCountX, lowY, -3.0f));
        m_subtitle->SetPosition(
            tbVector3(kChallengeEnvCountX, cjk ? kChallengeEnvCountHighYCjk : kChallengeEnvCountHighY, -3.0f));
    } else {
        m_subtitle->SetPosition(tbVector3(kChallengeEnvCountX, lowY, -3.0f));
    }
}

void ChallengeEnv::SaveNewClear() {
    if (g_newChallengeClear < 0) return;
    if (g_newChallengeClear < ChallengeTable::GetCount()) {
        g_saveManager.Save(false);
    } else {
        tbLog("ChallengeEnv: a new clear of row %d is outside the table and dropped\n", g_newChallengeClear);
    }
    g_newChallengeClear = -1;
}

ChallengeEnv::~ChallengeEnv() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > kMusicScene) sound.GetScene(kMusicScene)->StopAll(true);
    tbRenderPass::SetScreenClearColor(m_savedClear);
    m_sound.StopAll(false);
    RemoveComponent(&m_sound);
    m_strings.Release();
}

void ChallengeEnv::ShowTab(int32 tab, int32 enterState) {
    if (tab < 0 || tab >= m_tabCount) return;
    if (m_list) {
        m_list->Leave(enterState == ChallengeList::kState_EnterFromLeft ? ChallengeList::kState_LeaveRight
                                                                        : ChallengeList::kState_LeaveLeft);
    }
    const int32 campaign = m_tabCampaign[tab];
    m_list = new ChallengeList(this, tab, campaign, m_strings, enterState);
    AddActor(m_list);
    char text[128];
    TextFormat::Format(text, sizeof(text), String("achievements_checklist_subtitle"),
                       {m_list->GetClearedCount(), m_list->GetEntryCount(),
                        Percent(m_list->GetClearedCount(), m_list->GetEntryCount())});
    m_subtitle->SetText(text);
    m_subtitle->SetColor(m_list->GetHighlightColour());
    ControllerLight::SetColorAll(HeroTypeDefs::GetHeroDef(uint32(campaign)).m_lightColor,
                                 ControllerLight::kPriority_Normal);
    if (m_arrows) m_arrows->SetPage(tab);
    m_list->Update(0.0f);
}

bool ChallengeEnv::FilterRepeat(int32 input, bool held, f32 dt) {
    if (input < 0 || input >= kRepeatInputs) return false;
    f32& timer = m_repeatTimer[input];
    if (!held) {
        timer = 0.0f;
        m_repeatFirst[input] = 1;
        return false;
    }
    const bool counts = timer == 0.0f;
    timer += dt;
    if (timer > (m_repeatFirst[input] ? kRepeatFirst : kRepeatLater)) {
        timer = 0.0f;
        m_repeatFirst[input] = 0;
    }
    return counts;
}

void ChallengeEnv::Update(float dt) {
    m_dt = dt;
    // Black bands over the list's top and bottom, in front of the entries and behind the
    // title, counts and portraits: the rows just above and below the four in view, shown for
    // the scroll, stay hidden under them.
    m_shapes->AddRect(tbShape(tbVector3(0.0f, 11.52f, 0.0f), 1000.0f, 4.8f, 0.0f), 0xff000000u, true);
    m_shapes->AddRect(tbShape(tbVector3(0.0f, -12.8f, 0.0f), 1000.0f, 4.8f, 0.0f), 0xff000000u, true);
    tbEnv::Update(dt);
    // A list that has left is deleted by the screen; forget it first.
    if (m_list && m_list->IsDestroyPending()) m_list = nullptr;
    if (tbGameFlow::HasTransition()) return;

    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (!pad) return;
    const bool quick = Game::IsRelicQuickSelect();
    const bool heldLeft =
        ChallengeEnvHeld(*pad, "leftMenu", "left") || (quick && pad->ActionHeldTime("buttonL") > 0.0f);
    const bool heldRight =
        ChallengeEnvHeld(*pad, "rightMenu", "right") || (quick && pad->ActionHeldTime("buttonR") > 0.0f);
    bool left = FilterRepeat(kInput_Left, heldLeft, dt);
    bool right = FilterRepeat(kInput_Right, heldRight, dt);
    const bool up = FilterRepeat(kInput_Up, ChallengeEnvHeld(*pad, "upMenu", "up"), dt);
    const bool down = FilterRepeat(kInput_Down, ChallengeEnvHeld(*pad, "downMenu", "down"), dt);
    const bool confirm = FilterRepeat(kInput_Confirm, Game::IsConfirmPressed(pad, true, true, false), dt);
    const bool cancel = Game::IsCancelPressed(pad, true, false);
    if (m_tabCount < 2) left = right = false;
    const bool busy = m_list && m_list->IsBusy();

    if ((up || down || confirm) && m_list && !busy) {
        m_list->HandleInput(up, down, confirm);
    } else if (right && m_list && !busy) {
        PlaySound(kTabSound, MenuSound::kScene_Interface);
        s_challengeEnvSelectedTab = (s_challengeEnvSelectedTab + 1) % m_tabCount;
        ShowTab(s_challengeEnvSelectedTab, ChallengeList::kState_EnterFromRight);
    } else if (left && m_list && !busy) {
        PlaySound(kTabSound, MenuSound::kScene_Interface);
        s_challengeEnvSelectedTab = (s_challengeEnvSelectedTab + m_tabCount - 1) % m_tabCount;
        ShowTab(s_challengeEnvSelectedTab, ChallengeList::kState_EnterFromLeft);
    } else if (cancel && !busy && !m_leaving) {
        m_leaving = 1;
        tbGameFlow::ChangeState(GAMESTATE_MENU_TITLE, kTransition_SidesOpen, kTransition_SidesClose);
    }
    for (int32 i = 0; i < m_tabCount; ++i) m_portraits[i]->SetSelected(i == s_challengeEnvSelectedTab);
}
