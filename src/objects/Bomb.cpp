#include "objects/Bomb.h"

#include <cmath>
#include <initializer_list>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/BGFlash.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "effects/ParticlePresets.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/CrushDetector.h"
#include "player/WindReceiver.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

int32 Bomb::s_bigFuseSoundCount = 0;

namespace {

constexpr const char* kPlainBundle = "objects/bomb.anb";
constexpr const char* kBigBundle = "battle/pickupBigBomb.anb";
constexpr const char* kBasketBundle = "battle/pickupBombBasketBomb.anb";

constexpr uint32 kBombPriority = 5;
constexpr f32 kRestDepth = 0.75f;
constexpr f32 kWaitingDepth = 3.5f;
constexpr f32 kHeldDepth = -4.4f;
constexpr f32 kBasketDepth = 1.5f;
constexpr uint32 kBattleWindMask = 12;
constexpr uint32 kHazardAttackMask = 2;
constexpr uint32 kHazardDefenseMask = 3;
constexpr f32 kHazardFall = -20.0f;
constexpr f32 kBombPopUpSpeed = 32.0f;

constexpr f32 kLitGrace = 0.4f;
constexpr f32 kIdleGrace = 0.5f;
constexpr int32 kBattleStateOver = 4;
constexpr uint32 kFromPlayerFlag = 0x100000;
constexpr uint64 kBodyContactFlag = 0x2;

constexpr f32 kCeilingPush = -4.0f;
constexpr uint32 kFighterTop = kPhysCategory_Goo;
constexpr uint32 kBattleSolid = kPhysCategory_Kill;
constexpr uint32 kBattleCrusher = kPhysCategory_GooRider;
constexpr f32 kBounceRise = 1.0f;
constexpr f32 kBounceMin = 30.0f, kBounceMax = 40.0f;
constexpr f32 kLightFallCap = -26.0f;

constexpr f32 kFuseVolume = 0.65f;
constexpr f32 kFusePitch = 0.05f;
constexpr f32 kWarnVolume = 0.8f;
constexpr f32 kBigWarnTime = 3.9f;
constexpr f32 kBigTickTime = 4.7f;
constexpr f32 kBigFastSpeed = 2.0f;
constexpr f32 kBattleCullTime = 1.0f;
constexpr f32 kBombBelowViewMargin = 2.0f;
constexpr f32 kBombEdgeMargin = -1.0f;

constexpr f32 kBubbleLife = 2.0f;
constexpr f32 kBubbleScale = 1.1f;
constexpr uint32 kBombFollowAll = 15;
constexpr f32 kFizzleTime = 0.3667f;
constexpr f32 kFizzleShake = 0.2f;

constexpr f32 kBigShake = 16.0f, kBigShakeTime = 0.6f;
constexpr f32 kBattleShake = 7.0f, kBattleShakeTime = 0.4f;
constexpr f32 kHazardShakeTime = 0.15f;
constexpr f32 kBombShakeTime = 0.5f;
constexpr f32 kFlashTime = 0.5f;
constexpr int32 kBigExplosionType = 19;
constexpr int32 kBattleExplosionType = 1;
constexpr f32 kBattleSpreadX = 2.4f, kBattleSpreadY = 1.6f;
constexpr int32 kLevelExplosionType = 0;
constexpr int32 kBombPoofEffect = 0;
constexpr f32 kPoofDelayMax = 0.1f;

bool IsOneOf(int32 type, std::initializer_list<int32> types) {
    for (int32 t : types) {
        if (type == t) return true;
    }
    return false;
}

f32 BombSign(f32 x) { return x < 0.0f ? -1.0f : (x > 0.0f ? 1.0f : 0.0f); }

}  // namespace

Bomb::Bomb(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool lit, int32 playerIndex, int32 kind)
    : tbActor(env, spawnPoint), m_kind(kind), m_state(this) {
    m_phase = tbRandom::Range(0.0f, 2.0f);
    AddComponent(&m_state, false);
    const bool startLit = lit || (spawnPoint && (spawnPoint->HasProperty("LIT") || spawnPoint->GetOwner()));
    m_state.SetState(startLit ? kState_Lit : kState_Idle);

    const tbVector3 offset(0.0f, -kHalfSize, kRestDepth);
    if (kind == kKind_Big) {
        m_pAnim = LevelObjectUtil::AddSprite(this, kBigBundle, offset);
        m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    } else if (kind == kKind_Basket) {
        m_pAnim = LevelObjectUtil::AddSprite(this, kBasketBundle, offset);
        m_pAnim->PlaySequence("Idle", -1, 1.0f, false);
        m_state.SetState(kState_Basket);
        DebrisEffect::SpawnBurst(env, position);
    } else {
        m_pAnim = LevelObjectUtil::AddSprite(this, kPlainBundle, offset);
        m_pAnim->PlaySequence("Idle", -1, 1.0f, false);
    }

    tbVector3 at = position;
    if (spawnPoint) at.x += kHalfSize;
    m_pBody = LevelObjectUtil::AttachCharacter(this, at, tbVector3(kHalfSize, kHalfSize, 1.0f), kBombPriority);
    const bool battle = IsBattle();
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetCollisionFilter(0, kBodyMask);
        m_pBody->m_acceleration.y = kind == kKind_Light ? kLightGravity : kGravity;
        m_pBody->SetContactListener(this);
    }

    m_wind = new WindReceiver();
    m_wind->SetTarget(m_pBody, kHalfSize, kHalfSize, 1.0f);
    if (battle) m_wind->m_categoryMask = kBattleWindMask;
    AddComponent(m_wind, true);
    if (battle && m_pBody) {
        m_crush = new CrushDetector(env, m_pBody);
        AddComponent(m_crush, true);
    }

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, kDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->SetAttackPlayerIndex(playerIndex);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_flash = new BGFlash();
    AddComponent(m_flash, true);
    SetTypeKey(kTypeKey);
}

Bomb::~Bomb() {
    // A bomb removed while lit (below the view, with its screen) never leaves its state: the
    // shared fuse sounds would run on for good.
    StopFuseSounds();
    RemoveComponent(&m_state);
}

bool Bomb::IsBattle() const { return LevelObjectUtil::IsBattleScreen(GetEnv()); }

bool Bomb::IsOnGround() const { return m_pBody && m_pBody->IsOnGround(); }

tbVector3 Bomb::GetVelocity() const { return m_pBody ? m_pBody->GetVelocity() : tbVector3(); }

void Bomb::SetVelocity(const tbVector3& velocity) {
    if (m_pBody) m_pBody->SetVelocity(velocity);
}

void Bomb::SetGravity(f32 gravity) {
    if (m_pBody) m_pBody->m_acceleration.y = gravity;
}

void Bomb::SetAnimDepth(f32 z) {
    const tbVector3& o = m_pAnim->GetOffset();
    m_pAnim->SetOffset(tbVector3(o.x, o.y, z));
}

void Bomb::Stop() {
    if (!m_pBody) return;
    m_pBody->SetVelocity(tbVector3());
    m_pBody->m_acceleration = tbVector3();
}

// --- Operations for creators ---------------------------------------------------------------------

void Bomb::SetOwner(const tbActorRef& thrower, f32 value, const tbVector3& point) {
    m_owner.Assign(thrower);
    m_ownerValue = value;
    m_ownerPoint = point;
    m_thrown = 1;
}

void Bomb::Throw(f32 vx, f32 vy, f32 vz) {
    m_throwVelocity = tbVector3(vx, vy, vz);
    SetVelocity(m_throwVelocity);
    m_thrown = 1;
}

void Bomb::Place(f32 delay) {
    SetVelocity(tbVector3());
    m_state.SetState(kState_Resting);
    m_fuseDelay = delay;
}

void Bomb::MakeHazard() {
    m_fuseLoops = kHazardFuseLoops;
    SetVelocity(tbVector3(GetVelocity().x, kHazardFall, 0.0f));
    m_hazard = 1;
    SetCullMode(kCull_Never);
    m_combat->SetMasks(kHazardDefenseMask, kHazardAttackMask);
}

void Bomb::Detonate() {
    if (m_state.GetState() != kState_Exploding) m_state.SetState(kState_Exploding);
    m_armed = 0;
}

void Bomb::UpdateFuse() {
    // A bomb made this frame is already in the state it asked for.
    const int32 state = m_state.IsStatePending() ? m_state.GetPendingState() : m_state.GetState();
    if (state == kState_Exploding || state == kState_Bubble) return;
    // A basket bomb's fuse is a single step; a lit one loses a loop of its fuse.
    if (state == kState_Basket || m_fuseLoops <= 1 || (state == kState_Lit && IsFuseDone())) {
        m_state.SetState(kState_Exploding);
        return;
    }
    --m_fuseLoops;
}

void Bomb::Activate() {
    m_state.SetState(kState_Held);
    m_armed = 1;
    if (m_pAnim) m_pAnim->SetVisible(true);
}

void Bomb::PopUp() {
    m_popTimer = kPopTime;
    SetGravity(kGravity);
    if (m_pBody) m_pBody->SetCollisionFilter(0, kBodyMask);
    m_combat->SetMasks(kDefenseMask, 0);
    m_throwVelocity = tbVector3(0.0f, kBombPopUpSpeed, 0.0f);
    SetVelocity(m_throwVelocity);
    m_thrown = 1;
    m_pAnim->SetOffset(tbVector3(0.0f, -kHalfSize, m_pAnim->GetOffset().z));
    m_state.SetState(kState_Lit);
}

void Bomb::EncaseInBubble() {
    m_bubble = ParticlePresets::Create(GetEnv(), ParticlePresets::kPreset_Bubble);
    if (m_bubble) {
        m_bubble->SetFollowTarget(&GetTransform(), kBombFollowAll);
        const f32 half = ParticlePresets::kSoapBubbleHalf * kBubbleScale;
        ParticlePresets::SetSpawnExtents(m_bubble, half, half, 0.0f);
        // The bubble bursts with the bomb: its bubbles go with it rather than hang in the air.
        m_bubble->SetKillWhenDetached(true);
        m_bubble->SetEmitting(true);
        AddComponent(m_bubble, true);
    }
    m_pAnim->SetVisible(false);
    m_state.SetState(kState_Bubble);
}

bool Bomb::IsDangerous() const {
    switch (m_state.GetState()) {
        case kState_Held:
        case kState_Exploding:
        case kState_Bubble:
        case kState_Fizzling: return false;
        case kState_Basket: return m_thrown != 0;
        default: return true;
    }
}

f32 Bomb::GetFuseSeconds() const {
    if (!m_pAnim->IsPlaying("lit")) return kMissingFuseSeconds;
    const int32 frames = m_pAnim->GetFrameCount();
    if (frames <= 0) return kMissingFuseSeconds;
    f32 lap = 0.0f;
    for (int32 i = 0; i < frames; ++i) lap += m_pAnim->GetFrameDuration(i);
    return lap * f32(m_pAnim->GetLoopsRemaining());
}

void Bomb::Explode() {
    const tbVector3 at = GetPosition();
    tbEnv* env = GetEnv();
    auto poof = [env](const tbVector3& point) {
        auto* effect = new AnimEffect(env, point, kBombPoofEffect, 0);
        effect->SetDelay(tbRandom::Range(0.0f, kPoofDelayMax));
        effect->Update(0.0f);
        env->AddActor(effect);
    };
    if (IsBig()) {
        for (int32 i = 0; i < 3; ++i) {
            for (int32 j = 0; j < 3; ++j) {
                poof(at + tbVector3(f32(i - 1) * 2.4f + tbRandom::Range(-0.5f, 0.5f),
                                    f32(j - 1) * 1.6f + tbRandom::Range(-0.5f, 0.5f), 0.0f));
            }
        }
    } else if (IsBattle()) {
        for (f32 sx : {-0.8f, 0.8f}) {
            for (f32 sy : {-0.8f, 0.8f}) {
                poof(at + tbVector3(sx + tbRandom::Range(-0.4f, 0.4f), sy + tbRandom::Range(-0.4f, 0.4f), 0.0f));
            }
        }
    } else {
        DebrisEffect::SpawnBurst(env, at + tbVector3(0.0f, m_pAnim->GetOffset().y * 0.5f, 0.0f));
    }
    SetFlag(kFlag_DestroyPending);
}

// --- Fuse sounds ---------------------------------------------------------------------------------

void Bomb::StartFuseSounds() {
    if (m_fuseSoundsOn) return;
    m_fuseSoundsOn = 1;
    ++s_bigFuseSoundCount;
    LevelObjectUtil::PlaySound(m_sound, kSound_BigFuse, kFuseVolume, kFusePitch);
    LevelObjectUtil::PlaySound(m_sound, kSound_BigFuse2, kFuseVolume, kFusePitch);
}

void Bomb::StopFuseSounds() {
    if (!m_fuseSoundsOn) return;
    m_fuseSoundsOn = 0;
    if (s_bigFuseSoundCount > 0) --s_bigFuseSoundCount;
    if (s_bigFuseSoundCount == 0) {
        LevelObjectUtil::StopSceneSound(kSound_BigFuse, true);
        LevelObjectUtil::StopSceneSound(kSound_BigFuse2, true);
    }
}

// --- Combat --------------------------------------------------------------------------------------

uint32 Bomb::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    const int32 type = attack.GetType();
    const bool battle = IsBattle();
    if (m_popTimer > 0.0f || state == kState_Resting) return 0;
    if (type == 1 && attack.HasFlags(kFromPlayerFlag)) return 1;
    if (type == 1 && battle && attack.IsFromPlayer()) return 1;
    const f32 t = m_state.GetTimeInState();
    if ((state == kState_Lit && m_state.GetPreviousState() == -1 && t < kLitGrace) || state == kState_Exploding ||
        (state == kState_Idle && t < kIdleGrace)) {
        return 0;
    }
    if (type == 7 && battle) {
        const gkEnvBattle* manager = LevelObjectUtil::GetBattleManager(GetEnv());
        if (manager && manager->GetBattleState() == kBattleStateOver) return 0;
    }
    if (IsOneOf(type, {5, 26, 34, 35})) return kAnswer_Swing;
    if (type == 27) return kAnswer_DashSlash;
    if (type == 28) return 0;
    if (IsOneOf(type, {4, 11, 40})) return kAnswer_Thrust;
    if (IsOneOf(type, {7, 55, 19, 20})) return 1;
    return 0;
}

void Bomb::Bounce() {
    m_struck = 1;
    if (IsOnGround()) {
        SetVelocity(tbVector3(0.0f, kBounceSpeed, 0.0f));
    } else if (GetVelocity().y >= -kBounceSpeed) {
        SetVelocity(tbVector3(0.0f, -kBounceSpeed, 0.0f));
    }
}

void Bomb::Light() {
    if (m_state.GetState() == kState_Idle) m_state.SetState(kState_Lit);
}

void Bomb::OnDamaged(const AttackData& attack) {
    const int32 type = attack.GetType();
    const tbVector3& k = attack.GetKnockbackDir();
    const bool battle = IsBattle();
    if (battle && (type == 7 || type == 55)) {
        m_state.SetState(kState_Fizzling);
        return;
    }
    if (battle && attack.IsFromPlayer()) {
        f32 x = k.x;
        if (attack.HasFlags(uint32(kBodyContactFlag))) {
            x = std::fabs(k.x) * (GetPosition().x >= attack.GetOrigin().x ? 1.0f : -1.0f);
        }
        f32 speed = std::fmin(kKickFactor * attack.GetForce(), kKickCap);
        if (IsBig()) speed *= kBigKickFactor;
        if (k.y <= -0.5f && std::fabs(k.x) < 0.5f) {
            Bounce();
            Light();
            return;
        }
        tbVector3 v((x + 0.1f * BombSign(x)) * speed, k.y * speed, 0.0f);
        if (k.y < 0.0f && IsOnGround()) v.y = kBounceSpeed;
        SetVelocity(v);
        return;
    }
    auto creditPlayer = [this, &attack]() {
        Light();
        if (attack.IsFromPlayer()) m_combat->SetAttackPlayerIndex(attack.GetPlayerIndex());
    };
    if (type == 4 || type == 40) {
        Bounce();
        Light();
    } else if (type == 34 || type == 35) {
        m_struck = 1;
        SetVelocity(tbVector3(k.x * 12.0f, 25.0f, 0.0f));
        creditPlayer();
    } else if (type == 5 || type == 26 || (type == 27 && IsOnGround())) {
        m_struck = 1;
        SetVelocity(tbVector3(k.x * 6.0f, 32.0f, 0.0f));
        creditPlayer();
    } else if (type == 27) {
        // A dash slash through the air passes it by.
    } else if (type == 7) {
        Light();
    } else if (type == 20) {
        m_blast = 1;
        m_state.SetState(kState_Exploding);
    } else {
        SetVelocity(k * attack.GetForce());
    }
}

void Bomb::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    if (m_hazard && m_state.GetState() != kState_Exploding) m_state.SetState(kState_Exploding);
}

void Bomb::OnCollision(const tbCollisionContact& contact) {
    if (!m_pBody) return;
    tbVector3 v = m_pBody->GetVelocity();
    const tbVector3& n = contact.normal;
    if ((n.x < -0.1f && v.x > 0.0f) || (n.x > 0.1f && v.x < 0.0f)) v.x = -v.x;
    if (!m_pBody->WasOnGround() && n.y > 0.1f && v.y != 0.0f) v.x = 0.0f;
    m_pBody->SetVelocity(v);
}

// --- Per frame -----------------------------------------------------------------------------------

void Bomb::Update(float dt) {
    if (m_popTimer > 0.0f) m_popTimer -= dt;
    if (m_pBody) {
        if (!m_pBody->IsOnGround()) {
            const tbVector3 v = m_pBody->GetVelocity();
            if (m_pBody->IsTouchingCeiling() && v.y > kCeilingPush)
                m_pBody->SetVelocity(tbVector3(v.x, kCeilingPush, 0.0f));
        } else {
            if (!m_pBody->WasOnGround()) {
                if (!m_landingLatch) LevelObjectUtil::PlaySound(m_sound, kSound_Land);
                if (m_landingOnce) m_landingLatch = 1;
            }
            m_struck = 1;
        }
    }
    if (IsBattle()) UpdateBattle(dt);
    if (IsDestroyPending()) return;
    tbActor::Update(dt);
}

void Bomb::UpdateBattle(f32 dt) {
    if (!m_pBody) return;
    uint32 category = 0, mask = 0;
    m_pBody->GetCollisionFilter(category, mask);
    if ((mask & kPhysCategory_Level) && !(mask & kFighterTop)) m_pBody->AddMaskBits(kFighterTop);
    if (mask != 0 && !(mask & kBattleSolid)) m_pBody->AddMaskBits(kBattleSolid);

    if (m_bounceTimer > 0.0f) m_bounceTimer -= dt;
    tbVector3 v = m_pBody->GetVelocity();
    if (m_pBody->IsOnGround() && (m_pBody->GetGroundCategories() & kFighterTop) && v.y <= kBounceRise) {
        m_pBody->SetVelocity(tbVector3(v.x, tbRandom::Range(kBounceMin, kBounceMax), 0.0f));
        m_bounceCount = m_bounceTimer > 0.0f ? m_bounceCount + 1 : 1;
        m_bounceTimer = kBounceWindow;
        if (m_bounceCount > kMaxBattleBounces) {
            m_state.SetState(kState_Exploding);
            return;
        }
    }
    const uint32 touched = m_pBody->GetAnyContactCategories();
    const bool squeezed = (touched & kBattleSolid) && (touched & kBattleCrusher);
    if (squeezed || (m_crush && m_crush->IsCrushed()) || LevelObjectUtil::IsBattleInactive(GetEnv())) {
        if (m_state.GetState() != kState_Exploding) m_state.SetState(kState_Exploding);
        return;
    }
    if (m_kind == kKind_Light) {
        v = m_pBody->GetVelocity();
        if (v.y < kLightFallCap) m_pBody->SetVelocity(tbVector3(v.x, kLightFallCap, 0.0f));
        const tbGameCamera* camera = GetEnv()->GetGameCamera();
        if (camera && camera->IsBelowView(GetPosition().y, 0.0f, 1.0f, false)) SetCullMode(kCull_OutsideActive);
    }
}

bool Bomb::IsFuseDone() const {
    if (m_pAnim->IsPlaying("shrink")) return false;
    if (m_pAnim->IsPlaying("lit") && m_pAnim->GetFrameCount() > 0) return m_pAnim->HasFinished("lit");
    // No fuse art: it burns for as long as GetFuseSeconds says a fuse without frames does.
    return m_state.GetTimeInState() >= kMissingFuseSeconds;
}

bool Bomb::IsOwnerDown() const {
    const gkEnvPlayer* owner = LevelObjectUtil::FindPlayerOf(m_owner.Get());
    return owner && owner->IsInDeathState();
}

void Bomb::OnEnterState() {
    const bool battle = IsBattle();
    switch (m_state.GetState()) {
        case kState_Resting:
            m_pAnim->PlaySequence("Idle", -1, 1.0f, false);
            SetAnimDepth(kWaitingDepth);
            if (m_pBody) m_pBody->SetCollisionFilter(0, kBodyMask);
            break;
        case kState_Idle: m_pAnim->PlaySequence("Idle", -1, 1.0f, false); break;
        case kState_Lit: {
            if (m_state.GetPreviousState() == -1 && !m_hazard && m_fuseLoops == kDefaultFuseLoops) {
                m_fuseLoops = kConstructionFuseLoops;
                if (!m_thrown) SetVelocity(tbVector3(GetVelocity().x, kLitHop, 0.0f));
            }
            if (battle) m_fuseLoops = kBattleFuseLoops;
            if (m_owner.Get()) m_fuseLoops = kOwnedFuseLoops;
            if (m_kind == kKind_Light) m_fuseLoops = kLightFuseLoops;
            if (IsBig()) {
                m_pAnim->PlaySequence("shrink", 1, 1.0f, true);
                m_fuseLoops = kBigFuseLoops;
                StartFuseSounds();
            } else {
                m_pAnim->PlaySequence("lit", m_fuseLoops, 1.0f, true);
            }
            if (tbSpawnPoint* point = GetSpawnPoint()) {
                point->MarkRemoved();
                ClearSpawnPoint();
            }
            break;
        }
        case kState_Held:
            SetGravity(0.0f);
            m_pAnim->PlaySequence(IsBig() ? "idle" : "Idle", -1, 1.0f, false);
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            m_combat->SetMasks(0, 0);
            Stop();
            m_pAnim->SetOffset(tbVector3(0.0f, -kHalfSize, kHeldDepth));
            break;
        case kState_Exploding: EnterExploding(); break;
        case kState_Bubble:
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            Stop();
            m_pAnim->SetVisible(false);
            break;
        case kState_Basket:
            m_pAnim->PlaySequence("Idle", -1, 1.0f, false);
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            Stop();
            SetAnimDepth(kBasketDepth);
            m_combat->SetMasks(0, 0);
            SetCullMode(kCull_Never);
            break;
        case kState_Fizzling:
            m_pAnim->PlaySequence("lit", 1, 0.0f, true);
            if (m_kind == kKind_Plain || m_kind == kKind_Light) m_pAnim->SetFrame(1);
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            Stop();
            m_combat->SetMasks(0, 0);
            SetCullMode(kCull_Never);
            break;
        default: break;
    }
}

void Bomb::EnterExploding() {
    LevelObjectUtil::PlaySound(m_sound, kSound_Explode);
    tbEnv* env = GetEnv();
    const tbVector3 at = GetPosition();
    if (IsBattle()) {
        SetAnimDepth(kRestDepth);
        if (IsBig()) {
            StopFuseSounds();
            LevelObjectUtil::PlaySound(m_sound, kSound_BigExplode);
            LevelObjectUtil::PlaySound(m_sound, kSound_BigExplode2);
            LevelObjectUtil::ShakeCamera(env, kBigShake, kBigShakeTime);
            env->AddActor(
                new Explosion(env, ExplosionDef(at, kBigExplosionType).Player(m_combat->GetAttackPlayerIndex())));
        } else {
            LevelObjectUtil::ShakeCamera(env, kBattleShake, kBattleShakeTime);
            for (f32 sx : {kBattleSpreadX, -kBattleSpreadX}) {
                for (f32 sy : {kBattleSpreadY, -kBattleSpreadY}) {
                    env->AddActor(new Explosion(env, ExplosionDef(at + tbVector3(sx, sy, 0.0f), kBattleExplosionType)
                                                         .Player(m_combat->GetAttackPlayerIndex())));
                }
            }
        }
        SetFlag(kFlag_DestroyPending);
        return;
    }
    ExplosionPatternDef burst(env, at, kLevelExplosionType);
    burst.playerIndex = m_combat->GetAttackPlayerIndex();
    burst.hitsHeroes = true;
    Explosion::SpawnStaggered(burst);
    m_pAnim->SetVisible(false);
    if (m_hazard) {
        LevelObjectUtil::ShakeCamera(env, kBattleShake, kHazardShakeTime);
        SetFlag(kFlag_DestroyPending);
        return;
    }
    LevelObjectUtil::ShakeCamera(env, kBattleShake, kBombShakeTime);
    m_flash->Start(kFlashTime);
}

void Bomb::UpdateLitInBattle() {
    const f32 t = m_state.GetTimeInState();
    if (IsBig()) {
        if (m_state.PassedTime(kBigWarnTime)) {
            StopFuseSounds();
            LevelObjectUtil::PlaySound(m_sound, kSound_BigWarn, kWarnVolume, kFusePitch);
            LevelObjectUtil::PlaySound(m_sound, kSound_BigTick);
            LevelObjectUtil::PlaySound(m_sound, kSound_BigTick2);
        }
        if (t >= kBigWarnTime) m_pAnim->SetSpeed(kBigFastSpeed);
        if (m_state.PassedTime(kBigTickTime)) {
            LevelObjectUtil::PlaySound(m_sound, kSound_BigTick, -1.0f, kFusePitch);
            LevelObjectUtil::PlaySound(m_sound, kSound_BigTick2, -1.0f, kFusePitch);
        }
    }
    if (m_state.PassedTime(kBattleCullTime)) SetCullMode(kCull_OutsideActive);
    if (IsOnGround()) SetAnimDepth(kRestDepth);
    m_wind->m_keepInView = true;
    const tbGameCamera* camera = GetEnv()->GetGameCamera();
    if (!camera || !m_pBody) return;
    const tbVector3 at = GetPosition();
    tbVector3 v = m_pBody->GetVelocity();
    if ((camera->IsRightOfView(at.x, kBombEdgeMargin, 1.0f, false) && v.x > 0.0f) ||
        (camera->IsLeftOfView(at.x, kBombEdgeMargin, 1.0f, false) && v.x < 0.0f)) {
        v.x = -v.x;
        m_pBody->SetVelocity(v);
        tbVector3 movement = m_pBody->GetMovement();
        movement.x = -movement.x;
        m_pBody->SetMovement(movement);
    }
    if (camera->IsBelowView(at.y, kBombBelowViewMargin, 1.0f, false)) SetFlag(kFlag_DestroyPending);
}

void Bomb::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Resting:
            if (t >= m_fuseDelay) {
                SetAnimDepth(kRestDepth);
                m_state.SetState(kState_Lit);
            }
            break;
        case kState_Lit:
            if (m_pAnim->IsPlaying("shrink") && m_pAnim->HasFinished("shrink")) {
                m_pAnim->PlaySequence("lit", m_fuseLoops, 1.0f, true);
            }
            if (IsBattle()) {
                UpdateLitInBattle();
                if (IsDestroyPending()) return;
            }
            if (IsFuseDone()) m_state.SetState(kState_Exploding);
            break;
        case kState_Held: Stop(); break;
        case kState_Exploding:
            if (!m_flash->IsRunning()) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Bubble:
            if (!m_bubble || m_bubble->IsFinished() || t >= kBubbleLife) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Basket:
            if (m_owner.Get() && (IsOwnerDown() || LevelObjectUtil::IsBattleInactive(GetEnv()))) {
                m_state.SetState(kState_Exploding);
            }
            break;
        case kState_Fizzling: {
            m_fizzleTick ^= 1;
            if (m_fizzleTick) {
                const tbVector3& o = m_pAnim->GetOffset();
                m_pAnim->SetOffset(tbVector3(o.x > 0.0f ? -kFizzleShake : kFizzleShake, o.y, o.z));
            }
            if (t >= kFizzleTime) m_state.SetState(kState_Exploding);
            break;
        }
        default: break;
    }
}

void Bomb::OnExitState() {
    if (m_state.GetPreviousState() == kState_Lit) StopFuseSounds();
}
