#include "objects/CoinFlip.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

/// One kind's looks and how its bounces differ.
struct CoinFlipKindRow {
    const char* bundle;
    const char* sequence;
    tbVector3 offset;
    /// Each ground bounce damps both speeds by a further 0.5 and 0.65.
    bool heavy;
    /// The small splash on each landing.
    bool splash;
    /// The bounce sound on each landing.
    bool sound;
    /// Its gravity is set again after the body is made (the same value).
    bool ownGravity;
};

const CoinFlipKindRow kCoinFlipKinds[CoinFlip::kKindCount] = {
    {"effects/coinFlip.anb", "coinFlip", {0.0f, 0.0f, -0.6f}, false, true, false, false},
    {"playerDevove/fishingBomb.anb", "idle", {0.0f, 0.25f, 0.39999998f}, false, true, false, false},
    {"enemies/rirozudoRuzezeEndingDevedid.anb", "sack", {0.0f, 0.0f, -0.6f}, true, true, false, true},
    {"effects/coinFlip.anb", "coinFlip", {0.0f, 0.0f, -0.6f}, false, true, false, false},
    {"objects/hedgePupilKey.anb", "spin", {0.0f, 0.0f, -0.6f}, false, true, false, true},
    {"effects/coinFlip.anb", "coinFlip", {0.0f, -0.3f, -0.6f}, false, false, false, false},
    {"effects/coinFlip.anb", "coinFlip", {0.0f, -0.4f, -0.6f}, true, false, true, false},
};

const CoinFlipKindRow& CoinFlipRow(int32 kind) {
    return kCoinFlipKinds[(kind >= 0 && kind < CoinFlip::kKindCount) ? kind : CoinFlip::kKind_Coin];
}

constexpr tbVector3 kCoinFlipHalfExtents = {0.4f, 0.4f, 0.0f};
/// The level's ground and walls and the platforms; the key collides with nothing.
constexpr uint32 kCoinFlipMask = 0x82C7;
constexpr f32 kCoinFlipGroundDamp = 1.5f;
constexpr f32 kCoinFlipEdgeDamp = 1.25f;
constexpr f32 kCoinFlipEdgeSideDamp = 2.1f;
constexpr f32 kCoinFlipSideDamp = 0.5f;
constexpr f32 kCoinFlipHeavyRiseDamp = 0.65f;
/// The key bounces once it is less than this above the bottom of the view.
constexpr f32 kCoinFlipEdgeMargin = -2.2f;
constexpr int32 kCoinFlipSplashEffect = 13;
constexpr int32 kCoinFlipSparkleEffect = 7;
/// The hero's coin hangs in the air, spinning fast, while the screen's time stands still.
constexpr f32 kCoinFlipHoverFrom = 0.25f;
constexpr f32 kCoinFlipHoverTo = 5.0f;
constexpr f32 kCoinFlipHoverSpin = 3.0f;
constexpr f32 kCoinFlipHoverRise = 0.125f;
constexpr f32 kCoinFlipBlinkOffsetY = -0.4f;

void CoinFlipEffect(tbEnv* env, const tbVector3& at, int32 type) {
    if (!env) return;
    if (auto* effect = new (std::nothrow) AnimEffect(env, at, type, false)) env->AddActor(effect);
}

}  // namespace

CoinFlip::CoinFlip(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind)
    : tbActor(env, nullptr), m_state(this), m_lastVelocity(velocity), m_kind(kind) {
    SetTypeKey(kTypeKey);
    const CoinFlipKindRow& row = CoinFlipRow(kind);
    m_anim = LevelObjectUtil::AddSprite(this, row.bundle, row.offset);
    if (m_anim) m_anim->PlaySequence(row.sequence, -1, 1.0f, false);
    SetPosition(position);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                     tbCharacterBodyDef(position, kCoinFlipHalfExtents).Gravity(1.0f));
    }
    if (m_body) {
        m_body->SetCollisionFilter(0, kind == kKind_Key ? 0u : kCoinFlipMask);
        if (row.ownGravity) m_body->m_acceleration.y = -kGravity;
        // The delayed coin keeps still until its first update has seen whether it waits.
        if (kind == kKind_DelayedCoin) {
            m_body->m_acceleration.y = 0.0f;
        } else {
            m_body->SetVelocity(velocity);
        }
        AttachPhysicsComponent(m_body, true);
    } else {
        tbLog("CoinFlip: no physics on this screen; the prop stays where it was thrown\n");
    }
    m_state.SetState(kind == kKind_DelayedCoin ? kState_DelayedFlight : kState_Flying);
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
}

CoinFlip::~CoinFlip() {
    // The bounce sounds play on; only the list of them goes.
    RemoveComponent(&m_sound);
    RemoveComponent(&m_state);
}

tbVector3 CoinFlip::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

void CoinFlip::SetVelocity(const tbVector3& v) {
    if (m_body) m_body->SetVelocity(v);
}

void CoinFlip::Bounce() {
    ++m_bounces;
    m_cooldown = kBounceCooldown;
}

void CoinFlip::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Resting:
            if (m_anim) {
                m_anim->SetFrame(0);
                m_anim->SetSpeed(0.0f);
            }
            break;
        case kState_BlinkingOut:
            if (m_anim) {
                tbVector3 offset = m_anim->GetOffset();
                offset.y = kCoinFlipBlinkOffsetY;
                m_anim->SetOffset(offset);
                m_anim->SetFrame(0);
                m_anim->SetSpeed(0.0f);
            }
            break;
        default: break;
    }
}

void CoinFlip::UpdateState() {
    const f32 dt = GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Flying: UpdateFlying(dt); break;
        case kState_Resting: {
            const tbVector3 v = GetVelocity();
            SetVelocity(tbVector3(0.0f, 0.0f, v.z));
            break;
        }
        case kState_BlinkingOut:
            if (m_anim) m_anim->ToggleVisible();
            if (m_state.GetTimeInState() >= kBlinkTime) SetFlag(kFlag_DestroyPending);
            break;
        case kState_DelayedFlight: UpdateDelayed(dt); break;
        default: break;
    }
}

void CoinFlip::FlyStep(f32 dt) {
    if (m_cooldown > 0.0f) {
        m_cooldown -= dt;
        if (m_cooldown < 0.0f) m_cooldown = 0.0f;
    }
    if (m_body && m_body->IsTouchingAnyWall()) {
        tbVector3 v = GetVelocity();
        v.x = -v.x;
        SetVelocity(v);
    }
}

void CoinFlip::UpdateFlying(f32 dt) {
    FlyStep(dt);
    tbVector3 v = GetVelocity();
    if (m_kind == kKind_HeroCoin && m_anim) {
        const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
        const f32 t = m_state.GetTimeInState();
        if (screen && screen->GetFreezeTime() > 0.0f && t >= kCoinFlipHoverFrom && t <= kCoinFlipHoverTo) {
            m_anim->SetSpeed(kCoinFlipHoverSpin);
            v.y = kCoinFlipHoverRise;
        } else {
            m_anim->SetSpeed(1.0f);
        }
    }
    if (m_kind == kKind_Key) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera && camera->IsBelowView(GetPosition().y, kCoinFlipEdgeMargin, 1.0f, true) && m_cooldown <= 0.0f) {
            v.y = -m_lastVelocity.y / kCoinFlipEdgeDamp;
            v.x = v.x / kCoinFlipEdgeSideDamp;
            Bounce();
        }
    }
    if (m_body && m_body->IsOnGround() && m_cooldown <= 0.0f) {
        const CoinFlipKindRow& row = CoinFlipRow(m_kind);
        if (row.splash) CoinFlipEffect(GetEnv(), GetPosition(), kCoinFlipSplashEffect);
        v.y = -m_lastVelocity.y / kCoinFlipGroundDamp;
        v.x *= kCoinFlipSideDamp;
        if (row.heavy) {
            v.x *= kCoinFlipSideDamp;
            v.y *= kCoinFlipHeavyRiseDamp;
        }
        if (row.sound) LevelObjectUtil::PlaySound(&m_sound, kBounceSound);
        Bounce();
    }
    if (m_bounces >= kLastBounce) {
        v.x = 0.0f;
        v.y = 0.0f;
        m_state.SetState(m_kind == kKind_HeroCoin ? kState_BlinkingOut : kState_Resting);
    }
    SetVelocity(v);
    m_lastVelocity = v;
}

void CoinFlip::UpdateDelayed(f32 dt) {
    if (!m_launched) {
        const bool waits = m_delay > 0.0f;
        if (waits) {
            m_delay -= dt;
            if (m_anim) m_anim->SetVisible(false);
            const tbVector3 v = GetVelocity();
            SetVelocity(tbVector3(0.0f, 0.0f, v.z));
            if (m_delay > 0.0f) return;
        }
        // Off with the thrown velocity; a coin that waited starts on its next update.
        m_launched = 1;
        m_delay = 0.0f;
        if (m_anim) m_anim->SetVisible(true);
        if (m_body) m_body->m_acceleration.y = -kGravity;
        SetVelocity(m_lastVelocity);
        if (waits) return;
    }
    FlyStep(dt);
    tbVector3 v = GetVelocity();
    if (m_body && m_body->IsOnGround() && m_cooldown <= 0.0f) {
        if (m_bounces == 0) CoinFlipEffect(GetEnv(), GetPosition(), kCoinFlipSparkleEffect);
        v.y = -m_lastVelocity.y / kCoinFlipEdgeDamp;
        v.x *= kCoinFlipSideDamp;
        Bounce();
    }
    if (m_bounces >= kLastBounce) SetFlag(kFlag_DestroyPending);
    SetVelocity(v);
    m_lastVelocity = v;
}
