#include "bosses/VevavuzuZovaBossSpit.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/ParticlePresets.h"
#include "effects/SpakEffect.h"
#include "effects/SparkleEffect.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "sound/tbSoundComponent.h"
#include "versus/VevavuzuZovaBattle.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {
constexpr f32 kBossSpitHalfPi = 1.5707964f;
constexpr f32 kBossSpitStraightSpeed = 1.0f;
constexpr int32 kBossSpitGoopState = 53;
constexpr int32 kBossSpitAlchemistHero = 1;
constexpr int32 kBossSpitSpakRow = 0;
constexpr int32 kBossSpitPlayerType = 1;
/// The sound of the result a fighter shows when a versus blob lands on it.
constexpr int32 kBossSpitLandedEvent = 235;
const tbVector3 kBossSpitOffset(0.0f, 0.0f, -1.0f);
const tbVector3 kBossSpitGoopOffset(0.25f, -0.25f, -5.1f);
const AttackDef kBossSpitAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0, nullptr, 0.0f};
const AttackDef kBossSpitVersusAttack = {0.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 32.0f, 0, nullptr, 0.0f};
}  // namespace

f32 VevavuzuZovaBossSpit::MinUpSpeed(f32 gap, f32 heightBonus) {
    if (gap < kMinGap) return 0.0f;
    return std::max(0.0f, gap + heightBonus + kLift);
}

VevavuzuZovaBossSpit::VevavuzuZovaBossSpit(tbEnv* env, const Def& def) : tbActor(env, nullptr), m_state(this) {
    AddComponent(&m_state, false);
    m_state.SetState(kState_Flying);
    m_sound = new (std::nothrow) tbSoundComponent();
    m_gooValue = def.gooValue;
    m_owner = def.owner;
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OutsideActive);

    m_anim = PickupUtil::AddSprite(this, kBundle, kBossSpitOffset);
    if (m_anim) {
        m_anim->PlaySequence("ichorAngle", -1, 1.0f, true);
        if (PaletteManager::Exists())
            m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette, true));
    }

    // The blob touches nothing of the level: it moves on its own arc.
    m_core = new (std::nothrow) CombatCore(this);
    if (m_core) {
        m_core->Init(env, m_anim, 1.0f, 0, 0);
        m_core->SetAttackMask(1);
        m_core->SetDefenseMask(4);
        m_core->SetAttack(def.versus ? kBossSpitVersusAttack : kBossSpitAttack);
        m_core->SetOwnerEntity(this);
        m_core->GetAttackData().SetAttacker(this);
        m_core->SetShapesRotate(true);
        AddComponent(m_core, true);
    }
    if (m_sound) AddComponent(m_sound, true);
    m_versus = def.versus;

    SetPosition(def.origin);
    const f32 gravity = def.versus ? kVersusLaunchGravity : kGravity;
    m_acceleration = tbVector3(0.0f, gravity, 0.0f);
    m_target = def.target;
    f32 top = def.target.y;
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        top = view.GetMax().y;
    }
    m_velocity = tbPhysicsUtils::ComputeLaunchVelocity(def.origin, def.target, gravity,
                                                       MinUpSpeed(top - def.target.y, def.heightBonus), true);
    m_velocity.y = std::min(m_velocity.y, kMaxUpSpeed);
}

VevavuzuZovaBossSpit::~VevavuzuZovaBossSpit() {
    // The goop particles follow a player's transform: they let go of it before they go.
    if (m_particles) m_particles->SetFollowTarget(nullptr, 0);
    RemoveComponent(&m_state);
}

void VevavuzuZovaBossSpit::Update(float dt) {
    tbActor::Update(dt);
    if (m_state.GetState() == kState_Flying) {
        m_velocity += m_acceleration * dt;
        SetPosition(GetPosition() + m_velocity * dt);
    }
}

void VevavuzuZovaBossSpit::UpdateState() {
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (m_anim) {
        if (m_versus && PaletteManager::Exists()) {
            m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kVersusPalette, true));
        }
        m_anim->SetEffectTime(screen ? screen->GetTime() : 0.0f);
        if (screen) m_anim->GetRenderObject().m_paletteCyclePhase = screen->GetPaletteClock();
    }
    // Every blob falls at the full pull once it is on its way, the versus one included.
    m_acceleration.y = kGravity;
    if (m_velocity.x != 0.0f) FaceDirection(-m_velocity.x);
    if (m_anim) {
        if (std::fabs(m_velocity.y) < kBossSpitStraightSpeed) {
            m_anim->SetAngle(0.0f);
            m_anim->PlaySequence("ichorStraight", -1, 1.0f, false);
        } else if (m_velocity.y >= kBossSpitStraightSpeed) {
            m_anim->SetAngle(IsFacingLeft() ? kBossSpitHalfPi : -kBossSpitHalfPi);
            m_anim->PlaySequence("ichorAngle", -1, 1.0f, false);
        } else {
            m_anim->SetAngle(0.0f);
            m_anim->PlaySequence("ichorAngle", -1, 1.0f, false);
        }
    }
    if (m_state.GetState() == kState_Goop && m_particles && m_particles->IsFinished()) SetFlag(kFlag_DestroyPending);
}

void VevavuzuZovaBossSpit::OnEnterState() {
    tbEnv* env = GetEnv();
    switch (m_state.GetState()) {
        case kState_Flying:
            if (m_anim) {
                m_anim->SetVisible(true);
                m_anim->PlaySequence("ichorAngle", -1, 1.0f, false);
            }
            break;
        case kState_Goop: {
            gkEnv* screen = PickupUtil::GetGameplayScreen(env);
            gkEnvPlayer* player = screen ? screen->GetPlayer(0) : nullptr;
            // Without player 0 the blob stays as it is and is left to culling.
            if (!player) break;
            PickupUtil::PlaySound(m_sound, kSound_Goop);
            player->RequestPlayerState(kBossSpitGoopState);
            tbActor* actor = player->GetActor();
            if (g_saveSlot.uPlayerType == uint32(kBossSpitAlchemistHero) && actor) {
                const tbVector3 p = GetPosition();
                if (auto* sparkle = new (std::nothrow) SparkleEffect(env, p, 15, tbVector3(1.0f, 1.0f, 0.0f), -1.0f)) {
                    actor->AddComponent(sparkle, true);
                }
                if (tbGameCamera* camera = env->GetGameCamera()) camera->AddShake(16.0f, 0.4f);
                m_particles = ParticlePresets::IchorReceived(env);
                if (m_particles) {
                    m_particles->SetOffset(kBossSpitGoopOffset);
                    m_particles->SetFollowTarget(&actor->GetTransform(),
                                                 tbTransformFollowerComponent::kFollow_Position);
                    m_particles->SetEmitting(true);
                    AddComponent(m_particles, true);
                }
            }
            if (m_anim) m_anim->SetVisible(false);
            break;
        }
        case kState_Burst:
            if (env) {
                if (auto* spark = new (std::nothrow) SpakEffect(env, GetPosition(), 1.0f, kBossSpitSpakRow, 0.0f)) {
                    env->AddActor(spark);
                }
            }
            SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void VevavuzuZovaBossSpit::OnKilled(const AttackData&) { m_state.SetState(kState_Burst); }

void VevavuzuZovaBossSpit::OnAttackLanded(CombatCore* struck, uint32) {
    m_state.SetState(kState_Burst);
    // A versus blob tells the stage's king it landed, and the fighter it struck shows it.
    if (!m_versus || !struck) return;
    tbActor* owner = struck->GetOwnerEntity();
    if (!owner) owner = dynamic_cast<tbActor*>(struck->GetOwner());
    if (!owner || owner->GetTypeKey() != kBossSpitPlayerType) return;
    if (VevavuzuZovaBattle::s_instance) VevavuzuZovaBattle::s_instance->SetLanded(true);
    if (auto* fighter = dynamic_cast<Player*>(owner)) fighter->PlayResults(0, kBossSpitLandedEvent, 1, tbVector3());
}
