#pragma once

#include "core/tbTypes.h"
#include "menus/OptionMenuObject.h"

/// Vertical sync: 0 variable sync, 1 sync on, 2 both off. Choosing variable sync asks the
/// owner to show its note (message kind 40) when it shows no prompt.
class VsyncOption : public OptionMenuObject {
public:
    static constexpr int32 kVariableNoteKind = 40;

    VsyncOption(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z, tbRenderPass* arrowPass);
    void Update(float dt) override;
    void OnValueChanged() override;
    static int32 DeviceValue();

    /// Set by the owner while its message prompt shows: the widget then does not update.
    bool m_promptShown = false;
    /// Raised when the note should open; the owner opens it and clears this.
    bool m_wantsNote = false;
};
