#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// A flame a floor-crawl bomb leaves where it bursts. It drops to the floor, then runs along
/// floors, walls and ceilings around corners until it strikes something, has burned 8 s, or
/// has stood still for more than 0.25 s in all.
class RidizoZedoveFloorCrawl final : public tbActor, public CombatListener {
public:
    static constexpr const char* kBundle = "effects/ridizoZedoveEffects.anb";
    static constexpr f32 kGravity = -80.0f;
    static constexpr f32 kLifeTime = 8.0f, kStillLimit = 0.25f;
    static const AttackDef kCrawlAttack;

    /// The contacts of one physics step.
    struct Contacts {
        bool ground = false, ceiling = false, left = false, right = false, any = false;
    };
    /// The crawling velocity for this step's and last step's contacts, or `current` when no
    /// rule holds.
    static tbVector3 CrawlVelocity(bool leftward, const Contacts& now, const Contacts& before,
                                   const tbVector3& current);

    RidizoZedoveFloorCrawl(tbEnv* env, const tbVector3& position, bool leftward);
    ~RidizoZedoveFloorCrawl() override;

    void Update(float dt) override;

    // CombatListener.
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    bool IsLeftward() const { return m_leftward; }
    bool IsCrawling() const { return m_crawling; }
    f32 GetStillTime() const { return m_stillTime; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_physics; }
    CombatCore& GetCombat() { return m_combat; }

private:
    Contacts ReadContacts() const;

    bool m_leftward = false;
    tbPhysicsCharacterBox2D* m_physics = nullptr;
    tbAnimComponent* m_anim = nullptr;
    CombatCore m_combat;
    tbVector3 m_lastPos;
    f32 m_stillTime = 0.0f;
    bool m_crawling = false;
    Contacts m_before;
};
