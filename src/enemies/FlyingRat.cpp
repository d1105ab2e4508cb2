#include "enemies/FlyingRat.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "effects/BikeCourseScroll.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/FlyingRatPropellor.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "minigames/EndlessSpawner.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "pickups/RirozudoPickup.h"
#include "player/CameraBoundComponent.h"
#include "player/Player.h"
#include "player/RopeHanger.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

int32 g_wingedRats = 0;
int32 g_ratJuggleCount = 0;

namespace {

constexpr f32 kFlyingRatHealth = 1.0f;
constexpr uint32 kFlyingRatDefenseMask = 2, kFlyingRatAttackMask = 1;
constexpr uint32 kFlyingRatOwnFlags = 0xf8;
const tbVector3 kFlyingRatBodyHalf(0.8f, 0.4f, 1.0f);
const tbVector3 kFlyingRatSpriteOffset(0.0f, -0.4f, -0.5f);
constexpr f32 kFlyingRatTossedDepth = -4.5f, kFlyingRatSpriteDepth = -0.5f, kFlyingRatTossTime = 0.4f,
              kFlyingRatTossGravity = 2.0f;
constexpr int32 kFlyingRatAttack_Thrust = 4, kFlyingRatAttack_KingDown = 40, kFlyingRatAttack_Bash = 34;
constexpr uint32 kFlyingRatHit_Damage = 0x1, kFlyingRatHit_Bounce = 0x41;
enum FlyingRatSound : int32 { kFlyingRatSound_Die = 204, kFlyingRatSound_Kick = 602, kFlyingRatSound_Bounce = 238 };
constexpr uint32 kFlyingRatFallCategory = kPhysCategory_Enemy, kFlyingRatFallMask = kPhysMask_Solid;
constexpr f32 kChaseSpeed = 5.0f, kSwerveReach = 11.2f, kSwerveSpan = 12.8f, kSweepSpeed = 9.0f;
constexpr f32 kChaseTop = -9.6f, kChaseBottom = 4.8f, kSweepTop = -3.2f;
constexpr f32 kCutReach = 1.6f, kCutLead = 0.5f, kSnipHold = 0.6f, kSnipStep = 0.01f, kCutDamage = 100000.0f;
constexpr f32 kStopDrag = 0.25f;
constexpr f32 kFlyingRatGemRise = 0.3f, kFlyingRatGemSpread = 0.5f, kFlyingRatGemDelay = 0.05f;
constexpr int32 kGemTier = 4;

/// The juggle hits' gem amounts by the hits before (rows end with 0).
constexpr uint8 kJuggleGems[][4] = {{5, 0, 0, 0},    {10, 0, 0, 0},   {10, 10, 0, 0},
                                    {10, 10, 10, 0}, {20, 20, 20, 0}, {0, 0, 0, 0}};
constexpr int32 kJuggleRichFrom = 4, kJuggleEndsAt = 30;

f32 FlyingRatUnitRandom() { return g_randomStream.Unit(); }

tbVector3 FlyingRatRotated(const tbVector3& v, f32 degrees) {
    const f32 a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    return tbVector3(v.x * c - v.y * s, v.x * s + v.y * c, 0.0f);
}

tbVector3 FlyingRatNormalised(const tbVector3& v) {
    const f32 l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 0.0f ? tbVector3(v.x / l, v.y / l, 0.0f) : tbVector3();
}

}  // namespace

const uint8* FlyingRat::JuggleGems(int32 hitsBefore) {
    if (hitsBefore < 0) hitsBefore = 0;
    if (hitsBefore >= kJuggleEndsAt) return kJuggleGems[5];
    return kJuggleGems[hitsBefore < kJuggleRichFrom ? hitsBefore : kJuggleRichFrom];
}

const char* FlyingRat::Bundle(bool scissors) {
    if (g_wingedRats != 0) return "enemies/flyingRatWings.anb";
    return scissors ? "enemies/flyingRat_scissors.anb" : "enemies/flyingRat.anb";
}

FlyingRat::FlyingRat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 scissors)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    m_baseY = position.y;
    m_state.SetState(kRatState_Hover);
    m_scissors = scissors != 0;
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(position, kFlyingRatBodyHalf).Gravity(1.0f));
        if (m_pBody) {
            m_pBody->SetUnitMass();
            m_pBody->SetCollisionFilter(0, 0);
            m_pBody->EnableGravity(false);
            AttachPhysicsComponent(m_pBody, true);
        }
    }
    tbAnimComponent* anim = MakeSprite(Bundle(m_scissors), kFlyingRatSpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f, true);
    if (tbGameFlow::GetState() == GAMESTATE_CHALLENGE_FIGLINK_20) {
        if (auto* flash = new (std::nothrow) LightningFlashComponent()) {
            flash->SetTargets(this, anim);
            AddComponent(flash, true);
        }
    }
    m_combat.Init(env, anim, kFlyingRatHealth, kFlyingRatDefenseMask, kFlyingRatAttackMask);
    SetTouchAttack(true);
    FaceTarget(0.0f);
    AddEnemyFlags(kFlyingRatOwnFlags);
    m_juggleHits = 0;
    InitPhysics();
}

FlyingRat::~FlyingRat() { ReleaseSpawner(); }

void FlyingRat::SetSpawner(EndlessSpawner* spawner) {
    ClearSpawnPoint();
    m_spawner.Set(spawner);
}

EndlessSpawner* FlyingRat::GetSpawner() const { return static_cast<EndlessSpawner*>(m_spawner.Get()); }

void FlyingRat::ReleaseSpawner() {
    if (EndlessSpawner* spawner = GetSpawner()) spawner->ReleaseOne();
    m_spawner.Set(nullptr);
}

void FlyingRat::Launch(bool faceRight) {
    m_state.SetState(kRatState_Tossed);
    if (faceRight)
        FaceRight();
    else
        FaceLeft();
    if (!m_pBody) return;
    m_pBody->SetVelocityX(ApplyFacing(15.0f + 5.0f * FlyingRatUnitRandom()));
    m_pBody->SetVelocityY(18.0f + 2.0f * FlyingRatUnitRandom());
    m_pBody->EnableGravity(true);
    m_pBody->SetGravityScale(kFlyingRatTossGravity);
}

uint32 FlyingRat::GetHitFlags(const AttackData& attack) {
    if (m_scissors && m_state.GetState() == kState_Death) return kFlyingRatHit_Damage;
    const uint32 base = EnemyEntity::GetHitFlags(attack);
    if (base == 0) return 0;
    const int32 type = attack.GetType();
    if (type == kFlyingRatAttack_Thrust || type == kFlyingRatAttack_KingDown) return kFlyingRatHit_Bounce;
    if (attack.GetSubKind() == 5 || attack.GetSubKind() == 6) return base;
    return kFlyingRatHit_Damage;
}

void FlyingRat::OnKilled(const AttackData& attack) {
    EnemyEntity::OnKilled(attack);
    PlaySound(m_scissors ? kFlyingRatSound_Kick : kFlyingRatSound_Die);
    ReleaseSpawner();
    tbVector3 v(3.0f, 5.0f, 0.0f);
    if (attack.GetType() == kFlyingRatAttack_Bash) v.x = 18.0f + 4.0f * FlyingRatUnitRandom();
    if (m_scissors) v = tbVector3(25.0f + (16.0f * FlyingRatUnitRandom() - 8.0f), 20.0f, 0.0f);
    const f32 knockX = attack.GetKnockbackDir().x;
    if (knockX < 0.0f || (knockX == 0.0f && IsFacingLeft())) v.x = -v.x;
    if (m_scissors) {
        m_deathDrag = -v.x;
        m_lastVelocityX = v.x;
        if (g_ratJuggleCount <= kJuggleCap) {
            const tbVector3 at = GetPosition() + tbVector3(0.0f, kFlyingRatGemRise, 0.0f);
            const uint8* gems = JuggleGems(m_juggleHits);
            for (int32 i = 0; i < 4 && gems[i] != 0; ++i) {
                RirozudoPickup::RandomGemDef def;
                def.amount = gems[i];
                def.xScale = tbRandom::Range(-kFlyingRatGemSpread, kFlyingRatGemSpread);
                def.richness = kGemTier;
                def.collectDelay = kFlyingRatGemDelay;
                RirozudoPickup::DropRandomGem(GetEnv(), at, def);
            }
        }
        ++m_juggleHits;
        ++g_ratJuggleCount;
    }
    if (m_pBody) m_pBody->SetLinearVelocity(v);
}

bool FlyingRat::IsAboveViewBy(f32 margin) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera && camera->IsAboveView(GetPosition().y, margin, 1.0f, false);
}

bool FlyingRat::IsBelowViewBy(f32 margin) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera && camera->IsBelowView(GetPosition().y, margin, 1.0f, false);
}

void FlyingRat::OnEnterState() {
    tbAnimComponent* anim = m_pAnim;
    switch (m_state.GetState()) {
        case kState_Death: {
            EnemyEntity::OnEnterState();
            if (GetDeathFlags() & kDeath_BonusMoney) {
                SetFlag(kFlag_DestroyPending);
            } else {
                if (anim) {
                    anim->SetVisible(true);
                    anim->PlaySequence(m_scissors ? "fallingDown" : "deathRat", -1, 1.0f);
                }
                if (m_pBody) m_pBody->EnableGravity(true);
                if (m_scissors) {
                    if (CameraBoundComponent* bound = FindComponent<CameraBoundComponent>()) bound->SetFollow(false);
                    if (m_pBody) m_pBody->SetCollisionFilter(kFlyingRatFallCategory, kFlyingRatFallMask);
                    m_combat.SetDefenseMask(kFlyingRatDefenseMask);
                }
            }
            const f32 vx = m_pBody ? m_pBody->GetLinearVelocity().x : 0.0f;
            if (auto* propeller = new (std::nothrow) FlyingRatPropellor(GetEnv(), nullptr, GetPosition(), vx >= 0.0f)) {
                GetEnv()->AddActor(propeller);
            }
            break;
        }
        case kRatState_Hover:
            if (anim) anim->PlaySequence(m_sweeper ? "idleScissor" : "idle", -1, 1.0f);
            if (m_pBody) m_pBody->SetLinearVelocity(tbVector3());
            m_baseY = GetPosition().y;
            break;
        case kRatState_Dive: {
            const tbVector3 toTarget = FlyingRatNormalised(GetTargetPosition() - GetPosition());
            const tbVector3 d =
                FlyingRatNormalised(FlyingRatRotated(toTarget, tbRandom::Range(-kDiveSpread, kDiveSpread)));
            const tbVector3 v(kDiveSpeed * d.x, kDiveSpeed * d.y, 0.0f);
            if (m_pBody) m_pBody->SetLinearVelocity(v);
            if (v.x < 0.0f)
                FaceLeft();
            else if (v.x > 0.0f)
                FaceRight();
            break;
        }
        case kRatState_Chase:
            m_swerveSide = true;
            if (!m_chaseAtOnce) {
                if (CameraBoundComponent* bound = FindComponent<CameraBoundComponent>()) bound->Activate();
            }
            m_speedTween.m_begin = m_swerveTween.m_begin = 0.0f;
            m_speedTween.m_change = m_swerveTween.m_change = 1.0f;
            m_speedTween.Start(kTweenCurve_InQuad, 1.0f);
            m_swerveTween.Start(kTweenCurve_InQuad, 0.1f);
            break;
        case kRatState_Sweep:
            m_snipTimer = 0.0f;
            m_speedTween.m_begin = 0.0f;
            m_speedTween.m_change = 1.0f;
            m_speedTween.Start(kTweenCurve_InBack, 1.0f);
            if (CameraBoundComponent* bound = FindComponent<CameraBoundComponent>()) bound->Activate();
            break;
        case kRatState_Hold:
            if (anim) anim->PlaySequence("idleScissor");
            if (m_pBody) m_pBody->SetLinearVelocity(tbVector3());
            m_baseY = GetPosition().y;
            break;
        case kRatState_Snip:
            if (anim) anim->PlaySequence("snip");
            break;
        case kRatState_Tossed:
            if (anim) {
                anim->PlaySequence("deathRat");
                anim->SetOffset(tbVector3(kFlyingRatSpriteOffset.x, kFlyingRatSpriteOffset.y, kFlyingRatTossedDepth));
            }
            FlipFacing();
            break;
        default: break;
    }
}

void FlyingRat::StepChase(f32 dt) {
    m_speedTween.Update(dt);
    m_swerveTween.Update(dt);
    tbVector3 direction;
    if (gkEnvPlayer* target = GetTarget(false)) {
        (void)target;
        const tbVector3 p = GetPosition(), t = GetTargetPosition();
        const tbVector3 d = t - p;
        f32 k = std::fabs(d.x) / kSwerveSpan;
        k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
        const bool side = t.y >= p.y;
        const f32 swerve = kSwerveReach * k * m_swerveTween.m_value;
        const f32 aimY = side ? d.y - swerve : d.y + swerve;
        if (side != m_swerveSide) {
            m_swerveTween.Start(kTweenCurve_InOutQuad, 0.5f);
            m_swerveSide = side;
        }
        direction = FlyingRatNormalised(tbVector3(d.x, aimY, 0.0f));
    }
    const tbVector3 v = direction * (kChaseSpeed * m_speedTween.m_value);
    if (m_pBody) m_pBody->SetLinearVelocity(tbVector3(v.x, v.y, 0.0f));
    if (v.x < -1.0f)
        FaceLeft();
    else if (v.x > 1.0f)
        FaceRight();
}

void FlyingRat::StepSweep(f32 dt) {
    m_speedTween.Update(dt);
    const f32 t = m_state.GetTimeInState();
    if (m_pBody) {
        m_pBody->SetLinearVelocity(tbVector3(ApplyFacing(kSweepSpeed * m_speedTween.m_value),
                                             5.0f * std::sin(2.0f * kPi * t / kBobPeriod), 0.0f));
    }
    bool cutting = false;
    gkEnvPlayer* target = GetTarget(true);
    tbActor* targetActor = target ? target->GetActor() : nullptr;
    const auto* hanger = dynamic_cast<const RopeHanger*>(targetActor);
    auto* rappeller = hanger ? dynamic_cast<Player*>(targetActor) : nullptr;
    const tbVector3 p = GetPosition();
    tbVector3 point;
    if (rappeller && hanger->FindRopePointAt(p.y, &point)) {
        cutting = std::fabs(point.x - (p.x + ApplyFacing(kCutLead))) < kCutReach &&
                  std::fabs(point.y - p.y) < kCutReach && GetTargetPosition().y + kCutReach < p.y &&
                  !IsAboveViewBy(0.0f);
    }
    if (cutting) {
        m_snipTimer += dt;
        if (m_snipTimer > kSnipStep) {
            m_snipTimer = kSnipHold;
            if (m_pAnim) m_pAnim->PlaySequence("snip", -1, 1.0f);
            AttackData cut;
            cut.SetDamage(kCutDamage);
            rappeller->GetCombat().ReceiveHit(cut, 0);
        }
        return;
    }
    if (m_snipTimer > 0.0f) {
        if (m_pAnim) m_pAnim->PlaySequence("snip", -1, 1.0f);
        m_snipTimer -= dt;
    }
    if (m_snipTimer <= 0.0f) {
        m_snipTimer = 0.0f;
        if (m_pAnim) m_pAnim->PlaySequence("idleScissor", -1, 1.0f);
    }
}

void FlyingRat::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Death: {
            if (!m_scissors || BikeCourseScroll::GetCurrent()) {
                if (t >= kBodyTime) SetFlag(kFlag_DestroyPending);
                break;
            }
            if (!m_pBody) break;
            f32 vx = m_pBody->GetLinearVelocity().x + dt * m_deathDrag;
            if (std::fabs(vx) < kStopDrag) {
                vx = 0.0f;
                m_deathDrag = 0.0f;
            }
            m_pBody->SetVelocityX(vx);
            if ((m_pBody->IsTouchingWallLeft() && m_lastVelocityX < 0.0f) ||
                (m_pBody->IsTouchingWallRight() && m_lastVelocityX > 0.0f)) {
                vx = -m_lastVelocityX;
                m_pBody->SetVelocityX(vx);
                m_deathDrag = -vx;
                PlaySound(kFlyingRatSound_Bounce);
            }
            m_lastVelocityX = m_pBody->GetLinearVelocity().x;
            break;
        }
        case kRatState_Hover: {
            if (!m_scissors) {
                tbVector3 p = GetPosition();
                p.y = m_baseY + kBobAmplitude * std::sin(2.0f * kPi * t / kBobPeriod);
                SetPosition(p);
                if (t >= kBobPeriod) m_state.SetState(kRatState_Dive);
                break;
            }
            const CameraBoundComponent::Counter* section = CameraBoundComponent::GetCounter();
            const bool bound = section && section->GetBoundCount() > 0;
            if (m_chaseAtOnce) {
                m_state.SetState(kRatState_Chase);
            } else if (!m_sweeper) {
                if ((!IsAboveViewBy(kChaseTop) && !IsBelowViewBy(kChaseBottom)) || bound)
                    m_state.SetState(kRatState_Chase);
            } else if ((!IsAboveViewBy(kChaseTop) && IsAboveViewBy(kSweepTop)) || bound) {
                m_state.SetState(kRatState_Sweep);
            }
            break;
        }
        case kRatState_Dive:
            if (t >= kDiveTime) m_state.SetState(kRatState_Hover);
            break;
        case kRatState_Chase: StepChase(dt); break;
        case kRatState_Sweep: StepSweep(dt); break;
        case kRatState_Hold:
        case kRatState_Snip: break;
        case kRatState_Tossed:
            if (t > kFlyingRatTossTime) {
                if (m_pAnim)
                    m_pAnim->SetOffset(
                        tbVector3(kFlyingRatSpriteOffset.x, kFlyingRatSpriteOffset.y, kFlyingRatSpriteDepth));
                if (m_pBody) {
                    m_pBody->SetLinearVelocity(tbVector3());
                    m_pBody->SetGravityScale(0.0f);
                }
                FlipFacing();
                if (m_pAnim) m_pAnim->PlaySequence("idle");
                m_state.SetState(kRatState_Dive);
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void FlyingRat::OnExitState() {
    const int32 state = m_state.GetPreviousState();
    if (state == kRatState_Chase || state == kRatState_Sweep) {
        if (CameraBoundComponent* bound = FindComponent<CameraBoundComponent>()) bound->Deactivate();
    }
    EnemyEntity::OnExitState();
}
