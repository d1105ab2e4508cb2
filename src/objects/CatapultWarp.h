#pragma once

#include "app/tbTransitionKind.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A catapult with a basket, the link between the two catapult places of the world (the
/// village and the armorer's): a hero who steps into the basket is shaken, flung off the
/// screen and sent on to the other end of the route. Its variants are decor: the ambient one
/// of the versus arenas, the one beside a character, the broken one of the scholar's scene
/// and the one repaired after it. Scripted scenes fire it empty (Trigger).
class CatapultWarp : public tbActor, public tbStateListener, public CombatListener {
public:
    enum State : int32 { kState_Idle = 0, kState_Loading = 1, kState_Launch = 2, kState_Retract = 3 };
    enum Variant : int32 { kVariant_Normal = 0, kVariant_Broken = 1, kVariant_Repaired = 2 };
    /// Every one of these progress bits is needed before the catapult stands in the village
    /// or at the armorer's.
    static constexpr uint64 kRouteProgressBits = 0xBB;
    static constexpr uint32 kBasketCategory = kPhysCategory_Platform | kPhysCategory_NoClimb;
    static constexpr uint32 kFrameCategory = kPhysCategory_Platform, kFrameMask = kPhysCategory_Level;
    static constexpr uint32 kHeroCategory = kPhysCategory_Player;
    static constexpr f32 kShakeTime = 0.43333334f;
    static constexpr f32 kShakeMagnitude = 20.0f;
    static constexpr f32 kShakeScale = 0.04f;
    static constexpr f32 kLaunchTime = 1.2f;
    static constexpr f32 kDecorLowering = 0.3f;
    static constexpr f32 kBasketRaise = 2.5f;
    static constexpr int32 kFadeOut = kTransition_BoxOpen, kFadeIn = kTransition_BoxClose;

    /// The entity factory's form: the extents are the catapult's scale (a negative x mirrors it).
    CatapultWarp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~CatapultWarp() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// Nothing hurts a catapult.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;

    /// A scene fires the catapult empty; it retracts afterwards.
    void Trigger() { m_triggered = 1; }
    /// The scholar's repair: the broken catapult works again.
    void Repair();

    /// The game state a launch leads to from `state`, with the slot and session changes the
    /// route makes on the way (dialogue bits, the entry marker).
    static int32 ChooseDestination(int32 variant, int32 state);

    int32 GetState() const { return m_state.GetState(); }
    int32 GetVariant() const { return m_variant; }
    bool IsTriggered() const { return m_triggered != 0; }
    bool IsDecor() const { return m_character != 0 || m_battle != 0; }
    /// The catapult could not be made (no sprite): it removed itself at construction.
    bool IsAbsent() const { return m_pAnim == nullptr; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbPhysicsCharacterBox2D* GetBasket() const { return m_basket; }
    tbPhysicsCharacterBox2D* GetFrame() const { return m_frame; }
    const tbVector3& GetBasketPoint() const { return m_basketPoint; }
    /// The game state the launch asked for; -1 before it did.
    int32 GetRequestedState() const { return m_requestedState; }

private:
    /// Takes the catapult out of a level whose route is not open yet.
    void RemoveForRoute(int32 state);
    void CreateBodies(const tbVector3& position, const tbVector3& scale);
    /// Someone stands in the basket.
    bool IsLoaded() const;
    void SetBasketFilter(uint32 category, uint32 mask);
    void LoadPlayers();
    void LaunchPlayers();
    void Launch();
    bool TakesPlayers() const { return !m_triggered && !m_character && !m_battle; }

    int32 m_variant = kVariant_Normal;
    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsCharacterBox2D* m_basket = nullptr;
    tbPhysicsCharacterBox2D* m_frame = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbCameraShakeRandom m_shake;
    tbVector3 m_anchor;
    tbVector3 m_basketPoint;
    uint8 m_triggered = 0;
    uint8 m_character = 0;
    uint8 m_battle = 0;
    f32 m_shakeTime = kShakeTime;
    int32 m_requestedState = -1;
};
