#pragma once

#include "devscreens/gkDevMenuOption.h"

/// A versus slot of the developer menu's battle page: its digit steps the fighter (Shift back,
/// Ctrl none), and with "=", "-", "/" or "'" held the digit sets the computer level, team,
/// colour or the set-up's other slot step instead.
class gkDevMenuBattleCharacter : public gkDevMenuOption {
public:
    static constexpr f32 kRecolourDelay = 0.05f;

    gkDevMenuBattleCharacter(const tbVector3& position, const char* label, const char* value, int32 slot);
    ~gkDevMenuBattleCharacter() override;

    void Update(float dt) override;
    void SetValue(int32 value) override;
    void SetVisible(bool visible) override;
    /// Shows the slot as the battle set-up holds it.
    void Refresh();

    int32 GetSlot() const { return m_slot; }
    tbAnimComponent* GetCharacterPreview() const { return m_preview; }
    const tbTextComponent* GetLevelText() const { return m_levelText; }

protected:
    int32 ReadInput(const tbController& pad, int32 value) override;

private:
    void Recolour();

    tbAnimComponent* m_preview;
    tbTextComponent* m_levelText;
    int32 m_slot;
    f32 m_recolourTimer = kRecolourDelay;
};
