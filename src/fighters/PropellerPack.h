#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/BattleItemObject.h"

/// The propeller pack a fighter wears: it counts as held, so the fighter's jump limits apply,
/// until its time is up (its end state 1).
class PropellerPack : public BattleItemObject {
public:
    static constexpr int32 kEndState = 1;
    static constexpr f32 kLifetime = 15.0f;

    PropellerPack(tbEnv* env, tbActor* owner, const tbVector3& position);
    /// The fighter holds the pack while it lives.
    bool IsHeld() const { return !IsDestroyPending(); }
    /// Its blades turn while the wearer takes off or lifts.
    void SetSpinning(bool on) { m_spinning = on; }
    bool IsSpinning() const { return m_spinning; }
    /// Where the pack sits on its wearer, from the wearer's centre; a wearer changing shape
    /// moves it.
    void SetWearOffset(const tbVector3& offset) { m_wearOffset = offset; }
    const tbVector3& GetWearOffset() const { return m_wearOffset; }

protected:
    void UpdateItem(f32) override {
        if (GetAge() >= kLifetime) Finish();
    }

private:
    bool m_spinning = false;
    tbVector3 m_wearOffset;
};
