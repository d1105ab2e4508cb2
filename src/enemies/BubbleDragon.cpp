#include "enemies/BubbleDragon.h"

#include <cstdlib>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/BubbleEnemy.h"
#include "enemies/BubbleFrog.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kBubbleDragonHalfX = 6.4f, kBubbleDragonHalfY = 3.8f;
constexpr f32 kBodyBack = 5.0f;
constexpr uint32 kBubbleDragonCategory = kPhysCategory_Enemy, kBubbleDragonMask = kPhysMask_Solid;
constexpr f32 kBubbleDragonHealth = 7.0f, kBubbleDragonFrogHealth = 8.0f;
constexpr uint32 kBubbleDragonDefenseMask = 2, kBubbleDragonAttackMask = 1;
constexpr uint32 kBubbleDragonFlags = 0x409C;
constexpr int32 kFrogsAlive = 2;
constexpr f32 kBubbleDragonShotPause = 0.2f, kBubbleDragonShotWindow = 0.8f, kBubbleDragonShotDrop = 0.3f,
              kBubbleDragonOutroAfter = 1.0f;
constexpr f32 kBubbleDragonShotSpeed = 20.0f, kBubbleDragonShotSpeedOdd = 4.5f;
constexpr f32 kBubbleDragonStepSpeed = 5.4f, kBubbleDragonStepSound = 0.3f, kBubbleDragonAheadMargin = 8.0f,
              kBubbleDragonBehindMargin = 0.8f;
constexpr f32 kBubbleDragonDeathFlash = 1.8f;
// Its exploding death, 0.8 below it: item 1 and a box 6.4 x 3.4 either way of 5 bursts.
constexpr f32 kBubbleDragonDeathDrop = 0.8f;
constexpr int32 kDeathItem = 1;
constexpr f32 kBubbleDragonDeathHalfWidth = 6.4f, kBubbleDragonDeathHalfHeight = 3.4f;
constexpr f32 kBubbleDragonDeathBursts = 5.0f, kBubbleDragonDeathInterval = 1.0f;
constexpr f32 kHeartAhead = 5.0f, kHeartBelow = -5.0f;
constexpr int32 kBubbleDragonAttack_Thrust = 4, kBubbleDragonAttack_KingDown = 40;
constexpr uint32 kHitArmoured = 10;
enum BubbleDragonSound : int32 {
    kBubbleDragonSound_Shoot = 139,
    kBubbleDragonSound_Die = 141,
    kBubbleDragonSound_Scoot = 140,
    kBubbleDragonSound_DieJapanese = 224
};

}  // namespace

BubbleDragon::BubbleDragon(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    m_state.SetState(kDragonState_Start);
    SetPalette(kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, -kBubbleDragonHalfY, 2.0f));
    anim->PlaySequence("idle", 1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        const tbVector3 centre(position.x - kBodyBack * scale.x, position.y, position.z);
        m_pBody =
            tbPhysicsUtils::CreateBoxBody(world, this,
                                          tbBoxBodyDef(centre, tbVector3(kBubbleDragonHalfX, kBubbleDragonHalfY, 1.0f))
                                              .Gravity(1.0f)
                                              .Filter(kBubbleDragonCategory, kBubbleDragonMask));
        if (m_pBody) {
            m_pBody->SetUnitMass();
            m_pBody->SetContactListener(this);
            AttachPhysicsComponent(m_pBody, true);
        }
    }
    m_combat.SetAttackShapeCount(2);
    m_combat.SetDefenseShapeCount(2);
    m_combat.Init(env, anim, kBubbleDragonHealth, kBubbleDragonDefenseMask, kBubbleDragonAttackMask);
    SetTouchAttack(false);
    AddEnemyFlags(kBubbleDragonFlags);
    InitPhysics();
    if (spawnPoint) {
        if (spawnPoint->HasProperty("MOVE")) m_canRetreat = m_canAdvance = false;
        if (const char* offset = spawnPoint->GetProperty("SHOTOFFSET"))
            m_firstVolleyDelay = std::strtof(offset, nullptr);
        if (spawnPoint->HasProperty("FROG")) {
            SetPalette(kFrogPaletteIndex);
            if (PaletteManager::Exists())
                anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kFrogPaletteIndex, true));
            m_maxFrogs = kFrogsAlive;
            m_combat.SetHealthAndMax(kBubbleDragonFrogHealth);
        }
        if (const char* pause = spawnPoint->GetProperty("SHOTTIME")) m_volleyPause = std::strtof(pause, nullptr);
    }
    if (scale.x < 0.0f) FaceLeft();
}

BubbleDragon::~BubbleDragon() {
    for (tbActorRef& frog : m_frogs) frog.Set(nullptr);
}

bool BubbleDragon::CanSpawnHeart(f32* direction, tbVector3* position, int32 reason) {
    (void)reason;
    if (direction) *direction = ApplyFacing(1.0f);
    if (position) *position += tbVector3(ApplyFacing(kHeartAhead), kHeartBelow, 0.0f);
    return true;
}

uint32 BubbleDragon::GetHitFlags(const AttackData& attack) {
    if (m_combat.IsDead()) return 0;
    // Its second defence box is the armoured back.
    if (m_combat.GetLastHitSlot() != 0) return kHitArmoured;
    return EnemyEntity::GetHitFlags(attack);
}

void BubbleDragon::OnDamaged(const AttackData& attack) {
    const int32 type = attack.GetType();
    const int32 state = m_state.GetState();
    if (type == kBubbleDragonAttack_Thrust || type == kBubbleDragonAttack_KingDown) {
        if (m_canAdvance && state != kDragonState_Retreat) m_state.SetState(kDragonState_Advance);
    } else if (m_canRetreat && state != kDragonState_Advance) {
        m_state.SetState(kDragonState_Retreat);
    }
    EnemyEntity::OnDamaged(attack);
}

void BubbleDragon::SetSpeedX(f32 x) {
    if (!m_pBody) return;
    tbVector3 v = m_pBody->GetLinearVelocity();
    v.x = x;
    m_pBody->SetLinearVelocity(v);
}

void BubbleDragon::ChooseNextMove() {
    if (m_volleysSinceStep > 0 && !IsPastScreenEdge(ApplyFacing(1.0f), kBubbleDragonAheadMargin) && m_canAdvance) {
        m_state.SetState(kDragonState_Advance);
    } else {
        m_state.SetState(kDragonState_Volley);
    }
}

void BubbleDragon::UpdateWait(f32 delay) {
    const bool done = delay >= 0.0f ? m_state.GetTimeInState() >= delay : m_pAnim->HasFinished("idle");
    if (done) ChooseNextMove();
}

void BubbleDragon::CountFrogs() {
    m_frogCount = 0;
    for (int32 i = 0; i < m_maxFrogs && i < kMaxFrogSlots; ++i) {
        tbActor* frog = m_frogs[i].Get();
        if (!frog) continue;
        if (i != m_frogCount) {
            m_frogs[m_frogCount].Set(frog);
            m_frogs[i].Set(nullptr);
        }
        ++m_frogCount;
    }
}

void BubbleDragon::ShootBubbles(f32 dt) {
    if (!m_pAnim->IsPlaying("mouthOpen") || m_state.GetTimeInState() > kBubbleDragonShotWindow) return;
    m_shotTimer -= dt;
    if (m_shotTimer > 0.0f || m_shots >= kShotsPerVolley) return;
    m_shotTimer = kBubbleDragonShotPause;
    tbVector3 offset = m_pAnim->GetOffset() + m_pAnim->GetNodePosition("bubbles");
    offset.y -= kBubbleDragonShotDrop * f32(m_shots);
    const tbVector3 start = GetPosition() + offset;
    const tbVector3 velocity(ApplyFacing(kBubbleDragonShotSpeed + kBubbleDragonShotSpeedOdd * f32(m_shots % 2)), 0.0f,
                             0.0f);
    tbEnv* env = GetEnv();
    if (m_frogCount < m_maxFrogs && m_shots == m_frogIndex) {
        auto* frog = new BubbleFrog(env, nullptr, start, GetTransform().GetScale());
        frog->Launch(velocity);
        env->AddActor(frog);
        m_frogs[m_frogCount].Set(frog);
        ++m_frogCount;
    } else {
        auto* bubble = new BubbleEnemy(env, nullptr, start, 0);
        bubble->Launch(velocity);
        env->AddActor(bubble);
    }
    ++m_shots;
}

void BubbleDragon::UpdateVolley() {
    if (m_pAnim->GetLoopsRemaining() == 0) {
        if (m_pAnim->IsPlaying("mouthOpenOutro")) {
            m_state.SetState(kDragonState_Rest);
        } else if (!m_pAnim->IsPlaying("mouthOpen")) {
            PlaySound(kBubbleDragonSound_Shoot);
            m_pAnim->PlaySequence("mouthOpen", -1, 1.0f, true);
        }
    }
    ShootBubbles(m_state.GetDeltaTime());
    if (m_state.GetTimeInState() >= kBubbleDragonOutroAfter && m_pAnim->IsPlaying("mouthOpen")) {
        m_pAnim->PlaySequence("mouthOpenOutro", 1, 1.0f, true);
    }
}

void BubbleDragon::OnEnterState() {
    switch (m_state.GetState()) {
        case kDragonState_Start: m_pAnim->PlaySequence("idle", m_firstVolleyDelay >= 0.0f ? -1 : 1, 1.0f, true); break;
        case kDragonState_Rest:
            m_pAnim->PlaySequence("idle", m_volleyPause >= 0.0f ? -1 : 1, 1.0f, true);
            SetSpeedX(0.0f);
            break;
        case kDragonState_Volley:
            if (m_volleysSinceStep < 255) ++m_volleysSinceStep;
            m_pAnim->PlaySequence("mouthOpenIntro", 1, 1.0f, true);
            m_shotTimer = 0.0f;
            m_shots = 0;
            SetSpeedX(0.0f);
            m_frogIndex = int32(tbRandom::Next() % kShotsPerVolley);
            break;
        case kDragonState_Advance:
            m_pAnim->PlaySequence("stepForward", 1, 1.0f, true);
            if (m_stepsForward < 255) ++m_stepsForward;
            m_volleysSinceStep = 0;
            if (m_stepsForward > 1) m_canAdvance = false;
            break;
        case kDragonState_Retreat:
            m_pAnim->PlaySequence("stepBackward", 1, 1.0f, true);
            m_volleysSinceStep = 0;
            PlaySound(kBubbleDragonSound_Scoot);
            if (m_stepsForward > 0 && --m_stepsForward == 0) m_canAdvance = true;
            break;
        case kState_Death:
            m_pAnim->PlaySequence("mouthOpen", -1, 1.0f);
            StartExplodingDeath({kBubbleDragonDeathFlash, kBubbleDragonDeathDrop, kDeathItem,
                                 kBubbleDragonDeathHalfWidth, kBubbleDragonDeathHalfHeight, kBubbleDragonDeathBursts,
                                 kBubbleDragonDeathInterval});
            PlaySound(g_sessionManager.IsJapanese() ? kBubbleDragonSound_DieJapanese : kBubbleDragonSound_Die);
            SetSpeedX(0.0f);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void BubbleDragon::UpdateState() {
    CountFrogs();
    switch (m_state.GetState()) {
        case kDragonState_Start: UpdateWait(m_firstVolleyDelay); break;
        case kDragonState_Rest: UpdateWait(m_volleyPause); break;
        case kDragonState_Volley: UpdateVolley(); break;
        case kDragonState_Advance:
            if (m_state.PassedTime(kBubbleDragonStepSound)) PlaySound(kBubbleDragonSound_Scoot);
            SetSpeedX(m_pAnim->GetFrame() != 0 ? ApplyFacing(kBubbleDragonStepSpeed) : 0.0f);
            if (m_pAnim->HasFinished("stepForward")) m_state.SetState(kDragonState_Volley);
            break;
        case kDragonState_Retreat: {
            const bool moving = m_pAnim->GetFrame() < m_pAnim->GetFrameCount() - 1 &&
                                !IsPastScreenEdge(ApplyFacing(-1.0f), kBubbleDragonBehindMargin);
            SetSpeedX(moving ? ApplyFacing(-kBubbleDragonStepSpeed) : 0.0f);
            if (m_pAnim->HasFinished("stepBackward")) m_state.SetState(kDragonState_Volley);
            break;
        }
        case kState_Death:
            if (GetHurtFlashTime() <= 0.0f) SetFlag(kFlag_DestroyPending);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
