#include "frontend/SongMenu.h"

#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/TextFormat.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "menus/BlinkingCursor.h"
#include "menus/MenuLayout.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kSongMenuLayout = "menus/shop.mnb";
constexpr const char* kSongMenuStrings = "loctext/menus.stb";
constexpr const char* kCountFont = "fonts/pressStart_8.fnt";
constexpr const char* kLabelFont = "fonts/04b_03_10.fnt";
constexpr const char* kSongMenuScrollBundle = "objects/songScroll.anb";
constexpr const char* kSongMenuCursorBundle = "menus/cursors.anb";
constexpr const char* kSongMenuWindowNames[4] = {"window1", "window2", "window3", "window4"};
constexpr int32 kSongMenuRows = 2;
constexpr int32 kAlchemistPlayerType = 1;
constexpr int32 kSongMenuSound_Opening = 385;
constexpr int32 kSongMenuSound_Closing = 386;
constexpr int32 kSongMenuSound_Opened = 387;
constexpr int32 kSongMenuSound_Move = 72;
constexpr int32 kSongMenuSound_Page = 82;
constexpr f32 kPerformWait = 0.2f;
/// Speaker names this long or longer are cut to fit the name line.
constexpr size_t kSpeakerNameBytes = 99;

f32 SongMenuScreenOffsetY() {
    tbVector3 offset(0.0f, 0.0f, 0.0f);
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset.y;
}

tbTextComponent* MakeText(const char* font, uint32 align, f32 box, const tbVector3& at) {
    tbTextComponent* t = new tbTextComponent();
    t->Init(tbTextDef(&passMenu, font).Colour(kWhite).Box(true, box, 0.0f).Align(align));
    t->SetPosition(at);
    return t;
}

tbAnimComponent* SongMenuMakeAnim(const char* bundle, const char* sequence, const tbVector3& at) {
    return MenuAnim::Make(&passMenu, bundle, sequence, at);
}

bool SongMenuBit(uint64 mask, int32 n) { return n >= 0 && n < 64 && (mask & (uint64(1) << n)) != 0; }

int32 CountBits(uint64 mask, int32 first, int32 last) {
    int32 n = 0;
    for (int32 b = first; b <= last && b < 64; ++b) n += SongMenuBit(mask, b) ? 1 : 0;
    return n;
}

}  // namespace

SongMenu::SongMenu() : m_state(this) {
    AddComponent(&m_sound, false);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Closed);
    m_strings.Load(kSongMenuStrings, tbPlatform::GetInstance().GetLanguage());
    ConfigureForCampaign();
}

SongMenu::~SongMenu() {
    DestroyPage();
    DestroyWindows();
    m_strings.Release();
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

void SongMenu::ConfigureForCampaign() {
    m_alchemistMode = g_saveSlot.uPlayerType == kAlchemistPlayerType;
    if (m_alchemistMode) {
        m_songCount = m_regularCount = kAlchemistSongCount;
        m_events = s_specialSongEvents + kFirstAlchemistEvent;
        m_nameFormat = "songscroll_pl_%i_name";
        m_descriptionFormat = "songscroll_pl_%i_desc";
        m_playedPalette = 214;
        m_unplayedPalette = 155;
        m_pageCount = 2;
        return;
    }
    m_regularCount = kRegularSongCount;
    m_songCount = kRegularSongCount;
    m_events = s_songEvents;
    m_nameFormat = "songscroll_brakkle_%i_name";
    m_descriptionFormat = "songscroll_brakkle_%i_desc";
    if ((g_saveSlot.uDialogueFlags & kSpecialSongsFlag) != 0) m_songCount += kSpecialSongCount;
    m_pageCount = m_songCount / kSlotsPerPage + 1;
}

const char* SongMenu::Text(const char* key) const {
    const char* text = m_strings.GetString(key);
    return text ? text : key;
}

void SongMenu::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

// ---- the owner's operations ----------------------------------------------------------------

void SongMenu::Open() {
    if (m_state.GetState() > kState_Closed || m_state.IsStatePending()) return;
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseState(kPauseState, this);
    m_state.SetState(kState_Opening);
}

void SongMenu::ClearSongPlayed() {
    m_songPlayed = false;
    m_lastPlayedIndex = -1;
}

void SongMenu::RefreshSongList() {
    ConfigureForCampaign();
    if (m_pageBuilt) RefreshPage();
}

void SongMenu::ClearPerformRequest() {
    m_requestedSong = -1;
    m_requestedSpecial = false;
}

void SongMenu::SetSongNameText(int32 number) {
    m_strings.RefreshLanguage(tbPlatform::GetInstance().GetLanguage());
    char key[64];
    std::snprintf(key, sizeof(key), "songscroll_%i_name", number);
    const char* name = BodySwap::ApplyPronouns(Text(key));
    uint8* area = g_sessionManager.GetLevelState().m_area;
    std::snprintf(reinterpret_cast<char*>(area), LevelState::kAreaBytes, "%s", name ? name : "");
}

// ---- song numbers --------------------------------------------------------------------------

bool SongMenu::IsSongAvailable(int32 number) const {
    if (m_alchemistMode) {
        if (number < 1 || number > kAlchemistSongCount) return false;
        return int32(g_saveSlot.CountSongScrollsTurnedIn()) >= s_alchemistSongThresholds[number - 1];
    }
    return SongMenuBit(g_saveSlot.uSongScrollsTurnedIn, number);
}

int32 SongMenu::CountCollectedSongs() const {
    if (m_alchemistMode) {
        const int32 turnedIn = int32(g_saveSlot.CountSongScrollsTurnedIn());
        int32 n = 0;
        for (int32 threshold : s_alchemistSongThresholds) n += turnedIn >= threshold ? 1 : 0;
        return n;
    }
    return CountBits(g_saveSlot.uSongScrollsCollected, 0, kRegularSongCount);
}

const char* SongMenu::GetSlotLabel(int32 slot) const {
    return (slot >= 0 && slot < kSlotsPerPage) ? m_labels[slot] : "";
}

int32 SongMenu::GetSlotLook(int32 slot) const {
    if (slot < 0 || slot >= kSlotsPerPage) return kLook_None;
    const int32 i = SongIndex(slot);
    if (i >= m_songCount) return kLook_None;
    return (IsSpecial(i) || IsSongAvailable(i + 1)) ? kLook_Scroll : kLook_Question;
}

int32 SongMenu::GetSlotEvent(int32 slot) const {
    if (slot < 0 || slot >= kSlotsPerPage) return -1;
    const int32 i = SongIndex(slot);
    if (m_alchemistMode) return (i < m_songCount && IsSongAvailable(i + 1)) ? m_events[i] : -1;
    if (IsSpecial(i)) return s_specialSongEvents[i - m_regularCount];
    if (IsRegular(i) && IsSongAvailable(i + 1)) return s_songEvents[i];
    return -1;
}

const char* SongMenu::GetCountText() const { return m_countText; }
const char* SongMenu::GetTitleText() const { return m_titleText; }
const char* SongMenu::GetDescriptionText() const { return m_descriptionText; }

int32 SongMenu::SlotOf(uint32 id) const {
    for (int32 s = 0; s < kSlotsPerPage; ++s) {
        if (m_slotIds[s] == id) return s;
    }
    return -1;
}

// ---- windows and page ----------------------------------------------------------------------

void SongMenu::CreateWindows() {
    if (!m_pMenu) {
        m_pMenu = new tbMenuManager(this);
        m_pMenu->SetVariant(g_saveSlot.uPlayerType + 1);
        m_pMenu->SetApplyScreenOffset(true);
        m_pMenu->SetStartCancels(true);
        MenuLayout::Open(m_pMenu, "SongMenu", kSongMenuLayout, kSongMenuStrings);
        MenuLayout::LoadPage(m_pMenu, "base");
        AddComponent(m_pMenu, true);
    }
    for (int32 i = 0; i < 4; ++i) {
        tbMenuItem* item = m_pMenu->FindItemByName(kSongMenuWindowNames[i]);
        TiledRectAnim* frame = item ? dynamic_cast<TiledRectAnim*>(item->FindComponent<tbMenuFrame>()) : nullptr;
        if (!frame) continue;
        if (i == 3) {
            frame->SetVisible(true);
        } else {
            frame->StartGrowRows();
        }
    }
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetShopOpen(true);
}

void SongMenu::DestroyWindows() {
    if (!m_pMenu) return;
    RemoveOwned(m_pMenu);
    m_pMenu = nullptr;
    m_pageBuilt = false;
    for (uint32& id : m_slotIds) id = 0;
}

namespace {
TiledRectAnim* WindowFrame(tbMenuManager* menu, int32 i) {
    tbMenuItem* item = menu ? menu->FindItemByName(kSongMenuWindowNames[i]) : nullptr;
    return item ? dynamic_cast<TiledRectAnim*>(item->FindComponent<tbMenuFrame>()) : nullptr;
}
}  // namespace

void SongMenu::BuildPage() {
    if (!m_pMenu) return;
    MenuLayout::LoadPage(m_pMenu, m_alchemistMode ? "song_devove" : "song");
    const f32 y = SongMenuScreenOffsetY();
    m_pTitle = MakeText(kCountFont, 81, 15.0f, tbVector3(-16.8f, y + 3.6f, 2.0f));
    m_pTitle->SetSpacing(0.2f);
    m_pDescription = MakeText(kLabelFont, 81, 15.0f, tbVector3(-16.8f, y + 1.5f, 2.0f));
    m_pDescription->SetSpacing(0.2f);
    m_pLargeScroll = SongMenuMakeAnim(kSongMenuScrollBundle, "idle", tbVector3(-16.0f, y + 5.0f, 2.0f));
    MenuAnim::SetPalette(m_pLargeScroll, m_playedPalette);
    m_pCount = MakeText(kCountFont, 80, 8.0f, tbVector3(-18.0f, y + 4.8f, 2.0f));
    std::snprintf(m_countText, sizeof(m_countText), "%02i/%02i", CountCollectedSongs(), m_regularCount);
    m_pCount->SetText(m_countText);
    m_pSpeaker = MakeText(kCountFont, 84, 8.0f, tbVector3(-16.0f, y + 11.0f, 2.0f));
    m_pSpeaker->SetSpacing(0.2f);
    const char* speaker = DialogueManager::GetInstance().GetLineForHero(-1);
    char name[kSpeakerNameBytes];
    if (speaker && std::strlen(speaker) + 1 > sizeof(name)) {
        tbLog("SongMenu: the speaker's name of %zu bytes is cut to %zu\n", std::strlen(speaker), sizeof(name) - 1);
    }
    std::snprintf(name, sizeof(name), "%s", speaker ? speaker : "");
    m_pSpeaker->SetText(name);
    m_pArrows[0] = SongMenuMakeAnim(kSongMenuCursorBundle, "arrow_left", tbVector3(-11.2f, y + 6.6f, 2.0f));
    m_pArrows[1] = SongMenuMakeAnim(kSongMenuCursorBundle, "arrow_right", tbVector3(1.2f, y + 6.6f, 2.0f));
    for (tbComponent* c : {static_cast<tbComponent*>(m_pTitle), static_cast<tbComponent*>(m_pDescription),
                           static_cast<tbComponent*>(m_pLargeScroll), static_cast<tbComponent*>(m_pCount),
                           static_cast<tbComponent*>(m_pSpeaker), static_cast<tbComponent*>(m_pArrows[0]),
                           static_cast<tbComponent*>(m_pArrows[1])}) {
        AddComponent(c, true);
    }
    m_pCursor = new BlinkingCursor(&passMenu, "menus/store.anb", "cursorLarge", 158);
    AddComponent(m_pCursor, true);

    const auto idOf = [](int32 column, int32 row) {
        char n[tbMenuItem::kNameLength];
        std::snprintf(n, sizeof(n), "item_%i%i", column, row);
        return tbHash::HashString(n);
    };
    for (int32 row = 0; row < kSongMenuRows; ++row) {
        for (int32 column = 0; column < kColumns; ++column) {
            const int32 s = column + kColumns * row;
            tbMenuItem* item = new tbMenuItem();
            char n[tbMenuItem::kNameLength];
            std::snprintf(n, sizeof(n), "item_%i%i", column, row);
            item->SetName(n);
            item->SetId(item->GetNameHash());
            m_slotIds[s] = item->GetId();
            const tbVector3 at(2.8f * f32(column) - 9.0f, y + 9.6f - 4.2f * f32(row), 2.0f);
            tbTransformComponent* transform = new tbTransformComponent();
            transform->SetPosition(at);
            item->AddComponent(transform, true);
            m_pSlotScrolls[s] = SongMenuMakeAnim(kSongMenuScrollBundle, "idle", at - tbVector3(0.0f, 0.8f, 0.0f));
            item->AddComponent(m_pSlotScrolls[s], true);
            m_pSlotLabels[s] = MakeText(kLabelFont, 84, 3.0f, at + tbVector3(-0.01f, -1.2f, 0.0f));
            item->AddComponent(m_pSlotLabels[s], true);
            tbMenuAction* action = new tbMenuAction(m_pMenu, item->GetId());
            action->SetTarget(kMenuInput_Up, idOf(column, (row + kSongMenuRows - 1) % kSongMenuRows));
            action->SetTarget(kMenuInput_Down, idOf(column, (row + 1) % kSongMenuRows));
            action->SetTarget(kMenuInput_Left, idOf((column + kColumns - 1) % kColumns, row));
            action->SetTarget(kMenuInput_Right, idOf((column + 1) % kColumns, row));
            item->AddComponent(action, true);
            m_pMenu->AddItem(item);
        }
    }
    m_pageBuilt = true;
    m_silentSelection = true;
    // A selection the sheet makes itself turns no page.
    m_lastSlot = 0;
    m_pMenu->SetSelection(m_slotIds[0], true, false);
    RefreshPage();
}

void SongMenu::DestroyPage() {
    if (m_pMenu) {
        for (uint32& id : m_slotIds) {
            if (tbMenuItem* item = id ? m_pMenu->FindItemById(id) : nullptr) {
                m_pMenu->RemoveItem(item);
                delete item;
            }
            id = 0;
        }
    }
    for (int32 s = 0; s < kSlotsPerPage; ++s) {
        m_pSlotScrolls[s] = nullptr;
        m_pSlotLabels[s] = nullptr;
    }
    RemoveOwned(m_pTitle);
    RemoveOwned(m_pDescription);
    RemoveOwned(m_pLargeScroll);
    RemoveOwned(m_pCount);
    RemoveOwned(m_pSpeaker);
    RemoveOwned(m_pArrows[0]);
    RemoveOwned(m_pArrows[1]);
    RemoveOwned(m_pCursor);
    m_pageBuilt = false;
}

void SongMenu::RefreshPage() {
    for (int32 s = 0; s < kSlotsPerPage; ++s) {
        const int32 i = SongIndex(s);
        if (i < m_regularCount) {
            std::snprintf(m_labels[s], sizeof(m_labels[s]), "No.%i", i + 1);
        } else if (i < m_songCount) {
            std::snprintf(m_labels[s], sizeof(m_labels[s]), "Sp.%i", i - m_regularCount + 1);
        } else {
            m_labels[s][0] = '\0';
        }
        const int32 look = GetSlotLook(s);
        if (tbAnimComponent* scroll = m_pSlotScrolls[s]) {
            if (look == kLook_Scroll) {
                MenuAnim::Load(scroll, kSongMenuScrollBundle);
                if (scroll->HasSequence("idle")) scroll->PlaySequence("idle", -1, 1.0f, true);
                const bool played = SongMenuBit(g_saveSlot.uSongScrollsPlayed, i + 1);
                MenuAnim::SetPalette(scroll, played ? m_playedPalette : m_unplayedPalette);
            } else if (look == kLook_Question) {
                MenuAnim::Load(scroll, kSongMenuCursorBundle);
                if (scroll->HasSequence("question_mark")) scroll->PlaySequence("question_mark", -1, 1.0f, true);
                MenuAnim::SetPalette(scroll, -1);
            }
            scroll->SetVisible(look != kLook_None);
        }
        if (m_pSlotLabels[s]) {
            m_pSlotLabels[s]->SetText(m_labels[s]);
            m_pSlotLabels[s]->SetVisible(look != kLook_None);
        }
    }
    if (m_pArrows[0]) m_pArrows[0]->SetVisible(m_page > 0);
    if (m_pArrows[1]) m_pArrows[1]->SetVisible(kSlotsPerPage * (m_page + 1) < m_songCount);
    m_blinkTime = 0.0f;
}

void SongMenu::TurnPage(int32 direction) {
    m_page = direction > 0 ? (m_page + 1) % m_pageCount : (m_page + m_pageCount - 1) % m_pageCount;
    RefreshPage();
}

void SongMenu::SetTexts(int32 slot) {
    const int32 i = SongIndex(slot);
    const int32 number = i + 1;
    const char* title = " ";
    const char* description = " ";
    char titleKey[64] = {};
    char descriptionKey[64] = {};
    if (!m_alchemistMode && IsRegular(i) && IsSongAvailable(number)) {
        std::snprintf(titleKey, sizeof(titleKey), "songscroll_%i_name", number);
        std::snprintf(descriptionKey, sizeof(descriptionKey), "songscroll_%i_desc", number);
    } else if ((m_alchemistMode && i < m_songCount && IsSongAvailable(number)) || (!m_alchemistMode && IsSpecial(i))) {
        const int32 shown = m_alchemistMode ? number : i - m_regularCount + 1;
        std::snprintf(titleKey, sizeof(titleKey), m_alchemistMode ? m_nameFormat : "songscroll_brakkle_%i_name", shown);
        std::snprintf(descriptionKey, sizeof(descriptionKey),
                      m_alchemistMode ? m_descriptionFormat : "songscroll_brakkle_%i_desc", shown);
    }
    if (titleKey[0]) title = Text(titleKey);
    if (descriptionKey[0]) description = Text(descriptionKey);
    std::snprintf(m_titleText, sizeof(m_titleText), "%s", title);
    std::snprintf(m_descriptionText, sizeof(m_descriptionText), "%s", description);
    if (m_pTitle) m_pTitle->SetText(m_titleText);
    if (m_pDescription) m_pDescription->SetText(m_descriptionText);
}

// ---- the menu manager's answers ------------------------------------------------------------

bool SongMenu::CanChangeSelection(uint32, uint32) { return m_state.GetState() == kState_Open; }

void SongMenu::OnSelectionChanged(uint32 id) {
    const int32 slot = SlotOf(id);
    if (slot < 0) return;
    m_savedSelection = slot;
    if (!m_silentSelection) PlaySound(kSongMenuSound_Move);
    m_silentSelection = false;
    const int32 lastColumn = m_lastSlot % kColumns;
    const int32 column = slot % kColumns;
    if (lastColumn == kColumns - 1 && column == 0) {
        TurnPage(1);
    } else if (lastColumn == 0 && column == kColumns - 1) {
        TurnPage(-1);
    }
    SetTexts(slot);
    m_lastSlot = slot;
}

void SongMenu::OnPageAction(int32 direction) {
    TurnPage(direction > 0 ? 1 : -1);
    PlaySound(kSongMenuSound_Page);
    SetTexts(m_lastSlot);
}

void SongMenu::OnSelectAction(uint32 id) {
    if (m_state.GetState() != kState_Open) return;
    const int32 slot = SlotOf(id) >= 0 ? SlotOf(id) : m_lastSlot;
    const int32 event = GetSlotEvent(slot);
    if (event < 0) return;
    const int32 i = SongIndex(slot);
    if (m_pSlotScrolls[slot]) MenuAnim::SetPalette(m_pSlotScrolls[slot], m_playedPalette);
    if (i + 1 < 64) g_saveSlot.uSongScrollsPlayed |= uint64(1) << (i + 1);
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(event);
    m_songPlayed = true;
    m_lastPlayedIndex = i;
}

void SongMenu::OnCancelAction(uint32 id) {
    if (m_state.GetState() != kState_Open || m_alchemistMode) return;
    const int32 slot = SlotOf(id) >= 0 ? SlotOf(id) : m_lastSlot;
    const int32 i = SongIndex(slot);
    if (IsRegular(i)) {
        if (!IsSongAvailable(i + 1)) return;
        m_requestedSong = i + 1;
        m_requestedSpecial = false;
    } else if (IsSpecial(i)) {
        m_requestedSong = i - m_regularCount + 1;
        m_requestedSpecial = true;
    } else {
        return;
    }
    if (i + 1 < 64) g_saveSlot.uSongScrollsPlayed |= uint64(1) << (i + 1);
    m_state.SetState(kState_Perform);
}

void SongMenu::OnSecondaryAction(uint32) {
    if (m_state.GetState() == kState_Open) m_state.SetState(kState_Closing);
}

// ---- states --------------------------------------------------------------------------------

void SongMenu::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    switch (state) {
        case kState_Opening:
            m_silentSelection = true;
            PlaySound(kSongMenuSound_Opening);
            CreateWindows();
            break;
        case kState_Open: {
            // Building the page selects its first slot; the saved selection is put back after.
            const int32 saved = m_savedSelection;
            if (previous == kState_Opening) {
                BuildPage();
                if (TiledRectAnim* frame = WindowFrame(m_pMenu, 3)) frame->SetVisible(false);
            }
            if (m_pMenu && saved >= 0 && saved < kSlotsPerPage && m_slotIds[saved]) {
                m_silentSelection = true;
                m_lastSlot = saved;
                m_pMenu->SetSelection(m_slotIds[saved], true, false);
            }
            if (m_pCursor) m_pCursor->SetVisible(true);
            if (m_pTitle) m_pTitle->SetVisible(true);
            if (m_pDescription) m_pDescription->SetVisible(true);
            break;
        }
        case kState_Perform:
            DestroyPage();
            DestroyWindows();
            m_silentSelection = true;
            break;
        case kState_Closing:
            PlaySound(kSongMenuSound_Closing);
            DestroyPage();
            m_page = 0;
            m_savedSelection = 0;
            for (int32 i = 0; i < 4; ++i) {
                TiledRectAnim* frame = WindowFrame(m_pMenu, i);
                if (!frame) continue;
                if (i == 3) {
                    frame->SetVisible(true);
                } else {
                    frame->StartShrinkRows();
                }
            }
            break;
        default: break;
    }
}

void SongMenu::UpdateState() {
    const int32 state = m_state.GetState();
    switch (state) {
        case kState_Opening: {
            const TiledRectAnim* frame = WindowFrame(m_pMenu, 0);
            if (frame && frame->IsAnimating()) break;
            PlaySound(kSongMenuSound_Opened);
            m_state.SetState(kState_Open);
            break;
        }
        case kState_Open: {
            m_blinkTime += m_state.GetDeltaTime();
            const bool dim = (int32(m_blinkTime * 60.0f) % 60) < 30;
            for (int32 s = 0; s < kSlotsPerPage; ++s) {
                const int32 i = SongIndex(s);
                if (!m_pSlotScrolls[s] || i >= m_songCount) continue;
                const bool lit =
                    IsSpecial(i) ||
                    (m_alchemistMode ? IsSongAvailable(i + 1) : SongMenuBit(g_saveSlot.uSongScrollsCollected, i + 1));
                if (!lit || SongMenuBit(g_saveSlot.uSongScrollsPlayed, i + 1) || GetSlotLook(s) != kLook_Scroll)
                    continue;
                MenuAnim::SetPalette(m_pSlotScrolls[s], dim ? m_unplayedPalette : m_playedPalette);
            }
            if (m_pCursor && m_pMenu) {
                if (const tbMenuItem* item = m_pMenu->GetSelectedItem()) {
                    m_pCursor->SetTarget(item->GetVisualPosition() + tbVector3(0.0f, -0.6f, 0.0f));
                }
            }
            break;
        }
        case kState_Perform:
            if (m_state.GetTimeInState() >= kPerformWait && DialogueManager::GetInstance().IsFinished()) {
                m_state.SetState(kState_Opening);
            }
            break;
        case kState_Closing: {
            const TiledRectAnim* frame = WindowFrame(m_pMenu, 0);
            if (frame && frame->IsAnimating()) break;
            if (gkWorld::Exists()) gkWorld::GetInstance()->ClosePause();
            m_state.SetState(kState_Closed);
            break;
        }
        default: break;
    }
}

void SongMenu::OnExitState() {
    // Leaving the closing state takes the windows and the world's menu flag with it.
    if (m_state.GetPreviousState() != kState_Closing) return;
    DestroyWindows();
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetShopOpen(false);
}

void SongMenu::Update(float dt) {
    UpdateComponents(dt);
    // The shoulder buttons page the sheet; the menu manager leaves them to its owner.
    if (m_state.GetState() != kState_Open || !m_pMenu || !tbInput::Exists()) return;
    const tbController* one = tbInput::GetControllerForPlayer(0);
    if (one && one->ActionPressed("buttonL") != 0.0f) {
        OnPageAction(-1);
    } else if (one && one->ActionPressed("buttonR") != 0.0f) {
        OnPageAction(1);
    }
}
