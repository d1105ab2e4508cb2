#include "heroes/FairyFollower.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatEnv.h"
#include "combat/DefenseShape.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/ParticlePresets.h"
#include "enemies/EnemyEntity.h"
#include "enemies/KingBossLink.h"
#include "framework/EntityCreateArgs.h"
#include "framework/AirshipHubState.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvNpc.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "player/OxygenBubbleComponent.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

f32 FairyFollowerUnit() { return tbRandom::UnitF(); }
bool FairyFollowerRandomBool() { return (tbRandom::Next() & 1u) == 0; }

constexpr uint32 kFairyFollowerFollowPositionScale = 5;
constexpr f32 kFairyFollowerAnimDepth = -0.75f;
constexpr f32 kIntroDepth = -0.65f;
constexpr uint32 kFairyFollowerCurveTurn = 17, kFairyFollowerCurveBob = 18, kFairyFollowerCurveWander = 40;
constexpr f32 kTurnSeconds = 0.75f;
constexpr uint32 kFairyFollowerGroundMask = kPhysCategory_Ice;
constexpr f32 kAdoptRangeSq = 7.3984f;
constexpr f32 kAttendOwnerRangeSq = 576.0f;
constexpr f32 kFairyFollowerAttentionCooldown = 15.0f;
constexpr int32 kFairyFollowerFairyGladeState = 73;
constexpr int32 kVillageState = 115;
constexpr int32 kFairyFollowerPoofEffect = 0;
constexpr uint64 kAttackFlag_Phase = 0x8000;
constexpr uint32 kAnswer_Pass = 1, kAnswer_Struck = 0x400;
constexpr uint32 kDefenseMask_Ghost = 2;
constexpr uint32 kProbeDefenseBits = 0x16;

constexpr FairyFollower::KindRow kFairyFollowerKinds[FairyFollower::kKindCount] = {
    {" ", "playerCustom/friendlyGhost.anb", nullptr},
    {" ", "playerCustom/friendlyFairy.anb", nullptr},
    {" ", "playerCustom/friendlyBee.anb", nullptr},
    {" ", "NPCs/skeletonFairy.anb", nullptr},
    {"gorvin", "NPCs/gorvinFairy.anb", "NPCs/gorvinFairyA.anb"},
    {"devove", "NPCs/devoveFairy.anb", "NPCs/devoveFairyA.anb"},
    {"devedid", "NPCs/devedidFairy.anb", "NPCs/devedidFairyA.anb"},
    {"zova", "NPCs/zovaFairy.anb", "NPCs/zovaFairyA.anb"},
    {"hesmalin", "NPCs/hesmalinFairy.anb", nullptr},
    {"dizadi", "NPCs/dizadiFairy.anb", nullptr},
    {"fenmok", "NPCs/fenmokFairy.anb", nullptr},
    {"kelbun", "NPCs/kelbunFairy.anb", nullptr},
    {"sunfel", "NPCs/sunfelFairy.anb", nullptr},
    {"wamsel", "NPCs/wamselFairy.anb", nullptr},
    {"pumbis", "NPCs/pumbisFairy.anb", nullptr},
    {"rirozudo", "NPCs/rirozudoFairy.anb", nullptr},
    {"radar", "NPCs/radarFairy.anb", nullptr},
    {"ririr", "NPCs/ririrFairy.anb", nullptr},
    {"hat", "NPCs/hatFairy.anb", nullptr},
    {"bolt", "NPCs/boltFairy.anb", nullptr},
    {"sowop", "NPCs/sowopFairy.anb", nullptr},
    {"lumben", "NPCs/lumbenFairy.anb", nullptr},
    {"hontat", "NPCs/hontatFairy.anb", nullptr},
    {"vevavuzuking", "NPCs/vevavuzukingFairy.anb", nullptr},
    {"vevavuzu", "NPCs/vevavuzuFairy.anb", nullptr},
    {"zidev", "NPCs/zidevFairy.anb", nullptr},
    {"vudi", "NPCs/vudiFairy.anb", nullptr},
    {"vova", "NPCs/vovaFairy.anb", nullptr},
    {"kingmom", "NPCs/kingmomFairy.anb", nullptr},
    {"kingvuvavaruv", "NPCs/kingvuvavaruvFairy.anb", nullptr},
    {"roostergent", "NPCs/roostergentFairy.anb", nullptr},
    {"bard", "NPCs/bardFairy.anb", nullptr},
    {"fishhead", "NPCs/fishheadFairy.anb", nullptr},
    {"horse", "NPCs/horseFairy.anb", nullptr},
    {"propellerrat", "NPCs/propellerratFairy.anb", nullptr},
    {"enchroacher", "NPCs/enchroacherFairy.anb", nullptr},
    {"bumkel", "NPCs/bumkelFairy.anb", nullptr},
    {"hawfel", "NPCs/hawfelFairy.anb", nullptr},
    {"sumoruzeze", "NPCs/sumoruzezeFairy.anb", nullptr},
};

struct FollowRow {
    int32 kind;
    FairyFollower::FollowSettings settings;
};
constexpr FairyFollower::FollowSettings kDefaultFollow = {false, 0.05f, 0.01f, 2.8f, 1.4f, false};
constexpr FollowRow kFollowRows[] = {
    {FairyFollower::kKind_Friendly, {true, 0.1f, 0.05f, 2.0f, 1.0f, false}},
    {FairyFollower::kKind_Skeleton, {false, 0.15f, 0.1f, 1.0f, 1.4f, false}},
    {FairyFollower::kKind_Sowop, {false, 0.05f, 0.01f, 3.0f, 1.4f, true}},
};
constexpr f32 kLevelRateX = 0.15f;

/// Sweat-drop offsets (x takes the direction's sign).
constexpr tbVector3 kSweatHero(0.14f, 0.6f, -0.8f);
constexpr tbVector3 kSweatZova(0.14f, 1.0f, -0.8f);
constexpr tbVector3 kSweatOther(0.5f, 0.2f, 0.0f);

/// The speed caps of the follow step.
f32 SpeedCap(int32 kind) {
    if (kind == FairyFollower::kKind_Devedid) return 18.0f;
    if (kind == FairyFollower::kKind_Ghost) return 12.0f;
    return 15.0f;
}

gkEnv* FairyFollowerGameplayScreen(tbEnv* env) {
    return (env && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env) ? g_currentEnv : nullptr;
}

f32 FlatDistSq(const tbVector3& a, const tbVector3& b, bool bothFlat) {
    const f32 dx = a.x - b.x, dy = a.y - b.y;
    const f32 dz = bothFlat ? 0.0f : b.z;
    return dx * dx + dy * dy + dz * dz;
}

f32 FairyFollowerLengthSq(const tbVector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

/// How near (flat) a named NPC must stand for the fairy to visit it.
constexpr f32 kFairyFollowerNpcReachSq = 9.6f * 9.6f;
/// The reaper's fairy looks for its hole target no farther up or down than this.
constexpr f32 kFairyFollowerReaperTargetDy = 16.0f;
constexpr int32 kFairyFollowerHoleTypeKey = 292;
/// A passer-by of the street; the companion turns to the cloaked one within this radius.
constexpr int32 kFairyFollowerPasserbyTypeKey = 144;
constexpr f32 kFairyFollowerPasserbyRadius = 40.0f;
/// The reaper boss's state while he waits unseen for the fight to reach him; the fairy leaves
/// him alone then.
constexpr int32 kFairyFollowerReaperBossHiddenState = 27;
/// The mirror's handover state, in which it waits unseen for the reaper it turned into.
constexpr int32 kFairyFollowerMirrorBossHiddenState = 46;

bool FairyFollowerIsNamedNpc(tbActor* actor, const char* name) {
    const gkEnvNpc* npc = dynamic_cast<const gkEnvNpc*>(actor);
    return npc && npc->IsNamed(name);
}

/// The first NPC of the screen's list that answers to the name and stands within reach (flat).
tbActor* FairyFollowerFindNamedNpc(gkEnv* screen, const char* name, const tbVector3& position) {
    tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_NPCs));
    while (tbActor* npc = it.NextItem<tbActor>()) {
        if (FairyFollowerIsNamedNpc(npc, name) &&
            FlatDistSq(position, npc->GetPosition(), true) < kFairyFollowerNpcReachSq)
            return npc;
    }
    return nullptr;
}
bool FairyFollowerIsZero(const tbVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

/// A missing behaviour says so once per state and per run.
bool s_loggedStates[FairyFollower::kFairyState_Count] = {};

tbActor* PlayerActor(gkEnvPlayer* player) { return player ? player->GetActor() : nullptr; }

}  // namespace

// --- Kinds as data ----------------------------------------------------------------------------

const FairyFollower::KindRow& FairyFollower::GetKindRow(int32 kind) {
    TB_ASSERT(IsValidKind(kind));
    return kFairyFollowerKinds[IsValidKind(kind) ? kind : 0];
}

const char* FairyFollower::GetKindName(int32 kind) {
    return IsValidKind(kind) ? kFairyFollowerKinds[kind].name : nullptr;
}

int32 FairyFollower::FindKindByName(const char* name, int32 fallback) {
    int32 kind = fallback;
    if (!name) return kind;
    for (int32 i = 0; i < kKindCount; ++i) {
        if (strcmp(kFairyFollowerKinds[i].name, name) == 0) kind = i;
    }
    return kind;
}

const char* FairyFollower::GetAnimPath(int32 kind, int32 mode) {
    if (!IsValidKind(kind)) return nullptr;
    const KindRow& row = kFairyFollowerKinds[kind];
    return (mode == kMode_Owned && row.heroBundle) ? row.heroBundle : row.bundle;
}

FairyFollower::FollowSettings FairyFollower::GetFollowSettings(int32 kind, int32 mode) {
    FollowSettings settings = kDefaultFollow;
    for (const FollowRow& row : kFollowRows) {
        if (row.kind == kind) settings = row.settings;
    }
    if (mode == kMode_Level) settings.rateX = kLevelRateX;
    return settings;
}

bool FairyFollower::IsCompanionAnim(const tbAnimComponent* anim) {
    if (!anim) return false;
    for (const KindRow& row : kFairyFollowerKinds) {
        if (anim->IsFrameSet(row.bundle) || (row.heroBundle && anim->IsFrameSet(row.heroBundle))) return true;
    }
    return false;
}

bool FairyFollower::IsFollowingCompanion(const FairyFollower* companion) {
    return companion && companion->m_mode == kMode_Owned && companion->m_kind >= 0 && companion->m_kind <= kKind_Zova &&
           companion->m_kind != kKind_Skeleton;
}

int32 FairyFollower::KindForCampaign(int32 campaign) {
    switch (campaign) {
        case 0: return -1;
        case 2: return kKind_Devove;
        case 3: return kKind_Devedid;
        case 4: return kKind_Zova;
        default: return kKind_Gorvin;
    }
}

// --- Creation ---------------------------------------------------------------------------------

FairyFollower::FairyFollower(tbEnv* env, tbSpawnPoint* spawnPoint, Player* owner, const Def& def)
    : tbActor(env, spawnPoint), m_companionNode(static_cast<PlayerCompanion*>(this)), m_stateMachine(this),
      m_combat(this), m_kind(def.kind), m_mode(def.mode) {
    // The owner first, and the screen's fairy registry (credits fairies stay out of it).
    m_ownerRef.Set(owner);
    if (def.mode != kMode_Credits) {
        if (gkEnv* screen = FairyFollowerGameplayScreen(env))
            screen->GetRegistry(gkEnv::kRegistry_Fairies).PushBack(&m_companionNode);
    }
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    AddComponent(&m_stateMachine, false);
    m_turnDelay = 0.2f + 0.8f * FairyFollowerUnit();
    m_wanderTimer = 0.3f + 0.7f * FairyFollowerUnit();
    m_sceneTimer = 5.0f + 15.0f * FairyFollowerUnit();
    m_randomDelay = 0.1f + 1.9f * FairyFollowerUnit();
    m_homePoint = def.position;
    if (spawnPoint) ReadSpawnProperties(spawnPoint);
    // The creators refuse kinds outside the table; one that slips through is said and never
    // used to index it.
    if (!IsValidKind(m_kind)) {
        tbLog("FairyFollower: kind %d is no companion kind; built as kind 0\n", int(m_kind));
        m_kind = kKind_Ghost;
    }
    m_stateMachine.SetState(FirstState(def));
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_returnPoint = tbVector3();
    m_restlessTimer = 1.0f + 3.0f * FairyFollowerUnit();
    // The animation exists before Place, which shows its first frame.
    MakeAnim(def);
    Place(def.position, def.withEntrance);
    m_statePointB = tbVector3();
    ApplyFollowSettings();
    MakeKindParts(env);
    m_wind.SetTarget(nullptr, 1.6f, 1.6f, 0.0f);
    AddComponent(&m_wind, false);
    m_combat.Init(env, m_pAnim, 100.0f, 0, 0);
    if (m_kind == kKind_Ghost) m_combat.SetDefenseMask(kDefenseMask_Ghost);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    m_bFacingLeft = IsFacingLeft();
    MakeSweatDrops(env);
}

int32 FairyFollower::FirstState(const Def& def) const {
    if (def.mode == kMode_Credits) return kFairyState_CreditsWait;
    if (def.mode == kMode_Level) {
        return (m_bHasRegion || m_kind == kKind_Sowop) ? kFairyState_Regroup : kFairyState_RoamRegion;
    }
    if (def.withEntrance) return kFairyState_Appear;
    return m_kind == kKind_Bee ? kFairyState_BeeFollow : kFairyState_Follow;
}

void FairyFollower::MakeAnim(const Def& def) {
    m_pAnim = new tbAnimComponent(&passWorld);
    LoadBundle(m_pAnim, GetAnimPath());
    m_pAnim->SetFollowTarget(&GetTransform(), kFairyFollowerFollowPositionScale);
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kFairyFollowerAnimDepth));
    m_pAnim->SetVisible(m_stateMachine.GetPendingState() != kFairyState_Appear);
    m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    AddComponent(m_pAnim, true);
    if (def.mode != kMode_Credits && m_kind >= kKind_Gorvin) {
        m_pSweatBubbles = new OxygenBubbleComponent(this);
        AddComponent(m_pSweatBubbles, true);
    }
}

void FairyFollower::ApplyFollowSettings() {
    const FollowSettings follow = GetFollowSettings(m_kind, m_mode);
    m_bRandomBob = follow.randomBob;
    m_followRate = tbVector3(follow.rateX, follow.rateY, 0.0f);
    m_followDistance = tbVector3(follow.distanceX, follow.distanceY, 0.0f);
    if (follow.faceLeft) FaceLeft();
    m_bSnapToGround = m_kind == kKind_Zova;
}

void FairyFollower::MakeKindParts(tbEnv* env) {
    if (m_kind == kKind_Devedid) {
        m_pIntroAnim = new tbAnimComponent(&passWorld);
        LoadBundle(m_pIntroAnim, GetAnimPath());
        m_pIntroAnim->SetFollowTarget(&GetTransform(), kFairyFollowerFollowPositionScale);
        m_pIntroAnim->SetOffset(tbVector3(0.0f, 0.0f, kIntroDepth));
        m_pIntroAnim->SetVisible(false);
        m_pIntroAnim->PlaySequence("introLightning", -1, 1.0f, false);
        AddComponent(m_pIntroAnim, true);
    }
    // The listener moves the companion as an actor; the rail states enable it.
    if (m_kind == kKind_Devedid || m_kind == kKind_Zova) {
        m_railListener.Init(FairyFollowerGameplayScreen(env), nullptr, 1.9f, 0.4f, 0.0f, tbVector3(0.0f, -0.4f, 0.0f));
        m_railListener.m_entity = this;
        m_railListener.SetEnabled(false);
        m_railBound = true;
    }
    if (m_kind != kKind_Ghost) {
        m_lightning.SetTargets(this, m_pAnim);
        AddComponent(&m_lightning, false);
        m_lightningBound = true;
    }
}

void FairyFollower::MakeSweatDrops(tbEnv* env) {
    const bool heroSized = m_kind >= kKind_Gorvin && m_kind <= 15 && m_kind != kKind_Zova;
    const tbVector3 sweat = heroSized ? kSweatHero : (m_kind == kKind_Zova ? kSweatZova : kSweatOther);
    const f32 directions[2] = {1.0f, -1.0f};
    for (int32 i = 0; i < 2; ++i) {
        tbParticleEffectComponent* drops = ParticlePresets::Sweat(env, directions[i], sweat.z);
        if (!drops) continue;
        drops->SetEmitting(false);
        drops->SetFollowTarget(&GetTransform(), kFairyFollowerFollowPositionScale);
        drops->SetOffset(tbVector3(sweat.x * directions[i], sweat.y, sweat.z));
        AddComponent(drops, true);
        m_pSweatDrops[i] = drops;
    }
}

FairyFollower::~FairyFollower() {
    // The embedded components leave the container before it deletes the owned ones.
    RemoveComponent(&m_stateMachine);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_wind);
    if (m_lightningBound) RemoveComponent(&m_lightning);
    m_companionNode.Unlink();
}

void FairyFollower::LoadBundle(tbAnimComponent* anim, const char* path) {
    // Without its bundle the companion still flies and answers every hook; it only shows nothing.
    if (path && tbFileReader::IsAvailable(path)) {
        anim->SetAnimResource(path);
        return;
    }
    static bool s_logged = false;
    tbLogOnce(s_logged, "FairyFollower: no animation bundle \"%s\"; the companion is not drawn\n", path ? path : "");
}

void FairyFollower::ReadSpawnProperties(tbSpawnPoint* spawnPoint) {
    m_kind = FindKindByName(spawnPoint->GetProperty("type"), m_kind);
    const char* region = spawnPoint->GetProperty("region");
    if (!region) return;
    gkEnv* screen = FairyFollowerGameplayScreen(GetEnv());
    const tbSpawnMarker* marker =
        (screen && screen->GetSpawnManager()) ? screen->GetSpawnManager()->FindMarker(region) : nullptr;
    if (!marker) {
        // Level data: a region naming no marker leaves the companion without a region.
        static bool s_logged = false;
        tbLogOnce(s_logged, "FairyFollower: region \"%s\" names no marker; no region\n", region);
        return;
    }
    m_bHasRegion = true;
    const f32 hx = std::fabs(marker->m_parameters.x * 0.1f * 0.5f) * 48.0f;
    const f32 hy = std::fabs(marker->m_parameters.y * 0.1f * 0.5f) * 48.0f;
    m_region = tbShape(marker->m_position + tbVector3(hx, hy, 0.0f), hx, hy, 0.0f);
}

tbActor* FairyFollower::CreateLevelCompanion(const EntityCreateArgs& args) {
    tbSpawnPoint* point = args.GetSpawnPoint();
    const int32 kind = FindKindByName(point ? point->GetProperty("type") : nullptr, -1);
    if (!IsValidKind(kind)) {
        const char* type = point ? point->GetProperty("type") : nullptr;
        tbLog("FairyFollower: level companion of type \"%s\" names no companion kind; nothing built\n",
              type ? type : "");
        return nullptr;
    }
    FairyFollower::Def def;
    def.position = args.GetVector(3);
    def.kind = kind;
    def.mode = kMode_Level;
    return new FairyFollower(args.GetEnv(), point, nullptr, def);
}

PlayerCompanion* FairyFollower::CreateHeroCompanion(Player* owner, int32 campaign, bool withEntrance) {
    const int32 kind = KindForCampaign(campaign);
    if (!owner || !IsValidKind(kind)) return nullptr;
    FairyFollower::Def def;
    def.position = owner->GetPosition();
    def.kind = kind;
    def.withEntrance = withEntrance;
    def.mode = kMode_Owned;
    auto* companion = new FairyFollower(owner->GetEnv(), nullptr, owner, def);
    owner->GetEnv()->AddActor(companion);
    return companion;
}

Player* FairyFollower::GetOwner() const { return static_cast<Player*>(m_ownerRef.Get()); }

int32 FairyFollower::GetOwnerIndex() const {
    const Player* owner = GetOwner();
    return (m_mode != kMode_Owned || !owner) ? -1 : owner->GetPlayerIndex();
}

// --- Small operations -------------------------------------------------------------------------

void FairyFollower::SetVisible(bool visible) {
    m_pAnim->SetVisible(visible);
    m_pAnim->Update(0.0f);
    if (!visible) StopSweat();
}

void FairyFollower::StopSweat() {
    for (tbParticleEffectComponent* drops : m_pSweatDrops) {
        if (drops) drops->SetEmitting(false);
    }
}

void FairyFollower::Place(const tbVector3& position, bool withEntrance) {
    Player* owner = GetOwner();
    if (owner && !(withEntrance && IsHeroCompanion())) {
        const tbVector3 behind = owner->MakeFacingVector(-2.8f, 1.4f);
        SetPosition(owner->GetPosition() + m_followOffset + behind);
        FaceActor(*owner);
    } else {
        SetPosition(position);
    }
    m_bPlaced = withEntrance;
    if (m_mode == kMode_Owned && m_stateMachine.IsStatePending() && m_stateMachine.GetPendingState() != 0 &&
        m_stateMachine.GetState() != kFairyState_Appear && m_stateMachine.GetState() != kFairyState_Rest) {
        m_stateMachine.SetState(kFairyState_Placed);
    }
    if (m_pAnim) m_pAnim->Update(0.0f);
}

void FairyFollower::ReturnToFollow() {
    m_stateMachine.SetState(m_kind == kKind_Bee ? kFairyState_BeeFollow : kFairyState_Follow);
}

bool FairyFollower::IsBusy() const {
    const int32 state = m_stateMachine.GetState();
    return state == kFairyState_MovedAway || state == kFairyState_HoverInPlace;
}

tbVector3 FairyFollower::GetEffectPosition() const {
    tbVector3 position = GetPosition();
    if (IsHeroCompanion()) position.y += 0.4f;
    return position;
}

void FairyFollower::SpawnPoof() {
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* poof = new AnimEffect(env, GetEffectPosition(), kFairyFollowerPoofEffect, false);
    env->AddActor(poof);
}

void FairyFollower::PlayLoop(const char* sequence) { m_pAnim->PlaySequence(sequence, -1, 1.0f, false); }

void FairyFollower::LogMissingState(int32 state) {
    if (state < 0 || state >= kFairyState_Count || s_loggedStates[state]) return;
    s_loggedStates[state] = true;
    tbLog("FairyFollower: state %d has no behaviour yet; the companion falls back to following\n", int(state));
}

// --- Follow movement --------------------------------------------------------------------------

void FairyFollower::Update(float dt) {
    if (m_bReordered) {
        // Moved to the back of the screen's actors during this frame's walk: the walk meets it
        // again, and it has had its update.
        m_bReordered = false;
        if (GetEnv() && GetEnv()->GetFrameCounter() == m_reorderFrame) return;
    }
    Player* owner = GetOwner();
    // The hawfel companion's two display values (a glow kept for its drawing).
    if (m_kind == kKind_Hawfel) {
        m_displayValues[1] = 4.0f;
        m_displayValues[0] -= 0.8f * GetDeltaTime();
    }
    tbEnv* env = GetEnv();
    if (env && owner && owner->HasActorFlag1() && env->GetTimeScale() != 0.0f) dt /= env->GetTimeScale();
    if (owner && m_mode == kMode_Owned && owner->IsCompanionShown() != m_ownerShowsCompanion) {
        m_ownerShowsCompanion = owner->IsCompanionShown();
        SetVisible(m_ownerShowsCompanion);
    }
    if (m_pSweatBubbles) m_pSweatBubbles->SetEnabled(m_pAnim->IsVisible());
    if (owner) {
        if (!FairyFollowerIsZero(m_ownerWrapOffset) || !FairyFollowerIsZero(m_wrapOffset)) {
            const tbVector3 position = GetPosition();
            const f32 d1 = FairyFollowerLengthSq(owner->GetPosition() - position);
            const f32 d2 =
                FairyFollowerLengthSq((owner->GetPosition() + m_ownerWrapOffset) - (position + m_wrapOffset));
            if (d2 > d1) {
                m_ownerWrapOffset = tbVector3();
                m_wrapOffset = tbVector3();
                m_followPoint = position;
            }
        }
        if (tbGameFlow::GetState() != kFairyFollowerFairyGladeState && owner->GetPlayerIndex() == 1) {
            m_followSlot = 0;
            gkEnv* screen = FairyFollowerGameplayScreen(env);
            tbActor* focus = m_focusRef.Get();
            if (screen && focus) {
                tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Fairies));
                while (PlayerCompanion* other = it.NextItem<PlayerCompanion>()) {
                    auto* fairy = static_cast<FairyFollower*>(other->GetCompanionActor());
                    if (fairy != this && fairy->m_focusRef.Get() == focus) m_followSlot = 1;
                }
            }
        }
    }
    tbActor::Update(dt);
    // No wrap area reaches the owner while the level has none active.
    owner = GetOwner();
    if (owner) m_ownerWrapOffset.z = 0.0f;
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (owner && camera && m_ownerWrapOffset.x != 0.0f) {
        const tbVector3 position = GetPosition();
        bool jumped = false;
        if (m_ownerWrapOffset.x < 0.0f && camera->IsLeftOfView(position.x, 1.6f, 1.0f, false)) {
            SetPosition(position - m_ownerWrapOffset + tbVector3(4.8f, 0.0f, 0.0f));
            jumped = true;
        } else if (m_ownerWrapOffset.x > 0.0f && camera->IsRightOfView(position.x, 1.6f, 1.0f, false)) {
            SetPosition(position - m_ownerWrapOffset - tbVector3(4.8f, 0.0f, 0.0f));
            jumped = true;
        }
        if (jumped) {
            m_wrapOffset = tbVector3();
            m_followPoint = GetPosition();
        }
    }
}

void FairyFollower::OnWrapped(const tbVector3& offset) {
    OffsetStoredPositions(offset);
    if (!FairyFollowerIsZero(m_ownerWrapOffset)) {
        m_ownerWrapOffset = tbVector3();
        m_followPoint = GetPosition() + m_wrapOffset;
        return;
    }
    if (FairyFollowerIsZero(m_wrapOffset)) {
        m_wrapOffset = tbVector3() - offset;
        m_followPoint = m_followPoint + m_wrapOffset;
        return;
    }
    const bool opposedX = m_wrapOffset.x != 0.0f && offset.x != 0.0f && (m_wrapOffset.x < 0.0f) != (offset.x < 0.0f);
    const bool opposedY = m_wrapOffset.y != 0.0f && offset.y != 0.0f && (m_wrapOffset.y < 0.0f) != (offset.y < 0.0f);
    if (opposedX || opposedY) {
        m_wrapOffset = m_wrapOffset - offset;
        m_followPoint = m_followPoint + m_wrapOffset;
        return;
    }
    m_followPoint = m_followPoint - m_wrapOffset;
    m_wrapOffset = tbVector3();
}

void FairyFollower::OffsetStoredPositions(const tbVector3& offset) {
    m_followPoint = m_followPoint + offset;
    m_statePointA = m_statePointA + offset;
    m_statePointB = m_statePointB + offset;
    m_bobOffset = m_bobOffset + offset;
    m_focusPoint = m_focusPoint + offset;
    m_moveFrom = m_moveFrom + offset;
    m_moveTo = m_moveTo + offset;
}

bool FairyFollower::IsOwnerInFront(const tbActor& target) const {
    return (target.IsFacingLeft() && m_facingSign < 0.0f) || (target.IsFacingRight() && m_facingSign > 0.0f);
}

void FairyFollower::FollowTarget(tbActor* target, const tbVector3& offset) {
    if (!target) return;
    const f32 step = GetDeltaTime();
    const f32 stateStep = StateStep();
    Player* owner = GetOwner();
    const bool targetIsOwner = owner && target == owner;
    const tbVector3 g = target->GetPosition() + m_ownerWrapOffset + m_followOffset;
    const f32 gx = g.x + offset.x, gy = g.y + offset.y;
    const tbVector3 p = GetPosition() + m_wrapOffset;
    f32 d = m_followDistance.x;
    if (m_followSlot != 0) d += 2.0f * f32(m_followSlot) * (d >= 0.0f ? 1.0f : -1.0f);
    f32 y = Smooth(m_followPoint.y, gy + m_followDistance.y, m_followRate.y, step);
    if (!IsOwnerInFront(*target) || !m_turnTween.IsDone()) {
        m_turnTimer = 0.0f;
    } else {
        m_turnTimer += stateStep;
        if (targetIsOwner && owner->GetPlayerState() == 0) m_turnTimer = 0.0f;
        const bool grounded = !targetIsOwner || owner->IsOnGround();
        if ((m_turnTimer > 0.2f && grounded) || m_turnTimer > 1.0f) {
            m_turnTimer = 0.0f;
            m_turnTween.Start(kFairyFollowerCurveTurn, kTurnSeconds);
            FaceActor(*target);
            m_facingSign = -ApplyFacing(1.0f);
            m_turnStartX = m_followPoint.x - gx;
        }
    }
    f32 x;
    if (m_turnTween.IsDone()) {
        m_followPoint.x = Smooth(m_followPoint.x, gx + m_facingSign * d, m_followRate.x, step);
        x = m_followPoint.x;
        m_followPoint.y = y;
        m_followPoint.z = 0.0f;
    } else {
        m_followPoint.x = Smooth(m_followPoint.x, gx - m_facingSign * d, m_followRate.x, step);
        m_turnTween.Update(stateStep);
        x = gx + m_turnStartX + ((m_followPoint.x - gx) - m_turnStartX) * m_turnTween.m_value;
        if (m_turnTween.IsDone()) m_facingSign = -m_facingSign;
        m_followPoint.y = y;
    }
    if (!m_bRandomBob) {
        y += 0.5f * std::sin(kTwoPi * m_stateMachine.GetTimeInState() / 3.0f);
    } else {
        x -= m_bobOffset.x;
        y -= m_bobOffset.y;
        AdvanceRandomBob(1.0f, 0.8f, stateStep);
        x += m_bobOffset.x;
        y += m_bobOffset.y;
    }
    // The step toward the goal as a velocity, capped for the kind, unless a hold is on.
    tbVector3 v(x - p.x, y - p.y, 0.0f);
    if (step != 0.0f) v = v * (1.0f / step);
    if (m_bCapSpeed) v = CapSpeed(v, SpeedCap(m_kind));
    if (m_moveHoldTimer <= 0.0f && m_moveHoldTimer2 <= 0.0f) MoveByVelocity(v);
}

void FairyFollower::AdvanceRandomBob(f32 xBase, f32 xSpread, f32 stateStep) {
    m_bobTweenX.Update(stateStep);
    m_bobTweenY.Update(stateStep);
    if (m_bobTweenX.IsDone()) {
        m_moveFrom.x = m_moveTo.x;
        m_bBobSignX = !m_bBobSignX;
        const f32 size = xBase + xSpread * FairyFollowerUnit();
        m_moveTo.x = m_bBobSignX ? size : -size;
        m_bobTweenX.Start(kFairyFollowerCurveBob, 0.5f + 0.5f * FairyFollowerUnit());
    }
    if (m_bobTweenY.IsDone()) {
        m_moveFrom.y = m_moveTo.y;
        m_bBobSignY = !m_bBobSignY;
        const f32 size = 1.5f + 2.0f * FairyFollowerUnit();
        m_moveTo.y = m_bBobSignY ? size : -size;
        m_bobTweenY.Start(kFairyFollowerCurveBob, 0.5f + 0.5f * FairyFollowerUnit());
    }
    m_bobOffset = tbVector3(m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_bobTweenX.m_value,
                            m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_bobTweenY.m_value, 0.0f);
}

tbVector3 FairyFollower::CapSpeed(const tbVector3& v, f32 cap) {
    const f32 speed = std::sqrt(FairyFollowerLengthSq(v));
    if (speed > cap) return v * (cap / speed);
    m_bCapSpeed = false;
    return v;
}

void FairyFollower::FollowTargetWander(tbActor* target, const tbVector3& offset) {
    if (!target) return;
    const f32 step = GetDeltaTime();
    const f32 stateStep = StateStep();
    const tbVector3 g = target->GetPosition() + m_followOffset;
    const f32 gx = g.x + offset.x, gy = g.y + offset.y;
    const tbVector3 p = GetPosition();
    f32 d = m_followDistance.x;
    f32 heightGoal = gy + m_followDistance.y;
    if (m_followSlot != 0) {
        m_wanderTween.Update(step);
        const f32 t = m_wanderTween.m_value;
        const tbVector3 w(m_wanderFrom.x + (m_wanderTo.x - m_wanderFrom.x) * t,
                          m_wanderFrom.y + (m_wanderTo.y - m_wanderFrom.y) * t, 0.0f);
        const int32 s = m_followSlot;
        if (s <= 12) {
            d += 2.0f * f32(s / 2) + w.x;
            heightGoal += w.y + ((s & 1) ? 2.0f : 0.0f);
        } else {
            d += 2.0f * f32((s - 12) / 2) + w.x;
            heightGoal += w.y - 2.0f;
        }
    }
    m_wanderTimer -= step;
    if (m_wanderTimer <= 0.0f) {
        m_wanderTimer = 0.4f + 0.8f * FairyFollowerUnit();
        m_wanderTween.Start(kFairyFollowerCurveWander, 0.4f);
        m_wanderFrom = m_wanderTo;
        const f32 wy = 4.0f * FairyFollowerUnit() - 2.0f;
        const f32 wx = 2.0f * FairyFollowerUnit() - 1.0f;
        m_wanderTo = tbVector3(wx, wy, 0.0f);
    }
    f32 f = 1.0f;
    if (IsOwnerInFront(*target) && m_turnTween.IsDone()) {
        f = 0.01f;
        m_turnTimer += stateStep;
        if (m_turnTimer > m_turnDelay) {
            m_turnDelay = tbRandom::Range(0.2f, 1.0f);
            m_turnTimer = 0.0f;
            m_turnTween.Start(kFairyFollowerCurveTurn, tbRandom::Range(0.8f, 3.0f));
            FaceActor(*target);
            m_facingSign = target->ApplyFacing(1.0f);
            m_turnStartX = m_followPoint.x - gx;
        }
    } else {
        if (m_turnTimer > 0.0f) {
            m_turnTimer -= step;
            f = 0.05f;
            if (m_repelTimer > 0.0f) m_turnTimer = 0.0f;
        }
        if (m_turnTimer <= 0.0f) m_turnTimer = 0.0f;
    }
    if (m_repelTimer > 0.0f) f = 1.0f;
    f32 cap = 15.0f;
    if (!m_turnTween.IsDone()) {
        cap = 7.0f;
        if (target->IsFacingLeft() != IsFacingLeft() && TargetMovesHorizontally(target)) f *= 0.2f;
    }
    f32 y = Smooth(m_followPoint.y, heightGoal, m_followRate.y, step);
    f32 x;
    if (m_turnTween.IsDone()) {
        m_followPoint.x = Smooth(m_followPoint.x, gx + m_facingSign * d, m_followRate.x * f, step);
        x = m_followPoint.x;
        m_followPoint.y = y;
        m_followPoint.z = 0.0f;
    } else {
        m_followPoint.x = Smooth(m_followPoint.x, gx - m_facingSign * d, m_followRate.x * f, step);
        m_turnTween.Update(stateStep);
        x = gx + m_turnStartX + ((m_followPoint.x - gx) - m_turnStartX) * m_turnTween.m_value;
        if (m_turnTween.IsDone()) m_facingSign = -m_facingSign;
        m_followPoint.y = y;
    }
    if (!m_bRandomBob) {
        y += 0.25f * std::sin(kTwoPi * m_stateMachine.GetTimeInState() / 1.0833334f);
    } else {
        x -= m_bobOffset.x;
        y -= m_bobOffset.y;
        AdvanceRandomBob(1.5f, 0.9f, stateStep);
        x += m_bobOffset.x;
        y += m_bobOffset.y;
    }
    tbVector3 v(x - p.x, y - p.y, 0.0f);
    if (step != 0.0f) v = v * (1.0f / step);
    v = CapSpeed(v, cap);
    if (m_moveHoldTimer <= 0.0f && m_moveHoldTimer2 <= 0.0f) MoveByVelocity(v);
}

bool FairyFollower::TargetMovesHorizontally(tbActor* target) const {
    Player* owner = GetOwner();
    if (owner && target == owner) return std::fabs(owner->GetBodyLastMove().x) > 0.0f;
    return false;
}

tbVector3 FairyFollower::GetOffsetToOwnerPoint() const {
    const Player* owner = GetOwner();
    if (!owner) return tbVector3();
    return owner->GetPosition() + m_followOffset - GetPosition();
}

f32 FairyFollower::DistanceSqToOwnerPoint() const {
    return GetOwner() ? FairyFollowerLengthSq(GetOffsetToOwnerPoint()) : 0.0f;
}

tbVector3 FairyFollower::GetDirToOwnerPoint() const {
    if (!GetOwner()) return tbVector3();
    tbVector3 d = GetOffsetToOwnerPoint();
    d.z = 0.0f;
    const f32 length = std::sqrt(FairyFollowerLengthSq(d));
    return length > 0.0f ? d * (1.0f / length) : d;
}

void FairyFollower::RepelFrom(f32 x, f32 y, f32 z) {
    const tbVector3 point(x, y, z);
    const int32 state = m_stateMachine.GetState();
    const bool sameWhileRunning =
        m_repelTimer > 0.0f && point.x == m_repelSource.x && point.y == m_repelSource.y && point.z == m_repelSource.z;
    if (sameWhileRunning && state != kFairyState_StandByPlayer && state != kFairyState_RoamRegion) return;
    m_repelTimer = 0.3f + 0.7f * FairyFollowerUnit();
    m_repelSource = point;
    m_repelSpare = tbVector3();
    tbVector3 away = GetPosition() - point;
    const f32 length = std::sqrt(FairyFollowerLengthSq(away));
    if (length > 0.0f) away = away * (1.0f / length);
    const f32 angle = std::atan2(away.y, away.x) + (0.8f * FairyFollowerUnit() - 0.4f);
    f32 speed = 40.0f, deceleration = 40.0f;
    if (state == kFairyState_RoamRegion) {
        speed = 30.0f;
        deceleration = 60.0f;
        m_repelTimer = 0.2f + 0.3f * FairyFollowerUnit();
    }
    const tbVector3 dir(std::cos(angle), std::sin(angle), 0.0f);
    m_velocity = dir * speed;
    m_acceleration = dir * -deceleration;
    if (const Player* owner = GetOwner()) {
        m_repelOwnerPoint = owner->GetPosition() + m_followOffset;
        m_repelOwnerSpare = 0.0f;
    }
}

void FairyFollower::UpdateRepelTimer() {
    if (m_repelTimer <= 0.0f) return;
    m_repelTimer -= GetDeltaTime();
    if (m_repelTimer <= 0.0f) {
        m_acceleration = tbVector3();
        m_velocity = tbVector3();
    }
}

bool FairyFollower::SnapToGround() {
    if (!m_bSnapToGround) return false;
    gkEnv* screen = FairyFollowerGameplayScreen(GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (!world) return false;
    const tbVector3 from = GetPosition() + tbVector3(0.0f, 0.1f, 0.0f);
    const tbVector3 to = GetPosition() + tbVector3(0.0f, -0.2f, 0.0f);
    const tbRayCastResult hit = world->RayCast(from, to, kFairyFollowerGroundMask);
    if (!hit.m_hit) return false;
    SetPosition(from + (to - from) * hit.m_fraction);
    return true;
}

void FairyFollower::AdoptNearestPlayer() {
    gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayer(GetPosition());
    if (m_adoptDelay > 0.0f) m_adoptDelay -= GetDeltaTime();
    tbActor* actor = PlayerActor(nearest);
    if (m_adoptDelay > 0.0f || !actor) return;
    if (FairyFollowerLengthSq(actor->GetPosition() - GetPosition()) >= kAdoptRangeSq) return;
    // Every gameplay player is a Player: the screen's player list holds nothing else.
    m_ownerRef.Set(actor);
    m_stateMachine.SetState(kFairyState_StandByPlayer);
}

// --- Attention and interest scans -------------------------------------------------------------

void FairyFollower::AttendIfNear(tbActor* actor, f32 radius, f32 maxDy) {
    if (!actor) return;
    const tbVector3 position = GetPosition();
    if (FlatDistSq(position, actor->GetPosition(), false) >= radius * radius) return;
    if (maxDy != 0.0f && std::fabs(actor->GetPosition().y - position.y) >= maxDy) return;
    m_focusRef.Set(actor);
}

bool FairyFollower::MayAttend(tbActor* actor, f32 radius, bool waiveAlive) const {
    if (!actor) return false;
    if (!waiveAlive) {
        const CombatCore* core = FindCombatCore(actor);
        if (!core || core->GetHealth() <= 0.0f) return false;
    }
    if (FlatDistSq(GetPosition(), actor->GetPosition(), false) >= radius * radius) return false;
    if (m_attentionCooldown > 0.0f || !GetOwner()) return false;
    return DistanceSqToOwnerPoint() < kAttendOwnerRangeSq;
}

void FairyFollower::StartAttention(tbActor* actor, int32 state, int32 countBase) {
    m_attentionRef.Set(actor);
    m_attentionCooldown = kFairyFollowerAttentionCooldown;
    m_attentionCount = int32(tbRandom::Next() % 5u) + countBase;
    m_stateMachine.SetState(state);
}

void FairyFollower::AttendToCharacter(tbActor* actor, f32 radius) {
    if (!actor) return;
    // Players, passers-by, the giant reriru vovade and the hesmalin NPC are attended to whatever
    // their health.
    const bool waive = actor->GetTypeKey() == 1 || actor->GetTypeKey() == kFairyFollowerPasserbyTypeKey ||
                       actor == FairyObjectLists::s_gigaReriru.Get() || actor == FairyObjectLists::s_hesmalinNpc.Get();
    if (MayAttend(actor, radius, waive)) StartAttention(actor, kFairyState_DigFight, 8);
}

void FairyFollower::AttendToBoss(tbActor* actor, f32 radius) {
    if (!actor) return;
    const bool waive = actor == FairyObjectLists::Get(3) && actor->GetTypeKey() == 1;
    if (MayAttend(actor, radius, waive)) StartAttention(actor, kFairyState_BombFight, 8);
}

CombatCore* FairyFollower::FindCombatCore(tbActor* actor) {
    if (!actor) return nullptr;
    return static_cast<CombatCore*>(actor->FindComponent(CombatCore::GetStaticTypeId()));
}

void FairyFollower::ScanForInterests() {
    if (m_scanCooldown > 0.0f || !(m_kind == kKind_Bee || IsHeroCompanion())) return;
    gkEnv* screen = FairyFollowerGameplayScreen(GetEnv());
    if (!screen) return;
    const tbVector3 position = GetPosition();
    int32 counter = GetOwner() ? GetOwner()->GetPlayerIndex() : 0;
    {
        tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Treasure));
        while (tbActor* treasure = it.NextItem<tbActor>()) {
            if (FlatDistSq(position, treasure->GetPosition(), true) >= 64.0f) continue;
            m_rirozudoRef.Set(treasure);
            if (counter == 0) break;
            --counter;
        }
    }
    if (!m_rirozudoRef.Get() && DialogueManager::GetInstance().IsFinished() && m_kind == kKind_Bee) {
        if (tbActor* swamp = FairyFollowerFindNamedNpc(screen, "swamp", position)) m_npcRef.Set(swamp);
    }
    if (!m_digPileRef.Get() && IsHeroCompanion()) {
        tbListIterator torches(screen->GetRegistry(gkEnv::kRegistry_Checkpoints));
        while (tbActor* torch = torches.NextItem<tbActor>()) {
            m_torchRef.Set(torch);
            m_bHasTorch = true;
        }
        tbListIterator piles(screen->GetRegistry(gkEnv::kRegistry_DigPiles));
        while (tbActor* pile = piles.NextItem<tbActor>()) {
            if (pile->GetTypeKey() == 13 && FairyFollowerLengthSq(pile->GetPosition() - position) < 655.36f)
                m_digPileRef.Set(pile);
        }
    }
    if (m_npcRef.Get() || m_rirozudoRef.Get() || m_digPileRef.Get()) m_stateMachine.SetState(kFairyState_SeekInterest);
}

void FairyFollower::ScanForHoopKid() {
    if (m_scanCooldown > 0.0f) return;
    gkEnv* screen = FairyFollowerGameplayScreen(GetEnv());
    if (screen && DialogueManager::GetInstance().IsFinished()) {
        if (tbActor* kid = FairyFollowerFindNamedNpc(screen, "HoopKid", GetPosition())) m_npcRef.Set(kid);
    }
    if (m_npcRef.Get()) m_stateMachine.SetState(kFairyState_SeekHoopKid);
}

void FairyFollower::ScanForGraves() {
    gkEnv* screen = FairyFollowerGameplayScreen(GetEnv());
    if (screen && !m_graveRef.Get()) {
        const tbVector3 position = GetPosition();
        tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_HeadStones));
        while (tbActor* stone = it.NextItem<tbActor>()) {
            const f32 x = stone->GetPosition().x;
            const bool inWindow = (x > 410.0f && x < 418.0f) || (x > 256.0f && x < 260.0f);
            if (inWindow && FlatDistSq(position, stone->GetPosition(), true) < 64.0f) {
                m_graveRef.Set(stone);
                break;
            }
        }
    }
    if (m_graveRef.Get()) m_stateMachine.SetState(kFairyState_SeekGrave);
}

void FairyFollower::ScanForReaperTarget() {
    if (m_kind != kKind_Devedid) return;
    gkEnv* screen = FairyFollowerGameplayScreen(GetEnv());
    if (screen && screen->GetRoomEntryCounter() > 0) m_bReaperScanArmed = true;
    if (!screen || !m_bReaperScanArmed) return;
    tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_NPCs));
    while (tbActor* npc = it.NextItem<tbActor>()) {
        if (npc->GetTypeKey() != kFairyFollowerHoleTypeKey && !FairyFollowerIsNamedNpc(npc, "zavodo")) continue;
        const tbAnimComponent* anim = npc->FindComponent<tbAnimComponent>();
        if (!anim || !anim->IsVisible()) continue;
        if (std::fabs(npc->GetPosition().y - GetPosition().y) >= kFairyFollowerReaperTargetDy) continue;
        m_reaperTargetRef.Set(npc);
        m_teleportNextState = kFairyState_HolePeek;
        m_bReaperScanArmed = false;
        m_stateMachine.SetState(kFairyState_TeleportOut);
        return;
    }
}

void FairyFollower::LookAroundAsGorvin() {
    AttendIfNear(FairyObjectLists::s_reriruBoss.Get(), 16.0f, 0.0f);
    AttendIfNear(FairyObjectLists::s_gigaReriru.Get(), 16.0f, 0.0f);
    AttendIfNear(FairyObjectLists::s_gorvinBoss.Get(), 16.0f, 0.0f);
    AttendIfNear(FairyObjectLists::s_fairyPet.Get(), 16.0f, 0.0f);
}

void FairyFollower::LookAroundAsDevove() {
    const tbVector3 position = GetPosition();
    if (tbGameFlow::GetState() == kVillageState) {
        gkEnv* screen = FairyFollowerGameplayScreen(GetEnv());
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (screen && screen->GetSpawnManager()) {
            m_sceneMarker = screen->GetSpawnManager()->GetMarkerPosition("essence_enter");
        }
        if (m_sceneTimer > 0.0f && camera &&
            camera->IsPointOnScreen(m_sceneMarker.x, m_sceneMarker.y, m_sceneMarker.z, 0.0f, false)) {
            m_sceneTimer -= GetDeltaTime();
            if (m_sceneTimer <= 0.0f) {
                m_stateMachine.SetState(kFairyState_PotionSeat);
                m_sceneTimer = 0.0f;
            }
        }
    }
    AttendIfNear(FairyObjectLists::s_fairyPet.Get(), 16.0f, 0.0f);
    AttendIfNear(FairyObjectLists::Get(4), 16.0f, 1.6f);
    AttendIfNear(FairyObjectLists::Get(12), 16.0f, 0.0f);
    AttendIfNear(FairyObjectLists::Get(5), 16.0f, 0.0f);
    AttendIfNear(FairyObjectLists::Get(6), 16.0f, 0.0f);
    if (tbActor* item = FairyObjectLists::Get(FairyObjectLists::kSlot_ItemPickup)) {
        if (FairyFollowerLengthSq(item->GetPosition() - position) < 368.64f)
            m_stateMachine.SetState(kFairyState_CoinSpin);
    }
    AttendIfNear(FairyObjectLists::Get(7), 16.0f, 0.0f);
    if (m_attentionCooldown <= 0.0f) {
        tbActor* slot3 = FairyObjectLists::Get(3);
        if (slot3 && std::fabs(slot3->GetPosition().y - position.y) < 6.4f) AttendToBoss(slot3, 19.2f);
    }
    const f32 ownerSq = DistanceSqToOwnerPoint();
    if (ownerSq > 829.44f) {
        m_teleportNextState = kFairyState_TeleportIn;
        m_stateMachine.SetState(kFairyState_TeleportOut);
    } else if (ownerSq > 64.0f) {
        m_restlessTimer -= GetDeltaTime();
        if (m_restlessTimer <= 0.0f) {
            m_restlessTimer = tbRandom::Range(2.0f, 8.0f);
            m_stateMachine.SetState(kFairyState_BurstRise);
        }
    }
}

void FairyFollower::LookAroundAsDevedid() {
    const tbVector3 position = GetPosition();
    // The first slot holds the bird king or his onlookers: none of hers while he is there.
    if (!FairyObjectLists::s_birdKingBoss.Get() && !FairyObjectLists::s_hesmalinBoss.Get())
        AttendIfNear(FairyObjectLists::Get(0), 16.0f, 0.0f);
    AttendIfNear(FairyObjectLists::s_walkingCompanion.Get(), 16.0f, 0.0f);
    AttendIfNear(FairyObjectLists::s_ririrBoss.Get(), 16.0f, 0.0f);
    AttendIfNear(FairyObjectLists::s_darkRirirBoss.Get(), 16.0f, 0.0f);
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        const tbVector3 at = GetPosition();
        if (camera->IsPointOnScreen(at.x, at.y, at.z, 0.0f, false)) {
            AttendToCharacter(FairyObjectLists::s_reriruBoss.Get(), kFairyFollowerPasserbyRadius);
            AttendToCharacter(FairyObjectLists::s_gigaReriru.Get(), kFairyFollowerPasserbyRadius);
            AttendIfNear(FairyObjectLists::Get(11), 16.0f, 0.0f);
            AttendToCharacter(FairyObjectLists::s_cloakedPasserby.Get(), kFairyFollowerPasserbyRadius);
            AttendToCharacter(FairyObjectLists::s_hesmalinNpc.Get(), kFairyFollowerPasserbyRadius);
        }
    }
    if (gkEnv* screen = FairyFollowerGameplayScreen(GetEnv())) {
        tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Enemies));
        while (tbActor* enemy = it.NextItem<tbActor>()) {
            if (enemy->GetTypeKey() == 128 && FlatDistSq(position, enemy->GetPosition(), true) < 256.0f) {
                m_focusRef.Set(enemy);
                break;
            }
        }
    }
    // The reaper boss draws its eye as the others do, save while he waits hidden; a
    // boss it already watches is dropped once he hides.
    if (auto* reaper = dynamic_cast<EnemyEntity*>(FairyObjectLists::s_reaperBoss.Get())) {
        const bool hidden = reaper->GetState() == kFairyFollowerReaperBossHiddenState;
        if (hidden && m_focusRef.Get() == reaper)
            m_focusRef.Set(nullptr);
        else if (!hidden && FlatDistSq(position, reaper->GetPosition(), true) < 256.0f)
            m_focusRef.Set(reaper);
    }
    AttendIfNear(FairyObjectLists::s_fairyPet.Get(), 16.0f, 0.0f);
    if (DistanceSqToOwnerPoint() > 829.44f) {
        m_teleportNextState = kFairyState_TeleportIn;
        m_stateMachine.SetState(kFairyState_TeleportOut);
    }
    if (FairyObjectLists::Get(1)) m_stateMachine.SetState(kFairyState_ArmsCrossed);
}

void FairyFollower::LookAroundAsZova() {
    const tbVector3 position = GetPosition();
    // The airship's painting, once it shows a picture, draws her over to pose.
    const tbActor* painting = g_currentPainting;
    if (painting && g_currentPaintingPictures > 0 && GetOwner() && DistanceSqToOwnerPoint() <= 207.36f &&
        m_attentionCooldown <= 0.0f && FairyFollowerLengthSq(painting->GetPosition() - position) < 19.2f * 19.2f) {
        m_stateMachine.SetState(kFairyState_PortraitPose);
    }
    AttendIfNear(FairyObjectLists::Get(8), 16.0f, 0.0f);
    AttendIfNear(FairyObjectLists::Get(9), 16.0f, 0.0f);
    AttendIfNear(FairyObjectLists::Get(10), 16.0f, 0.0f);
    AttendIfNear(g_kingBoss, 16.0f, 0.0f);
    // The reaper's mirror draws her eye, save while it waits hidden for its partner.
    if (auto* mirror = dynamic_cast<EnemyEntity*>(FairyObjectLists::s_mirrorReaperBoss.Get())) {
        if (mirror->GetState() == kFairyFollowerMirrorBossHiddenState) {
            if (m_focusRef.Get() == mirror) m_focusRef.Set(nullptr);
        } else {
            AttendIfNear(mirror, 16.0f, 0.0f);
        }
    }
}

void FairyFollower::LookAround() {
    switch (m_kind) {
        case kKind_Gorvin: LookAroundAsGorvin(); break;
        case kKind_Devove: LookAroundAsDevove(); break;
        case kKind_Devedid: LookAroundAsDevedid(); break;
        case kKind_Zova: LookAroundAsZova(); break;
        default: break;
    }
}

// --- Combat -----------------------------------------------------------------------------------

uint32 FairyFollower::GetHitFlags(const AttackData& attack) {
    if (m_kind != kKind_Ghost || m_stateMachine.GetState() != kFairyState_Follow) return 0;
    if (attack.GetFlags() & kAttackFlag_Phase) return kAnswer_Pass;
    OnDamaged(attack);
    return kAnswer_Struck;
}

void FairyFollower::OnDamaged(const AttackData& attack) {
    if (m_kind != kKind_Ghost) return;
    if (attack.GetFlags() & kAttackFlag_Phase) {
        m_stateMachine.SetState(kFairyState_Hurt);
        return;
    }
    m_knockVelocity = GetPosition() - attack.GetOrigin();
    m_knockVelocity.z = 0.0f;
    FaceTowardX(attack.GetOrigin().x);
    m_knockVelocity = m_knockVelocity * ((tbRandom::Next() & 1u) ? 2.0f : 1.5f);
    m_stateMachine.SetState(kFairyState_Phase);
}

bool FairyFollower::WouldStrike(tbActor* attacker, const tbVector3& at, int32 type, const tbVector3& halfExtents) {
    gkEnv* screen = attacker ? FairyFollowerGameplayScreen(attacker->GetEnv()) : nullptr;
    CombatEnv* registry = screen ? static_cast<CombatEnv*>(screen->GetCombatEnv()) : nullptr;
    if (!registry) return false;
    AttackDef def;
    def.m_damage = 0.0f;
    def.m_force = 10.0f;
    def.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    def.m_subKind = 0;
    def.m_type = type;
    def.m_invulnerableTime = 0.5f;
    def.m_damageTimeout = 0.5f;
    def.m_flags = 0;
    AttackData attack(def);
    attack.SetAttacker(attacker);
    attack.SetPlayerIndex(-1);
    attack.SetOrigin(at);
    const tbShape probe(at, halfExtents.x, halfExtents.y, halfExtents.z);
    tbList* lists[2] = {&registry->GetDefenseList(), &registry->GetManualDefenseList()};
    for (tbList* list : lists) {
        tbListIterator it(*list);
        while (DefenseShape* shape = it.NextItem<DefenseShape>()) {
            if ((shape->GetMask() & kProbeDefenseBits) == 0 || !shape->GetOwner()) continue;
            for (int32 slot = 0; slot < CombatShape::kCombatShapeCount; ++slot) {
                const tbShape* box = shape->GetBox(slot);
                if (!box || FairyFollowerIsZero(box->GetCenterRef()) || !box->Overlaps2D(probe)) continue;
                attack.SetTargetCore(shape->GetOwner());
                if (shape->GetOwner()->TestHit(attack, uint8(slot)) != 0) return true;
            }
        }
    }
    return false;
}

// --- Hooks of heroes, NPCs and bosses ---------------------------------------------------------

void FairyFollower::MoveTo(f32 x, f32 y, f32 z) {
    m_stateMachine.SetState(kFairyState_MovedAway);
    m_moveTo = tbVector3(x, y, z);
}

bool FairyFollower::FinishMoveWithEffect(const tbVector3& position) {
    if (m_stateMachine.GetState() != kFairyState_MovedAway) return false;
    PlayLoop("idle");
    m_pAnim->SetVisible(true);
    SetPosition(position);
    if (tbEnv* env = GetEnv()) {
        auto* poof = new AnimEffect(env, position + tbVector3(0.0f, 0.8f, 0.0f), kFairyFollowerPoofEffect, false);
        poof->Update(0.0f);
        env->AddActor(poof);
    }
    m_stateMachine.SetState(kFairyState_Released);
    return true;
}

void FairyFollower::EndMove(bool atPoint, const tbVector3& position) {
    PlayLoop("idle");
    m_pAnim->SetVisible(true);
    if (atPoint) {
        m_stateMachine.SetState(kFairyState_HoverInPlace);
        SetPosition(position);
    } else {
        m_stateMachine.SetState(kFairyState_Released);
    }
}

tbShape FairyFollower::GetTouchShape() const {
    return tbShape(GetPosition() + tbVector3(0.0f, 1.0f, 0.0f), 1.3f, 1.1f, 10.0f);
}

tbShape FairyFollower::GetNearShape() const {
    return tbShape(GetPosition() + tbVector3(0.0f, 1.0f, 0.0f), 4.0f, 6.0f, 10.0f);
}

void FairyFollower::ReactToObject(tbActor* object) {
    if (m_kind != kKind_Zova) return;
    if (tbRandom::Next() % 3u == 0 || DistanceSqToOwnerPoint() >= 163.84f) return;
    m_zovaInterestRef.Set(object);
    m_reactionTimer = tbRandom::Range(5.0f, 10.0f);
    m_stateMachine.SetState(kFairyState_RideEnemy);
}

void FairyFollower::ReactToFollower(tbActor* follower) {
    if (m_kind != kKind_Zova || !follower) return;
    if ((tbRandom::Next() & 1u) == 0) return;
    if (FairyFollowerLengthSq(follower->GetPosition() - GetPosition()) >= 163.84f) return;
    m_zovaInterestRef.Set(follower);
    m_stateMachine.SetState(kFairyState_Kiss);
}

void FairyFollower::StartSitBeside() {
    if (m_kind >= kKind_Devove && m_kind <= kKind_Zova) m_stateMachine.SetState(kFairyState_SitBeside);
}

void FairyFollower::AttachToBoss(bool summon, tbActor* boss) {
    if (m_kind != kKind_Devedid || DistanceSqToOwnerPoint() >= 501.76f) return;
    m_bossRef.Set(boss);
    m_bSummonOnAttach = summon;
    m_stateMachine.SetState(kFairyState_Summon);
}

void FairyFollower::AttachIfFocused(tbActor* actor) {
    if (m_kind == kKind_Devedid && actor && actor == m_focusRef.Get()) AttachToBoss(true, actor);
}

void FairyFollower::OnBossTeleport(tbActor* actor) {
    if (m_kind != kKind_Devedid || !actor || actor != m_focusRef.Get()) return;
    m_teleportNextState = kFairyState_TeleportIn;
    m_stateMachine.SetState(kFairyState_TeleportOut);
}

void FairyFollower::AttendToFirstPlayer() {
    if (m_kind != kKind_Devedid) return;
    StartAttention(PlayerActor(PlayerUtil::GetPlayer(0)), kFairyState_DigFight, 3);
}

void FairyFollower::SummonSkeleton() {
    if (m_kind != kKind_Devedid) return;
    for (tbActorRef& ref : m_summonRefs) {
        if (tbActor* skeleton = ref.Get())
            static_cast<FairyFollower*>(skeleton)->GetStateMachine().SetState(kFairyState_OwnerDown);
    }
    if (!m_bSummonOnAttach) {
        m_summonTimer = 0.0f;
        return;
    }
    tbActor* target = m_bossRef.Get() ? m_bossRef.Get() : this;
    tbEnv* env = GetEnv();
    if (!env) return;
    FairyFollower::Def def;
    def.position = GetPosition();
    def.kind = kKind_Skeleton;
    def.mode = kMode_Owned;
    auto* skeleton = new FairyFollower(env, nullptr, GetOwner(), def);
    m_summonRefs[0].Set(skeleton);
    skeleton->m_stateMachine.SetState(kFairyState_SkullDrop);
    skeleton->m_summonTargetRef.Set(target);
    skeleton->m_focusRef.Set(target);
    skeleton->m_summonerRef.Set(this);
    skeleton->SetPosition(GetPosition() + MakeFacingVector(-2.0f, 2.0f));
    skeleton->m_bSummoned = true;
    m_summonTimer = target == this ? 20.0f : 14.0f;
    env->AddActor(skeleton);
}

void FairyFollower::StartEssenceScene() { m_stateMachine.SetState(kFairyState_ScenePark); }

void FairyFollower::OnMirrorReady() {
    if (m_kind == kKind_Devedid) m_stateMachine.SetState(kFairyState_MirrorWarp);
}

void FairyFollower::FollowAnchor(const tbVector3& offset, const tbVector3& anchor) {
    if (m_pAnim->IsVisible()) {
        const tbVector3 d = anchor - m_anchor;
        m_focusPoint = m_focusPoint + d;
        m_moveFrom = m_moveFrom + d;
        m_moveTo = m_moveTo + d;
        m_anchor = anchor;
        return;
    }
    m_anchor = anchor;
    const tbVector3 p = offset + anchor;
    m_turnTween.Start(kFairyFollowerCurveBob, 0.01f);
    m_bobTweenY.Start(kFairyFollowerCurveBob, 0.01f);
    m_focusPoint = p;
    m_moveFrom = p;
    m_moveTo = p;
    SetPosition(p);
    m_bBobSignX = FairyFollowerRandomBool();
    m_bBobSignY = FairyFollowerRandomBool();
    m_pAnim->SetVisible(true);
}

tbVector3 FairyFollower::LineUpPoint(f32 x, f32 y, f32 z, int32 index) {
    if (index > 25) {
        tbVector3 p(x + 2.0f * f32(index - 25) - 20.0f, y + 8.0f, z);
        if (index > 31) {
            p.x += 13.6f;
        } else if (index >= 30) {
            p.x += 12.6f;
            p.y -= 3.2f;
        } else if (index >= 28) {
            p.x += 0.3f;
            p.y -= 3.2f;
        } else {
            p.x -= 1.4f;
        }
        return p;
    }
    if (index < 5) return tbVector3(x + 2.0f * f32(index - 4), y + 9.6f, z);
    return tbVector3(x + 2.0f * f32(index - 17), y, z);
}

void FairyFollower::StartLineUp(f32 x, f32 y, f32 z, int32 index) {
    m_stateMachine.SetState(index < 0 ? kFairyState_Swoop : kFairyState_StandAtSpot);
    m_moveFrom = GetPosition();
    m_moveTo = LineUpPoint(x, y, z, index);
}

tbVector3 FairyFollower::LaunchArc(int32 count, f32 r1, f32 r2, f32 r3, f32* angleOut) {
    f32 l = f32(count - 1) * 0.3f;
    if (l < -0.5f) l += 3.1415927f;
    const f32 angle = 0.1f + 0.2f * r1 + l;
    const f32 h = 10.0f + 6.0f * r2;
    const f32 s = 15.0f + 5.0f * r3;
    if (angleOut) *angleOut = angle;
    return tbVector3(s * std::sin(angle), h * std::cos(angle), 0.0f);
}

void FairyFollower::Launch(f32 x, f32 y, f32 z, int32 count) {
    if (m_stateMachine.GetState() == kFairyState_MovedAway) return;
    m_bLaunched = false;
    if (m_kind == kKind_Sowop) {
        m_stateMachine.SetState(kFairyState_ReturnToRegion);
        return;
    }
    m_stateMachine.SetState(kFairyState_ScreenAnchor);
    const f32 r1 = FairyFollowerUnit(), r2 = FairyFollowerUnit(), r3 = FairyFollowerUnit();
    f32 angle = 0.0f;
    m_launchArc = LaunchArc(count, r1, r2, r3, &angle);
    m_moveTo = tbVector3(x, y, z) + m_launchArc;
    m_moveFrom = m_moveTo + tbVector3(15.0f * std::sin(angle), 15.0f * std::cos(angle), 0.0f);
    if (m_stateMachine.GetState() == kFairyState_StandByPlayer) {
        m_bLaunched = true;
        m_moveFrom = GetPosition();
    }
}

void FairyFollower::ScriptedMoveTo(f32 x, f32 y, f32 z) {
    m_moveTo = tbVector3(x, y, z);
    m_stateMachine.SetState(kFairyState_ScriptedMove);
}

void FairyFollower::GrabRopeBalloon(bool fromAbove, tbActor* actor, FairyRopeRide* ride) {
    // Without a ride object there is nothing to grab.
    if (!actor) return;
    if (fromAbove) {
        m_rideRef.Set(ride ? actor : nullptr);
        m_pRide = ride;
    }
    m_stateMachine.SetState(fromAbove ? kFairyState_RopeWait : kFairyState_BalloonWait);
}

void FairyFollower::HoldAt(bool hold, const tbVector3& point, f32 speed) {
    if (!hold) {
        if (!m_bHeld) return;
        m_bHeld = false;
        SetPosition(m_heldFrom);
        m_pAnim->SetVisible(m_bHeldWasVisible);
        return;
    }
    if (!m_bHeld) {
        m_heldFrom = GetPosition();
        m_bHeldWasVisible = m_pAnim->IsVisible();
    }
    m_bHeld = true;
    m_holdPoint = point;
    m_holdSpeed = speed;
    m_pAnim->SetVisible(true);
}

void FairyFollower::StepHold() {
    // An eased approach: a far companion hurries, a near one settles without overshooting.
    const f32 k = std::fmin(1.0f, m_holdSpeed * GetDeltaTime());
    const tbVector3 at = GetPosition();
    SetPosition(at + (m_holdPoint - at) * k);
    if (std::fabs(m_holdPoint.x - at.x) > 0.05f) FaceTowardX(m_holdPoint.x);
}

void FairyFollower::SetBalloonTarget(tbActor* actor, FairyRopeRide* ride) {
    m_balloonRef.Set(ride ? actor : nullptr);
    m_pBalloon = actor ? ride : nullptr;
}

FairyRopeRide* FairyFollower::GetBalloonTarget() const {
    // The ride interface is read only while its actor lives.
    return m_balloonRef.Get() ? m_pBalloon : nullptr;
}
