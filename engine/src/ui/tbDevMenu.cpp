#include "ui/tbDevMenu.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "data/tbFileReader.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "ui/tbDevMenuEntry.h"
#include "ui/tbDevMenuPage.h"
#include "ui/tbDevMenuSearch.h"
#include "ui/tbDevMenuStates.h"

namespace {

const char* const kHelpText = "p: Pin u: Unpin i: Go";
const char* const kNone = "None";
const char* const kKeyPinned = "uAutoBootGameState";
const char* const kKeyGameType = "uGameType";
const char* const kKeyGameInfo = "rGameInfo";

enum RepeatTimer { kRepeatUp, kRepeatDown, kRepeatLeft, kRepeatRight, kNoRepeat };

struct PolledAction {
    const char* action;
    int32 code;
    int32 timer;
};

constexpr PolledAction kPolledActions[] = {
    {"up", kDevMenuInput_Up, kRepeatUp},
    {"down", kDevMenuInput_Down, kRepeatDown},
    {"left", kDevMenuInput_Left, kRepeatLeft},
    {"right", kDevMenuInput_Right, kRepeatRight},
    {"buttonA", kDevMenuInput_Select, kNoRepeat},
    {"buttonC", kDevMenuInput_Select, kNoRepeat},
    {"buttonB", kDevMenuInput_Back, kNoRepeat},
    {"upMenu", kDevMenuInput_Up, kRepeatUp},
    {"downMenu", kDevMenuInput_Down, kRepeatDown},
    {"leftMenu", kDevMenuInput_Left, kRepeatLeft},
    {"rightMenu", kDevMenuInput_Right, kRepeatRight},
    {"selectMenu", kDevMenuInput_Select, kNoRepeat},
    {"cancelMenu", kDevMenuInput_Back, kNoRepeat},
};

const tbDevMenuStates* s_states = nullptr;
int32 s_lineId = 0;
int32 s_rememberedSelection = -1;
bool s_hasSavedSearch = false;
char s_savedSearch[tbDevMenuSearch::kTextMax + 1];
int32 s_savedSearchSelection = -1;

int32 StateCount() { return s_states ? s_states->GetCount() : 0; }

const char* StateCategory(int32 state) {
    const char* category = s_states ? s_states->GetCategory(state) : nullptr;
    return category ? category : "";
}

void Replace(char* text, char from, char to) {
    for (; *text; ++text)
        if (*text == from) *text = to;
}

}  // namespace

void tbDevMenu::SetStates(const tbDevMenuStates* states) { s_states = states; }
const tbDevMenuStates* tbDevMenu::GetStates() { return s_states; }
int32 tbDevMenu::NextLineId() { return s_lineId++; }
int32 tbDevMenu::GetRememberedSelection() { return s_rememberedSelection; }

void tbDevMenu::ResetGlobals() {
    s_rememberedSelection = -1;
    s_hasSavedSearch = false;
    s_savedSearch[0] = '\0';
    s_savedSearchSelection = -1;
}

void tbDevMenu::GetLogicalSize(f32* width, f32* height) {
    int32 w = tbRenderDevice::kBaseWidth;
    int32 h = tbRenderDevice::kBaseHeight;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&w, &h);
    *width = f32(w);
    *height = f32(h);
}

tbDevMenu::tbDevMenu() {
    tbRenderPass::SetScreenClearColor(kClearColour);
    s_lineId = 0;
    m_bootAllowed = s_rememberedSelection < 0;
    for (f32& t : m_repeat) t = kRepeatFirst;
    m_pinned[0] = '\0';
    for (f32& v : m_gameInfo) v = 0.0f;
    const size_t slots = size_t(StateCount() > 0 ? StateCount() : 1);
    m_pageHashes.assign(slots, 0u);
    m_pages.assign(slots, nullptr);

    LoadSettings();

    m_root = new tbDevMenuPage(this, nullptr, "DevMenu", true);
    AddComponent(m_root, true);

    f32 w, h;
    GetLogicalSize(&w, &h);
    m_help.Init(tbTextDef(&passHud, tbDevMenuLine::kFont).Content(kHelpText));
    // Laid out first, so its width is known: sizes are in pixels of the logical screen, 10 to
    // the unit, and the help ends at the screen's right edge.
    m_help.Update(1.0f / 60.0f);
    m_help.SetPosition(tbVector3((w * 0.5f - m_help.GetTextWidth() * 10.0f) * 0.1f, (h * 0.5f - 16.0f) * 0.1f, 0.0f));
    m_pinnedLabel.Init(tbTextDef(&passHud, tbDevMenuLine::kFont).Content(kNone));
    m_pinnedLabel.SetPosition(tbVector3(10.6f, (h * 0.5f - 28.0f) * 0.1f, 0.0f));
    m_help.Update(1.0f / 60.0f);
    m_pinnedLabel.Update(1.0f / 60.0f);
}

tbDevMenu::~tbDevMenu() {
    tbRenderPass::SetScreenClearColor(tbRenderDevice::kScreenClearColor);
    if (m_search && m_search->IsVisible()) {
        std::snprintf(s_savedSearch, sizeof(s_savedSearch), "%s", m_search->GetText());
        s_savedSearchSelection = m_search->GetSelection();
        s_hasSavedSearch = true;
    }
    delete m_search;
    m_settings.Clear();
}

void tbDevMenu::LoadSettings() {
    m_settings.SetRepairLog(kSettingsFile);
    // A damaged file is told and kept aside; nothing is pinned then.
    const int32 result = m_settings.ReadSealed(kSettingsFile, tbFileSettings::kCheckKey, kKeptSettingsFile);
    if (result != tbFileSettings::kRead_Ok) return;
    ReadSettings(m_settings, m_pinned, &m_gameType, m_gameInfo);
}

void tbDevMenu::ReadSettings(tbFileSettings& file, char* pinned, uint32* gameType, f32* gameInfo) {
    const char* stored = file.GetString(kKeyPinned);
    if (!stored) {
        // Every file the menu writes holds the key, empty when nothing is pinned.
        tbLog("devmenu: \"%s\" holds no %s; nothing is pinned\n", kSettingsFile, kKeyPinned);
    } else {
        const size_t length = std::strlen(stored);
        if (length < size_t(kPinnedMax)) {
            std::memcpy(pinned, stored, length + 1);
            Replace(pinned, '#', ' ');
        } else {
            tbLog("devmenu: ignoring a pinned state of %u characters\n", uint32(length));
        }
    }
    *gameType = file.GetUInt(kKeyGameType, *gameType);
    f32 info[kGameInfoCount];
    std::memcpy(info, gameInfo, sizeof(info));
    file.GetFloatArray(kKeyGameInfo, info, kGameInfoCount);
    // The game reads these as it likes; a value that is not a number keeps its default.
    for (int32 i = 0; i < kGameInfoCount; ++i) {
        if (std::isfinite(info[i])) {
            gameInfo[i] = info[i];
        } else {
            tbLog("devmenu: game information %d is not a finite number; keeping %g\n", i, double(gameInfo[i]));
        }
    }
}

void tbDevMenu::SaveSettings() {
    char stored[kPinnedMax];
    std::snprintf(stored, sizeof(stored), "%s", m_pinned);
    Replace(stored, ' ', '#');
    m_settings.SetString(kKeyPinned, stored);
    m_settings.SetUInt(kKeyGameType, m_gameType);
    m_settings.SetFloatArray(kKeyGameInfo, m_gameInfo, kGameInfoCount);
    m_settings.Seal(tbFileSettings::kCheckKey);
    if (m_settings.Write(kSettingsFile, tbFileReader::kMode_WriteSave, false) != tbFileSettings::kWrite_Ok)
        tbLog("devmenu: could not write %s\n", kSettingsFile);
}

const char* tbDevMenu::GetStateName(int32 state) {
    const char* name = s_states ? s_states->GetDisplayName(state) : nullptr;
    return name ? name : "";
}

tbDevMenuPage* tbDevMenu::FindOrCreatePage(tbDevMenuPage* parent, const char* path, const char* name) {
    const uint32 hash = tbHash::HashString(path);
    for (int32 i = 0; i < m_pageCount; ++i)
        if (m_pageHashes[size_t(i)] == hash) return m_pages[size_t(i)];
    if (size_t(m_pageCount) >= m_pages.size()) {
        m_pageHashes.push_back(0u);
        m_pages.push_back(nullptr);
    }
    if (!parent) parent = m_root;
    tbDevMenuPage* page = new tbDevMenuPage(this, parent, name, false);
    parent->AppendChild(page);
    m_pageHashes[size_t(m_pageCount)] = hash;
    m_pages[size_t(m_pageCount)] = page;
    ++m_pageCount;
    const int32 previous = tbGameFlow::GetPreviousState();
    for (int32 state = 0; state < StateCount(); ++state) {
        if (std::strcmp(StateCategory(state), path) != 0) continue;
        tbDevMenuEntry* entry = new tbDevMenuEntry(this, page, GetStateName(state), state);
        page->AppendChild(entry);
        if (state == previous) s_rememberedSelection = entry->GetId();
    }
    return page;
}

void tbDevMenu::BuildPages() {
    char path[kPinnedMax];
    for (int32 state = 0; state < StateCount(); ++state) {
        std::snprintf(path, sizeof(path), "%s", StateCategory(state));
        tbDevMenuPage* parent = nullptr;
        const char* start = path;
        for (char* c = path;; ++c) {
            if (*c != '/' && *c != '\0') continue;
            const char saved = *c;
            *c = '\0';
            parent = FindOrCreatePage(parent, path, start);
            *c = saved;
            if (saved == '\0') break;
            start = c + 1;
        }
    }
    if (s_rememberedSelection > 0) m_root->MatchesId(s_rememberedSelection);
    if (m_pinned[0] && ResolvePinned(m_pinned) == tbGameFlow::kGameStateNone) {
        tbLog("devmenu: the pinned state \"%s\" no longer exists\n", m_pinned);
        m_pinned[0] = '\0';
    }
    ShowPinnedLabel();
    if (s_rememberedSelection < 0 && m_pinned[0]) {
        const char* bar = std::strchr(m_pinned, '|');
        m_root->MatchesName(bar ? bar + 1 : m_pinned);
    }
}

int32 tbDevMenu::ResolvePinned(const char* pinned) {
    if (!pinned || !pinned[0]) return tbGameFlow::kGameStateNone;
    const char* bar = std::strchr(pinned, '|');
    const size_t categoryLength = bar ? size_t(bar - pinned) : std::strlen(pinned);
    for (int32 state = 0; state < StateCount(); ++state) {
        const char* category = StateCategory(state);
        if (std::strlen(category) != categoryLength || std::strncmp(category, pinned, categoryLength) != 0) continue;
        if (!bar || std::strcmp(GetStateName(state), bar + 1) == 0) return state;
    }
    return tbGameFlow::kGameStateNone;
}

void tbDevMenu::ShowPinnedLabel() {
    const char* bar = std::strchr(m_pinned, '|');
    m_pinnedLabel.SetText(m_pinned[0] ? (bar ? bar + 1 : m_pinned) : kNone);
}

void tbDevMenu::Pin(int32 state) {
    char pinned[kPinnedMax] = "";
    if (state != tbGameFlow::kGameStateNone && state >= 0 && state < StateCount())
        std::snprintf(pinned, sizeof(pinned), "%s|%s", StateCategory(state), GetStateName(state));
    // A held pin key or a repeated press must not rewrite the file each frame.
    if (std::strcmp(pinned, m_pinned) == 0) return;
    std::memcpy(m_pinned, pinned, sizeof(pinned));
    SaveSettings();
    ShowPinnedLabel();
}

void tbDevMenu::Unpin() { Pin(tbGameFlow::kGameStateNone); }

void tbDevMenu::StartState(int32 state) {
    if (s_states && !s_states->CanEnter(state)) {
        tbLog("devmenu: \"%s\" has no world to enter\n", GetStateName(state));
        return;
    }
    tbGameFlow::ChangeState(state, kFadeIn, kFadeOut);
}

void tbDevMenu::GoToPinned() {
    const int32 state = ResolvePinned(m_pinned);
    if (state != tbGameFlow::kGameStateNone) StartState(state);
}

void tbDevMenu::ToggleSearch() {
    if (!m_search) {
        m_search = new tbDevMenuSearch(this);
        m_search->Show(true);
        if (s_hasSavedSearch) {
            m_search->SetText(s_savedSearch);
            m_search->Select(s_savedSearchSelection);
            s_hasSavedSearch = false;
        }
        return;
    }
    m_search->Show(!m_search->IsVisible());
}

void tbDevMenu::UpdateInput(float dt) {
    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (!pad) return;
    const int32 keyTab = tbKeyboard::FindKeyForKeycode(SDLK_TAB);
    if (pad->GetKeyDown(keyTab) != 0.0f || (!m_search && s_hasSavedSearch)) ToggleSearch();
    if (m_search && m_search->IsVisible()) return;

    bool fired[8] = {};
    bool held[4] = {};
    bool counted[4] = {};
    for (const PolledAction& row : kPolledActions) {
        bool fire = pad->ActionPressed(row.action) != 0.0f;
        if (row.timer != kNoRepeat && pad->ActionHeldTime(row.action) > 0.0f) {
            held[row.timer] = true;
            // Two rows share each timer: it counts down once per frame however many are held.
            if (!counted[row.timer]) {
                counted[row.timer] = true;
                f32& t = m_repeat[row.timer];
                t -= dt;
                if (t <= 0.0f) {
                    fire = true;
                    t = kRepeatNext;
                }
            }
        }
        if (fire && !fired[row.code]) {
            fired[row.code] = true;
            m_root->Input(row.code);
        }
    }
    for (int32 t = 0; t < 4; ++t)
        if (!held[t]) m_repeat[t] = kRepeatFirst;

    if (pad->GetKeyDown(tbKeyboard::FindKeyForKeycode(SDLK_p)) != 0.0f) m_root->Input(kDevMenuInput_Pin);
    const int32 keyU = tbKeyboard::FindKeyForKeycode(SDLK_u);
    if (pad->GetKeyDown(keyU) != 0.0f || pad->GetKeyHeldTime(keyU) > 0.0f) Unpin();
    if (pad->GetKeyDown(tbKeyboard::FindKeyForKeycode(SDLK_i)) != 0.0f) GoToPinned();
}

void tbDevMenu::UpdateLayout() {
    f32 w, h;
    GetLogicalSize(&w, &h);
    tbVector3 origin((18.0f - w * 0.5f) * 0.1f, (h * 0.5f - 16.0f) * 0.1f, 0.0f);
    m_root->Place(origin, true, true);
    tbVector3 unused;
    m_focusLine = m_root->FindFocus(&unused, true);
    if (m_focusLine) s_rememberedSelection = m_focusLine->GetId();
    const f32 lowest = -h * 0.5f * 0.5f * 0.1f;
    if (m_focusLine && m_focusLine->GetPosition().y < lowest) {
        origin.y += lowest - m_focusLine->GetPosition().y;
        m_root->Place(origin, true, true);
    }
}

void tbDevMenu::UpdateAutoBoot(float dt) {
    m_autoBoot += dt;
    if (m_autoBoot < kAutoBootDelay || tbGameFlow::IsChangingState() || !m_pinned[0]) return;
    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (pad) {
        const int32 keyU = tbKeyboard::FindKeyForKeycode(SDLK_u);
        if (pad->GetKeyDown(keyU) != 0.0f || pad->GetKeyHeldTime(keyU) > 0.0f) return;
    }
    if (tbGameFlow::GetPreviousState() != tbGameFlow::kGameStateNone && !m_bootAllowed) return;
    GoToPinned();
}

void tbDevMenu::Update(float dt) {
    if (!m_built) {
        m_built = true;
        BuildPages();
    }
    UpdateInput(dt);
    if (m_search) m_search->Update(dt);
    UpdateLayout();
    tbEnv::Update(dt);
    m_help.Update(dt);
    m_pinnedLabel.Update(dt);
    UpdateAutoBoot(dt);
}
