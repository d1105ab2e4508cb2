#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"

class tbTextComponent;

/// A developer screen over the versus mode's rival table: every way of giving each rival slot
/// one of its candidate fighters, no fighter twice, scored and ranked; left and right page
/// through them.
class RivalUtilEnv : public tbEnv {
public:
    static constexpr int32 kMaxSlots = 20;
    static constexpr int32 kFighterCount = BattleSettings::kCharacterCount;
    static constexpr int64 kMaxPerms = 102400;
    static constexpr int32 kBonusScore = 5;

    struct Record {
        int32 fighter[kMaxSlots];
        int32 position[kMaxSlots];
        int32 score[kMaxSlots];
        int32 total;
        uint8 bonus[kMaxSlots];
        uint8 complete;
    };

    /// Over the versus set-up's rival table.
    RivalUtilEnv();
    /// Over a table of its own (at most 20 rows are used).
    RivalUtilEnv(const BattleSettings::RivalRecord* table, int32 count);
    ~RivalUtilEnv() override;

    void Update(float dt) override;
    /// Moves the shown record, wrapping at both ends.
    void Step(int32 delta);

    int32 GetSlotCount() const { return m_slotCount; }
    uint64 GetCombinationTotal() const { return m_combinations; }
    uint64 GetStartedCount() const { return m_started; }
    int32 GetRecordCount() const { return int32(m_records.size()); }
    const Record& GetRecord(int32 index) const { return m_records[size_t(index)]; }
    int32 GetCurrent() const { return m_current; }
    bool IsConsistent() const { return m_consistent; }
    bool WasCapped() const { return m_capped; }
    const tbTextComponent* GetSummary() const { return m_summary; }
    const tbTextComponent* GetRowText(int32 slot, int32 column) const { return m_rows[size_t(slot * 4 + column)]; }

private:
    void Build(const BattleSettings::RivalRecord* table, int32 count);
    void Enumerate(int32 depth, Record& work, uint32 usedMask);
    void Score(Record& record) const;
    void Show();
    static void SetFighterName(tbTextComponent* text, int32 fighter);

    BattleSettings::RivalRecord m_table[kMaxSlots];
    int32 m_slotCount = 0;
    int32 m_slotOfFighter[kFighterCount];
    uint64 m_combinations = 0;
    uint64 m_started = 0;
    bool m_consistent = true;
    bool m_capped = false;
    std::vector<Record> m_records;
    int32 m_current = 0;
    std::vector<tbTextComponent*> m_rows;
    tbTextComponent* m_summary = nullptr;
};
