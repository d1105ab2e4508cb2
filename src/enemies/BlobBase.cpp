#include "enemies/BlobBase.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/CombatShape.h"
#include "combat/DefenseShape.h"
#include "framework/MoveRow.h"
#include "framework/MoveTable.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"

namespace {

/// The move choice over rolls of 0 .. 31; a row of no state leaves the blob where it is.
constexpr MoveRow kMoves[] = {
    {4, BlobBase::kState_Idle, 1.0f, 1.0f, 1.0f},
    {12, BlobBase::kState_Hop, 2.75f, 2.75f, 2.75f},
    {19, BlobBase::kState_Wander, 1.25f, 2.25f, 1.75f},
    {22, BlobBase::kState_Dash, 2.25f, 2.75f, 2.5f},
    {31, -1, 0.75f, 2.75f, 1.75f},
};
constexpr uint32 kBlobBaseRolls = 32;
static_assert(kMoves[TB_ARRAY_SIZE(kMoves) - 1].lastRoll == int32(kBlobBaseRolls) - 1, "every roll picks a row");
/// Shapes of this mask bit are bodies, whose touch a blob turns aside.
constexpr uint32 kSolidShapeBit = 0x1;
constexpr uint32 kFlagGetsThrough = 0x20;
constexpr int32 kBlobBaseAttack_Explosion = 7;
/// A target's defence mask bit that marks it watery.
constexpr uint32 kWateryDefense = 0x400;
constexpr int32 kPatternStride = 8;
constexpr f32 kReactPause = 2.5f, kHopMuchPause = 1.0f;
enum BlobBaseSound : int32 { kBlobBaseSound_Hiss = 221, kBlobBaseSound_Ignite = 459 };

}  // namespace

BlobBase::BlobBase(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 type, const Look& look)
    : EnemyEntity(env, spawnPoint, position), m_blobType(type), m_blobListNode(static_cast<BlobBase*>(this)),
      m_look(look) {
    if (gkEnv* screen = GetScreen()) screen->GetRegistry(look.registry).PushBack(&m_blobListNode);
}

BlobBase::~BlobBase() { m_blobListNode.Unlink(); }

void BlobBase::ReadBlobKeys(const tbSpawnPoint& point) {
    if (const char* type = point.GetProperty("TYPE")) {
        if (std::strcmp(type, "normal") == 0) m_blobType = kBlobType_Normal;
        if (std::strcmp(type, "flame") == 0) m_blobType = kBlobType_Flame;
    }
    if (point.HasProperty("NOCONVEYER")) m_ridesConveyors = false;
    if (point.HasProperty("HOPMUCH")) m_hopMuch = true;
}

void BlobBase::ApplyPalette() {
    const uint16 palette = GetKindPalette();
    SetPalette(palette);
    if (m_pAnim && PaletteManager::Exists())
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
}

void BlobBase::ApplyKind(int32 type, int32 pairs) {
    m_blobType = type;
    ApplyPalette();
    if (!m_pAnim) return;
    const int32 from = IsFlame() ? 0 : 1, to = IsFlame() ? 1 : 0;
    for (int32 i = 0; i < pairs && i < m_look.pairCount; ++i) {
        // Only the sequence that plays swaps: a drill or a grow keeps its own.
        if (m_pAnim->IsPlaying(m_look.pairs[i][from])) {
            m_pAnim->SetSequenceByName(m_look.pairs[i][to]);
            return;
        }
    }
}

void BlobBase::Ignite() {
    if (IsFlame()) return;
    PlaySound(kBlobBaseSound_Ignite);
    ApplyKind(kBlobType_Flame, m_look.pairCount);
}

void BlobBase::Extinguish() {
    if (!IsFlame()) return;
    PlaySound(kBlobBaseSound_Hiss);
    ApplyKind(kBlobType_Normal, m_look.pairCount);
}

void BlobBase::Douse() { ApplyKind(kBlobType_Normal, m_look.pairCount); }

f32 BlobBase::Roll() { return tbRandom::UnitF(); }

bool BlobBase::IsBodyTouch(const AttackData& attack) {
    const AttackShape* source = attack.GetSourceShape();
    return source && (source->GetMask() & kSolidShapeBit) != 0 && attack.GetType() != kBlobBaseAttack_Explosion &&
           !attack.HasFlags(kFlagGetsThrough);
}

void BlobBase::CatchLava(const AttackData& attack, int32 pairs) {
    const tbActor* attacker = attack.GetAttacker();
    if (!attacker || attacker->GetTypeKey() != kLavaDropTypeKey || IsFlame()) return;
    PlaySound(kBlobBaseSound_Ignite);
    ApplyKind(kBlobType_Flame, pairs);
}

void BlobBase::OnAttackLanded(CombatCore* target, uint32 flags) {
    EnemyEntity::OnAttackLanded(target, flags);
    if (IsFlame() && target && (target->GetDefenseMask() & kWateryDefense) != 0) Douse();
}

tbShape BlobBase::GetDefenseBox() const {
    DefenseShape* shape = const_cast<CombatCore&>(m_combat).GetDefenseShape();
    const tbShape* box = shape ? shape->GetBox(0) : nullptr;
    return box ? *box : tbShape();
}

void BlobBase::PlayIdle(f32 speed) {
    if (!m_pAnim) return;
    if (m_pAnim->IsPlaying(GetIdleSequenceName())) {
        m_pAnim->SetSpeed(speed);
    } else {
        m_pAnim->PlaySequence(GetIdleSequenceName(), -1, speed, true);
    }
}

void BlobBase::StartPatternIfSet(f32 firstChoice) {
    if (!g_sessionManager.IsFlagSet(kPatternFlag)) return;
    m_patternMode = true;
    m_moveTimer = firstChoice;
    m_patternStep = 0;
}

void BlobBase::TickMoveTimer(f32 dt) {
    if (m_moveTimer <= 0.0f) return;
    m_moveTimer -= dt;
    if (m_moveTimer < 0.0f) m_moveTimer = 0.0f;
}

bool BlobBase::TouchedGoo() const { return m_pBody && (m_pBody->GetContactFlags() & kGooCategory) != 0; }

bool BlobBase::ChooseMove() {
    if (m_moveTimer != 0.0f) return false;
    // The random number is drawn in the fixed cycle too, so the stream stays the same.
    uint32 roll = tbRandom::Next() % kBlobBaseRolls;
    if (m_patternMode) {
        roll = uint32(m_patternStep) % kBlobBaseRolls;
        m_patternStep += kPatternStride;
    }
    const MoveRow* row = MoveTable::Pick(kMoves, roll);
    f32 time = row->patternTime;
    if (!m_patternMode)
        time = row->minTime == row->maxTime ? row->minTime : tbRandom::Range(row->minTime, row->maxTime);
    m_moveTimer = time * m_look.timerScale;
    if (row->state < 0) return false;
    m_state.SetState(row->state);
    return true;
}

void BlobBase::UpdateIdle() {
    const f32 t = m_state.GetTimeInState();
    if ((m_state.GetPreviousState() < 0 || t > kReactPause) && std::fabs(GetVectorFromTarget().x) < kReactRange) {
        if (!ChooseMove()) m_state.SetState(kState_Approach);
    } else if (m_moveTimer == 0.0f) {
        m_state.SetState(kState_Wander);
    }
    if (m_hopMuch && t > kHopMuchPause) m_state.SetState(kState_Hop);
}
