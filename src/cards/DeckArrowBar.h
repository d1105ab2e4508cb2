#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class CardDeckManager;
class DeckInfoDisplay;
class tbAnimComponent;
class tbRenderPass;

/// One direction's column of the deck information page: a notch per arrow of the deck that
/// points that way, in kind order, empty notches up to 16 places, then the direction arrow.
class DeckArrowBar : public tbComponentContainer, public tbComponent {
    TB_COMPONENT_TYPE(DeckArrowBar)

public:
    static constexpr int32 kPlaces = 16;
    static constexpr int32 kElements = 18;
    static constexpr int32 kArrowElement = 16;
    static constexpr f32 kNotchStep = 1.1f;
    /// What an element shows.
    enum Look : int32 { kLook_Hidden = -2, kLook_Empty = -1, kLook_Arrow = 100 };

    DeckArrowBar(DeckInfoDisplay* display, CardDeckManager* editor, int32 direction);

    void Update(float dt) override;
    void SetShown(bool shown) { m_shown = shown; }
    void SetBase(const tbVector3& base) { m_base = base; }

    /// The look of element i: a kind (0 to 5), empty, the arrow or hidden.
    int32 GetLook(int32 i) const { return i >= 0 && i < kElements ? m_look[i] : kLook_Hidden; }
    int32 GetNotchCount() const { return m_notchCount; }
    DeckInfoDisplay* GetDisplay() const { return m_pDisplay; }
    /// Where the element stands once shown.
    tbVector3 GetElementPosition(int32 i) const;

private:
    void Add(int32 look);

    DeckInfoDisplay* m_pDisplay;
    CardDeckManager* m_pEditor;
    tbRenderPass* m_renderPass;
    tbAnimComponent* m_notches[kElements] = {};
    tbAnimComponent* m_backs[kElements] = {};
    int32 m_look[kElements] = {};
    bool m_shown = false;
    int32 m_direction;
    tbVector3 m_base;
    int32 m_notchCount = 0;
};
