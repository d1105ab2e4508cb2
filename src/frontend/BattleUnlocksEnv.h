#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "frontend/BattleHoldRepeat.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

class UnlockGrid;
class tbAnimComponent;
class tbShapeDraw;
class tbTextComponent;

/// The list of the versus unlocks, a page of cells at a time: what each is, how it is earned in
/// the single or the multiplayer list ("select" switches), the progress toward some, the totals
/// and the play time. Built for its own game state, or by the pause menu in a match, where it
/// shows at the base game size over the hidden level and gives the stage its own size back.
class BattleUnlocksEnv : public tbEnv {
public:
    static constexpr int32 kMaxPlayMinutes = 525600;
    static constexpr int32 kMusicEvent = 36;

    explicit BattleUnlocksEnv(bool inGame);
    ~BattleUnlocksEnv() override;

    void Update(float dt) override;
    bool IsLeaving() const { return m_leaving; }

    /// The entries in list order: by order key, then by index.
    static std::vector<int32> SortedEntries();
    /// The play time text: "%i:%02i" of whole minutes, capped at a year.
    static void FormatPlayTime(f64 seconds, char* out, int32 size);
    static int32 GetPageCount(int32 shown, int32 cellsPerPage);

    int32 GetPage() const { return m_page; }
    int32 GetPageCount() const { return m_pageCount; }
    int32 GetShownCount() const { return m_shown; }
    bool IsSingleList() const { return m_single; }
    UnlockGrid* GetGrid() const { return m_grid; }
    tbTextComponent* GetListName() const { return m_listName; }
    tbTextComponent* GetTotal() const { return m_total; }
    tbTextComponent* GetPlayTime() const { return m_playTime; }

private:
    const char* String(const char* key) const;
    tbTextComponent* MakeText(const char* text, const tbVector3& at, uint32 colour, bool visible);
    void TurnPage(int32 step);
    void RefreshTexts();

    bool m_inGame;
    bool m_leaving = false;
    uint32 m_savedClear = 0xFF000000u;
    uint32 m_savedLight = 0;
    /// In a match: the session's return-menu word and the device's crop flag from before, and
    /// whether the game size was set to the base size (and so is put back by the stage's size).
    int32 m_savedSessionWord = 0;
    bool m_savedCropped = true;
    bool m_resized = false;
    bool m_single = true;
    tbStringTable m_strings;
    tbSoundComponent m_sound;
    std::vector<int32> m_order;
    int32 m_cellsPerPage = 4;
    int32 m_shown = 0;
    int32 m_unlocked = 0;
    int32 m_pageCount = 1;
    int32 m_page = 0;
    UnlockGrid* m_grid = nullptr;
    /// The page sliding out, until it is gone.
    UnlockGrid* m_oldGrid = nullptr;
    BattleHoldRepeat m_holds[BattleHoldRepeat::kDirectionCount];
    tbTextComponent* m_header = nullptr;
    tbTextComponent* m_listName = nullptr;
    tbTextComponent* m_toggle = nullptr;
    tbTextComponent* m_earned = nullptr;
    tbTextComponent* m_total = nullptr;
    tbTextComponent* m_playTime = nullptr;
    tbAnimComponent* m_clock = nullptr;
    /// The rules framing the list above the header and below the totals, drawn anew every frame.
    tbShapeDraw* m_rules = nullptr;
};
