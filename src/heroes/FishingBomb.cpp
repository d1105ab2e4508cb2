#include "heroes/FishingBomb.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "minigames/FishingDefines.h"
#include "minigames/FishingHooks.h"
#include "minigames/FishingLine.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kFishingBombLift = 1.6f, kFishingBombAnchorDrop = 0.4f;
constexpr uint32 kFishingBombCollisionFlags = 1;
constexpr f32 kFishingBombLife = 0.5f, kFishingBombBelowView = 0.8f;
constexpr f32 kFishingBombCeilingBounce = -14.0f;
constexpr f32 kFishingBombWait = 0.4f, kFishingBombWaitFast = 0.1f;
constexpr f32 kFishingBombSinkSpeed = -2.4f, kFishingBombSinkTime = 0.9f;
constexpr int32 kFishingBombSound_Burst = 128;
constexpr f32 kFishingBombShake = 4.0f, kFishingBombShakeTime = 0.25f;
constexpr int32 kFishingBombColumn = 8;
constexpr int32 kFishingBombSession_Fast = 184;
constexpr uint32 kFishingBombDraws = 50, kFishingBombMagicDraws = 5;

}  // namespace

FishingBomb::FishingBomb(tbEnv* env, const tbVector3& position, const tbVector3& origin, const tbVector3& velocity)
    // The bomb that fell here already counted as thrown.
    : RidizoZedoveBomb(env, {position + tbVector3(0.0f, kFishingBombLift, 0.0f), velocity, -1}, kKind_Fishing, false),
      m_anchor(origin - tbVector3(0.0f, kFishingBombAnchorDrop, 0.0f)) {
    m_targetPoint = origin;
    if (m_anim) m_anim->SetVisible(false);
    if (m_body) {
        m_body->AddMaskBits(kPhysCategory_Kill);
        m_body->AddCategoryBits(FishingLine::kHookCategory);
        m_body->SetCollisionFlags(kFishingBombCollisionFlags, 0);
    }
    const tbVector3 at = position + tbVector3(0.0f, kFishingBombLift, 0.0f);
    SetPosition(at);
    if (m_body) m_body->SetPosition(at);
}

FishingBomb::~FishingBomb() = default;

int32 FishingBomb::RandomCatchKind(uint32 draw) {
    return uint8(draw % kFishingBombDraws) < kFishingBombMagicDraws ? FishingDefines::kCatch_MagicLarge
                                                                    : FishingDefines::kCatch_Trash;
}

int32 FishingBomb::SpotCatchKind(const tbSpawnPoint* spot) {
    const int32 kind = FishingDefines::GetCatchKind(spot);
    const bool alchemist = g_saveSlot.uPlayerType == kPlayerType_Devove;
    if (alchemist && ((kind >= 4 && kind <= 6) || kind == FishingDefines::kCatch_Health))
        return FishingDefines::kCatch_HealthPotion;
    return kind;
}

void FishingBomb::OnCollision(const tbCollisionContact& contact) {
    // The body's own contacts: the first touch of a pit's bottom looks for lava there. The
    // base's sensor would remove the bomb on that touch, which is what fishing waits for.
    if (!contact.other || contact.self != m_body) return;
    if (m_poolLookedUp || m_state.GetState() != kState_Falling) return;
    if (!(contact.other->GetCategoryBits() & kPhysCategory_Kill)) return;
    m_poolLookedUp = true;
    if (LavaBelow()) m_state.SetState(kState_Sinking);
}

bool FishingBomb::LavaBelow() const { return FishingDefines::IsOverLavaPool(GetEnv(), GetPosition()); }

void FishingBomb::OnEnterState() {
    switch (m_state.GetState()) {
        case RidizoZedoveBomb::kState_Burst:
            if (m_body) m_body->RemoveMaskBits(kPhysCategory_Kill);
            RidizoZedoveBomb::OnEnterState();
            break;
        case kState_Waiting:
            if (m_anim) m_anim->SetVisible(false);
            [[fallthrough]];
        case kState_Sinking:
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->SetLinearVelocity(tbVector3());
            }
            m_combat.SetDefenseMask(0);
            m_combat.SetAttackEnabled(false);
            break;
        case kState_Burst: Burst(false); break;
        case kState_LavaBurst: Burst(true); break;
        default: RidizoZedoveBomb::OnEnterState(); break;
    }
}

void FishingBomb::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Falling: UpdateFalling(); break;
        case kState_Waiting:
            if (t >= (g_sessionManager.IsFlagSet(kFishingBombSession_Fast) ? kFishingBombWaitFast : kFishingBombWait))
                m_state.SetState(kState_Burst);
            break;
        case kState_Sinking:
            SetVelocityXY(0.0f, kFishingBombSinkSpeed);
            if (t >= kFishingBombSinkTime) m_state.SetState(kState_LavaBurst);
            break;
        case kState_Burst:
        case kState_LavaBurst: Remove(); break;
        default: RidizoZedoveBomb::UpdateState(); break;
    }
}

void FishingBomb::UpdateFalling() {
    if (m_sensor) m_sensor->SetPosition(GetPosition());
    const tbVector3 v = GetVelocity();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbShape view;
    if (camera) camera->GetViewBounds(view);
    const f32 viewTop = view.GetCenterRef().y + view.GetHalfExtentsRef().y;
    if (camera && v.y <= 0.0f && GetPosition().y <= viewTop) SetCullMode(kCull_OnAreaChange);
    if (m_body && v.x != 0.0f && m_body->IsBlockedHorizontally(v.x)) {
        if (++m_bounces > kMaxBounces) {
            // Bounced about too long: it bursts as a plain bomb and fishes nothing.
            m_state.SetState(RidizoZedoveBomb::kState_Burst);
            return;
        }
        SetVelocityXY(-v.x, v.y);
        AttackData& attack = m_combat.GetAttackData();
        tbVector3 knockback = attack.GetKnockbackDir();
        knockback.x = -knockback.x;
        attack.SetKnockbackDir(knockback);
    }
    if (m_body && v.y > 0.0f && m_body->IsTouchingCeiling()) SetVelocityXY(GetVelocity().x, kFishingBombCeilingBounce);
    if (m_state.GetTimeInState() >= kFishingBombLife) {
        Remove();
        return;
    }
    if (camera && GetPosition().y + kFishingBombBelowView < view.GetCenterRef().y - view.GetHalfExtentsRef().y)
        m_state.SetState(kState_Waiting);
}

void FishingBomb::Burst(bool inLava) {
    LevelObjectUtil::PlaySound(m_sound, kFishingBombSound_Burst);
    if (GetEnv() && GetEnv()->GetGameCamera())
        GetEnv()->GetGameCamera()->AddShake(kFishingBombShake, kFishingBombShakeTime);
    ExplosionPatternDef burst(GetEnv(), GetPosition() + tbVector3(0.0f, kFishingBombLift, 0.0f), kFishingBombColumn);
    burst.hasAttack = false;
    burst.hitsEnemies = false;
    Explosion::SpawnColumn(burst);
    if (inLava) {
        DebrisEffect::SpawnScatter(GetEnv(), GetPosition());
    } else {
        SpawnCatch();
    }
}

void FishingBomb::SpawnCatch() {
    int32 kind = FishingDefines::kCatch_None;
    if (m_spot && m_spot->GetFlag()) {
        kind = SpotCatchKind(m_spot);
        if (kind == FishingDefines::kCatch_None) {
            static const tbSpawnPoint* s_toldSpot = nullptr;
            if (s_toldSpot != m_spot) {
                tbLog("FishingBomb: the fishing spot names no catch; the bomb brings up nothing\n");
                s_toldSpot = m_spot;
            }
            return;
        }
        if (kind == FishingDefines::kCatch_Lava) return;
    } else {
        kind = RandomCatchKind(tbRandom::Next());
        const FishingHooks& hooks = FishingHooks::Get();
        if (kind == FishingDefines::kCatch_Trash && !(hooks.pondEventStarted && hooks.pondEventStarted())) return;
    }
    f32 facing = GetPosition().x < m_anchor.x ? -1.0f : 1.0f;
    FishingDefines::CatchDef def;
    def.position = GetPosition();
    def.origin = m_anchor;
    def.facing = &facing;
    def.kind = kind;
    def.owner = m_ownerIndex;
    FishingDefines::SpawnCatch(GetEnv(), m_spot, def);
}
