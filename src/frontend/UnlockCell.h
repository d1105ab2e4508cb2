#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbStringTable;
class tbTextComponent;

/// One row of the versus unlocks list: the entry's icon, its name (or what may be known of it
/// while it is locked), its description or how it is earned in the list shown, and a progress
/// counter for the entries that count toward something.
class UnlockCell : public tbActor {
public:
    static constexpr uint32 kUnlockedColor = 0xFF0038FCu;
    static constexpr uint32 kLockedColor = 0xFF00188Cu;
    static constexpr uint32 kEarnedColor = 0xFFFCF8FCu;
    static constexpr uint32 kGreyColor = 0xFF606060u;

    /// `row` counts from 1 on the screen.
    UnlockCell(tbEnv* env, const tbStringTable* strings, int32 row, int32 entry);

    /// Rewrites the texts for the single list (or the multiplayer one).
    void Refresh(bool singleList);
    void SetVisible(bool visible);

    /// The progress of an entry not yet earned in the single list: false when it has none.
    static bool GetProgress(int32 entry, int32* have, int32* of);

    int32 GetEntry() const { return m_entry; }
    bool IsVisible() const { return m_visible; }
    tbAnimComponent* GetIcon() const { return m_icon; }
    tbTextComponent* GetName() const { return m_name; }
    tbTextComponent* GetDescription() const { return m_description; }
    tbTextComponent* GetCounter() const { return m_counter; }
    const char* GetIconSequence() const { return m_iconSequence; }

private:
    const char* String(const char* key) const;
    tbTextComponent* MakeText(const char* font, const tbVector3& offset, f32 width);

    const tbStringTable* m_strings;
    int32 m_row;
    int32 m_entry;
    bool m_visible = true;
    bool m_counterShown = false;
    const char* m_iconSequence = "empty";
    tbAnimComponent* m_icon = nullptr;
    tbAnimComponent* m_counterIcon = nullptr;
    tbTextComponent* m_name = nullptr;
    tbTextComponent* m_description = nullptr;
    tbTextComponent* m_counter = nullptr;
};
