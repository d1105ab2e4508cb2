#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class tbAnimComponent;
class tbEnv;
class tbShapeDraw;

/// The climbing game's progress meter at the left edge of the screen: a tower, the climbing
/// hero's icon and the host's figure with its rope, each placed by a progress from 0 to 1, over
/// a black strip that hides the level behind it.
class ClimbGameHUD final : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(ClimbGameHUD)

public:
    static constexpr int32 kRopePieces = 36;
    /// A progress of 0 sits at the bottom of the tower, 1 at the host top's height.
    static constexpr f32 kBottomY = -9.8f;
    static constexpr f32 kSpan = 17.0f;
    static constexpr f32 kRopeStep = 0.48f;
    static constexpr f32 kStripWidth = 3.2f;
    static constexpr const char* kBundle = "HUD/miniGameHUD.anb";

    explicit ClimbGameHUD(tbEnv* env);
    ~ClimbGameHUD() override;

    void Update(float dt) override;

    void SetVisible(bool on);
    bool IsVisible() const { return m_visible; }
    /// Places the hero's icon and the host's figure; while shown, the rope shows above the host.
    void SetProgress(f32 hero, f32 host);

    tbAnimComponent* GetHeroIcon() const { return m_heroIcon; }
    tbAnimComponent* GetHostBottom() const { return m_hostBottom; }
    tbAnimComponent* GetHostTop() const { return m_hostTop; }
    tbAnimComponent* GetTower() const { return m_tower; }
    tbAnimComponent* GetRopePiece(int32 i) const { return i >= 0 && i < kRopePieces ? m_rope[i] : nullptr; }
    int32 CountRopePiecesShown() const;
    tbShapeDraw* GetStrip() const { return m_strip; }
    /// The y of rope piece i (0 to 35).
    static f32 RopePieceY(int32 i) { return kRopeStep * f32(i + 1) + kBottomY; }

private:
    tbAnimComponent* MakePiece(const char* sequence, const tbVector3& at);

    tbEnv* m_env;
    bool m_haveBundle;
    tbShapeDraw* m_strip = nullptr;
    tbAnimComponent* m_tower = nullptr;
    tbAnimComponent* m_heroIcon = nullptr;
    tbAnimComponent* m_hostTop = nullptr;
    tbAnimComponent* m_hostBottom = nullptr;
    tbAnimComponent* m_rope[kRopePieces] = {};
    bool m_visible = false;
};
