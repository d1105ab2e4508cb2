#include "objects/ChestMerchant.h"

#include "anim/tbAnimComponent.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/OxygenBubbleComponent.h"
#include "sound/tbSoundComponent.h"

namespace {

enum ChestMerchantSound : int32 {
    kChestMerchantSound_Jump = 241,
    kChestMerchantSound_Whoosh = 154,
    kChestMerchantSound_Land = 305,
};
constexpr f32 kChestMerchantStandZ = 1.8f;
constexpr f32 kChestMerchantJumpZ = -4.5f;
constexpr f32 kChestMerchantWhooshTime = 0.2f;
constexpr f32 kChestMerchantLandAfter = 0.1f;
constexpr f32 kChestMerchantLandMargin = 0.2f;
const tbVector3 kChestMerchantBubbleOffset(0.2f, 2.2f, 0.0f);
constexpr f32 kChestMerchantWaterProbe = 0.5f;

}  // namespace

ChestMerchant::ChestMerchant(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool skipIntro,
                             bool highJump)
    : tbActor(env, spawnPoint), m_state(this) {
    m_landing = position;
    m_highJump = highJump ? 1 : 0;
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kChestMerchantStandZ));
    if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, false);
    if (!m_highJump) {
        tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env);
        const tbShape probe(position, kChestMerchantWaterProbe, kChestMerchantWaterProbe, kChestMerchantWaterProbe);
        if (world && world->QueryShape(probe, kPhysCategory_Water, 0, false, 0)) {
            m_bubbles = new OxygenBubbleComponent(this);
            m_bubbles->SetOffset(kChestMerchantBubbleOffset);
            m_bubbles->SetEnabled(true);
            AddComponent(m_bubbles, true);
        }
    }
    SetPosition(position);
    if (skipIntro) {
        m_verticalSpeed = 0.0f;
        m_state.SetState(kState_Idle);
    } else if (m_highJump) {
        m_verticalSpeed = kHighJumpSpeed;
        m_landing.y += kHighJumpRaise;
        m_state.SetState(kState_Jump);
    } else {
        m_verticalSpeed = kJumpSpeed;
        m_state.SetState(kState_Jump);
    }
    m_spinTimer = kSpinInterval;
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

ChestMerchant::~ChestMerchant() { RemoveComponent(&m_state); }

void ChestMerchant::Bow() { m_state.SetState(kState_Bow); }

void ChestMerchant::SendAway() { Destroy(); }

void ChestMerchant::OnEnterState() {
    if (!m_anim) return;
    switch (m_state.GetState()) {
        case kState_Jump:
            LevelObjectUtil::PlaySound(m_sound, kChestMerchantSound_Jump);
            m_anim->PlaySequence("jump", -1, 1.0f, false);
            m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, kChestMerchantJumpZ));
            break;
        case kState_Idle:
            m_anim->SetAngle(0.0f);
            m_anim->PlaySequence("idle", -1, 1.0f, false);
            m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, kChestMerchantStandZ));
            break;
        case kState_Bow: m_anim->PlaySequence("bow", 1, 1.0f, true); break;
        default: break;
    }
}

void ChestMerchant::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Jump: UpdateJump(); break;
        case kState_Bow:
            if (!m_anim || m_anim->GetLoopsRemaining() == 0) m_state.SetState(kState_Idle);
            break;
        default: break;
    }
}

void ChestMerchant::UpdateJump() {
    const f32 dt = GetDeltaTime();
    if (m_spinTimer > 0.0f) m_spinTimer -= dt;
    if (m_spinTimer <= 0.0f) {
        if (m_anim) m_anim->SetAngle(m_anim->GetAngle() + kQuarterTurn);
        m_spinTimer = kSpinInterval;
    }
    tbVector3 at = GetPosition();
    at.y += dt * m_verticalSpeed;
    SetPosition(at);
    if (m_verticalSpeed > kMaxFallSpeed) {
        m_verticalSpeed -= dt * (m_highJump ? kHighGravity : kGravity);
        if (m_verticalSpeed < kMaxFallSpeed) m_verticalSpeed = kMaxFallSpeed;
    }
    if (m_state.PassedTime(kChestMerchantWhooshTime)) LevelObjectUtil::PlaySound(m_sound, kChestMerchantSound_Whoosh);
    if (m_state.GetTimeInState() > kChestMerchantLandAfter && m_landing.y >= at.y - kChestMerchantLandMargin) {
        LevelObjectUtil::PlaySound(m_sound, kChestMerchantSound_Land);
        SetPosition(m_landing - tbVector3(0.0f, kLandingDrop, 0.0f));
        m_state.SetState(kState_Idle);
    }
}
