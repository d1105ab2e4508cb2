#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbTransformFollowerComponent.h"
#include "text/tbRenderObjectFont.h"

class tbFont;
class tbList;
class tbRenderPass;

/// What a text component starts with: its pass and font, then only what differs from the
/// defaults, each named at the call: `text->Init(tbTextDef(&passHud, kFont).Content("").Align(flags))`.
struct tbTextDef {
    tbTextDef(tbRenderPass* renderPass, const char* font) : pass(renderPass), fontPath(font) {}

    tbTextDef& Content(const char* value) {
        text = value;
        return *this;
    }
    tbTextDef& Colour(uint32 value) {
        colour = value;
        return *this;
    }
    /// A box of `width` x `height` the text wraps and aligns in (`enabled` false for none).
    tbTextDef& Box(bool enabled, f32 width, f32 height) {
        boxEnabled = enabled;
        boxWidth = width;
        boxHeight = height;
        return *this;
    }
    /// tbRenderObjectFont's alignment flags.
    tbTextDef& Align(uint32 flags) {
        alignFlags = flags;
        return *this;
    }
    tbTextDef& Scale(f32 x, f32 y, f32 z) {
        scale = tbVector3(x, y, z);
        return *this;
    }
    /// How many lines show at once; 0 for all.
    tbTextDef& VisibleLines(uint32 lines) {
        visibleLines = lines;
        return *this;
    }
    tbTextDef& UpperCase(bool on) {
        upperCase = on;
        return *this;
    }
    /// The font's option word (its language mask).
    tbTextDef& FontOption(uint32 option) {
        fontOption = option;
        return *this;
    }

    tbRenderPass* pass;
    const char* fontPath;
    const char* text = "";
    uint32 colour = 0xFFFFFFFFu;
    bool boxEnabled = false;
    f32 boxWidth = 0.0f, boxHeight = 0.0f;
    uint32 alignFlags = 0;
    tbVector3 scale = tbVector3(1.0f, 1.0f, 1.0f);
    uint32 visibleLines = 0;
    bool upperCase = false;
    uint32 fontOption = 0;
};

/// A text in the world: a transform that owns a font render object, keeps it in its render
/// pass while visible and places it from its position and scale.
class tbTextComponent : public tbTransformFollowerComponent {
    TB_COMPONENT_TYPE(tbTextComponent)

public:
    static constexpr int32 kFormatBufferSize = 2048;

    tbTextComponent();
    /// Takes the text out of its pass.
    ~tbTextComponent() override;

    /// Starts the text from its definition: colour, scale, pass, box, case, alignment, font and
    /// text, then lays it out.
    bool Init(const tbTextDef& def);

    /// Follows the transform, places and lays out the text, fits its bounds and links it into its pass
    /// once visible with a text.
    void Update(float dt) override;
    bool IsType(int32 id) const override { return id == GetStaticTypeId() || tbTransformFollowerComponent::IsType(id); }

    /// Copies the text (length 0: the whole string); it is laid out at the next update.
    void SetText(const char* text, int32 length = 0);
    /// printf rules into one buffer shared by every text component (2047 characters at most).
    void SetTextF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* GetText() const { return m_renderObject.GetText(); }
    const tbFont* GetFont() const { return m_renderObject.GetFont(); }
    /// The font file and its language mask (see tbRenderObjectFont::SetFont).
    void SetFont(const char* path, uint32 option);
    /// How many lines the next SetText shows at once (0: the default 32).
    void SetVisibleLineCount(uint32 count) { m_visibleLines = count; }
    /// The first line shown, for scrolling.
    void SetFirstVisibleLine(uint32 line) { m_renderObject.SetFirstVisibleLine(line); }
    /// How many characters are drawn (the typewriter reveal); kAllChars shows all.
    void SetVisibleCharLimit(uint32 limit) { m_renderObject.SetVisibleCharLimit(limit); }
    /// On: the first visible line sits at the top instead of at its own place in the text.
    void SetRelativeLinePlacement(bool on) { m_renderObject.SetRelativeLinePlacement(on); }
    /// On: the font switches to its alternative for languages outside its mask.
    void SetFollowLanguage(bool on) { m_renderObject.SetFollowLanguage(on); }
    /// On: a glyph the language's font lacks is taken from the base font.
    void SetGlyphFallback(bool on) { m_renderObject.SetGlyphFallback(on); }
    /// Asks for a new layout at the next update.
    void Relayout() { m_renderObject.Relayout(); }
    /// Lays the text out at once: a width asked right after SetText is then the new text's,
    /// where Relayout alone leaves the last layout (the old text's, or none) until the next frame.
    void LayOutNow();
    /// The line spacing; lays the text out again.
    void SetSpacing(f32 spacing) { m_renderObject.SetLineSpacing(spacing); }
    void SetUpperCase(bool on) { m_renderObject.SetUpperCase(on); }

    void SetColor(uint32 colour) { m_renderObject.SetColor(colour); }
    uint32 GetColor() const { return m_renderObject.GetColor(); }
    /// 0..1, into the colour's alpha byte.
    void SetAlpha(f32 alpha);

    /// The glyphs' scale per axis, also the matrix the text is drawn with.
    void SetScale(const tbVector3& scale);
    void SetUniformScale(f32 scale) { SetScale(tbVector3(scale, scale, scale)); }
    /// A box of width x height world units the text wraps and aligns in; enabled false for none.
    void SetBox(bool enabled, f32 width, f32 height, void* extra) {
        m_renderObject.SetBox(enabled, width, height, extra);
    }
    /// tbRenderObjectFont's kAlign_ flags.
    void SetAlignFlags(uint32 flags) { m_renderObject.SetAlignFlags(flags); }
    uint32 GetAlignFlags() const { return m_renderObject.GetAlignFlags(); }

    /// Hiding takes the text out of its pass (and tells its tags); showing links it at the next update.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible != 0; }
    bool IsRegistered() const { return m_registered != 0; }
    /// Moves the text (and what its tags draw) to pass, linked there at the next update.
    void SetRenderPass(tbRenderPass* pass);
    tbRenderPass* GetRenderPass() const { return m_renderPass; }
    /// Links the text into its pass now when it has a text.
    void EnsureRegistered();
    /// Which of the pass's cameras draws the text (asserted below kCamera_Count).
    void SetCameraIndex(uint8 index);
    void SetDepth(f32 depth) { m_renderObject.m_drawDepth = depth; }
    /// True lets a pass's repeat hook draw the text a second time.
    void SetRepeatable(bool on);
    /// Clears the render object's kFlag_TextLayout while on, sets it while off.
    void SetFlag40(bool on);

    const tbVector3& GetPosition() const { return m_position; }
    /// Measures of the last layout in world units (0 before one): the widest line, the whole height,
    /// one line's height.
    f32 GetTextWidth() const;
    f32 GetTextHeight() const;
    f32 GetLineHeight() const;
    /// Lines of the last layout (GetShownLineCount: of them, those shown at once).
    int32 GetLineCount() const;
    /// A line's width; asserts and gives 0 outside the layout.
    f32 GetLineWidth(int32 index) const;
    int32 GetShownLineCount() const;
    int32 GetVisibleCharCount() const { return m_renderObject.GetVisibleCharCount(); }
    /// The tags of the last layout (tbTextTag), or null before one.
    tbList* GetFormatTags() const;
    /// A laid-out character's pen position relative to the text (z: its phase); zero outside.
    /// OrEnd gives the end of the last character for an index past it.
    tbVector3 GetCharPosition(int32 index) const;
    tbVector3 GetCharPositionOrEnd(int32 index) const;
    bool HasMissingGlyph() const { return m_renderObject.HasMissingGlyph(); }
    /// The box width once laid out; 0 before.
    f32 GetBoxWidth() const;
    /// The centre of the text block, from its position as the top left.
    tbVector3 GetTextOrigin() const;
    /// Where line index starts relative to the position, after box offset and alignment.
    tbVector3 GetLinePosition(int32 index) const;

    tbRenderObjectFont& GetRenderObject() { return m_renderObject; }
    const tbRenderObjectFont& GetRenderObject() const { return m_renderObject; }

private:
    void Link();
    void Unlink();

    tbRenderPass* m_renderPass = nullptr;
    tbRenderObjectFont m_renderObject;
    uint8 m_visible = 0;
    uint8 m_registered = 0;
    uint32 m_visibleLines = 0;
};
