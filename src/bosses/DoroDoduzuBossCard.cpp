#include "bosses/DoroDoduzuBossCard.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef DoroDoduzuBossCard::kCardAttack = {2.0f,    25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0,
                                                   nullptr, 0.0f};

namespace {

enum BossCardSound : int32 {
    kBossCardSound_Charge = 175,  // "EFFECT_HESMALIN_CHARGE"
    kBossCardSound_Arrow = 381,   // "EFFECT_RERIRUVOVADE_DIZADI"
    kBossCardSound_Mage = 227,    // "EFFECT_MAWLEM_MAGE_FIRE"
    kBossCardSound_Fire = 176,    // "EFFECT_HESMALIN_FIRE"
};

constexpr f32 kBossCardPopSpeed = 20.0f, kBossCardPopSpread = 10.0f;
constexpr f32 kBossCardDrift = -11.5f;
constexpr f32 kBossCardGravity = -32.0f;
constexpr f32 kBossCardOffscreenMargin = 1.6f, kBossCardBelowView = 2.0f;
constexpr int32 kBossCardPoofRow = 0;
constexpr uint32 kBossCardSpinAttack = 27;
constexpr uint32 kBossCardDefense = 4;
const tbVector3 kBossCardSpriteOffset(0.0f, 0.0f, -4.5f);

}  // namespace

DoroDoduzuBossCard::DoroDoduzuBossCard(tbEnv* env, const tbVector3& position, const tbVector3& placed, bool side,
                                       f32 delay, bool decoy)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_placed(placed), m_delay(delay), m_side(side),
      m_decoy(decoy) {
    AddComponent(&m_state, false);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, kBossCardSpriteOffset);
    m_parity = (tbRandom::Next() & 1u) != 0;
    m_arrow = int32(tbRandom::Next() % 4u);
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_state.SetState(kState_PopOut);
}

DoroDoduzuBossCard::~DoroDoduzuBossCard() {
    if (m_coreAdded) RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

tbVector3 DoroDoduzuBossCard::ArrowDirection(int32 arrow) {
    switch (arrow) {
        case kArrow_Left: return tbVector3(-1.0f, 0.0f, 0.0f);
        case kArrow_Right: return tbVector3(1.0f, 0.0f, 0.0f);
        case kArrow_Up: return tbVector3(0.0f, 1.0f, 0.0f);
        default: return tbVector3(0.0f, -1.0f, 0.0f);
    }
}

const char* DoroDoduzuBossCard::ArrowSequence(int32 arrow) {
    switch (arrow) {
        case kArrow_Left: return "arrowLeft";
        case kArrow_Right: return "arrowRight";
        case kArrow_Up: return "arrowUp";
        default: return "arrowDown";
    }
}

tbActor* DoroDoduzuBossCard::MakeForHorn(tbEnv* env, const DoroDoduzuConfettiHorn::CardDef& def) {
    auto* card = new (std::nothrow) DoroDoduzuBossCard(env, def.position, def.placed, def.side, def.delay, def.decoy);
    if (card && def.decoy && card->m_anim) card->m_anim->GetRenderObject().m_drawDepth = def.depthBias;
    return card;
}

void DoroDoduzuBossCard::Throw(f32 vx, f32 vy, f32 vz) {
    m_velocity = tbVector3(vx, vy, vz);
    m_state.SetState(kState_Thrown);
}

void DoroDoduzuBossCard::PlayArrow() {
    if (m_anim) m_anim->PlaySequence(ArrowSequence(m_arrow), -1, 1.0f, true);
}

uint32 DoroDoduzuBossCard::GetHitFlags(const AttackData& attack) {
    return uint32(attack.GetType()) == kBossCardSpinAttack ? 0x40001u : 1u;
}

void DoroDoduzuBossCard::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void DoroDoduzuBossCard::OnDamaged(const AttackData& attack) {
    (void)attack;
    if (tbEnv* env = GetEnv()) {
        if (auto* poof = new (std::nothrow) AnimEffect(env, GetPosition(), kBossCardPoofRow, false))
            env->AddActor(poof);
    }
    Remove();
}

void DoroDoduzuBossCard::Remove() {
    m_combat.SetAttackMask(0);
    SetFlag(kFlag_DestroyPending);
}

void DoroDoduzuBossCard::ArmCore(uint32 attackFlags) {
    m_combat.Init(GetEnv(), m_anim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kCardAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetMasks(kBossCardDefense, attackFlags);
    if (!m_coreAdded) {
        AddComponent(&m_combat, false);
        m_coreAdded = true;
    }
}

void DoroDoduzuBossCard::Step(f32 dt, bool verlet) {
    if (!verlet) {
        SetPosition(GetPosition() + m_velocity * dt);
        return;
    }
    m_velocity += m_acceleration * (dt * 0.5f);
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity += m_acceleration * (dt * 0.5f);
}

void DoroDoduzuBossCard::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_PopOut:
            if (m_anim) m_anim->PlaySequence("rotate", -1, 1.0f, true);
            m_velocity = tbVector3((m_side ? kBossCardPopSpeed : -kBossCardPopSpeed) +
                                       tbRandom::Range(-kBossCardPopSpread, kBossCardPopSpread),
                                   kBossCardPopSpeed + tbRandom::Range(-kBossCardPopSpread, kBossCardPopSpread), 0.0f);
            break;
        case kState_Placed:
            if (m_anim) m_anim->PlaySequence("rotate", -1, 1.0f, true);
            ArmCore(1);
            SetPosition(m_placed);
            m_acceleration = tbVector3();
            m_velocity = tbVector3(0.0f, kBossCardDrift, 0.0f);
            LevelObjectUtil::PlaySound(m_sound, kBossCardSound_Charge);
            break;
        case kState_Arrow:
            PlayArrow();
            m_blinkTimer = 0.0f;
            m_blink = false;
            LevelObjectUtil::PlaySound(m_sound, kBossCardSound_Arrow);
            break;
        case kState_Shoot:
            m_acceleration = tbVector3();
            m_velocity = GetArrowDirection() * kShootSpeed;
            PlayArrow();
            LevelObjectUtil::PlaySound(m_sound, kBossCardSound_Mage);
            LevelObjectUtil::PlaySound(m_sound, kBossCardSound_Fire);
            break;
        case kState_Thrown:
            if (m_anim) m_anim->PlaySequence("rotate", -1, 1.0f, true);
            m_acceleration = tbVector3(0.0f, kBossCardGravity, 0.0f);
            // Harmless until it has left the king's hand.
            ArmCore(0);
            break;
        default: break;
    }
}

void DoroDoduzuBossCard::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    // An arrow card holds still while it blinks.
    if (state != kState_Arrow) Step(dt, state != kState_PopOut);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (state) {
        case kState_PopOut:
            if (t >= PopTime(m_delay)) {
                if (m_decoy) {
                    Remove();
                } else {
                    m_state.SetState(kState_Placed);
                }
            }
            break;
        case kState_Placed:
            if (t >= PlacedTime(m_delay)) m_state.SetState(kState_Arrow);
            break;
        case kState_Arrow:
            m_blinkTimer += dt;
            if (m_blinkTimer >= kBlinkStep) {
                m_blinkTimer -= kBlinkStep;
                m_blink = !m_blink;
                if (m_anim) {
                    if (m_blink) {
                        m_anim->PlaySequence("idle", -1, 1.0f, true);
                    } else {
                        PlayArrow();
                    }
                }
            }
            if (t >= kArrowTime) m_state.SetState(kState_Shoot);
            break;
        case kState_Shoot: {
            const tbVector3 p = GetPosition();
            if (camera && !camera->IsPointOnScreen(p.x, p.y, p.z, kBossCardOffscreenMargin, false)) Remove();
            break;
        }
        case kState_Thrown:
            if (m_state.PassedTime(kHarmlessTime)) m_combat.SetAttackMask(1);
            if (camera &&
                GetPosition().y <= camera->GetPosition().y - camera->GetViewHeight() * 0.5f - kBossCardBelowView) {
                Remove();
            }
            break;
        default: break;
    }
}
