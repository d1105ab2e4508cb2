#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbStringTable;
class tbTextComponent;

/// One line of the achievements checklist: icon, name and description, bright when the
/// achievement is unlocked and dim when not. It starts hidden; its page shows it.
class AchievementRow : public tbActor {
public:
    static constexpr uint32 kNameUnlocked = 0xff0038fcu;
    static constexpr uint32 kNameLocked = 0xff00188cu;
    static constexpr uint32 kTextUnlocked = 0xfffcf8fcu;
    static constexpr uint32 kTextLocked = 0xff606060u;

    AchievementRow(tbEnv* env, const tbStringTable& strings, int32 index);
    ~AchievementRow() override = default;

    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    int32 GetIndex() const { return m_index; }
    tbAnimComponent* GetIcon() const { return m_icon; }
    tbTextComponent* GetName() const { return m_name; }
    tbTextComponent* GetDescription() const { return m_description; }

private:
    int32 m_index;
    bool m_visible = false;
    tbAnimComponent* m_icon;
    tbTextComponent* m_name;
    tbTextComponent* m_description;
};
