#include "frontend/UnlockCell.h"

#include <cstdio>
#include <string>

#include "anim/tbAnimComponent.h"
#include "data/tbStringTable.h"
#include "framework/MenuAnim.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleItemTable.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"

namespace {

constexpr const char* kUnlockCellBundle = "menus/featsIconsBattle.anb";
constexpr const char* kUnlockCellFont = "fonts/pressStart_8.fnt";
constexpr const char* kUnlockCellCounterFont = "fonts/04b_03_10.fnt";
constexpr const char* kUnlockCellIcons[] = {"empty", "character", "stage", "palette", "costume", "empty"};
// The entries that count toward something: the save's battle counters in order, and how far.
constexpr int32 kUnlockCellItemsEntry = 43, kUnlockCellRouletteEntry = 55;
constexpr int32 kUnlockCellSkippedItem = 6, kUnlockCellRouletteBits = 25, kUnlockCellRouletteOf = 20;
constexpr struct {
    int32 entry;
    int32 counter;
    int32 of;
} kUnlockCellCounters[] = {{41, 0, 10}, {46, 1, 50}, {48, 2, 50}, {52, 3, 100}, {54, 4, 5}};

bool UnlockCellMet(int32 condition) {
    if (condition == -2) return true;
    if (condition == -1) return false;
    // Anything outside the table counts as not met.
    return condition >= 0 && condition < BattleUnlocks::kUnlockEntryCount && BattleUnlocks::IsEntryUnlocked(condition);
}

}  // namespace

UnlockCell::UnlockCell(tbEnv* env, const tbStringTable* strings, int32 row, int32 entry)
    : tbActor(env, nullptr), m_strings(strings), m_row(row), m_entry(entry) {
    m_icon = new tbAnimComponent(&passMenu);
    MenuAnim::Load(m_icon, kUnlockCellBundle);
    m_icon->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_icon->SetOffset(tbVector3(1.2f, -1.2f, -1.0f));
    AddComponent(m_icon, true);
    m_name = MakeText(kUnlockCellFont, tbVector3(3.2f, 0.0f, -1.0f), 30.0f);
    m_description = MakeText(kUnlockCellFont, tbVector3(3.2f, -1.2f, -1.0f), 30.0f);
    m_counter = MakeText(kUnlockCellCounterFont, tbVector3(30.4f, 0.0f, -1.0f), 0.0f);
    m_counter->SetColor(kUnlockedColor);
    m_counterIcon = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(m_counterIcon, kUnlockCellBundle) && m_counterIcon->CanPlaySequence("unlockCounter"))
        m_counterIcon->PlaySequence("unlockCounter", -1, 1.0f, true);
    m_counterIcon->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_counterIcon->SetOffset(tbVector3(29.4f, -0.4f, -1.0f));
    AddComponent(m_counterIcon, true);
    Refresh(true);
}

const char* UnlockCell::String(const char* key) const {
    const char* s = m_strings && m_strings->IsLoaded() ? m_strings->GetString(key) : nullptr;
    return s ? s : key;
}

tbTextComponent* UnlockCell::MakeText(const char* font, const tbVector3& offset, f32 width) {
    tbTextComponent* text = new tbTextComponent();
    text->Init(tbTextDef(&passMenu, font).Colour(kEarnedColor).Box(true, width, 0.0f));
    text->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    // A boxed text stands at its box's centre: its left edge goes where it is placed.
    text->SetOffset(offset + tbVector3(width * 0.5f, 0.0f, 0.0f));
    AddComponent(text, true);
    return text;
}

bool UnlockCell::GetProgress(int32 entry, int32* have, int32* of) {
    const SaveRecord& save = SaveManager::GetSaveData();
    int32 h = -1, o = 0;
    for (const auto& c : kUnlockCellCounters) {
        if (c.entry == entry) {
            h = int32(save.rBattleStats[c.counter]);
            o = c.of;
        }
    }
    if (entry == kUnlockCellItemsEntry) {
        // The items switched on, item 6 aside, and how many of them were used.
        h = 0;
        for (int32 i = 0; i < BattleItemTable::kItemCount; ++i) {
            const BattleItem* item = BattleItemTable::Get(i);
            if (!item || i == kUnlockCellSkippedItem || !BattleSettings::IsItemEnabled(item->itemId)) continue;
            ++o;
            if (save.uBattleItemUsed & (1u << (i % 32))) ++h;
        }
        if (o == 0) return false;
    }
    if (entry == kUnlockCellRouletteEntry) {
        h = 0;
        for (int32 bit = 0; bit < kUnlockCellRouletteBits; ++bit) h += (save.uBattleRouletteSeen >> bit) & 1u ? 1 : 0;
        o = kUnlockCellRouletteOf;
    }
    if (h < 0) return false;
    if (h > o) h = o;
    if (have) *have = h;
    if (of) *of = o;
    return true;
}

void UnlockCell::Refresh(bool singleList) {
    const BattleUnlocks::Entry* entry = BattleUnlocks::GetEntry(m_entry);
    if (!entry) return;
    const bool unlocked = BattleUnlocks::IsEntryUnlocked(m_entry);
    const int32 category =
        entry->category >= 0 && entry->category <= BattleUnlocks::kCategory_Other ? entry->category : 0;
    m_iconSequence = unlocked ? kUnlockCellIcons[category] : "empty";
    if (m_icon->CanPlaySequence(m_iconSequence)) m_icon->PlaySequence(m_iconSequence, -1, 1.0f, true);

    // The display name: one line, or in some languages the part after the break.
    char key[64];
    BattleUnlocks::GetEntryName(m_entry, key, int32(sizeof(key)));
    std::string name = String(key);
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const bool joins = language == 0 || language == 3 || language == 5 || language == 6 || language >= 9;
    const size_t brk = name.find('\n');
    if (brk != std::string::npos) {
        if (joins) {
            for (char& c : name) {
                if (c == '\n') c = ' ';
            }
        } else {
            name = name.substr(brk + 1);
        }
    }
    char text[256];
    const BattleUnlocks::NameConditions names = BattleUnlocks::GetNameConditions(m_entry);
    if (unlocked || (UnlockCellMet(names.first) && UnlockCellMet(names.second))) {
        std::snprintf(text, sizeof(text), String("battle_unlock_name"), m_row, name.c_str());
    } else if (!UnlockCellMet(names.second)) {
        std::snprintf(text, sizeof(text), String("battle_unlock_name_unknown2"), m_row);
    } else {
        std::snprintf(text, sizeof(text), String("battle_unlock_name_unknown"), m_row,
                      String(BattleUnlocks::GetCategoryKey(category)));
    }
    m_name->SetText(text);
    m_name->SetColor(unlocked ? kUnlockedColor : kLockedColor);

    const int32 descriptionCondition = BattleUnlocks::GetDescriptionCondition(m_entry);
    const bool described = descriptionCondition == -1 || UnlockCellMet(descriptionCondition);
    const bool earned =
        singleList ? BattleUnlocks::IsCompleted(m_entry) : BattleUnlocks::IsCompletedMulti(uint64(1) << m_entry);
    if (!singleList) {
        std::snprintf(text, sizeof(text), String("battle_unlock_multi"), entry->extra);
    } else if (described) {
        char descriptionKey[48];
        std::snprintf(descriptionKey, sizeof(descriptionKey), "battle_unlock_desc_%i", entry->descriptionNumber);
        std::snprintf(text, sizeof(text), "%s", String(descriptionKey));
    } else {
        std::snprintf(text, sizeof(text), "%s", String("battle_unlock_desc_unknown"));
    }
    m_description->SetText(text);
    const bool lit = described ? earned : UnlockCellMet(descriptionCondition);
    m_description->SetColor(lit ? kEarnedColor : kGreyColor);

    int32 have = 0, of = 0;
    m_counterShown = singleList && !earned && GetProgress(m_entry, &have, &of);
    if (m_counterShown) {
        std::snprintf(text, sizeof(text), String("battle_unlock_count"), have, of);
        m_counter->SetText(text);
    } else {
        m_counter->SetText("");
    }
    SetVisible(m_visible);
}

void UnlockCell::SetVisible(bool visible) {
    m_visible = visible;
    m_icon->SetVisible(visible);
    m_name->SetVisible(visible);
    m_description->SetVisible(visible);
    m_counter->SetVisible(visible && m_counterShown);
    m_counterIcon->SetVisible(visible && m_counterShown);
}
