#pragma once

#include "text/tbTextTag.h"

/// The inline input-button glyph of texts (<b action=jump>): names the input whose current
/// binding it shows. Drawing the glyph belongs to the menus.
class InputButtonAnim : public tbTextTag {
public:
    static constexpr int32 kMaxName = 32;

    InputButtonAnim();

    void SetAttribute(int32 index, const char* value, int32 valueLength) override;

    /// The attribute ids of the tag.
    enum Attribute {
        kKey, kAction, kMenuAction, kAnim, kSeq, kX, kY, kRate, kFrame, kIgnoreTint, kButton, kSplit, kRound,
    };
    const char* GetAction() const { return m_action; }

    static constexpr int32 kDefaultInput = -1;
    /// Which player's bindings the glyph shows; kDefaultInput for the default input.
    void SetInputIndex(int32 input) { m_inputIndex = input; }
    int32 GetInputIndex() const { return m_inputIndex; }
    /// Draw in this colour instead of the colour of the line.
    void SetForcedColor(uint32 colour) {
        m_forceColour = true;
        m_forcedColour = colour;
    }
    bool IsColorForced() const { return m_forceColour; }
    uint32 GetForcedColor() const { return m_forcedColour; }
    /// Draw in opaque white whatever the colour of the line.
    void SetWhite(bool on) { m_white = on; }
    bool IsWhite() const { return m_white; }
    /// The colour the glyph draws in on a line of the given colour.
    uint32 GetDrawColor(uint32 lineColour) const;
    /// Asks for the binding to be read again: the glyph's owner rebuilds it when it changed.
    void Refresh() { ++m_refreshCount; }
    /// Forgets the binding shown, so the next build starts over.
    void Reset() { ++m_resetCount; ++m_refreshCount; }
    uint32 GetRefreshCount() const { return m_refreshCount; }
    uint32 GetResetCount() const { return m_resetCount; }

private:
    char m_action[kMaxName] = {};
    int32 m_inputIndex = kDefaultInput;
    uint32 m_forcedColour = 0xFFFFFFFFu;
    uint32 m_refreshCount = 0;
    uint32 m_resetCount = 0;
    bool m_forceColour = false;
    bool m_white = false;
};
