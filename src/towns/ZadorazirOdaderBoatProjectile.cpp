#include "towns/ZadorazirOdaderBoatProjectile.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "objects/Bomb.h"
#include "objects/Cannonball.h"
#include "objects/LevelObjectUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kShotBundle = "enemies/zadorazirOdaderBoat.anb";
constexpr const char* kBigBallBundle = "objects/cannonBall.anb";
constexpr f32 kShotHalf = 1.59f;
constexpr f32 kShotCutTime = 0.8f, kShotBlinkFrom = 0.4f, kShotBlinkStep = 0.05f, kShotCutEnd = 1.0f;
constexpr uint32 kShotHeroReaper = 2, kShotHeroKing = 3;
const AttackDef kBoatShotAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 2.0f, 0x10, nullptr, 0.0f};

}  // namespace

int32 ZadorazirOdaderBoatProjectile::CutKindFor(const tbVector3& knockback) {
    if (knockback.y == 0.0f) return 0;
    return (knockback.x >= 0.0f) == (knockback.y >= 0.0f) ? 1 : 2;
}

uint32 ZadorazirOdaderBoatProjectile::HitFlagsFor(int32 attackType) {
    switch (attackType) {
        case 26:
        case 27:
        case 28: return 0x40001u;
        case 4:
        case 40: return 0x41u;
        case 34:
        case 35: return 2u;
        default: return 0u;
    }
}

ZadorazirOdaderBoatProjectile::ZadorazirOdaderBoatProjectile(tbEnv* env, const Params& params)
    : tbActor(env, nullptr), m_params(params), m_state(this), m_combat(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    m_anim = LevelObjectUtil::AddSprite(this, kShotBundle, tbVector3(0.0f, 0.0f, params.start.z));
    if (m_anim) m_anim->PlaySequence("cannonBall", -1);
    AddComponent(&m_combat, false);
    m_combat.Init(env, m_anim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetAttack(kBoatShotAttack);
    m_combat.GetAttackData().SetAttacker(this);
    const uint32 hero = LevelObjectUtil::GetHeroType();
    m_combat.SetMasks(4, (hero == kShotHeroReaper || hero == kShotHeroKing) ? 0u : 5u);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Rise);
    // The boss's fan blows the shots about as they fall.
    m_wind.SetTargetActor(this, kShotHalf, kShotHalf, kShotHalf);
    AddComponent(&m_wind, false);
}

ZadorazirOdaderBoatProjectile::~ZadorazirOdaderBoatProjectile() {
    RemoveComponent(&m_wind);
    RemoveComponent(&m_state);
    RemoveComponent(&m_combat);
}

void ZadorazirOdaderBoatProjectile::Update(float dt) {
    if (IsDestroyPending()) return;
    tbActor::Update(dt);
}

uint32 ZadorazirOdaderBoatProjectile::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    const uint32 flags = HitFlagsFor(type);
    if (flags == 0x40001u && m_state.GetState() == kState_Fall) {
        m_cutKind = CutKindFor(attack.GetKnockbackDir());
        m_state.SetState(kState_Cut);
    }
    return flags;
}

void ZadorazirOdaderBoatProjectile::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Rise:
            SetPosition(m_params.start);
            if (m_anim) m_anim->GetRenderObject().m_depthOffset = 14.0f;
            return;
        case kState_Fall: EnterFall(); return;
        case kState_Cut: {
            FaceRight();
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(3.0f, 0.2f);
            static const char* kCuts[3] = {"cut02", "cut01", "cut03"};
            const char* cut = kCuts[std::min(std::max(m_cutKind, 0), 2)];
            SwapSprite(kBigBallBundle, m_anim ? m_anim->GetOffset() : tbVector3());
            if (m_anim) {
                m_anim->PlaySequence(cut, -1, 0.0f, true);
                m_anim->SetFrame(1);
            }
            m_cutPart = LevelObjectUtil::AddSprite(this, kBigBallBundle, tbVector3(0.0f, -kShotHalf, 3.0f));
            if (m_cutPart) m_cutPart->PlaySequence(cut, -1, 0.0f, true);
            m_blinkTimer = 0.0f;
            return;
        }
        default: return;
    }
}

void ZadorazirOdaderBoatProjectile::SwapSprite(const char* bundle, const tbVector3& offset) {
    // The old sprite stays owned, hidden; the shot draws the new one from now on.
    if (m_anim) m_anim->SetVisible(false);
    m_anim = LevelObjectUtil::AddSprite(this, bundle, offset);
    m_combat.SetAnimation(m_anim);
}

void ZadorazirOdaderBoatProjectile::EnterFall() {
    if (m_anim) m_anim->GetRenderObject().m_depthOffset = 0.0f;
    tbEnv* env = GetEnv();
    if (m_params.kind == kKind_Cannonball && m_big) {
        SwapSprite(kBigBallBundle, tbVector3(0.0f, -kShotHalf, 3.0f));
        if (m_anim) m_anim->PlaySequence("cannonballBig", -1);
        SetPosition(m_params.landing);
        return;
    }
    if (env) {
        if (m_params.kind == kKind_Cannonball) {
            auto* ball =
                new (std::nothrow) Cannonball(env, nullptr, m_params.landing, Cannonball::kSize_Big, 1.0f, 0.0f);
            if (ball) {
                // A ball is built at a cannon's muzzle, ahead of the point given: this one drops
                // out of the sky at the landing point itself.
                ball->SetPosition(m_params.landing);
                ball->Drop(std::fabs(m_params.fallVelocity.y));
                env->AddActor(ball);
            }
        } else {
            auto* bomb = new (std::nothrow) Bomb(env, nullptr, m_params.landing, true, -1, 1);
            if (bomb) {
                bomb->MakeHazard();
                env->AddActor(bomb);
            }
        }
    }
    SetFlag(kFlag_DestroyPending);
}

void ZadorazirOdaderBoatProjectile::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Rise: UpdateRise(dt, t); break;
        case kState_Fall: UpdateFall(dt); break;
        case kState_Cut: UpdateCut(dt); return;
        default: return;
    }
}

void ZadorazirOdaderBoatProjectile::UpdateRise(const f32 dt, const f32 t) {
    SetPosition(GetPosition() + m_params.riseVelocity * dt);
    const tbVector3& r = m_params.reference;
    if (r.x != 0.0f || r.y != 0.0f || r.z != 0.0f) {
        if (gkEnvPlayer* hero = PlayerUtil::GetNearestActivePlayer(GetPosition())) {
            if (tbActor* actor = hero->GetActor()) {
                const f32 x = actor->GetPosition().x;
                if (!m_lastPlayerKnown) {
                    m_lastPlayerX = x;
                    m_lastPlayerKnown = true;
                    m_params.landing.x += x;
                } else {
                    m_params.landing.x += x - m_lastPlayerX;
                    m_lastPlayerX = x;
                }
            }
        }
    }
    if (t >= m_params.dropTime) m_state.SetState(kState_Fall);
    return;
}

void ZadorazirOdaderBoatProjectile::UpdateFall(const f32 dt) {
    // The wind gives its push each frame it blows; the drift it builds up stays.
    if (m_wind.IsInWind()) {
        const f32 drift = m_windDrift + m_wind.GetWindVelocity().x;
        m_windDrift = std::min(std::max(drift, -kMostWindDrift), kMostWindDrift);
    }
    SetPosition(GetPosition() + (m_params.fallVelocity + tbVector3(m_windDrift, 0.0f, 0.0f)) * dt);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        tbVector3 c;
        camera->GetPosition(&c);
        if (GetPosition().y <= c.y - (camera->GetViewHeight() * 0.5f + 5.0f)) SetFlag(kFlag_DestroyPending);
    }
    return;
}

void ZadorazirOdaderBoatProjectile::UpdateCut(f32 dt) {
    const f32 time = m_state.GetTimeInState();
    f32 t = std::min(std::max(time / kShotCutTime, 0.0f), 1.0f);
    if (time > kShotCutTime) t = std::min(std::max(1.0f - (time - kShotCutTime) / kShotCutTime, 0.0f), 1.0f);
    const f32 m = 3.0f * t * dt;
    const tbVector3 step = m_cutKind == 0 ? tbVector3(m, 0.0f, 0.0f) : tbVector3(m, m_cutKind == 1 ? m : -m, 0.0f);
    SetPosition(GetPosition() + step);
    if (m_cutPart) m_cutPart->SetOffset(m_cutPart->GetOffset() - step * 2.0f);
    if (time > kShotBlinkFrom) {
        m_blinkTimer += dt;
        if (m_blinkTimer >= kShotBlinkStep) {
            m_blinkTimer -= kShotBlinkStep;
            if (m_anim) m_anim->ToggleVisible();
            if (m_cutPart) m_cutPart->ToggleVisible();
        }
    }
    if (time > kShotCutEnd) {
        if (tbEnv* env = GetEnv()) {
            env->AddActor(new AnimEffect(env, GetPosition() + tbVector3(0.0f, 1.0f, 0.0f), 0, IsFacingLeft()));
            const tbVector3 half = m_cutPart ? m_cutPart->GetOffset() : tbVector3();
            env->AddActor(
                new AnimEffect(env, GetPosition() + tbVector3(half.x, half.y + 1.0f, 0.0f), 0, IsFacingLeft()));
        }
        SetFlag(kFlag_DestroyPending);
    }
}
