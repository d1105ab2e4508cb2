#include "objects/BallToy.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/PaletteManager.h"
#include "objects/BallToyOwner.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kAttackType_Thrust = 4;
constexpr int32 kAttackType_Swing = 5;
constexpr int32 kBallToyAttackType_AlchemistBomb = 19;
constexpr int32 kBallToyAttackType_Blast = 20;

constexpr f32 kBallToySpriteDepth = 0.7f;
constexpr uint32 kBallToyPriority = 5;
constexpr f32 kFreeKnock = 4.0f, kFreeKnockUp = 13.3f;
constexpr f32 kBallToyThrustSpeed = -32.0f;
constexpr f32 kBallToyKnockX = 33.0f, kBallToyKnockY = 22.0f;
constexpr f32 kKnockAnimSpeed = 4.0f;
constexpr f32 kNoHitAnimSpeed = 2.0f;
constexpr f32 kHeldFallSpeed = -7.0f;
constexpr int32 kMoneyPuffEffect = 3;
constexpr f32 kMoneyPuffDepth = -1.5f;
constexpr f32 kPopShiftX = -0.1f;

/// The five small balls of a split: offset from the ball and velocity.
struct SplitPiece {
    f32 x, y, vx, vy;
};
constexpr SplitPiece kSplitPieces[] = {
    {0.0f, 0.0f, -15.0f, 48.0f}, {0.0f, 0.4f, 0.0f, 48.0f},   {0.0f, 0.0f, 15.0f, 48.0f},
    {0.4f, 0.0f, -32.0f, 22.0f}, {-0.4f, 0.0f, 32.0f, 22.0f},
};

}  // namespace

BallToy::BallToy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, BallToyOwner* owner, bool faceLeft,
                 bool splitter)
    : tbActor(env, spawnPoint), m_ownerLink(this), m_state(this), m_splitter(splitter), m_free(owner == nullptr) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_state.SetState(kState_InPlay);
    if (faceLeft) FaceLeft();
    SetCullMode(kCull_OnAreaChange);
    if (owner) {
        m_pOwner = owner;
        owner->m_balls.PushBack(&m_ownerLink);
    }

    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kBallToySpriteDepth));
    if (splitter) {
        if (PaletteManager::Exists())
            m_pAnim->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPaletteByName(kSplitterPalette);
        m_paletteShift = kSplitterPaletteShift;
    }
    m_pAnim->PlaySequence("Default", -1, 1.0f, false);

    m_pBody = LevelObjectUtil::AttachCharacter(this, position, tbVector3(kHalfSize, kHalfSize, 1.0f), kBallToyPriority);
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetCollisionFilter(0, kBodyMask);
        // Its states give it its gravity.
        m_pBody->m_acceleration = tbVector3();
    }
    if (owner && !spawnPoint) m_state.SetState(kState_Held);

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, kHealth, 0, 0);
    m_combat->SetDefenseMask(kDefenseMask);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

BallToy::~BallToy() {
    // Leaving play for any reason (culled, removed with its screen) still counts.
    TellOwnerGone();
    RemoveComponent(&m_state);
}

void BallToy::ForgetOwner() {
    m_ownerLink.Unlink();
    m_pOwner = nullptr;
}

void BallToy::TellOwnerGone() {
    BallToyOwner* owner = m_pOwner;
    if (!owner) return;
    ForgetOwner();
    owner->OnBallGone();
}

void BallToy::SetGravity(f32 gravity) {
    if (m_pBody) m_pBody->m_acceleration.y = gravity;
}

void BallToy::SetVelocity(const tbVector3& velocity) {
    if (m_pBody) m_pBody->SetVelocity(velocity);
}

void BallToy::Launch(const tbVector3& velocity) {
    m_noHit = true;
    m_state.SetState(kState_InPlay, true);
    SetVelocity(velocity);
    m_hasLaunch = true;
    m_launchVelocity = velocity;
}

void BallToy::Hold() { m_state.SetState(kState_Held); }

void BallToy::Update(float dt) {
    if (m_splitter) {
        m_paletteShift += GetDeltaTime() * 0.5f;
        m_pAnim->GetRenderObject().m_paletteCyclePhase = m_paletteShift;
    }
    tbActor::Update(dt);
}

uint32 BallToy::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kState_Pop || m_noHit) return 0;
    switch (attack.GetType()) {
        case kAttackType_Swing:
        case kBallToyAttackType_AlchemistBomb:
        case kBallToyAttackType_Blast: return kAnswer_Knock;
        case kAttackType_Thrust: return kAnswer_Thrust;
        default: return 0;
    }
}

void BallToy::Split() {
    LevelObjectUtil::PlaySound(m_sound, kSound_Split);
    TellOwnerGone();
    SetFlag(kFlag_DestroyPending);
    const tbVector3 at = GetPosition();
    for (const SplitPiece& piece : kSplitPieces) {
        BallToy* ball = new BallToy(GetEnv(), nullptr, at + tbVector3(piece.x, piece.y, 0.0f), nullptr, false, true);
        ball->Launch(tbVector3(piece.vx, piece.vy, 0.0f));
        GetEnv()->AddActor(ball);
    }
}

void BallToy::OnDamaged(const AttackData& attack) {
    if (IsDestroyPending()) return;
    if (m_splitter) {
        Split();
        return;
    }
    LevelObjectUtil::PlaySound(m_sound, kSound_Hit);
    m_state.SetState(kState_InPlay);
    if (m_free) {
        const bool leftOfHit = GetPosition().x < attack.GetOrigin().x;
        SetVelocity(tbVector3(leftOfHit ? -kFreeKnock : kFreeKnock, kFreeKnockUp, 0.0f));
    } else if (attack.GetType() == kAttackType_Thrust) {
        SetVelocity(tbVector3(0.0f, kBallToyThrustSpeed, 0.0f));
    } else {
        const bool left = attack.GetKnockbackDir().x < 0.0f;
        SetVelocity(tbVector3(left ? -kBallToyKnockX : kBallToyKnockX, kBallToyKnockY, 0.0f));
        // Straight until it meets something.
        SetGravity(0.0f);
        m_pAnim->SetSpeed(kKnockAnimSpeed);
    }
}

void BallToy::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_InPlay:
            m_pAnim->SetSpeed(1.0f);
            if (m_free) SetGravity(kFreeGravity);
            if (m_noHit) {
                SetGravity(0.0f);
                if (m_pBody) m_pBody->SetVelocity(tbVector3(m_pBody->GetVelocity().x, 0.0f, 0.0f));
                m_pAnim->SetSpeed(kNoHitAnimSpeed);
                // Launched pieces fly up and out as they were thrown, not only sideways.
                if (m_hasLaunch) SetVelocity(m_launchVelocity);
            } else if (!m_free) {
                SetGravity(kOwnedGravity);
            }
            m_hasLaunch = false;
            break;
        case kState_Held:
            SetGravity(0.0f);
            m_pAnim->SetSpeed(kNoHitAnimSpeed);
            if (m_splitter) {
                LevelObjectUtil::PlaySound(m_sound, kSound_SplitterHeld);
                auto* puff = new AnimEffect(GetEnv(), GetPosition(), kMoneyPuffEffect, 0);
                puff->SetDepth(kMoneyPuffDepth);
                GetEnv()->AddActor(puff);
            }
            break;
        case kState_Pop:
            TellOwnerGone();
            DebrisEffect::SpawnSmallBurst(GetEnv(), GetPosition() + tbVector3(kPopShiftX, 0.0f, 0.0f));
            SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void BallToy::UpdateState() {
    switch (m_state.GetState()) {
        case kState_InPlay:
            if (m_pBody) {
                if (!m_free && m_pBody->GetVelocity().y < kOwnedFallCap) {
                    m_pBody->SetVelocity(tbVector3(m_pBody->GetVelocity().x, kOwnedFallCap, 0.0f));
                }
                if (m_pBody->HasContact() && !m_keepAlive) m_state.SetState(kState_Pop);
            }
            m_keepAlive = false;
            break;
        case kState_Held:
            if (m_state.GetTimeInState() >= kHoldTime) {
                m_state.SetState(kState_InPlay);
                SetVelocity(tbVector3(0.0f, kHeldFallSpeed, 0.0f));
            }
            break;
        default: break;
    }
}
