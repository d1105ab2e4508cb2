#include "combat/CombatCore.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackShape.h"
#include "combat/CombatEnv.h"
#include "combat/CombatFlags.h"
#include "combat/CombatListener.h"
#include "combat/DefenseShape.h"
#include "combat/gkAttackListener.h"
#include "core/tbAssert.h"
#include "framework/PlayerUtil.h"
#include "world/tbEnv.h"

namespace {

const char* const kAttackBoxNames[CombatShape::kCombatShapeCount] = {
    "attack_collision", "attack_collision2", "attack_collision3", "attack_collision4", "attack_collision5"};
const char* const kDefenseBoxNames[CombatCore::kDefaultDefenseBoxNameCount] = {
    "defense_collision", "defense_collision2", "defense_collision3"};

const char* NameAt(const char* const* names, uint8 count, int32 slot) {
    return (names && slot < int32(count)) ? names[slot] : nullptr;
}

}  // namespace

// --- Watch ---------------------------------------------------------------------------------------

CombatCore::Watch::Watch(CombatCore* core) : m_core(core) {
    if (!core) return;
    m_next = core->m_pWatches;
    core->m_pWatches = this;
}

CombatCore::Watch::~Watch() {
    if (!m_core) return;
    for (Watch** link = &m_core->m_pWatches; *link; link = &(*link)->m_next) {
        if (*link != this) continue;
        *link = m_next;
        return;
    }
}

// --- Set-up --------------------------------------------------------------------------------------

CombatCore::CombatCore(CombatListener* listener)
    : m_pAttackBoxNames(kAttackBoxNames), m_uAttackBoxNameCount(uint8(TB_ARRAY_SIZE(kAttackBoxNames))),
      m_pDefenseBoxNames(kDefenseBoxNames), m_uDefenseBoxNameCount(uint8(TB_ARRAY_SIZE(kDefenseBoxNames))),
      m_pListener(listener) {}

CombatCore::~CombatCore() {
    for (Watch* watch = m_pWatches; watch; watch = watch->m_next) watch->m_core = nullptr;
    m_pWatches = nullptr;
    delete m_pAttackListener;
    m_pAttackListener = nullptr;
    // Deleting a shape unlinks it from the registry.
    delete m_pDefenseShape;
    m_pDefenseShape = nullptr;
    delete m_pAttackShape;
    m_pAttackShape = nullptr;
    while (tbListNode* node = m_extraAttackShapes.GetHead()) delete node->Get<AttackShape>();
}

void CombatCore::Init(tbEnv* screen, tbAnimComponent* anim, f32 health, uint32 defenseMask, uint32 attackMask) {
    if (!m_pAttackShape) m_pAttackShape = new AttackShape(this, nullptr);
    if (!m_pDefenseShape) m_pDefenseShape = new DefenseShape(this, nullptr);
    if (screen) SetCombatEnv(screen);
    if (anim) SetAnimation(anim);
    if (!m_pAttackListener) m_pAttackListener = new gkAttackListener(screen, anim);
    m_fHealth = m_fMaxHealth = health;
    SetDefenseMask(defenseMask);
    SetAttackMask(attackMask);
}

void CombatCore::RegisterShapes() {
    if (!m_pCombatEnv) return;
    if (m_pDefenseShape) m_pCombatEnv->RegisterDefenseShape(m_pDefenseShape, m_bManualDefense);
    if (m_pAttackShape) m_pCombatEnv->RegisterAttackShape(m_pAttackShape);
    m_extraAttackShapes.ForEach<AttackShape>([this](AttackShape* shape) { m_pCombatEnv->RegisterAttackShape(shape); });
}

void CombatCore::UnregisterShapes() {
    if (!m_pCombatEnv) return;
    if (m_pDefenseShape) m_pCombatEnv->UnregisterDefenseShape(m_pDefenseShape, m_bManualDefense);
    if (m_pAttackShape) m_pCombatEnv->UnregisterAttackShape(m_pAttackShape);
    m_extraAttackShapes.ForEach<AttackShape>(
        [this](AttackShape* shape) { m_pCombatEnv->UnregisterAttackShape(shape); });
}

void CombatCore::SetCombatEnv(tbComponentContainer* container) {
    CombatEnv* env =
        container ? static_cast<CombatEnv*>(container->FindComponent(CombatEnv::GetStaticTypeId())) : nullptr;
    if (env == m_pCombatEnv) return;
    UnregisterShapes();
    m_pCombatEnv = env;
    RegisterShapes();
}

void CombatCore::SetManualDefense(bool manual) {
    if (manual == m_bManualDefense) return;
    if (m_pCombatEnv && m_pDefenseShape) m_pCombatEnv->UnregisterDefenseShape(m_pDefenseShape, m_bManualDefense);
    m_bManualDefense = manual;
    if (m_pCombatEnv && m_pDefenseShape) m_pCombatEnv->RegisterDefenseShape(m_pDefenseShape, m_bManualDefense);
}

void CombatCore::SetAnimation(tbAnimComponent* anim) {
    m_pAnim = anim;
    if (m_pAttackShape) m_pAttackShape->SetAnimation(anim);
    if (m_pDefenseShape) m_pDefenseShape->SetAnimation(anim);
}

AttackShape* CombatCore::AddAttackShape(uint32 mask) {
    AttackShape* shape = new AttackShape(this, m_pAnim);
    shape->SetMask(mask);
    m_extraAttackShapes.PushBack(&shape->GetExtraNode());
    if (m_pCombatEnv) m_pCombatEnv->RegisterAttackShape(shape);
    return shape;
}

void CombatCore::SetAttackShapeCount(uint8 uAttackShapeCount) {
    TB_ASSERT(uAttackShapeCount <= CombatShape::kCombatShapeCount);
    if (uAttackShapeCount > CombatShape::kCombatShapeCount) uAttackShapeCount = CombatShape::kCombatShapeCount;
    if (uAttackShapeCount < m_uAttackShapeCount && m_pAttackShape) {
        for (int32 slot = uAttackShapeCount; slot < m_uAttackShapeCount; ++slot) m_pAttackShape->DeleteBox(slot);
    }
    m_uAttackShapeCount = uAttackShapeCount;
}

void CombatCore::SetDefenseShapeCount(uint8 uDefenseShapeCount) {
    TB_ASSERT(uDefenseShapeCount <= CombatShape::kCombatShapeCount);
    if (uDefenseShapeCount > CombatShape::kCombatShapeCount) uDefenseShapeCount = CombatShape::kCombatShapeCount;
    m_uDefenseShapeCount = uDefenseShapeCount;
}

void CombatCore::SetAttackBoxNames(const char* const* names, uint8 count) {
    m_pAttackBoxNames = names;
    m_uAttackBoxNameCount = names ? count : 0;
    if (m_pAttackShape) m_pAttackShape->RequestRefresh(true);
}

void CombatCore::SetDefenseBoxNames(const char* const* names, uint8 count) {
    m_pDefenseBoxNames = names;
    m_uDefenseBoxNameCount = names ? count : 0;
    if (m_pDefenseShape) m_pDefenseShape->RequestRefresh(true);
}

// --- Masks ---------------------------------------------------------------------------------------

void CombatCore::SetAttackMask(uint32 mask) {
    if (m_pAttackShape) m_pAttackShape->SetMask(mask);
}
void CombatCore::AddAttackMask(uint32 mask) {
    if (m_pAttackShape) m_pAttackShape->SetMask(m_pAttackShape->GetMask() | mask);
}
void CombatCore::RemoveAttackMask(uint32 mask) {
    if (m_pAttackShape) m_pAttackShape->SetMask(m_pAttackShape->GetMask() & ~mask);
}
void CombatCore::ClearAttackMask() { SetAttackMask(0); }
uint32 CombatCore::GetAttackMask() const { return m_pAttackShape ? m_pAttackShape->GetMask() : 0; }
void CombatCore::SetDefenseMask(uint32 mask) {
    if (m_pDefenseShape) m_pDefenseShape->SetMask(mask);
}
void CombatCore::AddDefenseMask(uint32 mask) {
    if (m_pDefenseShape) m_pDefenseShape->SetMask(m_pDefenseShape->GetMask() | mask);
}
void CombatCore::RemoveDefenseMask(uint32 mask) {
    if (m_pDefenseShape) m_pDefenseShape->SetMask(m_pDefenseShape->GetMask() & ~mask);
}
uint32 CombatCore::GetDefenseMask() const { return m_pDefenseShape ? m_pDefenseShape->GetMask() : 0; }
void CombatCore::SetMasks(uint32 defenseMask, uint32 attackMask) {
    SetDefenseMask(defenseMask);
    SetAttackMask(attackMask);
}

void CombatCore::SetAttackEnabled(bool enabled) {
    if (m_pAttackShape) m_pAttackShape->SetEnabled(enabled);
}
bool CombatCore::IsAttackEnabled() const { return m_pAttackShape && m_pAttackShape->IsEnabled(); }

void CombatCore::SetShapesRotate(bool rotate) {
    if (m_pAttackShape) m_pAttackShape->SetRotate(rotate);
    if (m_pDefenseShape) m_pDefenseShape->SetRotate(rotate);
}

void CombatCore::SetAttackClashes(bool clashes) {
    if (m_pAttackShape) m_pAttackShape->SetCanClash(clashes);
}

// --- The current attack --------------------------------------------------------------------------

void CombatCore::SetAttack(const AttackDef& def) {
    if (!m_pAttackShape) return;
    m_pAttackShape->SetAttackData(def);
    FitAttackToFacing(m_pAttackShape);
    m_bAttackLanded = false;
}

AttackData& CombatCore::GetAttackData() {
    TB_ASSERT(m_pAttackShape);
    return m_pAttackShape->GetAttackData();
}

const AttackData& CombatCore::GetAttackData() const {
    TB_ASSERT(m_pAttackShape);
    return m_pAttackShape->GetAttackData();
}

int32 CombatCore::GetAttackPlayerIndex() const { return GetAttackData().GetPlayerIndex(); }

void CombatCore::SetAttackPlayerIndex(int32 index) { GetAttackData().SetPlayerIndex(index); }

tbActor* CombatCore::GetAttackPlayer() const {
    const int32 index = GetAttackPlayerIndex();
    return index < 0 ? nullptr : PlayerUtil::GetPlayerEntity(index);
}

void CombatCore::FitAttackToFacing(AttackShape* shape) {
    if (!shape || !m_pAnim) return;
    AttackData& data = shape->GetAttackData();
    const tbTransformComponent* followed = m_pAnim->GetFollowTarget();
    if (m_bFollowFacing && followed) {
        const f32 x = data.GetKnockbackDir().x;
        const f32 scale = followed->GetScale().x;
        if ((x < 0.0f && scale > 0.0f) || (x > 0.0f && scale < 0.0f)) data.FlipKnockbackX();
    }
    data.SetOrigin(m_pAnim->GetPosition());
}

// --- Health and state ----------------------------------------------------------------------------

void CombatCore::ClampHealth() {
    if (m_fHealth > m_fMaxHealth) m_fHealth = m_fMaxHealth;
}

void CombatCore::AddHealth(f32 amount, bool clamp) {
    m_fHealth += amount;
    if (clamp) ClampHealth();
}

void CombatCore::ReduceHealth(f32 amount, bool clamp) {
    m_fHealth -= amount;
    if (clamp && m_fHealth < 0.0f) m_fHealth = 0.0f;
}

f32 CombatCore::GetHealthFraction() const { return m_fMaxHealth == 0.0f ? 0.0f : m_fHealth / m_fMaxHealth; }

void CombatCore::SetInvulnerableTime(f32 seconds) {
    m_fInvulnerableTime = seconds;
    if (seconds > 0.0f && m_pListener) m_pListener->OnInvulnerableStart();
}

void CombatCore::ClearInvulnerable() {
    const bool running = m_fInvulnerableTime > 0.0f;
    m_fInvulnerableTime = 0.0f;
    if (running && m_pListener) m_pListener->OnInvulnerableEnd();
}

void CombatCore::UpdateInvulnerability(f32 dt) {
    if (m_fInvulnerableTime <= 0.0f) return;
    m_fInvulnerableTime -= dt;
    if (m_fInvulnerableTime <= 0.0f && m_pListener) {
        m_fInvulnerableTime = 0.0f;
        m_pListener->OnInvulnerableEnd();
    }
}

bool CombatCore::StartHitStop(tbAnimComponent* pHitStopAnim, f32 seconds, int32 kind) {
    if (m_bHitStopStarted && m_eHitStopKind != kHitStop_Weak && kind == kHitStop_Weak) return false;
    m_fInvulnerableTime = seconds;
    m_eHitStopKind = kind;
    m_bHitStopStarted = true;
    TB_ASSERT(pHitStopAnim);
    if (pHitStopAnim) {
        if (kind == kHitStop_Lengthen) {
            pHitStopAnim->RewindFrameTime(seconds);
        } else if (kind != kHitStop_KeepAnimation) {
            pHitStopAnim->SetFrameTimeLeft(seconds);
        }
    }
    if (m_pListener && seconds > 0.0f) m_pListener->OnInvulnerableStart();
    return true;
}

void CombatCore::CopyDamageTimeouts(const CombatCore& other) {
    for (int32 i = 0; i < kDamageTimeoutCount; ++i) m_rDamageTimeouts[i] = other.m_rDamageTimeouts[i];
    m_uDamageTimeoutCount = other.m_uDamageTimeoutCount;
}

bool CombatCore::HasDamageTimeout(int32 attackId) const {
    for (int32 i = 0; i < m_uDamageTimeoutCount; ++i) {
        if (m_rDamageTimeouts[i].m_id == attackId) return true;
    }
    return false;
}

void CombatCore::EnableHitSparks() {
    if (m_pAttackListener) m_pAttackListener->SetSparksOnDamage(true);
}

void CombatCore::SetHitSparkMode(int32 mode) {
    if (m_pAttackListener) m_pAttackListener->SetSparkMode(mode);
}

int32 CombatCore::GetHitSparkMode() const { return m_pAttackListener ? m_pAttackListener->GetSparkMode() : 0; }

void CombatCore::NotifyDashTargeted(tbActor* dasher, int32 value) {
    if (m_pListener) m_pListener->OnDashTargeted(dasher, value);
}

void CombatCore::NotifyBattleOver() {
    if (m_pListener) m_pListener->OnBattleOver();
}

// --- Per-frame update ----------------------------------------------------------------------------

void CombatCore::Update(float dt) {
    m_bHitStopStarted = false;
    for (int32 i = 0; i < m_uDamageTimeoutCount;) {
        m_rDamageTimeouts[i].m_seconds -= dt;
        if (m_rDamageTimeouts[i].m_seconds <= 0.0f) {
            m_rDamageTimeouts[i] = m_rDamageTimeouts[--m_uDamageTimeoutCount];
            m_rDamageTimeouts[m_uDamageTimeoutCount] = AttackData::TimeoutEntry();
        } else {
            ++i;
        }
    }
    UpdateInvulnerability(dt);
    if (m_pDefenseShape && m_pDefenseShape->Update(dt)) {
        for (int32 i = 0; i < m_uDefenseShapeCount; ++i) {
            m_pDefenseShape->RefreshBox(NameAt(m_pDefenseBoxNames, m_uDefenseBoxNameCount, i), i);
        }
    }
    if (m_pAttackShape) {
        if (m_pAttackShape->Update(dt)) {
            for (int32 i = 0; i < m_uAttackShapeCount; ++i) {
                m_pAttackShape->RefreshBox(NameAt(m_pAttackBoxNames, m_uAttackBoxNameCount, i), i);
            }
        }
        FitAttackToFacing(m_pAttackShape);
    }
    m_extraAttackShapes.ForEach<AttackShape>([this](AttackShape* shape) { FitAttackToFacing(shape); });
}

// --- The hit flow --------------------------------------------------------------------------------

uint32 CombatCore::GetHitFlags(const AttackData& attack) { return m_pListener ? m_pListener->GetHitFlags(attack) : 0; }

void CombatCore::PrepareHit(AttackData& attack) {
    if (m_bRoundUpDamage && attack.GetDamage() > 0.0f && attack.GetDamage() < 1.0f) attack.SetDamage(1.0f);
    if (m_pListener) m_pListener->PrepareHit(attack);
}

bool CombatCore::CanBeHit(const AttackData& attack) { return m_pListener ? m_pListener->CanBeHit(attack) : true; }

uint32 CombatCore::TestHit(const AttackData& attack, uint8 box) {
    m_uLastHitBox = box;
    if (HasDamageTimeout(attack.GetId())) return 0;
    return GetHitFlags(attack);
}

uint32 CombatCore::ReceiveHit(const AttackData& attack, uint8 box) {
    m_uLastHitBox = box;
    if (HasDamageTimeout(attack.GetId())) return 0;
    uint32 flags = GetHitFlags(attack);
    if (flags == 0) return 0;
    const bool timeoutExempt = (flags & kHitFlag_NoTimeout) && !(flags & kHitFlag_Damage);
    if (!timeoutExempt) {
        AddDamageTimeout(attack.GetTimeoutEntry(), m_pListener ? m_pListener->GetDamageTimeout(flags, attack) : 0.0f);
    }
    AttackData copy(attack);
    PrepareHit(copy);
    if ((flags & kHitFlag_Damage) && IsLethalHit(copy)) flags |= kHitFlag_Lethal;
    ApplyHit(flags, copy);
    return flags;
}

bool CombatCore::IsLethalHit(const AttackData& attack) const {
    const f32 damage = attack.GetDamage();
    return damage > 0.0f && damage >= m_fHealth && !attack.HasFlags(kAttackFlag_CannotKill);
}

void CombatCore::ApplyHit(uint32 flags, AttackData& attack) {
    // An owner may delete itself in its reaction; the flow ends there.
    Watch self(this);
    if (flags & kHitFlag_Damage) {
        m_fInvulnerableTime = attack.GetInvulnerableTime();
        const f32 before = m_fHealth;
        if (IsLethalHit(attack)) {
            m_fHealth = 0.0f;
            attack.SetDamageDealt(before - m_fHealth);
            if (m_pListener) m_pListener->OnKilled(attack);
        } else {
            if (attack.HasFlags(kAttackFlag_CannotKill)) {
                m_fHealth = 1.0f;
            } else {
                m_fHealth -= attack.GetDamage();
                if (m_fHealth < 0.0f) m_fHealth = 0.0f;
            }
            attack.SetDamageDealt(before - m_fHealth);
            if (m_pListener) m_pListener->OnDamaged(attack);
        }
        if (self.IsGone()) return;
    }
    if (flags & kHitFlag_Special) {
        if (m_pListener) m_pListener->OnSpecialHit(attack);
        if (self.IsGone()) return;
    }
    if (flags & kHitFlag_Protection) {
        const f32 old = m_fInvulnerableTime;
        m_fInvulnerableTime = attack.GetInvulnerableTime();
        if (old > 0.0f && m_fInvulnerableTime <= 0.0f && m_pListener) m_pListener->OnInvulnerableEnd();
        if (self.IsGone()) return;
        if (m_pListener) m_pListener->OnInvulnerabilityHit(attack);
        if (self.IsGone()) return;
    }
    if (m_pAttackListener) m_pAttackListener->OnHit(flags, attack);
}

void CombatCore::OnAttackLanded(CombatCore* target, const AttackData& attack, uint32 flags, uint8 targetBox,
                                uint8 ownBox) {
    if (!(flags & (kHitFlag_NoAttackerProtection | kHitFlag_Special))) {
        const f32 protection = attack.GetInvulnerableTime();
        if (protection != 0.0f) {
            m_fInvulnerableTime = protection;
        } else if (!IsInvulnerable()) {
            m_fInvulnerableTime = 0.0f;
        }
    }
    Watch self(this);
    if (m_pListener) {
        m_uLandedAttackBox = ownBox;
        m_bLandedByExtraShape = attack.GetSourceShape() != m_pAttackShape;
        m_pListener->OnAttackLanded(target, flags);
        if (self.IsGone()) return;
    }
    if (!(flags & kHitFlag_Special)) {
        m_bAttackLanded = true;
        m_uLandedTargetBox = targetBox;
    }
}

void CombatCore::RegisterClash(CombatCore* other, const AttackData& otherAttack, uint32 flags) {
    if (HasDamageTimeout(otherAttack.GetId())) return;
    AddDamageTimeout(otherAttack.GetTimeoutEntry(),
                     m_pListener ? m_pListener->GetDamageTimeout(flags, otherAttack) : 0.0f);
    if (m_pListener) m_pListener->OnAttackRegistered(other, flags);
}

void CombatCore::AddDamageTimeout(const AttackData::TimeoutEntry& entry, f32 extraSeconds) {
    AttackData::TimeoutEntry stored = entry;
    stored.m_seconds = entry.m_seconds + extraSeconds;
    if (m_uDamageTimeoutCount < kDamageTimeoutCount) {
        m_rDamageTimeouts[m_uDamageTimeoutCount++] = stored;
        return;
    }
    uint8 uShortestIndex = 0;
    for (uint8 i = 1; i < kDamageTimeoutCount; ++i) {
        if (m_rDamageTimeouts[i].m_seconds < m_rDamageTimeouts[uShortestIndex].m_seconds) uShortestIndex = i;
    }
    TB_ASSERT(uShortestIndex < TB_ARRAY_SIZE(m_rDamageTimeouts));
    m_rDamageTimeouts[uShortestIndex] = stored;
}
