#include "objects/LanternFlameManager.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "objects/LanternFlame.h"
#include "objects/LanternFlameTables.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbActor.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kFireShake = 10.0f, kFireShakeTime = 1.0f / 6.0f;

}  // namespace

LanternFlameManager::LanternFlameManager(tbEnv* env, tbActor* hero, int32 kind)
    : m_pEnv(env), m_pOwner(hero), m_kind(kind) {
    // The formation's sounds play on the hero.
    if (m_pOwner) {
        m_pSound = new tbSoundComponent();
        m_pOwner->AddComponent(m_pSound, true);
    }
    if (kind == LanternFlame::kKind_King) {
        m_maxFlames = kKingFlames;
    } else {
        m_maxFlames = g_sessionManager.IsFlagSet(kSessionFlag_DoubleRing) ? kReaperFlamesDoubled : kReaperFlames;
    }
}

LanternFlameManager::~LanternFlameManager() {
    for (LanternFlame*& flame : m_slots) {
        if (flame) flame->DropManager();
        flame = nullptr;
    }
}

tbVector3 LanternFlameManager::GetAnchor() const {
    return (m_pOwner ? m_pOwner->GetPosition() : tbVector3()) + m_offset;
}

int32 LanternFlameManager::HeroPlayerIndex() const {
    const gkEnvPlayer* player = LevelObjectUtil::FindPlayerOf(m_pOwner);
    return player ? player->GetPlayerIndex() : -1;
}

void LanternFlameManager::PlayHeroSound(int32 event, bool restart) {
    tbSoundComponent* sound = m_pSound;
    if (!sound) return;
    if (restart) LevelObjectUtil::StopSound(sound, event, true);
    LevelObjectUtil::PlaySound(sound, event);
}

void LanternFlameManager::Start(f32 facing, int32 variant, int32 palette) {
    if (m_phase != kPhase_Idle) return;
    m_facing = facing < 0.0f ? -1.0f : 1.0f;
    m_variant = variant;
    m_palette = palette;
    m_time = 0.0f;
    m_spawnTimer = 0.0f;
    m_cooldown = 0.0f;
    m_spawned = 0;
    m_attackId = 0;
    m_charge = 0;
    m_phase = kPhase_Spawning;
}

LanternFlame* LanternFlameManager::SpawnFlame(int32 slot) {
    LanternFlame::Def def;
    def.slot = slot;
    def.size = m_charge;
    def.variant = m_variant;
    def.playerIndex = HeroPlayerIndex();
    def.kind = m_kind;
    auto* flame = new LanternFlame(m_pEnv, GetAnchor(), this, def);
    if (m_palette != 0 && PaletteManager::Exists() && flame->GetAnim()) {
        flame->GetAnim()->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(m_palette, true));
    }
    // One volley strikes a target once: every flame carries the first one's attack id.
    if (slot == 0 || m_attackId == 0) {
        m_attackId = flame->GetAttackId();
    } else {
        flame->SetAttackId(m_attackId);
    }
    m_slots[slot] = flame;
    return flame;
}

void LanternFlameManager::Update(float dt) {
    m_time += dt;
    if (m_cooldown > 0.0f) m_cooldown -= dt;
    if (m_phase == kPhase_Spawning) {
        const f32 spin = m_facing > 0.0f ? kOrbitSpeed : -kOrbitSpeed;
        if (m_kind == LanternFlame::kKind_King) {
            for (int32 i = 0; i < m_maxFlames && i < kSlotCount; ++i) {
                LanternFlame* flame = SpawnFlame(i);
                const f32 angle = f32(i) * kTwoPi / f32(m_maxFlames);
                flame->SetOrbit(m_facing > 0.0f ? -angle : angle, spin, kKingRadius);
                if (flame->GetAnim()) flame->GetAnim()->SetVisible(false);
                m_pEnv->AddActor(flame);
            }
            m_spawned = m_maxFlames;
            m_phase = kPhase_Holding;
        } else {
            m_spawnTimer -= dt;
            if (m_spawnTimer <= 0.0f && m_spawned < m_maxFlames) {
                LanternFlame* flame = SpawnFlame(m_spawned);
                const f32 radius =
                    m_spawned > kInnerRingLast ? 2.0f * LanternFlame::kOrbitRadius : LanternFlame::kOrbitRadius;
                flame->SetOrbit(m_facing > 0.0f ? -kReaperStartAngle : kReaperStartAngle, spin, radius);
                m_pEnv->AddActor(flame);
                m_spawnTimer = kSpawnInterval;
                PlayHeroSound(kSound_Spawn, true);
                ++m_spawned;
                if (m_spawned >= m_maxFlames) m_phase = kPhase_Holding;
            }
        }
    } else if (m_phase == kPhase_Fired) {
        m_time = 0.0f;
        m_phase = kPhase_Idle;
    }
}

void LanternFlameManager::AddCharge() {
    if (m_kind == LanternFlame::kKind_King) {
        if (m_charge >= kKingMaxCharge) return;
        ++m_charge;
        for (LanternFlame* flame : m_slots) {
            if (!flame || flame->GetState() != LanternFlame::kState_Orbit || flame->GetSlot() >= int32(m_charge))
                continue;
            if (tbAnimComponent* anim = flame->GetAnim()) {
                if (!anim->IsVisible()) {
                    anim->SetVisible(true);
                    anim->PlaySequence("projectileL1SmallIntro", 1, 1.0f, true);
                }
            }
        }
        return;
    }
    if (m_cooldown > 0.0f) return;
    if (m_charge < kReaperMaxCharge) PlayHeroSound(kSound_Charge, false);
    if (m_charge < kReaperMaxCharge) ++m_charge;
    m_cooldown = kChargeCooldown;
    for (LanternFlame* flame : m_slots) {
        if (flame && flame->GetState() == LanternFlame::kState_Orbit) flame->SetSize(m_charge);
    }
}

void LanternFlameManager::EndVolley(int32 attackId) {
    for (LanternFlame* flame : m_slots) {
        if (flame && flame->GetState() == LanternFlame::kState_Fired && flame->GetAttackId() == attackId) {
            flame->RequestState(LanternFlame::kState_Outro);
        }
    }
}

void LanternFlameManager::Fire(f32 direction, f32 speed) {
    if (m_phase != kPhase_Holding) return;
    int32 volley = 0;
    bool first = true;
    uint32 size = 0;
    for (LanternFlame* flame : m_slots) {
        if (!flame) continue;
        if (first) {
            flame->GetCombat().GetAttackData().RenewId();
            volley = flame->GetAttackId();
            size = flame->GetSize();
            first = false;
        } else {
            flame->SetAttackId(volley);
        }
        if (m_kind == LanternFlame::kKind_Reaper || flame->GetSlot() < int32(m_charge)) flame->Fire(direction, speed);
    }
    m_attackId = volley;
    if (size > 1) {
        PlayHeroSound(m_variant != 0 ? kSound_FireBats : kSound_FireLarge, false);
        LevelObjectUtil::ShakeCamera(m_pEnv, kFireShake, kFireShakeTime);
    } else {
        PlayHeroSound(kSound_FireSmall, false);
    }
    m_phase = kPhase_Fired;
}

void LanternFlameManager::Release(bool keepLit) {
    if (m_phase != kPhase_Spawning && m_phase != kPhase_Holding) return;
    for (LanternFlame*& flame : m_slots) {
        if (!flame) continue;
        if (m_kind == LanternFlame::kKind_Reaper || (keepLit && flame->GetSlot() < int32(m_charge))) {
            flame->Blink();
        } else {
            flame->SetFlag(tbActor::kFlag_DestroyPending);
        }
        flame->DropManager();
        flame = nullptr;
    }
    m_time = 0.0f;
    m_spawned = 0;
    m_phase = kPhase_Idle;
}

void LanternFlameManager::Cast() {
    if (m_phase != kPhase_Spawning && m_phase != kPhase_Holding) return;
    if (m_charge == 0) {
        Release(true);
        return;
    }
    // Orders of the lit flames: slot index of the flame that takes order 0, 1, 2.
    int32 order[kKingFlames] = {0, 1, 2};
    auto y = [this](int32 slot) { return m_slots[slot] ? m_slots[slot]->GetPosition().y : 0.0f; };
    auto x = [this](int32 slot) { return m_slots[slot] ? m_slots[slot]->GetPosition().x : 0.0f; };
    const f32 heroFacing = m_pOwner && m_pOwner->IsFacingLeft() ? -1.0f : 1.0f;
    if (m_charge == 2) {
        if (y(1) < y(0)) {
            order[0] = 1;
            order[1] = 0;
        }
    } else if (m_charge >= 3) {
        int32 front = 0;
        for (int32 s = 1; s < kKingFlames; ++s) {
            if (x(s) * heroFacing > x(front) * heroFacing) front = s;
        }
        int32 rest[2], n = 0;
        for (int32 s = 0; s < kKingFlames; ++s) {
            if (s != front) rest[n++] = s;
        }
        order[0] = front;
        // The lower of the other two takes order 1; on equal heights the earlier slot.
        if (y(rest[1]) < y(rest[0])) {
            order[1] = rest[1];
            order[2] = rest[0];
        } else {
            order[1] = rest[0];
            order[2] = rest[1];
        }
    }
    for (int32 s = int32(m_charge); s < kSlotCount; ++s) {
        if (!m_slots[s]) continue;
        m_slots[s]->DropManager();
        m_slots[s]->SetFlag(tbActor::kFlag_DestroyPending);
        m_slots[s] = nullptr;
    }
    const tbVector3 hero = m_pOwner ? m_pOwner->GetPosition() : tbVector3();
    LanternFlame* cast[kKingFlames] = {};
    for (int32 o = 0; o < int32(m_charge) && o < kKingFlames; ++o) cast[o] = m_slots[order[o]];
    int32 volley = 0;
    for (int32 o = 0; o < int32(m_charge) && o < kKingFlames; ++o) {
        LanternFlame* flame = cast[o];
        if (!flame) continue;
        f32 tx = 0.0f, ty = 0.0f;
        LanternFlameTables::FindCastTarget(m_charge, o, &tx, &ty);
        flame->SetSlot(o);
        flame->SetSize(m_charge);
        if (volley == 0) {
            volley = flame->GetAttackId();
        } else {
            flame->SetAttackId(volley);
        }
        if (heroFacing < 0.0f) {
            flame->FaceLeft();
        } else {
            flame->FaceRight();
        }
        flame->DropManager();
        flame->Cast(hero + tbVector3(tx * heroFacing, ty, 0.0f));
    }
    for (LanternFlame*& flame : m_slots) flame = nullptr;
    m_time = 0.0f;
    m_phase = kPhase_Idle;
}

void LanternFlameManager::OnFlameAbsorbedHit(const AttackData& attack) {
    if (attack.GetType() != 2 || !m_pOwner) return;
    if (CombatCore* core = m_pOwner->FindComponent<CombatCore>())
        core->AddDamageTimeout(attack.GetTimeoutEntry(), 0.0f);
}

void LanternFlameManager::OnFlameGone(LanternFlame* flame) {
    for (LanternFlame*& slot : m_slots) {
        if (slot == flame) slot = nullptr;
    }
}
