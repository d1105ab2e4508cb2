#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbRenderPass;

/// A pair of left and right arrows over a range of values; blinking shows an arrow only where
/// the value can still move, and wrapping lets the value run round.
class AchievementArrows : public tbActor {
public:
    static constexpr const char* kBundle = "menus/cursors.anb";

    struct Def {
        tbVector3 left;
        tbVector3 right;
        int32 minimum = 0;
        int32 maximum = 0;
        bool blink = false;
        bool wrap = false;
    };
    AchievementArrows(tbEnv* env, tbRenderPass* pass, const Def& def);
    ~AchievementArrows() override = default;

    void SetValue(int32 value);
    int32 GetValue() const { return m_value; }
    tbAnimComponent* GetLeft() const { return m_left; }
    tbAnimComponent* GetRight() const { return m_right; }

private:
    tbAnimComponent* m_left;
    tbAnimComponent* m_right;
    int32 m_minimum;
    int32 m_maximum;
    int32 m_value;
    bool m_blink;
    bool m_wrap;
};
