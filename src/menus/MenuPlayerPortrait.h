#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "scene/tbActor.h"

class TiledRectAnim;
class tbAnimComponent;
class tbEnv;
class tbRenderPass;
class tbTextComponent;

/// A hero portrait (or, for kind 5, a text) in a small tiled frame, dimmed while not
/// selected. Its parts follow the actor's transform.
class MenuPlayerPortrait : public tbActor {
public:
    static constexpr int32 kKind_Text = 5;
    static constexpr uint32 kTextSelected = 0xFFFFFFFFu;
    static constexpr uint32 kTextDimmed = 0xFFC4C0BCu;

    /// One portrait kind: what it shows and its palettes when selected and not.
    struct Kind {
        int32 kind;
        int32 speakerPortrait;  ///< -1: the bundle below
        const char* bundle;
        int32 selectedPalette;
        int32 dimmedPalette;
    };

    MenuPlayerPortrait(tbEnv* env, int32 kind, tbRenderPass* pass);
    ~MenuPlayerPortrait() override;

    void SetSelected(bool selected);

    /// The row of a kind (the default row for kinds outside 1 to 6).
    static const Kind& FindKind(int32 kind);

    tbAnimComponent* GetPortrait() const { return m_portrait; }
    tbTextComponent* GetLabel() const { return m_label; }
    TiledRectAnim* GetFrame() const { return m_frame; }
    int32 GetPalette() const { return m_palette; }
    const char* GetBundle() const { return m_bundle; }

private:
    const Kind& m_kind;
    tbAnimComponent* m_portrait = nullptr;
    tbTextComponent* m_label = nullptr;
    TiledRectAnim* m_frame = nullptr;
    int32 m_palette;
    const char* m_bundle = nullptr;
    tbStringTable m_strings;
};
