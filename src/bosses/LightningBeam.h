#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class CombatCore;
class tbAnimComponent;
class tbSoundComponent;

/// A lightning strike at one point on the ground: a warning flicker, then the bolt, which hurts
/// the heroes it meets, with thunder and a shake of the camera. It goes once the bolt has played.
class LightningBeam final : public tbActor, public CombatListener {
public:
    static constexpr int32 kWarningLoops = 4;
    static const AttackDef kBeamAttack;

    LightningBeam(tbEnv* env, const tbVector3& position);
    ~LightningBeam() override;

    void Update(float dt) override;

    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() const { return *m_combat; }
    bool IsStriking() const;

private:
    tbAnimComponent* m_pAnim = nullptr;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
};
