#pragma once

#include "combat/AttackDef.h"
#include "combat/AttackDefs.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// The beam a dark boomerang releases. In the story it crawls along floors and walls for a
/// second and ends at a ceiling; in the versus battle it flies straight through everything for
/// a third of a second. It fades in its last tenth of a second and is never hit.
class BoomerangBeam final : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 452;
    static constexpr const char* kBattleBundle = "battle/btDarkRirir.anb";
    static constexpr int32 kStoryBundleRecord = 109;
    static constexpr f32 kStoryLife = 1.0f, kBattleLife = 1.0f / 3.0f, kFadeTime = 0.1f;
    static constexpr AttackDef kStoryAttack = {1.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 1.0f, 0x1000, nullptr, 0.0f};
    // The shared default knock-back is a constant: the battle form never sees it unset.
    static constexpr AttackDef kBattleAttack = {
        1.0f, 8.0f, AttackDefs::kDefault.m_knockbackDir, 0, 2, 0.0f, 1.0f, 0x1000, nullptr, 0.0f};

    BoomerangBeam(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& velocity,
                  bool battle);
    ~BoomerangBeam() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnBattleOver() override;

    void GetVelocity(tbVector3* out) const;
    f32 GetLife() const { return m_life; }
    bool IsBattle() const { return m_battle; }
    const tbVector3& GetCrawlVelocity() const { return m_velocity; }
    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    void Crawl();

    tbAnimComponent* m_anim = nullptr;
    CombatCore m_combat;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    f32 m_life = kStoryLife;
    tbVector3 m_velocity;
    bool m_battle;
};
