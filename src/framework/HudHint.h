#pragma once

#include <string>

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class tbTextComponent;

/// A line low on the screen that tells the players what the part of a level they have just
/// reached wants of them, with the keys it takes (button tags in its text). It shows for a few
/// seconds and then goes, so that it never stays over the play.
class HudHint : public tbComponentContainer, public tbComponent {
    TB_COMPONENT_TYPE(HudHint)

public:
    /// How long a hint stays up.
    static constexpr f32 kShowSeconds = 6.0f;

    HudHint();

    /// Shows the menu text of `key` for kShowSeconds (the key itself when the table lacks it).
    void Show(const char* key);
    /// As Show, with the first "%i" of the text replaced by `count`.
    void ShowCount(const char* key, int32 count);
    void Update(float dt) override;

    bool IsShown() const { return m_timeLeft > 0.0f; }
    const char* GetShownKey() const { return m_key; }
    tbTextComponent* GetText() const { return m_text; }

private:
    tbStringTable m_strings;
    tbTextComponent* m_text = nullptr;
    const char* m_key = nullptr;
    f32 m_timeLeft = 0.0f;
};
