#include "cards/CardInfoPanel.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameCard.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/TiledRectAnim.h"
#include "framework/ZovaDefines.h"
#include "maps/LevelMapZova.h"
#include "math/tbMathUtil.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kPanelFont = "fonts/pressStart_8.fnt";
constexpr const char* kIconBundle = "cards/filterIcons.anb";
constexpr uint32 kPanelRed = 0xff0000ffu;

enum LineKind : int32 {
    kLine_Single,
    kLine_Double,
    kLine_Bomb,
    kLine_Wall,
    kLine_Countdown,
    kLine_Conveyor,
    kLine_SwitchH,
    kLine_SwitchV,
    kLine_Slammer,
    kLine_GraveWalker,
    kLine_Fan,
    kLineKindCount,
};

const CardInfoPanel::Line kLineTable[kLineKindCount] = {
    {"deck_filter_std", "deck_filter_std_desc", "normalUp", 0xfffce884u, tbVector3(0.0f, 0.1f, 0.0f)},
    {"deck_filter_dble", "deck_filter_dble_desc", "double", 0xfffcc038u, tbVector3(0.0f, 0.1f, 0.0f)},
    {"deck_filter_bomb", "deck_filter_bomb_desc", "bomb", 0xff0038fcu, tbVector3(0.0f, 0.0f, 0.0f)},
    {"deck_filter_wall", "deck_filter_wall_desc", "wall", 0xff9c58fcu, tbVector3(-0.3f, 0.1f, 0.0f)},
    {"deck_filter_ctd", "deck_filter_ctd_desc", "countdown", 0xff9cf858u, tbVector3(-0.4f, 0.1f, 0.0f)},
    {"deck_filter_cvr", "deck_filter_cvr_desc", "conveyor", 0xff948800u, tbVector3(-0.4f, 0.1f, 0.0f)},
    {"deck_filter_switch", "deck_filter_switch_desc", "switch", 0xffc42840u, tbVector3(0.0f, 0.1f, 0.0f)},
    {"deck_filter_switch", "deck_filter_switch_desc", "switchV", 0xffc42840u, tbVector3(0.0f, 0.1f, 0.0f)},
    {"deck_filter_slm", "deck_filter_slm_desc", "slammer", 0xff6000e4u, tbVector3(0.0f, 0.1f, 0.0f)},
    {"deck_filter_grv", "deck_filter_grv_desc", "gravewalker", 0xff00188cu, tbVector3(0.0f, 0.1f, 0.0f)},
    {"deck_filter_csc", "deck_filter_csc_desc", "wamsel", 0xff0080acu, tbVector3(0.0f, 0.1f, 0.0f)},
};

struct ObjectInfo {
    int32 id;
    const char* title;
    const char* description;
    uint32 colour;
};
constexpr ObjectInfo kObjectInfo[] = {
    {-7, "deck_info_rock_title", "deck_info_rock_desc", 0xff2c2c2cu},
    {-8, "deck_info_pit_title", "deck_info_pit_desc", 0xff000936u},
    {-9, "deck_info_gem_title", "deck_info_gem_desc", 0xff58d858u},
    {-11, "deck_info_place_title", "deck_info_place_desc", 0xff004e82u},
    {-10, "deck_info_graveyard_title", "deck_info_graveyard_desc", 0xff003050u},
};

struct CheatInfo {
    const char* title;
    const char* description;
};
constexpr CheatInfo kCheatInfo[] = {{"cheat_card_1_name", "card_cheat_OneTurnHand_desc"},
                                    {"cheat_card_2_name", "card_cheat_GemFlip_desc"},
                                    {"cheat_card_3_name", "card_cheat_BumkelTransmute_desc"}};

constexpr int32 kCardHouseStates[] = {36, 55, 68, 78};
constexpr int32 kMapHubState = 79;

// Hint kinds -5 to -11: the level, and the unlock condition that moves the card to the hub.
constexpr int32 kSpecialStates[] = {33, 34, 54, 35, 53, 52, 67};
constexpr int32 kSpecialConditions[] = {13, 9, 11, 8, 10, 14, 12};
// Hint kinds -12 to -20: the encounter bit that makes the hub the card's place.
constexpr uint32 kEncounterBits[] = {0x100, 0x200, 0x8000, 0x4000, 0x10000, 0x20000, 0x100000, 0x40000, 0x80};
// Hint kinds -22 to -24: the level, unless the encounter sent the card to the merchant.
constexpr int32 kMerchantStates[] = {38, 57, 72};
constexpr uint32 kMerchantBits[] = {0x2, 0x800000, 0x8000000};
constexpr const char* kMysteryKeys[] = {"card_mystery_1_name", "card_mystery_2_name", "card_mystery_3_name",
                                        "card_mystery_4_name"};

const char* LevelName(int32 state) { return LevelMapZova::GetLevelNameKey(state, 0); }

int32 CurrentCardHouse() {
    const int32 state = tbGameFlow::GetState();
    for (int32 house : kCardHouseStates) {
        if (house == state) return state;
    }
    return kMapHubState;
}

/// The match panel's frame: 13 tiles of 1.6 cover its 20 units and a margin, 12 its title and
/// three lines.
constexpr int32 kBackingTileStyle = 2, kBackingColumns = 13, kBackingRows = 12;
constexpr f32 kBackingMargin = 0.4f, kBackingTop = 9.6f, kBackingBehind = 0.5f;

}  // namespace

CardInfoPanel::CardInfoPanel(const tbStringTable* strings, tbRenderPass* pass, bool forDeckEditor)
    : m_strings(strings), m_renderPass(pass), m_forDeckEditor(forDeckEditor), m_position(0.0f, 0.0f, 0.0f) {
    auto makeText = [&](uint32 align, bool box, f32 width) {
        tbTextComponent* text = new tbTextComponent();
        text->Init(tbTextDef(m_renderPass, kPanelFont).Colour(kWhite).Box(box, width, 1.0f).Align(align));
        text->SetVisible(false);
        AddComponent(text, true);
        return text;
    };
    m_title = makeText(73, true, 13.0f);
    m_kindLine = makeText(9, false, 0.0f);
    m_numberLine = makeText(9, false, 0.0f);
    m_ownedLine = makeText(9, false, 0.0f);
    for (int32 i = 0; i < kMaxDisplayCount; ++i) {
        m_lineHeading[i] = makeText(73, true, 19.0f);
        m_lineText[i] = makeText(81, true, 19.0f);
        m_lineIcon[i] = new tbAnimComponent(m_renderPass);
        m_lineIcon[i]->SetVisible(false);
        AddComponent(m_lineIcon[i], true);
    }
    m_locationText = makeText(81, false, 0.0f);
    if (!m_forDeckEditor) {
        m_backing = new TiledRectAnim(kBackingTileStyle);
        m_backing->SetRenderList(m_renderPass);
        m_backing->SetSize(kBackingColumns, kBackingRows, 1);
        m_backing->SetVisible(false);
    }
    ShowCard(0, 0, 0, false);
}

CardInfoPanel::~CardInfoPanel() { delete m_backing; }

const char* CardInfoPanel::Text(const char* key) const {
    const char* text = key && m_strings && m_strings->IsLoaded() ? m_strings->GetString(key) : nullptr;
    return text ? text : (key ? key : "");
}

int32 CardInfoPanel::GetShownCardId() const { return m_pCard ? m_pCard->GetCardId() : 0; }

void CardInfoPanel::AddLine(const Line& line) {
    if (m_lineCount >= kMaxDisplayCount) {
        // The data may name more kinds than the panel has lines; the rest are left out.
        tbLog("CardInfoPanel: card %d has more than %d kinds to explain\n", m_cardId, kMaxDisplayCount);
        return;
    }
    m_lines[m_lineCount++] = line;
}

void CardInfoPanel::ShowCard(int32 cardId, int32 cardNumber, int32 side, bool force) {
    if (!force && cardId == m_cardId && side == m_side && (cardNumber == 0 || cardNumber == m_cardNumber)) return;
    if (m_pCard) {
        RemoveComponent(m_pCard);
        delete m_pCard;
        m_pCard = nullptr;
    }
    m_cardId = cardId;
    m_cardNumber = cardNumber == 0 ? cardId : cardNumber;
    m_side = side;
    m_hintShown = false;
    m_lineCount = 0;
    m_titleKey = m_titleText = m_kindKey = m_ownedKey = m_locationKey = nullptr;
    m_ownedCount = 0;
    m_hintOwner = 0;
    int32 shownId = cardId;

    const CardRecord* record = cardId >= 1 && g_cardData.IsLoaded() ? g_cardData.FindCard(cardId) : nullptr;
    if (record) {
        ExplainRecord(*record);
    } else if (cardId >= CardGameCard::kId_CheatTransmute && cardId <= CardGameCard::kId_CheatHand) {
        const CheatInfo& cheat = kCheatInfo[-cardId - 2];
        m_titleKey = cheat.title;
        AddLine({"deck_info_title", cheat.description, nullptr, 0xff00b8fcu, tbVector3()});
    } else if (cardId == CardGameCard::kId_Unknown) {
        ExplainUndiscovered();
    } else if (!ExplainObject(cardId)) {
        m_titleKey = "deck_info_empty";
        AddLine({"deck_info_select", "deck_info_noselection", nullptr, kPanelRed, tbVector3()});
        shownId = CardGameCard::kId_OpenSquare;
    }
    if (cardId >= 1 && !record) {
        // An id outside the data shows the empty panel's open square.
        m_titleKey = "deck_info_empty";
        shownId = CardGameCard::kId_OpenSquare;
    }
    m_pCard = CardGameCard::Create(shownId, true);
    if (m_pCard) {
        m_pCard->SetRenderPass(m_renderPass);
        m_pCard->SetVisible(false, false);
        if (side == 1) m_pCard->SwapOwner();
        AddComponent(m_pCard, true);
    }
    ApplyTexts();
}

void CardInfoPanel::ExplainRecord(const CardRecord& record) {
    m_titleText = Text(nullptr);
    if (m_strings && m_strings->IsLoaded() && record.nameTextKey)
        m_titleText = m_strings->GetStringByHash(record.nameTextKey);
    if (!m_titleText || !m_titleText[0]) m_titleText = record.GetName();
    m_kindKey = record.IsUnique() ? "card_info_unique" : "card_info_common";
    const int32 owned =
        m_cardId < int32(SaveData::kCardCollectedMax) ? SaveManager::GetSaveSlot().rCardsCollected[m_cardId] : 0;
    m_ownedKey = owned == SaveData::kCardUnlimited ? "deck_info_unlimited" : nullptr;
    m_ownedCount = owned;
    ExplainArrows(record);
    const bool switchH = record.abilities[kCardAbility_SwitchH] > 0;
    const bool switchV = record.abilities[kCardAbility_SwitchV] > 0;
    if (switchH) AddLine(kLineTable[kLine_SwitchH]);
    if (switchH && switchV) {
        m_lines[m_lineCount - 1].iconSequence = "switchDouble";
        return;
    }
    if (switchV) AddLine(kLineTable[kLine_SwitchV]);
    if (record.abilities[kCardAbility_Slammer] > 0) AddLine(kLineTable[kLine_Slammer]);
    if (record.abilities[kCardAbility_GraveWalker] > 0) AddLine(kLineTable[kLine_GraveWalker]);
    if (record.abilities[kCardAbility_Fan] > 0) AddLine(kLineTable[kLine_Fan]);
}

void CardInfoPanel::ExplainArrows(const CardRecord& record) {
    bool single = false, dbl = false;
    for (int32 d = 0; d < kCardSideCount; ++d) {
        single = single || record.GetArrowStrength(d) == 1;
        dbl = dbl || record.GetArrowStrength(d) == 2;
    }
    if (single) AddLine(kLineTable[kLine_Single]);
    if (dbl) AddLine(kLineTable[kLine_Double]);
    // The special arrows' lines follow the bomb's in the line table.
    const int32 kinds[] = {kCardArrow_Bomb, kCardArrow_Blocker, kCardArrow_Countdown, kCardArrow_Conveyor};
    for (int32 k = 0; k < int32(TB_ARRAY_SIZE(kinds)); ++k) {
        for (int32 d = 0; d < kCardSideCount; ++d) {
            if (record.arrows[kinds[k]][d] == 0) continue;
            AddLine(kLineTable[kLine_Bomb + k]);
            break;
        }
    }
}

void CardInfoPanel::ExplainUndiscovered() {
    m_titleKey = "deck_info_undiscovered";
    const CardRecord* real = g_cardData.IsLoaded() ? g_cardData.FindCard(m_cardNumber) : nullptr;
    if (!(m_forDeckEditor && m_hintsUnlocked && real)) {
        AddLine({"deck_info_undiscovered_title", "deck_info_undiscovered_desc", nullptr, kPanelRed, tbVector3()});
        return;
    }
    // In the deck editor, with hints unlocked, the card's name shows and where to find it.
    m_titleKey = nullptr;
    m_titleText = real->GetName();
    AddLine({"deck_info_undiscovered_title", "", nullptr, kPanelRed, tbVector3()});
    m_hintShown = true;
    m_hintOwner = uint32(real->hintValue);
    m_locationKey = GetCardLocationKey(m_cardNumber, real->hintKind, &m_hintOwner);
}

bool CardInfoPanel::ExplainObject(int32 cardId) {
    bool object = false;
    for (const ObjectInfo& info : kObjectInfo) {
        if (info.id != cardId) continue;
        m_titleKey = info.title;
        AddLine({"deck_info_title", info.description, nullptr, info.colour, tbVector3()});
        object = true;
    }
    return object;
}

void CardInfoPanel::ApplyTexts() {
    m_title->SetText(m_titleText ? m_titleText : Text(m_titleKey));
    m_kindLine->SetText(Text(m_kindKey));
    char line[128];
    std::snprintf(line, sizeof(line), Text("card_info_number"), m_cardNumber);
    m_numberLine->SetText(line);
    char owned[16];
    std::snprintf(owned, sizeof(owned), "%i", m_ownedCount);
    std::snprintf(line, sizeof(line), Text("card_info_owned"), m_ownedKey ? Text(m_ownedKey) : owned);
    m_ownedLine->SetText(line);
    for (int32 i = 0; i < kMaxDisplayCount; ++i) {
        const bool shown = i < m_lineCount;
        m_lineHeading[i]->SetText(shown ? Text(m_lines[i].labelKey) : "");
        m_lineText[i]->SetText(shown ? Text(m_lines[i].descriptionKey) : "");
        if (shown && m_lines[i].iconSequence) {
            if (!m_lineIcon[i]->IsFrameSet(kIconBundle) && tbFileReader::IsAvailable(kIconBundle))
                m_lineIcon[i]->SetAnimResource(kIconBundle);
            m_lineIcon[i]->PlaySequence(m_lines[i].iconSequence, -1, 1.0f, true);
        }
    }
    m_locationText->SetText(m_locationKey ? Text(m_locationKey) : "");
}

void CardInfoPanel::SetOpen(bool open) {
    if (open == m_open) return;
    m_open = open;
    Update(0.0f);
}

void CardInfoPanel::SetLibrarySide(bool right) {
    m_librarySide = right;
    Update(0.0f);
}

void CardInfoPanel::Update(float dt) {
    const bool match = !m_forDeckEditor;
    const f32 z = match ? -8.0f : -2.0f;
    const f32 base = m_librarySide ? 0.0f : -20.0f - (match ? 0.3f : 0.0f);
    const f32 x0 = base, y0 = m_position.y;
    if (m_pCard) {
        m_pCard->SetPosition(x0 + 3.1f - (match && !m_librarySide ? 0.2f : 0.0f), y0 + 6.3f, z);
        m_pCard->SetVisible(m_open, false);
    }
    m_title->SetPosition(tbVector3(x0 + 5.8f, y0 + 7.9f, z));
    m_numberLine->SetPosition(tbVector3(x0 + 5.8f, y0 + 6.9f, z));
    m_ownedLine->SetPosition(tbVector3(x0 + 5.8f, y0 + 5.9f, z));
    m_kindLine->SetPosition(tbVector3(x0 + 5.8f, y0 + 4.9f, z));
    m_title->SetVisible(m_open);
    m_kindLine->SetVisible(m_open && m_cardId >= 1);
    m_ownedLine->SetVisible(m_open && m_cardId >= 1);
    m_numberLine->SetVisible(m_open && (m_cardId >= 1 || (m_cardId == CardGameCard::kId_Unknown && m_forDeckEditor)));
    const f32 y1 = y0 + 3.1f;
    for (int32 i = 0; i < kMaxDisplayCount; ++i) {
        const f32 y = y1 - 5.0f * f32(i);
        const bool shown = m_open && i < m_lineCount;
        m_lineHeading[i]->SetPosition(tbVector3(x0 + 1.5f, y - 0.3f, z));
        m_lineText[i]->SetPosition(tbVector3(x0 + 1.1f, y - 1.0f, z));
        const tbVector3& offset = m_lines[i].iconOffset;
        m_lineIcon[i]->SetPosition(tbVector3(x0 + 9.0f + offset.x, y - 1.0f + offset.y, z));
        m_lineHeading[i]->SetVisible(shown);
        m_lineText[i]->SetVisible(shown && !m_hintShown);
        m_lineIcon[i]->SetVisible(shown && m_lines[i].iconSequence != nullptr);
    }
    m_locationText->SetPosition(tbVector3(x0 + 0.1f, y1 - 6.0f, z));
    m_locationText->SetVisible(m_open && m_hintShown);
    if (m_backing) {
        // From over the title down past the last line, a little behind the texts.
        m_backing->SetPosition(x0 - kBackingMargin, y0 + kBackingTop, z + kBackingBehind);
        m_backing->SetVisible(m_open);
        m_backing->Update(dt);
    }
    UpdateComponents(dt);
}

const char* CardInfoPanel::GetCardHouseNameKey() { return LevelName(CurrentCardHouse()); }

const char* CardInfoPanel::GetCardLocationKey(int32 cardId, int32 hintKind, uint32* owner) {
    const SaveData& slot = SaveManager::GetSaveSlot();
    if (cardId < 0) return kMysteryKeys[0];
    if (hintKind >= 1 && hintKind <= 4) return LevelName(kCardHouseStates[hintKind - 1]);
    if (hintKind <= -5 && hintKind >= -11) {
        const int32 i = -5 - hintKind;
        return LevelName(ZovaDefines::IsConditionMet(kSpecialConditions[i]) ? kMapHubState : kSpecialStates[i]);
    }
    if (hintKind <= -12 && hintKind >= -20) {
        return slot.HasCampaignFlags(kEncounterBits[-12 - hintKind]) ? LevelName(kMapHubState)
                                                                     : "deck_info_crystal_unknown";
    }
    if (hintKind == -21) return LevelName(80);
    if (hintKind <= -22 && hintKind >= -24) {
        const int32 i = -22 - hintKind;
        if (!slot.HasCampaignFlags(kMerchantBits[i])) return LevelName(kMerchantStates[i]);
        if (owner) *owner = tbHash::HashString("NPC_relicGuy");
        return GetCardHouseNameKey();
    }
    if (hintKind == -25) return LevelName(kMapHubState);
    if (hintKind == -26) return slot.HasCampaignFlags(0x1000) ? "zova_w3_hat_crater" : LevelName(113);
    if (hintKind == -27) return LevelName(74);
    if (owner) *owner = tbHash::HashString("NPC_relicGuy");
    const CardRecord* card = g_cardData.IsLoaded() ? g_cardData.FindCard(cardId) : nullptr;
    const int32 group = card ? card->group : 1;
    return kMysteryKeys[group >= 1 && group <= 4 ? group - 1 : 0];
}
