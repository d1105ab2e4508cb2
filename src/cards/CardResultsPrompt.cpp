#include "cards/CardResultsPrompt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/tbGameFlow.h"
#include "cards/CardCursor.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardRewardIcon.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/CornerCursor.h"
#include "framework/Game.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/TiledRectAnim.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kPromptStrings = "loctext/menus.stb";
constexpr const char* kPromptFont = "fonts/pressStart_8.fnt";
constexpr uint32 kTitleColour = 0xFF0038FCu;
constexpr uint32 kSubtitleColour = 0xFF00B8FCu;
constexpr uint32 kWhiteText = 0xFFFFFFFFu;
constexpr f32 kTextBox = 21.5f;
constexpr f32 kPromptTile = 1.6f;
constexpr int32 kWindowStyle = 4;
constexpr int32 kWindowRows = 7;
constexpr f32 kRewardSpacing = 6.0f;
constexpr f32 kCardNudge = -1.2f;
constexpr f32 kPromptLeaveTime = 0.6f;
constexpr f32 kConfirmGuard = 0.1f;
/// The chosen retry line blinks this long before the prompt is done: on for 30 of every 60
/// ticks at 360 ticks a second.
constexpr f32 kPromptAnsweredTime = 1.0f, kPromptBlinkTicksPerSecond = 360.0f;
constexpr int32 kPromptBlinkTicks = 60, kPromptBlinkOnTicks = 30;

constexpr int32 kPromptSound_Open = 386;
constexpr int32 kPromptSound_Confirm = 78;
constexpr int32 kPromptSound_Move = 72;
constexpr int32 kPromptSound_Refresh = 709;
constexpr int32 kPromptSound_RetryShown = 84;
constexpr int32 kPromptSound_Done = 385;

constexpr uint32 kAlignLeft = tbRenderObjectFont::kAlign_Left;
constexpr uint32 kAlignRight = tbRenderObjectFont::kAlign_Right;
constexpr uint32 kAlignCentre = tbRenderObjectFont::kAlign_Centre;
constexpr uint32 kPromptAlignMiddle = tbRenderObjectFont::kAlign_Middle;
constexpr uint32 kAlignTop = tbRenderObjectFont::kAlign_Top;

/// The languages whose texts stand higher on the page (the large-glyph fonts of Asia).
bool TallGlyphs(int32 language) {
    return language == kLanguage_Korean || language == kLanguage_ChineseSimplified ||
           language == kLanguage_ChineseTraditional;
}

bool PromptWideGlyphs(int32 language) { return language == kLanguage_JapaneseKanji || TallGlyphs(language); }

/// The languages with the longest button texts.
bool LongWords(int32 language) {
    return language == kLanguage_Italian || language == kLanguage_Spanish || language == kLanguage_BrazilianPortuguese;
}

const CardRecord* RecordOf(int32 type) {
    if (type < 0 || type >= g_cardData.GetCardCount()) return nullptr;
    return &g_cardData.GetCard(type);
}

struct SortKey {
    uint32 a, b, c;
    int32 card;
};

/// Descending by (a, b, c), keys compared as unsigned words.
void SortDescending(std::vector<SortKey>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const SortKey& l, const SortKey& r) {
        if (l.a != r.a) return l.a > r.a;
        if (l.b != r.b) return l.b > r.b;
        return l.c > r.c;
    });
}

}  // namespace

CardResultsPrompt::CardResultsPrompt(const CardResults& results, f32 x, f32 y, f32 z)
    : m_results(results), m_position(x, y, z) {
    AddComponent(&m_sound, false);
    m_language = tbPlatform::GetInstance().GetLanguage();
    m_strings.Load(kPromptStrings, m_language);

    CountSpareCards(m_spareCounts);
    if (m_results.result == 1) {
        for (int32 type = 0; type < kCardTypes; ++type) {
            if (m_spareCounts[type] != 0) m_candidates[m_candidateCount++] = type;
        }
    } else if (m_results.result == 0) {
        for (int32 slot = 0; slot < kDeckSlots; ++slot) {
            if (g_saveSlot.rCardsDeck[slot] != 0) m_candidates[m_candidateCount++] = slot;
        }
    }

    if (CardGameCard* stake = m_results.stakeCard) {
        const tbVector3 target =
            m_results.result == 1 ? tbVector3(x, y - 1.8f, z - 1.0f) : tbVector3(x, y - 0.8f, z - 1.0f);
        stake->SetMoveTarget(target);
        stake->GetStateComponent().SetState(CardGameCard::kState_RewardFlipBack);
        AddComponent(stake, true);
        m_stakeCard = stake;
        m_timer = 0.7f;
    }
    m_results.stakeCard = nullptr;

    if (m_results.CountRewardCards() > 0 && m_candidateCount > 0) {
        int32 ordered[kCardTypes];
        OrderCandidates(m_candidates, m_candidateCount, m_results.rewardCards[0], ordered);
        std::copy(ordered, ordered + m_candidateCount, m_candidates);
    }
    if (m_results.result == 1) m_firstPage = kMode_LostCard;
}

CardResultsPrompt::~CardResultsPrompt() {
    m_strings.Release();
    RemoveComponent(&m_sound);
}

// ---- the candidates -------------------------------------------------------------------------------

void CardResultsPrompt::CountSpareCards(int32 out[kCardTypes]) {
    for (int32 type = 0; type < kCardTypes; ++type) out[type] = g_saveSlot.rCardsCollected[type];
    for (const uint32 entry : g_saveSlot.rCardsDeck) {
        if (entry == 0 || entry >= uint32(kCardTypes)) continue;
        if (out[entry] > 0) --out[entry];
    }
}

uint32 CardResultsPrompt::SimilarityScore(int32 candidate, int32 lostCard) {
    if (candidate == lostCard) return 100000u;
    const CardRecord* a = RecordOf(candidate);
    const CardRecord* b = RecordOf(lostCard);
    if (!a || !b) return 0u;
    uint32 score = 0;
    for (int32 side = 0; side < kCardSideCount; ++side) {
        bool same = true;
        for (int32 kind = 0; kind < kCardArrowKindCount; ++kind)
            same = same && a->arrows[kind][side] == b->arrows[kind][side];
        score += same ? 1000u : 100u;
    }
    if (a->CountArrowDirections() == b->CountArrowDirections()) score += 2000u;
    bool abilities = true;
    for (int32 i = 0; i < kCardAbilityCount; ++i) abilities = abilities && a->abilities[i] == b->abilities[i];
    if (abilities) score += 10000u;
    return score;
}

void CardResultsPrompt::OrderCandidates(const int32* candidates, int32 count, int32 lostCard, int32* out) {
    if (count <= 0) return;
    std::vector<int32> byChance(candidates, candidates + count);
    for (int32 i = 0; i < 2 * count; ++i) {
        const uint32 p = tbRandom::Next() % uint32(count);
        const uint32 q = tbRandom::Next() % uint32(count);
        std::swap(byChance[p], byChance[q]);
    }

    std::vector<SortKey> keys;
    for (int32 i = 0; i < count; ++i) {
        const CardRecord* record = RecordOf(byChance[size_t(i)]);
        keys.push_back({record ? uint32(record->value) : 0u, record && record->IsUnique() ? 1000u : 0u, uint32(i),
                        byChance[size_t(i)]});
    }
    SortDescending(keys);
    std::vector<int32> byValue;
    for (const SortKey& key : keys) byValue.push_back(key.card);

    keys.clear();
    for (int32 i = 0; i < count; ++i) {
        const CardRecord* record = RecordOf(candidates[i]);
        keys.push_back(
            {SimilarityScore(candidates[i], lostCard), record ? uint32(record->value) : 0u, 0u, candidates[i]});
    }
    SortDescending(keys);
    std::vector<int32> bySimilarity;
    for (const SortKey& key : keys) bySimilarity.push_back(key.card);

    std::vector<int32>* lists[3] = {&bySimilarity, &byValue, &byChance};
    for (int32 i = 0; i < count; ++i) {
        const int32 card = lists[i % 3]->front();
        out[i] = card;
        for (std::vector<int32>* list : lists) {
            const auto at = std::find(list->begin(), list->end(), card);
            if (at != list->end()) list->erase(at);
        }
    }
}

// ---- small pieces -------------------------------------------------------------------------------

void CardResultsPrompt::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Interface); }

const char* CardResultsPrompt::Lookup(const char* key) const {
    const char* text = key ? m_strings.GetString(key) : nullptr;
    return text ? text : key;
}

const char* CardResultsPrompt::GiveUpKey() const {
    const bool finalBattle = m_results.battle >= 0 && m_results.battle == g_cardData.FindBattleIndex("cardia2");
    return finalBattle ? "pause_exitMap" : "card_reward_retry_no";
}

tbTextComponent* CardResultsPrompt::AddText(const char* key, const char* text, uint32 colour, f32 boxWidth,
                                            uint32 align, const tbVector3& at) {
    tbTextComponent* label = new tbTextComponent();
    const char* shown = text ? text : Lookup(key);
    label->Init(tbTextDef(&passWorld, kPromptFont)
                    .Content(shown && *shown ? shown : " ")
                    .Colour(colour)
                    .Box(boxWidth > 0.0f, boxWidth, 0.0f)
                    .Align(align));
    label->SetSpacing(0.2f);
    label->SetPosition(at);
    label->SetVisible(true);
    AddComponent(label, true);
    return label;
}

void CardResultsPrompt::DropComponent(tbComponent* component) {
    if (!component) return;
    RemoveComponent(component);
    delete component;
}

void CardResultsPrompt::SetEditing(bool editing) {
    m_wasEditing = m_editing;
    m_editing = editing;
}

void CardResultsPrompt::SendOff(CardGameCard*& card, bool altSide) {
    if (!card) return;
    if (m_leavingCard) Drop(m_leavingCard);
    m_leavingCard = card;
    card = nullptr;
    m_leavingCard->m_altSide = altSide;
    m_leavingCard->GetStateComponent().SetState(CardGameCard::kState_FlyOffFlip);
}

// ---- the window and its pages --------------------------------------------------------------------

void CardResultsPrompt::OpenWindow() {
    int32 width = PromptWideGlyphs(m_language) ? 13 : 12;
    if (m_firstPage == kMode_Reward && LongWords(m_language)) width = 15;
    m_window = new TiledRectAnim(kWindowStyle);
    m_window->SetRenderList(&passWorld);
    m_window->SetSize(width, kWindowRows, true);
    m_window->SetPosition(m_position.x - f32(width) * 0.8f, m_position.y + f32(kWindowRows / 2) * kPromptTile - 0.8f,
                          m_position.z);
    m_window->SetVisible(true);
    m_window->StartGrowRows();
    AddComponent(m_window, true);
    PlaySound(kPromptSound_Open);
}

void CardResultsPrompt::ClearPage() {
    for (CardGameCard*& card : m_choiceCards) Drop(card);
    Drop(m_cursor);
    Drop(m_title);
    Drop(m_subtitle);
    Drop(m_confirmText);
    Drop(m_cardNameText);
    Drop(m_editText);
    Drop(m_coinReward);
    Drop(m_moneyReward);
    Drop(m_pageCard);
    if (m_menu) {
        // The entries' texts belong to the menu's items.
        Drop(m_menu);
        for (tbTextComponent*& text : m_menuTexts) text = nullptr;
    }
    Drop(m_cornerCursor);
    m_selectedCard = nullptr;
    m_cursorIndex = 0;
    m_editing = m_wasEditing = false;
}

void CardResultsPrompt::BuildPage() {
    if (!m_rebuildPage) return;
    m_rebuildPage = false;
    ClearPage();
    const f32 top = m_position.y + 3.2f;
    switch (m_page) {
        case kMode_Reward: BuildRewardPage(top); break;
        case kMode_LostCard: BuildLostCardPage(top); break;
        case kMode_Replacement: BuildReplacementPage(top); break;
        case kMode_Retry: BuildRetryPage(top); break;
        default: break;
    }
}

void CardResultsPrompt::BuildRewardPage(f32 top) {
    const f32 x = m_position.x, z = m_position.z - 1.0f;
    if (TallGlyphs(m_language)) top += 0.3f;
    m_title = AddText("card_reward", nullptr, kTitleColour, kTextBox, kAlignCentre, tbVector3(x, top, z));

    const bool card = m_results.CountRewardCards() > 0;
    const bool coins = m_results.coins > 0;
    const bool money = m_results.money > 0;
    const int32 items = int32(card) + int32(coins) + int32(money);
    const auto slotX = [&](int32 slot) { return x + (f32(slot) - f32(items - 1) * 0.5f) * kRewardSpacing; };
    const f32 rowY = top - 4.0f;
    int32 slot = items == 3 ? 1 : 0;
    if (card) {
        Drop(m_stakeCard);
        m_pageCard = CardGameCard::Create(m_results.rewardCards[0], true);
        if (m_pageCard) {
            m_pageCard->SetPosition(slotX(slot), rowY, z);
            m_pageCard->GetStateComponent().SetState(CardGameCard::kState_CheatFlip);
            AddComponent(m_pageCard, true);
        }
        const CardRecord* record = RecordOf(m_results.rewardCards[0]);
        const char* name = record ? m_strings.GetStringByHash(record->nameTextKey) : nullptr;
        m_cardNameText =
            AddText(nullptr, name ? name : "", kWhiteText, kTextBox, kAlignCentre, tbVector3(x, top - 7.0f, z));
        slot = items == 3 ? 0 : slot + 1;
    }
    if (coins) {
        m_coinReward = new CardRewardIcon(&passWorld, CardRewardIcon::kKind_Coins, m_results.coins,
                                          tbVector3(slotX(slot), rowY, z));
        AddComponent(m_coinReward, true);
        slot = items == 3 ? 2 : slot + 1;
    }
    if (money) {
        m_moneyReward = new CardRewardIcon(&passWorld, CardRewardIcon::kKind_Money, m_results.money,
                                           tbVector3(slotX(items == 3 ? 2 : slot), rowY, z));
        AddComponent(m_moneyReward, true);
    }

    const f32 buttonY = top - (card ? 9.0f : 8.0f);
    const char* goOn = m_results.lastRound ? "card_menu_done" : "card_menu_next";
    if (m_results.canEdit) {
        const f32 d = LongWords(m_language) ? 10.7f : 8.7f;
        m_editText = AddText("card_menu_edit", nullptr, kWhiteText, 0.0f, kAlignLeft, tbVector3(x - d, buttonY, z));
        m_confirmText = AddText(goOn, nullptr, kWhiteText, 0.0f, kAlignRight, tbVector3(x + d, buttonY, z));
    } else {
        m_confirmText = AddText(goOn, nullptr, kWhiteText, 0.0f, kAlignCentre, tbVector3(x, buttonY, z));
    }
}

void CardResultsPrompt::BuildLostCardPage(f32 top) {
    const f32 x = m_position.x, z = m_position.z - 1.0f;
    const bool tall = TallGlyphs(m_language);
    m_title = AddText("card_reward_lose", nullptr, kTitleColour, kTextBox, kAlignCentre,
                      tbVector3(x, top + (tall ? 0.2f : 0.0f), z));
    const int32 lost = m_results.rewardCards[0];
    const CardRecord* record = RecordOf(lost);
    const char* name = record ? m_strings.GetStringByHash(record->nameTextKey) : nullptr;
    m_subtitle =
        AddText(nullptr, name ? name : "", kSubtitleColour, kTextBox, kAlignCentre, tbVector3(x, top - 1.2f, z));
    Drop(m_stakeCard);
    m_pageCard = CardGameCard::CreateForMatch(nullptr, -1, {lost, -1, 0, 0, false}, true);
    if (m_pageCard) {
        m_pageCard->SetPosition(x, top - (tall ? 5.2f : 5.0f), z);
        m_pageCard->GetStateComponent().SetState(CardGameCard::kState_RewardLand);
        AddComponent(m_pageCard, true);
    }
    m_confirmText = AddText("card_menu_confirm", nullptr, kWhiteText, 0.0f, kAlignCentre, tbVector3(x, top - 8.6f, z));
}

void CardResultsPrompt::FillChoiceSlot(int32 slot) {
    const f32 x = m_position.x - 5.2f + 5.2f * f32(slot);
    const f32 y = m_position.y + 3.2f - 4.8f, z = m_position.z - 1.0f;
    Drop(m_choiceCards[slot]);
    m_choiceValues[slot] = -1;
    if (m_candidateCount <= 0) return;
    const int32 candidate = m_candidates[m_nextCandidate];
    m_nextCandidate = (m_nextCandidate + 1) % m_candidateCount;
    // After a loss a candidate is a card type; after a win it is a deck slot.
    const int32 type = m_results.result == 1 ? candidate : int32(g_saveSlot.rCardsDeck[candidate]);
    m_choiceValues[slot] = candidate;
    CardGameCard* card = CardGameCard::Create(type, true);
    if (!card) return;
    card->SetPosition(x, y, z);
    card->UpdateLayers();
    card->SetVisible(true, false);
    AddComponent(card, true);
    card->Update(0.0f);
    m_choiceCards[slot] = card;
}

void CardResultsPrompt::PointAtChoice() {
    CardGameCard* card = m_choiceCards[m_cursorIndex];
    m_selectedCard = card;
    if (card && m_cursor) m_cursor->MoveTo(card->GetPosition() + tbVector3(0.0f, 0.0f, kCardNudge), false);
}

void CardResultsPrompt::BuildReplacementPage(f32 top) {
    const f32 x = m_position.x, z = m_position.z - 1.0f;
    m_title = AddText("card_reward_choose_replacement_lose", nullptr, kWhiteText, kTextBox,
                      kAlignCentre | kPromptAlignMiddle, tbVector3(x, top - 1.0f, z));
    for (int32 slot = 0; slot < kChoiceSlots; ++slot) FillChoiceSlot(slot);
    m_cursor = new CardCursor("cards/carder.anb", "cursor", &passWorld);
    m_cursor->MoveTo(tbVector3(0.0f, -50.0f, 0.0f), true);
    AddComponent(m_cursor, true);
    PointAtChoice();
    const f32 buttonY = top - (TallGlyphs(m_language) ? 8.5f : 8.7f);
    m_confirmText =
        AddText("card_menu_refresh", nullptr, kWhiteText, 0.0f, kAlignLeft, tbVector3(x - 8.7f, buttonY, z));
    m_editText = AddText("card_menu_edit", nullptr, kWhiteText, 0.0f, kAlignRight, tbVector3(x + 8.7f, buttonY, z));
}

void CardResultsPrompt::BuildRetryPage(f32 top) {
    const f32 x = m_position.x, z = m_position.z - 1.0f;
    const bool tall = TallGlyphs(m_language);
    m_title = AddText(m_results.result == 1 ? "card_reward_lose_retry" : "card_even", nullptr, kTitleColour, kTextBox,
                      kAlignCentre, tbVector3(x, top, z));
    m_subtitle =
        AddText("card_reward_retry", nullptr, kSubtitleColour, kTextBox, kAlignCentre, tbVector3(x, top - 1.6f, z));

    m_menu = new tbMenuManager(this);
    m_menu->SetApplyScreenOffset(false);
    m_menu->SetPlayers(0, 1);
    AddComponent(m_menu, true);
    m_cornerCursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_cornerCursor->SetRenderPass(&passWorld);
    m_cornerCursor->SetFollowTarget(m_menu->GetRoot(), tbTransformFollowerComponent::kFollow_Position);
    m_cornerCursor->SetOffset(0.0f, 0.0f, -4.0f);
    AddComponent(m_cornerCursor, true);
    m_menu->SetListener(m_cornerCursor);

    // Without the edit entry the give-up entry moves up into second place.
    m_noEditEntry = !m_results.canEdit;
    m_menuEntries = m_noEditEntry ? 2 : 3;
    const f32 row = m_results.result == 0 ? 1.3f : 1.6f;
    const f32 extra = tall ? 0.2f : 0.0f;
    const char* keys[kRetryEntries] = {"card_reward_retry_yes", m_noEditEntry ? GiveUpKey() : "card_reward_retry_edit",
                                       GiveUpKey()};
    for (int32 i = 0; i < m_menuEntries; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "confirm_%i", i);
        m_menuIds[i] = tbHash::HashString(name);
    }
    for (int32 i = 0; i < m_menuEntries; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "confirm_%i", i);
        tbMenuItem* item = new tbMenuItem();
        item->SetName(name);
        item->SetId(item->GetNameHash());
        f32 y = top - 3.0f - f32(i) * (row + extra) - extra;
        if (m_noEditEntry) y -= 0.8f;
        tbTextComponent* text = new tbTextComponent();
        const char* shown = Lookup(keys[i]);
        text->Init(tbTextDef(&passWorld, kPromptFont)
                       .Content(shown)
                       .Colour(kWhiteText)
                       .Box(true, kTextBox, 0.0f)
                       .Align(kAlignCentre | kAlignTop));
        text->SetSpacing(0.2f);
        text->SetPosition(tbVector3(x, y, z));
        text->SetVisible(true);
        item->AddComponent(text, true);
        m_menuTexts[i] = text;
        tbMenuAction* action = new tbMenuAction(m_menu, item->GetId());
        action->m_data = uint32(i);
        action->SetTarget(kMenuInput_Down, m_menuIds[(i + 1) % m_menuEntries]);
        action->SetTarget(kMenuInput_Up, m_menuIds[(i + m_menuEntries - 1) % m_menuEntries]);
        item->AddComponent(action, true);
        m_menu->AddItem(item);
    }
    m_menu->SetSelection(m_menuIds[0], true, false);
    m_inputLocked = false;
    PlaySound(kPromptSound_RetryShown);
}

// ---- the frame ----------------------------------------------------------------------------------

void CardResultsPrompt::Update(float dt) {
    m_pageTime += dt;
    const tbController* controller = tbInput::GetControllerForPlayer(0);
    const bool input = controller && m_inputEnabled && !tbGameFlow::IsChangingState();
    const bool confirm = input && Game::IsConfirmPressed(controller, false, false, false);
    const bool cancel = input && Game::IsCancelPressed(controller, false, false);
    const bool select = input && controller->ActionPressed("select") > 0.0f;

    if (m_cursor) {
        m_cursor->UpdateMove(dt);
        if (m_page != kMode_ChosenLeaves && !m_editing) m_cursor->Animate(dt);
    }
    if (m_menu) m_menu->SetEnabled(m_inputEnabled && m_page == kMode_Retry);

    switch (m_page) {
        case kMode_Opening: UpdateOpening(dt); break;
        case kMode_Reward:
            BuildPage();
            UpdateReward(confirm, select);
            break;
        case kMode_LostCard:
            BuildPage();
            UpdateLostCard(confirm);
            break;
        case kMode_LostCardLeaves:
            if (m_pageTime > kPromptLeaveTime) {
                m_rebuildPage = true;
                m_pageTime = 0.0f;
                m_page = kMode_Replacement;
            }
            break;
        case kMode_Replacement:
            BuildPage();
            UpdateReplacement(controller, confirm, cancel, select);
            break;
        case kMode_ChosenLeaves:
            m_timer += dt;
            if (m_timer > kPromptLeaveTime) {
                m_rebuildPage = true;
                m_page = kMode_Retry;
            }
            break;
        case kMode_Retry: BuildPage(); break;
        case kMode_Answered: UpdateAnswered(dt); break;
        case kMode_Done:
            PlaySound(kPromptSound_Done);
            if (m_menu) m_menu->SetEnabled(false);
            break;
        default: break;
    }

    UpdateComponents(dt);
    if (m_leavingCard && m_leavingCard->GetState() == CardGameCard::kState_Gone) Drop(m_leavingCard);
}

void CardResultsPrompt::UpdateOpening(f32 dt) {
    if (!m_window) {
        m_timer -= dt;
        if (m_timer <= 0.0f) {
            m_timer = 0.0f;
            OpenWindow();
        }
    } else if (!m_window->IsAnimating()) {
        m_page = m_firstPage;
        m_rebuildPage = true;
    }
}

void CardResultsPrompt::UpdateReward(bool confirm, bool select) {
    if (m_editing) return;
    if (select && m_results.canEdit) {
        m_editing = true;
        m_wasEditing = false;
    } else if (confirm && m_pageTime > kConfirmGuard) {
        PlaySound(kPromptSound_Confirm);
        m_page = kMode_Done;
    }
}

void CardResultsPrompt::UpdateLostCard(bool confirm) {
    if (!confirm || m_pageTime <= kConfirmGuard) return;
    SendOff(m_pageCard, false);
    m_rebuildPage = true;
    m_page = kMode_LostCardLeaves;
    PlaySound(kPromptSound_Confirm);
    m_pageTime = 0.0f;
}

void CardResultsPrompt::UpdateAnswered(f32 dt) {
    m_choice = m_cursorIndex + 1;
    if (m_menu) m_menu->SetEnabled(false);
    m_timer += dt;
    tbTextComponent* text = m_cursorIndex >= 0 && m_cursorIndex < kRetryEntries ? m_menuTexts[m_cursorIndex] : nullptr;
    if (m_timer > kPromptAnsweredTime) {
        if (text) text->SetVisible(true);
        m_page = kMode_Done;
    } else if (text) {
        const int32 tick = int32(std::lround(m_timer * kPromptBlinkTicksPerSecond));
        text->SetVisible(tick % kPromptBlinkTicks < kPromptBlinkOnTicks);
    }
}

void CardResultsPrompt::UpdateReplacement(const tbController* controller, bool confirm, bool cancel, bool select) {
    if (m_editing) return;
    if (m_wasEditing) {
        // Back from the deck editor: the deck was set there, so the retry menu follows.
        m_wasEditing = false;
        m_rebuildPage = true;
        m_page = kMode_Retry;
        return;
    }
    if (m_candidateCount == 0) {
        tbLog("CardResultsPrompt: no spare card to replace the lost one; going on to the retry menu\n");
        m_rebuildPage = true;
        m_page = kMode_Retry;
        return;
    }
    // The cursor moves between the slots even while the match fades.
    if (controller && controller->ActionPressed("left") > 0.0f) {
        m_cursorIndex = (m_cursorIndex + kChoiceSlots - 1) % kChoiceSlots;
        PlaySound(kPromptSound_Move);
        PointAtChoice();
    }
    if (controller && controller->ActionPressed("right") > 0.0f) {
        m_cursorIndex = (m_cursorIndex + 1) % kChoiceSlots;
        PlaySound(kPromptSound_Move);
        PointAtChoice();
        return;
    }
    if (cancel) {
        for (int32 slot = 0; slot < kChoiceSlots; ++slot) FillChoiceSlot(slot);
        m_selectedCard = m_choiceCards[m_cursorIndex];
        PlaySound(kPromptSound_Refresh);
    } else if (confirm) {
        CardGameCard*& chosen = m_choiceCards[m_cursorIndex];
        if (m_results.deckSlot >= 0 && m_results.deckSlot < kDeckSlots && chosen) {
            g_saveSlot.rCardsDeck[m_results.deckSlot] = uint32(chosen->GetCardId());
        }
        SendOff(chosen, true);
        m_timer = 0.0f;
        PlaySound(kPromptSound_Confirm);
        m_selectedCard = nullptr;
        m_rebuildPage = true;
        m_page = kMode_ChosenLeaves;
    } else if (select) {
        m_editing = true;
        m_wasEditing = false;
        m_selectedCard = nullptr;
    }
}

// ---- the retry menu -----------------------------------------------------------------------------

void CardResultsPrompt::OnSelectAction(uint32 id) {
    if (m_page != kMode_Retry || m_inputLocked || !m_menu) return;
    tbMenuAction* action = m_menu->FindActionById(id);
    if (!m_menu->FindItemById(id) || !action) return;
    m_cursorIndex = int32(action->m_data);
    m_timer = 0.01f;
    m_rebuildPage = true;
    m_page = kMode_Answered;
    m_inputLocked = true;
    m_menu->SetEnabled(false);
    PlaySound(kPromptSound_Confirm);
}

void CardResultsPrompt::OnSecondaryAction(uint32 id) {
    if (m_page != kMode_Retry || m_inputLocked || !m_menu) return;
    if (!m_menu->FindItemById(id) || !m_menu->FindActionById(id)) return;
    PlaySound(kPromptSound_Move);
    m_inputLocked = true;
    m_menu->SetSelection(m_menuIds[m_menuEntries - 1], false, false);
    m_inputLocked = false;
}
