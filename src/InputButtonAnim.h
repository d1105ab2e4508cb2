#pragma once

#include "tbTextTag.h"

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

private:
    char m_action[kMaxName] = {};
};
