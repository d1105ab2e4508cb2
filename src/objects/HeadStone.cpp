#include "objects/HeadStone.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/LightningFlashComponent.h"
#include "framework/EntityFactory.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/PlayerUtil.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kHeadStoneSequences[HeadStone::kTypeCount] = {"headStone1", "headStone1Tall", "headStone2",
                                                                    "headStone2Tall"};
constexpr const char* const kHeadStoneKingDefenseBoxes[] = {HeadStone::kKingDefenseBox};
constexpr int32 kHeadStoneHeroTypeKey = 1;
constexpr int32 kGhostChanceRolls = 10;
constexpr uint32 kGhostChanceBelow = 5;
constexpr f32 kDebrisDirection = 0.0f;
constexpr int32 kDebrisCount = 4;
constexpr f32 kDebrisSpeedMin = 19.0f, kDebrisSpeedMax = 21.0f;
constexpr f32 kDebrisRise = 1.2f;
constexpr f32 kJitterX = 0.22f;
constexpr f32 kSinkY = -0.6f;
constexpr int32 kHeadStonePuffEffect = 8;
constexpr f32 kPuffHeights[] = {0.8f, 2.4f, 4.0f};
constexpr f32 kCrumbledValue = -1.0f;

bool HeadStoneIsThrust(int32 type) { return type == 4 || type == 40; }

}  // namespace

int32 HeadStone::ReadType(const tbSpawnPoint* point) {
    const int32 type = point ? point->GetPropertyInt("TYPE", 0) : 0;
    return (type >= 0 && type < kTypeCount) ? type : 0;
}

const char* HeadStone::GetSequence(int32 type) {
    return kHeadStoneSequences[(type >= 0 && type < kTypeCount) ? type : 0];
}

HeadStone::HeadStone(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents)
    : tbActor(env, spawnPoint), m_state(this), m_registryNode(this) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_type = ReadType(spawnPoint);
    m_tall = IsTall(m_type);
    m_noGhost = spawnPoint && spawnPoint->HasProperty("NO_GHOST");
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kDepth));
    m_pAnim->PlaySequence(GetSequence(m_type), -1, 1.0f, false);
    SetPosition(position);
    if (extents.x < 0.0f) FaceLeft();

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    if (LevelObjectUtil::GetHeroType() == kPlayerType_Zova) m_combat->SetDefenseBoxNames(kHeadStoneKingDefenseBoxes);
    m_combat->Init(env, m_pAnim, 1.0f, kDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_lightning = new LightningFlashComponent(this);
    m_lightning->SetTargets(this, m_pAnim, nullptr);
    AddComponent(m_lightning, true);
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env)) {
        screen->GetRegistry(gkEnv::kRegistry_HeadStones).PushBack(&m_registryNode);
    }
    m_state.SetState(kState_Standing);
}

HeadStone::~HeadStone() { RemoveComponent(&m_state); }

uint32 HeadStone::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (HeadStoneIsThrust(type)) {
        // The king's drop bounces off a stone only on its way down.
        const tbActor* attacker = attack.GetAttacker();
        if (attacker && attacker->GetTypeKey() == kHeadStoneHeroTypeKey) {
            const gkEnvPlayer* player = LevelObjectUtil::FindPlayerOf(attacker);
            if (player && player->GetCharacterType() == int32(kPlayerType_Zova) &&
                LevelObjectUtil::GetBodyVelocity(player->GetBody()).y > 0.0f) {
                return 0;
            }
        }
        return kAnswer_Thrust;
    }
    if (type == 19 || type == 20 || type == 26) return 1;
    if (type == 27) return kAnswer_DashSlash;
    return 0;
}

void HeadStone::OnDamaged(const AttackData& attack) {
    (void)attack;
    m_state.SetState(kState_Shaken);
}

void HeadStone::RaiseGhost() {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (!screen || screen->GetGraveGhostCount() >= kMaxGhosts || m_noGhost) return;
    const tbVector3 at = GetPosition() + tbVector3(0.0f, kGhostRise, 0.0f);
    tbActor* ghost = EntityFactory::Create(GetEnv(), nullptr, kGhostTypeId, at, tbVector3(), 0.0f, 0, 1);
    // Only a ghost that was really made counts against the screen's three.
    if (!ghost) return;
    GetEnv()->AddActor(ghost);
    screen->AddGraveGhost();
}

void HeadStone::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Shaken:
            if (tbRandom::Next() % kGhostChanceRolls < kGhostChanceBelow) RaiseGhost();
            break;
        case kState_Crumbled: {
            SetFlag(kFlag_DestroyPending);
            LevelObjectUtil::PlaySound(m_sound, kSound_Crumble);
            if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(1, kCrumbledValue);
            const int32 puffs = m_tall ? 3 : 2;
            for (int32 i = 0; i < puffs; ++i) {
                auto* puff = new AnimEffect(GetEnv(), GetPosition() + tbVector3(0.0f, kPuffHeights[i], 0.0f),
                                            kHeadStonePuffEffect, 0);
                puff->SetDepth(kDepth);
                GetEnv()->AddActor(puff);
            }
            break;
        }
        default: break;
    }
}

void HeadStone::UpdateState() {
    if (m_state.GetState() != kState_Shaken) return;
    if (m_state.PassedTime(kDebrisTime)) {
        DebrisEffect::SpawnSpread(GetEnv(),
                                  DebrisSpreadDef(GetPosition() + tbVector3(0.0f, kDebrisRise, 0.0f), kDebrisCount)
                                      .Toward(kDebrisDirection)
                                      .Rise(kDebrisSpeedMin, kDebrisSpeedMax));
    }
    if (m_state.GetTimeInState() >= kShakeTime) {
        m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kDepth));
        m_state.SetState(kState_Crumbled);
        return;
    }
    const f32 x = tbRandom::Range(-kJitterX, kJitterX);
    m_pAnim->SetOffset(tbVector3(x, kSinkY * m_state.GetProgress(kDebrisTime), kDepth));
}
