#include "bosses/HesmalinBoss.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/BossRetry.h"
#include "bosses/HesmalinProj.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "framework/FairyObjectLists.h"
#include "framework/BodySwap.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DaveravEruzar.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "objects/AnimTile.h"
#include "objects/BlockObject.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

HesmalinBoss* s_hesmalinBoss = nullptr;

namespace {

using HesmalinBossB = HesmalinBoss;

constexpr uint32 kHesmalinBossCategory = kPhysCategory_Enemy, kHesmalinBossMask = kPhysMask_SolidNoSoft;
constexpr uint32 kHesmalinBossDefenseMask = 2, kHesmalinBossAttackMask = 1;
constexpr uint32 kBlockDefense = 4;
constexpr uint32 kHesmalinBossBossFlags = 0xC01C, kHesmalinBossKingFlags = 0x80000;
constexpr f32 kHesmalinBossSpriteDepth = 2.0f;
constexpr f32 kHesmalinBossBodyGravity = 1.0f;
constexpr uint32 kHesmalinBossBodyPriority = 0;
/// Her plain goals about the arena's centre: the hover above it and the low pass under it.
constexpr f32 kHesmalinBossHoverHeight = 5.0f, kHesmalinBossLowDepth = 10.0f;
constexpr f32 kHesmalinBossTouchDamage = 1.0f, kHesmalinBossReaperTouchDamage = 2.0f;
/// The room and the view she takes without a camera to measure them.
constexpr f32 kHesmalinBossRoomHalfWidth = 20.0f, kHesmalinBossRoomHalfHeight = 12.0f, kHesmalinBossViewHeight = 24.0f;
/// The block grid's corner from the arena's lower left; the other campaigns' floor starts higher.
constexpr f32 kHesmalinBossGridInsetX = 0.8f, kHesmalinBossGridInsetY = 3.2f, kHesmalinBossAltGridRise = 6.4f;
/// Her point's first kept value (HesmalinBoss::kBossValue_*).
constexpr uint32 kHesmalinBossKept_Value = 0;
constexpr f32 kHesmalinBossFlickerStep = 1.0f / 12.0f;
// Her pauses in the choosing state before her next attack: the short one, the usual one, the
// long ones of her later phases, and the one once she is badly hurt (at or under the health
// fraction named).
constexpr f32 kHesmalinBossWait_Short = 1.0f, kHesmalinBossWait_Normal = 3.0f, kHesmalinBossWait_Long = 5.0f;
constexpr f32 kHesmalinBossWait_Longest = 6.0f, kHesmalinBossWait_Hurt = 1.5f, kHesmalinBossHurtHealth = 0.3f;
/// The floor rebuild cast comes only in the first moment of a choice, and only while fewer
/// blocks than her campaign's limit stand.
constexpr f32 kHesmalinBossCastWindow = 0.5f;
constexpr int32 kHesmalinBossCastBlockLimit_Main = 60, kHesmalinBossCastBlockLimit_Alt = 50;
/// How long she aims before an aimed charge or its next leg.
constexpr f32 kHesmalinBossAimTime = 0.5f;
constexpr f32 kHesmalinBossHighChargeHold = 1.0f;
/// Choices the choosing states make besides the chooser's: the cast whose raise pattern rebuilds
/// the floor, the reaper's and king's low charge, and the aimed charge.
constexpr int32 kHesmalinBossChoice_FloorRebuild = 4, kHesmalinBossChoice_LowCharge = 6;
constexpr int32 kHesmalinBossChoice_AimedCharge = 13;
constexpr f32 kBelowFloorDepth = 6.4f, kBelowFloorLimit = 4.0f;
constexpr f32 kArenaTopFromView = 11.2f, kAltArenaTopFromView = 3.2f;
constexpr int32 kCandlePalette = 109;
constexpr f32 kCrowdWalkIn = 19.2f, kCrowdWalkOut = 20.8f, kCrowdSlowWalk = 1.4f;
constexpr uint32 kDarkLight = 0xFF0A0204u;
constexpr int32 kHesmalinBossMusic = 23;
constexpr f32 kWalkInTime = 1.0f, kKingWalkInTime = 2.0f;
constexpr f32 kHesmalinBossShotSpeed = 20.0f, kHesmalinBossLanternScale = 0.7f;
constexpr f32 kDashReach = 60.0f;
constexpr int32 kDashDraws = 16;
constexpr int32 kAttack_NoDamage = 32, kAttack_Heavy = 27, kAttack_HeavyStop = 34;
constexpr f32 kHeavyHitStop = 1.0f / 6.0f;
constexpr f32 kWallThickness = 1.6f, kWallReach = 500.0f;
constexpr uint32 kWallCategory = kPhysCategory_Level;

enum HesmalinBossSound : int32 {
    kHesmalinBossSound_Blow = 174,
    kHesmalinBossSound_CastLaunch = 176,
    kHesmalinBossSound_Dash = 179,
    kHesmalinBossSound_Charge = 186,
    kHesmalinBossSound_Shoot = 459,
};

const AttackDef kContactAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

/// The energy shot animations by direction: plain, then lantern.
constexpr const char* kShotAnims[5][2] = {
    {"energyShotForward", "energyShotLanternForward"}, {"energyShotDownAngle", "energyShotLanternDownAngle"},
    {"energyShotDown", "energyShotLanternDown"},       {"energyShotUp", "energyShotLanternUp"},
    {"energyShotUpAngle", "energyShotLanternUpAngle"},
};
enum ShotDirection : int32 { kDir_Forward = 0, kDir_DownAngle = 1, kDir_Down = 2, kDir_Up = 3, kDir_UpAngle = 4 };

// The raise patterns of the block casts; relative columns for the tracking walls.
constexpr HesmalinBossB::RaiseCall kWall4[] = {
    {-2, -1, 0, 0, 0}, {-1, -1, 0, 0, 0}, {0, -1, 0, 0, 0}, {1, -1, 0, 0, 0}};
constexpr HesmalinBossB::RaiseCall kWall8[] = {{-4, -1, 0, 0, 0}, {-3, -1, 0, 0, 0}, {-2, -1, 0, 0, 0},
                                               {-1, -1, 0, 0, 0}, {0, -1, 0, 0, 0},  {1, -1, 0, 0, 0},
                                               {2, -1, 0, 0, 0},  {3, -1, 0, 0, 0}};
// The 12- and 10-wide walls name -4 twice: the second call finds its cells filled.
constexpr HesmalinBossB::RaiseCall kWall12[] = {
    {-6, -1, 0, 0, 0}, {-5, -1, 0, 0, 0}, {-4, -1, 0, 0, 0}, {-4, -1, 0, 0, 0}, {-3, -1, 0, 0, 0},
    {-2, -1, 0, 0, 0}, {-1, -1, 0, 0, 0}, {0, -1, 0, 0, 0},  {1, -1, 0, 0, 0},  {2, -1, 0, 0, 0},
    {3, -1, 0, 0, 0},  {4, -1, 0, 0, 0},  {5, -1, 0, 0, 0}};
constexpr HesmalinBossB::RaiseCall kWall10[] = {{-5, 3, 0, 0, 0}, {-4, 3, 0, 0, 0}, {-4, 3, 0, 0, 0}, {-3, 3, 0, 0, 0},
                                                {-2, 3, 0, 0, 0}, {-1, 3, 0, 0, 0}, {0, 3, 0, 0, 0},  {1, 3, 0, 0, 0},
                                                {2, 3, 0, 0, 0},  {3, 3, 0, 0, 0},  {4, 3, 0, 0, 0}};
constexpr HesmalinBossB::RaiseCall kWall6[] = {{-3, 1, 0, 0, 0}, {-2, 1, 0, 0, 0}, {-1, 1, 0, 0, 0},
                                               {0, 1, 0, 0, 0},  {1, 1, 0, 0, 0},  {2, 1, 0, 0, 0}};
constexpr HesmalinBossB::RaiseCall kTrack4[] = {
    {-2, 2, 3.0f, 0, 0}, {-1, 2, 3.0f, 0, 0}, {0, 2, 3.0f, 0, 0}, {1, 2, 3.0f, 0, 0}};
constexpr HesmalinBossB::RaiseCall kFixed9[] = {{4, 2, 8.0f, 0, 0},  {5, 2, 8.0f, 0, 0},  {6, 2, 8.0f, 0, 0},
                                                {11, 2, 8.0f, 0, 0}, {12, 2, 8.0f, 0, 0}, {13, 2, 8.0f, 0, 0},
                                                {18, 2, 8.0f, 0, 0}, {19, 2, 8.0f, 0, 0}, {20, 2, 8.0f, 0, 0}};
constexpr HesmalinBossB::RaiseCall kWavesLeft[] = {
    {22, 2, 0, 0.0f, 1}, {21, 2, 0, 0.0f, 1}, {20, 2, 0, 0.0f, 1}, {19, 2, 0, 0.0f, 1}, {15, 2, 0, 0.6f, 1},
    {14, 2, 0, 0.6f, 1}, {13, 2, 0, 0.6f, 1}, {12, 2, 0, 0.6f, 1}, {8, 2, 0, 1.2f, 1},  {7, 2, 0, 1.2f, 1},
    {6, 2, 0, 1.2f, 1},  {5, 2, 0, 1.2f, 1},  {1, 2, 0, 1.8f, 1},  {0, 2, 0, 1.8f, 1}};
constexpr HesmalinBossB::RaiseCall kWavesRight[] = {
    {2, 2, 0, 0.0f, 1},  {3, 2, 0, 0.0f, 1},  {4, 2, 0, 0.0f, 1},  {5, 2, 0, 0.0f, 1},  {9, 2, 0, 0.6f, 1},
    {10, 2, 0, 0.6f, 1}, {11, 2, 0, 0.6f, 1}, {12, 2, 0, 0.6f, 1}, {16, 2, 0, 1.2f, 1}, {17, 2, 0, 1.2f, 1},
    {18, 2, 0, 1.2f, 1}, {19, 2, 0, 1.2f, 1}, {23, 2, 0, 1.8f, 1}, {24, 2, 0, 1.8f, 1}};
constexpr HesmalinBossB::RaiseCall kFixed12[] = {
    {0, 2, 2.0f, 0, 0},  {1, 2, 2.0f, 0, 0},  {2, 2, 2.0f, 0, 0},  {3, 2, 2.0f, 0, 0},
    {7, 2, 2.0f, 0, 0},  {8, 2, 2.0f, 0, 0},  {9, 2, 2.0f, 0, 0},  {10, 2, 2.0f, 0, 0},
    {14, 2, 2.0f, 0, 0}, {15, 2, 2.0f, 0, 0}, {16, 2, 2.0f, 0, 0}, {17, 2, 2.0f, 0, 0},
    {21, 2, 2.0f, 0, 0}, {22, 2, 2.0f, 0, 0}, {23, 2, 2.0f, 0, 0}, {24, 2, 2.0f, 0, 0}};

/// Chooser rows: the choice for attack count mod `period`.
struct ChoiceRow {
    int32 period;
    int32 choices[8];
};
constexpr ChoiceRow kMainChoices[] = {{3, {0, 1, 2}}, {4, {5, 5, 5, 2}}, {4, {7, 6, 3, 3}}};
constexpr ChoiceRow kAltChoices[] = {
    {4, {0, 6, 1, 6}}, {3, {3, 3, 5}}, {8, {7, 6, 7, 9, 7, 6, 7, 6}}, {4, {11, 7, 10, 12}}, {4, {7, 6, 3, 3}}};

/// What a choice starts.
enum AttackMove : int32 {
    kMove_None = 0,
    /// A straight glide to the arena's side away from the target, to `goalY` above the centre.
    kMove_SideCharge,
    /// A straight glide over the target, to the top of the arena from above its centre, else
    /// to the bottom.
    kMove_VerticalCharge,
    /// As the vertical charge, but she glides low only from low in the arena.
    kMove_LowCharge,
    kMove_Dash,
    /// The block cast; the choice picks its raise pattern.
    kMove_Cast,
};
/// A choice's move: the volley kind of a charge, its side glide's height, a dash's dash count.
struct AttackRow {
    AttackMove move;
    int32 kind;
    f32 goalY;
    int32 dashes;
};
constexpr AttackRow kMainAttacks[] = {{kMove_SideCharge, 0, 0.6f, 0},     {kMove_SideCharge, 1, 0.6f, 0},
                                      {kMove_Cast, 0, 0.0f, 0},           {kMove_Cast, 0, 0.0f, 0},
                                      {kMove_None, 0, 0.0f, 0},           {kMove_VerticalCharge, 2, 0.0f, 0},
                                      {kMove_VerticalCharge, 3, 0.0f, 0}, {kMove_Dash, 0, 0.0f, 5}};
constexpr AttackRow kAltAttacks[] = {{kMove_SideCharge, 0, -2.9f, 0}, {kMove_SideCharge, 1, -2.9f, 0},
                                     {kMove_Cast, 0, 0.0f, 0},        {kMove_Cast, 0, 0.0f, 0},
                                     {kMove_Cast, 0, 0.0f, 0},        {kMove_VerticalCharge, 2, 0.0f, 0},
                                     {kMove_LowCharge, 3, 0.0f, 0},   {kMove_Dash, 0, 0.0f, 3}};
/// A campaign's chooser: its choice rows by phase (the last phase's past them) and its moves
/// by choice, with the move of a choice past its move rows.
struct AttackChooser {
    const ChoiceRow* choices;
    int32 phaseCount;
    const AttackRow* attacks;
    int32 attackCount;
    AttackRow pastLastRow;
};
/// The main campaigns' chooser (three phases) and the reaper's and king's (five); in theirs every
/// choice past the dash is a block cast, its number the raise pattern.
constexpr AttackChooser kMainChooser = {
    kMainChoices, TB_ARRAY_SIZE(kMainChoices), kMainAttacks, TB_ARRAY_SIZE(kMainAttacks), {kMove_None, 0, 0.0f, 0}};
constexpr AttackChooser kAltChooser = {
    kAltChoices, TB_ARRAY_SIZE(kAltChoices), kAltAttacks, TB_ARRAY_SIZE(kAltAttacks), {kMove_Cast, 0, 0.0f, 0}};

int32 PickChoice(const AttackChooser& chooser, int32 phase, int32 count) {
    const ChoiceRow& row = chooser.choices[std::min(std::max(phase, 0), chooser.phaseCount - 1)];
    return row.choices[((count % row.period) + row.period) % row.period];
}

f32 Draw01() { return f32(tbRandom::Next()) / 2147483647.0f; }
f32 HesmalinBossLerp(f32 a, f32 b, f32 t) { return a + (b - a) * t; }
void HesmalinBossStartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}
tbAnimComponent* CandleAnim(tbActor* candle) {
    auto* tile = dynamic_cast<AnimTile*>(candle);
    return tile ? tile->GetAnim() : nullptr;
}

/// A static box of her arena. The box factory stands a named owner on top of the box it makes;
/// she must stay where she floats, so she becomes the body's owner only once it is made.
tbPhysicsComponentBox2D* MakeArenaBox(HesmalinBossB* boss, tbPhysicsWorldComponent* world, const tbVector3& centre,
                                      const tbVector3& half, uint32 category, uint32 mask) {
    tbPhysicsComponentBox2D* box =
        tbPhysicsUtils::CreateBoxBody(world, nullptr, tbBoxBodyDef(centre, half).Filter(category, mask).Static());
    if (box) box->SetUserIndex(reinterpret_cast<intptr_t>(boss));
    return box;
}

/// Her sprite keeps its own palette; the reaper's and king's fight is the variant with five
/// phases, the fire blocks and the floor body under the arena.
constexpr BossEntity::DefTable kHesmalinDefs = {
    {HesmalinBossB::kHealth, HesmalinBossB::kCoopHealth, EnemyEntity::kNoPalette, 0},
    {HesmalinBossB::kHealth, HesmalinBossB::kCoopHealth, EnemyEntity::kNoPalette, 0},
    {HesmalinBossB::kHealth, HesmalinBossB::kCoopHealth, EnemyEntity::kNoPalette, 1},
    {HesmalinBossB::kHealth, HesmalinBossB::kCoopHealth, EnemyEntity::kNoPalette, 1}};

/// The reaper hero keeps a flag that bosses set when their fight starts.
void SetReaperBossFightFlag(gkEnvPlayer* player, bool flag) {
    if (auto* reaper = player ? dynamic_cast<DaveravEruzar*>(player->GetActor()) : nullptr) {
        reaper->SetReaperBossFightFlag(flag);
    }
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------

HesmalinBoss::HesmalinBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kHesmalinDefs), m_spawnPos(position) {
    s_hesmalinBoss = this;
    FairyObjectLists::s_hesmalinBoss.Set(this);
    SetTypeKey(kTypeKey);
    SetCullMode(tbActor::kCull_Never);
    SetupCampaignFloor();
    m_state.SetState(kState_WindowSitting);
    MakeSprites();
    SetupCombat(position);
    m_windowPos = position;
    MeasureArena(position);
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    FaceLeft();

    gkEnv* screen = GetScreen();
    if (screen && screen->IsModeChallenge() && spawnPoint) {
        // A challenge may open her fight further on; its value is kept with the spawn point
        // like a retry's.
        const gkEnvChallenge* challenge = screen->GetChallengeManager();
        const f32 challengeValue = challenge ? challenge->GetBossValue() : 0.0f;
        if (challengeValue != 0.0f) spawnPoint->SetKeptValue(kHesmalinBossKept_Value, challengeValue);
    }
    const f32 bossValue = BossValueOf(spawnPoint);
    m_skipIntro = bossValue >= kBossValue_IntroSeen || (screen && screen->IsModeChallenge());
    m_startLate = bossValue >= kBossValue_StartLate;

    m_lightningFlash.SetTargets(this, m_pAnim);
    AddComponent(&m_lightningFlash, false);
    LayFloor();
    if (m_pAnim) m_animBaseOffset = m_pAnim->GetOffset();
    SetPosition(position - tbVector3(0.0f, kCell, 0.0f));
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    if (screen) {
        if (tbLayerManager* layers = screen->GetLayerManager(0)) {
            const int32 index = layers->GetLayerIndex(GetCampaign() == kPlayerType_Zova ? "PF_BG_throne" : "PF_BG2");
            if (index >= 0) m_depthValue = layers->GetLayerDepth(index);
        }
    }
    if (m_pAnim) m_pAnim->GetRenderObject().m_depthOffset = m_depthValue;
    ApplyDifficulty();
    // She takes no crush detector and no hazard sensor from the enemy base: her own blocks rise
    // around her, and the floor body of the reaper and king campaigns has the category that
    // kills an enemy on contact.
}

// Each campaign fights her on its own floor of blocks, and her touch hurts as hard as the
// campaign says.
void HesmalinBoss::SetupCampaignFloor() {
    m_zovaHeight = GetCampaign() == kPlayerType_Zova ? kKingFlightHeight : kFlightHeight;
    m_contactAttack = kContactAttack;
    int32 blockKind = BlockObject::kKind_Hesmalin;
    if (GetCampaign() == kPlayerType_Zova) {
        blockKind = BlockObject::kKind_Tower;
    } else if (GetCampaign() == kPlayerType_Devedid) {
        blockKind = BlockObject::kKind_HesmalinEX;
        m_contactAttack.m_damage = kHesmalinBossReaperTouchDamage;
    } else {
        m_contactAttack.m_damage = kHesmalinBossTouchDamage;
    }
    m_floor.Configure(GetEnv(), blockKind, IsAltCampaign(), GetCampaign() == kPlayerType_Zova);
}

// Her figure, and the hidden figures the other campaigns' scenes show.
void HesmalinBoss::MakeSprites() {
    const char* path = BodySwap::GetVariantPath(kBodySwapEntry, 0);
    MakeSprite(path ? path : kBundle, tbVector3(0.0f, 0.0f, kHesmalinBossSpriteDepth));
    Play("windowSittingHeadTurned", -1);
    auto extra = [this](const char* bundle, const char* sequence) {
        tbAnimComponent* anim = PickupUtil::AddSprite(this, bundle, tbVector3(0.0f, 0.0f, kHesmalinBossSpriteDepth));
        anim->PlaySequence(sequence, -1, 1.0f, true);
        anim->SetVisible(false);
        return anim;
    };
    if (IsAltCampaign()) {
        m_animExtraSP = extra(kActorBundle, "laugh");
        m_animEX = extra(kExBundle, "Default");
    }
    if (GetCampaign() == kPlayerType_Zova) m_animZova = extra(kZovaBundle, "Default");
}

// A body that does not fall, and a combat core that takes no hit until her fight opens it.
void HesmalinBoss::SetupCombat(const tbVector3& position) {
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, kHesmalinBossBodyGravity,
                                                      kHesmalinBossBodyPriority, kHesmalinBossCategory)) {
        body->SetCollisionFilter(kHesmalinBossCategory, kHesmalinBossMask);
        body->SetFriction(1.0f);
    }
    SetGravity(0.0f);
    m_combat.Init(GetEnv(), m_pAnim, GetBossHealth(), kHesmalinBossDefenseMask, kHesmalinBossAttackMask);
    m_combat.SetMasks(0, 0);
    SetTouchAttack(false);
    SetContactAttackOn();
    SetEnemyFlags(kHesmalinBossBossFlags | (GetCampaign() == kPlayerType_Zova ? kHesmalinBossKingFlags : 0u));
    m_bKeepAttackWhenHurt = true;
    m_bDropsEssence = true;
    SetBoss(true);
}

// The room is the camera's room at her window; the fight happens in its lower part, the window
// seat above it.
void HesmalinBoss::MeasureArena(const tbVector3& position) {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(m_arena, position, true);
    } else {
        m_arena.SetCenter(position);
        m_arena.SetHalfExtents(tbVector3(kHesmalinBossRoomHalfWidth, kHesmalinBossRoomHalfHeight, 0.0f));
    }
    m_roomCenter = m_arena.GetCenterRef();
    tbShape view;
    f32 viewHeight = kHesmalinBossViewHeight;
    if (camera) {
        camera->GetViewBounds(view);
        viewHeight = view.GetMax().y - view.GetMin().y;
    }
    const tbVector3 lo = m_arena.GetMin(), hi = m_arena.GetMax();
    const f32 top = std::min(hi.y, lo.y + viewHeight - (IsAltCampaign() ? kAltArenaTopFromView : kArenaTopFromView));
    const tbVector3 newHi(hi.x, std::max(top, lo.y), hi.z);
    m_arena.SetCenter((lo + newHi) * 0.5f);
    m_arena.SetHalfExtents((newHi - lo) * 0.5f);
    m_arenaCentre = m_arena.GetCenterRef();
}

// The block grid starts at the arena's lower left; the other campaigns build their floor later,
// and a fight started late shows the stage without its glass and rain.
void HesmalinBoss::LayFloor() {
    if (!IsAltCampaign()) {
        SetLayerShown("stainedGlassCrack1", false);
        SetLayerShown("stainedGlassCrack2", false);
        SetLayerShown("stainedGlassCrack3", false);
    }
    tbVector3 gridOrigin(m_arena.GetMin().x + kHesmalinBossGridInsetX, m_arena.GetMin().y + kHesmalinBossGridInsetY,
                         0.0f);
    if (!m_startLate && IsAltCampaign()) gridOrigin.y += kHesmalinBossAltGridRise;
    m_floor.SetOrigin(gridOrigin);
    if (!m_startLate) {
        if (!IsAltCampaign()) m_floor.Build();
    } else if (!IsAltCampaign()) {
        static constexpr const char* kLateHidden[] = {"stainedGlass", "BG",           "BGSpaceRain1", "BGSpaceRain2",
                                                      "BGSpaceRain3", "BGSpaceRain4", "BGSpaceRain5", "BGSpaceRain6"};
        for (const char* name : kLateHidden) SetLayerShown(name, false);
    }
}

HesmalinBoss::~HesmalinBoss() {
    m_floor.Clear();
    // The ending's particle effects are hers until it removes them; a screen that ends first
    // takes them along with her.
    RemoveOwnedParticles();
    // Only the boss it points at clears it: a second one made while she lives must not leave
    // the first without her global.
    if (s_hesmalinBoss == this) s_hesmalinBoss = nullptr;
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_deathFlash);
}

// --- Small helpers -----------------------------------------------------------------------------

bool HesmalinBoss::IsAboveCentre() const { return GetPosition().y > m_arenaCentre.y; }

void HesmalinBoss::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

void HesmalinBoss::SetContactAttackOn() {
    AttackDef attack = m_contactAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void HesmalinBoss::SetLayerShown(const char* name, bool shown) {
    gkEnv* screen = GetScreen();
    if (!screen || !screen->ShowLayer(name, shown)) {
        static bool s_told = false;
        tbLogOnce(s_told, "HesmalinBoss: the level has no layer \"%s\"; it is skipped\n", name);
    }
}

void HesmalinBoss::SetLayerPalette(const char* name, int32 palette) {
    if (gkEnv* screen = GetScreen()) screen->SetLayerPaletteByName(name, palette);
}

bool HesmalinBoss::SkipPressed() const {
    const tbController* pad = tbInput::GetControllerForPlayer(0);
    return pad && pad->ActionPressed("start") != 0.0f;
}

void HesmalinBoss::ShowDialogue(const char* key) {
    m_dialogueOpen = DialogueManager::GetInstance().ShowDialogue(key, true, false);
    if (!m_dialogueOpen) {
        static bool s_told = false;
        tbLogOnce(s_told, "HesmalinBoss: no dialogue \"%s\"; her scene goes on without words\n", key);
    }
}

bool HesmalinBoss::DialogueDone() const { return !m_dialogueOpen || DialogueManager::GetInstance().IsFinished(); }

bool HesmalinBoss::DialogueTrigger(const char* word) const {
    return m_dialogueOpen && DialogueManager::GetInstance().HasEntry(word);
}

void HesmalinBoss::SetCameraPath(const tbVector3& from, const tbVector3& to, f32 t) {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    tbVector3 p(HesmalinBossLerp(from.x, to.x, t), HesmalinBossLerp(from.y, to.y, t), camera->GetPosition().z);
    camera->SetPosition(p);
    camera->SetDesiredPosition(p);
}

// --- The floor ---------------------------------------------------------------------------------

int32 HesmalinBoss::GetTargetColumn() {
    if (!GetTarget()) return kColumns / 2;
    return m_floor.ColumnAt(GetTargetPosition().x);
}

void HesmalinBoss::PlayFloorSound(int32 event) {
    if (m_sound && m_sound->IsPlaying(event)) return;
    PlaySound(event);
}

const HesmalinBoss::RaiseCall* HesmalinBoss::RaisePattern(int32 choice, bool alt, int32 phase, f32 health, int32* count,
                                                          int32* width) {
    *count = 0;
    *width = 0;
    auto give = [&](const RaiseCall* calls, int32 n, int32 w) {
        *count = n;
        *width = w;
        return calls;
    };
    switch (choice) {
        case 3:
            if (alt)
                return phase == 4 ? give(kWall10, TB_ARRAY_SIZE(kWall10), 10) : give(kWall6, TB_ARRAY_SIZE(kWall6), 6);
            if (health > 0.5f) return give(kWall4, TB_ARRAY_SIZE(kWall4), 4);
            if (health > 0.25f) return give(kWall8, TB_ARRAY_SIZE(kWall8), 8);
            return give(kWall12, TB_ARRAY_SIZE(kWall12), 12);
        case 8: return give(kTrack4, TB_ARRAY_SIZE(kTrack4), 4);
        case 9: return give(kFixed9, TB_ARRAY_SIZE(kFixed9), 0);
        case 10: return give(kWavesLeft, TB_ARRAY_SIZE(kWavesLeft), 0);
        case 11: return give(kWavesRight, TB_ARRAY_SIZE(kWavesRight), 0);
        case 12: return give(kFixed12, TB_ARRAY_SIZE(kFixed12), 0);
        default: return nullptr;
    }
}

void HesmalinBoss::PlaceRaisePattern(int32 choice) {
    if (choice == kHesmalinBossChoice_FloorRebuild) {
        m_floor.SetRaiseWidth(-1);
        RebuildFloor(0.65f);
        return;
    }
    if (choice == 2) {
        m_floor.SetRaiseWidth(0);
        for (int32 g = 0; g < kColumns; g += 3) {
            const uint32 draw = uint32(tbRandom::Next());
            const int32 first = std::min(g + int32(draw % 3), kColumns - 1);
            RaiseBlocks(first, 0, -1, 0.0f, 0.0f, 0);
            if (draw % 2 == 0) {
                const int32 second = std::min(g + int32(uint32(tbRandom::Next()) % 3), kColumns - 1);
                if (second != first) RaiseBlocks(second, 0, -1, 0.0f, 0.0f, 0);
            }
        }
        return;
    }
    int32 count = 0, width = 0;
    const RaiseCall* calls =
        RaisePattern(choice, IsAltCampaign(), m_phase, m_combat.GetHealthFraction(), &count, &width);
    m_floor.SetRaiseWidth(width);
    for (int32 k = 0; k < count; ++k) {
        const RaiseCall& call = calls[k];
        RaiseBlocks(call.column, width, call.rows, call.peekWait, call.rumbleExtra, IsAltCampaign() ? call.lowRise : 0);
    }
}

// --- Combat ------------------------------------------------------------------------------------

uint32 HesmalinBoss::GetHitFlags(const AttackData& attack) {
    if (m_untouchable) return 0;
    if (attack.GetType() == kAttack_NoDamage) return 0;
    return BossEntity::GetHitFlags(attack);
}

void HesmalinBoss::PhaseThresholds(uint32 campaign, f32* first, f32* second) {
    if (campaign == kPlayerType_Zova) {
        *first = 0.9f;
        *second = 0.65f;
    } else if (campaign == kPlayerType_Devedid) {
        *first = 0.95f;
        *second = 0.75f;
    } else {
        *first = 0.8f;
        *second = 0.6f;
    }
}

void HesmalinBoss::SetPhase(int32 phase) {
    m_phase = phase;
    m_attackCount = 0;
    m_phaseChanged = true;
}

void HesmalinBoss::OnDamaged(const AttackData& attack) {
    m_hitThisFrame = true;
    m_lastHitType = attack.GetType();
    BossEntity::OnDamaged(attack);
    f32 first = 0.0f, second = 0.0f;
    PhaseThresholds(GetCampaign(), &first, &second);
    const f32 health = m_combat.GetHealthFraction();
    if (m_phase == 0 && health < first) SetPhase(1);
    if (m_phase == 1 && health < second) SetPhase(2);
    if (IsAltCampaign() && m_phaseChanged && m_phase < 3 && m_fightStarted) {
        m_state.SetState(kState_Choose, true);
        m_shotsLeft = 0;
        m_attackKind = 13;
        LaunchRaisedBlocks();
    }
    if (m_state.GetState() == kState_Shoot) m_shotsLeft = 0;
    m_hitByHeavy = false;
    if (attack.GetType() == kAttack_Heavy) m_hitByHeavy = true;
    if (attack.GetType() == kAttack_HeavyStop) {
        m_hitByHeavy = true;
        StartHitStop(kHeavyHitStop);
    }
}

bool HesmalinBoss::AdjustDropPosition(tbVector3* position) const {
    if (position && GetPosition().y <= m_arena.GetMin().y + 4.8f) position->y += kCell;
    return true;
}

bool HesmalinBoss::CanSpawnHeart(f32* direction, tbVector3* position, int32 reason) {
    (void)direction;
    (void)reason;
    return AdjustDropPosition(position);
}

// --- Shared moves ------------------------------------------------------------------------------

void HesmalinBoss::SetBodyBundle(bool useAlt, bool forceZova, bool force) {
    if (!m_pAnim || (useAlt == m_usingAltBundle && !forceZova && !force)) return;
    const char* path = nullptr;
    if (forceZova) {
        path = kZovaBundle;
        m_usingAltBundle = true;
    } else if (useAlt) {
        path = kExBundle;
        m_usingAltBundle = true;
    } else {
        const char* swap = BodySwap::GetVariantPath(kBodySwapEntry, 0);
        path = swap ? swap : kBundle;
        m_usingAltBundle = false;
    }
    if (!tbFileReader::IsAvailable(path)) {
        static bool s_told = false;
        tbLogOnce(s_told, "HesmalinBoss: one of her bundles is missing; the main one is kept\n");
        return;
    }
    const tbTexture* palette = m_pAnim->GetRenderObject().m_palette;
    m_pAnim->SetAnimResource(path, palette);
}

bool HesmalinBoss::UseLanternShot(bool downAngle) const {
    if (GetCampaign() != kPlayerType_Devedid) return false;
    if (m_shotsTotal != 0 && ((m_shotsTotal - m_shotsLeft) % m_shotsTotal) > 1 && m_shotDirection != kDir_Forward)
        return true;
    return m_shotDirection == kDir_DownAngle && ((m_downAngleShots + (downAngle ? 1 : 0)) % 4) == 3;
}

void HesmalinBoss::StartGlideX() {
    const tbVector3 p = GetPosition();
    m_from.x = p.x;
    if (m_heightKind != kHeight_Straight) {
        m_goal.x = p.x >= m_arenaCentre.x ? m_arena.GetMin().x + 1.6f : m_arena.GetMax().x - 1.6f;
    }
    const f32 seconds = m_heightKind == kHeight_Bob ? 2.0f : m_heightKind == kHeight_Straight ? 1.5f : 2.25f;
    HesmalinBossStartTween(m_tweenX, kTweenCurve_InOutQuad, seconds);
}

void HesmalinBoss::SetVerticalGoal(bool first) {
    const tbVector3 p = GetPosition();
    m_from.y = p.y;
    const f32 centre = m_arenaCentre.y;
    const bool below = p.y <= centre;
    f32 a = 1.6f, l = centre + kHesmalinBossHoverHeight;
    bool keepA = false;
    if (!IsAltCampaign()) {
        if (below) l = centre - kHesmalinBossLowDepth;
        if (m_heightKind == kHeight_Bob) a *= 2.0f;
    } else {
        const bool king = GetCampaign() == kPlayerType_Zova;
        l = king ? centre + m_zovaHeight : centre + kFlightHeight;
        if (m_phase == 4) {
            if (below) l = centre - kHesmalinBossLowDepth + (king ? 1.6f : 0.8f);
        } else if (p.y > m_arena.GetMin().y + 4.8f) {
            if (m_phase == 0) l = centre + kHesmalinBossHoverHeight + (king ? -1.5f : 0.5f);
        } else {
            l = centre - kHesmalinBossLowDepth + 1.7f;
            if (m_heightKind == kHeight_Bob) {
                l -= king ? 0.8f : 0.6f;
                a = 0.7f;
                keepA = true;
            }
        }
        if (!keepA) a -= 0.6f;
    }
    if (m_heightKind != kHeight_Straight) m_goal.y = m_bobUp ? l + a : l - a;
    if (m_heightKind == kHeight_Bob) {
        bool snap = false;
        if (!first && std::fabs(p.y - l) > a * 0.5f) {
            m_goal.y = l;
            snap = true;
        }
        HesmalinBossStartTween(m_tweenY, snap ? kTweenCurve_InCubic : kTweenCurve_OutCubic, 1.0f);
    } else if (m_heightKind == kHeight_High) {
        HesmalinBossStartTween(m_tweenY, kTweenCurve_InOutSine, 0.75f);
        m_bobUp = !m_bobUp;
    } else {
        HesmalinBossStartTween(m_tweenY, kTweenCurve_InOutQuad, 1.5f);
    }
}

void HesmalinBoss::UpdateFlight(f32 dt) {
    FaceTarget(0.0f);
    m_goal.z = GetPosition().z;
    if (m_newMove || m_heightKind != m_prevHeightKind) {
        m_bobUp = false;
        StartGlideX();
        SetVerticalGoal(true);
        m_newMove = false;
    }
    const int32 state = m_state.GetState();
    if (m_attackKind == 3 || (m_attackKind == 2 && state != kState_Shoot)) {
        if (m_trackTargetX && GetTarget()) {
            SetTargetLockTime(0.5f);
            m_goal.x = GetTargetPosition().x;
            if (IsAltCampaign() && m_hitThisFrame) m_trackTargetX = false;
        }
    }
    if (m_tweenX.IsDone()) {
        StartGlideX();
        if (m_heightKind == kHeight_Bob) {
            m_bobUp = !m_bobUp;
            SetVerticalGoal(true);
        }
    }
    if (m_tweenY.IsDone()) SetVerticalGoal(false);
    f32 step = dt;
    if (IsAltCampaign() && GetHurtFlashTime() > 0.0f &&
        (m_lastHitType == kAttack_Heavy || m_lastHitType == kAttack_HeavyStop)) {
        step *= GetCampaign() == kPlayerType_Zova ? 0.5f : 1.4f;
    }
    m_tweenX.Update(step);
    m_tweenY.Update(step);
    const tbVector3 p = GetPosition();
    SetPosition(tbVector3(HesmalinBossLerp(m_from.x, m_goal.x, m_tweenX.m_value),
                          HesmalinBossLerp(m_from.y, m_goal.y, m_tweenY.m_value), p.z));
    UpdateIdleFacing();
    m_prevHeightKind = m_heightKind;
}

void HesmalinBoss::UpdateIdleFacing() {
    if (!m_pAnim) return;
    const f32 dx = GetPosition().x - m_frameStartPos.x;
    if (std::fabs(dx) <= 0.1f) {
        if (m_pAnim->IsPlaying("idleBackward")) Play("idle", -1, 1.0f, false);
        return;
    }
    const bool against = (dx > 0.0f) != IsFacingRight();
    if (m_pAnim->IsPlaying("idle") && against) {
        Play("idleBackward", -1, 1.0f, false);
    } else if (m_pAnim->IsPlaying("idleBackward") && !against) {
        Play("idle", -1, 1.0f, false);
    }
}

// --- The choosers ------------------------------------------------------------------------------

int32 HesmalinBoss::MainChoice(int32 phase, int32 count) { return PickChoice(kMainChooser, phase, count); }

int32 HesmalinBoss::AltChoice(int32 phase, int32 count) { return PickChoice(kAltChooser, phase, count); }

void HesmalinBoss::ChooseAttack() {
    const bool alt = IsAltCampaign();
    GetTarget();
    m_aimTime = 0.0f;
    m_waitTime = 0.0f;
    if (alt) AdvanceAltPhase();
    const AttackChooser& chooser = alt ? kAltChooser : kMainChooser;
    const int32 choice = PickChoice(chooser, m_phase, m_attackCount);
    ++m_attackCount;
    m_attackChoice = choice;
    const f32 targetX = GetTarget() ? GetTargetPosition().x : m_arenaCentre.x;
    const AttackRow& row = choice >= 0 && choice < chooser.attackCount ? chooser.attacks[choice] : chooser.pastLastRow;
    switch (row.move) {
        case kMove_SideCharge:
            StartStraightCharge(row.kind);
            m_goal.x = m_arenaCentre.x > targetX ? m_arena.GetMax().x - 2.4f : m_arena.GetMin().x + 2.4f;
            m_goal.y = m_arenaCentre.y + row.goalY;
            break;
        case kMove_VerticalCharge:
            StartStraightCharge(row.kind);
            m_goal = GetPosition();
            m_goal.x = targetX;
            m_goal.y = IsAboveCentre() ? m_arenaCentre.y + 8.2f : m_arenaCentre.y - 11.6f;
            break;
        case kMove_LowCharge:
            StartStraightCharge(row.kind);
            m_goal = GetPosition();
            m_goal.x = targetX;
            m_goal.y = GetPosition().y <= m_arena.GetMin().y + 5.6f ? m_arenaCentre.y - 10.6f : m_arenaCentre.y + 8.2f;
            break;
        case kMove_Dash:
            m_dashCount = m_dashTotal = row.dashes;
            m_state.SetState(kState_DashWindUp);
            break;
        case kMove_Cast: m_state.SetState(kState_CastIntro); break;
        default: break;
    }
}

void HesmalinBoss::StartStraightCharge(int32 kind) {
    m_newMove = true;
    m_heightKind = kHeight_Straight;
    m_attackKind = kind;
    m_state.SetState(kState_ChargeIntro);
}

void HesmalinBoss::AdvanceAltPhase() {
    m_trackTargetX = true;
    if (m_phase == 3 && m_attackCount == 4) SetPhase(4);
    if (m_phase == 2 && m_combat.GetHealthFraction() < 0.5f) {
        if (m_floor.HasRaisedBlocks() || m_attackCount < 4) {
            m_floor.WakeDelayedBlocks();
        } else {
            SetPhase(3);
        }
    }
    if (m_phase == 1) m_attackKind = 0;
    if (m_phase == 4) m_attackKind = 4;
}

void HesmalinBoss::UpdateChooseMain(f32 t) {
    f32 w = kHesmalinBossWait_Normal;
    const bool above = IsAboveCentre();
    if (m_phase == 2) {
        if (above) {
            m_heightKind = kHeight_Bob;
            w = kHesmalinBossWait_Longest;
        } else {
            m_heightKind = kHeight_High;
            if (m_aimedShotFired && m_attackCount % 4 == 3) w = kHesmalinBossWait_Longest;
        }
    }
    UpdateFlight(m_state.GetDeltaTime());
    if (m_attackCount == 0) w = 0.0f;
    if (m_phase == 0) {
        if (m_attackCount % 3 == 2) w = 0.0f;
        if (m_attackCount % 4 != 0) w = kHesmalinBossWait_Short;
    } else if (m_phase == 1) {
        if (m_attackCount % 4 != 0) w = kHesmalinBossWait_Short;
    } else if (m_phase == 2) {
        if (ChooseLastPhaseMove(t, w, kHesmalinBossCastBlockLimit_Main)) return;
    }
    m_waitTime = w;
    if (t > m_waitTime) ChooseAttack();
}

void HesmalinBoss::UpdateChooseAlt(f32 t) {
    f32 w = AltHoverAndWait();
    UpdateFlight(m_state.GetDeltaTime());
    switch (m_phase) {
        case 0:
            if (m_attackCount % 2 == 1) {
                m_waitTime = w;
                StartAimedCharge();
                return;
            }
            w = 0.0f;
            break;
        case 1:
            StartAimedCharge();
            if (!m_phaseChanged && m_attackCount % 3 == 0 && m_waitTime <= 0.0f) m_waitTime = w;
            return;
        case 2:
            if (m_attackCount % 8 == 3) {
                w = 0.0f;
            } else if (m_attackCount >= 4) {
                StartAimedCharge();
                if (!m_phaseChanged && m_attackCount % 2 == 1 && m_waitTime <= 0.0f) m_waitTime = w;
                return;
            }
            break;
        case 3:
            w = m_attackCount == 4 ? 0.0f : m_attackCount == 3 ? kHesmalinBossWait_Normal : kHesmalinBossWait_Short;
            break;
        default:
            // Before her first choice she does not wait, even when she goes on at once.
            if (m_attackCount == 0) m_waitTime = w = 0.0f;
            if (ChooseLastPhaseMove(t, w, kHesmalinBossCastBlockLimit_Alt)) return;
            break;
    }
    if (m_attackCount == 0) w = 0.0f;
    m_waitTime = w;
    if (t > m_waitTime) ChooseAttack();
}

f32 HesmalinBoss::AltHoverAndWait() {
    f32 w = kHesmalinBossWait_Normal;
    if (m_phase >= 1) {
        w = kHesmalinBossWait_Long;
        m_heightKind = kHeight_High;
    }
    if (m_phase >= 2) {
        m_heightKind = kHeight_Bob;
        w = m_attackCount < 3 ? kHesmalinBossWait_Short : kHesmalinBossWait_Long;
    }
    if (m_phase == 4) {
        if (IsAboveCentre()) {
            m_heightKind = kHeight_Bob;
            w = kHesmalinBossWait_Longest;
        } else {
            m_heightKind = kHeight_High;
            if (m_aimedShotFired && m_attackCount % 4 == 3) w = kHesmalinBossWait_Longest;
        }
    }
    return w;
}

bool HesmalinBoss::ChooseLastPhaseMove(f32 t, f32& w, int32 castBlockLimit) {
    const bool bit1 = (m_attackCount & 2) != 0;
    if ((bit1 && IsAboveCentre()) || (!IsAboveCentre() && w <= kHesmalinBossWait_Normal)) {
        w = m_combat.GetHealthFraction() <= kHesmalinBossHurtHealth ? kHesmalinBossWait_Hurt : kHesmalinBossWait_Normal;
    }
    if (t < kHesmalinBossCastWindow && m_attackCount != 0 && !bit1 && CountBlocks() < castBlockLimit) {
        m_attackChoice = kHesmalinBossChoice_FloorRebuild;
        m_state.SetState(kState_CastIntro);
        return true;
    }
    const bool fromHover = m_heightKind == kHeight_Bob && m_attackCount % 4 < 2;
    const bool fromHigh = m_aimedShotFired && m_heightKind == kHeight_High && m_attackCount % 4 == 3;
    if (!fromHover && !fromHigh) return false;
    const bool fresh = m_state.GetPreviousState() != kState_Shoot || m_attackChoice == kHesmalinBossChoice_LowCharge;
    // High up after a volley of her own, she holds her place a moment before she charges.
    if (fresh && !fromHover && t <= kHesmalinBossHighChargeHold) return false;
    StartAimedCharge();
    if (fresh) m_attackChoice = kHesmalinBossChoice_AimedCharge;
    return true;
}

void HesmalinBoss::StartAimedCharge() {
    m_aimTime = kHesmalinBossAimTime;
    m_state.SetState(kState_ChargeIntro);
}

// --- Intro pieces ------------------------------------------------------------------------------

void HesmalinBoss::AttachCandles() {
    tbEnv* env = GetEnv();
    tbActor* found[kCandleCount + 1] = {};
    const uint32 n = env ? env->FindActorsByType(kCandleCount + 1, found, kCandleTypeKey) : 0;
    if (n != uint32(kCandleCount)) {
        // Bad level data: the candles found are used, the rest of the scene goes on.
        tbLog("HesmalinBoss: the arena has %u candles (entity type %d) instead of %d\n", unsigned(n),
              int(kCandleTypeKey), int(kCandleCount));
    }
    for (uint32 i = 0; i < uint32(kCandleCount); ++i) {
        tbActor* candle = i < n ? found[i] : nullptr;
        m_candles[i].Set(candle);
        if (!candle) continue;
        auto* flash = new LightningFlashComponent(candle);
        flash->SetTargets(this, CandleAnim(candle));
        candle->AddComponent(flash, true);
    }
}

void HesmalinBoss::BlowOutCandles(bool mirror) {
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(kCandlePalette, true) : nullptr;
    for (const tbActorRef& ref : m_candles) {
        tbActor* candle = ref.Get();
        tbAnimComponent* anim = CandleAnim(candle);
        if (!anim) continue;
        if (mirror) anim->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        anim->PlaySequence("blowOut", 1, 1.0f, true);
        if (palette) anim->SetOverridePalette(palette);
    }
    if (!IsAltCampaign()) SetLayerPalette("PF_BG2", kCandlePalette);
}

void HesmalinBoss::StartFirstFloat() {
    m_introFloatDone = true;
    m_from = m_goal = GetPosition();
    m_bobUp = true;
    m_goal.y = GetPosition().y - 0.8f;
    HesmalinBossStartTween(m_tweenY, kTweenCurve_InOutSine, 1.0f);
}

void HesmalinBoss::EnterToArena() {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
    }
    const bool king = GetCampaign() == kPlayerType_Zova;
    if (king) {
        FaceTarget(0.0f);
        if (m_usingAltBundle) SetBodyBundle(false, false, false);
    }
    Play("idle", -1, 1.0f, false);
    SetGravity(0.0f);
    if (m_pAnim) m_depthValue = m_pAnim->GetRenderObject().m_depthOffset;
    if (!IsAltCampaign()) BlowOutCandles(true);
    HesmalinBossStartTween(m_tweenX, kTweenCurve_InOutSine, 2.0f);
    HesmalinBossStartTween(m_tweenY, kTweenCurve_InOutSine, 2.0f);
    HesmalinBossStartTween(m_moveTween, kTweenCurve_InOutQuad, 2.0f);
    m_camFrom = m_camTo = camera ? camera->GetPosition() : m_arenaCentre;
    m_camTo.y = m_arenaCentre.y + (IsAltCampaign() ? 1.6f : 0.0f);
    m_from = m_goal = GetPosition();
    m_goal.y = m_arenaCentre.y + 5.0f;
    if (GetCampaign() == kPlayerType_Devedid) m_goal.y = m_camTo.y - 2.9f;
    if (king) {
        m_goal.y = m_arena.GetMin().y + 11.2f;
        m_goal.x = GetPosition().x + 4.0f;
    }
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kHesmalinBossMusic);
}

void HesmalinBoss::EnterFightStart() {
    gkEnv* screen = GetScreen();
    if (screen && screen->IsModeChallenge() && gkWorld::Exists()) gkWorld::GetInstance()->ClosePause();
    if (IsAltCampaign()) {
        g_sessionManager.SetBossFightFlags(false, false);
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            if (player && player->GetCharacterType() == kPlayerType_Devedid) SetReaperBossFightFlag(player, true);
        }
    }
    m_fightStarted = true;
    if (GetCampaign() == kPlayerType_Zova) ClearCrowdDelays();
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(true);
    // A retry after a death comes back to a started fight and skips the window scene.
    BossRetry::MarkFightStarted(GetSpawnPoint());
    m_writtenBossValue = kBossValue_IntroSeen;
    // Control goes back to every hero.
    PlayerUtil::SetInputEnabledAllActive(true);
    if (screen) screen->SetBossReward(GetMoneyValue(), false);
    if (m_pAnim) m_pAnim->GetRenderObject().m_depthOffset = 0.0f;
    if (!IsAltCampaign()) SetLayerShown("PF", false);
    AddArenaWalls();
    m_combat.SetMasks(kHesmalinBossDefenseMask, kHesmalinBossAttackMask);
    FaceTarget(0.0f);
    SetGravity(0.0f);
    tbEnv* env = GetEnv();
    if (IsAltCampaign() && !m_bossFloor) {
        if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
            m_bossFloor = MakeArenaBox(this, world, tbVector3(m_arenaCentre.x, m_arena.GetMin().y - 8.0f, 0.0f),
                                       tbVector3(400.0f, 4.0f, 1.0f), kFloorBodyCategory, 0);
            if (m_bossFloor) {
                m_bossFloor->SetFriction(1.0f);
                AddComponent(m_bossFloor, true);
            }
        }
    }
    m_state.SetState(kState_Choose);
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
        if (!IsAltCampaign()) {
            tbVector3 p = m_arenaCentre;
            p.z = camera->GetPosition().z;
            camera->SetPosition(p);
            camera->SetDesiredPosition(p);
        }
    }
    if (!IsAltCampaign()) {
        SetPosition(m_arenaCentre + tbVector3(0.0f, 5.0f, 0.0f));
        m_floor.SetDefenseMask(kBlockDefense);
    } else {
        const tbVector3 p = GetPosition();
        SetPosition(tbVector3(p.x, p.y, 0.0f));
    }
}

void HesmalinBoss::AddArenaWalls() {
    // Walls on both sides of the room keep the fight in it. They are static level boxes the
    // boss holds, so that they go with her, and they need no level of the screen to hang on.
    tbEnv* env = GetEnv();
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!world || !camera) return;
    tbShape bounds;
    camera->GetBoundsAtPoint(bounds, m_arenaCentre, true);
    const tbVector3 lo = bounds.GetMin(), hi = bounds.GetMax();
    const f32 centreY = (lo.y + hi.y) * 0.5f, halfY = (hi.y - lo.y) * 0.5f + kWallReach;
    for (f32 x : {lo.x - kWallThickness * 0.5f, hi.x + kWallThickness * 0.5f}) {
        if (tbPhysicsComponentBox2D* wall =
                MakeArenaBox(this, world, tbVector3(x, centreY, 0.0f), tbVector3(kWallThickness * 0.5f, halfY, 1.0f),
                             kWallCategory, 0xffffffffu)) {
            AddComponent(wall, true);
        }
    }
}

// --- Shots and dashes --------------------------------------------------------------------------

int32 HesmalinBoss::PlannedShots(int32 kind, bool alt, uint32 draw, int32 previous) {
    switch (kind) {
        case 0: return alt ? 4 : (draw % 2 == 1 ? 6 : 4);
        case 1: return alt ? 6 : (draw % 2 == 1 ? 9 : 6);
        case 2: return 3;
        case 3: return 4;
        default: return previous;
    }
}

f32 HesmalinBoss::DashDuration(const tbVector3& from, const tbVector3& goal) {
    const f32 lengthSq = (goal - from).LengthSquared();
    return 0.4f + 0.3f * std::min(std::max((lengthSq - 250.0f) / 500.0f, 0.0f), 1.0f);
}

void HesmalinBoss::EnterDashWindUp() {
    Play("idle", -1, 1.0f, false);
    if (m_pAnim) m_animBaseOffset = m_pAnim->GetOffset();
    m_tremble.SetMagnitude(40.0f);
    m_tremble.m_shakeX = m_tremble.m_shakeY = 1;
    m_tremble.SetDuration(IsAltCampaign() && m_dashCount == m_dashTotal ? 0.5f : 0.2f);
    bool right = (uint32(tbRandom::Next()) % 2) == 0;
    const tbVector3 from = GetPosition();
    m_from = from;
    const bool above = IsAboveCentre();
    const f32 y = above ? m_arenaCentre.y - kHesmalinBossLowDepth
                        : m_arenaCentre.y + (IsAltCampaign() ? m_zovaHeight : kHesmalinBossHoverHeight);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 left = m_arena.GetMin().x - 50.0f, rightEdge = m_arena.GetMax().x + 50.0f;
    tbVector3 goal = from;
    for (int32 draw = 0; draw < kDashDraws; ++draw) {
        const f32 r = -0.2f + 0.4f * Draw01();
        tbVector3 dir(0.5f - r, 0.5f + r, 0.0f);
        if (above) dir.y = -dir.y;
        if (!right) dir.x = -dir.x;
        // The segment from her along the direction, cut at the flat line y.
        const tbVector3 end = from + dir * kDashReach;
        goal = from;
        if ((end.y - from.y) != 0.0f) {
            const f32 s = (y - from.y) / (end.y - from.y);
            if (s >= 0.0f && s <= 1.0f) {
                goal = from + (end - from) * s;
                goal.x = std::min(std::max(goal.x, left), rightEdge);
                goal.y = y;
            }
        }
        const bool outside = camera && (right ? camera->IsRightOfView(goal.x, 0.0f, 1.0f, true)
                                              : camera->IsLeftOfView(goal.x, 0.0f, 1.0f, true));
        if (!outside) break;
        if (draw == kDashDraws - 1 && camera) {
            // Never a dash out of the view: the last goal is held inside it on its side.
            tbShape view;
            camera->GetViewBounds(view);
            goal.x = right ? std::min(goal.x, view.GetMax().x) : std::max(goal.x, view.GetMin().x);
            break;
        }
        right = !right;
    }
    m_goal = goal;
    FaceDirection(m_goal.x - m_from.x);
    Play(m_goal.y < m_from.y ? "dashDownIntro" : "dashUpIntro", -1, 1.0f, true);
}

void HesmalinBoss::FireShot() {
    tbEnv* env = GetEnv();
    if (!env || !m_pAnim || !m_pAnim->HasFrameChanged() || !m_pAnim->HasNode("shoot")) return;
    f32 angle = 0.0f;
    const tbVector3 p = m_pAnim->GetNodePositionAndValue("shoot", &angle);
    if (p.x == 0.0f && p.y == 0.0f && p.z == 0.0f) return;
    tbVector3 v(std::sin(-angle), std::cos(-angle), 0.0f);
    if (IsFacingLeft()) v.x = -v.x;
    v = v * kHesmalinBossShotSpeed;
    const bool lantern = UseLanternShot(false);
    if (lantern) v = v * kHesmalinBossLanternScale;
    const tbVector3 at = GetPosition() + m_pAnim->GetOffset() + p;
    env->AddActor(new HesmalinProj(env, at, v, tbVector3(),
                                   lantern ? HesmalinProj::kVariant_Lantern : HesmalinProj::kVariant_Plain));
}

void HesmalinBoss::NextShot() {
    --m_shotsLeft;
    if (m_shotsLeft > 0) {
        m_state.SetState(kState_Shoot, true);
        return;
    }
    m_attackKind = 0;
    if (m_waitTime > 0.0f) {
        m_aimTime = kHesmalinBossAimTime;
        m_state.SetState(kState_Charge);
    } else {
        m_state.SetState(kState_Choose);
    }
}

void HesmalinBoss::UpdateShoot(f32 dt, f32 t) {
    m_waitTime -= dt;
    UpdateFlight(dt);
    FireShot();
    const bool kind0 = m_attackKind == 0, kind1 = m_attackKind == 1;
    const f32 pause = ((kind0 && m_shotsLeft % 2 == 1) || (kind1 && m_shotsLeft % 3 == 1)) ? 0.85f : 0.0f;
    const bool idle = m_pAnim && m_pAnim->IsPlaying("idle");
    if (!AnimEnded() && !idle) {
        if (pause > 0.0f && t > pause) NextShot();
        return;
    }
    if (pause == 0.0f) {
        NextShot();
        return;
    }
    if (!idle) Play("idle", -1, 1.0f, false);
    if (t > pause) NextShot();
}

void HesmalinBoss::UpdateCharge(f32 dt, f32 t) {
    const bool aiming = m_aimTime > 0.0f;
    UpdateFlight(dt);
    if (!aiming) {
        if (t > 0.5f && !(IsAltCampaign() && m_attackKind == 1 && !m_tweenY.IsDone())) {
            m_waitTime = 0.0f;
            m_state.SetState(kState_Shoot);
        }
        return;
    }
    m_waitTime -= dt;
    m_aimTime -= dt;
    const f32 range = (IsAltCampaign() ? 1.0f : 3.0f) * kCell;
    const bool low = GetPosition().y < m_arenaCentre.y;
    const bool aligned = GetTarget() && IsTargetInRangeY(range);
    if (m_usingAltBundle && aligned) {
        SetBodyBundle(false, false, false);
        Play("energyChargeShotLoop", -1);
    } else if (!m_usingAltBundle && !low && UseLanternShot(true)) {
        SetBodyBundle(true, false, false);
        Play("energyShotLanternChargeLoop", -1);
    }
    if (m_aimTime <= 0.0f) {
        m_aimedShotFired = true;
        m_attackKind = 4;
        m_shotsLeft = 0;
        m_shotDirection = kDir_Forward;
        if (aligned) {
            m_state.SetState(kState_Shoot);
            return;
        }
        const tbVector3 target = GetTarget() ? GetTargetPosition() : GetPosition();
        const tbVector3 aim = target + tbVector3(0.0f, low ? 0.08f : 2.4f, 0.0f);
        const tbVector3 v(ApplyFacing(20.0f), low ? 20.0f : -20.0f, 1.0f);
        const tbVector3 d = GetPosition() - aim;
        const bool side = low ? d.y < 0.0f : d.y > 0.0f;
        if (side && std::fabs(d.x / v.x - d.y / v.y) < (low ? 0.6f : 0.3f)) {
            m_shotDirection = low ? kDir_UpAngle : kDir_DownAngle;
            m_state.SetState(kState_Shoot);
            return;
        }
        m_aimTime = 0.0001f;
    }
    if (m_waitTime <= 0.0f) ChooseAttack();
}

// --- States ------------------------------------------------------------------------------------

void HesmalinBoss::OnEnterState() {
    const int32 state = m_state.GetState();
    const bool king = GetCampaign() == kPlayerType_Zova;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (state) {
        case kState_Choose:
            Play("idle", -1, 1.0f, false);
            m_heightKind = kHeight_High;
            SetContactAttackOn();
            break;
        case kState_BaseRaise:
            SetPosition(GetPosition() + tbVector3(0.0f, kCell, 0.0f));
            m_state.SetState(kState_ToArena);
            break;
        case kState_WindowSitting: EnterWindowSitting(king); break;
        case kState_WalkInAlt:
        case kState_WalkIn: EnterWalkIn(state, king); break;
        case kState_CameraToWindow: EnterCameraToWindow(camera); break;
        case kState_FirstWords:
            if (king) PlayerUtil::FaceAllActiveToward(this);
            ShowDialogue("Enc_BossIntro1_01");
            break;
        case kState_Blow: Play("windowSittingBlow", 1); break;
        case kState_Descend: EnterDescend(king, camera); break;
        case kState_SecondWords:
            ShowDialogue("Enc_BossIntro2_02");
            if (!m_introFloatDone) StartFirstFloat();
            break;
        case kState_Courtiers:
            m_waitTime = 0.0f;
            m_from = m_goal = GetPosition();
            SetUpCourtiers();
            WalkCrowd(kCrowdWalkIn, 0.0f, false, false);
            break;
        case kState_ToArena: EnterToArena(); break;
        case kState_FightStart: EnterFightStart(); break;
        case kState_Glide:
            Play("idle", -1, 1.0f, false);
            SetContactAttackOn();
            m_from = GetPosition();
            m_newMove = true;
            HesmalinBossStartTween(m_moveTween, kTweenCurve_InOutQuad, 1.25f);
            break;
        case kState_ChargeIntro: EnterChargeIntro(); break;
        case kState_Charge:
            if (UseLanternShot(true) && GetPosition().y >= m_arenaCentre.y) {
                SetBodyBundle(true, false, false);
                Play("energyShotLanternChargeLoop", -1);
            } else {
                SetBodyBundle(false, false, false);
                Play("energyChargeShotLoop", -1);
            }
            break;
        case kState_Shoot: EnterShoot(); break;
        case kState_CastIntro:
            if (king) {
                SetBodyBundle(false, true, false);
                Play("towerBlockCastIntro", 1);
            } else {
                Play("dirtCastIntro", 1);
            }
            PlaySound(kHesmalinBossSound_Charge);
            break;
        case kState_CastCharge: EnterCastCharge(king); break;
        case kState_Cast: EnterCast(king); break;
        case kState_DashWindUp: EnterDashWindUp(); break;
        case kState_Dash:
            HesmalinBossStartTween(m_moveTween, kTweenCurve_Linear, DashDuration(m_from, m_goal));
            Play(m_goal.y >= m_from.y ? "dashUp" : "dashDown", -1, 1.0f, true);
            PlaySound(kHesmalinBossSound_Dash);
            break;
        case kState_DashEnd: Play(m_from.y <= m_goal.y ? "dashUpOutro" : "dashDownOutro", -1, 1.0f, true); break;
        default:
            if (IsEndingState(state)) {
                OnEnterEnding(state);
            } else if (IsDefeatState(state)) {
                OnEnterDefeat(state);
            } else if (state < kState_FirstOwn) {
                BossEntity::OnEnterState();
            }
            break;
    }
}

void HesmalinBoss::EnterWindowSitting(bool king) {
    if (king) {
        SetBodyBundle(false, true, false);
        Play("throneArmSit", -1);
        FaceTarget(0.0f);
        SetPosition(m_windowPos - tbVector3(0.0f, 2.0f, 0.0f));
    } else {
        Play("windowSittingHeadTurned", -1);
    }
    SetGravity(0.0f);
}

void HesmalinBoss::EnterWalkIn(int32 state, bool king) {
    if (state == kState_WalkInAlt && king) {
        FaceRight();
    } else {
        FaceTarget(0.0f);
    }
    PlayerUtil::ResetAllActive();
    SetCullMode(tbActor::kCull_Never);
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(false);
}

void HesmalinBoss::EnterCameraToWindow(tbGameCamera* camera) {
    HesmalinBossStartTween(m_moveTween, kTweenCurve_InOutQuad, 3.0f);
    if (!IsAltCampaign() && camera) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
        m_from = m_goal = camera->GetPosition();
        m_goal.y = m_spawnPos.y;
    }
}

void HesmalinBoss::EnterDescend(bool king, tbGameCamera* camera) {
    Play("idle", -1, 1.0f, false);
    if (camera) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
    }
    HesmalinBossStartTween(m_tweenX, kTweenCurve_InOutSine, 3.0f);
    HesmalinBossStartTween(m_tweenY, kTweenCurve_InOutSine, 3.0f);
    HesmalinBossStartTween(m_moveTween, kTweenCurve_InOutQuad, 3.0f);
    if (m_pAnim) m_depthValue = m_pAnim->GetRenderObject().m_depthOffset;
    m_camFrom = m_goal;
    m_camTo = m_from;
    m_from = m_goal = GetPosition();
    if (IsAltCampaign()) {
        m_goal.y += king ? 1.6f : 3.2f;
        HesmalinBossStartTween(m_tweenY, kTweenCurve_InOutSine, 1.0f);
    } else {
        m_goal.y = m_camTo.y + 0.3f;
    }
}

void HesmalinBoss::EnterChargeIntro() {
    m_shotsTotal = PlannedShots(m_attackKind, IsAltCampaign(), uint32(tbRandom::Next()), m_shotsTotal);
    m_shotsLeft = m_shotsTotal;
    PlaySound(kHesmalinBossSound_Charge);
    if (UseLanternShot(true)) {
        SetBodyBundle(true, false, false);
        Play("energyShotLanternChargeIntro", 1);
    } else {
        SetBodyBundle(false, false, false);
        Play("energyShotIntro", 1);
    }
}

void HesmalinBoss::EnterShoot() {
    PlaySound(kHesmalinBossSound_Shoot);
    f32 speed = 1.0f;
    if (m_attackKind == 0) speed = 0.8f;
    if (m_attackKind == 1) speed = IsAltCampaign() ? 1.8f : 1.5f;
    if (m_attackKind == 0 || m_attackKind == 1) m_shotDirection = kDir_Forward;
    if (m_attackKind == 2 || m_attackKind == 3) m_shotDirection = IsAboveCentre() ? kDir_Down : kDir_Up;
    const bool lantern = UseLanternShot(m_shotDirection == kDir_DownAngle);
    SetBodyBundle(lantern, false, false);
    Play(kShotAnims[std::min(std::max(m_shotDirection, 0), 4)][lantern ? 1 : 0], 1, speed, true);
    if (m_shotDirection == kDir_DownAngle) ++m_downAngleShots;
}

void HesmalinBoss::EnterCastCharge(bool king) {
    if (king) {
        SetBodyBundle(false, true, false);
        Play("towerBlockCastChargeLoop", -1);
    } else {
        Play("dirtCastChargeLoop", -1);
    }
    m_floor.SetRaiseWidth(0);
    PlaceRaisePattern(m_attackChoice);
}

void HesmalinBoss::EnterCast(bool king) {
    if (king) {
        SetBodyBundle(false, true, false);
        Play("towerBlockCast", 1);
    } else {
        Play("dirtCast", 1);
    }
    PlaySound(kHesmalinBossSound_CastLaunch);
    LaunchRaisedBlocks();
}

void HesmalinBoss::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 now = m_state.GetState();
    auto inRange = [](int32 s, int32 lo, int32 hi) { return s >= lo && s <= hi; };
    if (left == kState_Choose) m_phaseChanged = false;
    if (inRange(left, kState_ChargeIntro, kState_Shoot) && !inRange(now, kState_ChargeIntro, kState_Shoot) &&
        m_usingAltBundle) {
        SetBodyBundle(false, false, false);
    }
    if (GetCampaign() == kPlayerType_Zova && inRange(left, kState_CastIntro, kState_Cast) &&
        !inRange(now, kState_CastIntro, kState_Cast) && m_usingAltBundle) {
        SetBodyBundle(false, false, false);
    }
    if (left == kState_DashWindUp && m_pAnim) m_pAnim->SetOffset(m_animBaseOffset);
    if (IsEndingState(left)) OnExitEnding(left, now);
    if (IsDefeatState(left)) OnExitDefeat(left, now);
    if (left < kState_FirstOwn && left != kState_Choose && left != kState_BaseRaise) BossEntity::OnExitState();
}

void HesmalinBoss::UpdateIntro(f32 dt, f32 t) {
    const int32 state = m_state.GetState();
    const bool king = GetCampaign() == kPlayerType_Zova;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (state) {
        case kState_WindowSitting: UpdateWindowSitting(dt); break;
        case kState_WalkInAlt:
        case kState_WalkIn: UpdateWalkIn(state, t, king); break;
        case kState_CameraToWindow: UpdateCameraToWindow(dt, t, king); break;
        case kState_FirstWords:
            if (!king && SkipPressed()) {
                m_state.SetState(kState_ToArena);
                break;
            }
            if (DialogueTrigger("look")) Play("windowSitting", -1, 1.0f, false);
            // Without the words there is no trigger to wait for: she blows at once.
            if (DialogueTrigger("blow") || (!m_dialogueOpen && !king)) {
                m_state.SetState(kState_Blow);
            } else if (king && (DialogueTrigger("crowdEnter") || !m_dialogueOpen) && DialogueDone()) {
                m_state.SetState(kState_Courtiers);
            }
            break;
        case kState_Blow:
            if (m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->HasNode("blown")) {
                PlaySound(kHesmalinBossSound_Blow);
                BlowOutCandles(false);
                ControllerLight::SetDefaultColor(kDarkLight, true);
            }
            if (SkipPressed()) {
                m_state.SetState(kState_ToArena);
                break;
            }
            if (AnimEnded() && t >= 2.5f) m_state.SetState(kState_Descend);
            break;
        case kState_Descend: UpdateDescend(dt); break;
        case kState_SecondWords:
            if (m_tweenY.IsDone()) {
                m_from.y = m_goal.y;
                m_goal.y += m_bobUp ? 0.8f : -0.8f;
                HesmalinBossStartTween(m_tweenY, kTweenCurve_InOutSine, 1.0f);
                m_bobUp = !m_bobUp;
            }
            m_tweenX.Update(dt);
            m_tweenY.Update(dt);
            SetPosition(tbVector3(HesmalinBossLerp(m_from.x, m_goal.x, m_tweenX.m_value),
                                  HesmalinBossLerp(m_from.y, m_goal.y, m_tweenY.m_value), GetPosition().z));
            if (SkipPressed() || DialogueDone()) m_state.SetState(kState_ToArena);
            break;
        case kState_Courtiers:
            IdleArrivedCrowd();
            // The courtiers have walked in for two seconds before she speaks to them.
            if (m_state.PassedTime(2.0f)) ShowDialogue("Enc_BossIntro1_04");
            if (t > 2.0f && (SkipPressed() || DialogueDone() || DialogueTrigger("threaten"))) {
                WalkCrowd(-kCrowdWalkOut, kCrowdSlowWalk, true, true);
                m_state.SetState(kState_ToArena);
            }
            break;
        case kState_ToArena: UpdateToArena(dt, t); break;
        default: break;
    }
    (void)camera;
}

void HesmalinBoss::UpdateWindowSitting(f32 dt) {
    if (dt == 0.0f) return;
    if (!IsAltCampaign()) AttachCandles();
    if (m_startLate) {
        StartLate();
        return;
    }
    if (!IsAltCampaign()) m_floor.SetDefenseMask(0);
    m_state.SetState(IsAltCampaign() ? kState_WalkInAlt : kState_WalkIn);
}

void HesmalinBoss::UpdateWalkIn(int32 state, f32 t, bool king) {
    PlayerUtil::WalkActivePlayersToLine(true, king ? 5.3f : 7.2f);
    const f32 limit = (state == kState_WalkInAlt && king) ? kKingWalkInTime : kWalkInTime;
    const bool over = state == kState_WalkIn ? t > limit : t >= limit;
    if (over) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        if (m_skipIntro && state == kState_WalkInAlt && king) {
            SetUpCourtiers();
            WalkCrowd(-kCell, kCrowdSlowWalk, true, false);
        }
        m_state.SetState(m_skipIntro ? kState_ToArena : kState_CameraToWindow);
    }
}

// The camera travels up to her window; the other campaigns' heroes go straight to her words.
void HesmalinBoss::UpdateCameraToWindow(f32 dt, f32 t, bool king) {
    if (GetCampaign() == kPlayerType_Devedid) {
        m_state.SetState(kState_FirstWords);
        return;
    }
    if (king) {
        if (t > 0.2f) m_state.SetState(kState_FirstWords);
        return;
    }
    if (SkipPressed()) {
        m_state.SetState(kState_ToArena);
        return;
    }
    m_moveTween.Update(dt);
    SetCameraPath(m_from, m_goal, m_moveTween.m_value);
    if (m_moveTween.IsDone() && t >= 3.5f) m_state.SetState(kState_FirstWords);
}

// She floats down from the window while the camera follows her.
void HesmalinBoss::UpdateDescend(f32 dt) {
    if (SkipPressed()) {
        m_state.SetState(kState_ToArena);
        return;
    }
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    SetPosition(tbVector3(HesmalinBossLerp(m_from.x, m_goal.x, m_tweenX.m_value),
                          HesmalinBossLerp(m_from.y, m_goal.y, m_tweenY.m_value), GetPosition().z));
    if (m_pAnim) m_pAnim->GetRenderObject().m_depthOffset = m_depthValue * (1.0f - m_tweenY.m_value);
    m_moveTween.Update(dt);
    if (!IsAltCampaign()) SetCameraPath(m_camFrom, m_camTo, m_moveTween.m_value);
    if (m_tweenY.IsDone() && !m_introFloatDone) StartFirstFloat();
    if (m_tweenY.IsDone() && DialogueDone()) m_state.SetState(kState_SecondWords);
}

// She glides to the arena as the camera follows, her health meter fills and the light darkens.
void HesmalinBoss::UpdateToArena(f32 dt, f32 t) {
    if (t > dt && gkWorld::Exists()) {
        gkEnv* screen = GetScreen();
        if (!screen || !screen->IsModeChallenge()) gkWorld::GetInstance()->SetPauseAllowed(true);
    }
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    SetPosition(tbVector3(HesmalinBossLerp(m_from.x, m_goal.x, m_tweenX.m_value),
                          HesmalinBossLerp(m_from.y, m_goal.y, m_tweenY.m_value), GetPosition().z));
    if (GetCampaign() == kPlayerType_Zova) WalkCrowdToSlots(dt);
    if (m_pAnim) m_pAnim->GetRenderObject().m_depthOffset = m_depthValue * (1.0f - m_tweenY.m_value);
    if (!IsAltCampaign()) {
        m_moveTween.Update(dt);
        SetCameraPath(m_camFrom, m_camTo, m_moveTween.m_value);
    }
    RevealHealthMeter(1.0f);
    if (m_state.PassedTime(1.0f)) ControllerLight::SetColorAll(kDarkLight, 5);
    if (t > 2.3f) m_state.SetState(kState_FightStart);
}

void HesmalinBoss::UpdateSpriteDepthAndFlicker(f32 dt) {
    if (m_bossFloor && m_pAnim) {
        tbVector3 o = m_pAnim->GetOffset();
        o.z = GetPosition().y >= m_arena.GetMin().y + 6.4f ? kHesmalinBossSpriteDepth : -3.5f;
        m_pAnim->SetOffset(o);
    }
    m_flickerTime += dt;
    if (m_flickerTime >= kHesmalinBossFlickerStep) {
        m_flickerTime = 0.0f;
        m_flickerFrame = (m_flickerFrame + 1) % 4;
    }
}

void HesmalinBoss::UpdateBelowFloorTime(f32 dt) {
    bool below = false;
    const f32 floorTop = m_floor.GetOrigin().y + 0.8f;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        tbActor* actor = PlayerUtil::GetPlayerActiveEntity(i);
        if (actor && actor->GetPosition().y < floorTop - kBelowFloorDepth) below = true;
    }
    if (below) {
        m_belowFloorTime += dt;
    } else if (m_belowFloorTime > 0.0f) {
        m_belowFloorTime -= dt;
    }
    if (m_belowFloorTime > kBelowFloorLimit && m_phase == 0) SetPhase(1);
}

void HesmalinBoss::PutOutSpentCandles() {
    for (const tbActorRef& ref : m_candles) {
        tbActor* candle = ref.Get();
        tbAnimComponent* anim = CandleAnim(candle);
        if (anim && anim->GetLoopsRemaining() == 0 && !anim->IsPlaying("off"))
            anim->PlaySequence("off", -1, 1.0f, true);
    }
}

void HesmalinBoss::UpdateDashWindUp(f32 dt) {
    m_tremble.Update(dt);
    if (m_pAnim) {
        const tbVector3 o = m_tremble.GetOffset();
        m_pAnim->SetOffset(m_animBaseOffset + tbVector3(0.04f * o.x, 0.04f * o.y, 0.0f));
    }
    if (m_tremble.GetTimeLeft() <= 0.0f) m_state.SetState(kState_Dash);
}

void HesmalinBoss::UpdateDashEnd(f32 t) {
    if (t > 0.1f) {
        --m_dashCount;
        if (m_dashCount > 0) {
            m_state.SetState(kState_DashWindUp);
        } else {
            m_newMove = true;
            m_state.SetState(kState_Choose);
        }
    }
}

void HesmalinBoss::UpdateScriptedState(int32 state, f32 dt, f32 t) {
    if (state >= kState_WindowSitting && state <= kState_ToArena) {
        UpdateIntro(dt, t);
    } else if (IsEndingState(state)) {
        UpdateEnding(state, dt, t);
    } else if (IsDefeatState(state)) {
        UpdateDefeat(state, dt, t);
    } else if (state < kState_FirstOwn) {
        BossEntity::UpdateState();
    }
}

void HesmalinBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = m_state.GetState();
    UpdateSpriteDepthAndFlicker(dt);
    if (GetCampaign() == kPlayerType_Zova && m_fightStarted) UpdateCrowd(dt);
    if (!IsAltCampaign() && m_fightStarted) UpdateBelowFloorTime(dt);
    PutOutSpentCandles();
    m_frameStartPos = GetPosition();
    UpdateFloorCells(dt);

    switch (state) {
        case kState_Choose:
            if (IsAltCampaign()) {
                UpdateChooseAlt(t);
            } else {
                UpdateChooseMain(t);
            }
            break;
        case kState_FightStart: break;
        case kState_Glide:
            m_moveTween.Update(dt);
            SetPosition(m_from + (m_goal - m_from) * m_moveTween.m_value);
            if (m_moveTween.IsDone()) m_state.SetState(kState_ChargeIntro);
            break;
        case kState_ChargeIntro:
            UpdateFlight(dt);
            m_waitTime -= dt;
            if (AnimEnded()) m_state.SetState(kState_Charge);
            break;
        case kState_Charge: UpdateCharge(dt, t); break;
        case kState_Shoot: UpdateShoot(dt, t); break;
        case kState_CastIntro:
            UpdateFlight(dt);
            if (AnimEnded()) m_state.SetState(kState_CastCharge);
            break;
        case kState_CastCharge:
            if (IsAltCampaign()) UpdateFlight(dt);
            if (t > 1.0f) m_state.SetState(kState_Cast);
            break;
        case kState_Cast:
            UpdateFlight(dt);
            if (AnimEnded()) m_state.SetState(kState_Choose);
            break;
        case kState_DashWindUp: UpdateDashWindUp(dt); break;
        case kState_Dash:
            m_moveTween.Update(dt);
            SetPosition(m_from + (m_goal - m_from) * m_moveTween.m_value);
            if (m_moveTween.IsDone()) m_state.SetState(kState_DashEnd);
            break;
        case kState_DashEnd: UpdateDashEnd(t); break;
        default: UpdateScriptedState(state, dt, t); break;
    }
    m_hitThisFrame = false;
}
