#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class tbAnimComponent;
class tbGameCamera;
class tbStringTable;
class tbTextComponent;

/// The small callout at the bottom right of a card match that tells what the select button
/// does (hold it to play faster, press it to look at the cards).
class CardButtonCallout : public tbComponentContainer, public tbComponent {
    TB_COMPONENT_TYPE(CardButtonCallout)

public:
    CardButtonCallout(const tbStringTable* strings, const tbGameCamera* camera);

    void Update(float dt) override;

    void ShowCallout(bool show);
    /// Sets the text again (after a language change or a change of the select button).
    void RefreshCallout();
    bool IsVisible() const { return m_visible; }
    tbTextComponent* GetText() const { return m_text; }

private:
    const tbStringTable* m_strings;
    const tbGameCamera* m_camera;
    tbTextComponent* m_text = nullptr;
    tbAnimComponent* m_plate = nullptr;
    bool m_visible = false;
    bool m_quickSelect = false;
};
