#include "frontend/SoundTestEnv.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuSound.h"
#include "framework/SaveRecord.h"
#include "framework/TextFormat.h"
#include "frontend/CampaignSongList.h"
#include "frontend/SongMenu.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "menus/BlinkingCursor.h"
#include "framework/MenuAnim.h"
#include "menus/MenuLayout.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundManager.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleUnlocks.h"

namespace {

constexpr uint32 kSoundTestEnvTitleColour = 0xFF0000FFu;
constexpr uint32 kDimColour = 0xFFC4C0BCu;
constexpr const char* kSoundTestEnvLayout = "menus/soundTest.mnb";
constexpr const char* kSoundTestEnvStrings = "loctext/menus.stb";
constexpr const char* kTitleFont = "fonts/pressStart_8.fnt";
constexpr const char* kSoundTestEnvSmallFont = "fonts/04b_03_10.fnt";
constexpr const char* kSoundTestEnvScrollBundle = "objects/songScroll.anb";
constexpr const char* kSoundTestEnvCursorBundle = "menus/cursors.anb";
constexpr const char* kBardBundle = "NPCs/bardRuzeze.anb";
constexpr const char* kDancerBundle = "NPCs/dancer.anb";
constexpr const char* const kBardSequences[] = {"music1", "music2", "music3", "music4"};
constexpr const char* const kDancerSequences[] = {"dance1", "dance2"};
constexpr int32 kTabPalette = 152;
constexpr int32 kListPalette = 151;
constexpr int32 kPlayingPalette = 154;
constexpr int32 kSound_NoSong = 316;
constexpr int32 kSoundTestEnvSound_Back = 77;
constexpr int32 kSoundTestEnvSound_Forward = 78;
constexpr int32 kSound_Tab = 80;
constexpr int32 kSound_Mode = 82;
constexpr int32 kSoundTestEnvSound_Move = 72;
constexpr f32 kRepeatFirst = 0.3f;
constexpr f32 kRepeatNext = 0.125f;
constexpr int32 kProgressCells = 20;
/// Dialogue speakers whose names title the campaign tabs.
constexpr int32 kTabSpeakers[] = {0, 3, 4, 5};

/// Which campaign each tab kind needs in the edition, and the save record's cleared bit.
struct CampaignTabRow {
    bool (*present)();
    uint32 clearedBit;
};
constexpr CampaignTabRow kCampaignTabs[] = {{&Game::HasCampaignGorvin, 1u << 0},
                                            {&Game::HasCampaignDevove, 1u << 1},
                                            {&Game::HasCampaignDevedid, 1u << 2},
                                            {&Game::HasCampaignZova, 1u << 3}};

tbTextComponent* MakeText(const char* font, const char* text, uint32 colour, uint32 align, f32 box,
                          const tbVector3& at) {
    tbTextComponent* t = new tbTextComponent();
    t->Init(tbTextDef(&passMenu, font).Content(text).Colour(colour).Box(true, box, 0.0f).Align(align));
    t->SetPosition(at);
    return t;
}

tbAnimComponent* SoundTestEnvMakeAnim(const char* bundle, const char* sequence, const tbVector3& at) {
    return MenuAnim::Make(&passMenu, bundle, sequence, at);
}

void PlayOnce(tbAnimComponent* anim, const char* sequence, int32 loops, f32 speed) {
    if (anim && anim->HasSequence(sequence)) anim->PlaySequence(sequence, loops, speed, true);
}

bool SoundTestEnvPressed(const tbController* c, const char* action) { return c && c->ActionPressed(action) != 0.0f; }
bool SoundTestEnvHeld(const tbController* c, const char* action) {
    return c && c->ActionHeldTimeOrPressed(action) != 0.0f;
}

bool SoundTestEnvIsCollection() { return !Game::IsSingleCampaignEdition() && !Game::IsVersusEdition(); }

/// A held direction that repeats: at the press, after 0.3 s, then every 0.125 s.
struct RepeatKey {
    f32 held = 0.0f;
    f32 next = 0.0f;
    bool Step(bool down, f32 dt) {
        if (!down) {
            held = 0.0f;
            return false;
        }
        const bool first = held == 0.0f;
        held += dt;
        if (first) {
            next = kRepeatFirst;
            return true;
        }
        if (held < next) return false;
        next += kRepeatNext;
        return true;
    }
};
RepeatKey s_left;
RepeatKey s_right;

}  // namespace

// ---- tables --------------------------------------------------------------------------------

int32 SoundTestEnv::BuildTabs(int32* tabs) {
    int32 n = 0;
    for (int32 kind = kTab_First; kind <= kTab_King; ++kind) {
        const CampaignTabRow& row = kCampaignTabs[kind];
        if (row.present() && (g_saveRecord.uCampaignsCleared & row.clearedBit) != 0) tabs[n++] = kind;
    }
    const bool versusUnlocked =
        BattleUnlocks::IsContentUnlockedForRun() || BattleUnlocks::IsUnlockMet(BattleUnlocks::kUnlock_SoundTest);
    if (versusUnlocked && (SoundTestEnvIsCollection() || Game::IsVersusEdition())) tabs[n++] = kTab_Versus;
    if (!Game::IsSingleCampaignEdition() && n >= 2) tabs[n++] = kTab_All;
    return n;
}

int32 SoundTestEnv::GetCampaignSongCount(int32 tab) {
    int32 count = 0;
    CampaignSongList::GetList(tab, &count);
    return tab == kTab_First ? count + SongMenu::kSpecialSongCount : count;
}

int32 SoundTestEnv::GetCampaignSong(int32 tab, int32 index, char* nameKey, int32 size) {
    if (nameKey && size > 0) nameKey[0] = '\0';
    int32 count = 0;
    const CampaignSongList::Record* list = CampaignSongList::GetList(tab, &count);
    CampaignSongList::Record record = {-1, 0, 0};
    if (index >= 0 && index < count) {
        record = list[index];
    } else if (tab == kTab_First && index >= count && index < count + SongMenu::kSpecialSongCount) {
        // The special songs follow the first campaign's list whatever the save data holds.
        record = {SongMenu::s_specialSongEvents[index - count], CampaignSongList::kName_Special, index - count};
    } else {
        return -1;
    }
    if (nameKey) CampaignSongList::FormatNameKey(record, nameKey, size);
    return record.event;
}

f32 SoundTestEnv::ComputeProgress(f32 position, f32 length, f32 loopStart, f32 loopEnd) {
    // A length of 0 or an empty loop has no share to show: 0, never a division by zero.
    if (!(length > 0.0f) || !std::isfinite(position)) return 0.0f;
    f32 share = 0.0f;
    if (position < length) {
        share = std::fmod(position, length) / length;
    } else {
        const f32 loop = loopEnd - loopStart;
        if (!(loop > 0.0f)) return 0.0f;
        share = std::fmod(position - length, loop) / loop;
    }
    return share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
}

int32 SoundTestEnv::TabCount(int32 tab) const {
    if (tab == kTab_All) return m_allCount;
    return (tab >= kTab_First && tab < kTab_All) ? GetCampaignSongCount(tab) : 0;
}

int32 SoundTestEnv::GetSongEvent(int32 tab, int32 index) const {
    if (tab == kTab_All) {
        if (index < 0 || index >= m_allCount) return -1;
        return GetCampaignSong(m_allSongs[index].tab, m_allSongs[index].index, nullptr, 0);
    }
    return GetCampaignSong(tab, index, nullptr, 0);
}

// ---- construction --------------------------------------------------------------------------

SoundTestEnv::SoundTestEnv() {
    if (AssetManager::Exists()) AssetManager::GetInstance()->LoadPak(kArchive, AssetManager::kPakGroup_Level);
    DialogueManager::GetInstance().LoadTables(DialogueManager::kDialogueTablePath, DialogueManager::kSpeakerTablePath);
    tbRenderPass::SetScreenClearColor(kBlack);
    AddComponent(&m_sound, false);
    AddComponent(&m_music, false);
    m_strings.Load(kSoundTestEnvStrings, tbPlatform::GetInstance().GetLanguage());

    m_tabCount = BuildTabs(m_tabs);
    s_left = RepeatKey();
    s_right = RepeatKey();

    m_pBard = SoundTestEnvMakeAnim(kBardBundle, "idle", tbVector3(-15.0f, 3.8f, -2.0f));
    m_pBard->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    AddComponent(m_pBard, true);
    m_pDancer = SoundTestEnvMakeAnim(kDancerBundle, "idle", tbVector3(16.0f, 3.8f, -2.0f));
    AddComponent(m_pDancer, true);

    m_pTitle = MakeText(kTitleFont, "", kSoundTestEnvTitleColour, 12, 32.0f, tbVector3(0.0f, 8.94f, -2.0f));
    AddComponent(m_pTitle, true);

    m_pMenu = new tbMenuManager(this);
    MenuLayout::Open(m_pMenu, "SoundTestEnv", kSoundTestEnvLayout, kSoundTestEnvStrings);
    MenuLayout::LoadPage(m_pMenu, "base");
    m_pMenu->SetStartCancels(true);
    AddComponent(m_pMenu, true);

    for (int32 i = 0; i < m_tabCount; ++i) {
        const f32 share = f32(m_tabCount) / 6.0f;
        const f32 x = (1.0f - share) * 1.875f - share * 8.592f + 3.75f * f32(i);
        m_pMarkers[i] = MakeText(kTitleFont, "o", kDimColour, 12, 2.0f, tbVector3(x, 6.8f, -2.0f));
        AddComponent(m_pMarkers[i], true);
    }
    m_pNowPlaying = MakeText(kSoundTestEnvSmallFont, "", kWhite, 17, 30.0f, tbVector3(-16.96f, -4.0f, -2.0f));
    m_pSongNumber = MakeText(kSoundTestEnvSmallFont, "", kWhite, 17, 12.0f, tbVector3(-16.96f, 3.0f, -2.0f));
    m_pSongName = MakeText(kSoundTestEnvSmallFont, "", kWhite, 17, 24.0f, tbVector3(-16.96f, 1.8f, -2.0f));
    m_pPlayControl = MakeText(kSoundTestEnvSmallFont, "", kWhite, 17, 12.0f, tbVector3(8.0f, 3.0f, -2.0f));
    m_pMode = MakeText(kSoundTestEnvSmallFont, "", kWhite, 17, 20.0f, tbVector3(-16.96f, -10.73f, -2.0f));
    m_pNext = MakeText(kSoundTestEnvSmallFont, "", kWhite, 17, 12.0f, tbVector3(5.0f, -10.73f, -2.0f));
    m_pHintChoose = MakeText(kSoundTestEnvSmallFont, Text("menu_song_choose"), kWhite, 17, 14.0f,
                             tbVector3(-11.25f, -10.73f, -2.0f));
    m_pHintSelect =
        MakeText(kSoundTestEnvSmallFont, Text("menu_song_select"), kWhite, 17, 14.0f, tbVector3(5.0f, -10.73f, -2.0f));
    m_pProgress = MakeText(kSoundTestEnvSmallFont, "", kWhite, 17, 24.0f, tbVector3(-16.96f, -2.24f, -2.0f));
    for (tbTextComponent* t : {m_pNowPlaying, m_pSongNumber, m_pSongName, m_pPlayControl, m_pMode, m_pNext,
                               m_pHintChoose, m_pHintSelect, m_pProgress}) {
        AddComponent(t, true);
    }
    m_pNext->SetVisible(false);

    // The all tab: every other tab's songs in order, each music event once.
    for (int32 t = 0; t < m_tabCount; ++t) {
        const int32 tab = m_tabs[t];
        if (tab == kTab_All) continue;
        const int32 count = TabCount(tab);
        for (int32 i = 0; i < count; ++i) {
            const int32 event = GetCampaignSong(tab, i, nullptr, 0);
            bool listed = false;
            for (int32 k = 0; k < m_allCount && !listed; ++k) listed = GetSongEvent(kTab_All, k) == event;
            if (listed) continue;
            if (m_allCount >= SoundTestQueue::kMaxSongs - 1) {
                tbLog("SoundTestEnv: more than %d songs; the all tab stops there\n", SoundTestQueue::kMaxSongs - 1);
                break;
            }
            m_allSongs[m_allCount++] = {tab, i};
        }
    }

    m_tab = m_tabCount > 0 ? m_tabs[0] : -1;
    SelectTab(0);
    if (m_tabCount < 2) {
        EnterList();
    } else {
        m_tabMode = true;
        m_pArrows[0] = SoundTestEnvMakeAnim(kSoundTestEnvCursorBundle, "arrow_left", tbVector3(-12.24f, 4.96f, -1.0f));
        m_pArrows[1] = SoundTestEnvMakeAnim(kSoundTestEnvCursorBundle, "arrow_right", tbVector3(11.76f, 4.96f, -1.0f));
        for (tbAnimComponent* arrow : m_pArrows) {
            arrow->SetSpeed(0.0f);
            AddComponent(arrow, true);
        }
        m_pMenu->SetEnabled(false);
    }
}

SoundTestEnv::~SoundTestEnv() {
    if (AssetManager::Exists()) AssetManager::GetInstance()->UnloadPak(kArchive);
    StopSong();
    tbRenderPass::SetScreenClearColor(kBlack);
    m_strings.Release();
    RemoveComponent(&m_music);
    RemoveComponent(&m_sound);
}

const char* SoundTestEnv::Text(const char* key) const {
    const char* text = m_strings.GetString(key);
    return text ? text : key;
}

void SoundTestEnv::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

const char* SoundTestEnv::TabName(int32 tab) const {
    if (tab >= kTab_First && tab <= kTab_King) {
        const DialogueSpeaker* speaker = DialogueManager::GetInstance().GetSpeaker(kTabSpeakers[tab]);
        if (speaker && speaker->displayName) return speaker->displayName;
        return "-";
    }
    if (tab == kTab_Versus) return Text("soundTest_battle");
    if (tab == kTab_All) return Text("soundTest_all");
    return "-empty-";
}

// ---- tabs and slots ------------------------------------------------------------------------

void SoundTestEnv::SelectTab(int32 tabIndex) {
    if (m_tabCount > 0) {
        m_tabIndex = (tabIndex % m_tabCount + m_tabCount) % m_tabCount;
        m_tab = m_tabs[m_tabIndex];
    }
    char title[256];
    TextFormat::Format(title, sizeof(title), Text("title_soundTest"), {TabName(m_tab)});
    m_pTitle->SetText(title);
    m_songCount = TabCount(m_tab);
    m_pageCount = m_songCount / kSlotsPerPage + 1;
    m_page = 0;
    m_selected = 0;
    for (int32 i = 0; i < m_tabCount; ++i) {
        if (m_pMarkers[i]) m_pMarkers[i]->SetText(i == m_tabIndex ? "O" : "o");
    }
    BuildSlots();
}

int32 SoundTestEnv::SlotOf(uint32 id) const {
    for (int32 k = 0; k < kSlotsPerPage; ++k) {
        if (m_slotIds[k] == id) return k;
    }
    return -1;
}

void SoundTestEnv::BuildSlots() {
    m_pMenu->RemoveAllItems();
    const auto idOf = [](int32 column, int32 row) {
        char name[tbMenuItem::kNameLength];
        std::snprintf(name, sizeof(name), "item_%i%i", column, row);
        return tbHash::HashString(name);
    };
    for (int32 row = 0; row < kRows; ++row) {
        for (int32 column = 0; column < kColumns; ++column) {
            const int32 k = column + kColumns * row;
            char name[tbMenuItem::kNameLength];
            std::snprintf(name, sizeof(name), "item_%i%i", column, row);
            tbMenuItem* item = new tbMenuItem();
            item->SetName(name);
            item->SetId(item->GetNameHash());
            m_slotIds[k] = item->GetId();
            const tbVector3 at(2.7f * f32(column) - 15.2f, -1.9f - 2.9f * f32(row), 2.0f);
            tbTransformComponent* transform = new tbTransformComponent();
            transform->SetPosition(at);
            item->AddComponent(transform, true);
            m_pSlotScrolls[k] = SoundTestEnvMakeAnim(kSoundTestEnvScrollBundle, "idle", at);
            item->AddComponent(m_pSlotScrolls[k], true);
            m_pSlotLabels[k] =
                MakeText(kSoundTestEnvSmallFont, "", kWhite, 12, 3.0f, at + tbVector3(-0.01f, -0.2f, 0.0f));
            item->AddComponent(m_pSlotLabels[k], true);
            tbMenuAction* action = new tbMenuAction(m_pMenu, item->GetId());
            action->SetTarget(kMenuInput_Up, idOf(column, (row + kRows - 1) % kRows));
            action->SetTarget(kMenuInput_Down, idOf(column, (row + 1) % kRows));
            action->SetTarget(kMenuInput_Left, idOf((column + kColumns - 1) % kColumns, row));
            action->SetTarget(kMenuInput_Right, idOf((column + 1) % kColumns, row));
            item->AddComponent(action, true);
            m_pMenu->AddItem(item);
        }
    }
    RefreshPage();
    m_pMenu->SetSelection(m_slotIds[0], true, false);
}

const char* SoundTestEnv::GetSlotLabel(int32 slot) const {
    return (slot >= 0 && slot < kSlotsPerPage) ? m_labels[slot] : "";
}

bool SoundTestEnv::IsSlotShown(int32 slot) const {
    return slot >= 0 && slot < kSlotsPerPage && slot + kSlotsPerPage * m_page < m_songCount;
}

void SoundTestEnv::RefreshPage() {
    for (int32 k = 0; k < kSlotsPerPage; ++k) {
        const int32 i = k + kSlotsPerPage * m_page;
        std::snprintf(m_labels[k], sizeof(m_labels[k]), "No.%i", i + 1);
        const bool shown = i < m_songCount;
        if (m_pSlotLabels[k]) {
            m_pSlotLabels[k]->SetText(m_labels[k]);
            m_pSlotLabels[k]->SetVisible(shown);
        }
        if (m_pSlotScrolls[k]) {
            MenuAnim::SetPalette(m_pSlotScrolls[k], m_tabMode ? kTabPalette : kListPalette);
            m_pSlotScrolls[k]->SetVisible(shown);
        }
    }
}

void SoundTestEnv::ShowSongTexts(int32 slot) {
    const int32 i = slot + kSlotsPerPage * m_page;
    if (slot >= 0 && i < m_songCount) {
        char text[128];
        TextFormat::Format(text, sizeof(text), Text("soundTest_songno"), {i + 1});
        m_pSongNumber->SetText(text);
        char key[64];
        const Song song = m_tab == kTab_All ? m_allSongs[i] : Song{m_tab, i};
        GetCampaignSong(song.tab, song.index, key, sizeof(key));
        m_pSongName->SetText(Text(key));
    } else {
        m_pSongNumber->SetText(" ");
        m_pSongName->SetText(" ");
    }
    RefreshPlayControl();
}

void SoundTestEnv::RefreshPlayControl() {
    const int32 i = m_selected + kSlotsPerPage * m_page;
    const bool inList = i < m_songCount;
    const bool playing = !m_song.IsEmpty() && m_playTab == m_tab && m_queue.GetCurrent() == i;
    if (playing) {
        m_pPlayControl->SetText(Text(IsPaused() ? "soundTest_Resume" : "soundTest_Pause"));
    } else {
        m_pPlayControl->SetText(Text("menu_song_play"));
    }
    m_pPlayControl->SetColor(inList ? kWhite : kDimColour);
}

void SoundTestEnv::RefreshNextText() {
    m_pNext->SetText(Text(m_queue.HasNext() ? "soundTest_Next" : "soundTest_Restart"));
}

void SoundTestEnv::EnterList() {
    m_tabMode = false;
    m_pMenu->SetEnabled(true);
    if (!m_pCursor) {
        m_pCursor = new BlinkingCursor(&passMenu, "menus/store.anb", "cursorLarge", 158);
        AddComponent(m_pCursor, true);
    }
    char text[128];
    TextFormat::Format(text, sizeof(text), Text("soundTest_Mode"), {Text(SoundTestQueue::GetModeKey(m_chosenMode))});
    m_pMode->SetText(text);
    m_pMode->SetVisible(true);
    m_pHintChoose->SetVisible(false);
    m_pHintSelect->SetVisible(false);
    m_pNext->SetVisible(true);
    RefreshNextText();
    RefreshPage();
    // A chosen first slot turns no page, whichever row was selected before.
    m_selected = 0;
    m_pMenu->SetSelection(m_slotIds[0], true, false);
}

void SoundTestEnv::LeaveList() {
    m_tabMode = true;
    m_pMenu->SetEnabled(false);
    m_pHintChoose->SetVisible(true);
    m_pHintSelect->SetVisible(true);
    m_pMode->SetVisible(false);
    m_pNext->SetVisible(false);
    if (m_pCursor) {
        RemoveComponent(m_pCursor);
        delete m_pCursor;
        m_pCursor = nullptr;
    }
    RefreshPage();
    PlaySound(kSoundTestEnvSound_Back);
}

// ---- the menu manager's answers ------------------------------------------------------------

void SoundTestEnv::OnSelectionChanged(uint32 id) {
    const int32 slot = SlotOf(id);
    if (slot < 0) return;
    const int32 previousRow = m_selected / kColumns;
    const int32 row = slot / kColumns;
    if (m_pageCount > 1 && previousRow == kRows - 1 && row == 0) {
        m_page = (m_page + 1) % m_pageCount;
        RefreshPage();
    } else if (m_pageCount > 1 && previousRow == 0 && row == kRows - 1) {
        m_page = (m_page + m_pageCount - 1) % m_pageCount;
        RefreshPage();
    }
    m_selected = slot;
    if (!m_tabMode) PlaySound(kSoundTestEnvSound_Move);
    ShowSongTexts(slot);
}

void SoundTestEnv::OnSelectAction(uint32 id) {
    if (m_tabMode) return;
    const int32 slot = SlotOf(id) >= 0 ? SlotOf(id) : m_selected;
    const int32 i = slot + kSlotsPerPage * m_page;
    if (i >= m_songCount) {
        PlaySound(kSound_NoSong);
        return;
    }
    if (!m_song.IsEmpty() && m_playTab == m_tab && m_queue.GetCurrent() == i) {
        m_song->SetPaused(!m_song->IsPaused());
        RefreshPlayControl();
        return;
    }
    m_playTab = m_tab;
    m_queue.Start(m_chosenMode, i, m_songCount);
    PlaySong(m_playTab, i);
    RefreshPlayControl();
}

void SoundTestEnv::OnCancelAction(uint32) {
    if (m_tabMode || m_song.IsEmpty()) return;
    if (m_queue.HasNext()) {
        m_queue.Next();
        if (!m_queue.HasListEnded()) PlaySong(m_playTab, m_queue.GetCurrent());
    } else {
        m_queue.Restart();
        PlaySong(m_playTab, m_queue.GetCurrent());
    }
    RefreshPlayControl();
}

// ---- playing -------------------------------------------------------------------------------

bool SoundTestEnv::IsPaused() const { return !m_song.IsEmpty() && m_song->IsPaused(); }

void SoundTestEnv::StopSong() {
    if (!m_song.IsEmpty()) {
        m_song->Stop(true);
        m_song.Release();
    }
    m_playingEvent = -1;
}

void SoundTestEnv::PlaySong(int32 tab, int32 index) {
    StopSong();
    const Song song =
        tab == kTab_All ? (index >= 0 && index < m_allCount ? m_allSongs[index] : Song{-1, -1}) : Song{tab, index};
    char key[64];
    const int32 event = GetCampaignSong(song.tab, song.index, key, sizeof(key));
    if (event < 0) return;
    m_music.Play(m_song, event, kMusicScene);
    // Without a sound system the handle stays empty: the screen then shows the song as chosen.
    m_playingEvent = event;
    char text[256];
    TextFormat::Format(text, sizeof(text), Text("soundTest_NowPlaying"), {Text(key)});
    m_pNowPlaying->SetText(text);
    RefreshNextText();
    m_queue.ClearListEnded();
    m_musicClock = 0.0f;
}

void SoundTestEnv::UpdatePerformers(f32 dt) {
    const bool playing = !m_song.IsEmpty() && !m_song->IsPaused();
    if (!playing) {
        if (m_pBard && !m_pBard->IsPlaying("idle")) PlayOnce(m_pBard, "idle", -1, 1.0f);
        if (m_pDancer && !m_pDancer->IsPlaying("idle")) PlayOnce(m_pDancer, "idle", -1, 1.0f);
        m_musicClock = 0.0f;
        return;
    }
    m_musicClock += dt;
    const auto idleOrDone = [](tbAnimComponent* anim) {
        return anim->IsPlaying("idle") || anim->GetLoopsRemaining() == 0 || anim->GetSequenceCount() == 0;
    };
    if (m_pBard && idleOrDone(m_pBard)) PlayOnce(m_pBard, kBardSequences[tbRandom::Next() % 4u], 1, 1.0f);
    if (m_pDancer && idleOrDone(m_pDancer)) {
        PlayOnce(m_pDancer, kDancerSequences[tbRandom::Next() % 2u], 1 + int32(tbRandom::Next() % 3u), 0.75f);
    }
}

void SoundTestEnv::Leave() {
    PlaySound(kSoundTestEnvSound_Back);
    const bool versus = tbGameFlow::GetPreviousState() == GAMESTATE_BATTLE_TITLE || Game::IsVersusEdition();
    tbGameFlow::ChangeState(versus ? GAMESTATE_BATTLE_TITLE : GAMESTATE_MENU_TITLE, kTransition_SidesOpen,
                            kTransition_SidesClose);
}

void SoundTestEnv::UpdateInput(f32 dt) {
    if (tbGameFlow::IsChangingState() || !tbInput::Exists()) return;
    const tbController* one = tbInput::GetControllerForPlayer(0);
    if (!one) return;
    const bool left = s_left.Step(SoundTestEnvHeld(one, "leftMenu") || SoundTestEnvHeld(one, "left"), dt);
    const bool right = s_right.Step(SoundTestEnvHeld(one, "rightMenu") || SoundTestEnvHeld(one, "right"), dt);
    const bool cancel = Game::IsCancelPressed(one, false, false);
    if (m_tabMode) {
        if (cancel) {
            Leave();
        } else if (left || SoundTestEnvPressed(one, "buttonL")) {
            PlaySound(kSound_Tab);
            SelectTab(m_tabIndex - 1);
        } else if (right || SoundTestEnvPressed(one, "buttonR")) {
            PlaySound(kSound_Tab);
            SelectTab(m_tabIndex + 1);
        } else if (Game::IsConfirmPressed(one, false, false, false)) {
            PlaySound(kSoundTestEnvSound_Forward);
            EnterList();
        }
        return;
    }
    if (cancel) {
        if (m_tabCount < 2) {
            Leave();
        } else {
            LeaveList();
        }
    } else if (SoundTestEnvPressed(one, "select")) {
        m_chosenMode = (m_chosenMode + 1) % SoundTestQueue::kModeCount;
        char text[128];
        TextFormat::Format(text, sizeof(text), Text("soundTest_Mode"),
                           {Text(SoundTestQueue::GetModeKey(m_chosenMode))});
        m_pMode->SetText(text);
        PlaySound(kSound_Mode);
    } else if (SoundTestEnvPressed(one, "buttonL") || SoundTestEnvPressed(one, "buttonR")) {
        PlaySound(kSound_Tab);
        SelectTab(m_tabIndex + (SoundTestEnvPressed(one, "buttonR") ? 1 : -1));
        RefreshPage();
    }
}

void SoundTestEnv::Update(float dt) {
    tbEnv::Update(dt);
    m_progress = 0.0f;
    if (!m_song.IsEmpty()) {
        const tbSoundEvent* song = m_song.GetEvent();
        m_progress =
            ComputeProgress(song->GetPlayPosition(), song->GetLength(), song->GetLoopStart(), song->GetLoopEnd());
    }
    char bar[kProgressCells + 3];
    const int32 filled = int32(m_progress * f32(kProgressCells));
    bar[0] = '[';
    for (int32 c = 0; c < kProgressCells; ++c) bar[c + 1] = c < filled ? '#' : '-';
    bar[kProgressCells + 1] = ']';
    bar[kProgressCells + 2] = '\0';
    m_pProgress->SetText(bar);

    UpdatePerformers(dt);

    if (!m_tabMode && m_playTab == m_tab) {
        const bool blinkOff = IsPaused() || (int32(m_musicClock * 30.0f) % 60) < 30;
        for (int32 k = 0; k < kSlotsPerPage; ++k) {
            if (!m_pSlotScrolls[k]) continue;
            const bool current = !m_song.IsEmpty() && k + kSlotsPerPage * m_page == m_queue.GetCurrent();
            MenuAnim::SetPalette(m_pSlotScrolls[k], current && blinkOff ? kPlayingPalette : kListPalette);
        }
    }

    if (m_queue.HasListEnded()) {
        StopSong();
    } else if (!m_song.IsEmpty() && m_queue.GetMode() != SoundTestQueue::kMode_LoopSingle) {
        const f32 length = m_song->GetLength();
        if (length > 0.0f && m_song->GetPlayPosition() >= length) {
            StopSong();
            if (m_queue.GetMode() == SoundTestQueue::kMode_PlaySingle) m_pPlayControl->SetText(Text("menu_song_play"));
        }
    } else if (m_song.IsEmpty() && tbSoundManager::GetInstance().IsInitialised()) {
        if (m_queue.GetMode() == SoundTestQueue::kMode_LoopSingle) {
            if (m_queue.GetCurrent() < TabCount(m_tab)) PlaySong(m_tab, m_queue.GetCurrent());
        } else if (m_queue.GetMode() >= SoundTestQueue::kMode_PlayAllInOrder) {
            m_queue.Next();
            if (!m_queue.HasListEnded()) PlaySong(m_playTab, m_queue.GetCurrent());
        }
    }

    UpdateInput(dt);
    if (m_pCursor) {
        if (const tbMenuItem* item = m_pMenu->GetSelectedItem())
            m_pCursor->SetTarget(item->GetVisualPosition() + tbVector3(0.0f, 0.5f, 0.0f));
    }
}
