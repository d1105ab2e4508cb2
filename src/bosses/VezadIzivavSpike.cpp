#include "bosses/VezadIzivavSpike.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/VezadIzivavProjectile.h"
#include "effects/DebrisEffect.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr int32 kVezadIzivavSpikeSound_IceLand = 349;  // "EFFECT_VEZADIZIVAV_ICE_LAND"
constexpr f32 kVezadIzivavSpikeHalf = 0.79f;
constexpr f32 kVezadIzivavSpikeDepth = 1.0f;
constexpr f32 kVezadIzivavSpikeMass = 1000.0f;
constexpr uint32 kKelbunCellFloorCategory = 1;
constexpr f32 kKelbunCellMaxRefillDelay = 0.3f;
constexpr f32 kKelbunCellOpenDelay = 0.2f, kKelbunCellReworkedOpenDelay = 0.3f;
constexpr f32 kKelbunCellIcicleSpeed = -8.0f;
constexpr f32 kKelbunCellIcicleArrival = 0.8f;
/// How much a held cell's floor narrows, so the pillar's body stands on it without catching.
constexpr f32 kKelbunCellHeldNarrowX = 0.202f, kKelbunCellHeldNarrowY = 0.002f;
constexpr f32 kKelbunCellReleaseTrim = 0.002f;

struct StrikeRow {
    f32 x, y;
};
constexpr StrikeRow kKelbunCellStrikeRows[] = {{5.0f, 35.0f}, {10.0f, 37.5f}, {20.0f, 40.0f}};
constexpr f32 kKelbunCellFastFactor = 1.2f, kKelbunCellKingFastFactor = 1.1f;

/// Truncates toward zero to a multiple of `step`; a value a rounding error short of a multiple
/// counts as that multiple, so grid points land on their own cell.
f32 SpikeTruncateToStep(f32 v, f32 step) {
    const f32 q = v / step;
    return std::trunc(q + (q >= 0.0f ? 1e-4f : -1e-4f)) * step;
}

}  // namespace

tbVector3 VezadIzivavSpike::SnapToGrid(const tbVector3& p) {
    return tbVector3(SpikeTruncateToStep(p.x, kCell) + kCell * 0.5f,
                     SpikeTruncateToStep(p.y - kCell, kCell) - kCell * 0.5f, p.z);
}

tbVector3 VezadIzivavSpike::StrikeVelocity(int32 step, bool facingLeft, bool fast, bool kingCampaign) {
    const int32 last = int32(sizeof(kKelbunCellStrikeRows) / sizeof(kKelbunCellStrikeRows[0])) - 1;
    const StrikeRow& row = kKelbunCellStrikeRows[step < 0 ? 0 : (step > last ? last : step)];
    tbVector3 v(facingLeft ? -row.x : row.x, row.y, 0.0f);
    if (fast) v = v * (kingCampaign ? kKelbunCellKingFastFactor : kKelbunCellFastFactor);
    return v;
}

VezadIzivavSpike::VezadIzivavSpike(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def)
    : tbActor(env, spawnPoint), gkPostTransformObject(this), m_state(this), m_roundTable(def.roundTable),
      m_reworked(def.reworked), m_king(def.kingCampaign) {
    m_state.SetState(kState_Covered);
    AddComponent(&m_state, false);
    if (def.facing.x < 0.0f) FaceLeft();
    const tbVector3 at = SnapToGrid(position);
    SetPosition(at);
    m_floorHalf = tbVector3(kVezadIzivavSpikeHalf + (def.reworked ? 0.2f : 0.02f),
                            kVezadIzivavSpikeHalf + (def.roundTable ? 0.01f : 0.0f), kVezadIzivavSpikeDepth);
    const tbVector3 spikeHalf(kVezadIzivavSpikeHalf, kVezadIzivavSpikeHalf + (def.roundTable ? 0.01f : 0.0f),
                              kVezadIzivavSpikeDepth);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_floor = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(at, m_floorHalf).Filter(0, 8).Static());
        m_spikes = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(at, spikeHalf).Static());
    }
    for (tbPhysicsComponentBox2D* box : {m_floor, m_spikes}) {
        if (!box) continue;
        box->SetGravityScale(0.0f);
        box->SetUnitMass();
        (void)kVezadIzivavSpikeMass;
        box->SetContactListener(this);
        AddComponent(box, true);
    }
    if (m_floor) m_floor->SetCollisionFilter(kKelbunCellFloorCategory, 0);
    m_sprite = PickupUtil::AddSprite(this, kBundle, tbVector3(-0.79f, -0.84f, 3.0f));
    if (m_sprite) {
        m_sprite->SetScale(tbVector3(1.001f, 1.001f, 1.0f));
        tbVector3 o = m_sprite->GetOffset();
        o.z = -0.6f;
        m_sprite->SetOffset(o);
    }
    m_bossCover = true;
    m_visible = false;
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    SetCullMode(kCull_Never);
    if (def.roundTable) {
        m_refillDelay = tbRandom::Range(0.0f, kKelbunCellMaxRefillDelay);
        m_state.SetState(kState_RefillWait);
    }
}

VezadIzivavSpike::~VezadIzivavSpike() {
    if (VezadIzivavProjectile* icicle = GetIcicle()) icicle->SetFlag(kFlag_DestroyPending);
    RemoveComponent(&m_state);
}

VezadIzivavProjectile* VezadIzivavSpike::GetIcicle() const {
    return static_cast<VezadIzivavProjectile*>(m_icicle.Get());
}

void VezadIzivavSpike::Update(float dt) {
    tbActor::Update(dt);
    if (m_visible && m_sprite) {
        tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
        // A level whose layer file did not load has no layers: the spike then simply shows.
        m_sprite->SetVisible(!layers || layers->GetLayerCount() == 0 || layers->IsLayerVisible(0));
    }
}

void VezadIzivavSpike::PostTransformUpdate(f32) { Update(0.0f); }

bool VezadIzivavSpike::Strike(int32 step, bool facingLeft, bool launch, bool fast) {
    if (!IsCovered() || m_pillar) return false;
    tbEnv* env = GetEnv();
    if (launch && env) {
        const tbVector3 v = StrikeVelocity(step, facingLeft, fast, m_king);
        env->AddActor(new (std::nothrow) VezadIzivavProjectile(env, GetPosition() + tbVector3(0.8f, 0.0f, 0.0f), v,
                                                               VezadIzivavProjectile::kKind_IceBall, true));
    }
    m_state.SetState(kState_Open);
    return true;
}

void VezadIzivavSpike::Refill() {
    if (m_state.GetState() != kState_Open) return;
    m_refillDelay = tbRandom::Range(0.0f, kKelbunCellMaxRefillDelay);
    m_state.SetState(kState_RefillWait);
}

void VezadIzivavSpike::SetCoveredBy(VezadIzivavPillar* pillar) {
    m_pillar = pillar;
    m_state.SetState(kState_Covered, true);
    m_bossCover = false;
}

void VezadIzivavSpike::ReleaseFromPillar() {
    if (!m_pillar) return;
    m_pillar = nullptr;
    SetFloorSize(
        tbVector3(m_floorHalf.x - kKelbunCellReleaseTrim, m_floorHalf.y - kKelbunCellReleaseTrim, m_floorHalf.z));
}

void VezadIzivavSpike::SetFloorSize(const tbVector3& half) {
    if (m_floor) m_floor->SetBoxSize(half);
}

void VezadIzivavSpike::OnEnterState() {
    tbEnv* env = GetEnv();
    switch (m_state.GetState()) {
        case kState_Covered:
            if (m_sprite) m_sprite->SetVisible(true);
            m_visible = true;
            if (m_roundTable) {
                if (m_sprite) m_sprite->PlaySequence("onSpikesRoundTable", -1, 1.0f, true);
                PickupUtil::PlaySound(m_sound, kVezadIzivavSpikeSound_IceLand);
                if (m_spikes) m_spikes->SetCollisionFilter(0, 0);
            } else if (m_bossCover) {
                if (m_sprite) m_sprite->PlaySequence("bossCover", -1, 1.0f, true);
            } else {
                if (m_sprite) m_sprite->PlaySequence("onSpikes", -1, 1.0f, true);
                PickupUtil::PlaySound(m_sound, kVezadIzivavSpikeSound_IceLand);
            }
            if (m_king && m_spikes) m_spikes->SetCollisionFilter(0, 0);
            if (m_floor) m_floor->SetCollisionFilter(kKelbunCellFloorCategory, 0);
            if (m_pillar) {
                SetFloorSize(tbVector3(m_floorHalf.x - kKelbunCellHeldNarrowX, m_floorHalf.y - kKelbunCellHeldNarrowY,
                                       m_floorHalf.z));
            }
            m_bossCover = false;
            break;
        case kState_Open:
            if (m_roundTable) {
                if (m_sprite) m_sprite->PlaySequence("spikesRoundTable", -1, 1.0f, true);
            } else {
                if (m_sprite) m_sprite->SetVisible(false);
                m_visible = false;
            }
            if (m_state.GetPreviousState() != kState_IcicleFalling) DebrisEffect::SpawnBurst(env, GetPosition());
            break;
        case kState_IcicleFalling: {
            const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
            f32 top = GetPosition().y + 16.0f;
            if (camera) {
                tbShape view;
                camera->GetViewBounds(view);
                top = camera->GetPosition().y + view.GetHalfExtentsRef().y;
            }
            const tbVector3 at(GetPosition().x, top, GetPosition().z);
            auto* icicle =
                new (std::nothrow) VezadIzivavProjectile(env, at, tbVector3(0.0f, kKelbunCellIcicleSpeed, 0.0f),
                                                         VezadIzivavProjectile::kKind_Icicle, !m_bossCover);
            m_icicle.Set(icicle);
            if (icicle && env) env->AddActor(icicle);
            m_bossCover = false;
            break;
        }
        case kState_Removed:
        case kState_RemovedQuiet:
            DebrisEffect::SpawnBurst(env, GetPosition());
            SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void VezadIzivavSpike::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Open:
            if (m_state.PassedTime(m_reworked ? kKelbunCellReworkedOpenDelay : kKelbunCellOpenDelay)) {
                if (m_roundTable) {
                    if (m_floor) m_floor->SetCollisionFilter(0, 0);
                    if (m_spikes) m_spikes->SetCollisionFilter(kSpikeCategory, 0);
                } else {
                    if (m_king && m_spikes) m_spikes->SetCollisionFilter(kSpikeCategory, 0);
                    if (m_floor) m_floor->SetCollisionFilter(0, 0);
                }
            }
            break;
        case kState_RefillWait:
            if (m_state.GetTimeInState() >= m_refillDelay) m_state.SetState(kState_IcicleFalling);
            break;
        case kState_IcicleFalling: {
            VezadIzivavProjectile* icicle = GetIcicle();
            if (!icicle || icicle->GetState() == VezadIzivavProjectile::kState_Shattered) {
                // The icicle broke (or went) before it arrived: the cell stays open.
                m_icicle.Set(nullptr);
                m_state.SetState(kState_Open);
            } else if (icicle->GetPosition().y <= GetPosition().y + kKelbunCellIcicleArrival) {
                icicle->Shatter();
                m_icicle.Set(nullptr);
                m_state.SetState(kState_Covered);
            }
            break;
        }
        default: break;
    }
}
