#include "enemies/SuperSkeleton.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/ExplodingDeath.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr tbVector3 kSuperSkeletonSpriteOffset(0.0f, 0.0f, 2.0f);
constexpr uint32 kSuperSkeletonPriority = 0, kSuperSkeletonCategory = 16, kSuperSkeletonMask = 0x82C7;
constexpr f32 kSuperSkeletonDensity = 3.0f;
constexpr uint32 kSuperSkeletonFlags = 0x401C;
constexpr f32 kWakeRange = 16.0f;
constexpr int32 kCollapsedFrame = 7, kCollapseSoundFrame = 3, kShakeUntilFrame = 6;
constexpr f32 kShakeFactor = 0.04f;
constexpr uint32 kCreditsMaskBit = 0x2;
/// The defense boxes that take hits once he stands again.
constexpr uint32 kSuperSkeletonDefenseMask = 2;
/// After a landing he pauses a random while: at least this long, up to this much longer, and
/// a draw that reaches the cap pauses the least.
constexpr f32 kLandPauseMin = 0.1f, kLandPauseSpread = 0.7f, kLandPauseCap = 0.8f;
/// The collapse shakes the camera and his bones.
constexpr f32 kCollapseCameraShake = 7.0f, kCollapseCameraShakeTime = 0.3f;
constexpr f32 kCollapseShake = 20.0f, kCollapseShakeTime = 0.5f;
/// His death flashes and explodes for this long: three bursts over a box centred 3 above a
/// point 2 below him, 3 by 4 in half size.
constexpr f32 kDeathTime = 1.8f, kDeathDrop = 2.0f;
constexpr tbVector3 kDeathBoxCentre(0.0f, 3.0f, 0.0f);
constexpr f32 kDeathBoxHalfWidth = 3.0f, kDeathBoxHalfHeight = 4.0f, kDeathBursts = 3.0f, kDeathBurstGap = 0.3f;

enum SuperSkeletonSound : int32 {
    kSuperSound_Jump = 245,
    kSuperSound_Land = 193,
    kSuperSound_Slam = 246,
    kSuperSound_Collapse = 407,
    kSuperSound_FlashPre = 405,
    kSuperSound_Rise = 408,
    kSuperSound_LanternFlash = 406,
    kSuperSound_Die = 224,
};

/// One jump of the rhythm: horizontal speed along the facing, vertical speed.
struct SuperJumpRow {
    f32 speedX;
    f32 speedY;
};
constexpr SuperJumpRow kShortJump = {9.0f, 25.0f}, kBackJump = {-12.0f, 25.0f}, kLongJump = {12.0f, 36.0f},
                       kLongJumpAfterBack = {16.0f, 36.0f};
/// The credits' leap off the screen, drawn in front of the scenery.
constexpr SuperJumpRow kCreditsJump = {24.0f, 34.0f};
constexpr f32 kCreditsJumpDepth = -0.6f;

}  // namespace

uint32 SuperSkeleton::CollapsedHitFlags(int32 attackType) {
    switch (attackType) {
        case 4:
        case 40: return 34;
        case 34: return 66;
        case 5: return 6;
        default: return 0;
    }
}

const char* SuperSkeleton::BundleFor(uint32 heroType, bool credits) {
    if (heroType == kPlayerType_Zova) return kKingBundle;
    if (credits && heroType == kPlayerType_Devedid) return kEndingBundle;
    return kBundle;
}

SuperSkeleton::SuperSkeleton(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position), m_lightningFlash(this) {
    SetTypeKey(kTypeKey);
    m_credits = spawnPoint && spawnPoint->HasProperty("credits");
    const bool noPit = spawnPoint && spawnPoint->HasProperty("NO_PIT");
    m_state.SetState(m_credits ? kSuperState_CreditsPose : kSuperState_Pile);
    if (facing.x < 0.0f) FaceLeft();
    tbAnimComponent* anim = MakeSprite(BundleFor(g_saveSlot.uPlayerType, m_credits), kSuperSkeletonSpriteOffset);
    anim->PlaySequence(m_credits ? "idle" : "crumbleIdle", -1, 1.0f, true);
    SetPalette(uint16(kPalette));
    if (PaletteManager::Exists()) {
        if (const tbTexture* palette = PaletteManager::GetInstance()->GetPalette(kPalette, true))
            anim->SetOverridePalette(palette);
    }
    MakeCharacter(position, nullptr, kSuperSkeletonDensity, kSuperSkeletonPriority, kSuperSkeletonCategory);
    if (m_pBody) m_pBody->SetCollisionFilter(kSuperSkeletonCategory, kSuperSkeletonMask);
    m_combat.Init(env, anim, 8.0f, 2, 1);
    SetTouchAttack(false);
    m_combat.SetAttackShapeCount(2);
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    SetEnemyFlags(kSuperSkeletonFlags | (noPit ? uint32(kEnemyFlag_HazardProof) : 0u));
    InitPhysics();
}

SuperSkeleton::~SuperSkeleton() { RemoveComponent(&m_lightningFlash); }

uint32 SuperSkeleton::GetHitFlags(const AttackData& attack) {
    if (m_collapsed) return CollapsedHitFlags(attack.GetType());
    return EnemyEntity::GetHitFlags(attack);
}

void SuperSkeleton::StartCreditsJump() {
    const int32 state = m_state.GetState();
    if (state == kSuperState_CreditsPose || state == kSuperState_CreditsJump) {
        m_state.SetState(kSuperState_CreditsJump, true);
    }
}

void SuperSkeleton::StartJump() {
    const uint32 n = m_jumpCount++;
    SuperJumpRow row = kShortJump;
    if (n % 3 == 2) {
        FaceTarget(0.0f);
        row = m_longJumpBack ? kLongJumpAfterBack : kLongJump;
        m_longJumpBack = false;
    } else if (n % 3 == 1 && tbRandom::Next() % 3 == 0) {
        m_longJumpBack = true;
        row = kBackJump;
    }
    SetVelocity(tbVector3(ApplyFacing(row.speedX), row.speedY, 0.0f));
    PlaySound(kSuperSound_Jump);
}

void SuperSkeleton::Shake(f32 factor) {
    m_shake.Update(m_state.GetDeltaTime());
    if (m_pAnim) m_pAnim->SetOffset(m_storedOffset + m_shake.GetOffset() * factor);
}

void SuperSkeleton::OnEnterState() {
    tbAnimComponent* anim = m_pAnim;
    m_lastFrame = -1;
    switch (m_state.GetState()) {
        case kSuperState_Ready:
            anim->PlaySequence("idle", -1, 1.0f);
            FaceTarget(0.0f);
            m_longJumpBack = false;
            m_collapsed = false;
            break;
        case kSuperState_Jump:
            anim->PlaySequence("jumpAir", -1, 1.0f);
            m_collapsed = false;
            StartJump();
            break;
        case kSuperState_Crouch:
            anim->PlaySequence("jumpIntro", -1, 1.0f);
            m_collapsed = false;
            break;
        case kSuperState_Fall:
            anim->PlaySequence("jumpAir", -1, 1.0f);
            m_collapsed = false;
            break;
        case kSuperState_Land: EnterLand(); break;
        case kSuperState_Collapse: EnterCollapse(); break;
        case kSuperState_Pile:
            anim->PlaySequence("crumbleIdle", -1, 1.0f);
            m_crumbleWait = tbRandom::UnitF();
            if (m_crumbleWait >= 1.0f) m_crumbleWait = 0.0f;
            m_collapsed = true;
            break;
        case kSuperState_Rumble:
            anim->PlaySequence("crumbleRumble", -1, 1.0f);
            m_collapsed = true;
            PlaySound(kSuperSound_FlashPre);
            break;
        case kSuperState_Rebuild:
            anim->PlaySequence("crumbleOutro", 1, 1.0f, true);
            m_combat.SetDefenseMask(kSuperSkeletonDefenseMask);
            m_collapsed = true;
            PlaySound(kSuperSound_Rise);
            break;
        case kSuperState_CreditsPose: break;
        case kSuperState_CreditsJump: EnterCreditsJump(); break;
        case kState_Death: EnterDeath(); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void SuperSkeleton::EnterLand() {
    m_pAnim->PlaySequence("jumpLand", 1, 1.0f, true);
    SetVelocityX(0.0f);
    m_landingPause = kLandPauseMin + tbRandom::UnitF() * kLandPauseSpread;
    if (m_landingPause >= kLandPauseCap) m_landingPause = kLandPauseMin;
    m_collapsed = false;
    PlaySound(kSuperSound_Land);
}

void SuperSkeleton::EnterCollapse() {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
        camera->AddShake(kCollapseCameraShake, kCollapseCameraShakeTime);
    m_pAnim->PlaySequence("crumbleIntro", 1, 1.0f, true);
    SetVelocityX(0.0f);
    m_storedOffset = m_pAnim->GetOffset();
    m_shake.SetMagnitude(kCollapseShake);
    m_shake.SetDuration(kCollapseShakeTime);
    m_shake.m_shakeX = 1;
    m_shake.m_shakeY = 1;
    m_collapsed = false;
    PlaySound(kSuperSound_Slam);
}

void SuperSkeleton::EnterCreditsJump() {
    m_pAnim->PlaySequence("jumpAir", -1, 1.0f);
    tbVector3 offset = m_pAnim->GetOffset();
    offset.z = kCreditsJumpDepth;
    m_pAnim->SetOffset(offset);
    SetVelocity(tbVector3(ApplyFacing(kCreditsJump.speedX), kCreditsJump.speedY, 0.0f));
    if (m_pBody) m_pBody->SetMaskBits(m_pBody->GetMaskBits() & ~kCreditsMaskBit);
}

void SuperSkeleton::EnterDeath() {
    SetGravity(0.0f);
    SetVelocity(tbVector3());
    m_combat.SetAttackMask(0);
    if (m_pAnim) m_pAnim->SetSpeed(0.0f);
    StartHurtFlash(kDeathTime, -1);
    RecordKill();
    const tbVector3 at = GetPosition() - tbVector3(0.0f, kDeathDrop, 0.0f);
    const int32 money = TakeMoneyValue();
    auto* death = new ExplodingDeath(GetEnv(), ExplodingDeath::Def(at, kDeathTime)
                                                   .Drop(ExplodingDeath::kDrop_Nothing, uint32(money > 0 ? money : 0))
                                                   .Box(kDeathBoxCentre, kDeathBoxHalfWidth, kDeathBoxHalfHeight)
                                                   .Bursts(kDeathBursts, kDeathBurstGap));
    if (m_uDeathFlags & kDeath_BeforeDisplay) {
        death->EnableGamePlusDrop();
    } else if (m_uDeathFlags & kDeath_BonusMoney) {
        death->EnableLootDrop();
    }
    AddComponent(death, true);
    m_collapsed = false;
}

void SuperSkeleton::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    tbAnimComponent* anim = m_pAnim;
    const int32 frame = anim ? anim->GetFrame() : 0;
    const bool frameChanged = frame != m_lastFrame;
    m_lastFrame = frame;
    switch (m_state.GetState()) {
        case kSuperState_Ready:
            if (t >= 0.5f) m_state.SetState(kSuperState_Crouch);
            break;
        case kSuperState_Jump:
            if (GetVelocity().y <= 0.0f) m_state.SetState(kSuperState_Fall);
            break;
        case kSuperState_Crouch:
            if (t >= 0.25f) m_state.SetState(kSuperState_Jump);
            break;
        case kSuperState_Fall:
            if (IsOnGround()) m_state.SetState(m_jumpCount % 3 == 0 ? kSuperState_Collapse : kSuperState_Land);
            break;
        case kSuperState_Land:
            if (t >= m_landingPause) m_state.SetState(kSuperState_Crouch);
            break;
        case kSuperState_Collapse:
            if (frame < kShakeUntilFrame) {
                Shake(kShakeFactor);
            } else if (anim) {
                anim->SetOffset(m_storedOffset);
            }
            if (frameChanged && frame == kCollapseSoundFrame) PlaySound(kSuperSound_Collapse);
            if (frame >= kCollapsedFrame) m_collapsed = true;
            if (anim && anim->HasFinished("crumbleIntro")) m_state.SetState(kSuperState_Pile);
            break;
        case kSuperState_Pile:
            if (t >= m_crumbleWait && GetTarget() && IsTargetInRangeXY(kWakeRange, kWakeRange)) {
                m_state.SetState(kSuperState_Rumble);
            }
            break;
        case kSuperState_Rumble:
            if (t >= 0.25f) m_state.SetState(kSuperState_Rebuild);
            break;
        case kSuperState_Rebuild:
            if (m_state.PassedTime(0.2f)) PlaySound(kSuperSound_LanternFlash);
            if (frame >= kCollapsedFrame) m_collapsed = false;
            if (anim && anim->HasFinished("crumbleOutro")) m_state.SetState(kSuperState_Ready);
            break;
        case kSuperState_CreditsPose: break;
        case kSuperState_CreditsJump:
            if (m_state.PassedTime(0.6f)) {
                if (m_pBody) m_pBody->SetMaskBits(m_pBody->GetMaskBits() | kCreditsMaskBit);
                tbVector3 offset = anim->GetOffset();
                offset.z = kSuperSkeletonSpriteOffset.z;
                anim->SetOffset(offset);
            }
            if (anim->IsPlaying("jumpAir") && t > 0.0f && GetVelocity().y <= 0.0f && IsOnGround()) {
                if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
                    camera->AddShake(10.0f, 0.5f);
                }
                SetVelocityX(0.0f);
                anim->PlaySequence("jumpLand", 1, 1.0f, true);
            } else if (anim->IsPlaying("jumpLand") && anim->GetSequenceTime() >= 0.2f) {
                anim->PlaySequence("idle", -1, 1.0f);
                m_state.SetState(kSuperState_CreditsPose);
            }
            break;
        case kState_Death:
            if (m_state.PassedTime(1.0f)) PlaySound(kSuperSound_Die);
            SetVelocity(tbVector3());
            if (m_fHurtFlashTime <= 0.0f && t > 0.0f) SetFlag(kFlag_DestroyPending);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
