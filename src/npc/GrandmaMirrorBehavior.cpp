#include "npc/GrandmaMirrorBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/PlayerUtil.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr uint32 kGrandmaMirrorDefenseMask = 4;
constexpr uint32 kGrandmaMirrorAttackMask = 0;
constexpr f32 kGrandmaMirrorHealth = 1.0f;
constexpr f32 kGrandmaMirrorInteractX = 4.5f;
constexpr f32 kGrandmaMirrorApproach = 0.8f;
/// A spawn point's kept value at or above this starts the frame facing the room.
constexpr f32 kGrandmaMirrorFrontValue = 1.0f;
constexpr f32 kGrandmaMirrorSlashY = 3.2f, kGrandmaMirrorSlashX = 1.6f;
/// Spin frames: where a spin starts and where a dying spin comes to rest.
constexpr int32 kGrandmaMirrorSpinStartFrame = 9, kGrandmaMirrorRestFrame = 8, kGrandmaMirrorTurnedFrame = 2;
constexpr f32 kGrandmaMirrorFlickerRate = 240.0f;
constexpr int32 kGrandmaMirrorSpinFlickerBit = 0x8;
constexpr int32 kGrandmaMirrorFrontFlickerPeriod = 14, kGrandmaMirrorFrontFlickerShown = 7;
constexpr f32 kGrandmaMirrorMinRate = 0.5f, kGrandmaMirrorRateScale = 4.0f;

enum GrandmaMirrorSound : int32 {
    kGrandmaMirrorSound_Push = 166,
    kGrandmaMirrorSound_Rest = 170,
    kGrandmaMirrorSound_FastSpin = 211,
    kGrandmaMirrorSound_SpinUp = 212,
};

}  // namespace

GrandmaMirrorBehavior::GrandmaMirrorBehavior(const Context& context)
    : NPCBehavior(context), m_state(this), m_combat(this) {
    m_state.ForceState(kState_Back);
    if (context.npc) {
        m_combat.Init(context.env, context.anim, kGrandmaMirrorHealth, kGrandmaMirrorDefenseMask,
                      kGrandmaMirrorAttackMask);
        context.npc->AddComponent(&m_combat, false);
    }
    if (NPCComponent* component = context.component) {
        component->m_interactX = kGrandmaMirrorInteractX;
        component->m_approachInner = kGrandmaMirrorApproach;
        component->m_approachOuter = kGrandmaMirrorApproach;
    }
    const tbSpawnPoint* point = context.spawnPoint;
    if (point && point->GetKeptValue(0) >= kGrandmaMirrorFrontValue) m_state.ForceState(kState_Front);
}

GrandmaMirrorBehavior::~GrandmaMirrorBehavior() {
    if (m_context.npc) m_context.npc->RemoveComponent(&m_combat);
}

void GrandmaMirrorBehavior::Update(float dt) {
    m_state.Update(dt);
    m_sound.Update(dt);
}

uint32 GrandmaMirrorBehavior::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    if (state != kState_Back && state != kState_Spinning) return 0;
    const int32 type = attack.GetType();
    return (type == kIgnoredAttackA || type == kIgnoredAttackB) ? 0 : 1;
}

f32 GrandmaMirrorBehavior::GetDamageTimeout(uint32, const AttackData&) { return 0.0f; }

void GrandmaMirrorBehavior::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void GrandmaMirrorBehavior::OnDamaged(const AttackData&) {
    Push();
    PlaySound(kGrandmaMirrorSound_Push);
}

bool GrandmaMirrorBehavior::CanBeHit(const AttackData&) { return true; }

void GrandmaMirrorBehavior::Push() {
    m_state.SetState(kState_Spinning);
    m_spinPower += m_spinStep;
    m_spinLength = m_spinTimer = m_spinPower * 0.5f + 1.0f;
    if (m_spinPower > kMaxSpinPower) m_spinPower = kMaxSpinPower;
}

void GrandmaMirrorBehavior::UpdateSpin() {
    bool stopped = m_spinTimer <= 0.0f;
    if (!stopped) {
        m_spinTimer -= m_state.GetDeltaTime();
        stopped = m_spinTimer < 0.0f;
    }
    if (stopped) m_spinPower = m_spinTimer = 0.0f;
    if (m_spinPower > kMaxSpinPower) m_spinPower = kMaxSpinPower;
    if (tbAnimComponent* anim = m_context.anim) {
        const f32 rate =
            m_spinLength > 0.0f ? m_spinTimer / m_spinLength * m_spinPower * kGrandmaMirrorRateScale : 0.0f;
        anim->SetSpeed(rate < kGrandmaMirrorMinRate ? kGrandmaMirrorMinRate : rate);
    }
}

void GrandmaMirrorBehavior::OnEnterState() {
    tbAnimComponent* anim = m_context.anim;
    NPCComponent* component = m_context.component;
    const int32 previous = m_state.GetPreviousState();
    switch (m_state.GetState()) {
        case kState_Back:
            if (anim) anim->PlaySequence("idleBack", -1, 1.0f, true);
            if (component) component->m_interactEnabled = false;
            if (previous == kState_Spinning) PlaySound(kGrandmaMirrorSound_Rest);
            break;
        case kState_Spinning:
            if (anim) {
                anim->PlaySequence("spin", -1, 1.0f, true);
                anim->SetFrame(kGrandmaMirrorSpinStartFrame);
            }
            if (component) component->m_interactEnabled = false;
            m_spinUp = 0.0f;
            break;
        case kState_Turning:
            if (anim) anim->SetSequenceByName("spinGranny");
            break;
        case kState_Front:
            if (component) component->m_interactEnabled = true;
            if (previous == kState_Turning) {
                if (anim) anim->PlaySequence("idle", -1, 1.0f, true);
                PlaySound(kGrandmaMirrorSound_Rest);
                m_nearMeter = 1.0f;
            } else if (anim) {
                anim->PlaySequence("idleFront", -1, 1.0f, true);
            }
            m_flicker = false;
            break;
        default: break;
    }
    if (anim) anim->Update(0.0f);
}

void GrandmaMirrorBehavior::UpdateNear(f32 dt) {
    if (!m_context.npc) return;
    tbVector3 offset;
    PlayerUtil::OffsetFromNearestPlayer(&offset, m_context.npc->GetPosition());
    // Signed on purpose: a hero on the frame's right counts as near at any distance.
    const bool near = offset.x < kNearDistance && offset.y < kNearDistance && offset.z < kNearDistance;
    m_nearMeter += near ? dt : -dt;
    if (m_nearMeter < 0.0f) m_nearMeter = 0.0f;
    if (m_nearMeter > kNearMeterFull) m_nearMeter = kNearMeterFull;
}

void GrandmaMirrorBehavior::UpdateRailSlash(f32 dt) {
    Player* player = GetMainPlayer();
    bool slashing = false;
    if (player && m_context.npc) {
        const tbVector3 d = player->GetPosition() - m_context.npc->GetPosition();
        slashing = std::fabs(d.y) < kGrandmaMirrorSlashY && std::fabs(d.x) < kGrandmaMirrorSlashX &&
                   player->GetState().GetState() == kRailSlashState;
    }
    if (!slashing) {
        m_slashTime = 0.0f;
        return;
    }
    m_slashTime += dt;
    if (m_state.GetState() == kState_Back) {
        PlaySound(kGrandmaMirrorSound_Push);
        m_state.SetState(kState_Spinning);
    }
}

void GrandmaMirrorBehavior::UpdateSpinning(f32 dt) {
    if (m_slashTime > 0.0f) Push();
    UpdateSpin();
    const f32 before = m_spinUp;
    if (m_spinPower >= kFastPower) {
        m_spinUp += dt;
    } else if (m_spinUp > 0.0f) {
        m_spinUp -= 2.0f * dt;
    }
    if (m_spinUp > 0.0f && before <= 0.0f) PlaySound(kGrandmaMirrorSound_SpinUp);
    if (m_spinUp > kTurnSpinUp && before <= kTurnSpinUp) PlaySound(kGrandmaMirrorSound_FastSpin);
    tbAnimComponent* anim = m_context.anim;
    if (!anim) return;
    const char* name = "spin";
    if (m_spinUp > kTurnSpinUp) {
        m_state.SetState(kState_Turning);
    } else if (m_spinUp > 0.0f) {
        const int32 n = int32(m_spinUp * kGrandmaMirrorFlickerRate);
        if (!(n & kGrandmaMirrorSpinFlickerBit)) name = "spinGranny";
    }
    anim->SetSequenceByName(name);
    if (m_spinTimer <= 0.0f && anim->GetFrame() == kGrandmaMirrorRestFrame) m_state.SetState(kState_Back);
}

void GrandmaMirrorBehavior::UpdateFront() {
    tbAnimComponent* anim = m_context.anim;
    if (m_wasTalking) {
        m_flicker = false;
        return;
    }
    const int32 n = int32(m_nearMeter * kGrandmaMirrorFlickerRate);
    const bool show = (n % kGrandmaMirrorFrontFlickerPeriod) < kGrandmaMirrorFrontFlickerShown;
    const char* name;
    if (m_nearMeter >= kNearMeterFull) {
        m_flicker = false;
        name = "idle";
    } else if (m_nearMeter <= 0.0f) {
        m_flicker = false;
        name = "idleFront";
    } else {
        if (!m_flicker) PlaySound(kGrandmaMirrorSound_FastSpin);
        m_flicker = true;
        name = show ? "idle" : "idleFront";
    }
    if (anim) anim->SetSequenceByName(name);
}

void GrandmaMirrorBehavior::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (NPCComponent* component = m_context.component) m_wasTalking = component->m_talking;
    UpdateNear(dt);
    UpdateRailSlash(dt);
    tbAnimComponent* anim = m_context.anim;
    switch (m_state.GetState()) {
        case kState_Spinning: UpdateSpinning(dt); break;
        case kState_Turning:
            UpdateSpin();
            if (anim && m_spinTimer <= 0.0f && anim->GetFrame() == kGrandmaMirrorTurnedFrame)
                m_state.SetState(kState_Front);
            break;
        case kState_Front: UpdateFront(); break;
        default: break;
    }
}
