#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;

/// The left and right arrows beside a screen of tabs, blinking, with the page they point from.
class PageArrows : public tbActor {
public:
    static constexpr const char* kBundle = "menus/cursors.anb";
    static constexpr f32 kBlinkTime = 0.5f;

    explicit PageArrows(tbEnv* screen);

    void Update(float dt) override;
    void SetPage(int32 page) { m_page = page; }
    int32 GetPage() const { return m_page; }
    tbAnimComponent* GetArrow(int32 side) const { return side == 0 ? m_left : m_right; }

private:
    tbAnimComponent* m_left = nullptr;
    tbAnimComponent* m_right = nullptr;
    uint8 m_blink = 0;
    f32 m_blinkClock = 0.0f;
    int32 m_page = 0;
};
