#include "enemies/LavaFish.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "minigames/HookLinkComponent.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "player/WaterListener.h"
#include "render/tbTexture.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr tbVector3 kLavaFishSpriteOffset(0.0f, 0.0f, 2.0f);
constexpr tbVector3 kLavaFishListenerHalf(0.4f, 0.4f, 0.4f);
constexpr uint32 kWalkMask = kPhysMask_Solid;
constexpr f32 kNearTop = 2.0f, kAtTop = 0.05f;
constexpr f32 kLavaFishPaletteRate = 0.2f;
constexpr f32 kLavaFishSplashVolume = 0.45f;
constexpr f32 kLavaFishHopSpeedX = 5.0f, kLavaFishHopSpeedYMin = 5.0f, kLavaFishHopSpeedYMax = 20.0f,
              kLavaFishChaseFactor = 3.0f;
constexpr f32 kChaseTime = 0.5f, kChaseResetBelow = -0.75f;
constexpr f32 kLavaFishHopWaitMin = 0.05f, kLavaFishHopWaitMax = 0.2f;
constexpr f32 kFlingBaseX = 4.0f, kFlingSpreadX = 1.5f, kFlingBaseY = 29.0f, kFlingSpreadY = 3.0f;
constexpr f32 kFlingNoHit = 1.0f;
constexpr uint32 kGlancingFlags = 34;
enum LavaFishSound : int32 { kLavaFishSound_SplashIn = 437, kLavaFishSound_SplashOut = 438 };

f32 LavaFishReadFloat(const tbSpawnPoint* point, const char* key, f32 value) {
    const char* text = point->GetProperty(key);
    return text ? f32(std::atof(text)) : value;
}

}  // namespace

LavaFish::LavaFish(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    (void)scale;
    SetTypeKey(kTypeKey);
    m_state.SetState(kLavaFishState_Lurk);
    SetPalette(kPaletteIndex);
    // Only the first entries of the body palette are in use: the phase cycles through those.
    if (PaletteManager::Exists()) {
        if (tbTexture* palette = PaletteManager::GetInstance()->GetPalette(kPaletteIndex, true))
            palette->SetPaletteLength(kPaletteColourCount);
    }
    tbAnimComponent* body = MakeSprite(kBundle, kLavaFishSpriteOffset);
    body->PlaySequence("idle", -1, 0.0f, true);
    m_headAnim = PickupUtil::AddSprite(this, kHeadBundle, kLavaFishSpriteOffset);
    if (PaletteManager::Exists())
        m_headAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kHeadPaletteIndex, true));
    m_headAnim->PlaySequence("idleHead", -1, 0.0f, true);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        tbPhysicsCharacterBox2D* character = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(position, body, "world_collision").Gravity(1.0f));
        if (character) {
            character->SetUnitMass();
            character->SetCollisionFilter(0, 0);
            character->EnableGravity(false);
            character->SetTargetTransform(&GetTransform());
            AttachPhysicsComponent(character, true);
            m_pBody = character;
        } else {
            tbLog("LavaFish: \"%s\" lacks \"world_collision\"; the fish has no body\n", kBundle);
        }
    }
    // The body's creation moved the body sprite onto the rectangle: the head keeps in step.
    m_headAnim->SetOffset(body->GetOffset());
    m_combat.Init(env, body, 1.0f, 2, 1);
    SetTouchAttack(true);
    AddEnemyFlags(kEnemyFlag_HazardProof);
    f32 height = kDefaultJumpTiles * kTileSize;
    if (spawnPoint) {
        m_triggerRangeX = LavaFishReadFloat(spawnPoint, "TRIGGER_RANGE_X", m_triggerRangeX);
        m_triggerRangeY = LavaFishReadFloat(spawnPoint, "TRIGGER_RANGE_Y", m_triggerRangeY);
        height = LavaFishReadFloat(spawnPoint, "JUMP_DISTANCE", kDefaultJumpTiles) * kTileSize;
    }
    SetMotion(tbVector3(), tbVector3(0.0f, kGravity, 0.0f));
    // From the point it was built at: the body's creation may have lifted the actor onto it.
    m_lurkPosition = position - tbVector3(0.0f, kLurkDepth, 0.0f);
    m_apex = m_lurkPosition + tbVector3(0.0f, height, 0.0f);
    SetPosition(m_lurkPosition);
    m_launchVelocity = tbPhysicsUtils::ComputeLaunchVelocity(m_lurkPosition, m_apex, kGravity, 0.0f, false);
    m_hookLink = new (std::nothrow) HookLinkComponent(env, m_pBody);
    if (m_hookLink) AddComponent(m_hookLink, true);
    m_lastPosition = GetPosition();
    if (gkEnv* screen = GetScreen()) {
        m_waterListener = new (std::nothrow)
            WaterListener(screen, this, m_pBody, kLavaFishListenerHalf, WaterListener::kOption_Splashes);
        if (m_waterListener) {
            m_waterListener->SetSplashes(false);
            m_waterListener->m_forceEntrySplash = 1;
            AddComponent(m_waterListener, true);
        }
    }
}

LavaFish::~LavaFish() = default;

void LavaFish::HangOnHook(tbPhysicsComponentBox2D* hookBody, f32 direction) {
    if (m_hookLink) m_hookLink->AttachToHook(hookBody, direction);
    m_state.SetState(kLavaFishState_Hooked);
}

bool LavaFish::IsTriggered() {
    if (!PlayerUtil::FindActivePlayerInRange(GetPosition(), m_triggerRangeX, m_triggerRangeY, false)) return false;
    SetTarget(nullptr);
    return IsBelowTarget(0.0f);
}

uint32 LavaFish::GetHitFlags(const AttackData& attack) {
    if (m_noHitTime > 0.0f) return 0;
    const int32 type = attack.GetType();
    if ((type == 4 || type == 40) && m_state.GetState() != kLavaFishState_Flop) return kGlancingFlags;
    return EnemyEntity::GetHitFlags(attack);
}

void LavaFish::PlayBoth(const char* body, const char* head, int32 loops, f32 speed, bool restart) {
    m_pAnim->PlaySequence(body, loops, speed, restart);
    m_headAnim->PlaySequence(head, loops, speed, restart);
}

void LavaFish::SetFilter(uint32 category, uint32 mask) {
    if (m_pBody) m_pBody->SetCollisionFilter(category, mask);
}

void LavaFish::SetMotion(const tbVector3& velocity, const tbVector3& acceleration) {
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) {
        body->SetVelocity(velocity);
        body->m_acceleration = acceleration;
    }
}

void LavaFish::OnEnterState() {
    const tbVector3 gravity(0.0f, kGravity, 0.0f);
    switch (m_state.GetState()) {
        case kLavaFishState_Lurk: {
            tbVector3 scale = GetTransform().GetScale();
            scale.y = std::fabs(scale.y);
            GetTransform().SetScale(scale);
            SetPosition(m_lurkPosition);
            PlayBoth("idle", "idle", -1, 0.0f, false);
            m_combat.SetAttackMask(0);
            m_combat.SetDefenseMask(0);
            SetMotion(tbVector3(), tbVector3());
            SetFilter(0, 0);
            break;
        }
        case kLavaFishState_Leap:
            m_hopTimer = 0.0f;
            m_combat.SetAttackMask(1);
            m_combat.SetDefenseMask(2);
            SetPosition(m_lurkPosition);
            SetMotion(m_launchVelocity, gravity);
            SetFilter(0, kWalkMask);
            PlaySound(kLavaFishSound_SplashIn, kLavaFishSplashVolume);
            break;
        case kLavaFishState_Apex:
            if (m_pAnim->IsPlaying("idle")) PlayBoth("idle", "idle", -1, 1.0f, true);
            if (!(m_pBody && m_pBody->IsTouchingCeiling())) SetPosition(m_apex);
            SetMotion(tbVector3(), tbVector3());
            m_hopTimer = 0.0f;
            break;
        case kLavaFishState_Dive:
            PlayBoth("idle", "idle", -1, 0.0f, true);
            FlipVertical();
            SetMotion(tbVector3(), gravity);
            SetFilter(0, kWalkMask);
            break;
        case kLavaFishState_Flop:
            PlayBoth("flop", "flop", -1, 1.0f, false);
            m_combat.SetAttackMask(1);
            m_combat.SetDefenseMask(2);
            if (m_state.GetPreviousState() != kLavaFishState_Hooked) SetMotion(tbVector3(), gravity);
            if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration = gravity;
            SetFilter(0, kWalkMask);
            m_hopTimer = 0.0f;
            m_chaseTime = kChaseTime;
            if (m_waterListener) m_waterListener->SetSplashes(true);
            break;
        case kLavaFishState_Hooked:
            PlayBoth("flop", "flop", -1, 1.0f, false);
            SetCullMode(kCull_Never);
            m_combat.SetAttackMask(0);
            m_combat.SetDefenseMask(0);
            break;
        case kState_Death:
            m_pAnim->SetSpeed(0.0f);
            m_headAnim->SetVisible(false);
            EnemyEntity::OnEnterState();
            break;
        default: break;
    }
}

void LavaFish::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_noHitTime = m_noHitTime > dt ? m_noHitTime - dt : 0.0f;
    m_palettePhase += kLavaFishPaletteRate * dt;
    const tbVector3 at = GetPosition();
    switch (m_state.GetState()) {
        case kLavaFishState_Lurk:
            if (m_state.GetTimeInState() > kLurkRest && IsTriggered()) m_state.SetState(kLavaFishState_Leap);
            break;
        case kLavaFishState_Leap:
            if (m_hopTimer == 0.0f && m_apex.y <= at.y + kNearTop) {
                m_hopTimer = 1.0f;
                PlayBoth("idle", "idle", -1, 1.0f, true);
            }
            if (m_apex.y <= at.y + kAtTop || (m_pBody && m_pBody->IsTouchingCeiling())) {
                m_state.SetState(kLavaFishState_Apex);
            }
            break;
        case kLavaFishState_Apex:
            if (m_state.GetTimeInState() > kApexHold) m_state.SetState(kLavaFishState_Dive);
            break;
        case kLavaFishState_Dive: {
            const f32 line = m_lurkPosition.y + kSurfaceHeight;
            if (at.y <= line && m_lastPosition.y >= line) {
                ++m_diveSplashes;
                PlaySound(kLavaFishSound_SplashOut, kLavaFishSplashVolume);
            }
            if (at.y <= m_lurkPosition.y) m_state.SetState(kLavaFishState_Lurk);
            if (IsOnGround()) m_state.SetState(kLavaFishState_Flop);
            break;
        }
        case kLavaFishState_Flop: {
            m_hopTimer -= dt;
            m_chaseTime -= dt;
            if (m_hopTimer <= 0.0f && IsOnGround()) {
                f32 vx = tbRandom::Range(-kLavaFishHopSpeedX, kLavaFishHopSpeedX);
                const f32 vy = tbRandom::Range(kLavaFishHopSpeedYMin, kLavaFishHopSpeedYMax);
                if (m_chaseTime > 0.0f) {
                    const f32 speed = std::fabs(kLavaFishChaseFactor * vx);
                    vx = GetTargetPosition().x - at.x >= 0.0f ? speed : -speed;
                }
                if (m_chaseTime < kChaseResetBelow) m_chaseTime = kChaseTime;
                if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetVelocity(tbVector3(vx, vy, 0.0f));
                m_hopTimer = tbRandom::Range(kLavaFishHopWaitMin, kLavaFishHopWaitMax);
            }
            if (m_state.GetTimeInState() > kFlopLife || (m_waterListener && m_waterListener->IsInWater())) {
                m_state.SetState(kState_Death);
            }
            break;
        }
        case kLavaFishState_Hooked:
            if (m_hookLink && m_hookLink->IsLinked()) break;
            SetCullMode(kCull_OutsideActive);
            {
                f32 vx = -kFlingBaseX - tbRandom::Float(kFlingSpreadX);
                if (m_hookLink && m_hookLink->GetSide()) vx = -vx;
                const f32 vy = kFlingBaseY + tbRandom::Float(kFlingSpreadY);
                m_noHitTime = kFlingNoHit;
                if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetVelocity(tbVector3(vx, vy, 0.0f));
            }
            m_state.SetState(kLavaFishState_Flop);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
    if (m_pAnim) m_pAnim->GetRenderObject().m_paletteCyclePhase = m_palettePhase;
    m_lastPosition = GetPosition();
}
