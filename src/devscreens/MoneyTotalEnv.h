#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "world/tbEnv.h"

class tbTextComponent;

/// The developers' totals over the levels of the slot's campaign: mode 0 money, songs, coins,
/// warps, checkpoints and screens per level; mode 1 the treasure ids and their collisions;
/// mode 2 where the card game's cards appear. Any confirm-type key leaves after 5 seconds.
class MoneyTotalEnv : public tbEnv {
public:
    enum Mode : int32 { kMode_Money = 0, kMode_TreasureIds = 1, kMode_Cards = 2 };
    enum Column : int32 {
        kColumn_Money = 1,
        kColumn_Songs,
        kColumn_Coins,
        kColumn_Skulls,
        kColumn_Warps,
        kColumn_OrderedCoins,
        kColumn_Checkpoints,
        kColumn_Screens,
        kColumnCount = 9
    };
    static constexpr int32 kTreasureIdCount = 32;
    static constexpr f32 kLeaveDelay = 5.0f;
    static constexpr int32 kMaxColumnsShown = 4;

    /// The figures of one level for every column.
    struct LevelTotals {
        bool read = false;
        int32 value[kColumnCount] = {};
        /// The cell texts of the columns that show more than a number.
        std::string warps = "--";
        bool orderRepeats = false;
        std::vector<uint32> songs;
    };
    struct LevelRow {
        int32 state;
        std::string path;  ///< with ".lvb"
    };

    explicit MoneyTotalEnv(int32 mode);
    ~MoneyTotalEnv() override;

    void Update(float dt) override;

    /// The levels a mode walks for a campaign (1 to 4), in game-state order.
    static std::vector<LevelRow> CollectLevels(int32 mode, int32 campaign);
    /// Reads one level's figures; entries flagged for another campaign are skipped. False (and
    /// a log line) when the file cannot be read.
    static bool ReadLevel(const char* path, int32 campaign, LevelTotals* out);
    /// Adds one level's treasure ids (below 32) into counts; an id counted before logs a
    /// collision. False (and a log line) when the file cannot be read.
    static bool CountTreasureIds(const char* path, const char* name, int32 campaign, uint8* counts);
    /// The columns shown for a campaign, 0-terminated.
    static const int32* GetColumns(int32 campaign);
    /// A cell's text.
    static std::string FormatCell(int32 column, const LevelTotals& totals);

    int32 GetMode() const { return m_mode; }
    int32 GetCampaign() const { return m_campaign; }
    const uint8* GetTreasureCounts() const { return m_treasureCounts; }
    const std::vector<tbTextComponent*>& GetTexts() const { return m_texts; }
    /// The first text whose string is exactly this (null when none).
    const tbTextComponent* FindText(const char* text) const;

private:
    tbTextComponent* AddText(const char* text, f32 x, f32 y, uint32 colour, bool rightAligned = false);
    void BuildMoney();
    void BuildTreasureIds();
    void BuildCards();

    int32 m_mode;
    f32 m_elapsed = 0.0f;
    uint8 m_treasureCounts[kTreasureIdCount] = {};
    int32 m_campaign;
    std::vector<tbTextComponent*> m_texts;
};
