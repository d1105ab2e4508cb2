#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class tbAnimComponent;
class tbRenderPass;
class tbTexture;

/// A segmented meter of "HUD/HUD.anb": a frame of pieces that grows with the largest value and
/// pips (or one stretched bar) for the value, with danger and overheat states, an overheat icon
/// and a flashing tint. The alchemist's and the reaper's magic and the reaper's health use it.
class MeterHUD : public tbComponent, public tbComponentContainer {
public:
    enum Kind : int32 { kKind_AlchemistMagic = 0, kKind_ReaperMagic = 1, kKind_ReaperHealth = 2, kKindCount = 3 };
    enum State : int32 { kState_Normal = 0, kState_Danger = 1, kState_Overheat = 2 };
    static constexpr f32 kPieceSpacing = 1.3f;
    static constexpr f32 kPipSpacing = 0.1f;
    static constexpr uint32 kWhite = 0xffffffffu;
    static constexpr const char* kBundle = "HUD/HUD.anb";

    /// `pass` the pass its anims draw in; `framePosition` the first frame piece; `iconPosition`
    /// the overheat icon (kinds 0 and 1); `separatePips` one anim a pip instead of a bar.
    MeterHUD(tbRenderPass* pass, const tbVector3& framePosition, const tbVector3& iconPosition, int32 kind,
             bool separatePips);
    ~MeterHUD() override;

    void Update(float dt) override;

    /// A largest value of 0 changes nothing.
    void SetValue(int32 value, int32 max);
    void SetState(int32 state);
    tbVector3 GetEndPosition(int32 max) const;
    void SetFlashTime(f32 seconds) { m_flashTime = seconds; }
    void SetVisibleAll(bool visible);
    /// Moves the frame and every piece by `delta`.
    void Shift(const tbVector3& delta);
    void SetPalette(const tbTexture* palette);
    void SetTint(uint32 colour);

    static int32 GetPipCount(int32 kind);
    static int32 GetPieceCount(int32 kind);
    /// The frame pieces shown for a largest value.
    static int32 PiecesShownFor(int32 kind, int32 max);

    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state; }
    int32 GetAnimCount() const { return int32(m_pieces.size() + m_pips.size()) + (m_overheatIcon ? 1 : 0); }
    const std::vector<tbAnimComponent*>& GetPieces() const { return m_pieces; }
    const std::vector<tbAnimComponent*>& GetPips() const { return m_pips; }
    tbAnimComponent* GetOverheatIcon() const { return m_overheatIcon; }
    int32 GetLit() const { return m_lit; }
    /// The tint each frame piece was last given (white when not flashing).
    uint32 GetPieceTint(int32 piece) const {
        return piece >= 0 && piece < int32(m_pieceTints.size()) ? m_pieceTints[size_t(piece)] : 0u;
    }

private:
    tbAnimComponent* MakeAnim(tbRenderPass* pass, const char* sequence, const tbVector3& at);
    const char* BarSequence() const;
    void TintPieces(uint32 colour);

    int32 m_kind;
    bool m_separatePips;
    std::vector<tbAnimComponent*> m_pieces;
    std::vector<tbAnimComponent*> m_pips;
    std::vector<uint32> m_pieceTints;
    tbAnimComponent* m_overheatIcon = nullptr;
    int32 m_state = kState_Normal;
    f32 m_flashTime = 0.0f;
    int32 m_lit = 0;
    tbVector3 m_framePosition;
    tbVector3 m_iconPosition;
};
