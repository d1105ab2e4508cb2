#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "text/tbTextTag.h"

class InputButtonAnim;
class tbRenderObjectFont;
class tbRenderPass;

/// The text tag "b" (<b menuaction=select></b>): a button glyph that flows with the text like
/// a character. It owns its InputButtonAnim, made in the text's render pass, and places it on
/// its character each time the text is built; it follows the confirm/cancel swap and the
/// relic quick-select option while it lives.
class ButtonGlyphTag : public tbTextTag {
public:
    enum Attribute : int32 {
        kKey,
        kAction,
        kMenuAction,
        kAnim,
        kSeq,
        kX,
        kY,
        kRate,
        kFrame,
        kIgnoreTint,
        kButton,
        kSplit,
        kRound,
    };
    /// Longest attribute value taken; a longer one is refused whole.
    static constexpr int32 kMaxValue = 255;
    /// The glyph's action field.
    static constexpr int32 kActionLength = 32;

    /// Makes the tags of the registry entry "b" in the text's pass.
    class Factory : public tbTextTagFactory {
    public:
        tbTextTag* Create(tbRenderPass* pass, int32 unused0, int32 unused1) override;
    };

    explicit ButtonGlyphTag(tbRenderPass* pass);
    ~ButtonGlyphTag() override;

    void SetAttribute(int32 index, const char* value, int32 valueLength) override;
    /// Measures the glyph once its attributes are in.
    void OnParsed() override;
    void Begin(tbRenderObjectFont* owner) override;
    /// The per-build update: the swap and quick-select follow-ups, then the glyph.
    void SetTime(f32 dt) override;
    /// Places the glyph on its character.
    void Apply(tbRenderObjectFont* owner, int32 characterIndex, int32 line) override;
    f32 GetAdvance() const override { return m_width; }
    /// The glyph is drawn apart from the text: it leaves with the text.
    void OnTextHidden() override;

    /// The width the glyph takes in its line.
    f32 GetGlyphWidth() const;
    /// Draws the glyph in `colour` for this frame and the next (renew it every frame).
    void SetTintOverride(uint32 colour);
    void SetIgnoreTint(bool on) { m_ignoreTint = on; }

    InputButtonAnim* GetGlyph() const { return m_glyph; }
    bool IsPlaced() const { return m_placed; }
    int32 GetLine() const { return m_line; }
    const tbVector3& GetOffset() const { return m_offset; }
    bool IsMenuAction() const { return m_menuAction; }
    bool IsQuickSelect() const { return m_quickSelect; }

private:
    /// Flags written without a value ("<b split></b>", "ignoretint") reach no SetAttribute.
    void ApplyBareFlags();
    void SetAction(const char* name);

    InputButtonAnim* m_glyph;
    tbRenderObjectFont* m_owner = nullptr;
    int32 m_line = -1;
    int32 m_charIndex = -1;
    bool m_placed = false;
    f32 m_width = 1.0f;
    f32 m_rate = 1.0f;
    tbVector3 m_offset;
    bool m_applyTint = true;
    bool m_ignoreTint = false;
    bool m_tintOverride = false;
    bool m_tintOverridePrev = false;
    uint32 m_overrideColour = 0xFFFFFFFFu;
    bool m_menuAction = false;
    bool m_quickSelect = false;
    bool m_quickSelectOn = false;
    const char* m_cancelName = "";
    /// The menu action as written, before the swap.
    char m_baseAction[kActionLength] = {};
    f32 m_dt = 0.0f;
};
