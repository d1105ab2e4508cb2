#include "objects/GhostlyGas.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/LightningFlashComponent.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kGhostlyGasAttackType_Hazard = 6;
constexpr AttackDef kGasAttack = {1.0f,    30.0f, {0.5f, 0.5f, 0.0f}, 0, kGhostlyGasAttackType_Hazard, 1.0f, 0.5f, 0,
                                  nullptr, 0.0f};
constexpr const char* const kGhostlyGasKingDefenseBoxes[] = {GhostlyGas::kKingDefenseBox};
constexpr f32 kHitVolume = 0.7f;
constexpr f32 kFormVolume = 0.5f;
constexpr f32 kViewTopMargin = 1.6f;
constexpr f32 kSameRoom = 0.001f;

/// A quarter-turned block turns about its tile's corner.
struct Turn {
    f32 angle, x, y;
};
constexpr Turn kTurns[] = {{0.0f, 0.0f, 0.0f}, {-kHalfPi, -0.8f, 0.8f}, {kPi, 0.0f, 1.6f}, {kHalfPi, 0.8f, 0.8f}};

bool GhostlyGasIsKingCampaign() { return LevelObjectUtil::GetHeroType() == kPlayerType_Zova; }

bool SameBox(const tbShape& a, const tbShape& b) {
    const tbVector3 d = a.GetCenterRef() - b.GetCenterRef();
    const tbVector3 e = a.GetHalfExtentsRef() - b.GetHalfExtentsRef();
    return std::fabs(d.x) < kSameRoom && std::fabs(d.y) < kSameRoom && std::fabs(e.x) < kSameRoom &&
           std::fabs(e.y) < kSameRoom;
}

}  // namespace

GhostlyGas::GhostlyGas(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Gas);
    SetCullModeFromSpawn();
    if (scale.x < 0.0f) FaceLeft();
    if (spawnPoint) {
        m_respawnTime = spawnPoint->GetPropertyFloat("respawn", kDefaultRespawn);
        m_rotation = spawnPoint->GetPropertyInt("rotation", 0);
    }
    const Turn& turn = kTurns[(m_rotation >= 0 && m_rotation <= 3) ? m_rotation : 0];
    const f32 depth = GhostlyGasIsKingCampaign() ? kKingDepth : kDepth;
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(turn.x, turn.y, depth));
    m_pAnim->SetAngle(turn.angle);
    m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    m_pBreakAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(turn.x, turn.y, depth + kBurstBehind));
    m_pBreakAnim->SetAngle(turn.angle);
    m_pBreakAnim->PlaySequence("idle", -1, 1.0f, false);
    m_pBreakAnim->SetVisible(false);

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    if (GhostlyGasIsKingCampaign()) m_combat->SetDefenseBoxNames(kGhostlyGasKingDefenseBoxes);
    m_combat->Init(env, m_pAnim, 1.0f, kDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_combat->SetFollowFacing(false);
    m_combat->SetRoundUpDamage(true);
    m_combat->SetShapesRotate(true);
    m_combat->SetAttack(kGasAttack);
    m_combat->GetAttackData().SetAttacker(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_lightning = new LightningFlashComponent(this);
    m_lightning->SetTargets(this, m_pAnim, m_pBreakAnim);
    m_lightning->SetEnabled(false);
    AddComponent(m_lightning, true);
    SetPosition(position);

    // Blocks of that level waiting above the view in a room the camera has not come to yet.
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    if (tbGameFlow::GetState() == kHiddenAboveState && camera && screen) {
        tbShape view;
        camera->GetViewBounds(view);
        tbShape room;
        camera->GetBoundsAtPoint(room, position, false);
        if (position.y >= view.GetMax().y - kViewTopMargin && !SameBox(room, screen->GetCurrentRoom())) {
            m_state.SetState(kState_Gone);
        }
    }
}

GhostlyGas::~GhostlyGas() { RemoveComponent(&m_state); }

f32 GhostlyGas::GetClock() const {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    return screen ? screen->GetTime() : GetEnv()->GetEnvTime();
}

void GhostlyGas::SyncToClock(tbAnimComponent* anim, f32 clock) {
    const int32 count = anim ? anim->GetFrameCount() : 0;
    f32 total = 0.0f;
    for (int32 i = 0; i < count; ++i) total += anim->GetFrameDuration(i);
    if (total <= 0.0f) return;
    f32 t = std::fmod(clock, total);
    for (int32 i = 0; i < count; ++i) {
        const f32 d = anim->GetFrameDuration(i);
        if (t < d || i == count - 1) {
            anim->SetFrame(i);
            anim->SetFrameElapsed(t);
            return;
        }
        t -= d;
    }
}

uint32 GhostlyGas::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 28 || type == 29) return 0;
    // The king's drop passes a block turned upside down.
    if (type == 4 && GhostlyGasIsKingCampaign() && m_rotation == 2) return 0;
    if (type == 34 || type == 35) return kAnswer_Charge;
    return kAnswer_Struck;
}

void GhostlyGas::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void GhostlyGas::OnDamaged(const AttackData& attack) {
    (void)attack;
    const int32 state = m_state.GetState();
    if (state == kState_Dispersed || state == kState_StruckAgain) {
        m_state.SetState(kState_StruckAgain, true);
    } else {
        m_state.SetState(kState_Dispersed);
    }
}

void GhostlyGas::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Gas:
            m_pAnim->PlaySequence("idle", -1, 1.0f, false);
            m_combat->SetMasks(kDefenseMask, kAttackMask);
            break;
        case kState_Dispersed:
            if (m_state.GetPreviousState() != kState_StruckAgain) {
                m_pBreakAnim->SetVisible(true);
                m_pBreakAnim->PlaySequence("break", 1, 1.0f, true);
                LevelObjectUtil::PlaySound(m_sound, kSound_Break);
            }
            m_pAnim->PlaySequence("destroyed", -1, 1.0f, false);
            m_combat->SetMasks(0, 0);
            break;
        case kState_StruckAgain:
            m_pAnim->PlaySequence("destroyedHit", 1, 1.0f, true);
            LevelObjectUtil::PlaySound(m_sound, kSound_Break, kHitVolume);
            m_combat->SetMasks(0, 0);
            break;
        case kState_Reforming:
            m_pAnim->PlaySequence("form", 1, 1.0f, true);
            m_pAnim->SetVisible(true);
            LevelObjectUtil::PlaySound(m_sound, kSound_Form, kFormVolume);
            m_combat->SetDefenseMask(kDefenseMask);
            break;
        case kState_Gone:
            m_combat->SetMasks(0, 0);
            m_pAnim->SetVisible(false);
            break;
        default: break;
    }
}

void GhostlyGas::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Gas: SyncToClock(m_pAnim, GetClock()); break;
        case kState_Dispersed: {
            if (m_state.PassedTime(kRehitDelay)) m_combat->SetDefenseMask(kDefenseMask);
            if (m_pBreakAnim->IsVisible() && LevelObjectUtil::IsSequenceDone(m_pBreakAnim, "break")) {
                m_pBreakAnim->SetVisible(false);
                if (m_removeWhenBroken) {
                    SetFlag(kFlag_DestroyPending);
                    return;
                }
            }
            SyncToClock(m_pAnim, GetClock());
            const bool struckAgain = m_state.GetPreviousState() == kState_StruckAgain;
            if (t >= m_respawnTime - (struckAgain ? kStruckAgainHead : 0.0f)) m_state.SetState(kState_Reforming);
            break;
        }
        case kState_StruckAgain:
            if (m_state.PassedTime(kRehitDelay)) m_combat->SetDefenseMask(kDefenseMask);
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "destroyedHit")) m_state.SetState(kState_Dispersed);
            break;
        case kState_Reforming:
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "form")) m_state.SetState(kState_Gas);
            break;
        default: break;
    }
}
