#include "devscreens/AchievementsEnv.h"

#include <cstdio>
#include <cstring>

#include "app/tbGameFlow.h"
#include "devscreens/AchievementArrows.h"
#include "devscreens/AchievementPage.h"
#include "framework/AchievementDefines.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuScreenPasses.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "menus/MenuPlayerPortrait.h"
#include "menus/MenuVScrollBar.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kAchievementsEnvFont = "fonts/pressStart_8.fnt";
constexpr const char* kMenuStrings = "loctext/menus.stb";
constexpr uint32 kAchievementsEnvTitleColour = 0xff0000ffu;
constexpr int32 kBackFadeOut = kTransition_SidesOpen;
constexpr int32 kBackFadeIn = kTransition_SidesClose;
/// Rows of a page: fewer in the tall glyphs of the CJK languages.
constexpr int32 kAchievementsEnvRows = 4, kAchievementsEnvCjkRows = 3;
constexpr uint32 kAchievementsEnvClear = 0xff000000u;
constexpr uint32 kAchievementsEnvCentred = tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle;
constexpr uint32 kAchievementsEnvRightMiddle = tbRenderObjectFont::kAlign_Right | tbRenderObjectFont::kAlign_Middle;
constexpr uint32 kAchievementsEnvRightTop = tbRenderObjectFont::kAlign_Right | tbRenderObjectFont::kAlign_Top;
/// The title (its z is its depth), and the sync status at the bottom right, a little further
/// right outside English and lower outside the CJK languages.
constexpr tbVector3 kAchievementsEnvTitleAt(0.0f, 9.44f, -2.0f);
constexpr f32 kAchievementsEnvStatusX = 19.2f, kAchievementsEnvStatusXTranslated = 19.84f;
constexpr f32 kAchievementsEnvStatusY = -8.8f, kAchievementsEnvStatusYCjk = -8.2f, kAchievementsEnvStatusZ = -4.0f;
/// The tabs' portraits in a row from the first, and the arrows that turn between them.
constexpr tbVector3 kAchievementsEnvFirstPortrait(-14.96f, -8.96f, -3.0f);
constexpr f32 kAchievementsEnvPortraitStep = 3.75f;
constexpr tbVector3 kAchievementsEnvLeftArrow(-19.6f, -0.16f, -1.0f), kAchievementsEnvRightArrow(19.2f, -0.16f, -1.0f);
constexpr int32 kAchievementsEnvMostTriangles = 16, kAchievementsEnvMostLines = 32;
/// The subtitle's place: alone lower down, or above the edition's total.
constexpr f32 kAchievementsEnvSubtitleX = 20.0f, kAchievementsEnvTextZ = -2.0f, kAchievementsEnvLoneSubtitleY = -10.16f;
constexpr f32 kAchievementsEnvSubtitleY = -9.6f, kAchievementsEnvSubtitleYCjk = -8.96f;
constexpr f32 kAchievementsEnvTotalY = -10.72f, kAchievementsEnvTotalYCjk = -10.4f;

bool AchievementsEnvIsCjk(int32 language) { return language >= 9 && language <= 11; }

bool KindPresent(int32 kind) {
    switch (kind) {
        case 0: return Game::HasCampaignGorvin();
        case 1: return Game::HasCampaignDevove();
        case 2: return Game::HasCampaignDevedid();
        case 3: return Game::HasCampaignZova();
        default: return false;
    }
}

bool AchievementsEnvHeld(const tbController& pad, const char* a, const char* b) {
    return pad.ActionHeldTime(a) > 0.0f || pad.ActionPressed(a) != 0.0f || pad.ActionHeldTime(b) > 0.0f ||
           pad.ActionPressed(b) != 0.0f;
}

}  // namespace

int32 AchievementsEnv::SlotOfKind(int32 kind) {
    if (kind >= 0 && kind <= 3) return kind;
    return kind == int32(AchievementDefines::kKindBattle) ? kBattleSlot : -1;
}

void AchievementsEnv::FormatCounts(char* out, size_t size, const char* format, int32 a, int32 b, int32 c) {
    if (!out || size == 0) return;
    const int32 values[3] = {a, b, c};
    int32 used = 0;
    size_t n = 0;
    for (const char* p = format ? format : ""; *p && n + 1 < size; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            out[n++] = '%';
            ++p;
        } else if (p[0] == '%' && (p[1] == 'i' || p[1] == 'd') && used < 3) {
            const int written = std::snprintf(out + n, size - n, "%d", values[used++]);
            if (written < 0) break;
            n += size_t(written) < size - n ? size_t(written) : size - n - 1;
            ++p;
        } else {
            out[n++] = *p;
        }
    }
    out[n] = '\0';
}

const char* AchievementsEnv::String(const char* key) const {
    const char* text = m_strings.IsLoaded() ? m_strings.GetString(key) : nullptr;
    return text ? text : "";
}

tbTextComponent* AchievementsEnv::MakeText(const char* text, uint32 colour, uint32 align, const tbVector3& at) {
    tbTextComponent* label = new tbTextComponent();
    label->Init(tbTextDef(&passScreenOverlay, kAchievementsEnvFont).Content(text).Colour(colour).Align(align));
    // On whole pixels with unfiltered glyphs, as the menus' texts are, so the letters stay crisp.
    label->GetRenderObject().SetPixelSnap(true);
    label->SetPosition(at);
    AddComponent(label, true);
    return label;
}

AchievementsEnv::AchievementsEnv(bool fromPause) : m_fromPause(fromPause ? 1 : 0) {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    m_rowsPerPage = AchievementsEnvIsCjk(language) ? kAchievementsEnvCjkRows : kAchievementsEnvRows;
    DialogueManager::GetInstance().LoadTables("loctext/dialogue.stb", "dialogue/speakers.stb");
    MenuScreenPasses::SetPlayHidden(true);
    TakeOverScreen();
    m_strings.Load(kMenuStrings, language);
    m_title = MakeText(String("achievements_checklist_title"), kAchievementsEnvTitleColour, kAchievementsEnvCentred,
                       kAchievementsEnvTitleAt);
    m_title->SetDepth(kAchievementsEnvTitleAt.z);
    m_status = MakeText(String("steam_sync_start"), kWhite, kAchievementsEnvRightMiddle,
                        tbVector3(language == 0 ? kAchievementsEnvStatusX : kAchievementsEnvStatusXTranslated,
                                  AchievementsEnvIsCjk(language) ? kAchievementsEnvStatusYCjk : kAchievementsEnvStatusY,
                                  kAchievementsEnvStatusZ));
    BuildTabs();
    CountAchievements();
    m_shapes = new tbShapeDraw(&passScreenOverlay, kAchievementsEnvMostTriangles, kAchievementsEnvMostLines);
    AddComponent(m_shapes, true);
    BuildSubtitles(language);

    if (m_fromPause && g_saveSlot.uPlayerType >= 1 && g_saveSlot.uPlayerType <= 3) {
        for (int32 i = 0; i < m_tabCount; ++i)
            if (m_tabKind[i] == int32(g_saveSlot.uPlayerType)) m_currentTab = i;
    }
    // An edition without a campaign has no tab: the title alone shows, and back still leaves.
    if (m_tabCount > 0) {
        const int32 kind = m_tabKind[m_currentTab];
        ShowPage(kind, 0, m_screens[SlotOfKind(kind)], AchievementPage::kState_Shown);
    }
    if (!m_fromPause) PlaySound(kMusicEvent, kMusicScene);
}

// The page takes the screen over: opened from the pause menu it keeps the session's return word
// and the overlay's cameras to give back, and it saves the clear colour and the pad's light.
void AchievementsEnv::TakeOverScreen() {
    if (m_fromPause) {
        m_savedSessionWord = g_sessionManager.GetLevelState().m_returnMenu;
        g_sessionManager.GetLevelState().m_returnMenu = 1;
        // The page is laid out on the screen's own view; a map under the pause menu has its
        // camera on the overlay pass, which would shift the page and cut its arrows off.
        for (int32 slot = 0; slot < tbRenderPass::kCamera_Count; ++slot) {
            m_savedOverlayCameras[slot] = passScreenOverlay.GetCamera(slot);
            passScreenOverlay.SetCamera(&screenCamera, slot);
        }
    }
    m_savedClear = tbRenderPass::GetScreenClearColor();
    tbRenderPass::SetScreenClearColor(kAchievementsEnvClear);
    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (pad) m_savedLight = pad->GetLightColor();
    AddComponent(&m_sound, false);
}

// A tab and a portrait for each campaign the edition has, the first selected; arrows turn
// between them when there are several.
void AchievementsEnv::BuildTabs() {
    for (int32 kind = 0; kind < kMaxTabs; ++kind)
        if (KindPresent(kind)) m_tabKind[m_tabCount++] = kind;
    for (int32 i = 0; i < m_tabCount; ++i) {
        m_portraits[i] = new MenuPlayerPortrait(this, m_tabKind[i], &passScreenOverlay);
        m_portraits[i]->GetTransform().SetPosition(kAchievementsEnvFirstPortrait +
                                                   tbVector3(f32(i) * kAchievementsEnvPortraitStep, 0.0f, 0.0f));
        AddActor(m_portraits[i]);
        m_portraits[i]->SetSelected(i == 0);
    }
    if (m_tabCount > 1) {
        AchievementArrows::Def def;
        def.left = kAchievementsEnvLeftArrow;
        def.right = kAchievementsEnvRightArrow;
        def.maximum = m_tabCount - 1;
        def.wrap = true;
        m_arrows = new AchievementArrows(this, &passScreenOverlay, def);
        AddActor(m_arrows);
    }
}

// Each campaign's achievements and those unlocked, the edition's own, and the pages they fill.
void AchievementsEnv::CountAchievements() {
    for (int32 i = 0; i < AchievementDefines::kAchievementCount; ++i) {
        const int32 kind = int32(AchievementDefines::kAchievementTable[i].kind);
        const int32 slot = SlotOfKind(kind);
        if (slot < 0) continue;
        const bool unlocked = AchievementDefines::IsUnlocked(i);
        ++m_total[slot];
        if (unlocked) ++m_unlocked[slot];
        if (KindPresent(kind)) {
            ++m_editionTotal;
            if (unlocked) ++m_editionUnlocked;
        }
    }
    for (int32 slot = 0; slot < kKindSlots; ++slot)
        m_screens[slot] = (m_total[slot] + m_rowsPerPage - 1) / m_rowsPerPage;
}

// The tab's subtitle, and with several tabs the edition's total under it.
void AchievementsEnv::BuildSubtitles(const int32 language) {
    const bool cjk = AchievementsEnvIsCjk(language);
    m_subtitle = MakeText(" ", kWhite, kAchievementsEnvRightTop, tbVector3());
    if (m_tabCount <= 1) {
        m_subtitle->SetPosition(
            tbVector3(kAchievementsEnvSubtitleX, kAchievementsEnvLoneSubtitleY, kAchievementsEnvTextZ));
        return;
    }
    const int32 percent = m_editionTotal > 0 ? int32(f32(m_editionUnlocked) / f32(m_editionTotal) * 100.0f) : 0;
    char text[256];
    FormatCounts(text, sizeof(text), String("achievements_checklist_subtitletotal"), m_editionUnlocked, m_editionTotal,
                 percent);
    m_totalText = MakeText(text, kWhite, kAchievementsEnvRightTop, tbVector3());
    m_subtitle->SetPosition(tbVector3(kAchievementsEnvSubtitleX,
                                      cjk ? kAchievementsEnvSubtitleYCjk : kAchievementsEnvSubtitleY,
                                      kAchievementsEnvTextZ));
    m_totalText->SetPosition(tbVector3(
        kAchievementsEnvSubtitleX, cjk ? kAchievementsEnvTotalYCjk : kAchievementsEnvTotalY, kAchievementsEnvTextZ));
}

AchievementsEnv::~AchievementsEnv() {
    if (m_fromPause) {
        g_sessionManager.GetLevelState().m_returnMenu = m_savedSessionWord;
        // A screen that set its own camera meanwhile keeps it: the saved one may be gone.
        for (int32 slot = 0; slot < tbRenderPass::kCamera_Count; ++slot)
            if (passScreenOverlay.GetCamera(slot) == &screenCamera)
                passScreenOverlay.SetCamera(m_savedOverlayCameras[slot], slot);
    } else {
        tbSoundManager& sound = tbSoundManager::GetInstance();
        if (sound.IsInitialised() && sound.GetSceneCount() > kMusicScene) sound.GetScene(kMusicScene)->StopAll(true);
    }
    MenuScreenPasses::SetPlayHidden(false);
    tbRenderPass::SetScreenClearColor(m_savedClear);
    m_sound.StopAll(false);
    RemoveComponent(&m_sound);
    m_strings.Release();
}

void AchievementsEnv::PlaySound(int32 event, int32 scene) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > scene) MenuSound::Play(m_sound, event, scene);
}

void AchievementsEnv::ShowPage(int32 kind, int32 scroll, int32 screens, int32 transition) {
    bool rebuild = m_page == nullptr;
    if (m_page) {
        if (m_page->GetKind() != kind)
            rebuild = true;
        else if (screens > 1)
            m_page->SetScrollIndex(f32(scroll) / f32(screens - 1));
        switch (transition) {
            case AchievementPage::kState_InFromLeft: m_page->SetState(AchievementPage::kState_OutRight); break;
            case AchievementPage::kState_InFromRight: m_page->SetState(AchievementPage::kState_OutLeft); break;
            case AchievementPage::kState_InFromAbove: m_page->SetState(AchievementPage::kState_OutDown); break;
            case AchievementPage::kState_InFromBelow: m_page->SetState(AchievementPage::kState_OutUp); break;
            default: m_page->SetState(AchievementPage::kState_Retired); break;
        }
    }
    AchievementPage::Def def;
    def.kind = kind;
    def.scroll = scroll;
    def.screens = screens;
    def.transition = transition;
    def.rowsPerPage = m_rowsPerPage;
    m_page = new AchievementPage(this, m_strings, def);
    AddActor(m_page);
    if (!rebuild) return;
    const int32 slot = SlotOfKind(kind);
    if (slot < 0) return;
    const int32 percent = m_total[slot] > 0 ? int32(f32(m_unlocked[slot]) / f32(m_total[slot]) * 100.0f) : 0;
    char text[256];
    FormatCounts(text, sizeof(text), String("achievements_checklist_subtitle"), m_unlocked[slot], m_total[slot],
                 percent);
    m_subtitle->SetText(text);
    m_subtitle->SetColor(m_tabCount < 2 ? kWhite : m_page->GetAccentColour());
    const uint32 light = kind == int32(AchievementDefines::kKindBattle)
                             ? m_page->GetAccentColour()
                             : HeroTypeDefs::GetHeroDef(uint32(kind)).m_lightColor;
    ControllerLight::SetColorAll(light, ControllerLight::kPriority_Normal);
}

bool AchievementsEnv::ApplyRepeat(int32 direction, bool held, f32 dt) {
    f32& timer = m_repeatTimer[direction];
    if (!held) {
        timer = 0.0f;
        m_repeatFirst[direction] = false;
        m_repeatHeld[direction] = false;
        return false;
    }
    if (!m_repeatHeld[direction]) {
        m_repeatHeld[direction] = true;
        timer = 0.0f;
        return true;
    }
    timer += dt;
    if (!m_repeatFirst[direction]) {
        if (timer <= kRepeatDelay) return false;
        m_repeatFirst[direction] = true;
        timer = 0.0f;
        return true;
    }
    if (timer < kRepeatStep) return false;
    timer -= kRepeatStep;
    return true;
}

void AchievementsEnv::Update(float dt) {
    m_shapes->AddRect(tbShape(tbVector3(0.0f, 12.64f, -1.0f), 1000.0f, 4.8f, 1.0f), 0xff000000u, false);
    m_shapes->AddRect(tbShape(tbVector3(0.0f, -13.2f, -1.0f), 1000.0f, 4.8f, 1.0f), 0xff000000u, false);
    tbEnv::Update(dt);

    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (pad && !tbGameFlow::HasTransition() && !m_exiting) {
        const bool back = Game::IsConfirmPressed(pad, false, false, false) || Game::IsCancelPressed(pad, false, false);
        const bool quick = Game::IsRelicQuickSelect();
        const bool heldLeft =
            AchievementsEnvHeld(*pad, "leftMenu", "left") || (quick && pad->ActionHeldTime("buttonL") > 0.0f);
        const bool heldRight =
            AchievementsEnvHeld(*pad, "rightMenu", "right") || (quick && pad->ActionHeldTime("buttonR") > 0.0f);
        const bool up = ApplyRepeat(kUp, AchievementsEnvHeld(*pad, "upMenu", "up"), dt);
        const bool down = ApplyRepeat(kDown, AchievementsEnvHeld(*pad, "downMenu", "down"), dt);
        const bool left = ApplyRepeat(kLeft, heldLeft, dt) && m_tabCount > 1;
        const bool right = ApplyRepeat(kRight, heldRight, dt) && m_tabCount > 1;
        const bool settled = m_page && !m_page->IsSliding();
        const int32 kind = m_tabCount > 0 ? m_tabKind[m_currentTab] : -1;
        const int32 screens = kind >= 0 ? m_screens[SlotOfKind(kind)] : 0;
        if (screens > 1 && (up || down) && settled) {
            PlaySound(kScrollSound, MenuSound::kScene_Game);
            int32& scroll = m_tabScroll[m_currentTab];
            scroll = up ? (scroll == 0 ? screens - 1 : scroll - 1) : (scroll == screens - 1 ? 0 : scroll + 1);
            m_page->SetScrollIndex(f32(scroll) / f32(screens - 1));
            m_page->SetState(up ? AchievementPage::kState_OutDown : AchievementPage::kState_OutUp);
            AchievementPage::Def def;
            def.kind = kind;
            def.scroll = scroll;
            def.screens = screens;
            def.transition = up ? AchievementPage::kState_InFromAbove : AchievementPage::kState_InFromBelow;
            def.rowsPerPage = m_rowsPerPage;
            m_page = new AchievementPage(this, m_strings, def);
            AddActor(m_page);
        } else if ((right || left) && settled) {
            PlaySound(kTabSound, MenuSound::kScene_Game);
            m_currentTab = right ? (m_currentTab + 1) % m_tabCount : (m_currentTab + m_tabCount - 1) % m_tabCount;
            if (m_arrows) m_arrows->SetValue(m_currentTab);
            const int32 next = m_tabKind[m_currentTab];
            ShowPage(next, m_tabScroll[m_currentTab], m_screens[SlotOfKind(next)],
                     right ? AchievementPage::kState_InFromRight : AchievementPage::kState_InFromLeft);
        } else if (back) {
            m_exiting = 1;
            if (m_fromPause) {
                ControllerLight::SetColorAll(m_savedLight, ControllerLight::kPriority_Normal);
                PlaySound(kBackSound, MenuSound::kScene_Game);
            } else {
                const int32 target = tbGameFlow::GetPreviousState() == GAMESTATE_BATTLE_TITLE ? GAMESTATE_BATTLE_TITLE
                                                                                              : GAMESTATE_MENU_TITLE;
                tbGameFlow::ChangeState(target, kBackFadeIn, kBackFadeOut);
            }
        }
    }
    for (int32 i = 0; i < m_tabCount; ++i) m_portraits[i]->SetSelected(i == m_currentTab);
    UpdateResync(dt);
}

void AchievementsEnv::UpdateResync(f32 dt) {
    const tbKeyboard* keys = tbKeyboard::Exists() ? tbKeyboard::GetInstance() : nullptr;
    if (keys && keys->GetKeyDown(kKeyResync) != 0.0f && m_resync.Start() == AchievementResync::kEvent_Started)
        PlaySound(AchievementResync::kSyncSoundEvent, AchievementResync::kSoundScene);
    if (m_resync.Update(dt) == AchievementResync::kEvent_Finished)
        PlaySound(AchievementResync::kDoneSoundEvent, AchievementResync::kSoundScene);
    const char* key = m_resync.GetStatusKey();
    if (key) {
        m_status->SetText(String(key));
        m_status->SetColor(m_resync.GetTextColour());
    }
}
