#include "effects/ShadowRuzezeComponent.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnvPickup.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kShadowRuzezeComponentHealth = 256.0f;
/// The session modifier that doubles the heroes' size (the shadow grows with its hero).
constexpr int32 kSession_BigHeroes = 176;
/// The low word of hit flags every mirrored attack carries.
constexpr uint32 kMirroredHitFlags = 0x48000000u;
constexpr uint32 kHittableDefenceMask = 2u;
constexpr f32 kHittableBoxScale = 0.85f;
constexpr const char* kHittableBoxes[] = {"defense_collision", "attack_collision"};
constexpr int32 kAttackKind_Shadow = 2, kAttackKind_Unblockable = 28;

/// What the shadow collects for its hero: pickups, money bags and treasure, up to this many
/// of each kind a frame; item pickups are left to the hero.
constexpr int32 kCollectedKeys[] = {135, 89, 137};
constexpr uint32 kCollectedPerKey = 24;
constexpr int32 kTypeKey_ItemPickup = 242;
const tbVector3 kCollectLift(0.0f, 1.6f, 0.0f);
const tbVector3 kCollectHalf(1.6f, 3.2f, 1.6f);
/// The hero characters whose shadow follows the first hero's rules.
constexpr int32 kCharacter_FirstHero = 0;

}  // namespace

ShadowRuzezeComponent::ShadowRuzezeComponent(tbAnimComponent* source, const char* bundle, gkEnvPlayer* player,
                                             CombatCore* sourceCombat, tbPhysicsComponentBox2D* physics, tbEnv* env)
    : m_env(env), m_source(source), m_player(player), m_owner(player ? player->GetActor() : nullptr), m_combat(this),
      m_sourceCombat(sourceCombat), m_physics(physics) {
    Init(bundle);
}

ShadowRuzezeComponent::ShadowRuzezeComponent(tbAnimComponent* source, const char* bundle, tbActor* owner,
                                             CombatCore* sourceCombat, tbPhysicsComponentBox2D* physics, tbEnv* env)
    : m_env(env), m_source(source), m_owner(owner), m_combat(this), m_sourceCombat(sourceCombat), m_physics(physics) {
    Init(bundle);
}

ShadowRuzezeComponent::~ShadowRuzezeComponent() {
    // The embedded combat core is destroyed after this body: it must not keep the sprite.
    m_combat.SetAnimation(nullptr);
    delete m_anim;
    m_anim = nullptr;
}

void ShadowRuzezeComponent::Init(const char* bundle) {
    m_enabled = m_customPalette = m_deferOwnUpdate = m_playingOwn = m_wasHit = false;
    m_collectPickups = m_hittable = false;
    m_mode = kMode_Follow;
    m_tickTimer = m_offTimer = m_distance = m_flickerTimer = 0.0f;
    m_lastAttackId = 0;
    m_anim = new tbAnimComponent(m_source ? m_source->GetRenderPass() : nullptr);
    if (bundle) m_anim->SetAnimResource(bundle);
    if (m_source) m_anim->SetPosition(m_source->GetPosition());
    m_anim->SetVisible(false);
    m_combat.Init(m_env, m_anim, kShadowRuzezeComponentHealth, 0, 0);
    m_offset = tbVector3(kOffsetX, 0.0f, 0.0f);
    m_flickerPalettes[0] = m_flickerPalettes[1] = 0;
    m_nodeRule = (m_player && m_player->GetCharacterType() == kCharacter_FirstHero) ? 0 : 1;
}

void ShadowRuzezeComponent::SetEnabled(bool on) {
    m_tickTimer = kStep;
    m_enabled = on;
    m_offTimer = 0.0f;
    if (on) {
        m_distance = 0.0f;
        m_mode = kMode_ComingOut;
        return;
    }
    m_mode = kMode_GoingBack;
    m_anim->SetVisible(false);
    m_combat.SetAttackEnabled(false);
}

void ShadowRuzezeComponent::SetPalette(const tbTexture* palette) {
    m_anim->GetRenderObject().m_palette = palette;
    m_customPalette = palette != nullptr;
}

void ShadowRuzezeComponent::SetFlickerPalettes(int32 first, int32 second) {
    m_flickerPalettes[0] = first;
    m_flickerPalettes[1] = second;
}

void ShadowRuzezeComponent::StartOffTimer(f32 seconds) {
    if (m_offTimer <= 0.0f) m_offTimer = seconds;
}

void ShadowRuzezeComponent::PlayOwnAnim(const char* sequence) {
    m_anim->PlaySequence(sequence, 1, 1.0f, true);
    m_playingOwn = true;
}

const tbTexture* ShadowRuzezeComponent::FlickerPalette(int32 which) const {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(m_flickerPalettes[which], true)
                                    : nullptr;
}

void ShadowRuzezeComponent::SetAnimResource(const char* bundle, bool togglePalette) {
    m_anim->SetAnimResource(bundle);
    if (togglePalette) {
        const bool showsFirst = m_anim->GetRenderObject().m_palette == FlickerPalette(0);
        m_anim->GetRenderObject().m_palette = FlickerPalette(showsFirst ? 1 : 0);
    }
    m_deferOwnUpdate = true;
}

void ShadowRuzezeComponent::MakeHittable() {
    m_combat.SetAttackShapeCount(uint8(sizeof(kHittableBoxes) / sizeof(kHittableBoxes[0])));
    m_combat.SetAttackBoxNames(kHittableBoxes);
    if (AttackShape* shape = m_combat.GetAttackShape()) shape->SetBoxScale(kHittableBoxScale);
    m_combat.SetDefenseMask(kHittableDefenceMask);
    m_hittable = true;
}

uint32 ShadowRuzezeComponent::GetHitFlags(const AttackData& attack) {
    const int32 kind = attack.GetType();
    return (kind == kAttackKind_Shadow || (m_hittable && kind != kAttackKind_Unblockable)) ? 1u : 0u;
}

void ShadowRuzezeComponent::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void ShadowRuzezeComponent::OnDamaged(const AttackData&) {
    if (m_hittable) m_wasHit = true;
}

void ShadowRuzezeComponent::OnKilled(const AttackData&) {
    if (m_hittable) m_wasHit = true;
}

void ShadowRuzezeComponent::CollectPickups() {
    tbEnv* env = m_owner ? m_owner->GetEnv() : m_env;
    if (!env) return;
    const tbVector3 centre = m_anim->GetPosition() + kCollectLift;
    for (int32 key : kCollectedKeys) {
        tbActor* found[kCollectedPerKey];
        const uint32 n = env->FindActorsByType(kCollectedPerKey, found, key);
        for (uint32 i = 0; i < n; ++i) {
            tbActor* actor = found[i];
            if (!actor || actor->GetTypeKey() == kTypeKey_ItemPickup) continue;
            const tbVector3 d = actor->GetPosition() - centre;
            if (std::fabs(d.x) > kCollectHalf.x || std::fabs(d.y) > kCollectHalf.y || std::fabs(d.z) > kCollectHalf.z)
                continue;
            if (auto* pickup = dynamic_cast<gkEnvPickup*>(actor)) pickup->OnTouchedBy(m_player, false);
        }
    }
}

void ShadowRuzezeComponent::Flicker() {
    if (m_flickerTimer > 0.0f) return;
    tbAnimRenderObject& ro = m_anim->GetRenderObject();
    ro.m_palette = FlickerPalette(ro.m_palette == FlickerPalette(0) ? 1 : 0);
    m_flickerTimer = kFlickerStep;
}

void ShadowRuzezeComponent::TestFrameNode() {
    if (!m_source || m_source->GetFrameCount() <= 0 || m_playingOwn) return;
    const bool shadowFrame =
        m_nodeRule == 0 ? m_source->HasBoolNode("shadowRuzeze") : !m_source->HasBoolNode("shadowExclude");
    if (shadowFrame) return;
    const char* stand = (m_physics && m_physics->IsOnGround()) ? "idle" : "jumpRise";
    if (!m_anim->IsPlaying(stand)) m_anim->PlaySequence(stand, -1, 1.0f, false);
}

bool ShadowRuzezeComponent::CopyStep(f32 dt) {
    m_tickTimer = kStep;
    f32 target = (m_owner && m_owner->ApplyFacing(1.0f) < 0.0f) ? -1.0f : 1.0f;
    f32 speed = kFollowSpeed;
    if (m_mode == kMode_ComingOut) speed = kSlowSpeed;
    if (m_mode == kMode_GoingBack) {
        target = 0.0f;
        speed = kSlowSpeed;
    }
    const f32 step = speed * dt;
    if (m_distance < target) {
        m_distance = (m_distance + step < target) ? m_distance + step : target;
    } else if (m_distance > target) {
        m_distance = (m_distance - step > target) ? m_distance - step : target;
    }
    if ((m_mode == kMode_ComingOut || m_mode == kMode_GoingBack) && m_distance == target) m_mode = kMode_Follow;

    const tbVector3 at = m_source ? m_source->GetPosition() : m_anim->GetPosition();
    m_anim->SetPosition(at + tbVector3(m_offset.x * m_distance, 0.0f, kDepth));

    const bool settled = m_distance == target && m_mode == kMode_Follow;
    if (settled) {
        m_combat.SetAttackEnabled(true);
        m_anim->SetVisible(true);
    } else {
        if (m_nodeRule == 0) m_combat.SetAttackEnabled(false);
        m_anim->ToggleVisible();
    }

    if (m_playingOwn && m_anim->GetLoopsRemaining() == 0) m_playingOwn = false;
    if (!m_source) return settled;
    if (!m_playingOwn) {
        m_anim->SetSequenceByHash(m_source->GetSequenceNameHash());
        m_anim->SetFrame(m_source->GetFrame());
    }
    tbVector3 scale = m_source->GetScale();
    if (g_sessionManager.IsFlagSet(kSession_BigHeroes)) scale = scale * 2.0f;
    m_anim->SetScale(scale);
    const tbTexture* heroPalette = m_source->GetRenderObject().m_palette;
    if (!m_customPalette && heroPalette) m_anim->GetRenderObject().m_palette = heroPalette;
    return settled;
}

void ShadowRuzezeComponent::MirrorAttack(bool settled) {
    if (!m_sourceCombat || !m_combat.GetAttackShape()) return;
    if (settled) m_combat.SetAttackEnabled(m_sourceCombat->IsAttackEnabled());
    m_combat.SetAttackMask(m_sourceCombat->GetAttackMask());
    const AttackData& hero = m_sourceCombat->GetAttackData();
    if (hero.GetId() == m_lastAttackId) return;
    AttackData& mine = m_combat.GetAttackData();
    mine.Copy(hero);
    if (mine.GetDamage() > kMaxDamage) mine.SetDamage(kMaxDamage);
    mine.SetOrigin(m_anim->GetPosition());
    mine.AddFlags(kMirroredHitFlags);
    // The first hero's shadow strikes again what the hero has just struck.
    if (m_nodeRule == 0 || g_sessionManager.IsFlagSet(kSession_BigHeroes)) mine.RenewId();
    m_lastAttackId = hero.GetId();
}

void ShadowRuzezeComponent::Update(float dt) {
    if (!m_enabled) return;
    m_armed = true;
    if (m_collectPickups && m_player) CollectPickups();
    m_flickerTimer -= dt;
    Flicker();
    TestFrameNode();
    if (!m_deferOwnUpdate) m_anim->Update(dt);

    m_tickTimer -= dt;
    if (m_lifeLeft > 0.0f) {
        m_lifeLeft -= dt;
        if (m_lifeLeft <= 0.0f) {
            m_lifeLeft = 0.0f;
            SetEnabled(false);
            return;
        }
    }
    if (m_offTimer > 0.0f) {
        m_offTimer -= dt;
        if (m_offTimer <= 0.0f) {
            // Switched off: the rest of the update would show it and arm its attack again.
            SetEnabled(false);
            return;
        }
    }
    bool settled = false;
    if (m_tickTimer <= 0.0f) settled = CopyStep(dt);
    if (m_deferOwnUpdate) {
        m_deferOwnUpdate = false;
        m_anim->Update(dt);
    }
    MirrorAttack(settled);
    m_combat.Update(dt);
}
