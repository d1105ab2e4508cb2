#include "cards/CardDeckManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "cards/CardCursor.h"
#include "cards/CardDataFormat.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardInfoPanel.h"
#include "cards/DeckInfoDisplay.h"
#include "core/tbHash.h"
#include "core/tbAssert.h"
#include "framework/ControllerLight.h"
#include "framework/CornerCursor.h"
#include "framework/Game.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "framework/ZovaDefines.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "menus/InventoryMenu.h"
#include "menus/MessagePrompt.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

bool& CardDeckManager::s_deckEditRequested = InventoryMenu::s_openCardsTab;
bool CardDeckManager::s_openDeckOnMissingCards = false;

namespace {

constexpr const char* kDeckCarder = "cards/carder.anb";
constexpr const char* kDeckEditBundle = "cards/deckEdit.anb";
constexpr const char* kShadowBundle = "effects/shadowCard.anb";
constexpr const char* kDeckStrings = "loctext/menus.stb";
constexpr const char* kSmallFont = "fonts/04b_03_10.fnt";
constexpr const char* kDeckFont = "fonts/pressStart_8.fnt";
constexpr f32 kDeckCellZ = 8.1f;
constexpr f32 kDeckSquareZ = 8.2f;
constexpr f32 kDeckCursorZ = 7.6f;
constexpr f32 kDeckOffScreenY = -50.0f;
constexpr f32 kDeckHintX = -19.5f;
constexpr f32 kDeckOwnedX = -19.6f;
constexpr uint32 kFilterTitleColour = 0xFF0038FCu;
constexpr uint32 kDeckClearColour = 0xFF000000u;
constexpr f32 kFilterMenuDepth = -14.0f;
// The filter menu's frame: the deck slot it stands by, its corner from that slot and its size in
// tiles; its cursor's depth.
constexpr int32 kFilterFrameSlot = 5;
const tbVector3 kFilterFrameFromSlot(-7.2f, 7.2f, -10.0f);
constexpr int32 kFilterFrameTiles = 12;
constexpr f32 kFilterCursorDepth = -2.0f;
// Its title from the frame's corner (wide glyphs sit higher) and the title's letter spacing.
const tbVector3 kFilterTitleFromFrame(10.0f, -1.0f, 0.0f);
constexpr f32 kFilterTitleWideRise = 0.8f, kFilterTitleSpacing = 0.2f;
// Its rows: the first one's drop below the title, the step between rows (wider for wide glyphs),
// the label's and the icon's x from the frame's corner, and the pad around the widest label.
constexpr f32 kFilterFirstRowDrop = 1.6f, kFilterRowStep = 1.3f, kFilterWideRowStep = 1.4f;
constexpr f32 kFilterLabelX = 11.0f, kFilterIconX = 8.7f, kFilterLabelPad = 0.8f;
constexpr int32 kFilterRowNameSize = 24;
/// Three boxes of four lines: the library, the deck and the scroll bar.
constexpr int32 kDeckOutlineLines = 12;
constexpr uint32 kDeckOutlineColour = 0xff808080u;
/// Half a card (24 by 32 pixels) and the margin the frames keep around the cells.
constexpr f32 kDeckCardHalfX = 1.2f, kDeckCardHalfY = 1.6f, kDeckFrameMargin = 0.6f;

/// One row of the filter table: the menu label, its inline icon and the icon's nudge.
struct DeckFilterRow {
    const char* labelKey;
    const char* iconKey;
    f32 iconDx;
};
constexpr DeckFilterRow kDeckFilters[] = {
    {"deck_filter_owned", nullptr, 0.0f},
    {"deck_filter_id", nullptr, 0.0f},
    {"deck_filter_undiscovered", "deck_filter_icn_crystal", 0.0f},
    {"deck_filter_std", "deck_filter_icn_std", 0.0f},
    {"deck_filter_dble", "deck_filter_icn_dble", 0.0f},
    {"deck_filter_bomb", "deck_filter_icn_bomb", 0.0f},
    {"deck_filter_switch", "deck_filter_icn_switch", 0.0f},
    {"deck_filter_wall", "deck_filter_icn_wall", 0.0f},
    {"deck_filter_ctd", "deck_filter_icn_ctd", -0.4f},
    {"deck_filter_cvr", "deck_filter_icn_cvr", -0.4f},
    {"deck_filter_slm", "deck_filter_icn_slm", 0.0f},
    {"deck_filter_grv", "deck_filter_icn_grv", 0.0f},
    {"deck_filter_csc", "deck_filter_icn_csc", 0.0f},
};
static_assert(sizeof(kDeckFilters) / sizeof(kDeckFilters[0]) == CardDeckManager::kFilterCount, "a row per filter");

/// The sort's score parts: a bonus per arrow kind present and per ability held.
struct DeckScoreBonus {
    int32 kind;
    uint32 bonus;
};
constexpr DeckScoreBonus kArrowBonus[] = {
    {kCardArrow_Countdown, 600}, {kCardArrow_Conveyor, 500}, {kCardArrow_Bomb, 300}, {kCardArrow_Blocker, 200}};
constexpr DeckScoreBonus kAbilityBonus[] = {{kCardAbility_SwitchH, 4000},
                                            {kCardAbility_SwitchV, 8000},
                                            {kCardAbility_Slammer, 90000},
                                            {kCardAbility_GraveWalker, 80000},
                                            {kCardAbility_Fan, 40000}};
constexpr uint32 kUniqueBonus = 100000;
constexpr uint32 kDoubleBonus = 400;
constexpr uint32 kSingleBonus = 100;

int32 ArrowSum(const CardRecord& card, int32 kind) {
    int32 sum = 0;
    for (int32 d = 0; d < kCardSideCount; ++d) sum += card.arrows[kind][d];
    return sum;
}

bool HasSingleStrength(const CardRecord& card) {
    int32 sum = 0;
    for (int32 d = 0; d < kCardSideCount; ++d) {
        if (card.arrows[kCardArrow_Normal][d] < 2) sum += card.arrows[kCardArrow_Normal][d];
    }
    return sum != 0;
}

bool HasDoubleStrength(const CardRecord& card) {
    for (int32 d = 0; d < kCardSideCount; ++d) {
        if (card.arrows[kCardArrow_Normal][d] >= 2) return true;
    }
    return false;
}

/// A text of the string table with its first count or name put in, without handing the
/// table's text to printf as a format.
std::string FillIn(const char* format, const char* value) {
    std::string out;
    bool done = false;
    for (const char* c = format ? format : ""; *c; ++c) {
        if (c[0] == '%' && c[1] == '%') {
            out += '%';
            ++c;
        } else if (!done && c[0] == '%' && (c[1] == 'i' || c[1] == 'd' || c[1] == 's')) {
            out += value;
            done = true;
            ++c;
        } else {
            out += *c;
        }
    }
    return out;
}

/// Held, counting the frame of the press itself (its held time is still 0 then).
bool DirectionHeld(const tbController* c, const char* menu, const char* plain) {
    return c && (c->ActionHeldTime(menu) != 0.0f || c->ActionHeldTime(plain) != 0.0f ||
                 c->ActionPressed(menu) != 0.0f || c->ActionPressed(plain) != 0.0f);
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

CardDeckManager::CardDeckManager(bool hideOtherPasses, tbRenderPass* renderPass, int32 focusCardId, bool allowCancel,
                                 bool editSessionDeck)
    : m_allowCancel(allowCancel), m_state(this), m_hideOtherPasses(hideOtherPasses),
      m_renderPass(renderPass ? renderPass : &passEffects), m_focusCardId(focusCardId),
      m_editSessionDeck(editSessionDeck) {
    for (int32 p = 0; p < kLibrarySize; ++p) m_libraryIds[p] = m_libraryNumbers[p] = kEmpty;
    for (int32& a : m_libraryAvailable) a = 0;
    for (int32& s : m_deckSnapshot) s = -2;
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);

    // Passes.
    if (m_hideOtherPasses) {
        m_passesHidden = true;
        if (m_renderPass == &passEffects) {
            for (tbRenderPass* pass : {&passHud, &passWorld, &passWorldBlend, &passWorldBlend2, &passMenu})
                pass->SetEnabled(false);
        } else {
            passEffects.SetEnabled(false);
        }
    }
    // Depth and mode.
    CardGameCard::s_cardDepth = kEditorCardDepth;
    if (tbGameFlow::GetState() == kAiDeckState) m_aiDeckMode = m_aiDeckEdit = true;
    // Music.
    if (tbSoundManager::GetInstance().IsInitialised() && tbSoundManager::GetInstance().GetSceneCount() > kMusicScene) {
        tbSoundScene* music = tbSoundManager::GetInstance().GetScene(kMusicScene);
        m_musicWasRunning = music && !music->IsPaused();
        if (m_musicWasRunning) music->SetPaused(true);
    }
    MenuSound::Play(m_sound, kMusicEvent, kMusicScene);
    // Texts and panels.
    m_strings.Load(kDeckStrings, tbPlatform::GetInstance().GetLanguage());
    m_baseY = -0.8f;
    m_screenOffsetY = tbRenderDevice::Exists() && tbRenderDevice::GetInstance()->IsCroppedHeight() ? 0.0f : 0.8f;
    m_deckInfo = new DeckInfoDisplay(this);
    AddComponent(m_deckInfo, true);
    m_cardInfo = new CardInfoPanel(&m_strings, m_renderPass, true);
    AddComponent(m_cardInfo, true);
    // Empty-slot frames, hint line, AI deck line.
    for (int32 s = 0; s < kCardDeckSizeMax; ++s) {
        tbVector3 at = DeckSlotPosition(s);
        at.z = kDeckSquareZ;
        m_deckSquares[s] = MakeAnim(kDeckCarder, "openSquare", at);
    }
    m_hintText = MakeText(kDeckFont, " ", kWhite, tbVector3(kDeckHintX, -13.6f, 0.0f));
    m_aiDeckLine = MakeText(kDeckFont, " ", kWhite, tbVector3(kDeckHintX, 7.5f, 0.0f));
    m_aiDeckLine->SetVisible(m_aiDeckEdit);
    // The deck.
    BuildDeck();
    // An empty collection gets counts of its own.
    SeedEmptyCollection();
    // Labels, library, filters, cursor.
    BuildLabels();
    m_hintsUnlocked = (Slot().uPlayerUpgrades & ZovaDefines::GetAbilityMask(kHintItem)) != 0;
    m_cardInfo->SetHintsUnlocked(m_hintsUnlocked);
    RebuildLibrary();
    SetFilterAvailability();
    m_cursor = new CardCursor(kDeckCarder, "cursor", m_renderPass);
    AddComponent(m_cursor, true);
    // First state.
    m_state.SetState(m_aiDeckMode ? kState_Deck : kState_Library);
    for (int32 d = 0; d < 4; ++d) m_repeatTime[d] = 0.0f, m_repeatFirst[d] = true;
    ComputeDeckTotals();
    // Requests and light.
    if (s_openDeckOnMissingCards) {
        m_filterKind = kFilter_Undiscovered;
        RebuildLibrary();
        m_infoPage = 2;
        m_showCardInfo = true;
        m_closeToLibrary = true;
    }
    s_openDeckOnMissingCards = false;
    s_deckEditRequested = false;
    InventoryMenu::s_openDeckEditor = false;
    ControllerLight::SetColorAll(kEditorLight, ControllerLight::kPriority_Normal);
    Update(0.0f);
    // The selection in view.
    KeepSelectionVisible(true);
    tbVector3 at = LibraryPosition(m_librarySelection);
    at.z = kDeckCursorZ;
    if (!m_aiDeckMode) m_cursor->MoveTo(at, true);
    m_inConstruction = false;
    Update(0.0f);
}

CardDeckManager::~CardDeckManager() {
    // Light.
    ControllerLight::ResetToHeroColor();
    // Write the deck back.
    if (!m_aiDeckMode) {
        if (m_editSessionDeck) {
            uint32* deck = g_sessionManager.RefCardMultiplayer().sessionDeck;
            for (int32 s = 0; s < kCardDeckSizeMax; ++s) {
                deck[s] = 0;
                deck[s] = uint32(std::max(0, GetDeckCardId(s)));
            }
        } else {
            SaveData& slot = Slot();
            for (int32 s = 0; s < kCardDeckSizeMax; ++s) {
                slot.rCardsDeck[s] = 0;
                slot.rCardsDeck[s] = uint32(std::max(0, GetDeckCardId(s)));
            }
        }
    }
    // Music.
    if (tbSoundManager::GetInstance().IsInitialised()) {
        m_sound.Stop(kMusicEvent, true);
        if (m_musicWasRunning && tbSoundManager::GetInstance().GetSceneCount() > kMusicScene)
            tbSoundManager::GetInstance().GetScene(kMusicScene)->SetPaused(false);
    }
    // Passes.
    if (m_passesHidden) {
        if (m_renderPass == &passEffects) {
            for (tbRenderPass* pass : {&passHud, &passWorld, &passWorldBlend, &passWorldBlend2, &passMenu})
                pass->SetEnabled(true);
        } else {
            passEffects.SetEnabled(true);
        }
    }
    // The library's parts are ours whether attached or not.
    for (int32 p = 0; p < kLibrarySize; ++p) DeleteLibraryCell(p);
    CardGameCard::s_cardDepth = 8.0f;
    m_strings.Release();
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

SaveData& CardDeckManager::Slot() { return SaveManager::GetSaveSlot(); }
const SaveData& CardDeckManager::Slot() const { return SaveManager::GetSaveSlot(); }

const char* CardDeckManager::Text(const char* key) const {
    const char* text = m_strings.IsLoaded() ? m_strings.GetString(key) : nullptr;
    return text && *text ? text : key;
}

tbTextComponent* CardDeckManager::MakeText(const char* font, const char* text, uint32 colour, const tbVector3& at) {
    tbTextComponent* label = new tbTextComponent();
    label->Init(tbTextDef(m_renderPass, font).Content(text && *text ? text : " ").Colour(colour));
    label->SetPosition(at);
    label->SetVisible(true);
    AddComponent(label, true);
    return label;
}

tbAnimComponent* CardDeckManager::MakeAnim(const char* bundle, const char* sequence, const tbVector3& at) {
    tbAnimComponent* anim = MenuAnim::Make(m_renderPass, bundle, sequence, at);
    AddComponent(anim, true);
    return anim;
}

void CardDeckManager::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

tbVector3 CardDeckManager::DeckSlotPosition(int32 slot) const {
    const int32 c = slot % kDeckColumns;
    const int32 r = slot / kDeckColumns;
    return tbVector3((48.0f * f32(c) + 31.0f) * 0.1f,
                     m_baseY - (48.0f * f32(r) - 71.0f) * 0.1f + m_deckScroll * 0.1f + m_screenOffsetY * 0.5f,
                     kDeckCellZ);
}

tbVector3 CardDeckManager::LibraryPosition(int32 position) const {
    const int32 c = position % kLibraryColumns;
    const int32 r = position / kLibraryColumns;
    return tbVector3((48.0f * f32(c) - 174.0f) * 0.1f,
                     m_baseY - (48.0f * f32(r) - 71.0f) * 0.1f + m_libraryScroll * 0.1f + m_screenOffsetY * 0.5f,
                     kDeckCellZ);
}

CardGameCard* CardDeckManager::MakeCard(int32 cardId, bool fancy) {
    CardGameCard* card = CardGameCard::CreateForHolder(this, cardId, fancy);
    if (!card) return nullptr;
    card->SetRenderPass(m_renderPass);
    card->SetDepth(CardGameCard::s_cardDepth);
    return card;
}

void CardDeckManager::PutInSlot(int32 slot, CardGameCard* card) {
    m_deck[slot] = card;
    if (!card) return;
    const tbVector3 at = DeckSlotPosition(slot);
    card->SetPosition(at.x, at.y, at.z);
    card->SetDepth(CardGameCard::s_cardDepth);
}

int32 CardDeckManager::GetDeckCardId(int32 slot) const {
    const CardGameCard* card = GetDeckCard(slot);
    return card ? card->GetCardId() : 0;
}

void CardDeckManager::BuildDeck() {
    if (m_aiDeckMode) {
        ClearDeck();
        LoadAiDeck(1);
        return;
    }
    const int32 cards = g_cardData.IsLoaded() ? g_cardData.GetCardCount() : 0;
    for (int32 s = 0; s < kCardDeckSizeMax; ++s) {
        const int32 id = m_editSessionDeck ? int32(g_sessionManager.RefCardMultiplayer().sessionDeck[s])
                                           : int32(Slot().rCardsDeck[s]);
        if (id == 0) continue;
        if (id < 1 || id >= cards) {
            tbLog("CardDeckManager: deck slot %d holds %d, which is no card; the slot is empty\n", s, id);
            continue;
        }
        CardGameCard* card = MakeCard(id, true);
        if (!card) continue;
        AddComponent(card, true);
        PutInSlot(s, card);
    }
}

void CardDeckManager::ClearDeck() {
    for (CardGameCard*& card : m_deck) {
        if (!card) continue;
        RemoveComponent(card);
        delete card;
        card = nullptr;
    }
}

void CardDeckManager::LoadAiDeck(int32 index) {
    ClearDeck();
    if (!g_cardData.IsLoaded() || index < 0 || index >= g_cardData.GetDeckCount()) return;
    m_aiDeckIndex = index;
    const CardDeckRecord& deck = g_cardData.GetDeck(index);
    const int32 cards = g_cardData.GetCardCount();
    for (int32 s = 0; s < kCardDeckSizeMax; ++s) {
        const int32 id = deck.cards[s];
        if (id < 1) continue;
        if (id >= cards) {
            tbLog("CardDeckManager: deck %d slot %d holds %d, which is no card; the slot is empty\n", index, s, id);
            continue;
        }
        CardGameCard* card = MakeCard(id, true);
        if (!card) continue;
        AddComponent(card, true);
        PutInSlot(s, card);
    }
    if (m_aiDeckLine) m_aiDeckLine->SetText(FillIn("Deck: %s", deck.GetName() ? deck.GetName() : "").c_str());
    ComputeDeckTotals();
}

void CardDeckManager::SeedEmptyCollection() {
    if (m_aiDeckMode) return;
    SaveData& slot = Slot();
    for (int32 id = 0; id < kCardCollectedMax; ++id) {
        if (slot.rCardsCollected[id] != 0) return;
    }
    // Kept as the game does it: a player who never found a card still gets a collection to
    // try the editor with.
    for (int32 id = 1; id <= 4; ++id) slot.rCardsCollected[id] = kUnlimited;
    const int32 cards = g_cardData.IsLoaded() ? std::min(g_cardData.GetCardCount(), kCardCollectedMax) : 0;
    for (int32 id = 1; id < cards; ++id) {
        if (slot.rCardsCollected[id] != 0) continue;
        const bool unique = g_cardData.GetCard(id).IsUnique();
        slot.SetCardCount(uint32(id), int32(tbRandom::Next() % (unique ? 2u : 12u)));
    }
}

void CardDeckManager::BuildLabels() {
    const f32 top = m_baseY + 9.5f + m_screenOffsetY * 0.5f;
    m_libraryIcon = MakeAnim(kDeckEditBundle, "libraryIcon", tbVector3(-17.4f, top, 7.0f));
    m_libraryLabel = MakeText(kDeckFont, Text("deck_library"), kWhite, tbVector3(-15.8f, top + 0.4f, 7.0f));
    m_deckIcon = MakeAnim(kDeckEditBundle, "deckIcon", tbVector3(3.1f, top, 7.0f));
    m_deckLabel = MakeText(kDeckFont, Text("deck_deck"), kWhite, tbVector3(4.7f, top + 0.4f, 7.0f));
    m_ownedText = MakeText(kDeckFont, " ", kWhite, tbVector3(kDeckOwnedX, -12.2f, 0.0f));
    m_filterLabel = MakeText(kDeckFont, Text("deck_info_filter"), kWhite, tbVector3(-4.0f, -12.2f, 0.0f));
    m_backText = MakeText(kDeckFont, Text("deck_back"), kWhite, tbVector3(10.0f, -13.6f, 0.0f));
    m_pageIconText = MakeText(kDeckFont, Text("deck_info_pageicon"), kWhite, tbVector3(4.0f, -12.2f, 0.0f));
    m_scrollTop = MakeAnim(kDeckEditBundle, "scrollBarTop", tbVector3(-0.1f, m_baseY + 7.5f + m_screenOffsetY, 8.0f));
    m_scrollMiddle = MakeAnim(kDeckEditBundle, "scrollBarmiddle", tbVector3(-0.1f, m_baseY, 8.0f));
    m_scrollMiddle->SetScale(tbVector3(1.0f, (150.0f + 10.0f * m_screenOffsetY) / 16.0f, 1.0f));
    m_scrollBottom = MakeAnim(kDeckEditBundle, "scrollBarTop", tbVector3(-0.1f, m_baseY - 7.5f, 8.0f));
    m_scrollBottom->SetScale(tbVector3(1.0f, -1.0f, 1.0f));
    m_scrollMarker = MakeAnim(kDeckEditBundle, "scrollBarMarker", tbVector3(-0.1f, m_baseY, 8.0f));
    m_heldShadow = MakeAnim(kShadowBundle, "shadowDecay", tbVector3(0.0f, kDeckOffScreenY, 8.0f));
    m_heldShadow->SetVisible(false);
    if (tbRenderDevice::Exists()) {
        m_outlines = new tbShapeDraw(m_renderPass, 0, kDeckOutlineLines);
        AddComponent(m_outlines, true);
    }
    m_bottomFrame = new TiledRectAnim(0);
    m_bottomFrame->SetRenderList(m_renderPass);
    m_bottomFrame->SetSize(28, 2, 1);
    m_bottomFrame->SetCenteredPosition(0.0f, -12.9f, 9.0f);
    m_bottomFrame->SetVisible(true);
    AddComponent(m_bottomFrame, true);
}

void CardDeckManager::SetFilterAvailability() {
    for (bool& a : m_filterAvailable) a = false;
    for (bool& s : m_arrowKindSeen) s = false;
    for (bool& s : m_abilitySeen) s = false;
    m_filterAvailable[kFilter_Owned] = m_filterAvailable[kFilter_ById] = m_filterAvailable[kFilter_Single] = true;
    m_filterAvailable[kFilter_Undiscovered] = m_hintsUnlocked && !Slot().HasSeenAllCards();
    m_arrowKindSeen[0] = true;
    for (int32 p = 0; p < m_libraryCount; ++p) {
        const int32 id = m_libraryNumbers[p];
        if (id < 1 || !g_cardData.IsLoaded() || id >= g_cardData.GetCardCount()) continue;
        const CardRecord& card = g_cardData.GetCard(id);
        const bool features[] = {
            HasDoubleStrength(card),
            ArrowSum(card, kCardArrow_Bomb) != 0,
            card.abilities[kCardAbility_SwitchH] > 0 || card.abilities[kCardAbility_SwitchV] > 0,
            ArrowSum(card, kCardArrow_Blocker) != 0,
            ArrowSum(card, kCardArrow_Countdown) != 0,
            ArrowSum(card, kCardArrow_Conveyor) != 0,
            card.abilities[kCardAbility_Slammer] > 0,
            card.abilities[kCardAbility_GraveWalker] > 0,
            card.abilities[kCardAbility_Fan] > 0,
        };
        for (int32 k = 0; k < 9; ++k) m_filterAvailable[kFilter_Double + k] |= features[k];
        m_arrowKindSeen[1] |= features[0];
        m_arrowKindSeen[2] |= features[1];
        m_arrowKindSeen[3] |= features[3];
        m_arrowKindSeen[4] |= features[4];
        m_arrowKindSeen[5] |= features[5];
        for (int32 a = 0; a < kAbilityKinds; ++a) m_abilitySeen[a] |= card.abilities[a] > 0;
    }
    m_filterCount = 0;
    for (bool a : m_filterAvailable) m_filterCount += a ? 1 : 0;
}

// ---- the library --------------------------------------------------------------------------------

int32 CardDeckManager::HighestCardSeen(const SaveData& slot) {
    int32 highest = 0;
    for (int32 id = 0; id < kCardCollectedMax; ++id) {
        if (slot.rCardsCollected[id] != 0 || slot.rCardsLost[id] > 0) highest = id;
    }
    for (uint32 pair = 0; pair < SaveData::kCardNPCOwnedMax; ++pair) {
        const uint32 id = slot.rCardNPCOwns[pair * 2];
        if (id == 0) break;
        if (id < uint32(kCardCollectedMax) && int32(id) > highest) highest = int32(id);
    }
    return highest;
}

bool CardDeckManager::PassesFilter(int32 kind, int32 cardId) const {
    if (!g_cardData.IsLoaded() || cardId < 1 || cardId >= g_cardData.GetCardCount()) return false;
    const CardRecord& card = g_cardData.GetCard(cardId);
    switch (kind) {
        case kFilter_Owned: return m_aiDeckMode || Slot().HasCard(uint32(cardId));
        case kFilter_ById: return cardId <= HighestCardSeen(Slot());
        case kFilter_Undiscovered: return !Slot().HasCard(uint32(cardId));
        default: break;
    }
    if (kind < 0 || kind >= kFilterCount || !PassesFilter(kFilter_Owned, cardId)) return false;
    switch (kind) {
        case kFilter_Single: return HasSingleStrength(card);
        case kFilter_Double: return HasDoubleStrength(card);
        case kFilter_Bomb: return ArrowSum(card, kCardArrow_Bomb) != 0;
        case kFilter_Switch:
            return card.abilities[kCardAbility_SwitchH] > 0 || card.abilities[kCardAbility_SwitchV] > 0;
        case kFilter_Wall: return ArrowSum(card, kCardArrow_Blocker) != 0;
        case kFilter_Countdown: return ArrowSum(card, kCardArrow_Countdown) != 0;
        case kFilter_Conveyor: return ArrowSum(card, kCardArrow_Conveyor) != 0;
        case kFilter_Slammer: return card.abilities[kCardAbility_Slammer] > 0;
        case kFilter_GraveWalker: return card.abilities[kCardAbility_GraveWalker] > 0;
        case kFilter_Propeller: return card.abilities[kCardAbility_Fan] > 0;
        default: return false;
    }
}

bool CardDeckManager::TryAddToLibrary(int32 position, int32 cardId) {
    if (position < 0 || position >= kCardCollectedMax || !PassesFilter(m_filterKind, cardId)) return false;
    m_libraryIds[position] = cardId;
    m_libraryNumbers[position] = cardId;
    ++m_libraryCount;
    return true;
}

uint32 CardDeckManager::SortScore(const CardRecord& card) {
    uint32 score = card.IsUnique() ? kUniqueBonus : 0u;
    int32 directions = 0;
    for (int32 d = 0; d < kCardSideCount; ++d) directions += card.arrows[kCardArrow_Normal][d] > 0 ? 1 : 0;
    const int32 specials = ArrowSum(card, kCardArrow_Bomb) + ArrowSum(card, kCardArrow_Blocker) +
                           ArrowSum(card, kCardArrow_Countdown) + ArrowSum(card, kCardArrow_Conveyor);
    score += uint32(1 + 4 * (directions + specials));
    for (const DeckScoreBonus& b : kArrowBonus) score += ArrowSum(card, b.kind) != 0 ? b.bonus : 0u;
    if (HasDoubleStrength(card)) score += kDoubleBonus;
    if (HasSingleStrength(card)) score += kSingleBonus;
    for (const DeckScoreBonus& b : kAbilityBonus) score += card.abilities[b.kind] != 0 ? b.bonus : 0u;
    return score;
}

void CardDeckManager::DeleteLibraryCell(int32 p) {
    LibraryCell& cell = m_libraryCells[p];
    tbComponent* parts[] = {cell.card, cell.counter, cell.plate, cell.sign, cell.numberPlate, cell.number};
    for (tbComponent* part : parts) {
        if (!part) continue;
        if (cell.attached) RemoveComponent(part);
        delete part;
    }
    cell = LibraryCell();
}

void CardDeckManager::RebuildLibrary() {
    // Clear.
    ++m_libraryVersion;
    for (int32 p = 0; p < kLibrarySize; ++p) {
        DeleteLibraryCell(p);
        m_libraryIds[p] = m_libraryNumbers[p] = kEmpty;
    }
    for (int32& a : m_libraryAvailable) a = 0;
    m_libraryCount = 0;
    // List.
    const int32 cards = g_cardData.IsLoaded() ? g_cardData.GetCardCount() : 0;
    for (int32 id = 1; id < cards; ++id) TryAddToLibrary(m_libraryCount, id);
    // Sort.
    if (m_filterKind == kFilter_Owned || m_filterKind >= kFilter_Single) {
        struct Entry {
            uint32 score, value, position;
            int32 id;
        };
        Entry entries[kCardCollectedMax];
        for (int32 p = 0; p < m_libraryCount; ++p) {
            const CardRecord& card = g_cardData.GetCard(m_libraryIds[p]);
            entries[p] = {SortScore(card), uint32(card.value), uint32(p), m_libraryIds[p]};
        }
        std::sort(entries, entries + m_libraryCount, [](const Entry& a, const Entry& b) {
            if (a.score != b.score) return a.score > b.score;
            if (a.value != b.value) return a.value > b.value;
            return a.position > b.position;
        });
        for (int32 p = 0; p < m_libraryCount; ++p) {
            // The card's own id, which the number plate and the information page show.
            const int32 id = g_cardData.GetCard(entries[p].id).type;
            m_libraryIds[p] = m_libraryNumbers[p] = id >= 1 && id < cards ? id : entries[p].id;
        }
    }
    // Parts.
    int32 focus = -1;
    for (int32 p = 0; p < m_libraryCount; ++p) {
        if (m_focusCardId >= 0 && m_libraryIds[p] == m_focusCardId) {
            focus = p;
            m_focusCardId = -1;
        }
        CreateLibraryCell(p, m_libraryIds[p], m_libraryNumbers[p]);
    }
    // Copies in the deck are not available.
    for (int32 s = 0; s < kCardDeckSizeMax; ++s) {
        const int32 id = GetDeckCardId(s);
        if (id < 1) continue;
        for (int32 p = 0; p < m_libraryCount; ++p) {
            if (m_libraryIds[p] != id) continue;
            if (m_libraryAvailable[p] > 0) --m_libraryAvailable[p];
            RefreshLibraryCell(p / kLibraryColumns, p % kLibraryColumns);
        }
    }
    // Selection and layout.
    m_librarySelection = focus >= 0 ? focus : 0;
    LayOutLibrary();
    CullRows();
}

void CardDeckManager::CreateLibraryCell(int32 position, int32 cardId, int32 number) {
    if (position < 0 || position >= kCardCollectedMax) return;
    m_libraryNumbers[position] = number;
    m_libraryIds[position] = cardId;
    int32 available = 0;
    if (m_aiDeckMode) {
        available = cardId >= 1 && g_cardData.IsLoaded() && g_cardData.GetCard(cardId).IsUnique() ? 1 : kUnlimited;
    } else if (cardId >= 0 && cardId < kCardCollectedMax) {
        available = Slot().rCardsCollected[cardId];
    }
    m_libraryAvailable[position] = available;
    if (available == 0 && !Slot().HasCard(uint32(std::max(cardId, 0)))) m_libraryIds[position] = kMysteryId;

    LibraryCell& cell = m_libraryCells[position];
    const tbVector3 at = LibraryPosition(position);
    cell.card = CardGameCard::CreateForHolder(this, m_libraryIds[position], false);
    if (cell.card) {
        cell.card->SetRenderPass(m_renderPass);
        cell.card->SetPosition(at.x, at.y, at.z);
        cell.card->SetDepth(CardGameCard::s_cardDepth);
    }
    auto makeText = [this](uint32 colour) {
        tbTextComponent* text = new tbTextComponent();
        text->Init(tbTextDef(m_renderPass, kSmallFont).Content(" ").Colour(colour));
        return text;
    };
    cell.counter = makeText(kWhite);
    cell.plate = MenuAnim::Make(m_renderPass, kDeckCarder, "cardCounter", at);
    cell.sign = MenuAnim::Make(m_renderPass, kDeckCarder, "infinity", at);
    cell.numberPlate = MenuAnim::Make(m_renderPass, kDeckCarder, "indexPlate", at);
    cell.number = makeText(kWhite);
    cell.signSequence = "infinity";
    RefreshLibraryCell(position / kLibraryColumns, position % kLibraryColumns);
}

void CardDeckManager::RefreshLibraryCell(int32 row, int32 column) {
    const int32 p = row * kLibraryColumns + column;
    if (p < 0 || p >= kCardCollectedMax) return;
    LibraryCell& cell = m_libraryCells[p];
    if (!cell.counter) return;
    const int32 count = m_libraryAvailable[p];
    const int32 id = m_libraryIds[p];
    // The count shown: two digits, none for a card not counted, the infinity sign for one without limit.
    if (count >= 0) {
        std::snprintf(cell.counterText, sizeof(cell.counterText), "%02d", count);
    } else {
        cell.counterText[0] = '\0';
    }
    cell.counterShown = count >= 0;
    cell.signShown = count == kUnlimited;
    cell.signSequence = "infinity";
    cell.numberShown = m_filterKind == kFilter_ById || m_filterKind == kFilter_Undiscovered;
    cell.plateSequence = nullptr;
    // A card of the library gets its counter plate; a unique card shows a star, lit once it is owned.
    if (id <= 0) {
        cell.counterShown = cell.signShown = false;
    } else {
        cell.plateSequence = "cardCounter";
        if (g_cardData.IsLoaded() && g_cardData.GetCard(id).IsUnique()) {
            cell.counterShown = false;
            cell.signShown = true;
            cell.signSequence = count > 0 ? "star1" : "star0";
        }
    }
    // A card of which none is left is drawn in the dim look.
    cell.zeroLook = count == 0 && id != kMysteryId;
    cell.palette = cell.zeroLook ? kPaletteZeroCopies : CardGameCard::PaletteFor(0, false);
    cell.numberColour = cell.zeroLook ? kZeroNumberColour : kWhite;
    cell.counterColour = cell.zeroLook ? kZeroCounterColour : kWhite;

    const bool shown = cell.attached;
    cell.counter->SetText(cell.counterText[0] ? cell.counterText : " ");
    cell.counter->SetColor(cell.counterColour);
    cell.counter->SetVisible(shown && cell.counterShown);
    char number[16];
    std::snprintf(number, sizeof(number), "%d", m_libraryNumbers[p]);
    cell.number->SetText(number);
    cell.number->SetColor(cell.numberColour);
    cell.number->SetVisible(shown && cell.numberShown);
    if (cell.plate) {
        if (cell.plateSequence && cell.plate->HasSequence(cell.plateSequence))
            cell.plate->PlaySequence(cell.plateSequence, -1, 1.0f);
        MenuAnim::SetPalette(cell.plate, cell.palette);
        cell.plate->SetVisible(shown);
    }
    if (cell.sign) {
        if (cell.sign->HasSequence(cell.signSequence)) cell.sign->PlaySequence(cell.signSequence, -1, 1.0f);
        MenuAnim::SetPalette(cell.sign, cell.palette);
        cell.sign->SetVisible(shown && cell.signShown);
    }
    if (cell.numberPlate) {
        MenuAnim::SetPalette(cell.numberPlate, cell.palette);
        cell.numberPlate->SetVisible(shown && cell.numberShown);
    }
    if (cell.card) {
        cell.card->SetOnGraveyard(cell.zeroLook);
        cell.card->SetVisible(shown, false);
    }
}

void CardDeckManager::LayOutLibrary() {
    for (int32 p = 0; p < m_libraryCount; ++p) {
        LibraryCell& cell = m_libraryCells[p];
        const tbVector3 at = LibraryPosition(p);
        if (cell.card && cell.card->GetState() == CardGameCard::kState_Shown) cell.card->SetPosition(at.x, at.y, at.z);
        if (cell.counter) cell.counter->SetPosition(tbVector3(at.x + 1.0f, at.y + 2.3f, 7.8f));
        if (cell.plate) cell.plate->SetPosition(tbVector3(at.x - 0.1f, at.y, 7.9f));
        if (cell.sign) cell.sign->SetPosition(tbVector3(at.x + 1.6f, at.y + 1.9f, 7.8f));
        if (cell.numberPlate) cell.numberPlate->SetPosition(tbVector3(at.x, at.y, 7.8f));
        if (cell.number) cell.number->SetPosition(tbVector3(at.x - 0.5f, at.y + 2.3f, 7.8f));
    }
}

void CardDeckManager::CullRows() {
    const bool covered = ((m_showDeckInfo || m_showCardInfo) && !IsOnDeckSide()) || (m_aiDeckMode && m_aiDeckEdit);
    for (int32 p = 0; p < m_libraryCount; ++p) {
        LibraryCell& cell = m_libraryCells[p];
        const f32 y = LibraryPosition(p).y;
        const bool inside = !covered && y < kCullHeight && y > -kCullHeight;
        if (inside == cell.attached) continue;
        tbComponent* parts[] = {cell.card, cell.counter, cell.plate, cell.sign, cell.numberPlate, cell.number};
        for (tbComponent* part : parts) {
            if (!part) continue;
            if (inside) {
                AddComponent(part, false);
            } else {
                RemoveComponent(part);
            }
        }
        cell.attached = inside;
        RefreshLibraryCell(p / kLibraryColumns, p % kLibraryColumns);
    }
}

int32 CardDeckManager::FirstVisibleRow() const { return int32(std::round(m_libraryScrollTarget / kRowPixels + 0.1f)); }

void CardDeckManager::KeepSelectionVisible(bool instant) {
    const int32 row = m_librarySelection / kLibraryColumns;
    const int32 first = int32(std::round(m_libraryScrollTarget / kRowPixels));
    if (instant) {
        const int32 rows = (m_libraryCount + 3) / 4;
        if (rows - first < kVisibleRows && first >= 1) m_libraryScrollTarget = f32(first - 1) * kRowPixels;
        const int32 top = int32(std::round(m_libraryScrollTarget / kRowPixels));
        if (row < top) {
            m_libraryScrollTarget = kRowPixels * f32(row);
        } else if (row >= top + kVisibleRows - 1 && row > kVisibleRows - 1) {
            m_libraryScrollTarget = kRowPixels * f32(row) - 3.0f * kRowPixels;
        }
        m_libraryScroll = m_libraryScrollTarget;
        return;
    }
    if (row < first) {
        m_libraryScrollTarget = kRowPixels * f32(row);
    } else if (row >= first + kVisibleRows) {
        m_libraryScrollTarget = kRowPixels * f32(row - (kVisibleRows - 1));
    }
    m_libraryScroll += (m_libraryScrollTarget - m_libraryScroll) * 0.25f;
}

int32 CardDeckManager::FindLibraryPosition(int32 cardId) const {
    for (int32 p = 0; p < m_libraryCount; ++p) {
        if (m_libraryIds[p] == cardId) return p;
    }
    return m_libraryCount;
}

const char* CardDeckManager::GetOwnedText() const { return m_ownedBuffer; }

// ---- the deck totals ----------------------------------------------------------------------------

void CardDeckManager::ComputeDeckTotals() {
    for (auto& row : m_arrowTotals)
        for (int32& v : row) v = 0;
    for (int32& v : m_directionTotals) v = 0;
    for (int32& v : m_abilityTotals) v = 0;
    m_maxDirectionTotal = 0;
    const int32 cards = g_cardData.IsLoaded() ? g_cardData.GetCardCount() : 0;
    for (int32 s = 0; s < kCardDeckSizeMax; ++s) {
        const int32 id = GetDeckCardId(s);
        if (id < 1 || id >= cards) continue;
        const CardRecord& card = g_cardData.GetCard(id);
        for (int32 d = 0; d < kCardSideCount; ++d) {
            const int32 strength = card.arrows[kCardArrow_Normal][d];
            if (strength < 2) m_arrowTotals[0][d] += strength;
            if (strength >= 2) m_arrowTotals[1][d] += 1;
            m_arrowTotals[2][d] += card.arrows[kCardArrow_Bomb][d];
            m_arrowTotals[3][d] += card.arrows[kCardArrow_Blocker][d];
            m_arrowTotals[4][d] += card.arrows[kCardArrow_Countdown][d];
            m_arrowTotals[5][d] += card.arrows[kCardArrow_Conveyor][d];
        }
        for (int32 a = 0; a < kAbilityKinds; ++a) m_abilityTotals[a] += card.abilities[a];
    }
    for (int32 d = 0; d < 4; ++d) {
        for (int32 k = 0; k < kArrowKinds; ++k) m_directionTotals[d] += m_arrowTotals[k][d];
        m_maxDirectionTotal = std::max(m_maxDirectionTotal, m_directionTotals[d]);
    }
}

int32 CardDeckManager::CountDeckCards() const {
    int32 n = 0;
    for (const CardGameCard* card : m_deck) n += card ? 1 : 0;
    return n;
}

bool CardDeckManager::DeckChanged() {
    // True when nothing changed since the last call (the display's "unchanged" test).
    bool same = true;
    for (int32 s = 0; s < kCardDeckSizeMax; ++s) {
        const int32 id = m_deck[s] ? m_deck[s]->GetCardId() : -1;
        if (id != m_deckSnapshot[s]) same = false;
        m_deckSnapshot[s] = id;
    }
    return same;
}

bool CardDeckManager::IsOnDeckSide() const { return m_state.GetState() != kState_Deck; }

// ---- frame --------------------------------------------------------------------------------------

bool CardDeckManager::Pressed(const char* action) const {
    const tbController* c = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    return c && c->ActionPressed(action) != 0.0f;
}

void CardDeckManager::HandleArrivals() {
    int32 kept = 0;
    for (int32 i = 0; i < m_flyingCount; ++i) {
        FlyingCard f = m_flying[i];
        if (!f.card->HasArrived()) {
            m_flying[kept++] = f;
            continue;
        }
        RemoveComponent(f.card);
        if (f.version == m_libraryVersion && f.position < m_libraryCount) {
            if (m_libraryAvailable[f.position] != kUnlimited) ++m_libraryAvailable[f.position];
            if (CardGameCard* own = m_libraryCells[f.position].card) own->StartShine();
            RefreshLibraryCell(f.position / kLibraryColumns, f.position % kLibraryColumns);
        }
        delete f.card;
    }
    m_flyingCount = kept;
}

void CardDeckManager::Update(float dt) {
    // Cards in flight that have landed, and the blink clock.
    HandleArrivals();
    m_blinkTime -= dt;
    if (m_blinkTime <= 0.0f) m_blinkTime = kBlinkCycle;
    // The page step.
    m_selectPressed = !m_inConstruction && Pressed("select");
    if (m_selectPressed && !m_exitPrompt) {
        m_infoPage = (m_infoPage + 1) % 3;
        if (m_pageIconText) m_pageIconText->SetTextF("%s", Text("deck_info_pageicon"));
    }
    // The opponent decks.
    if (m_aiDeckMode && !m_inConstruction && g_cardData.IsLoaded()) {
        const tbController* c = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
        const int32 decks = g_cardData.GetDeckCount();
        if (c && c->ActionHeldTime("start") != 0.0f && decks > 1) {
            if (Pressed("down")) LoadAiDeck(m_aiDeckIndex + 1 >= decks ? 1 : m_aiDeckIndex + 1);
            if (Pressed("up")) LoadAiDeck(m_aiDeckIndex - 1 < 1 ? decks - 1 : m_aiDeckIndex - 1);
        }
    }
    // The cursor and the card it holds, with its shadow.
    m_dt = dt;
    tbRenderPass::SetScreenClearColor(kDeckClearColour);
    if (m_cursor) {
        m_cursor->UpdateMove(dt);
        m_cursor->Animate(dt);
        const tbVector3 at = m_cursor->GetDrawPosition();
        if (m_heldCard) m_heldCard->SetPosition(at.x, at.y, at.z - 0.2f);
        if (m_heldShadow && m_heldCard) m_heldShadow->SetPosition(tbVector3(at.x + 0.2f, at.y - 0.1f, at.z + 0.4f));
    }
    // The components, then the pages and the computer's deck line.
    UpdateComponents(dt);
    UpdatePages();
    if (m_aiDeckEdit != m_aiDeckEditShown) {
        m_aiDeckEditShown = m_aiDeckEdit;
        SetLibraryShown(!m_aiDeckEdit);
        if (m_aiDeckLine) m_aiDeckLine->SetVisible(m_aiDeckEdit);
    }
    // The library keeps the selection in view, lays out its rows and draws their outlines.
    KeepSelectionVisible(false);
    LayOutLibrary();
    CullRows();
    DrawOutlines();
    if (m_scrollMarker) {
        const int32 rows = (m_libraryCount + 3) / 4;
        const f32 f = rows > kVisibleRows ? m_libraryScroll / (f32(rows - kVisibleRows) * kRowPixels) : 0.0f;
        const f32 h = m_screenOffsetY == 0.0f ? -103.0f : -113.0f;
        m_scrollMarker->SetPosition(
            tbVector3(-0.1f, m_baseY + m_screenOffsetY + 0.1f * (76.0f + f * (h - 76.0f)), 8.0f));
    }
    if (m_ownedText) {
        int32 owned = 0;
        for (int32 id = 0; id < kCardCollectedMax; ++id) owned += Slot().rCardsCollected[id] != 0 ? 1 : 0;
        if (HighestCardSeen(Slot()) == kLastSeenCard) {
            std::snprintf(m_ownedBuffer, sizeof(m_ownedBuffer), "%i/%i", owned, kLastSeenCard);
            m_ownedText->SetColor(owned == kLastSeenCard ? kFullCollectionColour : kWhite);
        } else {
            std::snprintf(m_ownedBuffer, sizeof(m_ownedBuffer), "%s",
                          FillIn(Text("deck_info_owned"), std::to_string(owned).c_str()).c_str());
        }
        m_ownedText->SetText(m_ownedBuffer);
    }
}

void CardDeckManager::DrawOutlines() {
    if (!m_outlines) return;
    const auto box = [this](f32 left, f32 right, f32 bottom, f32 top) {
        const tbVector3 a(left, bottom, 8.3f), b(right, bottom, 8.3f), c(right, top, 8.3f), d(left, top, 8.3f);
        m_outlines->AddLine(a, b, kDeckOutlineColour);
        m_outlines->AddLine(b, c, kDeckOutlineColour);
        m_outlines->AddLine(c, d, kDeckOutlineColour);
        m_outlines->AddLine(d, a, kDeckOutlineColour);
    };
    // The grids' outer cells: the deck's slots 0 and 15; the library's four visible rows.
    const tbVector3 deckTop = DeckSlotPosition(0), deckBottom = DeckSlotPosition(kCardDeckSizeMax - 1);
    const f32 top = deckTop.y + kDeckCardHalfY + kDeckFrameMargin;
    const f32 bottom = deckBottom.y - kDeckCardHalfY - kDeckFrameMargin;
    box(deckTop.x - kDeckCardHalfX - kDeckFrameMargin, deckBottom.x + kDeckCardHalfX + kDeckFrameMargin, bottom, top);
    const f32 libraryLeft = (-174.0f) * 0.1f, libraryRight = (48.0f * 3.0f - 174.0f) * 0.1f;
    box(libraryLeft - kDeckCardHalfX - kDeckFrameMargin, libraryRight + kDeckCardHalfX + kDeckFrameMargin, bottom, top);
    box(-0.5f, 0.3f, m_baseY - 7.9f, m_baseY + 7.9f + m_screenOffsetY);
}

void CardDeckManager::SetLibraryShown(bool shown) {
    if (m_libraryIcon) m_libraryIcon->SetVisible(shown);
    if (m_libraryLabel) m_libraryLabel->SetVisible(shown);
    for (int32 p = 0; p < m_libraryCount; ++p) RefreshLibraryCell(p / kLibraryColumns, p % kLibraryColumns);
}

void CardDeckManager::SetDeckShown(bool shown) {
    for (int32 s = 0; s < kCardDeckSizeMax; ++s) {
        if (m_deck[s]) m_deck[s]->SetVisible(shown, false);
        if (m_deckSquares[s]) m_deckSquares[s]->SetVisible(shown);
    }
}

void CardDeckManager::UpdatePages() {
    if (m_showDeckInfo == m_showDeckInfoBefore && m_showCardInfo == m_showCardInfoBefore) {
        if (m_showCardInfo && m_cardInfo) m_cardInfo->ShowCard(m_hintCardId, m_hintNumber, 0, false);
        return;
    }
    m_showDeckInfoBefore = m_showDeckInfo;
    m_showCardInfoBefore = m_showCardInfo;
    const bool coversDeck = IsOnDeckSide();
    if (m_deckLabel) m_deckLabel->SetText(Text("deck_deck"));
    if (m_libraryLabel) m_libraryLabel->SetText(Text("deck_library"));
    if (m_deckIcon && m_deckIcon->HasSequence("deckIcon")) m_deckIcon->PlaySequence("deckIcon", -1, 1.0f);
    if (m_libraryIcon && m_libraryIcon->HasSequence("libraryIcon"))
        m_libraryIcon->PlaySequence("libraryIcon", -1, 1.0f);
    SetDeckShown(!(coversDeck && (m_showDeckInfo || m_showCardInfo)));
    tbAnimComponent* icon = coversDeck ? m_deckIcon : m_libraryIcon;
    tbTextComponent* label = coversDeck ? m_deckLabel : m_libraryLabel;
    if (m_showDeckInfo) {
        if (icon && icon->HasSequence("arrowTotals")) icon->PlaySequence("arrowTotals", -1, 1.0f);
        if (label) label->SetText(Text("deck_info_deckinfo"));
    } else if (m_showCardInfo) {
        if (icon && icon->HasSequence("cardInfo")) icon->PlaySequence("cardInfo", -1, 1.0f);
        if (label) label->SetText(Text("deck_info_arrows"));
    }
    if (m_cardInfo) {
        m_cardInfo->SetLibrarySide(coversDeck);
        m_cardInfo->SetOpen(m_showCardInfo);
        if (m_showCardInfo) m_cardInfo->ShowCard(m_hintCardId, m_hintNumber, 0, true);
    }
    if (!m_showDeckInfo && !m_showCardInfo && !(m_aiDeckMode && m_aiDeckEdit)) SetLibraryShown(true);
}

// ---- the state machine --------------------------------------------------------------------------

void CardDeckManager::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Holding:
            m_holding = true;
            m_showCardInfoBefore = m_showDeckInfoBefore = false;
            break;
        case kState_Library: {
            if (m_librarySelection >= m_libraryCount) m_librarySelection = std::max(0, m_libraryCount - 1);
            tbVector3 at = LibraryPosition(m_librarySelection);
            at.z = kDeckCursorZ;
            if (m_cursor) m_cursor->MoveTo(at, false);
            m_hintKey = "deck_add";
            m_hintCardKey = "deck_add_card";
            ShowHint(m_libraryIds[m_librarySelection], m_libraryNumbers[m_librarySelection]);
            break;
        }
        case kState_Deck: {
            m_hintKey = m_holding ? "deck_replace" : "deck_remove";
            m_hintCardKey = m_holding ? "deck_replace" : "deck_remove_card";
            m_blinkTime = 0.0f;
            if (m_holding) {
                if (m_heldShadow) m_heldShadow->SetVisible(true);
                if (m_cursor) m_cursor->SetMode(CardCursor::kMode_Glow);
            }
            tbVector3 at = DeckSlotPosition(m_deckSelection);
            at.z = kDeckCursorZ;
            if (m_cursor) m_cursor->MoveTo(at, false);
            ShowHint(GetDeckCardId(m_deckSelection), GetDeckCardId(m_deckSelection));
            break;
        }
        case kState_FilterMenu: OpenFilterMenu(); break;
        case kState_ExitCheck: StartExitCheck(); break;
        case kState_Finished:
            PlaySound(kSound_Finished);
            m_done = true;
            break;
        default: break;
    }
}

void CardDeckManager::OnExitState() {
    // The state component has switched already: the state left is the previous one.
    switch (m_state.GetPreviousState()) {
        case kState_Library:
            if (m_cursor) m_cursor->MoveTo(tbVector3(0.0f, kDeckOffScreenY, 0.0f), true);
            break;
        case kState_Deck:
            if (!m_aiDeckMode) m_aiDeckEdit = false;
            if (m_cursor) m_cursor->SetMode(CardCursor::kMode_Plain);
            if (m_heldShadow) m_heldShadow->SetVisible(false);
            m_holding = false;
            m_heldCard = nullptr;
            ShowHintBack();
            if (m_cursor) m_cursor->MoveTo(tbVector3(0.0f, kDeckOffScreenY, 0.0f), true);
            break;
        case kState_ExitCheck:
            if (m_exitPrompt) {
                RemoveComponent(m_exitPrompt);
                delete m_exitPrompt;
                m_exitPrompt = nullptr;
            }
            break;
        default: break;
    }
}

void CardDeckManager::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Holding: {
            const int32 screenRow = m_librarySelection / kLibraryColumns - FirstVisibleRow();
            m_deckSelection = kDeckColumns * std::min(std::max(screenRow, 0), kVisibleRows - 1);
            m_holding = true;
            m_state.SetState(kState_Deck);
            break;
        }
        case kState_Library:
        case kState_Deck: UpdateInput(); break;
        case kState_FilterMenu: UpdateFilterInput(); break;
        case kState_ExitCheck: UpdateExitCheck(); break;
        default: break;
    }
}

void CardDeckManager::UpdateInput() {
    const tbController* c = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    const bool held[4] = {DirectionHeld(c, "leftMenu", "left"), DirectionHeld(c, "rightMenu", "right"),
                          DirectionHeld(c, "upMenu", "up"), DirectionHeld(c, "downMenu", "down")};
    for (int32 d = 0; d < 4; ++d) {
        if (!held[d]) {
            m_repeatTime[d] = 0.0f;
            m_repeatFirst[d] = true;
            m_dirPass[d] = false;
            continue;
        }
        m_dirPass[d] = m_repeatTime[d] == 0.0f;
        m_repeatTime[d] += m_state.GetDeltaTime();
        if (m_repeatTime[d] > (m_repeatFirst[d] ? kFirstRepeat : kLaterRepeat)) {
            m_repeatTime[d] = 0.0f;
            m_repeatFirst[d] = false;
        }
    }
    if (m_state.GetState() == kState_Library) {
        UpdateLibraryInput();
    } else {
        UpdateDeckInput();
    }
    if (m_aiDeckMode || m_aiDeckEdit || m_showDeckInfo) ComputeDeckTotals();
}

void CardDeckManager::ChangeSide() { m_showCardInfoBefore = m_showDeckInfoBefore = false; }

void CardDeckManager::UpdateLibraryInput() {
    const tbController* c = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    const int32 before = m_librarySelection;
    const int32 row = m_librarySelection / kLibraryColumns;
    const int32 column = m_librarySelection % kLibraryColumns;
    const int32 lastRow = std::max(0, (m_libraryCount - 1) / kLibraryColumns);
    const int32 screenRow = row - FirstVisibleRow();
    const bool rowVisible = screenRow >= 0 && screenRow < kVisibleRows;
    if (Pressed("start")) {
        m_state.SetState(kState_FilterMenu);
    } else if (m_selectPressed) {
        PlaySound(kSound_Page);
        ApplyPageLogic();
    } else if (m_dirPass[2]) {
        if (row == 0) {
            PlaySound(kSound_Bump);
        } else {
            m_librarySelection -= kLibraryColumns;
        }
    } else if (m_dirPass[3]) {
        if (row >= lastRow) {
            PlaySound(kSound_Bump);
        } else {
            m_librarySelection += kLibraryColumns;
        }
    } else if (m_dirPass[0]) {
        if (column > 0) {
            --m_librarySelection;
        } else if (rowVisible) {
            m_deckSelection = kDeckColumns * screenRow + 3;
            PlaySound(kSound_Move);
            ChangeSide();
            m_state.SetState(kState_Deck);
            return;
        } else {
            m_librarySelection = row * kLibraryColumns + 3;
        }
    } else if (m_dirPass[1]) {
        if (column < 3 && m_librarySelection < m_libraryCount - 1) {
            ++m_librarySelection;
        } else if (rowVisible) {
            m_deckSelection = kDeckColumns * screenRow;
            PlaySound(kSound_Move);
            ChangeSide();
            m_state.SetState(kState_Deck);
            return;
        } else {
            m_librarySelection = row * kLibraryColumns;
        }
    } else if (c && Game::IsCancelPressed(c, true, false)) {
        if (m_allowCancel) {
            if (m_aiDeckMode) {
                m_aiDeckEdit = !m_aiDeckEdit;
                if (m_aiDeckEdit) {
                    m_deckSelection = 0;
                    m_state.SetState(kState_Deck);
                    return;
                }
            } else {
                m_state.SetState(kState_ExitCheck);
                return;
            }
        }
    } else if (c && Game::IsConfirmPressed(c, false, true, false)) {
        TakeCard();
    }
    AfterLibraryMove(before);
}

void CardDeckManager::AfterLibraryMove(int32 before) {
    if (m_librarySelection > m_libraryCount - 1) m_librarySelection = std::max(0, m_libraryCount - 1);
    if (m_librarySelection == before || !m_cursor) return;
    ShowHint(m_libraryIds[m_librarySelection], m_libraryNumbers[m_librarySelection]);
    m_hintColour = m_libraryAvailable[m_librarySelection] != 0 ? kWhite : kHintRed;
    if (m_hintText) m_hintText->SetColor(m_hintColour);
    PlaySound(kSound_Move);
    tbVector3 at = LibraryPosition(m_librarySelection);
    at.z = kDeckCursorZ;
    m_cursor->MoveTo(at, false);
}

void CardDeckManager::UpdateDeckInput() {
    const tbController* c = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    const int32 before = m_deckSelection;
    const int32 row = m_deckSelection / kDeckColumns;
    const int32 column = m_deckSelection % kDeckColumns;
    const bool locked = m_holding || m_aiDeckEdit;
    if (Pressed("start")) {
        if (m_heldCard) {
            ReturnHeldCard();
            PlaySound(kSound_Return);
        }
        m_state.SetState(kState_FilterMenu);
        return;
    } else if (m_selectPressed) {
        PlaySound(kSound_Page);
        ApplyPageLogic();
    } else if (m_dirPass[2]) {
        if (row == 0) {
            PlaySound(kSound_Bump);
        } else {
            m_deckSelection -= kDeckColumns;
        }
    } else if (m_dirPass[3]) {
        if (row == kDeckColumns - 1) {
            PlaySound(kSound_Bump);
        } else {
            m_deckSelection += kDeckColumns;
        }
    } else if (m_dirPass[0] || m_dirPass[1]) {
        const bool left = m_dirPass[0];
        if (left ? column > 0 : column < 3) {
            m_deckSelection += left ? -1 : 1;
        } else if (locked) {
            PlaySound(kSound_Bump);
        } else {
            m_librarySelection =
                std::min(kLibraryColumns * (FirstVisibleRow() + row) + (left ? 3 : 0), std::max(0, m_libraryCount - 1));
            PlaySound(kSound_Move);
            ChangeSide();
            m_state.SetState(kState_Library);
            return;
        }
    } else if (c && Game::IsCancelPressed(c, true, false)) {
        if (m_allowCancel) {
            if (m_holding) {
                ReturnHeldCard();
                PlaySound(kSound_Return);
                m_state.SetState(kState_Library);
                return;
            }
            if (m_aiDeckMode) {
                m_aiDeckEdit = !m_aiDeckEdit;
                m_state.SetState(m_aiDeckEdit ? kState_Deck : kState_Library);
                return;
            }
            m_state.SetState(kState_ExitCheck);
            return;
        }
    } else if (c && Game::IsConfirmPressed(c, false, true, false)) {
        if (!m_aiDeckEdit) {
            if (m_holding) {
                ReplaceCard();
                return;
            }
            RemoveCard();
        }
    }
    AfterDeckMove(before);
}

void CardDeckManager::AfterDeckMove(int32 before) {
    m_deckSelection = std::min(std::max(m_deckSelection, 0), kCardDeckSizeMax - 1);
    if (m_deckSelection == before) return;
    m_blinkTime = kBlinkCycle;
    const int32 id = GetDeckCardId(m_deckSelection);
    ShowHint(id, id);
    PlaySound(kSound_Move);
    tbVector3 at = DeckSlotPosition(m_deckSelection);
    at.z = kDeckCursorZ;
    if (m_holding) at = at + tbVector3(-0.4f, 0.4f, -8.0f);
    if (m_cursor) m_cursor->MoveTo(at, false);
    if (!m_holding) {
        m_hintColour = id > 0 ? kWhite : kHintRed;
        if (m_hintText) m_hintText->SetColor(m_hintColour);
    }
}

void CardDeckManager::ApplyPageLogic() {
    switch (m_infoPage) {
        case 1:
            m_showDeckInfo = !m_showDeckInfo;
            m_showCardInfo = false;
            break;
        case 2:
            m_showDeckInfo = false;
            m_showCardInfo = !m_showCardInfo;
            break;
        default: ClearPages(); break;
    }
}

void CardDeckManager::ClearPages() { m_showDeckInfo = m_showCardInfo = false; }

void CardDeckManager::ShowHint(int32 cardId, int32 number) {
    m_hintCardId = cardId;
    m_hintNumber = number;
    if (!m_hintText) return;
    if (cardId > 0 && g_cardData.IsLoaded() && cardId < g_cardData.GetCardCount()) {
        const CardRecord& card = g_cardData.GetCard(cardId);
        const char* name = m_strings.IsLoaded() ? m_strings.GetStringByHash(card.nameTextKey) : nullptr;
        if (!name || !*name) name = card.GetName() ? card.GetName() : "";
        m_hintText->SetText(FillIn(Text(m_hintCardKey), name).c_str());
        m_hintColour = kWhite;
    } else {
        m_hintText->SetText(Text(m_hintKey));
        m_hintColour = kHintRed;
    }
    m_hintText->SetColor(m_hintColour);
}

void CardDeckManager::ShowHintBack() {
    if (m_hintText) m_hintText->SetText(Text("deck_back"));
}

// ---- taking and returning cards -----------------------------------------------------------------

void CardDeckManager::TakeCard() {
    const int32 p = m_librarySelection;
    int32 empty = -1;
    for (int32 s = 0; s < kCardDeckSizeMax && empty < 0; ++s) {
        if (!m_deck[s]) empty = s;
    }
    m_targetSlot = empty < 0 ? 0 : empty;
    if (p < 0 || p >= m_libraryCount || m_libraryAvailable[p] == 0 || m_libraryIds[p] < 1) {
        PlaySound(kSound_Refused);
        return;
    }
    CardGameCard* card = MakeCard(m_libraryIds[p], true);
    if (!card) return;
    tbVector3 from = LibraryPosition(p);
    from.z -= 0.3f;
    card->SetPosition(from.x, from.y, from.z);
    PlaySound(kSound_Take);
    if (empty >= 0) {
        m_deck[empty] = card;
        card->MoveToSlot(from, DeckSlotPosition(empty));
    } else {
        // The editor carries the held card with the cursor.
        card->MoveToDeckList(from, from);
        m_heldCard = card;
        card->StartShine();
        m_state.SetState(kState_Holding);
    }
    AddComponent(card, true);
    if (m_libraryAvailable[p] != kUnlimited) --m_libraryAvailable[p];
    RefreshLibraryCell(p / kLibraryColumns, p % kLibraryColumns);
    if (m_libraryAvailable[p] == 0) {
        m_hintColour = kHintRed;
        if (m_hintText) m_hintText->SetColor(m_hintColour);
    }
}

void CardDeckManager::SendBack(CardGameCard* card) {
    if (!card) return;
    const int32 position = FindLibraryPosition(card->GetCardId());
    const tbVector3 at = card->GetPosition();
    card->MoveToSlot(at, LibraryPosition(position));
    if (m_flyingCount < kMaxFlying) {
        m_flying[m_flyingCount++] = {card, position, m_libraryVersion};
    } else {
        RemoveComponent(card);
        delete card;
    }
}

void CardDeckManager::RemoveCard() {
    CardGameCard* card = m_deck[m_deckSelection];
    if (!card) {
        PlaySound(kSound_Refused);
        return;
    }
    m_deck[m_deckSelection] = nullptr;
    SendBack(card);
    m_hintColour = kHintRed;
    PlaySound(kSound_Take);
    ShowHint(0, 0);
}

void CardDeckManager::ReplaceCard() {
    CardGameCard* held = m_heldCard;
    if (!held) return;
    CardGameCard* previous = m_deck[m_deckSelection];
    m_deck[m_deckSelection] = held;
    const tbVector3 at = DeckSlotPosition(m_deckSelection);
    held->SetPosition(at.x, at.y, at.z);
    held->StartFlipLand();
    held->StartShine();
    held->SetDepth(CardGameCard::s_cardDepth);
    SendBack(previous);
    PlaySound(kSound_Replace);
    m_heldCard = nullptr;
    m_state.SetState(kState_Library);
}

void CardDeckManager::ReturnHeldCard() {
    CardGameCard* held = m_heldCard;
    m_heldCard = nullptr;
    SendBack(held);
}

// ---- the exit check -----------------------------------------------------------------------------

void CardDeckManager::StartExitCheck() {
    m_stateBeforeCheck = m_state.GetPreviousState();
    if (CountDeckCards() == kCardDeckSizeMax) {
        m_state.SetState(kState_Finished);
        return;
    }
    PlaySound(kSound_Refused);
    PlaySound(kSound_Prompt);
    m_exitPrompt = new MessagePrompt(0.0f, 0.0f, -10.0f, kExitPromptKind, m_renderPass);
    AddComponent(m_exitPrompt, true);
}

void CardDeckManager::UpdateExitCheck() {
    // A prompt that closes by any answer hands the editing back; the editor never waits on
    // a closed prompt.
    if (m_exitPrompt && m_exitPrompt->IsFinished())
        m_state.SetState(m_stateBeforeCheck == kState_Deck ? kState_Deck : kState_Library);
}

// ---- the filter menu ----------------------------------------------------------------------------

void CardDeckManager::OpenFilterMenu() {
    m_stateBeforeMenu = m_state.GetPreviousState() == kState_Deck ? kState_Deck : kState_Library;
    // The cursor leaves the deck; the filter menu's frame stands beside the sixth deck slot.
    if (m_cursor) m_cursor->MoveTo(tbVector3(0.0f, kDeckOffScreenY, 0.0f), true);
    const tbVector3 slot = DeckSlotPosition(kFilterFrameSlot);
    const tbVector3 anchor(slot.x + kFilterFrameFromSlot.x, slot.y + kFilterFrameFromSlot.y, kFilterFrameFromSlot.z);
    BuildFilterFrame(anchor);
    PlaySound(kSound_Prompt);
    m_infoPage = 0;
    SettleDeckUnderFilterMenu();
    // The filter menu and its cursor.
    m_closeToLibrary = false;
    BuildFilterMenuAndCursor();
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const bool cjk =
        language == kLanguage_JapaneseKanji || language == kLanguage_JapaneseKana || language >= kLanguage_Korean;
    const tbVector3 titleAt(anchor.x + kFilterTitleFromFrame.x,
                            anchor.y + kFilterTitleFromFrame.y + (cjk ? kFilterTitleWideRise : 0.0f), kFilterMenuDepth);
    m_filterTitle = MakeText(kDeckFont, Text("deck_filter_title"), kFilterTitleColour, titleAt);
    m_filterTitle->SetSpacing(kFilterTitleSpacing);
    const int32 rows = ListFilterRows();
    m_filterTextCount = 0;
    f32 widest = 0.0f;
    for (int32 n = 0; n < rows; ++n) {
        const f32 y = titleAt.y - kFilterFirstRowDrop - f32(n) * (cjk ? kFilterWideRowStep : kFilterRowStep);
        widest = std::max(widest, AddFilterRow(n, rows, anchor.x, y));
    }
    // The rows' texts are centred on the frame by the widest label.
    const f32 shift = (widest + kFilterLabelPad) * 0.5f;
    for (int32 i = 0; i < m_filterTextCount; ++i) {
        const tbVector3 at = m_filterTexts[i]->GetPosition();
        m_filterTexts[i]->SetPosition(tbVector3(at.x - shift, at.y, at.z));
    }
    // The current filter is selected.
    for (int32 n = 0; n < rows; ++n) {
        if (m_filterRowKinds[n] == m_filterKind) m_filterMenu->SetSelection(m_filterRowIds[n], true, false);
    }
    PlaySound(kSound_Take);
}

void CardDeckManager::BuildFilterFrame(const tbVector3& anchor) {
    m_filterFrame = new TiledRectAnim(2);
    m_filterFrame->SetRenderList(m_renderPass);
    m_filterFrame->SetSize(kFilterFrameTiles, kFilterFrameTiles, 1);
    m_filterFrame->SetPosition(anchor.x, anchor.y, anchor.z);
    m_filterFrame->SetVisible(true);
    AddComponent(m_filterFrame, true);
}

void CardDeckManager::SettleDeckUnderFilterMenu() {
    if (m_hintText) m_hintText->SetVisible(false);
    if (m_deckIcon) m_deckIcon->SetVisible(false);
    if (m_deckLabel) m_deckLabel->SetVisible(false);
    for (int32 s = 0; s < kCardDeckSizeMax; ++s) {
        if (m_deck[s]) m_deck[s]->SetDepth(0.0f);
        if (m_deckSquares[s])
            m_deckSquares[s]->SetPosition(tbVector3(DeckSlotPosition(s).x, DeckSlotPosition(s).y, 0.0f));
    }
}

void CardDeckManager::BuildFilterMenuAndCursor() {
    m_filterMenu = new tbMenuManager(this);
    m_filterMenu->SetApplyScreenOffset(false);
    m_filterMenu->SetPlayers(0, 1);
    AddComponent(m_filterMenu, true);
    m_filterCursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_filterCursor->SetRenderPass(m_renderPass);
    m_filterCursor->SetFollowTarget(m_filterMenu->GetRoot(), tbTransformFollowerComponent::kFollow_Position);
    m_filterCursor->SetOffset(0.0f, 0.0f, kFilterCursorDepth);
    AddComponent(m_filterCursor, true);
    m_filterMenu->SetListener(m_filterCursor);
}

int32 CardDeckManager::ListFilterRows() {
    // A row for each filter the collection offers.
    int32 rows = 0;
    for (int32 kind = 0; kind < kFilterCount; ++kind) {
        if (!m_filterAvailable[kind]) continue;
        char name[kFilterRowNameSize];
        std::snprintf(name, sizeof(name), "confirm_%i", rows);
        m_filterRowKinds[rows] = kind;
        m_filterRowIds[rows] = tbHash::HashString(name);
        ++rows;
    }
    return rows;
}

f32 CardDeckManager::AddFilterRow(int32 n, int32 rows, f32 left, f32 y) {
    const int32 kind = m_filterRowKinds[n];
    char name[kFilterRowNameSize];
    std::snprintf(name, sizeof(name), "confirm_%i", n);
    tbMenuItem* item = new tbMenuItem();
    item->SetName(name);
    item->SetId(item->GetNameHash());
    tbMenuAction* action = new tbMenuAction(m_filterMenu, item->GetId());
    action->m_data = uint32(kind);
    action->SetTarget(kMenuInput_Down, m_filterRowIds[(n + 1) % rows]);
    action->SetTarget(kMenuInput_Up, m_filterRowIds[(n + rows - 1) % rows]);
    item->AddComponent(action, true);
    // The row's texts belong to its item, so deleting the menu deletes them.
    auto rowText = [&](const char* key, const tbVector3& at) {
        tbTextComponent* text = new tbTextComponent();
        text->Init(tbTextDef(m_renderPass, kDeckFont).Content(Text(key)).Colour(kWhite));
        text->SetPosition(at);
        text->SetVisible(true);
        item->AddComponent(text, true);
        m_filterTexts[m_filterTextCount++] = text;
        return text;
    };
    const f32 width =
        rowText(kDeckFilters[kind].labelKey, tbVector3(left + kFilterLabelX, y, kFilterMenuDepth))->GetTextWidth();
    if (kDeckFilters[kind].iconKey)
        rowText(kDeckFilters[kind].iconKey,
                tbVector3(left + kFilterIconX + kDeckFilters[kind].iconDx, y, kFilterMenuDepth));
    m_filterMenu->AddItem(item);
    return width;
}

void CardDeckManager::OnSelectionChanged(uint32 newId) { OnFilterSelectionChanged(newId); }

void CardDeckManager::OnFilterSelectionChanged(uint32 itemId) {
    if (!m_filterMenu || m_state.GetState() != kState_FilterMenu) return;
    const tbMenuAction* action = m_filterMenu->FindActionById(itemId);
    if (!action) return;
    const int32 kind = int32(action->m_data);
    if (kind == m_filterKind) return;
    m_libraryScrollTarget = 0.0f;
    m_closeToLibrary = true;
    m_filterKind = kind;
    RebuildLibrary();
}

void CardDeckManager::UpdateFilterInput() {
    const tbController* c = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (m_state.IsFirstFrameInState()) return;
    if (m_selectPressed) {
        ApplyPageLogic();
        CloseFilterMenu();
    } else if (Pressed("start")) {
        ApplyPageLogic();
        CloseFilterMenu();
    } else if (c && (Game::IsConfirmPressed(c, false, true, false) || Game::IsCancelPressed(c, true, false))) {
        ClearPages();
        CloseFilterMenu();
    }
}

void CardDeckManager::CloseFilterMenu() {
    if (m_filterCursor) m_filterCursor->SetVisible(false);
    auto drop = [this](tbComponent* component) {
        if (!component) return;
        RemoveComponent(component);
        delete component;
    };
    drop(m_filterMenu);
    m_filterMenu = nullptr;
    drop(m_filterTitle);
    m_filterTitle = nullptr;
    drop(m_filterFrame);
    m_filterFrame = nullptr;
    drop(m_filterCursor);
    m_filterCursor = nullptr;
    for (tbTextComponent*& text : m_filterTexts) text = nullptr;
    m_filterTextCount = 0;
    if (m_hintText) m_hintText->SetVisible(true);
    if (m_deckIcon) m_deckIcon->SetVisible(true);
    if (m_deckLabel) m_deckLabel->SetVisible(true);
    for (int32 s = 0; s < kCardDeckSizeMax; ++s) {
        if (m_deck[s]) m_deck[s]->SetDepth(CardGameCard::s_cardDepth);
        if (m_deckSquares[s]) {
            tbVector3 at = DeckSlotPosition(s);
            at.z = kDeckSquareZ;
            m_deckSquares[s]->SetPosition(at);
        }
    }
    m_state.SetState(m_closeToLibrary ? kState_Library : m_stateBeforeMenu);
}
