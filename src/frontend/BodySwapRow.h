#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class BodySwapEnv;
class BodySwapOption;
class TiledRectAnim;
class tbStringTable;
class tbTextComponent;

/// One row of the body-swap screen: a story character (for the first or the second player), or
/// one of the rows that set every character at once. Its options are its child actors.
class BodySwapRow : public tbActor {
public:
    /// The rows that act on every character, in the order the screen lists them.
    enum Entry : int32 { kEntry_All = -4, kEntry_Random = -3, kEntry_Default = -2, kEntry_Opposite = -1 };
    static constexpr int32 kMaxOptions = 5;

    BodySwapRow(BodySwapEnv* owner, const tbStringTable& strings, int32 entry, int32 player);
    ~BodySwapRow() override = default;

    void Update(float dt) override;

    /// Hides the highlight of the option selected so far; a row with one option always selects
    /// that one.
    void SelectOption(int32 index, bool shown);

    int32 GetEntry() const { return m_entry; }
    int32 GetPlayer() const { return m_player; }
    bool IsEntryRow() const { return m_entry >= 0; }
    int32 GetOptionCount() const { return m_optionCount; }
    int32 GetSelectedOption() const { return m_selectedOption; }
    BodySwapOption* GetOption(int32 index) const;
    tbTextComponent* GetLabel() const { return m_pLabel; }

    /// The label of `entry` as the row shows it: the speaker table's name, swapped name or
    /// neutral name by the character's pronoun setting (English only), else the character's tag.
    static const char* EntryLabel(int32 entry);

private:
    const char* BuildLabel(const tbStringTable& strings) const;

    int32 m_entry;
    int32 m_player;
    BodySwapEnv* m_pOwner;
    TiledRectAnim* m_pFrame = nullptr;
    tbTextComponent* m_pLabel = nullptr;
    int32 m_shownPronouns = 0;
    int32 m_optionCount = 0;
    int32 m_selectedOption = -1;
    BodySwapOption* m_rOptions[kMaxOptions] = {};
};
