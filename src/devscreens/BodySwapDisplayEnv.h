#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "world/tbEnv.h"

class tbAnimComponent;
class tbTextComponent;

/// The developer's body-swap viewer: the four variants of one player animation side by side,
/// stepped through by animation and sequence, moved and spread, on a grey or black ground.
/// Its view survives a reload of the screen; F3 rebuilds the sample data folder.
class BodySwapDisplayEnv : public tbEnv {
public:
    static constexpr int32 kVariantCount = 4;
    static constexpr int32 kAnimCount = 122;
    static constexpr f32 kFirstRepeat = 0.4f;
    static constexpr f32 kNextRepeat = 0.033f;
    static constexpr f32 kMoveRate = 8.0f;
    static constexpr int32 kKey_Rebuild = 99;
    static constexpr int32 kKey_Reload = 100;
    static constexpr uint32 kGrey = 0xFF707070u;
    static constexpr uint32 kBlack = 0xFF000000u;

    enum Mode : int32 { kMode_Switch = 0, kMode_Move = 1 };

    /// What the viewer shows; kept across reloads.
    struct View {
        int32 anim = 0;
        int32 sequence = 0;
        int32 mode = kMode_Switch;
        int32 background = 0;
        tbVector3 offset{0.0f, 0.0f, 0.0f};
        tbVector3 spread{16.0f, -9.6f, 0.0f};
    };

    BodySwapDisplayEnv();
    ~BodySwapDisplayEnv() override;

    void Update(float dt) override;

    static View& GetView() { return s_view; }
    /// Back to the view of a first start (tests).
    static void ResetView() { s_view = View(); }

    tbAnimComponent* GetAnim(int32 i) const { return m_pAnims[i]; }
    tbTextComponent* GetHelpText() const { return m_pHelpText; }
    f32 GetClock() const { return m_clock; }

private:
    void RefreshAnims();
    void StepAnim(int32 delta);
    void StepSequence(int32 delta);
    /// Runs the sample data builder over the data folder and waits for it.
    void Rebuild();

    static View s_view;

    tbTextComponent* m_pHelpText = nullptr;
    tbAnimComponent* m_pAnims[kVariantCount] = {};
    f32 m_repeatTime = 0.0f;
    f32 m_clock = 0.0f;
};
