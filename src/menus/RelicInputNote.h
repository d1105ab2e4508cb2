#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class TiledRectAnim;
class tbAnimComponent;
class tbStringTable;
class tbTextComponent;

/// The small panel of the binding prompt that tells which heroes fire their sub-weapon with
/// the attack input: a frame, the note's text and the icon of every hero of the edition that
/// keeps the standard relic input. Hidden until the prompt reaches the attack rows.
class RelicInputNote : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(RelicInputNote)

public:
    static constexpr int32 kMaxIcons = 4;
    static constexpr const char* kTextKey = "option_relicIsAttack";

    RelicInputNote(const tbVector3& at, const tbStringTable* strings);

    void Update(float dt) override { UpdateComponents(dt); }

    void SetShown(bool shown);
    bool IsShown() const { return m_shown; }
    int32 GetIconCount() const { return m_iconCount; }
    int32 GetIconHero(int32 index) const { return index >= 0 && index < m_iconCount ? m_iconHeroes[index] : -1; }
    tbAnimComponent* GetIcon(int32 index) const { return index >= 0 && index < m_iconCount ? m_icons[index] : nullptr; }
    TiledRectAnim* GetFrame() const { return m_frame; }

private:
    TiledRectAnim* m_frame = nullptr;
    tbTextComponent* m_text = nullptr;
    tbAnimComponent* m_icons[kMaxIcons] = {};
    int32 m_iconHeroes[kMaxIcons] = {};
    int32 m_iconCount = 0;
    bool m_shown = false;
};
