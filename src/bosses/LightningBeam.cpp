#include "bosses/LightningBeam.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef LightningBeam::kBeamAttack = {1.0f, 0.0f, tbVector3(), 0, 0, 0.0f, 1.0f, 0x1000};

namespace {

constexpr const char* kLightningBeamBundle = "enemies/boltLightningBolt.anb";
constexpr const char* kLightningBeamWarning = "warning";
constexpr const char* kLightningBeamBolt = "bolt";
constexpr f32 kLightningBeamDepth = -5.0f;
constexpr f32 kLightningBeamShake = 6.0f, kLightningBeamShakeTime = 0.23333f;
enum LightningBeamSound : int32 { kLightningBeamSound_Thunder = 121, kLightningBeamSound_Warning = 804 };

}  // namespace

LightningBeam::LightningBeam(tbEnv* env, const tbVector3& position) : tbActor(env, nullptr) {
    m_combat = new CombatCore(this);
    m_sound = new (std::nothrow) tbSoundComponent();
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_pAnim = PickupUtil::AddSprite(this, kLightningBeamBundle, tbVector3(0.0f, 0.0f, kLightningBeamDepth));
    if (m_pAnim) m_pAnim->PlaySequence(kLightningBeamWarning, kWarningLoops, 1.0f);
    m_combat->Init(env, m_pAnim, 1.0f, 0, 1);
    m_combat->SetAttack(kBeamAttack);
    m_combat->GetAttackData().SetAttacker(this);
    AddComponent(m_combat, true);
    if (m_sound) AddComponent(m_sound, true);
    PickupUtil::PlaySound(m_sound, kLightningBeamSound_Warning, -1.0f);
}

LightningBeam::~LightningBeam() = default;

bool LightningBeam::IsStriking() const { return m_pAnim && m_pAnim->IsPlaying(kLightningBeamBolt); }

void LightningBeam::Update(float dt) {
    // A bundle missing from the data has nothing to play: the strike ends at once.
    if (!m_pAnim || !m_pAnim->HasSequence(kLightningBeamWarning)) {
        SetFlag(kFlag_DestroyPending);
    } else if (m_pAnim->GetLoopsRemaining() == 0) {
        if (m_pAnim->IsPlaying(kLightningBeamWarning)) {
            PickupUtil::PlaySound(m_sound, kLightningBeamSound_Thunder, -1.0f);
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
                camera->AddShake(kLightningBeamShake, kLightningBeamShakeTime);
            m_pAnim->PlaySequence(kLightningBeamBolt, 1, 1.0f);
        } else {
            SetFlag(kFlag_DestroyPending);
        }
    }
    tbActor::Update(dt);
}
