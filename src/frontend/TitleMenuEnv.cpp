#include "frontend/TitleMenuEnv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbMain.h"
#include "core/tbAssert.h"
#include "data/tbFileFault.h"
#include "framework/ControllerLight.h"
#include "framework/DataFaultNotice.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/InputConfig.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "frontend/FrontendMusic.h"
#include "frontend/LeadChannel.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "menus/MessagePrompt.h"
#include "menus/OptionsMenu.h"
#include "minigames/ChallengeTable.h"
#include "render/tbDisplaySettings.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "system/tbStore.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleUnlocks.h"

int32 g_lastTitleSelection = 5;

namespace {

constexpr uint32 kFooterColour = 0xFFC4C0BCu;
constexpr uint32 kDemoEntryColour = 0xFF848078u;
constexpr uint32 kVersusLight = 0xFFFCC038u;
constexpr int32 kTitleMenuEnvDemoModeFlag = 233;
constexpr int32 kDemoType_KingCampaign = 5;
constexpr int32 kDemoType_KingDemo = 6;
constexpr int32 kTitleMenuEnvDemoType_Versus = 7;
constexpr const char* kTitleMenuEnvFont = "fonts/pressStart_8.fnt";
constexpr const char* kVersion = "Ver. 4.1";
constexpr const char* kCursorSequence = "gorvinCursor";
constexpr const char* kTitleMenuEnvArrowBundle = "menus/cursors.anb";
constexpr const char* kArrowSequence = "arrow_dialogue";
constexpr f32 kStep60 = 1.0f / 60.0f;
constexpr f32 kBlinkTime = 0.1333f;
constexpr f32 kNoticeOpenDelay = 0.4f;
constexpr const char* kPresenceKey = "steam_display";

// Sound events.
constexpr int32 kSound_TitleMusic = 52;
constexpr int32 kSound_VictoryJingle = 70;
constexpr int32 kTitleMenuEnvSound_CursorMove = 72;
constexpr int32 kSound_StartGame = 73;
constexpr int32 kTitleMenuEnvSound_Forward = 78;
constexpr int32 kSound_LogoMove = 80;
constexpr int32 kSound_FlightBolt = 125;
constexpr int32 kSound_FlightCrash = 151;
constexpr int32 kSound_CodeDone = 257;
constexpr int32 kSound_FlightBlock = 380;
constexpr int32 kSound_FlightSlide = 386;
constexpr int32 kSound_FlightHome = 394;

// Raw keys of the engine's key table.
constexpr int32 kKey_Escape = 5;
constexpr int32 kKey_Backquote = 43;
constexpr int32 kKey_Delete = 70;
constexpr uint32 kButton_Back = 15;
constexpr f32 kResetHold = 5.0f;
constexpr f32 kToggleHold = 3.0f;

// Versus flight of the cursor.
constexpr f32 kFlightShakeFrom = 0.15f;
constexpr f32 kFlightShakeTo = 0.4f;
constexpr f32 kFlightImpact = 0.6333f;
constexpr f32 kFlightRunFrom = 0.7f;
constexpr f32 kFlightLeave = 0.8667f;
constexpr f32 kFlightSpeed = 72.0f;
constexpr f32 kTitleMenuEnvRunSpeed = 32.0f;

// Logo change.
constexpr f32 kLogoKeyWindow = 3.0f;
constexpr f32 kLogoKeyHold = 1.5f;
constexpr f32 kLogoSlide = 38.0f;
constexpr uint32 kCurve_SlideOut = 16;
constexpr uint32 kCurve_SlideIn = 17;

/// Sequences of the title bundle: the seven logos, the five medals, the four heads.
constexpr const char* kTitleAnimNames[] = {"title_Hoardstone",
                                           "title_Hoardstone",
                                           "title_gorvin",
                                           "title_devove",
                                           "title_devedid",
                                           "title_zova",
                                           "title",
                                           "medalGorvinRuzeze",
                                           "medalRidizoZedove",
                                           "medalDaveravEruzar",
                                           "medalDoroDoduzu",
                                           "medalClashmoor",
                                           "headGorvinRuzeze",
                                           "headRidizoZedove",
                                           "headDaveravEruzar",
                                           "headDoroDoduzu"};
constexpr int32 kFirstMedalAnim = 7;
constexpr int32 kFirstHeadAnim = 12;
static_assert(TB_ARRAY_SIZE(kTitleAnimNames) == 16, "seven logos, five medals, four heads");

struct HeadPlace {
    f32 x, y;
};
constexpr HeadPlace kHeadPositions[TitleMenuEnv::kHeadCount] = {
    {13.6f, -5.6f}, {-15.2f, -5.6f}, {16.0f, 1.6f}, {-16.0f, 2.4f}};

constexpr const char* kUnlockCode[TitleMenuEnv::kUnlockCodeLength] = {"up",    "up",   "down",  "down", "left",
                                                                      "right", "left", "right", "up"};
constexpr const char* kTitleMenuEnvDirections[] = {"up", "down", "left", "right"};
constexpr const char* kMenuDirections[] = {"upMenu", "downMenu", "leftMenu", "rightMenu"};

/// The first campaign, the alchemist's, the reaper's and the king's, as the title treats them.
struct CampaignRow {
    bool (*present)();
    uint64 challengeUnlockBit;  ///< bit of uChallengeUnlocked the unlock code sets (0 none)
};
constexpr CampaignRow kTitleMenuEnvCampaigns[4] = {
    {&Game::HasCampaignGorvin, kChallengeUnlock_Gorvin},
    {&Game::HasCampaignDevove, 0},
    {&Game::HasCampaignDevedid, 0},
    {&Game::HasCampaignZova, kChallengeUnlock_Zova},
};

bool s_storeNoticeShown = false;
bool s_cloudNoticeShown = false;

bool TitleMenuEnvIsCollection() { return !Game::IsSingleCampaignEdition() && !Game::IsVersusEdition(); }

bool CampaignCleared(int32 c) { return (g_saveRecord.uCampaignsCleared & (1u << c)) != 0; }

int32 TitleMenuEnvLanguage() { return tbPlatform::GetInstance().GetLanguage(); }

f32 RenderHalfWidth() {
    int32 w = 400, h = 240;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&w, &h);
    return 0.5f * f32(w) * 0.1f;
}

f32 RenderHalfHeight() {
    int32 w = 400, h = 240;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&w, &h);
    return 0.5f * f32(h) * 0.1f;
}

tbVector3 TitleMenuEnvScreenOffset() {
    tbVector3 offset;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset;
}

bool SoundGroupsLoaded() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    return !sound.IsInitialised() || sound.AreAllGroupsLoaded();
}

tbAnimComponent* MakeAnim(const char* bundle, const char* sequence, int32 loops, f32 speed) {
    tbAnimComponent* anim = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(anim, bundle) && sequence) anim->PlaySequence(sequence, loops, speed, true);
    return anim;
}

/// A bundle of other contents in the title bundle's place loads whole but holds none of the
/// title's pictures: the title goes on without them, and the log names the file once.
void CheckTitleBundle(const tbAnimComponent* anim) {
    if (!anim->GetBundle()) return;  // a missing or unreadable bundle was told by its loader
    const char* missing = anim->HasSequence(kCursorSequence) ? nullptr : kCursorSequence;
    for (size_t i = size_t(kFirstMedalAnim); !missing && i < TB_ARRAY_SIZE(kTitleAnimNames); ++i) {
        if (!anim->HasSequence(kTitleAnimNames[i])) missing = kTitleAnimNames[i];
    }
    if (missing) {
        tbFileFault::Report(TitleMenuEnv::kBundle, "is not the title's bundle: it has no sequence \"%s\"", missing);
    }
}

bool DirectionPressed(const tbController* controller, int32 index) {
    return controller->ActionPressed(kTitleMenuEnvDirections[index]) != 0.0f ||
           controller->ActionPressed(kMenuDirections[index]) != 0.0f;
}

}  // namespace

constexpr uint32 TitleMenuEnv::kViewedChallenge[4];
constexpr uint32 TitleMenuEnv::kViewedNewGamePlus[4];
constexpr uint32 TitleMenuEnv::kViewedSoundTest[4];

void TitleMenuEnv::RestoreDefaultOptions() {
    SetSaveDefaults(g_saveRecord, true);
    g_saveManager.GetInputConfig().bValid = 0;
    g_saveManager.ApplyInputConfigAll();
    if (tbRenderDevice::Exists()) {
        tbRenderDevice* device = tbRenderDevice::GetInstance();
        device->SetGamma(tbDisplaySettings::kDefaultGamma);
        device->SetMultiplier(tbDisplaySettings::kDefaultMultiplier);
        device->SetVsync(true);
    }
}

TitleMenuEnv::TitleMenuEnv() { AddComponent(&m_sounds, false); }

TitleMenuEnv::~TitleMenuEnv() {
    const bool keepMusic = m_demoMode && tbGameFlow::GetNextState() == GAMESTATE_MENU_CHARACTER_SELECT;
    if (!keepMusic) FrontendMusic::StopAll();
    tbRenderPass::SetScreenClearColor(kBlack);
    RemoveComponent(&m_sounds);
}

void TitleMenuEnv::ResetRunNotices() {
    s_storeNoticeShown = false;
    s_cloudNoticeShown = false;
}

const char* TitleMenuEnv::GetUnlockCodeStep(int32 step) {
    return (step >= 0 && step < kUnlockCodeLength) ? kUnlockCode[step] : nullptr;
}

const tbController* TitleMenuEnv::PlayerOne() const { return tbInput::GetControllerForPlayer(0); }

void TitleMenuEnv::Play(int32 event) {
    m_soundLog.push_back(event);
    MenuSound::Play(m_sounds, event, MenuSound::kScene_Game);
}

// ---- campaign checks -----------------------------------------------------------------------

bool TitleMenuEnv::AreChallengesCleared(int32 campaign) {
    return campaign >= 0 && campaign < 4 && ChallengeTable::AllClearedForHero(campaign);
}

bool TitleMenuEnv::IsCollectionLogoUnlocked() { return (g_saveRecord.uMessagePromptsViewed & kViewed_AllCleared) != 0; }

bool TitleMenuEnv::AreAllCampaignsCleared() {
    for (int32 c = 0; c < 4; ++c) {
        if (kTitleMenuEnvCampaigns[c].present() && !CampaignCleared(c)) return false;
    }
    return true;
}

uint32 TitleMenuEnv::SetMenuModeForEdition() {
    if (Game::HasCampaignGorvin()) return 1;
    if (Game::HasCampaignDevove()) return 2;
    if (Game::HasCampaignDevedid()) return 3;
    if (Game::HasCampaignZova()) return 4;
    return 1;
}

int32 TitleMenuEnv::NextLogoIndex(int32 index, int32 direction, bool logo0Unlocked) {
    int32 candidate = index + (direction < 0 ? -1 : 1);
    if (candidate < 0) candidate = kTitleLogoCount - 1;
    if (candidate > kTitleLogoCount - 1) candidate = logo0Unlocked ? 0 : 1;
    if (candidate == 0 && !logo0Unlocked) candidate = direction < 0 ? kTitleLogoCount - 1 : 1;
    return candidate;
}

// ---- update --------------------------------------------------------------------------------

void TitleMenuEnv::Update(float dt) {
    if (m_state == kState_WaitSounds) {
        // One look per update: a group that never loads must not hold the whole window still.
        if (m_initNext || SoundGroupsLoaded() || tbMain::IsQuitRequested()) {
            Init();
        } else {
            m_soundWait += dt;
            if (m_soundWait > kSoundWaitReport && !m_soundWaitReported) {
                m_soundWaitReported = true;
                tbLog("TitleMenuEnv: sound groups still loading after %.0f s; the title waits for them\n",
                      kSoundWaitReport);
            }
            if (SoundGroupsLoaded()) m_initNext = true;
        }
    } else if (m_state == kState_Menu) {
        UpdateMenuState(dt);
    } else if (m_state == kState_LogoChange) {
        UpdateLogoChange(dt);
    } else if (m_state == kState_LeavingAfterCode) {
        m_timer += dt;
        if (m_timer > 1.0f && !tbGameFlow::IsChangingState())
            tbGameFlow::ChangeState(GAMESTATE_MENU_SPLASH, kTransition_BoxOpen, kTransition_BoxClose);
    }
    // The sparkles twinkle on the logo, which steps aside while the options are open.
    if (m_initDone && !m_pOptionsMenu) UpdateSparkles(dt);
    tbEnv::Update(dt);
    m_idleTime += dt;
    if (m_screenTime < 10.0f) m_screenTime += dt;
    const tbController* one = PlayerOne();
    if (one && one->GetKeyHeldTime(kKey_Backquote) == 0.0f) m_inputToggleHeld = false;
}

void TitleMenuEnv::Init() {
    m_initDone = true;
    m_demoMode = g_sessionManager.IsFlagSet(kTitleMenuEnvDemoModeFlag);
    g_sessionManager.Reset();
    if (!m_demoMode) g_saveManager.SetActiveSlot(0);
    PlayerUtil::SetupSinglePlayerSession();
    if (m_demoMode) StartDemoSession();
    if (TitleMenuEnvIsCollection()) tbStore::SetRichPresence(kPresenceKey, nullptr);
    m_state = kState_Menu;
    tbRenderPass::SetScreenClearColor(kBlack);
    if (g_lastTitleSelection == kEntry_Options) g_lastTitleSelection = kEntry_Start;
    if (TitleMenuEnvIsCollection()) AddLogoArrows();

    m_pMenu = new tbMenuManager(this);
    m_pMenu->SetVariant(MenuVariant());
    m_pMenu->SetRenderPass(&passMenu);
    m_pMenu->SetLayout(kLayout, kStrings);
    if (m_pMenu->GetLayout()) m_pMenu->LoadPage("base");
    if (tbMenuItem* footer = m_pMenu->FindItemByName("footer")) footer->SetTextColor(kFooterColour);
    AddVersionText();
    if (m_pMenu->GetLayout()) m_pMenu->LoadPage("menu");
    AddComponent(m_pMenu, true);
    if (!m_pMenu->FindItemById(kEntry_Start)) {
        // Without its pages the title has nothing to offer: the player is told which file
        // is at fault and leaves the game with Return.
        m_state = kState_DataFault;
        AddComponent(new DataFaultNotice(kLayout, DataFaultNotice::kWayOut_Quit), true);
        return;
    }

    m_cursorAnim = MakeAnim(kBundle, kCursorSequence, -1, 1.0f);
    CheckTitleBundle(m_cursorAnim);
    m_cursorAnim->SetFollowTarget(m_pMenu->GetRoot(), tbTransformFollowerComponent::kFollow_Position);
    m_cursorAnim->GetRenderObject().m_drawDepth = 5.0f;
    AddComponent(m_cursorAnim, true);
    OnTextsRefreshed();

    for (int32 i = 0; i < kSparkleCount; ++i) {
        m_sparkles[i] = MakeAnim(kSparkleBundle, nullptr, 1, 1.0f);
        m_sparkles[i]->SetAlpha(0.0f);
        m_sparkleWaits[i] = 1.5f + 2.0f * tbRandom::Float(1.0f);
        AddComponent(m_sparkles[i], true);
    }
    BuildMedalsAndHeads();

    if (tbMenuItem* logo = m_pMenu->FindItemById(kEntry_Logo)) m_logoAnim = logo->FindComponent<tbAnimComponent>();
    if (m_logoAnim) {
        MoveEntry(kEntry_Logo, tbVector3(0.0f, 0.0f, -0.5f));
        m_logoDepth = m_logoAnim->GetRenderObject().m_drawDepth;
    }
    m_logoIndex = int32(g_saveRecord.uGameTitleLogo);

    // Back from a page the title opened (the feats, the challenges), the cursor stands on the
    // entry the player left from, and moving it there makes no sound.
    m_arranging = true;
    ArrangeMenu();
    m_arranging = false;
    FrontendMusic::Play(kSound_TitleMusic);
    g_saveManager.ApplyInputConfigAll();
}

void TitleMenuEnv::StartDemoSession() {
    // Every demonstration starts from the defaults, keeps only the cheat it was started
    // with and never writes the player's data.
    const uint32 cheat = g_saveSlot.m_rCheatName;
    g_saveManager.ResetAll();
    g_saveManager.GetSlot(0).m_rCheatName = cheat;
    g_saveManager.SetActiveSlot(0);
    tbPlatform::GetInstance().SetSavingEnabled(false);
    g_saveRecord.uMessagePromptsViewed |= kViewed_Demo;
    g_saveRecord.uAchievementPopupAllowed = 0;
    g_saveRecord.uPauseOnLostFocus = 0;
    // The pads play with the default controls: each channel reloads the default map.
    g_saveManager.GetInputConfig().bValid = 0;
    g_saveManager.ApplyInputConfigAll();
}

void TitleMenuEnv::AddLogoArrows() {
    for (int32 i = 0; i < 2; ++i) {
        m_logoArrows[i] = MakeAnim(kTitleMenuEnvArrowBundle, kArrowSequence, -1, 1.0f);
        m_logoArrows[i]->SetPosition(tbVector3(i == 0 ? -13.6f : 13.6f, 5.6f, -4.0f));
        m_logoArrows[i]->SetAngle(i == 0 ? -kPi / 2.0f : kPi / 2.0f);
        m_logoArrows[i]->SetVisible(false);
        AddComponent(m_logoArrows[i], true);
    }
}

uint32 TitleMenuEnv::MenuVariant() const {
    if (m_demoMode) return 1;
    if (!TitleMenuEnvIsCollection()) return SetMenuModeForEdition();
    if ((g_saveRecord.uMessagePromptsViewed & kViewed_NewContent) == 0 && CampaignCleared(0) &&
        Game::HasCampaignZova()) {
        g_saveRecord.uLastCampaignTypePlayed = 3;
    }
    const uint32 last = g_saveRecord.uLastCampaignTypePlayed;
    return (last >= 1 && last <= 3) ? last + 1 : 1;
}

void TitleMenuEnv::AddVersionText() {
    m_versionText = new tbTextComponent();
    m_versionText->Init(
        tbTextDef(&passHud, kTitleMenuEnvFont).Content(kVersion).Colour(0xFF48A0FCu).Box(true, 20.0f, 0.0f).Align(2));
    m_versionText->SetPosition(tbVector3(9.2f, -11.2f, 2.0f));
    m_versionText->SetDepth(5.0f);
    m_versionText->SetVisible(false);
    AddComponent(m_versionText, true);
}

void TitleMenuEnv::BuildMedalsAndHeads() {
    for (int32 k = 0; k < kMedalCount; ++k) {
        m_medals[k] = MakeAnim(kBundle, kTitleAnimNames[kFirstMedalAnim + k], 1, 0.0f);
        m_medals[k]->SetVisible(false);
        AddComponent(m_medals[k], true);
    }
    PlaceMedals(false);
    for (int32 j = 0; j < kHeadCount; ++j) {
        m_heads[j] = MakeAnim(kBundle, kTitleAnimNames[kFirstHeadAnim + j], 1, 1.0f);
        m_heads[j]->SetVisible(false);
        m_heads[j]->SetPosition(tbVector3(kHeadPositions[j].x, kHeadPositions[j].y, 5.0f + 0.1f * f32(j)));
        m_heads[j]->GetRenderObject().m_drawDepth = j < 2 ? 6.0f : 10.0f;
        AddComponent(m_heads[j], true);
    }
}

void TitleMenuEnv::PlaceMedals(bool showByProgress) {
    const f32 w = RenderHalfWidth(), h = RenderHalfHeight(), y = TitleMenuEnvScreenOffset().y;
    const bool simplified = TitleMenuEnvLanguage() == kLanguage_ChineseSimplified;
    for (int32 k = 0; k < kMedalCount; ++k) {
        if (!m_medals[k]) continue;
        const f32 x = simplified ? w - 8.0f + 1.6f * f32(k) : 1.6f * f32(k) - w;
        m_medals[k]->SetPosition(tbVector3(x, y + h - 2.4f, -1.0f));
        if (!showByProgress) continue;
        if (k < 4) {
            const bool a = false;  // campaign achievements reach no store here; none counts as unlocked
            const bool c = AreChallengesCleared(k);
            m_medals[k]->SetVisible(a || c);
            m_medals[k]->SetFrame(a && c ? 2 : (a ? 0 : 1));
        } else {
            m_medals[k]->SetVisible(BattleUnlocks::AreAllFightersUnlocked());
        }
    }
}

// ---- menu arrangement ----------------------------------------------------------------------

tbTextComponent* TitleMenuEnv::EntryText(uint32 id) const {
    tbMenuItem* item = m_pMenu ? m_pMenu->FindItemById(id) : nullptr;
    return item ? item->FindComponent<tbTextComponent>() : nullptr;
}

void TitleMenuEnv::MoveEntry(uint32 id, const tbVector3& delta) {
    // The entry's text and animation follow its visual.
    if (m_pMenu) m_pMenu->MoveItemVisual(id, delta);
}

void TitleMenuEnv::SetEntryTextColour(uint32 id, uint32 colour) {
    if (tbMenuItem* item = m_pMenu ? m_pMenu->FindItemById(id) : nullptr) item->SetTextColor(colour);
}

void TitleMenuEnv::ArrangeMenu() {
    if (!m_pMenu) return;
    const int32 demoType = g_sessionManager.GetDemoType();
    const bool versusEdition = Game::IsVersusEdition();
    m_removedIds.clear();
    auto drop = [this](uint32 id, bool list) {
        if (!m_pMenu->FindItemById(id)) return;
        m_pMenu->RemoveAction(id, true);
        if (list) m_removedIds.push_back(id);
    };
    if (m_demoMode && demoType == kTitleMenuEnvDemoType_Versus) {
        tbMenuItem* start = m_pMenu->FindItemById(kEntry_Start);
        tbTextComponent* versusText = EntryText(kEntry_Versus);
        if (start && versusText) start->SetText(versusText->GetText());
        drop(kEntry_Versus, true);
    }
    if (m_demoMode) {
        drop(kEntry_Quit, false);
    } else if (g_saveRecord.uCampaignsCleared == 0 && !versusEdition) {
        drop(kEntry_Challenges, true);
    }
    if (!(TitleMenuEnvIsCollection() && (!m_demoMode || demoType == 0))) drop(kEntry_Versus, true);
    if (!m_demoMode && g_saveRecord.uCampaignsCleared == 0 && !BattleUnlocks::IsContentUnlockedForRun() &&
        !BattleUnlocks::IsUnlockMet(BattleUnlocks::kUnlock_SoundTest) && !versusEdition) {
        drop(kEntry_SoundTest, true);
    }
    if (!m_demoMode) PlaceMedals(true);
    drop(kEntry_Removed12, false);
    drop(kEntry_Removed13, false);
    drop(kEntry_FileTransfer, false);
    if (m_demoMode) {
        for (uint32 id = kEntry_Start; id <= kEntry_LastArranged; ++id) MoveEntry(id, tbVector3(0.0f, 0.0f, 0.4f));
        for (uint32 id = kEntry_Versus; id <= kEntry_LastArranged; ++id) SetEntryTextColour(id, kDemoEntryColour);
    }

    const int32 language = TitleMenuEnvLanguage();
    f32 entryOffset = 0.0f;
    if (language == kLanguage_ChineseSimplified) {
        entryOffset = 0.8f;
    } else if (language == kLanguage_ChineseTraditional || language == kLanguage_Korean) {
        entryOffset = 0.5f;
    }
    if (!m_removedIds.empty()) entryOffset -= 0.5f;
    const f32 step = (language == kLanguage_ChineseSimplified || language == kLanguage_Korean) ? -0.1f : 0.0f;
    m_entryOffset = entryOffset;
    tbVector3 logo = ApplyTitleLogo();
    int32 existing = 0;
    for (uint32 id = kEntry_Start; id <= kEntry_LastArranged; ++id) {
        if (std::find(m_removedIds.begin(), m_removedIds.end(), id) != m_removedIds.end()) logo.y += kRemovedEntryClose;
        if (!m_pMenu->FindItemById(id)) continue;
        MoveEntry(id, tbVector3(logo.x, logo.y + entryOffset + f32(existing) * step, logo.z));
        ++existing;
    }
    m_logoOffset = logo;
    if (m_arranging && m_pMenu->FindActionById(uint32(g_lastTitleSelection)))
        m_pMenu->SetSelection(uint32(g_lastTitleSelection), true, false);
    m_pMenu->UpdateCursorTarget();

    bool allowed = false;
    for (int32 c = 0; c < 4; ++c) {
        if (kTitleMenuEnvCampaigns[c].present() && !CampaignCleared(c)) allowed = true;
    }
    for (const CampaignRow& row : kTitleMenuEnvCampaigns) {
        const uint64 bit = row.challengeUnlockBit;
        if (bit && row.present() && (g_saveRecord.uChallengeUnlocked & bit) == 0) allowed = true;
    }
    m_unlockCodeAllowed = allowed && !m_demoMode;
}

tbVector3 TitleMenuEnv::ApplyTitleLogo() {
    tbVector3 offset;
    if (!TitleMenuEnvIsCollection()) {
        const uint32 last = g_saveRecord.uLastCampaignTypePlayed;
        const char* name = nullptr;
        if (last == 1 && Game::HasCampaignDevove()) {
            name = "title_devove";
        } else if (last == 2 && Game::HasCampaignDevedid()) {
            name = "title_devedid";
        } else if (last == 3 && Game::HasCampaignZova()) {
            name = "title_zova";
        } else if (Game::HasCampaignGorvin()) {
            name = "title_gorvin";
            if (g_saveRecord.uCampaignsCleared == 0) offset.y = 0.4f;
        }
        if (name) ObjectUtil::PlayAnimLocalized(m_logoAnim, name, -1, 1.0f, true);
    } else {
        m_logoIndex = int32(g_saveRecord.uGameTitleLogo);
        if (m_demoMode) {
            const int32 demoType = g_sessionManager.GetDemoType();
            if (demoType == 3 || demoType == 4) {
                m_logoIndex = demoType;
            } else if (demoType == 5 || demoType == 6) {
                m_logoIndex = 5;
            } else if (demoType == 1 || demoType == 2) {
                m_logoIndex = 2;
            } else {
                m_logoIndex = 1;
            }
        }
        const bool unlocked = IsCollectionLogoUnlocked();
        if (m_logoIndex < 0 || m_logoIndex > kTitleLogoCount - 1 || (m_logoIndex == 0 && !unlocked)) {
            m_logoIndex = unlocked ? 0 : 1;
        }
        ObjectUtil::PlayAnimLocalized(m_logoAnim, kTitleAnimNames[m_logoIndex], -1, 1.0f, true);
        offset.y = 0.2f;
        for (tbAnimComponent* head : m_heads) {
            if (head) head->SetVisible(m_logoIndex == 0);
        }
    }
    if (Game::IsVersusEdition()) ObjectUtil::PlayAnimLocalized(m_logoAnim, "title_battle", -1, 1.0f, true);
    return offset;
}

void TitleMenuEnv::SetMenuVisualsVisible(bool show) {
    if (m_pMenu) {
        for (uint32 id = kEntry_Start; id <= kEntry_LastArranged; ++id) {
            if (tbTextComponent* text = EntryText(id)) text->SetVisible(show);
        }
    }
    if (m_cursorAnim) m_cursorAnim->SetVisible(show);
}

// ---- implementor ---------------------------------------------------------------------------

bool TitleMenuEnv::IsInputEnabled() const { return !m_pMessagePrompt && m_noticeStep >= kNoticeStep_Done; }

bool TitleMenuEnv::CanChangeSelection(uint32 currentId, uint32 newId) {
    (void)currentId;
    if (m_demoMode && newId != kEntry_Start) return false;
    if (m_pMessagePrompt || m_state == kState_LeavingAfterCode) return false;
    if (m_noticeStep >= kNoticeStep_Done || m_arranging) return !m_itemChosen;
    return false;
}

void TitleMenuEnv::OnSelectionChanged(uint32 newId) {
    (void)newId;
    if (m_silentSelectionChanges > 0) {
        --m_silentSelectionChanges;
        return;
    }
    if (m_arranging) return;
    m_logoKeyPresses = 0;
    m_logoKeyHoldTime = 0.0f;
    Play(kTitleMenuEnvSound_CursorMove);
}

void TitleMenuEnv::OnTextsRefreshed() {
    if (!m_cursorAnim) return;
    const int32 language = TitleMenuEnvLanguage();
    f32 y = -0.3f;
    if (language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional) {
        y = -0.8f;
    } else if (language == kLanguage_JapaneseKanji || language == kLanguage_Korean) {
        y = -0.5f;
    }
    m_cursorAnim->SetOffset(tbVector3(-1.7f, y, -0.1f));
}

void TitleMenuEnv::OnSelectAction(uint32 id) {
    if (m_pMessagePrompt || m_noticeStep < kNoticeStep_Done || m_screenTime < kMinScreenTime || m_itemChosen) return;
    m_timer = 0.0f;
    m_chosenTime = 0.0f;
    m_itemChosen = true;
    m_chosenHandled = false;
    m_chosenId = id;
    g_sessionManager.ClearCheckpoint();
    g_sessionManager.SetFlagsActive(false);
    g_lastTitleSelection = int32(id);
    if (id == kEntry_Start) {
        FrontendMusic::Stop(kSound_TitleMusic);
        Play(kSound_StartGame);
    } else if ((id >= kEntry_Versus && id <= kEntry_Achievements) || id == kEntry_FileTransfer) {
        FrontendMusic::Stop(kSound_TitleMusic);
        Play(kTitleMenuEnvSound_Forward);
    } else if (id == kEntry_Options || id == kEntry_Quit) {
        Play(kTitleMenuEnvSound_Forward);
    }
    if (id == kEntry_Versus) LeadChannel::BindPlayerOne();
}

// ---- state 6 -------------------------------------------------------------------------------

void TitleMenuEnv::UpdateMenuState(float dt) {
    if (m_pOptionsMenu) {
        UpdateOptions(dt);
    } else if (m_itemChosen) {
        m_chosenTime += dt;
        UpdateChosen(dt);
    } else if (m_idleTime > kIdleTimeout && !tbGameFlow::IsChangingState()) {
        tbGameFlow::ChangeState(GAMESTATE_MENU_SPLASH, kTransition_BoxOpen, kTransition_BoxClose);
    }
    UpdateLogoKeys(dt);

    if (m_pMessagePrompt && m_pMessagePrompt->IsFinished()) DeleteNotice();
    // Another call only after one that moved on: a step that waits for a free state change
    // would otherwise be asked again and again within this update.
    while (!m_pMessagePrompt && m_noticeStep < kNoticeStep_Done) {
        if (!UpdateNotices()) break;
    }
    if (m_pMessagePrompt && !m_noticeDelaySet) {
        m_pMessagePrompt->SetOpenDelay(kNoticeOpenDelay);
        m_noticeDelaySet = true;
    }

    if (m_noticeStep >= kNoticeStep_Done && !m_pMessagePrompt && !m_pOptionsMenu) UpdateHiddenKeys(dt);
    if (m_state == kState_Menu && m_unlockCodeAllowed && !m_itemChosen && UpdateUnlockCode(PlayerOne())) {
        FrontendMusic::Stop(kSound_TitleMusic);
        Play(kSound_CodeDone);
        m_timer = 0.0f;
        m_state = kState_LeavingAfterCode;
        for (int32 c = 0; c < 4; ++c) {
            if (!kTitleMenuEnvCampaigns[c].present()) continue;
            g_saveRecord.uCampaignsCleared |= 1u << c;
            g_saveRecord.uMessagePromptsViewed |= kViewedNewGamePlus[c];
            g_saveRecord.uChallengeUnlocked |= kTitleMenuEnvCampaigns[c].challengeUnlockBit;
        }
        if (TitleMenuEnvIsCollection()) {
            g_saveRecord.uMessagePromptsViewed |= kViewed_AllCleared;
            g_saveRecord.uGameTitleLogo = 0;
        }
    }
}

void TitleMenuEnv::StartOptions() {
    m_pOptionsMenu = new OptionsMenu(true, -1, 0);
    // Told of a language change while it is open.
    m_pOptionsMenu->SetTitleMenu(this);
    if (m_cursorAnim) m_cursorAnim->SetSpeed(0.0f);
    // The logo stands in front of the menus: over the options' pages it would cover their texts.
    if (m_logoAnim) m_logoAnim->SetVisible(false);
    for (int32 i = 0; i < kSparkleCount; ++i) RestartSparkle(i);
    AddComponent(m_pOptionsMenu, true);
    m_optionsTimer = 0.25f;
    m_optionsLanguage = TitleMenuEnvLanguage();
}

void TitleMenuEnv::UpdateOptions(float dt) {
    if (m_pOptionsMenu->IsIdle()) {
        if (m_cursorAnim) m_cursorAnim->SetSpeed(1.0f);
        if (m_logoAnim) m_logoAnim->SetVisible(true);
        m_itemChosen = false;
        m_idleTime = 0.0f;
        m_chosenTime = 0.0f;
        RemoveComponent(m_pOptionsMenu);
        delete m_pOptionsMenu;
        m_pOptionsMenu = nullptr;
        g_saveManager.Save(false);
        g_saveManager.SaveInput();
        return;
    }
    const bool cursorShown = m_cursorAnim && m_cursorAnim->IsVisible();
    if (m_pOptionsMenu->IsClosing() && !cursorShown) {
        if (m_optionsTimer <= 0.0f) m_optionsTimer = 0.05f;
        m_optionsTimer -= dt;
        if (m_optionsTimer <= 0.0f) {
            if (m_optionsLanguage != TitleMenuEnvLanguage()) {
                m_pMenu->RemovePage("menu");
                m_pMenu->RefreshTexts();
                m_silentSelectionChanges = 2;
                m_pMenu->LoadPage("menu");
                m_arranging = true;
                ArrangeMenu();
                m_arranging = false;
                m_silentSelectionChanges = 1;
                m_itemChosen = false;
                m_pMenu->SetSelection(kEntry_Options, true, false);
                m_itemChosen = true;
                m_optionsLanguage = TitleMenuEnvLanguage();
            }
            SetMenuVisualsVisible(true);
            if (m_versionText) m_versionText->SetVisible(false);
        }
    } else if (m_pOptionsMenu->IsOpening() && cursorShown) {
        m_optionsTimer -= dt;
        if (m_optionsTimer <= 0.0f) {
            SetMenuVisualsVisible(false);
            if (m_versionText) m_versionText->SetVisible(true);
        }
    }
    if (!m_pOptionsMenu->IsClosing()) m_optionsLanguage = TitleMenuEnvLanguage();
}

void TitleMenuEnv::BlinkChosen(float dt) {
    m_timer -= dt;
    if (m_timer > 0.0f) return;
    m_timer = kBlinkTime;
    if (tbTextComponent* text = EntryText(m_chosenId)) text->SetVisible(!text->IsVisible());
}

void TitleMenuEnv::UpdateChosen(float dt) {
    switch (m_chosenId) {
        case kEntry_Challenges:
        case kEntry_SoundTest:
        case kEntry_Achievements:
        case kEntry_FileTransfer: {
            if (m_chosenHandled || tbGameFlow::IsChangingState()) return;
            constexpr int32 kTargets[] = {GAMESTATE_MENU_CHALLENGE, GAMESTATE_MENU_SOUNDTEST,
                                          GAMESTATE_MENU_ACHIEVEMENTS};
            const int32 target = m_chosenId == kEntry_FileTransfer ? GAMESTATE_MENU_FILE_TRANSFER
                                                                   : kTargets[m_chosenId - kEntry_Challenges];
            tbGameFlow::ChangeState(target, kTransition_SidesOpen, kTransition_SidesClose);
            m_chosenHandled = true;
            return;
        }
        case kEntry_Options:
            if (!m_chosenHandled) {
                m_chosenHandled = true;
                StartOptions();
            }
            return;
        case kEntry_Versus: UpdateVersusFlight(dt); return;
        default: UpdateLeaving(dt); return;
    }
}

void TitleMenuEnv::UpdateVersusFlight(float dt) {
    if (!m_cursorAnim) return;
    if (!m_chosenHandled) {
        m_chosenHandled = true;
        m_cursorRest = m_cursorAnim->GetOffset();
        m_cursorAnim->SetFrame(0);
        m_cursorAnim->SetSpeed(0.0f);
        m_cursorTween.Start(kCurve_SlideIn, 0.15f);
        Play(kSound_FlightSlide);
        Play(kSound_FlightHome);
    }
    const f32 before = m_chosenTime - dt;
    if (before < kFlightImpact && m_chosenTime >= kFlightImpact) {
        Play(kSound_FlightBlock);
        Play(kSound_FlightCrash);
        Play(kSound_FlightBolt);
    }
    if (m_chosenTime >= kFlightRunFrom) m_cursorRest.x += kFlightSpeed * dt;
    m_cursorTween.Update(dt);
    tbVector3 offset = m_cursorAnim->GetOffset();
    offset.x = m_cursorRest.x - 2.4f * m_cursorTween.m_value;
    if (m_chosenTime > kFlightShakeFrom && m_chosenTime < kFlightShakeTo && (int32(m_chosenTime / kStep60) % 2) == 0) {
        offset.y = offset.y > m_cursorRest.y ? m_cursorRest.y - 0.1f : m_cursorRest.y + 0.1f;
    }
    m_cursorAnim->SetOffset(offset);
    BlinkChosen(dt);
    if (m_chosenTime >= kFlightLeave && !tbGameFlow::IsChangingState() && !m_flightSoundsPlayed) {
        m_flightSoundsPlayed = true;
        tbGameFlow::ChangeState(GAMESTATE_BATTLE_TITLE, kTransition_CurtainOpen, kTransition_GoldSweep, -1.0f, -1.0f,
                                0.2333f);
        ControllerLight::SetColorAll(kVersusLight, ControllerLight::kPriority_Normal);
    }
}

void TitleMenuEnv::UpdateLeaving(float dt) {
    if (m_cursorAnim) {
        m_cursorAnim->SetSpeed(0.0f);
        tbVector3 offset = m_cursorAnim->GetOffset();
        offset.x += kTitleMenuEnvRunSpeed * dt;
        m_cursorAnim->SetOffset(offset);
    }
    BlinkChosen(dt);
    if (m_chosenTime < kLeaveTime || m_chosenHandled || tbGameFlow::IsChangingState()) return;
    m_chosenHandled = true;
    if (m_chosenId == kEntry_Quit) {
        tbMain::RequestQuit();
        return;
    }
    if (m_chosenId != kEntry_Start) {
        tbGameFlow::ChangeState(GAMESTATE_MENU_SPLASH, kTransition_BoxOpen, kTransition_BoxClose);
        return;
    }
    const int32 demoType = g_sessionManager.GetDemoType();
    if (m_demoMode && demoType == kTitleMenuEnvDemoType_Versus) {
        tbGameFlow::ChangeState(GAMESTATE_BATTLE_SETUP, kTransition_SidesOpen, kTransition_SidesClose);
    } else if (m_demoMode && demoType == kDemoType_KingDemo) {
        g_saveSlot.uPlayerType = 3;
        g_saveRecord.uLastCampaignTypePlayed = 3;
        g_sessionManager.SetPlayersHero();
        tbGameFlow::ChangeState(GAMESTATE_ZVK_WORLD1_CARD_1, kTransition_SidesOpen, kTransition_SidesClose);
    } else if (m_demoMode) {
        tbGameFlow::ChangeState(GAMESTATE_MENU_CHARACTER_SELECT, kTransition_SidesOpen, kTransition_SidesClose);
    } else if (Game::IsVersusEdition()) {
        tbGameFlow::ChangeState(GAMESTATE_BATTLE_SETUP, kTransition_SidesOpen, kTransition_SidesClose);
    } else {
        tbGameFlow::ChangeState(GAMESTATE_MENU_FILE_SELECT, kTransition_SidesOpen, kTransition_SidesClose);
    }
}

// ---- notices -------------------------------------------------------------------------------

void TitleMenuEnv::ShowNotice(uint32 bits, int32 kind) {
    TB_ASSERT(m_pMessagePrompt == nullptr, "m_pMessagePrompt == NULL");
    if (m_pMessagePrompt) return;
    g_saveRecord.uMessagePromptsViewed |= bits;
    m_pMessagePrompt = new MessagePrompt(0.0f, 0.0f, 0.0f, kind, nullptr);
    AddComponent(m_pMessagePrompt, true);
}

void TitleMenuEnv::DeleteNotice() {
    if (!m_pMessagePrompt) return;
    RemoveComponent(m_pMessagePrompt);
    delete m_pMessagePrompt;
    m_pMessagePrompt = nullptr;
}

bool TitleMenuEnv::UpdateNotices() {
    uint32& viewed = g_saveRecord.uMessagePromptsViewed;
    switch (m_noticeStep) {
        case kNoticeStep_Store:
            ShowStoreNotice();
            m_noticeStep = kNoticeStep_NewContent;
            return true;
        case kNoticeStep_NewContent: ShowNewContentNotice(viewed); return true;
        case kNoticeStep_FirstCampaign:
        case kNoticeStep_FirstCampaign + 1:
        case kNoticeStep_FirstCampaign + 2:
        case kNoticeStep_FirstCampaign + 3: ShowCampaignNotice(viewed); return true;
        case kNoticeStep_FifthSoundTest:
            if (BattleUnlocks::IsUnlockMet(BattleUnlocks::kUnlock_SoundTest) && TitleMenuEnvIsCollection() &&
                !BattleUnlocks::IsContentUnlockedForRun() && (viewed & kViewed_FifthSoundTest) == 0) {
                ShowNotice(kViewed_FifthSoundTest, kNotice_FifthSoundTest);
            } else {
                m_noticeStep = kNoticeStep_AllCleared;
            }
            return true;
        case kNoticeStep_AllCleared: return ShowAllClearedNotice(viewed);
        case kNoticeStep_Save:
            if (m_noticeDelaySet) g_saveManager.Save(false);
            m_noticeStep = kNoticeStep_Done;
            return true;
        default: return false;
    }
}

void TitleMenuEnv::ShowStoreNotice() {
    // Our store never runs, so the second notice is never due; each shows once a run.
    if (!tbStore::IsRunning()) {
        if (!s_storeNoticeShown) {
            s_storeNoticeShown = true;
            ShowNotice(0, kNotice_NoStore);
            // The first notice of the run opens once the screen has faded in.
            if (m_pMessagePrompt) m_pMessagePrompt->SetWaitForTransition(true);
        }
    } else if (!tbPlatform::GetInstance().IsCloudStorageUsable() && !s_cloudNoticeShown) {
        s_cloudNoticeShown = true;
        ShowNotice(0, kNotice_NoCloudSave);
    }
}

// The collection's new content is told once: the king's campaign where it has one, then versus.
void TitleMenuEnv::ShowNewContentNotice(uint32& viewed) {
    if ((viewed & kViewed_NewContent) != 0 || !TitleMenuEnvIsCollection()) {
        m_noticeStep = kNoticeStep_FirstCampaign;
        return;
    }
    const int32 sub = m_noticeSubStep++;
    if (sub == 0) {
        if (Game::HasCampaignZova()) ShowNotice(0, kNotice_NewKingCampaign);
    } else if (sub == 1) {
        ShowNotice(0, kNotice_NewVersus);
    } else {
        viewed |= kViewed_NewContent;
        m_noticeStep = kNoticeStep_FirstCampaign;
    }
}

// A cleared campaign tells of its new game plus, its challenge and its sound test, one a step
// until each is viewed; then the next campaign's step comes.
void TitleMenuEnv::ShowCampaignNotice(const uint32 viewed) {
    const int32 c = m_noticeStep - kNoticeStep_FirstCampaign;
    if (kTitleMenuEnvCampaigns[c].present() && CampaignCleared(c)) {
        const uint32 pairs[3][2] = {{kViewedNewGamePlus[c], uint32(kNotice_NewGamePlus + c)},
                                    {kViewedChallenge[c], uint32(kNotice_Challenge + c)},
                                    {kViewedSoundTest[c], uint32(kNotice_SoundTest + c)}};
        for (const auto& pair : pairs) {
            if ((viewed & pair[0]) == 0) {
                ShowNotice(pair[0], int32(pair[1]));
                return;
            }
        }
    }
    ++m_noticeStep;
}

// Every campaign cleared, the jingle plays over the notice, and after it the screen goes to the
// complete message; false while a screen change already runs.
bool TitleMenuEnv::ShowAllClearedNotice(const uint32 viewed) {
    if (m_allClearNoticeShown) {
        if (tbGameFlow::IsChangingState()) return false;
        tbGameFlow::ChangeState(GAMESTATE_MENU_COMPLETE_MESSAGE, kTransition_BarsOpen, kTransition_SidesClose, 1.0f,
                                3.0f, 2.0f);
        g_saveRecord.uGameTitleLogo = 0;
        m_noticeStep = kNoticeStep_Save;
        return true;
    }
    if ((viewed & kViewed_AllCleared) != 0 || !TitleMenuEnvIsCollection() || !AreAllCampaignsCleared()) {
        m_noticeStep = kNoticeStep_Save;
        return true;
    }
    ShowNotice(kViewed_AllCleared, kNotice_AllCleared);
    FrontendMusic::Stop(kSound_TitleMusic);
    FrontendMusic::Play(kSound_VictoryJingle);
    m_allClearNoticeShown = true;
    return true;
}

// ---- hidden keys and the unlock code -------------------------------------------------------

void TitleMenuEnv::UpdateHiddenKeys(float dt) {
    (void)dt;
    const tbController* one = PlayerOne();
    if (!one) return;
    if (!m_hiddenKeyUsed) {
        const bool reset = one->GetKeyHeldTime(kKey_Delete) > kResetHold ||
                           (m_demoMode && one->ActionHeldTime("select") > kResetHold) ||
                           (one->GetButtonHeld(kButton_Back) > kResetHold && m_logoKeyPresses != 3);
        if (reset) {
            m_hiddenKeyUsed = true;
            if (m_demoMode) {
                if (one->ActionHeldTime("buttonL") > 0.0f) {
                    tbGameFlow::ChangeState(GAMESTATE_MENU_DEMOSELECT, kTransition_SidesOpen, kTransition_SidesClose);
                } else if (g_sessionManager.GetDemoType() != kDemoType_KingDemo) {
                    // Each visit shows the other stage's table.
                    g_sessionManager.SetHighScoreCategory(g_sessionManager.GetHighScoreCategory() == 0 ? 1 : 0);
                    if (g_sessionManager.GetDemoType() == kDemoType_KingCampaign) g_saveSlot.uPlayerType = 3;
                    tbGameFlow::ChangeState(GAMESTATE_MENU_HIGHSCORE, kTransition_SidesOpen, kTransition_SidesClose);
                }
            } else {
                RestoreDefaultOptions();
                tbSoundManager& sound = tbSoundManager::GetInstance();
                if (sound.IsInitialised() && sound.GetSceneCount() > 2) {
                    sound.GetScene(0)->SetVolume(g_saveRecord.fVolumeSfx);
                    sound.GetScene(1)->SetVolume(g_saveRecord.fVolumeSfx);
                    sound.GetScene(2)->SetVolume(g_saveRecord.fVolumeMusic);
                }
                ShowNotice(0, kNotice_OptionsReset);
                g_saveManager.GetInputConfig().bValidKeyboard = 0;
                g_saveManager.SaveInput();
            }
            return;
        }
    }
    if (!m_inputToggleHeld && one->GetKeyHeldTime(kKey_Backquote) > kToggleHold) {
        m_inputToggleHeld = true;
        InputConfig& config = g_saveManager.GetInputConfig();
        const bool enabled = config.bControllerEnabled == 0;
        config.bControllerEnabled = enabled ? 1 : 0;
        if (tbInput::Exists()) {
            for (int32 channel = 0; channel < TB_CONTROLLERS_MAX; ++channel)
                tbInput::GetController(channel)->SetEnabled(enabled);
        }
        g_saveManager.SaveInput();
        ShowNotice(0, enabled ? kNotice_ControllerOn : kNotice_ControllerOff);
        return;
    }
    if (one->GetKeyDown(kKey_Escape) != 0.0f) tbMain::RequestQuit();
}

bool TitleMenuEnv::UpdateUnlockCode(const tbController* controller) {
    if (!controller || controller->ActionHeldTime(Game::GetCancelButtonName()) <= 0.0f) {
        const bool entered = m_unlockCodeStep == kUnlockCodeLength;
        m_unlockCodeStep = 0;
        return entered;
    }
    if (m_unlockCodeStep < kUnlockCodeLength) {
        const char* expected = kUnlockCode[m_unlockCodeStep];
        int32 expectedIndex = 0;
        for (int32 i = 0; i < 4; ++i) {
            if (kTitleMenuEnvDirections[i][0] == expected[0] && kTitleMenuEnvDirections[i][1] == expected[1])
                expectedIndex = i;
        }
        if (DirectionPressed(controller, expectedIndex)) {
            ++m_unlockCodeStep;
            return false;
        }
    }
    for (int32 i = 0; i < 4; ++i) {
        if (DirectionPressed(controller, i)) {
            m_unlockCodeStep = 0;
            break;
        }
    }
    return false;
}

// ---- logo change and sparkles --------------------------------------------------------------

void TitleMenuEnv::UpdateLogoKeys(float dt) {
    if (!TitleMenuEnvIsCollection() || m_itemChosen || m_pOptionsMenu || m_pMessagePrompt ||
        m_noticeStep < kNoticeStep_Done || m_demoMode) {
        return;
    }
    const tbController* one = PlayerOne();
    if (!one) return;
    if (one->ActionPressed("buttonR") != 0.0f) {
        ++m_logoKeyPresses;
        m_logoKeyWindow = kLogoKeyWindow;
    }
    const bool held = one->ActionHeldTime("buttonR") > 0.0f;
    if (!held || m_logoKeyPresses != 3) {
        m_logoKeyHoldTime = 0.0f;
        m_arrowBlinkTime = 0.0f;
        for (tbAnimComponent* arrow : m_logoArrows) {
            if (arrow) arrow->SetVisible(false);
        }
        m_logoKeyWindow -= dt;
        if (m_logoKeyWindow <= 0.0f) {
            m_logoKeyWindow = 0.0f;
            m_logoKeyPresses = 0;
        }
        return;
    }
    m_logoKeyHoldTime += dt;
    if (m_logoKeyHoldTime < kLogoKeyHold) return;
    m_arrowBlinkTime += dt;
    const bool arrowsOn = (int32(m_arrowBlinkTime / kStep60) % 60) < 30;
    for (tbAnimComponent* arrow : m_logoArrows) {
        if (arrow) arrow->SetVisible(arrowsOn);
    }
    int32 direction = 0;
    if (one->ActionPressed("left") != 0.0f) direction = -1;
    if (one->ActionPressed("right") != 0.0f) direction = 1;
    if (direction == 0) return;
    m_logoDirection = f32(direction);
    const int32 candidate = NextLogoIndex(m_logoIndex, direction, IsCollectionLogoUnlocked());
    if (candidate == m_logoIndex) return;
    Play(kSound_LogoMove);
    m_logoIndex = candidate;
    g_saveRecord.uGameTitleLogo = uint32(candidate);
    m_state = kState_LogoChange;
    m_logoSlidingOut = true;
    m_logoTween.Start(kCurve_SlideOut, 0.4f);
    for (tbAnimComponent* arrow : m_logoArrows) {
        if (arrow) arrow->SetVisible(false);
    }
    m_arrowBlinkTime = 0.0f;
}

void TitleMenuEnv::UpdateLogoChange(float dt) {
    for (int32 i = 0; i < kSparkleCount; ++i) RestartSparkle(i);
    m_logoTween.Update(dt);
    const f32 v = m_logoTween.m_value;
    if (m_logoAnim) {
        tbVector3 offset = m_logoAnim->GetOffset();
        offset.x = m_logoSlidingOut ? -kLogoSlide * v * m_logoDirection : kLogoSlide * (1.0f - v) * m_logoDirection;
        m_logoAnim->SetOffset(offset);
    }
    for (int32 j = 0; j < kHeadCount; ++j) {
        if (!m_heads[j]) continue;
        const f32 side = kHeadPositions[j].x >= 0.0f ? 1.0f : -1.0f;
        tbVector3 at = m_heads[j]->GetPosition();
        if (m_logoIndex == 1 || m_logoIndex == 6)
            at.x = kHeadPositions[j].x + side * kLogoSlide * v;
        else if (m_logoIndex == 0)
            at.x = kHeadPositions[j].x + side * kLogoSlide * (1.0f - v);
        m_heads[j]->SetPosition(at);
    }
    if (!m_logoTween.IsDone()) return;
    if (m_logoSlidingOut) {
        m_logoTween.Start(kCurve_SlideIn, 0.4f);
        if (m_logoAnim) ObjectUtil::PlayAnimLocalized(m_logoAnim, kTitleAnimNames[m_logoIndex], -1, 1.0f, true);
        m_logoSlidingOut = false;
        for (int32 j = 0; j < kHeadCount; ++j) {
            if (!m_heads[j]) continue;
            const f32 side = kHeadPositions[j].x >= 0.0f ? 1.0f : -1.0f;
            m_heads[j]->SetVisible(m_logoIndex == 0);
            tbVector3 at = m_heads[j]->GetPosition();
            at.x = kHeadPositions[j].x + side * kLogoSlide;
            m_heads[j]->SetPosition(at);
        }
    } else {
        m_state = kState_Menu;
    }
}

void TitleMenuEnv::RestartSparkle(int32 index) {
    tbAnimComponent* sparkle = m_sparkles[index];
    if (!sparkle) return;
    sparkle->SetAlpha(0.0f);
    m_sparkleWaits[index] = 1.5f + 2.0f * tbRandom::Float(1.0f);
}

void TitleMenuEnv::UpdateSparkles(float dt) {
    for (int32 i = 0; i < kSparkleCount; ++i) {
        tbAnimComponent* sparkle = m_sparkles[i];
        if (!sparkle || sparkle->GetLoopsRemaining() != 0) continue;
        if (m_sparkleWaits[i] < 0.0f) {
            RestartSparkle(i);
            continue;
        }
        m_sparkleWaits[i] -= dt;
        if (m_sparkleWaits[i] > 0.0f) continue;
        char node[16];
        snprintf(node, sizeof(node), "sparkle%u", tbRandom::Next() % 9u);
        tbVector3 at = m_logoAnim ? m_logoAnim->GetNodePosition(node) : tbVector3();
        at.z = 2.0f;
        sparkle->SetPosition(at);
        sparkle->SetAlpha(1.0f);
        sparkle->PlaySequence("sparkle", 1, 1.0f, true);
        sparkle->GetRenderObject().m_drawDepth = m_logoDepth - 2.0f * tbRandom::Float(1.0f);
    }
}
