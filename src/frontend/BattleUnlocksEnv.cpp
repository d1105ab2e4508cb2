#include "frontend/BattleUnlocksEnv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/MenuScreenPasses.h"
#include "framework/MenuSound.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkWorld.h"
#include "frontend/FrontendMusic.h"
#include "frontend/UnlockCell.h"
#include "frontend/UnlockGrid.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbShape.h"
#include "menus/MenuVScrollBar.h"
#include "player/HudText.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleUnlocks.h"

namespace {
constexpr const char* kUnlocksFont = "fonts/pressStart_8.fnt";
constexpr const char* kUnlocksStrings = "loctext/menus.stb";
constexpr uint32 kUnlocksWhite = 0xFFFFFFFFu;
constexpr uint32 kUnlocksHeaderColor = 0xFF0000FFu;
constexpr int32 kUnlocksSoundToggle = 80, kUnlocksSoundPage = 72, kUnlocksSoundBack = 77;

int32 UnlocksPercent(int32 part, int32 whole) { return whole > 0 ? int32(f32(part) / f32(whole) * 100.0f) : 0; }

/// Player 0's light as his device shows it; a device without lighting reports none, so then the
/// colour last asked of his slot.
uint32 UnlocksPlayerLight(const tbController* pad) {
    if (!pad) return ControllerLight::GetDefaultColor();
    if (const uint32 lit = pad->GetLightColor()) return lit;
    const int32 slot = int32(pad->GetChannel());
    return slot >= 0 && slot < ControllerLight::kSlotCount ? ControllerLight::GetColor(slot)
                                                           : ControllerLight::GetDefaultColor();
}

}  // namespace

std::vector<int32> BattleUnlocksEnv::SortedEntries() {
    std::vector<std::pair<int64, int32>> keyed;
    for (int32 i = 0; i < BattleUnlocks::kUnlockEntryCount; ++i) {
        const BattleUnlocks::Entry* e = BattleUnlocks::GetEntry(i);
        keyed.push_back({int64(e ? e->order : 0) * 65536 + i, i});
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<int32> order;
    for (const auto& k : keyed) order.push_back(k.second);
    return order;
}

void BattleUnlocksEnv::FormatPlayTime(f64 seconds, char* out, int32 size) {
    f64 minutes = std::isfinite(seconds) && seconds > 0.0 ? std::floor(seconds / 60.0) : 0.0;
    if (minutes > f64(kMaxPlayMinutes)) minutes = f64(kMaxPlayMinutes);
    const int32 m = int32(minutes);
    std::snprintf(out, size_t(size), "%i:%02i", m / 60, m % 60);
}

int32 BattleUnlocksEnv::GetPageCount(int32 shown, int32 cellsPerPage) {
    if (cellsPerPage <= 0) return 1;
    const int32 pages = (shown + cellsPerPage - 1) / cellsPerPage;
    return pages < 1 ? 1 : pages;
}

BattleUnlocksEnv::BattleUnlocksEnv(bool inGame) : m_inGame(inGame) {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    m_cellsPerPage = (language >= 9 && language <= 11) ? 3 : 4;
    BattleSettings::LoadCharacterEntries();
    DialogueManager::GetInstance().LoadTables("loctext/dialogue.stb", "dialogue/speakers.stb");
    if (m_inGame) {
        LevelState& level = g_sessionManager.GetLevelState();
        m_savedSessionWord = level.m_returnMenu;
        level.m_returnMenu = 1;
        if (tbRenderDevice::Exists()) {
            tbRenderDevice* device = tbRenderDevice::GetInstance();
            m_savedCropped = device->IsCroppedHeight();
            device->SetCroppedHeight(true);
            device->SetGameResolution(tbRenderDevice::kBaseWidth, tbRenderDevice::kBaseHeight);
            m_resized = true;
        }
    }
    MenuScreenPasses::SetPlayHidden(true);
    m_savedClear = tbRenderPass::GetScreenClearColor();
    tbRenderPass::SetScreenClearColor(0xFF000000u);
    m_savedLight = UnlocksPlayerLight(tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr);
    HudText::LoadStrings(m_strings, kUnlocksStrings, language);
    AddComponent(&m_sound, false);

    const bool cjk = language == 5 || (language >= 9 && language <= 11);
    m_header = MakeText(String("battle_unlock_header"), tbVector3(0.0f, 9.44f, -2.0f), kUnlocksHeaderColor, true);
    m_listName =
        MakeText(String("battle_unlock_sing"), tbVector3(0.0f, cjk ? 7.94f : 8.24f, -2.0f), kUnlocksWhite, true);
    m_order = SortedEntries();
    for (int32 entry : m_order) {
        if (!BattleUnlocks::IsListed(entry)) continue;
        ++m_shown;
        if (BattleUnlocks::IsEntryUnlocked(entry)) ++m_unlocked;
    }
    m_pageCount = GetPageCount(m_shown, m_cellsPerPage);
    char text[128];
    std::snprintf(text, sizeof(text), String("battle_unlock_total"), m_unlocked, m_shown,
                  UnlocksPercent(m_unlocked, m_shown));
    m_total = MakeText(text, tbVector3(12.0f, -10.56f, -2.0f), kUnlocksWhite, true);
    m_earned = MakeText("", tbVector3(12.0f, -12.0f, -2.0f), kUnlocksWhite, true);
    const f32 toggleY =
        (language >= 9 && language <= 11) ? -10.24f : ((language == 3 || language == 7) ? -9.6f : -10.56f);
    m_toggle = MakeText(String("battle_unlock_toggle"), tbVector3(-19.4f, toggleY, -2.0f), kUnlocksWhite, true);
    char time[32];
    FormatPlayTime(SaveManager::GetSaveData().fTotalPlayTime, time, int32(sizeof(time)));
    m_playTime = MakeText(time, tbVector3(-12.0f, -12.0f, -2.0f), kUnlocksWhite, true);
    m_clock = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(m_clock, "HUD/HUD.anb") && m_clock->CanPlaySequence("profileClock"))
        m_clock->PlaySequence("profileClock", -1, 1.0f, true);
    // It follows nothing: its place is its own.
    m_clock->SetPosition(tbVector3(-13.6f, -11.6f, -2.0f));
    AddComponent(m_clock, true);

    m_rules = new tbShapeDraw(&passMenu, 16, 32);
    AddComponent(m_rules, true);

    UnlockGrid::Def def;
    def.pageCount = m_pageCount;
    def.singleList = m_single;
    def.state = UnlockGrid::kState_Shown;
    def.cellsPerPage = m_cellsPerPage;
    m_grid = new UnlockGrid(this, &m_strings, m_order, def);
    AddActor(m_grid);
    m_grid->Update(0.0f);
    RefreshTexts();
    if (!m_inGame) FrontendMusic::Play(kMusicEvent);
}

BattleUnlocksEnv::~BattleUnlocksEnv() {
    if (!m_inGame) FrontendMusic::StopAll();
    if (m_inGame) {
        g_sessionManager.GetLevelState().m_returnMenu = m_savedSessionWord;
        if (tbRenderDevice::Exists()) {
            tbRenderDevice* device = tbRenderDevice::GetInstance();
            device->SetCroppedHeight(m_savedCropped);
            // The stage plays on at the size its class gives; the small class keeps the base size.
            int32 width = 0, height = 0;
            if (m_resized &&
                gkWorld::GetBattleScreenSize(BattleStageTable::GetSizeClass(tbGameFlow::GetState()), &width, &height))
                device->SetGameResolution(width, height);
        }
    }
    MenuScreenPasses::SetPlayHidden(false);
    tbRenderPass::SetScreenClearColor(m_savedClear);
    m_strings.Release();
}

const char* BattleUnlocksEnv::String(const char* key) const { return HudText::Lookup(m_strings, key); }

tbTextComponent* BattleUnlocksEnv::MakeText(const char* text, const tbVector3& at, uint32 colour, bool visible) {
    // On the menu pass with the cells: the HUD pass is hidden while the list is up.
    auto* t = new tbTextComponent();
    t->Init(tbTextDef(&passMenu, kUnlocksFont).Content(text).Colour(colour));
    t->SetVisible(visible);
    t->SetPosition(at);
    AddComponent(t, true);
    return t;
}

void BattleUnlocksEnv::RefreshTexts() {
    int32 earned = 0;
    for (int32 entry : m_order) {
        if (!BattleUnlocks::IsListed(entry)) continue;
        earned += (m_single ? BattleUnlocks::IsCompleted(entry) : BattleUnlocks::IsCompletedMulti(uint64(1) << entry))
                      ? 1
                      : 0;
    }
    char text[128];
    std::snprintf(text, sizeof(text), String(m_single ? "battle_unlock_earned" : "battle_unlock_earned_multi"), earned,
                  m_shown, UnlocksPercent(earned, m_shown));
    m_earned->SetText(text);
    m_listName->SetText(String(m_single ? "battle_unlock_sing" : "battle_unlock_mutl"));
    m_playTime->SetVisible(m_single);
    m_clock->SetVisible(m_single);
}

void BattleUnlocksEnv::TurnPage(int32 step) {
    if (!m_grid ||
        (m_grid->GetState() != UnlockGrid::kState_Shown && m_grid->GetState() != UnlockGrid::kState_Finished))
        return;
    MenuSound::Play(m_sound, kUnlocksSoundPage, MenuSound::kScene_Game);
    m_page = (m_page + step + m_pageCount) % m_pageCount;
    // The page going down leaves upward and the next one rises from below; up the other way.
    if (m_oldGrid) m_oldGrid->Destroy();
    m_oldGrid = m_grid;
    m_oldGrid->SetState(step > 0 ? UnlockGrid::kState_OutUp : UnlockGrid::kState_OutDown);
    UnlockGrid::Def def;
    def.page = m_page;
    def.pageCount = m_pageCount;
    def.singleList = m_single;
    def.state = step > 0 ? UnlockGrid::kState_InFromBelow : UnlockGrid::kState_InFromAbove;
    def.cellsPerPage = m_cellsPerPage;
    m_grid = new UnlockGrid(this, &m_strings, m_order, def);
    AddActor(m_grid);
}

void BattleUnlocksEnv::Update(float dt) {
    m_rules->AddRect(tbShape(tbVector3(0.0f, 12.64f, -1.0f), 1000.0f, 4.8f, 1.0f), 0xFF000000u, false);
    m_rules->AddRect(tbShape(tbVector3(0.0f, -14.0f, -1.0f), 1000.0f, 4.8f, 1.0f), 0xFF000000u, false);
    tbEnv::Update(dt);
    // A page that has slid out is done with.
    if (m_oldGrid && m_oldGrid->GetState() == UnlockGrid::kState_Finished) {
        m_oldGrid->Destroy();
        m_oldGrid = nullptr;
    }
    if (tbGameFlow::IsChangingState() || m_leaving) return;
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    bool fired[BattleHoldRepeat::kDirectionCount] = {};
    BattleHoldRepeat::ReadAll(controller, dt, m_holds, fired);
    if (controller && controller->ActionPressed("select") != 0.0f) {
        MenuSound::Play(m_sound, kUnlocksSoundToggle, MenuSound::kScene_Game);
        m_single = !m_single;
        if (m_grid) m_grid->Refresh(m_single);
        RefreshTexts();
    }
    if (m_pageCount >= 2) {
        if (fired[BattleHoldRepeat::kDown]) {
            TurnPage(1);
        } else if (fired[BattleHoldRepeat::kUp]) {
            TurnPage(-1);
        }
    }
    if (controller &&
        (Game::IsConfirmPressed(controller, false, false, false) || Game::IsCancelPressed(controller, false, false))) {
        m_leaving = true;
        if (m_inGame) {
            ControllerLight::SetColorAll(m_savedLight, ControllerLight::kPriority_Normal);
            MenuSound::Play(m_sound, kUnlocksSoundBack, MenuSound::kScene_Game);
        } else {
            const int32 next = tbGameFlow::GetPreviousState() == GAMESTATE_BATTLE_TITLE ? GAMESTATE_BATTLE_TITLE
                                                                                        : GAMESTATE_MENU_TITLE;
            tbGameFlow::ChangeState(next, kTransition_SidesOpen, kTransition_SidesClose);
        }
    }
    RefreshTexts();
}
