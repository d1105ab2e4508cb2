#include "npc/HoopObject.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/ScreenTouch.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "sound/tbSoundComponent.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kHoopSpriteDepth = 1.96f;
constexpr uint32 kHoopPriority = 5;
constexpr uint32 kHoopDefenseMask = 2;
constexpr f32 kHoopQuarterTurn = 1.5707964f;
/// The hop of a hoop made by code (a spawned one rests where it was placed).
constexpr f32 kHoopHopX = 2.0f, kHoopHopY = 18.0f;
constexpr f32 kHoopHitX = 10.0f, kHoopHitY = 12.0f;
constexpr f32 kHoopNudgeX = 10.0f, kHoopNudgeY = 18.0f;
constexpr f32 kHoopLaunch = 42.0f;
/// Bounces after a kick or hit that still spring back; later landings roll.
constexpr uint8 kHoopSpringyBounces = 2;
constexpr f32 kHoopBounceLoss = 1.5f;
/// The first player's type key: only a player's thrusts build a chain.
constexpr int32 kHoopPlayerTypeKey = 1;

}  // namespace

// A spawn point links one actor: the hoop that comes with a placed kid never takes the kid's
// point, or the point would be left naming whichever of the two went first. The point only
// says that the hoop was placed, and so rests where it stands.
HoopObject::HoopObject(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool facingLeft)
    : tbActor(env, nullptr) {
    SetPosition(position);
    SetCullMode(kCull_OnAreaChange);
    if (facingLeft) FaceLeft();
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kHoopSpriteDepth));
    m_anim->PlaySequence("Default", -1, 1.0f, false);

    m_body = LevelObjectUtil::AttachCharacter(this, position, tbVector3(kHalfSize, kHalfSize, 1.0f), kHoopPriority);
    if (m_body) {
        m_body->SetUnitMass();
        m_body->SetCollisionFilter(0, kPhysCategory_Level);
        m_body->m_acceleration = tbVector3(0.0f, kGravity, 0.0f);
    }
    if (!spawnPoint) SetVelocity(tbVector3(facingLeft ? -kHoopHopX : kHoopHopX, kHoopHopY, 0.0f));
    m_lastVelocity = GetVelocity();

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_anim, 1.0f, 0, 0);
    m_combat->SetDefenseMask(kHoopDefenseMask);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

HoopObject::~HoopObject() = default;

tbVector3 HoopObject::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

void HoopObject::SetVelocity(const tbVector3& velocity) {
    if (m_body) m_body->SetVelocity(velocity);
}

f32 HoopObject::GetChainTime(int32 slot) const { return slot >= 0 && slot < kChainSlots ? m_chainTime[slot] : 0.0f; }

int32 HoopObject::GetChainHits(int32 slot) const { return slot >= 0 && slot < kChainSlots ? m_chainHits[slot] : 0; }

void HoopObject::Launch(f32 vx, f32 vy) {
    const tbVector3 v(vx, vy, 0.0f);
    SetVelocity(v);
    m_bounceCount = 0;
    m_lastVelocity = v;
}

void HoopObject::Kick(f32 direction) { Launch(direction * kKickSpeedX, kKickSpeedY); }

uint32 HoopObject::GetHitFlags(const AttackData& attack) {
    if (m_gone) return 0;
    switch (attack.GetType()) {
        case kAttackType_Swing: return kAnswer_Swing;
        case kAttackType_Thrust: {
            const tbActor* owner = attack.GetAttacker();
            const gkEnvPlayer* player =
                owner && owner->GetTypeKey() == kHoopPlayerTypeKey ? dynamic_cast<const gkEnvPlayer*>(owner) : nullptr;
            const int32 slot = player ? player->GetPlayerIndex() : -1;
            if (slot >= 0 && slot < kChainSlots) {
                if (m_chainTime[slot] <= 0.0f) {
                    m_chainHits[slot] = 0;
                    m_chainTime[slot] = 0.0001f;
                }
                ++m_chainHits[slot];
            }
            return kAnswer_Thrust;
        }
        default: return 0;
    }
}

void HoopObject::OnDamaged(const AttackData& attack) {
    const bool leftOfHit = GetPosition().x < attack.GetOrigin().x;
    f32 vx = kHoopNudgeX, vy = kHoopNudgeY;
    if (attack.GetType() == kAttackType_Swing && (attack.GetFlags() & kAttackFlag_Launch)) {
        LevelObjectUtil::PlaySound(m_sound, kSound_Launch);
        vx = leftOfHit ? -kHoopLaunch : kHoopLaunch;
        vy = kHoopLaunch;
        // Out of play: it flies through everything.
        if (m_body) m_body->SetCollisionFilter(0, 0);
        m_gone = 1;
    } else if (attack.GetType() == kAttackType_Thrust) {
        LevelObjectUtil::PlaySound(m_sound, kSound_Hit);
        vx = leftOfHit ? -kHoopHitX : kHoopHitX;
        vy = kHoopHitY;
    } else if (attack.GetKnockbackDir().x < 0.0f) {
        LevelObjectUtil::PlaySound(m_sound, kSound_Hit);
        vx = -kHoopNudgeX;
        vy = kHoopNudgeY;
    }
    Launch(vx, vy);
}

void HoopObject::Update(float dt) {
    tbActor::Update(dt);
    UpdateTouch();
    UpdateSpin(dt);
    UpdateChains(dt);
    UpdateBounce();
    m_lastVelocity = GetVelocity();
}

void HoopObject::UpdateTouch() {
    tbVector3 touch;
    if (!ScreenTouch::IsDownIn(GetEnv(), GetPosition(), kTouchHalf, &touch)) return;
    f32 vx = std::fabs(tbRandom::RangeF(1.0f, 6.0f) * 4.0f);
    if (GetPosition().x < touch.x) vx = -vx;
    SetVelocity(tbVector3(vx, tbRandom::RangeF(10.0f, 20.0f), 0.0f));
}

void HoopObject::UpdateSpin(f32 dt) {
    if (m_spinTimer > 0.0f) {
        m_spinTimer -= dt;
        return;
    }
    // It rolls forward: clockwise on its way right.
    if (m_anim) m_anim->SetAngle(m_anim->GetAngle() + (GetVelocity().x > 0.0f ? -kHoopQuarterTurn : kHoopQuarterTurn));
    m_spinTimer = kSpinStep;
}

void HoopObject::UpdateChains(f32 dt) {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    for (int32 i = 0; screen && i < gkEnv::kPlayerMax; ++i) {
        const gkEnvPlayer* player = screen->GetActivePlayer(i);
        const int32 slot = player ? player->GetPlayerIndex() : -1;
        if (slot < 0 || slot >= kChainSlots) continue;
        if (m_chainTime[slot] > 0.0f) m_chainTime[slot] += dt;
        if (player->IsOnGround()) {
            m_chainHits[slot] = 0;
            m_chainTime[slot] = 0.0f;
        }
        if (m_chainTime[slot] > kChainTime && m_chainHits[slot] > kChainHits && tbAchievements::Exists())
            tbAchievements::GetInstance()->Unlock(kAchievement_Juggle, 0.0f, false);
    }
}

void HoopObject::UpdateBounce() {
    if (!m_body) return;
    tbVector3 v = m_body->GetVelocity();
    // A wall turns the hoop back; only while it heads into that wall, so that a contact that
    // lasts a frame longer does not turn it into the wall again.
    f32 heading = m_lastVelocity.x;
    if ((m_body->IsTouchingWallLeft() && v.x < 0.0f) || (m_body->IsTouchingWallRight() && v.x > 0.0f)) {
        v.x = -v.x;
        heading = v.x;
    }
    if (m_body->IsOnGround() && v.y <= 0.0f) {
        // The roll keeps the way it was heading, the wall's new way when it just met one.
        v.x = heading > 0.0f ? kRollSpeed : -kRollSpeed;
        if (m_bounceCount < kHoopSpringyBounces) {
            v.y = -m_lastVelocity.y / kHoopBounceLoss;
            ++m_bounceCount;
        } else {
            v.y = 0.0f;
        }
    } else if (m_body->IsTouchingCeiling() && v.y >= 0.0f) {
        v.y = -m_lastVelocity.y;
    }
    m_body->SetVelocity(v);
}
