#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class TiledRectAnim;
class tbRenderPass;
class tbStringTable;
class tbTextComponent;

/// A label box that menus show next to the player they refer to: the player's short name
/// ("P2", or the computer's) for the player kinds, or the pause text of that player.
class PlayerIndicator : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(PlayerIndicator)

public:
    enum Kind : int32 { kKind_Pause = 0, kKind_Player = 1, kKind_PlayerSmall = 2 };
    static constexpr const char* kFont = "fonts/pressStart_8.fnt";
    static constexpr int32 kBoxKind = 4;
    static constexpr uint32 kTextAlign = 12;

    /// `strings` the caller's table (not owned; may be null: the text shows the key). `kind` 1 or
    /// 2 the player label (a menu's versus style passes true), other values the pause label.
    PlayerIndicator(const tbVector3& position, const tbStringTable* strings, int32 kind, tbRenderPass* pass = nullptr);
    ~PlayerIndicator() override;

    void Update(float dt) override;

    /// Shows the label with that player's number (or hides it).
    void Show(bool visible, int32 playerIndex);
    /// A versus label of a computer's slot reads as a computer's ("CPU2"), not a player's.
    void SetComputer(bool computer) { m_computer = computer; }
    bool IsComputer() const { return m_computer; }
    /// A screen that colours its players itself (the versus slots) gives the label that colour
    /// instead of the player's default one, so the label matches the rest of the screen.
    void SetColorOverride(uint32 colour);
    void SetPosition(const tbVector3& position);
    /// Lays out the text again for the current language and player.
    void RefreshText();

    bool IsShown() const { return m_visible; }
    int32 GetPlayerIndex() const { return m_playerIndex; }
    const tbVector3& GetPosition() const { return m_position; }
    int32 GetKind() const { return m_kind; }
    bool IsVersusStyle() const { return IsPlayerKind(m_kind); }
    int32 GetWidth() const { return m_width; }
    int32 GetRefreshCount() const { return m_refreshCount; }
    tbTextComponent* GetText() const { return m_text; }
    TiledRectAnim* GetBox() const { return m_box; }

    static bool IsPlayerKind(int32 kind) { return kind == kKind_Player || kind == kKind_PlayerSmall; }

private:
    const tbStringTable* m_strings;
    tbTextComponent* m_text = nullptr;
    TiledRectAnim* m_box = nullptr;
    tbVector3 m_position;
    int32 m_playerIndex = 0;
    int32 m_width;
    int32 m_kind;
    bool m_visible = false;
    bool m_colorOverride = false;
    uint32 m_overrideColor = 0xFFFFFFFFu;
    bool m_computer = false;
    int32 m_refreshCount = 0;
};
