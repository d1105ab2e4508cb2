#pragma once

#include "core/tbTypes.h"
#include "menus/OptionMenuObject.h"

class BattlePracticeMenu;

/// One row of the versus practice menu, bound to a practice word of the set-up record: the
/// item to spawn, the two fighters, the health, and the opponent's control, behaviour,
/// difficulty and parrying, and the hazards. The opponent's rows grey out where they do not
/// apply.
class BattlePracticeOption : public OptionMenuObject {
public:
    enum Kind : int32 {
        kKind_Items = 0,
        kKind_PlayerCharacter = 1,
        kKind_Health = 2,
        kKind_EnemyCharacter = 3,
        kKind_EnemyControl = 4,
        kKind_EnemyState = 5,
        kKind_EnemyDifficulty = 6,
        kKind_EnemyParry = 7,
        kKind_Hazards = 8,
        kKindCount = 9,
    };
    static constexpr uint32 kFirstId = 1000;
    static constexpr int32 kItemCount = 18;
    struct Item {
        const char* key;
        int32 type;
    };
    static const Item kItems[kItemCount];
    static constexpr int32 kType_Bomb = 253, kType_SuperBomb = 249;
    static constexpr int32 kSound_Queued = 284, kSound_Refused = 253;
    static constexpr uint32 kQueuedFlashEarly = 0xFFFCC038u, kQueuedFlashLate = 0xFFFC7800u;
    static constexpr uint32 kRefusedFlashEarly = 0xFF0038FCu, kRefusedFlashLate = 0xFF00188Cu;
    static constexpr f32 kFlashTime = 0.2f, kFlashSwitch = 0.1f;
    static constexpr uint32 kGrey = 0xFF606060u;
    /// The item the item row showed last; the next row starts on it.
    static int32 s_lastItem;

    /// A row of `kind` whose title stands at `at`.
    BattlePracticeOption(BattlePracticeMenu* menu, tbMenuManager* manager, uint32 id, int32 kind, bool wide,
                         const tbVector3& at);
    ~BattlePracticeOption() override;

    void Update(float dt) override;
    void OnAction(int32 input, bool repeat) override;

    int32 GetKind() const { return m_kind; }
    bool IsEnabled() const { return m_enabled; }
    /// Whether a row of `kind` applies under the practice options now.
    static bool IsKindEnabled(int32 kind);
    /// Queues the shown item in the first free spawn slot; false (refused) when every slot is
    /// taken or the arena holds too much already.
    bool QueueItem();
    /// The slot `type` goes into: the first below 1, -1 when none is free or no spawn is possible.
    static int32 QueueInSlots(int32* slots, int32 count, int32 type, bool canSpawn);
    /// The colour the row's texts show now.
    uint32 GetTextColour() const;

private:
    void BuildList();
    /// The fighters one may practise with or against; with none chosen yet, the slot's own is.
    void BuildFighterList(int32 slot);
    void BuildDifficultyList();
    void Flash(uint32 early, uint32 late);

    BattlePracticeMenu* m_owner;
    int32 m_kind;
    int32 m_proxy = 0;
    bool m_enabled = true;
    f32 m_flash = 0.0f;
    uint32 m_flashEarly = 0, m_flashLate = 0;
};
