#include "frontend/BattlePracticeOption.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/BattlePracticeMenu.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuInput.h"
#include "versus/BattleSettings.h"

namespace {

constexpr const char* kPracticeTitles[BattlePracticeOption::kKindCount] = {
    "battle_practice_items",           "battle_practice_playerCharacter", "battle_practice_health",
    "battle_practice_enemyCharacter",  "battle_practice_enemyControl",    "battle_practice_enemyState",
    "battle_practice_enemyDifficulty", "battle_practice_enemyParry",      "battle_option_hazard"};
constexpr int32 kPracticeFighterMax = 64;
constexpr int32 kPracticeFirstHiddenFighter = 20, kPracticeLastHiddenFighter = 22;
constexpr int32 kPracticeDifficultySteps = 9;
/// The character table's last entries, which the practice's fighter lists leave out.
constexpr int32 kPracticeTrailingEntries = 2;

int32* PracticeBinding(int32 kind, int32* proxy) {
    BattleSettings::PracticeOptions& p = BattleSettings::GetPracticeOptions();
    switch (kind) {
        case BattlePracticeOption::kKind_PlayerCharacter: return &p.chosen[0];
        case BattlePracticeOption::kKind_EnemyCharacter: return &p.chosen[1];
        case BattlePracticeOption::kKind_EnemyControl: return &p.control;
        case BattlePracticeOption::kKind_EnemyState: return &p.behaviour;
        case BattlePracticeOption::kKind_EnemyDifficulty: return &p.difficulty;
        case BattlePracticeOption::kKind_EnemyParry: return &p.parry;
        case BattlePracticeOption::kKind_Health:
        case BattlePracticeOption::kKind_Hazards: return proxy;
        default: return nullptr;
    }
}

}  // namespace

const BattlePracticeOption::Item BattlePracticeOption::kItems[kItemCount] = {
    {"battle_item_bomb", 253},        {"battle_item_superbomb", 249},  {"battle_item_potion", 235},
    {"battle_item_magnet", 236},      {"battle_item_damage", 237},     {"battle_item_griffin", 238},
    {"battle_item_fairyFollow", 239}, {"battle_item_hawfel", 250},     {"battle_item_lightning", 240},
    {"battle_item_fairy", 241},       {"battle_item_timeSlow", 242},   {"battle_item_mirror", 244},
    {"battle_item_laser", 245},       {"battle_item_bombbasket", 246}, {"battle_item_propeller", 247},
    {"battle_item_card", 248},        {"battle_item_anvil", 251},      {"battle_item_orb", 252},
};

int32 BattlePracticeOption::s_lastItem = 0;

BattlePracticeOption::BattlePracticeOption(BattlePracticeMenu* menu, tbMenuManager* manager, uint32 id, int32 kind,
                                           bool wide, const tbVector3& at)
    : OptionMenuObject(manager,
                       {id, kPracticeTitles[(kind >= 0 && kind < kKindCount) ? kind : 0], kType_List, at, &passTop}, 0),
      m_owner(menu), m_kind(kind) {
    BuildList();
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    f32 column = wide ? 16.6f : 14.0f;
    if (language == 7) column += 0.8f;
    if (language == 2) column += 0.2f;
    SetValueTextX(column);
    if (m_label) m_label->SetPosition(m_label->GetPosition() + tbVector3(0.4f, 0.0f, 0.0f));
}

BattlePracticeOption::~BattlePracticeOption() {
    // A fighter shown when the menu goes is the one chosen.
    if (m_kind == kKind_PlayerCharacter || m_kind == kKind_EnemyCharacter) {
        BattleSettings::GetPracticeOptions().chosen[m_kind == kKind_PlayerCharacter ? 0 : 1] = GetValue();
    }
}

void BattlePracticeOption::BuildList() {
    m_optionValues = true;
    BattleSettings::PracticeOptions& p = BattleSettings::GetPracticeOptions();
    switch (m_kind) {
        case kKind_Items: {
            std::vector<Option> items;
            for (const Item& item : kItems) items.push_back({item.key, f32(item.type)});
            SetOptions(kItemCount, items.data(), 0, false);
            SetValue(s_lastItem >= 0 && s_lastItem < kItemCount ? s_lastItem : 0);
            return;
        }
        case kKind_PlayerCharacter:
        case kKind_EnemyCharacter: BuildFighterList(m_kind == kKind_PlayerCharacter ? 0 : 1); break;
        case kKind_Health: {
            const Option options[] = {{"battle_practice_health_normal", 0.0f},
                                      {"battle_practice_health_infinite", 1.0f}};
            SetOptions(int32(std::size(options)), options, 0, false);
            m_proxy = p.infiniteHealth ? 1 : 0;
            break;
        }
        case kKind_EnemyControl: {
            const Option options[] = {{"battle_practice_enemyControl_AI", 0.0f},
                                      {"battle_practice_enemyControl_Player2", 1.0f}};
            SetOptions(int32(std::size(options)), options, 0, false);
            break;
        }
        case kKind_EnemyState: {
            const Option options[] = {{"battle_practice_enemyState_idle", 0.0f},
                                      {"battle_practice_enemyState_jump", 1.0f},
                                      {"battle_practice_enemyState_moving", 2.0f},
                                      {"battle_practice_enemyState_attacking", 3.0f}};
            SetOptions(int32(std::size(options)), options, 0, false);
            break;
        }
        case kKind_EnemyDifficulty: BuildDifficultyList(); break;
        case kKind_EnemyParry: {
            const Option options[] = {{"battle_practice_enemyParry_Default", 0.0f},
                                      {"battle_practice_enemyParry_Always", 1.0f},
                                      {"battle_practice_enemyParry_Never", 2.0f}};
            SetOptions(int32(std::size(options)), options, 0, false);
            break;
        }
        case kKind_Hazards: {
            const Option options[] = {{"option_off", 0.0f}, {"option_on", 1.0f}};
            SetOptions(int32(std::size(options)), options, 0, false);
            m_proxy = BattleSettings::GetHazardOption() != BattleSettings::kHazards_Off ? 1 : 0;
            break;
        }
        default: break;
    }
    m_boundInt = PracticeBinding(m_kind, &m_proxy);
    if (m_boundInt) {
        for (int32 i = 0; i <= GetMax(); ++i) {
            SetValue(i);
            if (GetValue() == *m_boundInt) break;
        }
    }
}

void BattlePracticeOption::BuildFighterList(int32 slot) {
    BattleSettings::PracticeOptions& p = BattleSettings::GetPracticeOptions();
    const BattleSettings::Slot* record = BattleSettings::GetSlot(slot);
    if (p.chosen[slot] == BattleSettings::kNoCharacter && record) {
        p.chosen[slot] =
            record->activeCharacter != BattleSettings::kNoCharacter ? record->activeCharacter : record->character;
    }
    std::vector<std::string> names;
    std::vector<int32> ids;
    const int32 count =
        std::min(BattleSettings::GetCharacterEntryCount() - kPracticeTrailingEntries, kPracticeFighterMax);
    for (int32 id = 0; id < count; ++id) {
        if (id >= kPracticeFirstHiddenFighter && id <= kPracticeLastHiddenFighter) continue;
        if (BattleSettings::GetCharacterAvailability(id) != BattleSettings::kAvailable) continue;
        const char* name = BattleSettings::GetCharacterName(id);
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "%d", id + 1);
        names.push_back(name && *name ? name : fallback);
        ids.push_back(id);
    }
    if (ids.empty()) {
        // Without the character entries only the chosen fighter can be shown.
        ids.push_back(p.chosen[slot]);
        names.push_back(" ");
    }
    std::vector<Option> options;
    for (size_t i = 0; i < ids.size(); ++i) options.push_back({names[i].c_str(), f32(ids[i])});
    SetOptions(int32(options.size()), options.data(), 0, true);
}

void BattlePracticeOption::BuildDifficultyList() {
    std::vector<std::string> numbers;
    for (int32 n = 1; n <= kPracticeDifficultySteps; ++n) numbers.push_back(std::to_string(n));
    std::vector<Option> options;
    for (int32 n = 0; n < kPracticeDifficultySteps; ++n) options.push_back({numbers[size_t(n)].c_str(), f32(n)});
    SetOptions(kPracticeDifficultySteps, options.data(), 0, true);
}

bool BattlePracticeOption::IsKindEnabled(int32 kind) {
    const BattleSettings::PracticeOptions& p = BattleSettings::GetPracticeOptions();
    const bool computer = p.control == BattleSettings::kPracticeControl_Computer;
    switch (kind) {
        case kKind_EnemyState: return p.control != BattleSettings::kPracticeControl_SecondPlayer;
        case kKind_EnemyDifficulty: return computer && p.behaviour == BattleSettings::kPracticeBehaviour_Attacking;
        case kKind_EnemyParry:
            return computer && (p.behaviour == BattleSettings::kPracticeBehaviour_Moving ||
                                p.behaviour == BattleSettings::kPracticeBehaviour_Attacking);
        default: return true;
    }
}

void BattlePracticeOption::Update(float dt) {
    m_enabled = IsKindEnabled(m_kind);
    m_changeable = m_enabled;
    OptionMenuObject::Update(dt);
    if (m_kind == kKind_Items) s_lastItem = GetIndex();
    if (m_kind == kKind_Health) BattleSettings::GetPracticeOptions().infiniteHealth = m_proxy != 0;
    if (m_kind == kKind_Hazards &&
        m_proxy != (BattleSettings::GetHazardOption() != BattleSettings::kHazards_Off ? 1 : 0)) {
        BattleSettings::SetHazardOption(m_proxy != 0 ? BattleSettings::kHazards_On : BattleSettings::kHazards_Off);
    }
    if (m_flash > 0.0f) m_flash = std::max(0.0f, m_flash - dt);
    const uint32 colour = GetTextColour();
    if (m_label) m_label->SetColor(colour);
    if (GetValueText()) GetValueText()->SetColor(colour);
}

uint32 BattlePracticeOption::GetTextColour() const {
    if (m_flash > 0.0f) return m_flash > kFlashSwitch ? m_flashEarly : m_flashLate;
    return m_enabled ? kWhite : kGrey;
}

void BattlePracticeOption::Flash(uint32 early, uint32 late) {
    m_flash = kFlashTime;
    m_flashEarly = early;
    m_flashLate = late;
}

int32 BattlePracticeOption::QueueInSlots(int32* slots, int32 count, int32 type, bool canSpawn) {
    if (!canSpawn) return -1;
    for (int32 i = 0; i < count; ++i) {
        if (slots[i] >= 1) continue;
        slots[i] = type;
        return i;
    }
    return -1;
}

bool BattlePracticeOption::QueueItem() {
    BattleSettings::PracticeOptions& p = BattleSettings::GetPracticeOptions();
    const bool canSpawn = m_owner && m_owner->CanSpawnItem();
    if (QueueInSlots(p.itemSlots, BattleSettings::kPracticeItemSlots, GetValue(), canSpawn) < 0) {
        if (m_owner) m_owner->PlaySound(kSound_Refused);
        Flash(kRefusedFlashEarly, kRefusedFlashLate);
        return false;
    }
    if (m_owner) m_owner->PlaySound(kSound_Queued);
    Flash(kQueuedFlashEarly, kQueuedFlashLate);
    return true;
}

void BattlePracticeOption::OnAction(int32 input, bool repeat) {
    if (m_kind == kKind_Items && input == kMenuInput_Select) {
        if (!repeat) QueueItem();
        return;
    }
    OptionMenuObject::OnAction(input, repeat);
}
