#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "text/tbTextComponent.h"

class tbAnimComponent;
class tbController;
class tbRenderPass;

/// The player whose controller the glyphs without a player of their own follow (0 at start;
/// the versus screens set it).
extern int32 g_glyphPlayer;

/// The picture of a controller button or keyboard key. Given an action of the input map it
/// shows the input bound to it, from the glyph bundle of the controller family in use: keys
/// without a picture of their own are a blank cap with the key's name, buttons of the
/// generic families a blank button with a number. The family follows the player's last
/// input between keyboard and pad.
class InputButtonAnim : public tbComponentContainer, public tbComponent {
    TB_COMPONENT_TYPE(InputButtonAnim)

public:
    /// The action field holds 31 characters and the terminator.
    static constexpr int32 kActionLength = 32;
    static constexpr int32 kNoPlayer = -1;
    static constexpr const char* kLabelFont = "fonts/04b_03_10.fnt";

    InputButtonAnim(tbRenderPass* pass, const tbVector3& position, int32 code, bool keepHidden);
    ~InputButtonAnim() override;

    void Update(float dt) override;

    void SetPosition(f32 x, f32 y, f32 z);
    void SetVisible(bool visible);
    /// Loads the set's bundle when it changes (no rebuild).
    void SetGlyphSet(int32 set);
    /// Takes the set of the device in use; on a change loads it and rebuilds.
    void RefreshGlyphSet(bool force);
    /// Shows the input bound to `name`. A name too long for the action field is refused: the
    /// glyph hides and the refusal is logged (false).
    bool SetAction(const char* name);
    void SetPlayer(int32 player, bool refresh);
    void Rebuild();
    /// Rebuilds only when the bound input is no longer the one shown.
    void RefreshBinding();
    /// One input code (pad) or key index (keyboard set) in the current set.
    void ShowInput(int32 code);
    /// Another bundle, playing its "Default" sequence; the action is cleared.
    void SetBundle(const char* path);

    /// The width of the glyph's current frame in world units, as wide as a blank cap's key name
    /// needs: the room the glyph takes in a line of text.
    f32 GetFrameWidth() const;
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbTextComponent& GetLabel() { return m_label; }
    const tbTextComponent& GetLabel() const { return m_label; }
    int32 GetCode() const { return m_code; }
    int32 GetGlyphSet() const { return m_glyphSet; }
    const char* GetAction() const { return m_action; }
    int32 GetPlayer() const { return m_playerIndex; }
    bool IsTextMode() const { return m_textMode; }
    /// An input (or a bundle's picture) is shown: false while the action is bound to nothing,
    /// refused, or the set has no glyph for the input.
    bool HasInput() const { return m_hasInput; }
    /// The controller whose bindings the glyph shows, or null.
    tbController* GetController() const;

    bool m_menuAction = false;
    bool m_showBinding = true;
    bool m_keepHidden;

private:
    /// The first bound input of the action for the current family, -1 when none.
    int32 FindBoundCode() const;
    void PlayGlyph(const char* sequence);
    void ShowLabel(bool shown);
    /// The bare cap's width in world units.
    f32 CapWidth() const;
    /// How far a blank cap is stretched across to hold its key name (1 when it fits).
    f32 CapStretch() const;
    /// Puts the cap and its label where the last `SetPosition` asked.
    void Place();

    int32 m_playerIndex = kNoPlayer;
    tbAnimComponent* m_anim = nullptr;
    tbTextComponent m_label;
    int32 m_code;
    bool m_textMode = false;
    bool m_hasInput = false;
    int32 m_glyphSet;
    tbVector3 m_placedAt;
    f32 m_appliedStretch = 1.0f;
    char m_action[kActionLength] = {};
};
