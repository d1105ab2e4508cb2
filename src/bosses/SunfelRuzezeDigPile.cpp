#include "bosses/SunfelRuzezeDigPile.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/SunfelRuzezeBoss.h"
#include "bosses/SunfelRuzezeBossSounds.h"
#include "bosses/SunfelRuzezeDirtProjectile.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {
/// The clods a pile left alone throws, from 1.25 above it.
const tbVector3 kDigPileClods[SunfelRuzezeDigPile::kClods] = {
    {-13.0f, 0.0f, 0.0f}, {13.0f, 0.0f, 0.0f}, {0.0f, 13.0f, 0.0f}, {6.5f, 6.5f, 0.0f}, {-6.5f, 6.5f, 0.0f}};
constexpr uint32 kDigPileDefense = 16;
}  // namespace

SunfelRuzezeDigPile::SunfelRuzezeDigPile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind)
    : tbActor(env, spawnPoint), m_state(this), m_combat(this), m_kind(kind) {
    SetCullMode(kCull_Never);
    SetPosition(position);
    AddComponent(&m_state, false);
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, 3.0f));
    AddComponent(&m_combat, false);
    m_combat.Init(env, m_anim, 1.0f, kDigPileDefense, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetRoundUpDamage(true);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    m_delay = m_wait = tbRandom::Range(0.0f, 0.5f);
    m_state.SetState(kState_Rise);
}

SunfelRuzezeDigPile::~SunfelRuzezeDigPile() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void SunfelRuzezeDigPile::Play(const char* name, int32 loops, bool restart) {
    if (m_anim) m_anim->PlaySequence(name, loops, 1.0f, restart);
}

bool SunfelRuzezeDigPile::AnimDone() const { return !m_anim || m_anim->GetLoopsRemaining() == 0; }

uint32 SunfelRuzezeDigPile::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 4 || type == 34 || type == 35 || type == 40) return 0x40001;
    if (type == 3 || attack.HasFlags(128) || attack.HasFlags(2048)) return 1;
    return 0;
}

void SunfelRuzezeDigPile::OnDamaged(const AttackData& attack) { m_pushX = attack.GetKnockbackDir().x; }

void SunfelRuzezeDigPile::OnKilled(const AttackData& attack) {
    if (GetState() == kState_Burst) return;
    m_pushX = attack.GetKnockbackDir().x;
    m_combat.SetDead(true);
    if (GetEnv())
        DebrisEffect::SpawnSpread(GetEnv(), DebrisSpreadDef(GetPosition(), 4).Toward(m_pushX).Rise(19.0f, 21.0f));
    LevelObjectUtil::PlaySound(m_sound, SunfelRuzezeBossSounds::kSound_PlayerDig);
    m_state.SetState(kState_Burst);
}

void SunfelRuzezeDigPile::OnEnterState() {
    switch (GetState()) {
        case kState_Rise:
            if (m_kind == kKind_Decoy) {
                Play("form", 1, true);
            } else {
                Play("mKForm", 1);
            }
            break;
        case kState_Rumble:
            if (m_kind == kKind_Decoy) {
                Play("rumble", -1);
            } else {
                Play(m_kind == kKind_Real ? "rumbleSFKReveal" : "rumbleSFKRevealDecoy", 1);
            }
            break;
        case kState_Burst: {
            Play("explode", 1, true);
            SunfelRuzezeBoss* boss = SunfelRuzezeBoss::GetInstance();
            if (m_combat.IsDead() && !boss) break;
            if (m_combat.IsDead()) {
                // Broken by a player: only the real pile brings the boss out.
                if (m_kind == kKind_Real) boss->RevealDig(m_pushX);
                break;
            }
            tbEnv* env = GetEnv();
            for (const tbVector3& v : kDigPileClods) {
                if (!env) break;
                auto* clod =
                    new (std::nothrow) SunfelRuzezeDirtProjectile(env, GetPosition() + tbVector3(0.0f, 1.25f, 0.0f), v);
                if (clod) env->AddActor(clod);
            }
            break;
        }
        default: break;
    }
}

void SunfelRuzezeDigPile::UpdateState() {
    const SunfelRuzezeBoss* boss = SunfelRuzezeBoss::GetInstance();
    if (boss && boss->IsDigRevealed() && GetState() != kState_Burst) {
        // The boss is out: every pile still standing bursts unbroken and throws its clods; it
        // can no longer be struck.
        m_combat.SetDefenseMask(0);
        m_state.SetState(kState_Burst);
        return;
    }
    switch (GetState()) {
        case kState_Rise:
            if (AnimDone()) {
                m_delay -= m_state.GetDeltaTime();
                if (m_delay <= 0.0f) m_state.SetState(kState_Rumble);
            }
            break;
        case kState_Rumble:
            if (m_kind != kKind_Decoy && AnimDone()) {
                Play(m_kind == kKind_Real ? "rumbleSFKidle" : "rumbleSFKDecoyIdle", -1);
            }
            if (m_state.GetTimeInState() > 2.1f - m_wait) m_state.SetState(kState_Burst);
            break;
        case kState_Burst:
            if (AnimDone()) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
