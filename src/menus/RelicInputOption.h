#pragma once

#include "core/tbTypes.h"
#include "menus/OptionMenuObject.h"

class tbAnimComponent;

/// One hero's sub-weapon input (standard or alternative): that hero's bit of the save data's
/// relic input word. Choosing the alternative input moves the sub-weapon binding off inputs
/// that other actions use.
class RelicInputOption : public OptionMenuObject {
public:
    RelicInputOption(tbMenuManager* menu, uint32 actionId, uint32 heroType, const tbVector3& at,
                     tbRenderPass* arrowPass);

    void OnValueChanged() override;
    uint32 GetHeroType() const { return m_hero; }
    tbAnimComponent* GetIcon() const { return m_icon; }
    /// The label keys of the four heroes' entries.
    static const char* LabelKey(uint32 heroType);
    /// Resolves `bindIds` on the pad, then on the keyboard, for player 1 (and player 2 when
    /// a second player has a controller of its own).
    static void ResolveForPlayers(const uint32* bindIds, int32 count);

private:
    uint32 m_hero;
    tbAnimComponent* m_icon = nullptr;
};
