#include "bosses/ReriruVovadeBoss.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "bosses/BossAchievements.h"
#include "bosses/BossRetry.h"
#include "bosses/ReriruVovadeBossBlock.h"
#include "bosses/ReriruVovadeDizadiBig.h"
#include "bosses/ReriruVovadeDizadiSmall.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/DebrisEffect.h"
#include "effects/ParticlePresets.h"
#include "framework/FairyObjectLists.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "objects/BlockObject.h"
#include "objects/BreakBlock.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "render/tbRenderObject.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "towns/VovaNPC.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

ReriruVovadeBoss* g_activeReriruVovadeBoss = nullptr;

const AttackDef ReriruVovadeBoss::kBodyAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef ReriruVovadeBoss::kBashAttack = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

namespace {

using ReriruVovadeBossB = ReriruVovadeBoss;

constexpr f32 kReriruVovadeBossGravity = -64.0f;
constexpr uint32 kReriruVovadeBossCategory = kPhysCategory_Enemy, kReriruVovadeBossMask = kPhysMask_SolidNoSoft;
constexpr uint32 kReriruVovadeBossDefenseMask = 2, kReriruVovadeBossAttackMask = 1;
constexpr f32 kReriruVovadeBossSpriteDepth = 2.0f;
const tbVector3 kGridFromCentre(-19.2f, 11.2f, 0.0f);
constexpr f32 kOpeningHealth = 0.9f, kSmallShieldHealth = 0.3f, kFastRunHealth = 0.5f;
constexpr f32 kBigCatchSq = 6.4f, kSmallCatchSq = 4.0f, kSmallCatchAge = 10.0f;
constexpr f32 kBlockReact = 0.5f, kBlockHitStop = 0.1f;
constexpr f32 kPillarInset = 0.8f, kPillarRestBelow = 6.4f, kPillarDrop = 25.6f, kPillarDepth = 12.0f;
constexpr int32 kAngryPlayerState = 73;
constexpr int32 kSpeakerPartner = 527, kSpeakerPlayer = 528;
constexpr int32 kReriruVovadeBossMusic = 769;
constexpr int32 kReriruVovadeBossMaxBreakBlocks = 42;
constexpr f32 kPlayerProtection = 0.2f;
constexpr f32 kSpawnBand = 8.0f;
constexpr uint32 kReriruVovadeBossLevelCategory = kPhysCategory_Level, kReriruVovadeBossAllMask = 0xffffffffu;
constexpr f32 kPlayerPlace = 1.6f;
/// The partner waits this far left of the arena's centre.
constexpr f32 kPartnerPlace = 13.2f;
/// The health bar's rate, set as she binds it and again as her fight starts.
constexpr f32 kMeterRate = 0.4f;
/// The checkpoint's last word once her fight has started.

enum ReriruVovadeBossSound : int32 {
    kReriruVovadeBossSound_Catch = 412,
    kReriruVovadeBossSound_Block = 819,
    kReriruVovadeBossSound_Jump = 219,
    kReriruVovadeBossSound_WindUp = 381,
    kReriruVovadeBossSound_Bash = 820,
    kReriruVovadeBossSound_Slam = 246,
    kReriruVovadeBossSound_SlamB = 380,
    kReriruVovadeBossSound_TossGround = 821,
    kReriruVovadeBossSound_TossAir = 296,
    kReriruVovadeBossSound_Angry = 361,
    kReriruVovadeBossSound_Ready = 195,
    kReriruVovadeBossSound_JumpIn = 264,
    kReriruVovadeBossSound_Death = 837,
    kReriruVovadeBossSound_Collapse = 839,
    kReriruVovadeBossSound_Rumble = 436,
    kReriruVovadeBossSound_Strike = 312,
    kReriruVovadeBossSound_Floor = 417,
    kReriruVovadeBossSound_Fall = 435,
};

/// One step of an attack pattern. A toss kind of -1 keeps the last one; `orAirCharge` turns
/// the action into an air charge on an even draw.
struct PatternStep {
    int32 action;
    int32 repeats;
    f32 wait;
    int32 tossKind;
    bool runThenToss;
    bool orAirCharge;
};
constexpr PatternStep kPattern0[] = {
    {ReriruVovadeBossB::kAction_Run, 3, 0.0f, -1, false, false},
    {ReriruVovadeBossB::kAction_Charge, 1, 0.0f, -1, false, true},
    {ReriruVovadeBossB::kAction_AirCharge, 1, 0.0f, -1, false, false},
};
constexpr PatternStep kPattern1[] = {
    {ReriruVovadeBossB::kAction_Run, 2, 0.0f, -1, false, false},
    {ReriruVovadeBossB::kAction_Guard, 1, 0.0f, -1, false, false},
    {ReriruVovadeBossB::kAction_Toss, 1, 0.0f, 0, false, false},
    {ReriruVovadeBossB::kAction_Guard, 1, 1.0f, -1, false, false},
    {ReriruVovadeBossB::kAction_AirToss, 1, 0.0f, 1, false, false},
    {ReriruVovadeBossB::kAction_RunJump, 2, 0.0f, -1, false, false},
};
constexpr PatternStep kPattern2[] = {
    {ReriruVovadeBossB::kAction_Guard, 1, 0.0f, -1, false, false},
    {ReriruVovadeBossB::kAction_Run, 3, 0.0f, 2, true, false},
    {ReriruVovadeBossB::kAction_RunJump, 2, 0.0f, -1, false, false},
    {ReriruVovadeBossB::kAction_Charge, 1, 0.0f, -1, false, true},
    {ReriruVovadeBossB::kAction_Charge, 1, 0.0f, -1, false, false},
};
constexpr PatternStep kPattern3[] = {
    {ReriruVovadeBossB::kAction_Run, 2, 0.0f, -1, false, false},
    {ReriruVovadeBossB::kAction_Guard, 1, 0.0f, -1, false, false},
    {ReriruVovadeBossB::kAction_AirToss, 1, 0.0f, 1, false, false},
    {ReriruVovadeBossB::kAction_RunJump, 2, 0.0f, -1, false, false},
    {ReriruVovadeBossB::kAction_AirToss, 1, 0.0f, 2, false, false},
    {ReriruVovadeBossB::kAction_RunJump, 2, 0.0f, -1, false, false},
};
struct PatternRow {
    const PatternStep* steps;
    int32 count;
};
constexpr PatternRow kPatterns[] = {{kPattern0, 3}, {kPattern1, 6}, {kPattern2, 5}, {kPattern3, 6}};
static_assert(TB_ARRAY_SIZE(kPattern0) == 3 && TB_ARRAY_SIZE(kPattern1) == 6 && TB_ARRAY_SIZE(kPattern2) == 5 &&
                  TB_ARRAY_SIZE(kPattern3) == 6,
              "the pattern rows name their step counts");

struct ActionState {
    int32 action, state;
};
constexpr ActionState kActionStates[] = {
    {ReriruVovadeBossB::kAction_Guard, ReriruVovadeBossB::kState_Stand},
    {ReriruVovadeBossB::kAction_Run, ReriruVovadeBossB::kState_Run},
    {ReriruVovadeBossB::kAction_RunJump, ReriruVovadeBossB::kState_Run},
    {ReriruVovadeBossB::kAction_Charge, ReriruVovadeBossB::kState_ChargeWindUp},
    {ReriruVovadeBossB::kAction_AirCharge, ReriruVovadeBossB::kState_JumpRise},
    {ReriruVovadeBossB::kAction_Toss, ReriruVovadeBossB::kState_TossGround},
    {ReriruVovadeBossB::kAction_AirToss, ReriruVovadeBossB::kState_JumpRise},
    {ReriruVovadeBossB::kAction_Bash, ReriruVovadeBossB::kState_BashWindUp},
};

/// The initial rows of the ceiling under its top row: (row, columns).
constexpr int32 kRow3[] = {1, 10, 23};
constexpr int32 kRow2[] = {1, 3, 4, 9, 10, 12, 23};
constexpr int32 kRow1[] = {1, 2, 3, 4, 9, 10, 11, 12, 23, 24};
constexpr int32 kPlatformBound[3] = {8, 16, 24};

/// The block sequences and the plain ones they fall back to with the shield lowered.
struct BlockFallback {
    const char* block;
    const char* plain;
};
constexpr BlockFallback kBlockFallbacks[] = {
    {"block", "idle"}, {"jumpRiseBlock", "jumpRise"}, {"jumpFallDizadiBlock", "jumpFall"}, {"runBlock", "run"}};

/// The debris emitters of the collapse: (particle depth, z offset).
constexpr f32 kDebrisRows[5][2] = {{5.0f, 5.0f}, {-5.0f, -5.0f}, {-10.0f, -8.0f}, {8.5f, 8.0f}, {0.0f, -3.0f}};

bool s_partnerLogged = false;

/// She is the same in every campaign.
constexpr BossEntity::DefTable kReriruVovadeDefs = {
    {ReriruVovadeBoss::kHealth, ReriruVovadeBoss::kCoopHealth, ReriruVovadeBoss::kPaletteIndex, 0},
    {ReriruVovadeBoss::kHealth, ReriruVovadeBoss::kCoopHealth, ReriruVovadeBoss::kPaletteIndex, 0},
    {ReriruVovadeBoss::kHealth, ReriruVovadeBoss::kCoopHealth, ReriruVovadeBoss::kPaletteIndex, 0},
    {ReriruVovadeBoss::kHealth, ReriruVovadeBoss::kCoopHealth, ReriruVovadeBoss::kPaletteIndex, 0}};

bool SameSign(f32 a, f32 b) { return (a >= 0.0f) == (b >= 0.0f); }

}  // namespace

ReriruVovadeBoss::ReriruVovadeBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kReriruVovadeDefs) {
    SetTypeKey(kTypeKey);
    FairyObjectLists::s_reriruBoss.Set(this);
    m_state.SetState(kState_Waiting);
    SetEnemyFlags(kBossFlags);
    const char* path = BodySwap::GetVariantPath(kBundleEntry, 0);
    m_mainAnim = MakeSprite(path ? path : kBundle, tbVector3(0.0f, 0.0f, kReriruVovadeBossSpriteDepth));
    PlayAnim("idle", -1, 1.0f, true);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 1.0f, 0, kReriruVovadeBossCategory)) {
        body->SetCollisionFilter(kReriruVovadeBossCategory, kReriruVovadeBossMask);
        body->SetFriction(1.0f);
    }
    for (int32 i = 0; i < 2; ++i) {
        m_pillars[i] = PickupUtil::AddSprite(this, kPillarBundle, tbVector3());
        m_pillars[i]->SetFollowTarget(nullptr, 0);
        m_pillars[i]->PlaySequence("Default", -1, 1.0f, true);
        m_pillars[i]->SetVisible(false);
    }
    m_pillars[1]->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    m_combat.Init(env, m_mainAnim, GetBossHealth(), kReriruVovadeBossDefenseMask, kReriruVovadeBossAttackMask);
    SetTouchAttack(false);
    SetContactAttack(kBodyAttack);
    // Her place as the actor stands there (the body's middle, above the feet she was given),
    // so that putting her back at it stands her on the floor again.
    m_home = GetPosition();
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    FaceLeft();
    m_bKeepAttackWhenHurt = true;
    m_bDropsEssence = true;
    SetBoss(true);
    SetCullMode(kCull_Never);
    g_activeReriruVovadeBoss = this;
    gkEnv* screen = GetScreen();
    const f32 bossValue = spawnPoint ? std::fmax(spawnPoint->GetKeptValue(0), spawnPoint->GetCreationFloat()) : 0.0f;
    m_skipIntro = bossValue >= 1.0f || (screen && screen->IsModeChallenge());
    m_inArena = m_skipIntro;
    if (const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        camera->GetBoundsAtPoint(m_room, position, true);
    } else {
        m_room.SetCenter(position);
        m_room.SetHalfExtents(tbVector3(20.0f, 12.0f, 0.0f));
    }
    m_roomCentre = m_room.GetCenterRef();
    m_gridOrigin = m_roomCentre + kGridFromCentre;
    for (int32 c : kRow3) PlaceCell(3, c);
    for (int32 c : kRow2) PlaceCell(2, c);
    for (int32 c : kRow1) PlaceCell(1, c);
    BuildTopRow();
    ApplyDifficulty();
    InitPhysics();
}

ReriruVovadeBoss::~ReriruVovadeBoss() {
    // Only the boss it points at clears it: a second boss made while one lives must not
    // leave the first one's shields without a boss to home to.
    if (g_activeReriruVovadeBoss == this) g_activeReriruVovadeBoss = nullptr;
    RemoveComponent(&m_deathFlash);
    for (tbParticleEffectComponent* emitter : m_debrisEmitters) {
        if (emitter) emitter->SetFollowTarget(nullptr, 0);
    }
}

ReriruVovadeDizadiBig* ReriruVovadeBoss::GetBigDizadi() const {
    return static_cast<ReriruVovadeDizadiBig*>(m_bigDizadi.Get());
}

ReriruVovadeDizadiSmall* ReriruVovadeBoss::GetSmallDizadi() const {
    return static_cast<ReriruVovadeDizadiSmall*>(m_smallDizadi.Get());
}

ReriruVovadeBossBlock* ReriruVovadeBoss::GetBlock(int32 row, int32 column) const {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return nullptr;
    return static_cast<ReriruVovadeBossBlock*>(m_grid[row][column].Get());
}

tbVector3 ReriruVovadeBoss::GetCellPosition(int32 row, int32 column) const {
    return m_gridOrigin + tbVector3(kCell * f32(column), -kCell * f32(row), 0.0f);
}

// --- Animation variants --------------------------------------------------------------------------

std::string ReriruVovadeBoss::VariantName(const char* name, bool bigAway, bool smallAway) {
    std::string s(name);
    if (bigAway && smallAway) return s + "NoDizadis";
    if (bigAway) return s + "NoBig";
    if (smallAway) return s + "NoSmall";
    return s;
}

void ReriruVovadeBoss::PlayAnim(const char* name, int32 loops, f32 speed, bool restart) {
    m_currentAnim = name;
    if (!m_mainAnim) return;
    const std::string v = VariantName(name, GetBigDizadi() != nullptr, GetSmallDizadi() != nullptr);
    m_mainAnim->PlaySequence(m_mainAnim->HasSequence(v.c_str()) ? v.c_str() : name, loops, speed, restart);
}

void ReriruVovadeBoss::RefreshAnim(const char* name) {
    if (!m_mainAnim || !name) return;
    const char* base = name;
    if (!m_blockStance) {
        for (const BlockFallback& row : kBlockFallbacks) {
            if (std::strcmp(row.block, name) == 0) base = row.plain;
        }
    }
    const std::string v = VariantName(base, GetBigDizadi() != nullptr, GetSmallDizadi() != nullptr);
    const char* chosen = m_mainAnim->HasSequence(v.c_str()) ? v.c_str() : base;
    if (m_mainAnim->IsPlaying(chosen) || !m_mainAnim->HasSequence(chosen)) return;
    m_mainAnim->SetSequenceByName(chosen);
    if (std::strcmp(chosen, name) != 0) m_mainAnim->Update(0.0f);
}

bool ReriruVovadeBoss::IsBashing() const {
    const int32 s = m_state.GetState();
    return s == kState_Bash || s == kState_Charge;
}

// --- Combat ---------------------------------------------------------------------------------------

uint32 ReriruVovadeBoss::GetHitFlags(const AttackData& attack) {
    if (m_noHits) return 0;
    const uint32 flags = BossEntity::GetHitFlags(attack);
    const bool pierces = (attack.GetFlags() & kShieldPiercing) != 0;
    if (!m_blockStance || GetBigDizadi() || (pierces && !IsBashing())) return flags;
    const tbVector3 origin = attack.GetOrigin();
    const f32 reach = GetPosition().y < origin.y ? 1.6f : 0.8f;
    return IsFacingX(origin.x + ApplyFacing(reach)) ? kBlockedHit : flags;
}

void ReriruVovadeBoss::OnInvulnerabilityHit(const AttackData& attack) {
    (void)attack;
    if (!m_blockStance) return;
    StartHitStop(kBlockHitStop);
    m_blockReactTime = kBlockReact;
    PlaySound(kReriruVovadeBossSound_Block);
}

void ReriruVovadeBoss::OnDamaged(const AttackData& attack) {
    ++m_hitCount;
    BossEntity::OnDamaged(attack);
}

void ReriruVovadeBoss::SetContactAttack(const AttackDef& def) {
    AttackDef attack = def;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

// --- The block ceiling ----------------------------------------------------------------------------

void ReriruVovadeBoss::PlaceCell(int32 row, int32 column) {
    tbEnv* env = GetEnv();
    if (!env || row < 0 || row >= kRows || column < 0 || column >= kColumns) return;
    auto* block = new ReriruVovadeBossBlock(env, nullptr, GetCellPosition(row, column));
    m_grid[row][column].Set(block);
    block->Update(0.0f);
    env->AddActor(block);
}

int32 ReriruVovadeBoss::RandomStep() {
    const int32 v = int32(tbRandom::Next() % 3);
    return (tbRandom::Next() % 2) == 0 ? -v : v;
}

ReriruVovadeBoss::PlatformSpan ReriruVovadeBoss::BuildPlatform(int32 i, PlatformSpan span, int32 stepStart,
                                                               int32 stepEnd, int32 previousEnd) {
    const int32 start = span.start, end = span.end;
    const int32 bound = kPlatformBound[i];
    const int32 s1 = std::min(std::max(start + stepStart, 0), end - 1);
    const int32 e1 = end + (s1 - start);
    int32 e2 = e1 + stepEnd;
    e2 = std::max(e2, s1 + 1);
    e2 = std::min(e2, s1 + 4);
    e2 = std::max(e2, start + 1);
    const int32 e3 = std::min(e2, bound);
    const int32 s2 = s1 + (e3 - e2);
    int32 s3 = s2, e4 = e3;
    if (i > 0) {
        s3 = std::max(s2, previousEnd + 3);
        e4 = e3 + (s3 - s2);
    }
    return {s3, std::min(e4, bound)};
}

void ReriruVovadeBoss::BuildTopRow() {
    int32 previousEnd = 0;
    for (int32 i = 0; i < 3; ++i) {
        const int32 stepStart = RandomStep();
        const int32 stepEnd = RandomStep();
        const PlatformSpan built =
            BuildPlatform(i, {m_platformStart[i], m_platformEnd[i]}, stepStart, stepEnd, previousEnd);
        m_platformStart[i] = built.start;
        m_platformEnd[i] = built.end;
        previousEnd = m_platformEnd[i];
    }
    for (int32 i = 0; i < 3; ++i) {
        for (int32 c = m_platformStart[i]; c <= m_platformEnd[i]; ++c) {
            if (!GetBlock(0, c)) PlaceCell(0, c);
        }
    }
}

void ReriruVovadeBoss::PushCeilingDown() {
    for (int32 c = 0; c < kColumns; ++c) {
        if (ReriruVovadeBossBlock* block = GetBlock(kRows - 1, c)) block->Drop(0.0f);
        m_grid[kRows - 1][c].Set(nullptr);
    }
    for (int32 r = kRows - 2; r >= 0; --r) {
        for (int32 c = 0; c < kColumns; ++c) {
            ReriruVovadeBossBlock* block = GetBlock(r, c);
            if (block) block->StepDown();
            m_grid[r + 1][c].Set(block);
            m_grid[r][c].Set(nullptr);
        }
    }
    BuildTopRow();
}

// --- The pattern engine ---------------------------------------------------------------------------

void ReriruVovadeBoss::ResetStepValues() {
    m_waitTime = 0.0f;
    m_tossBig = true;
    m_runThenToss = false;
    m_repeatCount = 0;
    m_repeatTarget = 1;
}

bool ReriruVovadeBoss::ApplyPatternStep(int32 actionOnEntry) {
    if (m_pattern == kOpeningPattern) {
        if (m_combat.GetHealthFraction() >= kOpeningHealth) {
            m_action = (m_patternStep % 4 == 3) ? kAction_Bash : kAction_Run;
            return true;
        }
        if (actionOnEntry == kAction_Charge) return false;
        m_action = kAction_Charge;
        m_repeatTarget = 2;
        return true;
    }
    if (m_pattern < 0 || m_pattern >= int32(TB_ARRAY_SIZE(kPatterns))) return false;
    const PatternRow& row = kPatterns[m_pattern];
    if (m_patternStep < 0 || m_patternStep >= row.count) return false;
    const PatternStep& step = row.steps[m_patternStep];
    m_action = step.action;
    if (step.orAirCharge && (tbRandom::Next() % 2) == 0) m_action = kAction_AirCharge;
    m_repeatTarget = step.repeats;
    m_waitTime = step.wait;
    if (step.tossKind >= 0) m_tossKind = step.tossKind;
    m_runThenToss = step.runThenToss;
    return true;
}

bool ReriruVovadeBoss::ChooseNextAction() {
    if (m_waitTime > m_decisionTime) return false;
    if (m_smallDizadiCooldown <= 0.0f && !GetSmallDizadi() && m_combat.GetHealthFraction() <= kSmallShieldHealth) {
        m_waitTime = 0.0f;
        m_repeatCount = 0;
        m_repeatTarget = 1;
        m_runThenToss = false;
        m_tossBig = false;
        m_state.SetState(kState_TossGround);
        return true;
    }
    if ((m_action == kAction_Guard || m_action == kAction_RunJump) && GetBigDizadi()) {
        StartAction();
        return false;
    }
    m_decisionTime = 0.0f;
    if (++m_repeatCount < m_repeatTarget) {
        StartAction();
        return false;
    }
    const int32 actionOnEntry = m_action;
    ++m_patternStep;
    ResetStepValues();
    if (!ApplyPatternStep(actionOnEntry)) {
        if (m_pattern == kOpeningPattern) {
            m_pattern = 1;
        } else {
            int32 next = m_pattern;
            while (next == m_pattern) next = int32(tbRandom::Next() % 4);
            m_pattern = next;
        }
        m_patternStep = 0;
        ResetStepValues();
        ApplyPatternStep(actionOnEntry);
    }
    StartAction();
    return true;
}

void ReriruVovadeBoss::StartAction() {
    if ((m_action == kAction_Guard || m_action == kAction_RunJump) && !GetBigDizadi() &&
        m_repeatCount < m_repeatTarget && m_waitTime > m_decisionTime) {
        return;
    }
    for (const ActionState& row : kActionStates) {
        if (row.action == m_action) {
            // A step that asks for the state she is in starts it again.
            m_state.SetState(row.state, row.state == m_state.GetState());
            return;
        }
    }
}

// --- Partner, angry react and collapse ------------------------------------------------------------

tbActor* ReriruVovadeBoss::FindPartner() {
    if (m_partnerLooked) return m_partner.Get();
    m_partnerLooked = true;
    tbActor* found = nullptr;
    if (GetEnv() && GetEnv()->FindActorsByType(1, &found, kPartnerTypeKey) > 0) m_partner.Set(found);
    if (!found)
        tbLogOnce(s_partnerLogged,
                  "ReriruVovadeBoss: the level has no partner (entity type %d); the scenes go on without her\n",
                  kPartnerTypeKey);
    return found;
}

void ReriruVovadeBoss::FacePartnerToSpeaker() {
    tbActor* partner = m_partner.Get();
    if (!partner) return;
    const DialogueManager& dialogue = DialogueManager::GetInstance();
    // The speaker is told by the voice of the line now shown.
    const int32 speaker = dialogue.GetCurrentVoice();
    if (speaker == kSpeakerPartner) {
        partner->FaceActor(*this);
    } else if (speaker == kSpeakerPlayer) {
        if (tbActor* player = PlayerUtil::GetPlayerActiveEntity(0)) partner->FaceActor(*player);
    }
}

VovaNPC* ReriruVovadeBoss::Partner() const { return dynamic_cast<VovaNPC*>(m_partner.Get()); }

void ReriruVovadeBoss::BringPartnerIn(const tbShape& arena, bool place) {
    VovaNPC* partner = Partner();
    if (!partner) return;
    const f32 left = arena.GetMin().x - 8.0f;
    if (place && partner->GetPosition().x < left) {
        const tbVector3 at(left, arena.GetMin().y + 3.2f + partner->GetFootOffset() + 0.00075f, 0.0f);
        partner->SetPosition(at);
        if (tbPhysicsCharacterBox2D* body = partner->GetBody()) body->SetPosition(at);
        partner->RequestState(VovaNPC::kState_Idle);
    }
    partner->SetScripted(true);
}

namespace {

void SetPartnerDepth(VovaNPC* partner, f32 bias) {
    if (partner && partner->GetAnim()) partner->GetAnim()->GetRenderObject().m_drawDepth = bias;
}

void SetPartnerZ(VovaNPC* partner, f32 z) {
    if (!partner || !partner->GetAnim()) return;
    tbVector3 o = partner->GetAnim()->GetOffset();
    o.z = z;
    partner->GetAnim()->SetOffset(o);
}

void PlayPartner(VovaNPC* partner, const char* name, int32 loops) {
    if (partner && partner->GetAnim()) partner->GetAnim()->PlaySequence(name, loops, 1.0f, true);
}

}  // namespace

void ReriruVovadeBoss::RaiseAngry(int32 stage) { m_angryStage = std::max(m_angryStage, stage); }

void ReriruVovadeBoss::UpdateAngryReact() {
    if (m_angryStage == 0 || m_angryStage == 5) return;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        const tbAnimComponent* anim = player->GetAnim();
        // A hero whose bundle lacks the sequence of the stage never plays it out: it counts as
        // played, or the hero would be held in the react state for good.
        const char* stageAnim = m_angryStage == 2 ? "angryReactIntro" : "angryReactOutro";
        const bool ran = !anim || anim->GetLoopsRemaining() == 0 || !anim->HasSequence(stageAnim);
        switch (m_angryStage) {
            case 1:
                player->RequestPlayerState(kAngryPlayerState);
                player->PlayAnim("angryReactIntro", 1, 1.0f, 1);
                break;
            case 2:
                if (ran) {
                    PlaySound(kReriruVovadeBossSound_Angry);
                    player->PlayAnim("angryReactIdle", -1, 1.0f, 0);
                }
                break;
            case 3: player->PlayAnim("angryReactOutro", 1, 1.0f, 1); break;
            case 4:
                if (ran) {
                    PlayerUtil::SetAllActiveIdle(false);
                    m_angryStage = 5;
                }
                break;
            default: break;
        }
    }
    if (m_angryStage == 1) m_angryStage = 2;
    if (m_angryStage == 3) m_angryStage = 4;
}

void ReriruVovadeBoss::StartCollapse() {
    m_collapseOrigin.SetPosition(m_roomCentre);
    for (int32 i = 0; i < 5; ++i) {
        tbParticleEffectComponent* emitter = ParticlePresets::TowerDebris(GetEnv(), kDebrisRows[i][0]);
        if (!emitter) continue;
        emitter->SetFollowTarget(&m_collapseOrigin, 15);
        emitter->SetOffset(tbVector3(0.0f, 24.0f, kDebrisRows[i][1]));
        emitter->SetEmitting(true);
        AddComponent(emitter, true);
        m_debrisEmitters[i] = emitter;
    }
    const gkEnv* screen = GetScreen();
    if (!screen || !screen->IsModeChallenge()) {
        PlaySound(kReriruVovadeBossSound_Collapse);
        PlaySound(kReriruVovadeBossSound_Rumble, 0.8f);
    }
}

void ReriruVovadeBoss::ShowPillars(f32 dt) {
    for (int32 i = 0; i < 2; ++i) {
        const f32 x = i == 0 ? m_room.GetMax().x - kPillarInset : m_room.GetMin().x + kPillarInset;
        const f32 rest = m_roomCentre.y - kPillarRestBelow, start = rest + kPillarDrop;
        const bool was = m_pillarTweens[i].IsDone();
        m_pillarTweens[i].Update(dt);
        if (!was && m_pillarTweens[i].IsDone()) {
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(10.0f, 0.3f);
        }
        if (m_pillarState == 1) {
            m_pillars[i]->SetVisible(true);
            m_pillars[i]->SetOffset(tbVector3(x, start + (rest - start) * m_pillarTweens[i].m_value, kPillarDepth));
        }
    }
}

// --- Motion helpers -------------------------------------------------------------------------------

tbVector3 ReriruVovadeBoss::Velocity() const { return GetVelocity(); }

void ReriruVovadeBoss::SetVelocityVec(const tbVector3& v) { SetVelocity(v); }

void ReriruVovadeBoss::SetAccelerationX(f32 x) {
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.x = x;
}

f32 ReriruVovadeBoss::AccelerationX() const {
    const tbPhysicsCharacterBox2D* body = GetCharacter();
    return body ? body->m_acceleration.x : 0.0f;
}

void ReriruVovadeBoss::SetCollision(uint32 category, uint32 mask) {
    if (m_pBody) m_pBody->SetCollisionFilter(category, mask);
}

bool ReriruVovadeBoss::AnimDone() const { return !m_mainAnim || m_mainAnim->GetLoopsRemaining() == 0; }

void ReriruVovadeBoss::ShowDialogue(const char* key) {
    m_dialogueOpen = DialogueManager::GetInstance().ShowDialogue(key, true, false);
}

void ReriruVovadeBoss::CutDialogue() {
    DialogueManager::GetInstance().CloseNow();
    m_dialogueOpen = false;
}

// --- States ---------------------------------------------------------------------------------------

namespace {

bool DialogueDone(bool open) { return !open || DialogueManager::GetInstance().IsFinished(); }
bool Trigger(bool open, const char* word) { return open && DialogueManager::GetInstance().HasEntry(word); }

}  // namespace

void ReriruVovadeBoss::EnterWaiting() {
    SetGravity(0.0f);
    if (!m_inArena) {
        const tbVector3 off = m_home + tbVector3(19.2f, 0.0f, 0.0f);
        SetPosition(off);
        if (m_pBody) m_pBody->SetPosition(off);
    }
}

void ReriruVovadeBoss::EnterReady() {
    PlayAnim("idle", -1, 1.0f, false);
    FaceTarget(0.0f);
    SetGravity(kReriruVovadeBossGravity);
    m_combat.SetAttackMask(kReriruVovadeBossAttackMask);
    m_combat.SetDefenseMask(kReriruVovadeBossDefenseMask);
    if (!SuppressesDrops()) PlaySound(kReriruVovadeBossSound_Ready);
}

void ReriruVovadeBoss::EnterStand() {
    PlayAnim(IsBlocking() ? "block" : "idle", -1, 1.0f, false);
    SetVelocityVec(tbVector3());
    SetAccelerationX(0.0f);
    SetGravity(kReriruVovadeBossGravity);
    SetContactAttack(kBodyAttack);
    ChooseNextAction();
}

void ReriruVovadeBoss::EnterBash() {
    FaceTarget(0.0f);
    SetVelocityX(38.0f * Facing());
    SetAccelerationX(-60.0f * Facing());
    SetContactAttack(kBashAttack);
    PlaySound(kReriruVovadeBossSound_WindUp);
    PlaySound(kReriruVovadeBossSound_Bash);
}

void ReriruVovadeBoss::EnterTossGround() {
    FaceTarget(0.0f);
    m_thrown = false;
    SetVelocityX(0.0f);
    SetAccelerationX(0.0f);
    PlayAnim(m_tossBig ? "tossBigDizadi" : "tossSmallDizadi", 1, 1.0f, true);
    PlaySound(kReriruVovadeBossSound_TossGround);
}

void ReriruVovadeBoss::EnterTossAir() {
    m_thrown = false;
    PlayAnim(m_tossBig ? "tossBigDizadi" : "tossSmallDizadi", 1, 1.0f, true);
    PlaySound(kReriruVovadeBossSound_TossAir);
    m_action = kAction_None;
    FaceScreenCenter();
}

void ReriruVovadeBoss::EnterChargeWindUp(const int32 previous) {
    FaceScreenCenter();
    PlayAnim("shoulderBashWindUp", 1, 1.0f, false);
    SetVelocityVec(tbVector3());
    SetAccelerationX(0.0f);
    SetGravity(0.0f);
    PlaySound(kReriruVovadeBossSound_WindUp);
    m_bashFromGround = previous != kState_JumpFall;
}

void ReriruVovadeBoss::OnEnterState() {
    m_hitCount = 0;
    m_blockStance = true;
    FindPartner();
    const int32 previous = m_state.GetPreviousState();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (m_state.GetState()) {
        case kState_BaseRequest: m_state.SetState(kState_Pause); break;
        case kState_Waiting: EnterWaiting(); break;
        case kState_JumpIn: EnterJumpIn(camera); break;
        case kState_Worry:
            ShowDialogue("dizadiBattle_Worry1");
            PlayAnim("idle", -1, 1.0f, false);
            PlayPartner(Partner(), "interjectIdle", -1);
            break;
        case kState_Pause:
            PlayAnim("idle", -1, 1.0f, false);
            SetVelocityVec(tbVector3());
            SetPartnerDepth(Partner(), 8.0f);
            break;
        case kState_Ready: EnterReady(); break;
        case kState_FightStart: EnterFightStart(); break;
        case kState_Stand: EnterStand(); break;
        case kState_JumpRise: EnterJumpRise(); break;
        case kState_JumpFall: EnterJumpFall(previous); break;
        case kState_Run: EnterRun(previous); break;
        case kState_BashWindUp:
            FaceTarget(0.0f);
            PlayAnim("bash", 1, 1.0f, false);
            SetVelocityX(0.0f);
            SetAccelerationX(0.0f);
            break;
        case kState_Bash: EnterBash(); break;
        case kState_ChargeWindUp: EnterChargeWindUp(previous); break;
        case kState_Charge:
            SetContactAttack(kBashAttack);
            PlayAnim("shoulderBash", 1, 1.0f, false);
            SetVelocityX(40.0f * Facing());
            PlaySound(kReriruVovadeBossSound_Bash);
            break;
        case kState_WallSlam: EnterWallSlam(camera); break;
        case kState_TossGround: EnterTossGround(); break;
        case kState_TossAir: EnterTossAir(); break;
        case kState_Death: EnterDeath(); break;
        case kState_Collapse:
            m_deathFlash.Trigger(false);
            if (SuppressesDrops()) SetArenaDeathValues();
            break;
        case kState_Gathering: EnterGathering(); break;
        case kState_Strike:
            if (tbActor* partner = m_partner.Get()) PlayerUtil::FaceAllActiveToward(partner);
            break;
        case kState_Break: RaiseAngry(1); break;
        case kState_FloorGives: EnterFloorGives(); break;
        case kState_FallRestart:
            if (gkEnv* screen = GetScreen()) screen->RestartLevel(false);
            break;
        case kState_Stunned:
        case kState_Display:
        case kState_Hanging:
        case kState_Dialogue:
        default:
            if (m_state.GetState() < kState_FirstOwn) BossEntity::OnEnterState();
            break;
    }
}

void ReriruVovadeBoss::EnterJumpIn(tbGameCamera* camera) {
    FaceTarget(0.0f);
    PlayAnim("idle", -1, 1.0f, false);
    PlayerUtil::ResetAllActive();
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    SetCullMode(kCull_Never);
    SetGravity(kReriruVovadeBossGravity);
    if (VovaNPC* partner = Partner(); partner && camera) {
        const tbShape& arena = camera->GetBoundsOverride();
        BringPartnerIn(arena, true);
        partner->RunTo(arena.GetCenterRef().x - kPartnerPlace, partner->GetPosition().y, 0.0f);
        SetPartnerDepth(partner, 0.0f);
    }
}

void ReriruVovadeBoss::EnterJumpRise() {
    PlayAnim(IsBlocking() ? "jumpRiseBlock" : "jumpRise", -1, 1.0f, false);
    SetGravity(kReriruVovadeBossGravity);
    tbVector3 v = Velocity();
    v.y = tbRandom::Range(25.0f, 33.0f);
    v.x *= tbRandom::Range(0.8f, 1.2f);
    SetVelocityVec(v);
    SetContactAttack(kBodyAttack);
    if (m_action == kAction_AirToss) {
        const tbVector3 p = GetPosition();
        const tbVector3 aim(p.x > m_roomCentre.x ? m_roomCentre.x + 16.0f : m_roomCentre.x - 16.0f,
                            m_roomCentre.y + 2.4f, p.z);
        TurnToward(aim.x - p.x);
        SetVelocityVec(tbPhysicsUtils::ComputeLaunchVelocity(p, aim, kReriruVovadeBossGravity, 0.0f, true));
    } else if (m_action == kAction_AirCharge) {
        SetVelocityVec(tbVector3(0.0f, 26.0f, 0.0f));
    }
    PlaySound(kReriruVovadeBossSound_Jump);
}

void ReriruVovadeBoss::EnterJumpFall(const int32 previous) {
    PlayAnim(IsBlocking() ? "jumpFallDizadiBlock" : "jumpFall", -1, 1.0f, false);
    SetGravity(kReriruVovadeBossGravity);
    SetContactAttack(kBodyAttack);
    if (m_action == kAction_AirToss) {
        SetGravity(-1.6f);
        m_state.SetState(kState_TossAir);
        SetVelocityX(0.0f);
    } else if (m_action == kAction_AirCharge && previous != kState_WallSlam) {
        SetGravity(0.0f);
        m_state.SetState(kState_ChargeWindUp);
        SetVelocityX(0.0f);
    }
}

void ReriruVovadeBoss::EnterRun(const int32 previous) {
    if (previous == kState_TossGround) {
        FlipFacing();
    } else {
        FaceTarget(0.0f);
    }
    PlayAnim("run", 1, 1.0f, false);
    SetVelocityX(8.0f * Facing());
    SetAccelerationX(50.0f * Facing());
    SetGravity(kReriruVovadeBossGravity);
    m_runTime = m_action == kAction_Run ? tbRandom::Range(0.4f, 0.8f) : 0.7f;
    SetContactAttack(kBodyAttack);
}

void ReriruVovadeBoss::EnterWallSlam(tbGameCamera* camera) {
    PlayAnim("shoulderBash", 1, 1.0f, false);
    SetContactAttack(kBashAttack);
    if (camera) camera->AddShake(10.0f, 0.7f);
    PlaySound(kReriruVovadeBossSound_Slam);
    PlaySound(kReriruVovadeBossSound_SlamB);
    SetVelocityVec(tbVector3());
    SetGravity(0.0f);
    PushCeilingDown();
}

void ReriruVovadeBoss::EnterGathering() {
    PlayAnim("idle", -1, 1.0f, false);
    m_partnerInterjected = m_partnerApproached = m_partnerStrikes = m_bossPlaced = false;
    m_angryStage = 0;
    PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::SetAllActiveCutsceneFlag(true);
    // Without the partner her steps are taken as done, so the outro cannot wait for her.
    if (!m_partner.Get()) m_partnerInterjected = m_partnerApproached = true;
    if (VovaNPC* partner = Partner()) {
        partner->RunTo(m_roomCentre.x, m_roomCentre.y, partner->GetPosition().z);
        SetPartnerZ(partner, 1.5f);
        SetPartnerDepth(partner, 0.0f);
    }
}

void ReriruVovadeBoss::OnExitState() {
    // The component has switched already: the state being left is the previous one.
    switch (m_state.GetPreviousState()) {
        case kState_Run: SetAccelerationX(0.0f); break;
        case kState_Bash:
            SetVelocityX(0.0f);
            SetAccelerationX(0.0f);
            break;
        default:
            if (m_state.GetPreviousState() < kState_FirstOwn && m_state.GetPreviousState() != kState_Death) {
                BossEntity::OnExitState();
            }
            break;
    }
}

void ReriruVovadeBoss::ReleaseShield() {
    if (m_thrown || !m_mainAnim || !m_mainAnim->HasNode("throw")) return;
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 p = GetPosition();
    const tbVector3 at = m_mainAnim->GetNodePosition("throw") + m_mainAnim->GetOffset() + p;
    const f32 f = Facing();
    const bool air = m_state.GetState() == kState_TossAir;
    if (!air && !m_tossBig) {
        auto* shield = new ReriruVovadeDizadiSmall(env, this, at, tbVector3(0.9f * f, 0.7f, 0.0f));
        env->AddActor(shield);
        m_smallDizadi.Set(shield);
        m_thrown = true;
        return;
    }
    ReriruVovadeDizadiBig* shield = nullptr;
    if (!air) {
        if (m_tossKind == 2) {
            shield =
                new ReriruVovadeDizadiBig(env, at, tbVector3(24.0f * f, 8.0f, 0.0f), ReriruVovadeDizadiBig::kMode_Out);
            shield->m_returnX = p.x + 25.6f * f;
            shield->m_curvedReturn = true;
        } else {
            shield =
                new ReriruVovadeDizadiBig(env, at, tbVector3(22.0f * f, 15.0f, 0.0f), ReriruVovadeDizadiBig::kMode_Out);
            shield->FlyArcTo(tbVector3(p.x + 25.6f * f, p.y, p.z), -1.6f);
        }
    } else if (m_tossKind == 2) {
        shield = new ReriruVovadeDizadiBig(env, at, tbVector3(32.0f * f, 6.0f, 0.0f), ReriruVovadeDizadiBig::kMode_Out);
        shield->m_pauseTime = 0.1f;
        shield->m_returnX = p.x + 28.8f * f;
        shield->m_curvedReturn = true;
    } else if (m_tossKind == 0) {
        shield = new ReriruVovadeDizadiBig(env, at, tbVector3(32.0f * f, 0.0f, 0.0f), ReriruVovadeDizadiBig::kMode_Out);
        shield->m_returnX = p.x + 16.0f * f;
    } else {
        const tbVector3 target = GetTarget() ? GetTargetPosition() : p + tbVector3(16.0f * f, 0.0f, 0.0f);
        tbVector3 d = target - p;
        if (!IsFacingX(target.x)) d.x = -d.x;
        if (std::fabs(p.x - (target.x + d.x)) < 11.2f) d.x += 16.0f * f;
        const tbVector3 aim = p + d;
        const f32 length = d.Length();
        tbVector3 dir = length > 0.0f ? d * (1.0f / length) : tbVector3(f, 0.0f, 0.0f);
        if (dir.y > 0.0f) dir = tbVector3(0.8f * f, -0.2f, dir.z);
        shield = new ReriruVovadeDizadiBig(env, at, dir * 32.0f, ReriruVovadeDizadiBig::kMode_Out);
        shield->m_returnX = aim.x + 4.8f * f;
    }
    env->AddActor(shield);
    m_bigDizadi.Set(shield);
    m_blockStance = false;
    m_thrown = true;
}

void ReriruVovadeBoss::UpdateWorry() {
    if (Trigger(m_dialogueOpen, "putaway")) RaiseAngry(3);
    if (DialogueDone(m_dialogueOpen)) {
        RaiseAngry(3);
        m_state.SetState(kState_Pause);
    }
}

void ReriruVovadeBoss::UpdateReady(const f32 t) {
    if (m_state.PassedTime(0.1f)) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kReriruVovadeBossMusic);
    }
    RevealHealthMeter(0.5f, kMeterRate);
    if (t > 1.3f) m_state.SetState(kState_FightStart);
}

void ReriruVovadeBoss::UpdateBash(const f32 t) {
    if (SameSign(Velocity().x, AccelerationX())) {
        SetVelocityX(0.0f);
        SetAccelerationX(0.0f);
    }
    if (t > 0.7f) m_state.SetState(kState_Stand);
}

void ReriruVovadeBoss::UpdateWallSlam(const f32 t) {
    if (t > 0.6f && !m_bashFromGround) {
        PlayAnim("jumpFall", -1, 1.0f, false);
        SetGravity(kReriruVovadeBossGravity);
    }
    if (t > 0.85f) m_state.SetState(m_bashFromGround ? kState_Stand : kState_JumpFall);
}

void ReriruVovadeBoss::UpdateBreak(const f32 t) {
    if (m_state.PassedTime(0.3f)) ShowDialogue("dizadiBattle_Break1");
    if (t > 0.3f && (t > 2.25f || DialogueDone(m_dialogueOpen))) {
        m_angryStage = 5;
        m_state.SetState(kState_FloorGives);
    }
}

void ReriruVovadeBoss::CatchShields(const tbVector3& p) {
    if (ReriruVovadeDizadiBig* big = GetBigDizadi()) {
        m_blockStance = false;
        if ((big->GetPosition() - p).LengthSquared() < kBigCatchSq) {
            PlaySound(kReriruVovadeBossSound_Catch);
            big->SetFlag(kFlag_DestroyPending);
            m_bigDizadi.Set(nullptr);
        }
    }
    if (ReriruVovadeDizadiSmall* small = GetSmallDizadi()) {
        if ((small->GetPosition() - p).LengthSquared() < kSmallCatchSq && small->GetClock() > kSmallCatchAge) {
            PlaySound(kReriruVovadeBossSound_Catch);
            small->SetFlag(kFlag_DestroyPending);
            m_smallDizadi.Set(nullptr);
            m_smallDizadiCooldown = tbRandom::Range(10.0f, 15.0f);
        }
    }
}

void ReriruVovadeBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_decisionTime += dt;
    const tbVector3 p = GetPosition();
    CatchShields(p);
    if (m_smallDizadiCooldown > 0.0f) m_smallDizadiCooldown -= dt;
    if (m_blockReactTime > 0.0f) m_blockReactTime -= dt;
    if (m_pillarState != 0) ShowPillars(dt);
    UpdateAngryReact();
    // From her death to the restart the players take no hits (the falling ceiling, her thrown
    // body): a short protection renewed every frame.
    if (m_noHits) PlayerUtil::ExtendInvulnerabilityAllActive(kPlayerProtection);

    const f32 t = m_state.GetTimeInState();
    const f32 f = Facing();
    const bool ground = IsOnGround();
    const bool bigHeld = !GetBigDizadi();
    switch (m_state.GetState()) {
        case kState_Waiting: UpdateWaiting(); break;
        case kState_JumpIn: UpdateIntro(); break;
        case kState_Worry: UpdateWorry(); break;
        case kState_Pause:
            if (t > 0.3f) m_state.SetState(kState_Ready);
            break;
        case kState_Ready: UpdateReady(t); break;
        case kState_Stand: UpdateStand(t, bigHeld); break;
        case kState_JumpRise:
            if (IsBlocking()) PlayAnim("jumpRiseBlock", -1, 1.0f, false);
            if (Velocity().y < 0.0f) m_state.SetState(kState_JumpFall);
            break;
        case kState_JumpFall:
            if (IsBlocking()) PlayAnim("jumpFallDizadiBlock", -1, 1.0f, false);
            if (ground) m_state.SetState(kState_Stand);
            break;
        case kState_Run: UpdateRun(t, bigHeld); break;
        case kState_BashWindUp:
            if (t > 0.2f) m_state.SetState(kState_Bash);
            break;
        case kState_Bash: UpdateBash(t); break;
        case kState_ChargeWindUp:
            if (AnimDone() && t > 0.4f) m_state.SetState(kState_Charge);
            break;
        case kState_Charge:
            if (m_pBody && ((IsFacingRight() && m_pBody->IsTouchingWallRight()) ||
                            (IsFacingLeft() && m_pBody->IsTouchingWallLeft()))) {
                m_state.SetState(kState_WallSlam);
            }
            break;
        case kState_WallSlam: UpdateWallSlam(t); break;
        case kState_TossGround:
        case kState_TossAir: UpdateTossGround(ground); break;
        case kState_Death: UpdateDeath(false); break;
        case kState_Collapse: UpdateCollapse(t); break;
        case kState_Gathering: UpdateGathering(); break;
        case kState_Strike: UpdateStrike(t); break;
        case kState_Break: UpdateBreak(t); break;
        case kState_FloorGives: UpdateFloorGives(); break;
        case kState_FallRestart: UpdateFallRestart(); break;
        default:
            if (m_state.GetState() < kState_FirstOwn) BossEntity::UpdateState();
            break;
    }
    (void)f;
    RefreshAnim(m_currentAnim);
}

void ReriruVovadeBoss::UpdateWaiting() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    // Spawns come alive a little outside the view; her home coming into that band starts her scene.
    bool near = !camera;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const tbVector3 lo = view.GetMin() - tbVector3(kSpawnBand, kSpawnBand, 0.0f);
        const tbVector3 hi = view.GetMax() + tbVector3(kSpawnBand, kSpawnBand, 0.0f);
        near = m_home.x >= lo.x && m_home.x <= hi.x && m_home.y >= lo.y && m_home.y <= hi.y;
    }
    if (near) m_state.SetState(kState_JumpIn);
}

void ReriruVovadeBoss::UpdateStand(const f32 t, const bool bigHeld) {
    if (IsBlocking()) PlayAnim("block", -1, 1.0f, false);
    if (m_action == kAction_Guard) {
        if (m_hitCount > 2) {
            m_action = kAction_RunJump;
            StartAction();
        } else if (t > m_waitTime && bigHeld) {
            ChooseNextAction();
        }
    } else if (t > m_waitTime) {
        ChooseNextAction();
    }
}

void ReriruVovadeBoss::UpdateRun(const f32 t, const bool bigHeld) {
    PlayAnim(IsBlocking() ? "runBlock" : "run", -1, 1.0f, false);
    tbVector3 v = Velocity();
    if (m_pBody && (m_pBody->IsTouchingWallLeft() || m_pBody->IsTouchingWallRight()) &&
        m_pBody->IsTouchingWall(IsFacingLeft())) {
        FlipFacing();
        v.x = std::fabs(v.x) * Facing();
    }
    const f32 cap = m_combat.GetHealthFraction() < kFastRunHealth ? 14.0f : 13.0f;
    v.x = std::min(std::max(v.x, -cap), cap);
    SetVelocityVec(v);
    SetAccelerationX(50.0f * Facing());
    SetGravity(kReriruVovadeBossGravity);
    if (t > m_runTime) {
        if (m_action == kAction_RunJump) {
            if (!bigHeld) {
                m_state.SetState(kState_JumpRise);
            } else {
                ChooseNextAction();
            }
        } else if (m_action == kAction_Run) {
            m_state.SetState(m_runThenToss && bigHeld ? kState_TossGround : kState_JumpRise);
        } else {
            m_state.SetState(kState_Stand);
        }
    }
}

void ReriruVovadeBoss::UpdateTossGround(const bool ground) {
    if (m_state.GetState() == kState_TossAir) m_tossBig = true;
    ReleaseShield();
    if (AnimDone()) {
        if (m_state.GetState() == kState_TossGround && m_runThenToss) {
            m_state.SetState(kState_Run);
        } else {
            m_state.SetState(ground ? kState_Stand : kState_JumpFall);
        }
    }
}

void ReriruVovadeBoss::UpdateCollapse(const f32 t) {
    if (!SuppressesDrops()) UpdateDeath(true);
    if (m_pillarState == 0) {
        m_pillarState = 1;
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
            camera->ClearShakes();
            camera->AddShake(3.0f, -1.0f);
        }
        StartCollapse();
        m_pillarTweens[0].Start(0, 0.9f);
        m_pillarTweens[1].Start(0, 1.5f);
        for (int32 k = 0; k < kRows; ++k) {
            for (int32 c = 0; c < kColumns; ++c) {
                if (ReriruVovadeBossBlock* block = GetBlock(kRows - 1 - k, c)) {
                    block->Drop(tbRandom::Range(0.0f, 0.2f) + 0.1f + 0.5f * f32(k));
                }
                m_grid[kRows - 1 - k][c].Set(nullptr);
            }
        }
    }
    const gkEnv* screen = GetScreen();
    if (screen && screen->IsModeChallenge()) {
        PlayerUtil::CelebrateAll(true);
    } else if (t > (GetEnv() ? GetEnv()->GetTimeScale() : 1.0f)) {
        m_state.SetState(kState_Gathering);
    }
}

void ReriruVovadeBoss::UpdateStrike(const f32 t) {
    tbEnv* env = GetEnv();
    if (m_state.PassedTime(0.15f)) {
        PlayerUtil::RequestStateAllActive(kAngryPlayerState);
        if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0)) player->PlayAnim("slashStanding", 1, 1.0f, 1);
        if (env) env->SetSlowMotion(0.25f);
        PlaySound(kReriruVovadeBossSound_Strike);
        PlayAnim("idle", -1, 1.0f, false);
    }
    if (m_state.PassedTime(0.19f)) {
        if (VovaNPC* partner = Partner()) partner->RequestState(VovaNPC::kState_StruckAway);
    }
    if (m_state.PassedTime(0.55f)) {
        if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->AddShake(15.0f, 0.6f);
        m_pillarState = 3;
        const tbActor* partner = m_partner.Get();
        const int32 side = (!partner || partner->GetPosition().x > m_roomCentre.x) ? 0 : 1;
        m_pillars[side]->SetVisible(false);
        const tbVector3 at = m_pillars[side]->GetOffset();
        DebrisEffect::SpawnPillarPieces(env, at, tbVector3(side == 0 ? 1.0f : -1.0f, 1.0f, 1.0f));
        DebrisEffect::SpawnCeilingDebris(env, at);
        PlayerUtil::SetAllActiveIdle(false);
    }
    if (t > 1.5f) {
        m_angryStage = 5;
        m_state.SetState(kState_Break);
    }
}

void ReriruVovadeBoss::UpdateFallRestart() {
    if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0)) {
        player->PlayAnim("getHit", 1, 1.0f, 0);
        if (tbActor* actor = player->GetActor()) {
            if (auto* body = dynamic_cast<tbPhysicsCharacterBox2D*>(actor->GetActorBody())) {
                tbVector3 v = body->GetVelocity();
                v.x = -2.0f * actor->ApplyFacing(1.0f);
                body->SetVelocity(v);
            }
        }
    }
}

void ReriruVovadeBoss::UpdateIntro() {
    const f32 t = m_state.GetTimeInState();
    if (!m_introStarted && t > 1.0f) {
        m_introStarted = true;
        if (m_skipIntro) {
            m_state.SetState(kState_Pause);
        } else {
            ShowDialogue("dizadiBattle_Intro1");
        }
    }
    if (Trigger(m_dialogueOpen, "angry") && m_angryStage == 0) m_angryStage = 1;
    if (!m_inArena && ((m_introStarted && DialogueDone(m_dialogueOpen)) || Trigger(m_dialogueOpen, "JumpIn"))) {
        m_inArena = true;
        const tbVector3 from = m_home + tbVector3(12.8f, 6.4f, 0.0f);
        SetPosition(from);
        if (m_pBody) m_pBody->SetPosition(from);
        SetVelocityVec(tbPhysicsUtils::ComputeLaunchVelocity(from, m_home, kReriruVovadeBossGravity, 10.0f, true));
        SetCollision(0, 0);
        PlayAnim("jumpFall", -1, 1.0f, false);
        PlaySound(kReriruVovadeBossSound_Jump);
        PlaySound(kReriruVovadeBossSound_JumpIn);
    }
    if (GetPosition().y <= m_home.y + 1.6f) SetCollision(kReriruVovadeBossCategory, kReriruVovadeBossMask);
    const bool ground = IsOnGround();
    if (m_inArena && ground) {
        if (Velocity().x != 0.0f) PlaySound(kReriruVovadeBossSound_Slam);
        if (m_mainAnim && m_mainAnim->IsPlaying("jumpFall")) PlayAnim("block", -1, 1.0f, false);
        SetVelocityVec(tbVector3());
        if (Trigger(m_dialogueOpen, "idle")) PlayAnim("idle", -1, 1.0f, false);
    }
    if (!m_skipIntro && m_introStarted && DialogueDone(m_dialogueOpen) && m_inArena && ground) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        if (m_angryStage == 0) m_angryStage = 1;
        m_state.SetState(kState_Worry);
    }
}

void ReriruVovadeBoss::EnterFightStart() {
    g_sessionManager.SetBossFightFlags(false, false);
    BossRetry::MarkFightStarted(GetSpawnPoint());
    PlayerUtil::SetInputEnabledAllActive(true);
    if (gkEnv* screen = GetScreen()) screen->SetBossReward(GetMoneyValue(), false);
    SetHealthMeterRate(kMeterRate);
    FaceTarget(0.0f);
    if (SuppressesDrops()) {
        m_home = GetPosition();
    } else {
        SetPosition(m_home);
        if (m_pBody) m_pBody->SetPosition(m_home);
    }
    if (m_mainAnim) m_mainAnim->LockFrames();
    SetGravity(kReriruVovadeBossGravity);
    m_state.SetState(kState_Stand);
    tbEnv* env = GetEnv();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        tbShape bounds;
        camera->GetBoundsAtPoint(bounds, GetPosition(), true);
        camera->SetBoundsOverride(bounds);
        // The arena walls keep the fight in the room: static boxes of level collision that the
        // boss holds, so that they go with her screen. They name no owner: a body made for the
        // boss as its owner would place her at the wall.
        tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
        if (!SuppressesDrops() && world) {
            const tbVector3 lo = bounds.GetMin(), hi = bounds.GetMax();
            const tbVector3 boxes[2][2] = {
                {tbVector3(lo.x - 16.0f, lo.y - 16.0f, 0.0f), tbVector3(lo.x, hi.y + 2000.0f, 0.0f)},
                {tbVector3(hi.x, lo.y, 0.0f), tbVector3(hi.x + 16.0f, hi.y + 2000.0f, 0.0f)}};
            for (const auto& box : boxes) {
                const tbVector3 centre = (box[0] + box[1]) * 0.5f, half = (box[1] - box[0]) * 0.5f;
                if (tbPhysicsComponentBox2D* wall = tbPhysicsUtils::CreateBoxBody(
                        world, nullptr,
                        tbBoxBodyDef(centre, half)
                            .Filter(kReriruVovadeBossLevelCategory, kReriruVovadeBossAllMask)
                            .Static())) {
                    AddComponent(wall, true);
                }
            }
        }
        if (VovaNPC* partner = Partner()) {
            const tbShape& arena = camera->GetBoundsOverride();
            BringPartnerIn(arena, m_skipIntro);
            const f32 place = arena.GetCenterRef().x - kPartnerPlace;
            if (std::fabs(partner->GetPosition().x - place) > 0.1f) {
                partner->RunTo(place, partner->GetPosition().y, 0.0f);
            }
            SetPartnerDepth(partner, 8.0f);
        }
    }
}

void ReriruVovadeBoss::EnterDeath() {
    SpawnEssence();
    if (m_sound) m_sound->StopAll(true);
    PlayAnim("death", -1, 1.0f, true);
    m_combat.SetDead(true);
    if (gkEnv* screen = GetScreen()) screen->OnLevelExit();
    m_noHits = true;
    m_combat.ClearAttackMask();
    BossAchievements::UnlockIfFirstRecordFlagged(BossAchievements::kAchievement_BossRecordFlag);
    m_deathFlash.Trigger(true);
    PlaySound(EnemyEntity::kSound_Death);
    const bool cameraRight = GetCameraPosition().x >= GetPosition().x;
    if (cameraRight) {
        FaceRight();
    } else {
        FaceLeft();
    }
    SetVelocityVec(tbVector3(cameraRight ? -20.0f : 20.0f, 27.0f, 0.0f));
    SetGravity(kReriruVovadeBossGravity);
    // Only block objects hanging under her are broken; any other child is left as it is.
    for (tbListNode* node = GetChildren().GetHead(); node; node = node->GetNext()) {
        auto* child = node->Get<tbActor>();
        if (auto* block = dynamic_cast<BlockObject*>(child)) block->RequestBreak(false);
    }
    for (tbActorRef* ref : {&m_bigDizadi, &m_smallDizadi}) {
        if (tbActor* shield = ref->Get()) shield->SetFlag(kFlag_DestroyPending);
        ref->Set(nullptr);
    }
    if (SuppressesDrops()) SetCollision(0, 0);
    if (m_mainAnim) {
        tbVector3 o = m_mainAnim->GetOffset();
        o.z = 1.1f;
        m_mainAnim->SetOffset(o);
    }
}

void ReriruVovadeBoss::UpdateDeath(bool repeat) {
    const f32 t = m_state.GetTimeInState();
    const tbVector3 v = Velocity();
    const bool landed = IsOnGround() && v.y <= 0.0f;
    if ((repeat ? IsOnGround() : (t > 2.5f || landed)) && v.x != 0.0f) {
        SetVelocityVec(tbVector3());
        TriggerEssence();
        PlayAnim("deathLand", 1, 1.0f, true);
        if (repeat) {
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(7.0f, 0.5f);
        }
    }
    if (!repeat && IsDeathFinished(-1)) m_state.SetState(kState_Collapse);
}

void ReriruVovadeBoss::UpdateGathering() {
    const f32 t = m_state.GetTimeInState();
    const tbVector3 target = GetTarget() ? GetTargetPosition() : GetPosition();
    const f32 side = target.x >= m_roomCentre.x ? 5.0f : -5.0f;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && player->IsOnGround() && player->IsInDeathState()) player->ReturnToIdle(false);
    }
    bool arrived = PlayerUtil::WalkActivePlayersTo(m_roomCentre.x + side * kPlayerPlace);
    if (arrived) PlayerUtil::FaceAllActiveToward(this);
    if (!m_bossPlaced) {
        const f32 place = m_roomCentre.x - side * kPlayerPlace;
        const f32 dx = place - GetPosition().x;
        if (std::fabs(dx) <= 0.16f) {
            m_bossPlaced = true;
            PlayAnim("idle", 1, 1.0f, false);
            FaceTarget(0.0f);
            SetVelocityX(0.0f);
        } else {
            TurnToward(dx);
            PlayAnim("run", -1, 1.0f, false);
            SetVelocityX(13.0f * Facing());
        }
    }
    VovaNPC* partner = Partner();
    if (!m_partnerInterjected && partner && partner->GetAnim() && partner->GetAnim()->IsPlaying("idle") &&
        !m_partnerStrikes) {
        PlayPartner(partner, "interjectIdle", 10);
        m_partnerInterjected = true;
    }
    if (m_state.PassedTime(1.5f) && m_partnerInterjected) ShowDialogue("dizadiBattle_Outro1");
    if (t > 1.5f && m_partnerInterjected) {
        if (!m_partnerStrikes) FacePartnerToSpeaker();
        if (!m_partnerApproached && (Trigger(m_dialogueOpen, "threaten") || DialogueDone(m_dialogueOpen))) {
            m_partnerApproached = true;
            if (partner) {
                tbActor* first = PlayerUtil::GetPlayerActiveEntity(0);
                const f32 x = first ? first->GetPosition().x : m_roomCentre.x;
                partner->RunTo(x, m_roomCentre.y, partner->GetPosition().z);
            }
        }
        if (m_partnerApproached && !m_partnerStrikes) {
            PlayerUtil::ReleaseAllButtonsAllActive();
            arrived = PlayerUtil::WalkActivePlayersTo(m_roomCentre.x);
            if (arrived && m_angryStage == 0) m_angryStage = 1;
        }
    }
    if (Trigger(m_dialogueOpen, "dizadi")) PlayAnim("block", -1, 1.0f, false);
    if (Trigger(m_dialogueOpen, "plead") && !m_partnerStrikes && partner) {
        PlayPartner(partner, "interjectIdle", -1);
        PlayerUtil::FaceAllActiveToward(partner);
    }
    const bool partnerReady = !partner || partner->GetState() == VovaNPC::kState_Idle;
    if (!m_partnerStrikes && t > 1.5f && arrived && partnerReady && DialogueDone(m_dialogueOpen)) {
        m_partnerStrikes = true;
        PlayerUtil::SetAllActiveIdle(false);
        if (partner) {
            if (tbActor* first = PlayerUtil::GetPlayerActiveEntity(0)) partner->FaceActor(*first);
            partner->RequestState(VovaNPC::kState_BackAway);
        }
        m_angryStage = 0;
    }
    if (m_partnerStrikes) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        if (PlayerUtil::WalkActivePlayersTo(m_roomCentre.x + side * kPlayerPlace * 0.8f) && m_dialogueOpen) {
            CutDialogue();
        }
        arrived = true;
    }
    if (DialogueDone(m_dialogueOpen) && arrived && m_bossPlaced && m_partnerApproached && m_partnerStrikes) {
        m_angryStage = 5;
        m_state.SetState(kState_Strike);
    }
}

void ReriruVovadeBoss::EnterFloorGives() {
    if (m_dialogueOpen) CutDialogue();
    PlayAnim("idle", -1, 1.0f, false);
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kReriruVovadeBossMaxBreakBlocks] = {};
    const uint32 n = env->FindActorsByType(kReriruVovadeBossMaxBreakBlocks, found, kBreakBlockTypeKey);
    tbActor* first = PlayerUtil::GetPlayerActiveEntity(0);
    const f32 playerSide = first ? first->GetPosition().x - m_roomCentre.x : 0.0f;
    for (uint32 i = 0; i < n; ++i) {
        auto* block = dynamic_cast<BreakBlock*>(found[i]);
        if (!block) continue;
        const f32 dx = block->GetPosition().x - m_roomCentre.x;
        if (SameSign(dx, playerSide) || std::fabs(dx) <= 6.4f) {
            block->SetCullMode(tbActor::kCull_OutsideActiveNoFlush);
            block->Hit(tbRandom::Range(-20.0f, 20.0f), tbRandom::Range(10.0f, 40.0f), 0.0f);
        }
    }
    env->SetSlowMotion(0.15f);
    if (tbGameCamera* camera = env->GetGameCamera()) camera->AddShake(20.0f, 1.0f);
    PlaySound(kReriruVovadeBossSound_Floor);
    if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0)) {
        player->StartFalling();
        if (tbActor* actor = player->GetActor()) {
            actor->FaceDirection(actor->GetPosition().x - GetCameraPosition().x);
            if (auto* body = dynamic_cast<tbPhysicsComponentBox2D*>(actor->GetActorBody())) {
                body->SetCollisionFilter(0, 0);
            }
        }
    }
    if (tbActor* partner = m_partner.Get()) {
        if (auto* body = dynamic_cast<tbPhysicsComponentBox2D*>(partner->GetActorBody()))
            body->SetCollisionFilter(0, 0);
        tbVector3 at = partner->GetPosition();
        at.z = 0.0f;
        partner->SetPosition(at);
        if (tbPhysicsComponentBox2D* body = dynamic_cast<tbPhysicsComponentBox2D*>(partner->GetActorBody())) {
            body->SetPosition(at);
        }
        if (VovaNPC* vova = Partner()) vova->RequestState(VovaNPC::kState_Death);
    }
    m_room.SetCenter(m_room.GetCenterRef() - tbVector3(0.0f, 160.0f, 0.0f));
    m_room.SetHalfExtents(m_room.GetHalfExtentsRef() + tbVector3(0.0f, 160.0f, 0.0f));
    if (tbGameCamera* camera = env->GetGameCamera()) camera->SetBoundsOverride(m_room);
}

void ReriruVovadeBoss::UpdateFloorGives() {
    const f32 t = m_state.GetTimeInState();
    tbEnv* env = GetEnv();
    if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0)) {
        player->PlayAnim("getHit", 1, 1.0f, 0);
        if (tbActor* actor = player->GetActor()) {
            if (auto* body = dynamic_cast<tbPhysicsCharacterBox2D*>(actor->GetActorBody())) {
                tbVector3 v = body->GetVelocity();
                v.x = -actor->ApplyFacing(1.0f);
                body->SetVelocity(v);
            }
        }
    }
    if (m_state.PassedTime(0.75f)) {
        FaceTarget(0.0f);
        FlipFacing();
        PlayAnim("jumpRiseBlock", -1, 1.0f, false);
        SetGravity(kReriruVovadeBossGravity);
        SetVelocityVec(tbVector3(10.0f * Facing(), 30.0f, 0.0f));
    }
    if (m_state.PassedTime(1.25f) && m_mainAnim) m_mainAnim->SetVisible(false);
    if (env && env->GetTimeScale() < 1.0f && t > 1.25f * env->GetTimeScale()) env->SetSlowMotion(1.0f);
    if (t > 3.0f) {
        PlaySound(kReriruVovadeBossSound_Fall);
        m_state.SetState(kState_FallRestart);
    }
}
