#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class CardDeckManager;
class DeckArrowBar;
class tbAnimComponent;
class tbRenderPass;
class tbShapeDraw;
class tbTextComponent;

/// The deck editor's page on how the deck is balanced: the count of cards with its gauge,
/// a row per arrow kind the collection knows, the ability totals and a notch bar per
/// direction. It is rebuilt only when the deck or the page's place changed.
class DeckInfoDisplay : public tbComponentContainer, public tbComponent {
    TB_COMPONENT_TYPE(DeckInfoDisplay)

public:
    static constexpr int32 kGaugeFrames = 32;

    explicit DeckInfoDisplay(CardDeckManager* editor);

    void Update(float dt) override;

    DeckArrowBar* GetBar(int32 direction) const {
        return direction >= 0 && direction < 4 ? m_bars[direction] : nullptr;
    }
    bool IsShown() const { return m_shown; }
    bool IsGaugeShown() const { return m_gaugeShown; }
    int32 GetGaugeFrame() const { return m_gaugeFrame; }
    const char* GetCountText() const;
    /// How many times the page was laid out anew.
    int32 GetRebuildCount() const { return m_rebuilds; }
    int32 GetShownAbilityCount() const { return m_shownAbilities; }
    int32 GetShownKindCount() const { return m_shownKinds; }

private:
    void Rebuild();
    void DrawOutlines();

    DeckArrowBar* m_bars[4] = {};
    CardDeckManager* m_pEditor;
    tbShapeDraw* m_outline = nullptr;
    tbAnimComponent* m_gauge = nullptr;
    tbTextComponent* m_countText = nullptr;
    tbRenderPass* m_renderPass;
    tbTextComponent* m_kindLabels[6] = {};
    tbAnimComponent* m_kindIcons[6] = {};
    tbTextComponent* m_abilityNumbers[5] = {};
    tbAnimComponent* m_abilityIcons[5] = {};
    bool m_shown = false;
    bool m_onDeckSide = false;
    tbVector3 m_position;
    bool m_shownBefore = false;
    bool m_sideBefore = false;
    bool m_gaugeShown = false;
    int32 m_gaugeFrame = 0;
    int32 m_rebuilds = 0;
    int32 m_shownAbilities = 0;
    int32 m_shownKinds = 0;
    /// The rows' centres and kinds, drawn as boxes every frame while shown.
    tbVector3 m_rowCentres[6];
    int32 m_rowKinds[6] = {};
    f32 m_rowExtra = 0.0f;
};
