#include "objects/AnchorPlatform.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "framework/EntityFactory.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

const tbVector3 kAnchorPlatformSpriteOffset(0.0f, 0.0f, 3.0f);
const tbVector3 kRestShift(-0.8f, 4.4f, 0.0f);
/// The lift's own box, centred below its place, and how high its picture sits on it.
const tbVector3 kLiftHalf(1.6f, 0.5f, 0.0f);
constexpr f32 kLiftBodyDrop = 0.6f;
constexpr f32 kLiftSpriteY = 1.6f;
constexpr f32 kAnchorPlatformLinkDepth = 0.1f;
/// Solids of the level that stop a chain cast and a fall.
constexpr uint32 kLevelSolids = 7;
constexpr uint32 kAnchorPlatformHeroCategory = kPhysCategory_Player;
constexpr uint32 kAnchorPlatformFallingAttackMask = 7;
constexpr f32 kMinChain = 0.1f;
constexpr f32 kRoomTopMargin = 1.6f;
/// A fall ends on what lies this far below the anchor, in a box of these half extents.
constexpr f32 kLandProbeDepth = 3.0f;
constexpr f32 kLandProbeHalfX = 0.5f, kLandProbeHalfY = 0.1f;
constexpr f32 kOutOfViewMargin = 3.0f;
constexpr f32 kAnchorPlatformLandShake = 5.0f, kAnchorPlatformLandShakeTime = 0.5f, kAnchorPlatformLandedTime = 0.5f;
constexpr f32 kFellShake = 20.0f, kFellShakeTime = 0.5f, kFellOutTime = 1.0f;
constexpr f32 kGrabShake = 30.0f, kGrabShakeTime = 0.6f;
/// The grab's drop slows from 12 units per second to rest over a third of a second.
constexpr f32 kGrabDropSpeed = 12.0f, kGrabDropTime = 1.0f / 3.0f;
constexpr f32 kGrabRattleAt = 0.5f, kGrabTime = 0.75f;
constexpr f32 kAnchorPlatformGemRise = 1.0f;
constexpr int32 kEffect_Exclamation = 12;
const tbVector3 kExclamationShift(2.4f, 0.0f, 0.0f);
constexpr f32 kExclamationDepth = -9.0f, kHeroDepth = -7.0f, kLiftDepth = -4.5f, kLiftLinkDepth = -4.6f;
constexpr uint32 kHeroLiftClearFlag = 256;
constexpr uint32 kHeroLiftMask = kPhysCategory_Platform;
constexpr f32 kBossReach = 0.4f;
/// When the camera moves up the lift stays a hair under the hero it carries.
constexpr f32 kUpwardTransitionDrop = 0.01f;
constexpr AttackDef kAnchorPlatformCrushAttack = {2.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 6, 1.0f, 0.0f, 0, nullptr, 0.0f};

tbActor* FindBoss(tbEnv* env) { return env ? env->FindActorByType(AnchorPlatform::kBossTypeKey) : nullptr; }

}  // namespace

AnchorPlatform::AnchorPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_rirozudoLift = spawnPoint && spawnPoint->HasProperty("RIROZUDOK");
    const char* bundle = m_rirozudoLift ? kLiftBundle : kBundle;
    m_pAnim = LevelObjectUtil::AddSprite(this, bundle, kAnchorPlatformSpriteOffset);
    m_pAnim->PlaySequence("idle", -1, 1.0f, false);

    if (m_rirozudoLift) {
        if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
            const tbVector3 bottom(position.x, position.y - kLiftBodyDrop - kLiftHalf.y, position.z);
            m_pBody = tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(bottom, kLiftHalf));
            if (m_pBody) {
                m_pBody->m_pusher = 1;
                m_pBody->m_acceleration = tbVector3();
                m_pBody->SetCollisionFilter(PlatformUtil::kCategory_Moving, 0);
                AttachPhysicsComponent(m_pBody, true);
            }
        } else {
            SetPosition(position);
        }
        tbVector3 offset = m_pAnim->GetOffset();
        offset.y += kLiftSpriteY;
        m_pAnim->SetOffset(offset);
    } else {
        m_pBody =
            PlatformUtil::AttachAnimBody(this, m_pAnim, position, PlatformUtil::kCategory_Moving, 0, "AnchorPlatform");
    }

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, 0, kAnchorPlatformFallingAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->SetAttack(kAnchorPlatformCrushAttack);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    m_restPosition = GetPosition() + kRestShift;
    SetPosition(m_restPosition);
    SetCullMode(kCull_OnAreaChange);
    FindChainTop();
    m_visibleLinks = CountLinks(m_chainTop.y - GetPosition().y);

    if (spawnPoint) {
        m_triggerRangeX = spawnPoint->GetPropertyFloat("TRIGGER_RANGE_X", m_triggerRangeX);
        m_velRise = spawnPoint->GetPropertyFloat("VEL_RISE", m_velRise);
        m_velFall = spawnPoint->GetPropertyFloat("VEL_FALL", m_velFall);
        m_fallWaitTime = spawnPoint->GetPropertyFloat("TIME_FALL_WAIT", m_fallWaitTime);
        // The first timed drop comes at once: the wait starts as already served.
        m_fallWaitElapsed = m_fallWaitTime;
        m_cooldown = spawnPoint->GetPropertyFloat("COOLDOWN", m_cooldown);
        m_spawnRirozudo = spawnPoint->HasProperty("SPAWN_RIROZUDO");
        m_distanceY = spawnPoint->HasProperty("DISTANCE_Y");
    }
    m_firstDrop = true;

    const tbVector3 base = m_pAnim->GetOffset();
    for (int32 i = 0; i < kMaxLinks; ++i) {
        tbAnimComponent* link = LevelObjectUtil::AddSprite(
            this, bundle, tbVector3(base.x, base.y + kLinkSpacing * f32(i), base.z + kAnchorPlatformLinkDepth));
        link->PlaySequence("chain", -1, 1.0f, false);
        link->GetRenderObject().m_stencilMasked = 1;
        link->SetVisible(uint32(i) < m_visibleLinks);
        m_chainLinks[i] = link;
    }
    SetPosition(m_restPosition);
    m_state.SetState(kState_Rest);
}

AnchorPlatform::~AnchorPlatform() {
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) {
        if (screen->GetTransitionCarrier() == this) screen->SetTransitionCarrier(nullptr);
    }
    RemoveComponent(&m_state);
}

uint32 AnchorPlatform::CountLinks(f32 chainLength) {
    const f32 d = chainLength > kMinChain ? chainLength : kMinChain;
    const int32 n = int32((kMinChain + d) / kLinkSpacing);
    // A chain longer than the links there are shows them all and no more.
    return uint32(n < kMaxLinks ? n : kMaxLinks);
}

uint32 AnchorPlatform::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

Player* AnchorPlatform::GetLiftHero() const { return dynamic_cast<Player*>(m_liftHero.Get()); }

void AnchorPlatform::FindChainTop() {
    const tbVector3 at = GetPosition();
    m_chainTop = tbVector3(at.x, at.y + kChainTopAboveAnchor, at.z);
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape room;
    camera->GetBoundsAtPoint(room, at, false);
    const f32 roomTop = room.GetCenterRef().y + room.GetHalfExtentsRef().y;
    m_chainTop = tbVector3(at.x, roomTop + kRoomTopMargin, at.z);
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env);
    if (!world) return;
    // The cast starts above the anchor's own box, which it would meet first.
    const f32 from = m_pBody ? PlatformUtil::GetTop(m_pBody) + 0.01f : at.y;
    if (from >= roomTop) return;
    const tbRayCastResult hit =
        world->RayCast(tbVector3(at.x, from, at.z), tbVector3(at.x, roomTop, at.z), kLevelSolids);
    if (hit.m_hit) m_chainTop = tbVector3(at.x, hit.m_point.y, at.z);
}

void AnchorPlatform::SetVelocityY(f32 vy) {
    if (!m_pBody) return;
    m_pBody->SetVelocity(tbVector3(0.0f, vy, 0.0f));
}

void AnchorPlatform::UpdateChain() {
    m_visibleLinks = CountLinks(m_chainTop.y - GetPosition().y);
    for (int32 i = 0; i < kMaxLinks; ++i) m_chainLinks[i]->SetVisible(uint32(i) < m_visibleLinks);
}

void AnchorPlatform::TryGrab() {
    const int32 state = m_state.GetState();
    if (!m_rirozudoLift || !(state == kState_Rest || state == kState_Falling || state == kState_Rising)) return;
    if (!m_pBody || !(m_pBody->GetAnyContactCategories() & kAnchorPlatformHeroCategory)) return;
    gkEnvPlayer* hero = PlayerUtil::GetNearestActivePlayerX(GetPosition().x);
    if (!hero || hero->IsInDeathState() || !PlatformUtil::StandsOn(hero, m_pBody)) return;
    Player* player = dynamic_cast<Player*>(hero->GetActor());
    if (!player) return;
    player->OnLiftGrab();
    m_liftHero.Set(player);
    m_state.SetState(kState_Grab);
}

void AnchorPlatform::UpdateRest() {
    if (m_rirozudoLift) return;
    const f32 time = m_state.GetTimeInState();
    if (m_fallWaitTime > 0.0f) {
        if (time > m_fallWaitTime - m_fallWaitElapsed) {
            m_fallWaitElapsed = 0.0f;
            m_state.SetState(kState_Falling);
        }
        return;
    }
    const tbVector3 at = GetPosition();
    gkEnvPlayer* hero = PlayerUtil::GetNearestActivePlayerX(at.x);
    if (!hero) return;
    const tbVector3 heroAt = hero->GetActor()->GetPosition();
    if (m_distanceY && !(heroAt.y < at.y - kDistanceY)) return;
    if (std::fabs(at.x - heroAt.x) > m_triggerRangeX) return;
    if (!m_firstDrop && m_cooldown > 0.0f && !(time > m_cooldown)) return;
    m_firstDrop = false;
    m_state.SetState(kState_Falling);
}

void AnchorPlatform::UpdateFalling() {
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    bool onScreen = true;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const f32 top = view.GetCenterRef().y + view.GetHalfExtentsRef().y;
        const f32 bottom = view.GetCenterRef().y - view.GetHalfExtentsRef().y;
        onScreen = at.y <= top && at.y >= bottom;
    }
    if (onScreen) {
        tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env);
        const tbShape probe(tbVector3(at.x, at.y - kLandProbeDepth, at.z), kLandProbeHalfX, kLandProbeHalfY, 1.0f);
        if (world && world->QueryShape(probe, kLevelSolids, 0, false, 0)) {
            m_state.SetState(kState_Landed);
            return;
        }
    }
    if (camera && camera->IsBelowView(at.y, kOutOfViewMargin, 1.0f, false)) m_state.SetState(kState_FellOut);
}

void AnchorPlatform::UpdateHaul(f32 dt) {
    if (dt != 0.0f) {
        tbActor* boss = FindBoss(GetEnv());
        if (boss && boss->GetPosition().y + kBossReach <= GetPosition().y) {
            if (Player* hero = GetLiftHero()) {
                hero->RequestPlayerState(kHeroState_LiftArrive);
                if (tbPhysicsComponentBox2D* body = hero->GetBody()) {
                    if (tbPhysicsCharacterBox2D::IsCharacter(body)) {
                        static_cast<tbPhysicsCharacterBox2D*>(body)->SetVelocity(tbVector3());
                    } else {
                        body->SetLinearVelocity(tbVector3());
                    }
                }
                hero->SetLiftHeld(false);
            }
            SetFlag(kFlag_DestroyPending);
            return;
        }
        if (!boss) m_chainTop.y += kHaulSpeed * dt;
    }
    SetVelocityY(kHaulSpeed);
    if (m_transitionMoved) {
        m_transitionMoved = false;
        LevelObjectUtil::PlaySound(m_sound, kSound_Haul);
    }
}

void AnchorPlatform::UpdateState() {
    const f32 dt = GetDeltaTime();
    UpdateChain();
    TryGrab();
    if (m_state.IsStatePending()) return;
    const f32 time = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Rest: UpdateRest(); break;
        case kState_Falling: UpdateFalling(); break;
        case kState_Landed:
            if (time > kAnchorPlatformLandedTime) m_state.SetState(kState_Rising);
            break;
        case kState_FellOut:
            if (!m_shake.IsDone()) {
                m_shake.Update(dt);
                SetPosition(m_lowPoint + m_shake.GetOffset());
            } else if (m_spawnRirozudo) {
                m_spawnRirozudo = false;
                tbEnv* env = GetEnv();
                tbActor* gem = EntityFactory::Create(env, nullptr, kGemTypeKey,
                                                     GetPosition() + tbVector3(0.0f, kAnchorPlatformGemRise, 0.0f),
                                                     tbVector3(), 0.0f, 0, 1);
                if (gem) {
                    gem->SetCullMode(tbActor::kCull_OnAreaChange);
                    env->AddActor(gem);
                }
            }
            if (time > kFellOutTime) {
                SetPosition(m_lowPoint);
                m_state.SetState(kState_Rising);
            }
            break;
        case kState_Rising:
            if (GetPosition().y >= m_restPosition.y) {
                if (dt == 0.0f) {
                    SetPosition(m_restPosition);
                } else {
                    SetVelocityY((m_restPosition.y - GetPosition().y) / dt);
                }
                m_state.SetState(kState_Rest);
            }
            break;
        case kState_Grab: {
            const f32 p = m_state.GetProgress(kGrabDropTime);
            SetVelocityY(kGrabDropSpeed * p - kGrabDropSpeed);
            m_shake.Update(dt);
            if (m_state.PassedTime(kGrabRattleAt)) LevelObjectUtil::PlaySound(m_sound, kSound_GrabRattle);
            if (time > kGrabTime) m_state.SetState(kState_Haul);
            break;
        }
        case kState_Haul: UpdateHaul(dt); break;
        default: break;
    }
}

void AnchorPlatform::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Rest:
            SetVelocityY(0.0f);
            m_combat->SetAttackMask(0);
            break;
        case kState_Falling:
            SetVelocityY(m_velFall);
            m_combat->SetAttackMask(kAnchorPlatformFallingAttackMask);
            LevelObjectUtil::PlaySound(m_sound, kSound_Fall, 0.6f);
            break;
        case kState_Landed:
            LevelObjectUtil::ShakeCamera(GetEnv(), kAnchorPlatformLandShake, kAnchorPlatformLandShakeTime);
            SetVelocityY(0.0f);
            m_combat->SetAttackMask(0);
            LevelObjectUtil::PlaySound(m_sound, kSound_Land);
            break;
        case kState_FellOut:
            SetVelocityY(0.0f);
            m_combat->SetAttackMask(0);
            m_lowPoint = GetPosition();
            m_shake.Start(nullptr, kFellShake, kFellShakeTime);
            LevelObjectUtil::PlaySound(m_sound, kSound_Land, 0.7f);
            break;
        case kState_Rising:
            SetVelocityY(m_velRise);
            m_combat->SetAttackMask(0);
            LevelObjectUtil::PlaySound(m_sound, kSound_Rise, 0.5f);
            break;
        case kState_Grab: {
            m_lowPoint = GetPosition();
            SetCullMode(kCull_Never);
            if (Player* hero = GetLiftHero()) {
                tbVector3 at = hero->GetPosition();
                const f32 x = GetPosition().x;
                if (at.x < x - kGrabReach) at.x = x - kGrabReach;
                if (at.x > x + kGrabReach) at.x = x + kGrabReach;
                hero->SetPosition(at, false);
                hero->ClearContactFlags();
                hero->RequestPlayerState(kHeroState_LiftHeld);
                if (tbEnv* env = GetEnv()) {
                    const tbVector3 shift(hero->IsFacingLeft() ? -kExclamationShift.x : kExclamationShift.x, 0.0f,
                                          0.0f);
                    AnimEffect* mark = new AnimEffect(env, at + shift, kEffect_Exclamation, 0);
                    mark->SetDepth(kExclamationDepth);
                    env->AddActor(mark);
                }
                hero->SetSpriteDepth(kHeroDepth);
            }
            LevelObjectUtil::PlaySound(m_sound, kSound_Grab);
            tbVector3 offset = m_pAnim->GetOffset();
            offset.z = kLiftDepth;
            m_pAnim->SetOffset(offset);
            m_shake.Start(m_pAnim, kGrabShake, kGrabShakeTime);
            for (tbAnimComponent* link : m_chainLinks) {
                tbVector3 o = link->GetOffset();
                o.z = kLiftLinkDepth;
                link->SetOffset(o);
            }
            break;
        }
        case kState_Haul:
            m_shake.Stop();
            if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) screen->SetTransitionCarrier(this);
            if (Player* hero = GetLiftHero()) {
                hero->SetLiftHeld(true);
                hero->GetFlags().ClearFlags(kHeroLiftClearFlag);
                if (tbPhysicsComponentBox2D* body = hero->GetBody()) body->SetMaskBits(kHeroLiftMask);
            }
            m_combat->SetAttackMask(0);
            LevelObjectUtil::PlaySound(m_sound, kSound_Haul);
            break;
        default: break;
    }
}

void AnchorPlatform::FollowRoomTransition(gkEnvPlayer* hero, bool follower, const tbVector3& from, const tbVector3& to,
                                          f32 progress) {
    (void)hero;
    (void)follower;
    // A transition that started over counts from its beginning.
    const f32 previous = progress < m_transitionProgress ? 0.0f : m_transitionProgress;
    const tbVector3 move = (to - from) * (progress - previous);
    tbVector3 target = GetPosition() + move;
    if (to.y > from.y) target.y -= kUpwardTransitionDrop;
    m_chainTop += target - GetPosition();
    SetPosition(target);
    tbActor* boss = FindBoss(GetEnv());
    m_chainTop.y = boss ? boss->GetPosition().y : GetPosition().y + kChainTopAboveAnchor;
    m_transitionMoved = true;
    m_transitionProgress = progress;
}
