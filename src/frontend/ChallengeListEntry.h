#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class TiledRectAnim;
class tbAnimComponent;
class tbEnv;
class tbStringTable;
class tbTextComponent;
struct tbVector3;

/// One row of the challenge list: its medal (lit when the challenge is cleared), its name
/// (or the unknown title while locked) and its frame.
class ChallengeListEntry : public tbActor {
public:
    static constexpr uint32 kWhite = 0xFFFFFFFFu;
    static constexpr uint32 kLockedColour = 0xFF3C3C3Cu;
    static constexpr const char* kMedalBundle = "HUD/challengeHUD.anb";

    /// `number` is the entry's place in its list, from 1, for a numbered challenge's name.
    ChallengeListEntry(tbEnv* screen, const tbStringTable& strings, int32 row, const tbVector3& position, bool locked,
                       int32 number);

    /// On: the colour (dimmed toward black for a locked entry); off: white, or dark grey while
    /// locked. The name and the frame take it, and so does the medal unless it shows its unlit
    /// frame playing "gold".
    void SetHighlight(uint32 colour, bool on);
    /// The table row's medal plays the new-clear "gold" once.
    void PlayGold();

    int32 GetRow() const { return m_row; }
    bool IsLocked() const { return m_locked; }
    bool IsCleared() const { return m_cleared; }
    uint32 GetColour() const { return m_colour; }
    tbAnimComponent* GetMedal() const { return m_medal; }
    tbTextComponent* GetText() const { return m_text; }
    TiledRectAnim* GetFrame() const { return m_frame; }
    /// Shows or hides the entry's medal, name and frame.
    void Show(bool shown);
    bool IsShown() const { return m_shown; }

    /// Mixes a colour with black: 1 keeps it, 0 gives black.
    static uint32 Dim(uint32 colour, f32 keep);

private:
    int32 m_row;
    tbAnimComponent* m_medal = nullptr;
    tbTextComponent* m_text = nullptr;
    TiledRectAnim* m_frame = nullptr;
    bool m_locked;
    bool m_cleared = false;
    bool m_shown = true;
    uint32 m_colour = kWhite;
};
