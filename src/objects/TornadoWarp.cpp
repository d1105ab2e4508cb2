#include "objects/TornadoWarp.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "combat/DefenseShape.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"

int32 TornadoWarp::PaletteFor(int32 artId, int32 id) {
    if (artId >= 0) {
        const int32 palette = kFirstPalette + artId;
        // An art id past the table would name some other object's colours.
        return palette <= kLastPalette ? palette : kLastPalette;
    }
    return (id >= 0 && id <= 6) ? kFirstPalette + id : kLastPalette;
}

TornadoWarp::TornadoWarp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    SetCullModeFromSpawn();
    const bool horn = spawnPoint && spawnPoint->HasProperty("HORN");
    if (spawnPoint) {
        m_id = spawnPoint->GetPropertyInt("ID", 0);
        m_artId = spawnPoint->GetPropertyInt("ART_ID", m_artId);
        m_vanishTime = spawnPoint->GetPropertyFloat("VANISH_TIME", m_vanishTime);
        m_sound = spawnPoint->GetPropertyBool("SOUND") ? 1 : 0;
        m_camera = spawnPoint->GetPropertyBool("CAMERA") ? 1 : 0;
        if (spawnPoint->GetPersistMode() == kPersist_Intro) {
            m_active = 0;
            m_introMode = 1;
            SetCullMode(kCull_Never);
        }
    }
    if (horn) FaceLeft();
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(horn ? kHornBundle : kBundle);
    m_anim->PlaySequence("idle", -1, 0.0f, true);
    m_anim->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, m_introMode ? kIntroDepth : kDepth));
    m_anim->SetVisible(m_active != 0);
    m_palette = PaletteFor(m_artId, m_id);
    if (PaletteManager::Exists())
        m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(m_palette, true));
    AddComponent(m_anim, true);
    m_combat = new CombatCore(this);
    m_combat->Init(env, nullptr, 1.0f, kDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    if (DefenseShape* defense = m_combat->GetDefenseShape())
        defense->SetBox(new tbShape(position + tbVector3(0.0f, kStrikeHalfY, 0.0f), kStrikeHalfX, kStrikeHalfY, 10.0f),
                        0);
    AddComponent(m_combat, true);
}

uint32 TornadoWarp::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    const bool struck = type == kSpinAttackType || type == kDropAttackType;
    return m_vanishTimer <= 0.0f && m_active && attack.IsFromPlayer() && struck ? 1u : 0u;
}

void TornadoWarp::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

TornadoWarp::~TornadoWarp() = default;

void TornadoWarp::SetActive(bool on) {
    m_active = on ? 1 : 0;
    if (on && m_anim) m_anim->SetVisible(true);
}

void TornadoWarp::Activate() {
    SetActive(true);
    if (m_anim) m_anim->SetSpeed(1.0f);
}

void TornadoWarp::PlayOnce(const char* name) {
    if (!m_anim) return;
    m_anim->PlaySequence(name, 1, 1.0f, true);
    m_anim->Update(0.0f);
}

void TornadoWarp::PlayIntro() { PlayOnce("tornadoIntro"); }

void TornadoWarp::PlayOutro() { PlayOnce("tornadoOutro"); }

void TornadoWarp::SetVanish() {
    m_vanish = 1;
    StartOut();
}

void TornadoWarp::PlayIntake() {
    if (m_anim) m_anim->PlaySequence("tornadoIn", kInLoops, 1.0f, true);
}

bool TornadoWarp::IsPlayingIn() const { return m_anim && m_anim->IsPlaying("tornadoIn"); }

bool TornadoWarp::IsPlayingOut() const { return m_anim && m_anim->IsPlaying("tornadoOut"); }

TornadoWarp* TornadoWarp::FindNearest(tbEnv* env, const tbVector3& point, uint32 count) {
    if (!env) return nullptr;
    tbActor* found[kMaxPartnerSearch];
    const uint32 n =
        env->FindActorsByType(count < uint32(kMaxPartnerSearch) ? count : uint32(kMaxPartnerSearch), found, kTypeKey);
    TornadoWarp* best = nullptr;
    f32 bestDistance = 0.0f;
    for (uint32 i = 0; i < n; ++i) {
        auto* warp = dynamic_cast<TornadoWarp*>(found[i]);
        if (!warp) continue;
        const f32 d = (warp->GetPosition() - point).LengthSquared();
        if (!best || d < bestDistance) {
            best = warp;
            bestDistance = d;
        }
    }
    return best;
}

TornadoWarp* TornadoWarp::FindPartner() {
    if (m_id < 0 || !GetEnv()) return this;
    // The partner search looks at the first 128 whirlwinds only, as the levels are laid out.
    tbActor* found[kMaxPartnerSearch];
    const uint32 count = GetEnv()->FindActorsByType(kMaxPartnerSearch, found, kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        auto* other = dynamic_cast<TornadoWarp*>(found[i]);
        if (other && other != this && other->m_id == m_id) return other;
    }
    return this;
}

void TornadoWarp::Update(float dt) {
    if (!m_active) {
        if (m_anim) m_anim->SetVisible(false);
        tbActor::Update(dt);
        return;
    }
    if (m_anim) {
        if (m_introMode && m_anim->IsPlaying("tornadoIntro") && m_anim->GetLoopsRemaining() == 0) {
            m_anim->PlaySequence("idle", -1, 1.0f, true);
        } else if (m_introMode && m_anim->IsPlaying("tornadoOutro") && m_anim->GetLoopsRemaining() == 0) {
            m_active = 0;
            m_anim->SetVisible(false);
            m_anim->PlaySequence("idle", -1, 0.0f, true);
        }
        if (m_outCountdown > 0 && --m_outCountdown == 0) m_anim->PlaySequence("tornadoOut", kOutLoops, 1.0f, true);
        if (m_anim->GetLoopsRemaining() == 0 && !m_anim->IsPlaying("idle")) {
            if (m_vanishTime > 0.0f) m_vanishTimer = m_vanishTime;
            m_anim->PlaySequence("idle", -1, 1.0f, true);
        }
        UpdateVanish(dt);
        gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
        // Before its entrance a tornado waits unseen while the screen holds such objects back.
        const bool holdBack = m_introMode && screen && screen->GetHideTimer() > 0.0f;
        if (holdBack) {
            m_anim->SetVisible(false);
            m_heldBack = 1;
        } else if (m_heldBack) {
            m_anim->SetVisible(true);
            m_heldBack = 0;
        }
        // Its colours cycle with the screen's clock.
        m_clock += dt;
        if (screen) m_anim->GetRenderObject().m_paletteCyclePhase = kPaletteCycleRate * screen->GetTime();
    }
    tbActor::Update(dt);
}

void TornadoWarp::UpdateVanish(f32 dt) {
    if (m_vanishTimer <= 0.0f) return;
    m_vanishTimer -= dt;
    if (m_vanishTimer <= 0.0f) {
        m_vanishTimer = 0.0f;
        m_anim->SetVisible(true);
        return;
    }
    const f32 passed = m_vanishTime - m_vanishTimer;
    if (passed < kBlinkStart || m_vanishTimer < kBlinkEnd)
        m_anim->ToggleVisible();
    else
        m_anim->SetVisible(false);
}
