#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbShape;
class tbSoundComponent;

/// The column of lava that stands on the sunfel boss while it spits lava: a bottom piece, a
/// stack of middle pieces and a top, and a tall attack box that burns whoever stands in it
/// while the column is switched on. It takes the boss's palette.
class SunfelRuzezeLavaStream : public tbActor, public CombatListener {
public:
    static constexpr const char* kBundle = "objects/lavaShot.anb";
    static constexpr int32 kMaxPieces = 16;
    static constexpr f32 kPieceHeight = 1.6f;
    /// The attack box: this wide on each side of the column and this tall from its foot.
    static constexpr f32 kBoxHalfWidth = 0.6f, kBoxHeight = 20.0f, kBoxHalfDepth = 2.0f;
    static const AttackDef kStreamAttack;

    /// `count` middle pieces (at most kMaxPieces); 0 takes 9 with `flag` set, else 8.
    SunfelRuzezeLavaStream(tbEnv* env, int32 flag, int32 count);

    void Update(float dt) override;

    void SetActive(bool on);
    bool IsActive() const { return m_active != 0; }
    void RefreshPalette();
    int32 GetPieceCount() const { return m_count; }
    tbAnimComponent* GetPiece(int32 i) const { return (i >= 0 && i < m_count) ? m_middle[i] : nullptr; }
    tbAnimComponent* GetBottom() const { return m_bottom; }
    tbAnimComponent* GetTop() const { return m_top; }
    CombatCore& GetCombat() { return m_combat; }
    /// The attack box as the last update left it; null before the first.
    const tbShape* GetAttackBox() const { return m_attackBox; }

private:
    void ForEachPiece(void (*fn)(tbAnimComponent*, const void*), const void* arg);

    CombatCore m_combat;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_bottom = nullptr;
    tbAnimComponent* m_middle[kMaxPieces] = {};
    tbAnimComponent* m_top = nullptr;
    tbShape* m_attackBox = nullptr;
    int32 m_count = 0;
    uint8 m_active = 0;
};
