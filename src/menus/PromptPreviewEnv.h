#pragma once

#include "core/tbTypes.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

class tbComponent;
class tbTextComponent;

/// A developer's list of the prompts to look at:
/// every message kind, the name entry of each hero, the join prompt of the level map and of
/// the file select screen, a game data display, every item type's icon and texts and each
/// stage's item totals. Up and down choose, select opens the preview, back closes it.
class PromptPreviewEnv : public tbEnv {
public:
    enum EntryKind : int32 {
        kEntry_Message,
        kEntry_NameEntry,
        kEntry_Figlink,
        kEntry_GameData,
        kEntry_Item,
        kEntry_ItemTotals,
        kEntry_Options,
        kEntry_AlchemyMenu,
        kEntry_AlchemyQuick,
        kEntry_SubweaponQuick,
        kEntry_Shop,
        kEntry_Recipe,
        kEntry_RelicUpgrade,
        kEntry_ItemPrompt
    };
    struct Entry {
        int32 kind;
        int32 value;  ///< the message kind, the hero type, the prompt's mode, the item, the stage, the
                      ///< shop's catalogue row or the recipe level
    };
    static constexpr int32 kVisibleRows = 12;
    static constexpr f32 kRepeatDelay = 0.3f;
    static constexpr f32 kRepeatInterval = 0.125f;
    static constexpr int32 kGameState = 332;

    PromptPreviewEnv();
    ~PromptPreviewEnv() override;

    void Update(float dt) override;

    /// A menu world builder for the text display state (none installs it: that state has its
    /// own screen); null for other states.
    static tbEnv* CreateForState(int32 state);

    static int32 GetEntryCount();
    static Entry GetEntry(int32 index);
    /// The list's line of an entry.
    static void DescribeEntry(int32 index, char* out, size_t size);

    int32 GetSelection() const { return m_selection; }
    void SetSelection(int32 index);
    /// Opens the selected entry's preview (when none is open).
    void Open();
    /// Closes the open preview: a message prompt closes itself, the others go at once.
    void Close();
    tbComponent* GetPreview() const { return m_preview; }
    int32 GetPreviewKind() const { return m_previewKind; }
    const tbTextComponent* GetRow(int32 row) const { return m_rows[row]; }

private:
    void Move(int32 delta);
    void RefreshRows();
    void DeletePreview();
    /// True on the frame the action goes down and then at the list's repeat rate.
    bool Repeats(const char* action, f32 dt, f32* held);
    void UpdatePreview();

    int32 m_selection = 0;
    int32 m_firstRow = 0;
    tbComponent* m_preview = nullptr;
    int32 m_previewKind = -1;
    /// Frames until a back press that the message did not take closes it.
    int32 m_backFrames = 0;
    f32 m_upHeld = 0.0f;
    f32 m_downHeld = 0.0f;
    tbTextComponent* m_title = nullptr;
    tbTextComponent* m_rows[kVisibleRows] = {};
    tbSoundComponent m_sound;
};
