#pragma once

#include "combat/AttackData.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "framework/gkEnvCombatCore.h"

class AttackShape;
class CombatEnv;
class CombatListener;
class DefenseShape;
class gkAttackListener;
class tbActor;
class tbAnimComponent;
class tbComponentContainer;
class tbEnv;
struct AttackDef;

/// The combat component of everything that hits or can be hit: health, a protection time, a
/// short memory of the attacks that struck it, one defence shape and one or more attack shapes.
/// It finds no contacts itself: the screen's registry sweeps the shapes and calls into the
/// struck core, which asks and tells its owner through the owner's CombatListener.
class CombatCore : public gkEnvCombatCore {
public:
    static constexpr int32 kDamageTimeoutCount = 24;
    static constexpr int32 kDefaultDefenseBoxNameCount = 3;

    /// Hit-stop kinds: 2 lengthens the current frame, 7 leaves the animation alone, any other
    /// leaves exactly the stop's seconds in the current frame; a kind-1 stop yields to another
    /// kind begun in the same frame.
    enum HitStopKind : int32 {
        kHitStop_Weak = 1,
        kHitStop_Lengthen = 2,
        kHitStop_KeepAnimation = 7,
    };

    /// Tells whether a core was destroyed while the watch lived: a listener may delete any
    /// core, its own included, in the middle of a hit. A watch of no core counts as gone.
    class Watch {
    public:
        explicit Watch(CombatCore* core);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        bool IsGone() const { return m_core == nullptr; }

    private:
        friend class CombatCore;
        CombatCore* m_core;
        Watch* m_next = nullptr;
    };

    explicit CombatCore(CombatListener* listener);
    ~CombatCore() override;

    void Update(float dt) override;

    // gkEnvCombatCore.
    void SetVisible(bool visible) override { m_bVisible = visible; }
    void SetActive(bool active) override { m_bActive = active; }
    bool IsVisible() const { return m_bVisible; }
    bool IsActive() const { return m_bActive; }
    void SetScreenWrap(bool wraps) override { m_bWraps = wraps; }
    bool WrapsOnScreen() const { return m_bWraps; }

    // The hit flow's overridable steps; each forwards to the listener.
    virtual uint32 GetHitFlags(const AttackData& attack);
    virtual void PrepareHit(AttackData& attack);
    virtual bool CanBeHit(const AttackData& attack);
    virtual bool IsDead() const { return m_bDead; }
    virtual void ApplyHit(uint32 flags, AttackData& attack);

    // Set-up and shapes.
    /// Makes the shapes and the hit-effect listener when missing, joins the screen's registry,
    /// takes the animation, sets health and maximum health and then both masks.
    void Init(tbEnv* screen, tbAnimComponent* anim, f32 health, uint32 defenseMask, uint32 attackMask);
    /// Moves every shape into the registry of the container (none when it has none).
    void SetCombatEnv(tbComponentContainer* container);
    CombatEnv* GetCombatEnv() const { return m_pCombatEnv; }
    void SetAnimation(tbAnimComponent* anim);
    tbAnimComponent* GetAnimation() const { return m_pAnim; }
    /// A further attack shape, owned by this core, registered where the core is.
    AttackShape* AddAttackShape(uint32 mask);
    tbList& GetExtraAttackShapes() { return m_extraAttackShapes; }
    void SetAttackShapeCount(uint8 uAttackShapeCount);
    void SetDefenseShapeCount(uint8 uDefenseShapeCount);
    uint8 GetAttackShapeCount() const { return m_uAttackShapeCount; }
    uint8 GetDefenseShapeCount() const { return m_uDefenseShapeCount; }
    /// The node names read as attack boxes; a slot past the table gets no box.
    void SetAttackBoxNames(const char* const* names, uint8 count);
    /// The node name read for an attack box slot (null past the table).
    const char* GetAttackBoxName(int32 slot) const {
        return (m_pAttackBoxNames && slot >= 0 && slot < int32(m_uAttackBoxNameCount)) ? m_pAttackBoxNames[slot]
                                                                                       : nullptr;
    }
    void SetDefenseBoxNames(const char* const* names, uint8 count);
    template <size_t N>
    void SetAttackBoxNames(const char* const (&names)[N]) {
        SetAttackBoxNames(names, uint8(N));
    }
    template <size_t N>
    void SetDefenseBoxNames(const char* const (&names)[N]) {
        SetDefenseBoxNames(names, uint8(N));
    }
    /// The defence shape's list in the registry: false the per-frame sweep, true the sweep
    /// after the physics step.
    void SetManualDefense(bool manual);
    bool IsManualDefense() const { return m_bManualDefense; }

    // Masks; each does nothing (or answers 0) without its shape.
    void SetAttackMask(uint32 mask);
    void AddAttackMask(uint32 mask);
    void RemoveAttackMask(uint32 mask);
    void ClearAttackMask();
    uint32 GetAttackMask() const;
    void SetDefenseMask(uint32 mask);
    void AddDefenseMask(uint32 mask);
    void RemoveDefenseMask(uint32 mask);
    uint32 GetDefenseMask() const;
    void SetMasks(uint32 defenseMask, uint32 attackMask);
    void SetAttackEnabled(bool enabled);
    bool IsAttackEnabled() const;
    /// Both shapes' boxes turn with the animation's angle.
    void SetShapesRotate(bool rotate);
    void SetAttackClashes(bool clashes);
    AttackShape* GetAttackShape() const { return m_pAttackShape; }
    DefenseShape* GetDefenseShape() const { return m_pDefenseShape; }

    // The current attack.
    /// The attack shape takes the definition (a fresh id, the player index kept).
    void SetAttack(const AttackDef& def);
    AttackData& GetAttackData();
    const AttackData& GetAttackData() const;
    int32 GetAttackPlayerIndex() const;
    void SetAttackPlayerIndex(int32 index);
    /// The player of the attack's player index on the current gameplay screen; null for -1.
    tbActor* GetAttackPlayer() const;
    /// Turns the knockback toward the owner's facing and puts the origin at the animation.
    void FitAttackToFacing(AttackShape* shape);
    bool HasAttackLanded() const { return m_bAttackLanded; }
    void SetFollowFacing(bool follow) { m_bFollowFacing = follow; }
    void SetRoundUpDamage(bool roundUp) { m_bRoundUpDamage = roundUp; }
    void SetOwnerEntity(tbActor* owner) { m_pOwnerEntity = owner; }
    tbActor* GetOwnerEntity() const { return m_pOwnerEntity; }
    CombatListener* GetListener() const { return m_pListener; }

    // Health and state.
    f32 GetHealth() const { return m_fHealth; }
    void SetHealth(f32 health) { m_fHealth = health; }
    void SetHealthAndMax(f32 health) { m_fHealth = m_fMaxHealth = health; }
    void RefillHealth() { m_fHealth = m_fMaxHealth; }
    void ClampHealth();
    void AddHealth(f32 amount, bool clamp);
    void ReduceHealth(f32 amount, bool clamp);
    /// Health / maximum, 0 when the maximum is 0.
    f32 GetHealthFraction() const;
    f32 GetMaxHealth() const { return m_fMaxHealth; }
    void SetMaxHealth(f32 health) { m_fMaxHealth = health; }
    void SetDead(bool dead) { m_bDead = dead; }
    bool IsInvulnerable() const { return m_fInvulnerableTime > 0.0f; }
    f32 GetInvulnerableTime() const { return m_fInvulnerableTime; }
    /// A positive time tells the listener protection started.
    void SetInvulnerableTime(f32 seconds);
    void ClearInvulnerable();
    /// The protection countdown of Update alone.
    void UpdateInvulnerability(f32 dt);
    /// Protection for the stop's seconds and the animation held; false when refused.
    bool StartHitStop(tbAnimComponent* pHitStopAnim, f32 seconds, int32 kind);
    bool HasHitStopStarted() const { return m_bHitStopStarted; }
    int32 GetHitStopKind() const { return m_eHitStopKind; }
    uint8 GetLastHitSlot() const { return m_uLastHitBox; }
    uint8 GetLandedTargetBox() const { return m_uLandedTargetBox; }
    uint8 GetLandedAttackBox() const { return m_uLandedAttackBox; }
    bool IsLandedByExtraShape() const { return m_bLandedByExtraShape; }
    /// Every entry and the count, for an object handing its state to a replacement.
    void CopyDamageTimeouts(const CombatCore& other);
    uint8 GetDamageTimeoutCount() const { return m_uDamageTimeoutCount; }
    const AttackData::TimeoutEntry& GetDamageTimeoutEntry(int32 index) const { return m_rDamageTimeouts[index]; }
    bool HasDamageTimeout(int32 attackId) const;

    // Hit effects, forwarded to the hit-effect listener.
    void EnableHitSparks();
    void SetHitSparkMode(int32 mode);
    int32 GetHitSparkMode() const;
    gkAttackListener* GetAttackListener() const { return m_pAttackListener; }

    void NotifyDashTargeted(tbActor* dasher, int32 value);
    void NotifyBattleOver();

    // The hit flow, driven by the shapes.
    /// The flags the attack would get, without effect.
    uint32 TestHit(const AttackData& attack, uint8 box);
    /// The whole hit: timeouts, the owner's answer, the private copy and its application.
    uint32 ReceiveHit(const AttackData& attack, uint8 box);
    /// The attacker's side of a landed hit.
    void OnAttackLanded(CombatCore* target, const AttackData& attack, uint32 flags, uint8 targetBox, uint8 ownBox);
    void RegisterClash(CombatCore* other, const AttackData& otherAttack, uint32 flags);
    bool IsLethalHit(const AttackData& attack) const;
    /// Enters the entry for its seconds plus extra; with every entry in use the one closest to
    /// running out makes room. Public for the shields that absorb an attack for their owner.
    void AddDamageTimeout(const AttackData::TimeoutEntry& entry, f32 extraSeconds);

private:
    void RegisterShapes();
    void UnregisterShapes();

    bool m_bManualDefense = false;
    f32 m_fHealth = 1.0f;
    f32 m_fMaxHealth = 1.0f;
    bool m_bDead = false;
    bool m_bAttackLanded = false;
    f32 m_fInvulnerableTime = 0.0f;
    bool m_bFollowFacing = true;
    bool m_bRoundUpDamage = false;
    bool m_bHitStopStarted = false;
    bool m_bVisible = true;
    bool m_bActive = true;
    bool m_bWraps = true;
    int32 m_eHitStopKind = 0;
    uint8 m_uDefenseShapeCount = 1;
    uint8 m_uAttackShapeCount = 1;
    uint8 m_uLandedTargetBox = 0;
    uint8 m_uLastHitBox = 0;
    uint8 m_uLandedAttackBox = 0;
    bool m_bLandedByExtraShape = false;
    AttackData::TimeoutEntry m_rDamageTimeouts[kDamageTimeoutCount];
    uint8 m_uDamageTimeoutCount = 0;
    const char* const* m_pAttackBoxNames;
    uint8 m_uAttackBoxNameCount;
    const char* const* m_pDefenseBoxNames;
    uint8 m_uDefenseBoxNameCount;
    tbActor* m_pOwnerEntity = nullptr;
    CombatListener* m_pListener;
    AttackShape* m_pAttackShape = nullptr;
    DefenseShape* m_pDefenseShape = nullptr;
    CombatEnv* m_pCombatEnv = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    gkAttackListener* m_pAttackListener = nullptr;
    tbList m_extraAttackShapes;
    Watch* m_pWatches = nullptr;
};
