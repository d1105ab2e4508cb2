#include "bosses/BossRoundTable.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "bosses/BossAchievements.h"
#include "bosses/Platter.h"
#include "combat/AttackData.h"
#include "combat/DefenseShape.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/EntityFactory.h"
#include "framework/PlayerUtil.h"
#include "framework/RivalUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr BossRoundTable::SeatRow kSeats[BossRoundTable::kSeatCount] = {
    {28, 4.0f, 0xff00b8fcu},     // the king boss
    {79, 8.0f, 0xff0038fcu},     // the sunfel boss
    {123, 12.8f, 0xff007800u},   // the alchemist boss
    {49, 16.48f, 0xff0078ffu},   // the zadorazir boss
    {124, 22.4f, 0xff00188cu},   // the reaper boss
    {122, 24.96f, 0xff232300u},  // the zidizo boss
    {109, 28.8f, 0xff3b1222u},   // the rirozudo boss
    {129, 36.8f, 0xffffc432u},   // the kelbun boss
};

/// Speaker voice -> seat; kSpecialSpeakerSeat stands for the special seat.
constexpr int32 kSpecialSpeakerSeat = -2;
struct SpeakerRow {
    int32 speaker;
    int32 seat;
};
constexpr SpeakerRow kSpeakers[] = {
    {464, 0}, {468, 1}, {522, kSpecialSpeakerSeat}, {523, 2}, {524, 7}, {525, 3}, {528, 4}, {529, 5}, {530, 6}};
/// The alchemist's own voice: the player's hero in that campaign.
constexpr int32 kAlchemistSpeaker = 523;

constexpr int32 kBossRoundTableCampaign_FirstHero = 0, kBossRoundTableCampaign_Alchemist = 1;
constexpr int32 kBossRoundTableAlchemistHeroType = 1;

constexpr const char* kSpoolBundle = "objects/towerSpool.anb";
constexpr const char* kIntroKey = "RoundTableIntro_01";
constexpr const char* kIntro2Key = "RoundTableIntro2_01";
constexpr const char* kHangKey = "RoundTableHang_01";
constexpr const char* kHangEscapeKey = "RoundTableHangEscape_01";

constexpr f32 kBossRoundTableTile = 1.6f;
constexpr f32 kInvulnerability = 1.25f;
constexpr f32 kBossRoundTableSeatDepth = 7.0f, kBossRoundTableWaitingSeatDepth = 9.0f, kBossRoundTableFightDepth = 2.0f;
constexpr uint32 kBossRoundTableWaterCategory = kPhysCategory_Water,
                 kBossRoundTableLowerPlatformCategory = kPhysCategory_Level;
constexpr uint32 kArenaDefense = 0x10;
constexpr f32 kArenaBoxHalf = 2.0f;
constexpr f32 kBossRoundTableHealth = 1.0f;
/// The point's kept value the fight start sets: with it the intro is skipped.
constexpr uint32 kBossRoundTableKept_IntroSeen = 0;
/// The spool stands behind the table, its chain in front of everything.
constexpr f32 kBossRoundTableSpoolLeft = 0.8f, kBossRoundTableSpoolHeight = 3.2f;
constexpr f32 kBossRoundTableSpoolDepth = 8.0f, kBossRoundTableChainDepth = -6.0f;
/// The chain's loops built with the table, one a tile below the other.
constexpr int32 kBossRoundTableStartLoops = 2;
constexpr f32 kEscapeDistance = 12.8f;
constexpr f32 kBossRoundTableSinkDepth = -9.6f, kBossRoundTableSinkSpeed = 15.0f;
constexpr int32 kKnockAwayPlayerState = 8;
constexpr int32 kAlchemistHangState = 110, kAlchemistWalkOffState = 90;
constexpr int32 kBossRoundTableButton_Hold = 53, kBossRoundTableButton_Left = 44, kBossRoundTableButton_Right = 47;

enum BossRoundTableSound : int32 {
    kBossRoundTableSound_Water = 446,
    kBossRoundTableSound_Reaper = 425,
    kBossRoundTableSound_Platter = 109,
    kBossRoundTableSound_Descent = 163,
    kBossRoundTableSound_Wind = 169,
    kBossRoundTableSound_ChainLink = 385,
    kBossRoundTableSound_Escape = 196,
    kBossRoundTableSound_Sink = 246,
};

Player* BossRoundTableAsPlayer(gkEnvPlayer* player) {
    return player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
}

template <typename Fn>
void ForEachActive(Fn fn) {
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i)) fn(player);
    }
}

void ExitWater(gkEnvPlayer* player) {
    if (Player* p = BossRoundTableAsPlayer(player)) p->LeaveWater();
}

/// The player's body velocity; `still` also stops its acceleration.
void SetBodyMotion(gkEnvPlayer* player, const tbVector3& velocity, bool still) {
    tbPhysicsComponentBox2D* body = player->GetBody();
    if (auto* character = dynamic_cast<tbPhysicsCharacterBox2D*>(body)) {
        character->SetVelocity(velocity);
        if (still) character->m_acceleration = tbVector3();
    } else if (body) {
        body->SetLinearVelocity(velocity);
    }
}

}  // namespace

// --- Pure rules ------------------------------------------------------------------------------

const BossRoundTable::SeatRow& BossRoundTable::GetSeatRow(int32 seat) {
    return kSeats[(seat >= 0 && seat < kSeatCount) ? seat : 0];
}

int32 BossRoundTable::GetSpecialSeat(int32 campaign) {
    return campaign == kBossRoundTableCampaign_Alchemist ? kAlchemistSeat : -1;
}

int32 BossRoundTable::GetSeatType(int32 seat, int32 specialSeat) {
    return seat == specialSeat ? kSpecialBossType : GetSeatRow(seat).type;
}

uint32 BossRoundTable::GetSeatLight(int32 seat, int32 specialSeat) {
    return seat == specialSeat ? kSpecialLight : GetSeatRow(seat).light;
}

void BossRoundTable::ShuffleFightOrder(int32 order[kSeatCount], int32 specialSeat) {
    for (int32 i = 0; i < kSeatCount; ++i) order[i] = i;
    for (int32 i = 0; i < 16; ++i) {
        const uint32 a = tbRandom::Next() % kSeatCount;
        const uint32 b = tbRandom::Next() % kSeatCount;
        if (a != b) {
            const int32 t = order[a];
            order[a] = order[b];
            order[b] = t;
        }
    }
    // The kelbun boss always fights in one of the first three rounds.
    const int32 k = int32(tbRandom::Next() % 3);
    for (int32 i = 0; i < kSeatCount; ++i) {
        if (order[i] != kKelbunSeat) continue;
        order[i] = order[k];
        order[k] = kKelbunSeat;
        break;
    }
    // The first hero boss always fights last.
    if (specialSeat >= 0) {
        for (int32 i = 0; i < kSeatCount; ++i) {
            if (order[i] != specialSeat) continue;
            order[i] = order[kSeatCount - 1];
            order[kSeatCount - 1] = specialSeat;
            break;
        }
    }
}

BossRoundTable::PlatterChoice BossRoundTable::GetPlatter(int32 campaign, uint32 gameComplete, int32 round, bool coop) {
    const bool odd = (round % 2) != 0;
    if (campaign == kBossRoundTableCampaign_Alchemist) {
        if (gameComplete > 0)
            return odd ? PlatterChoice{Platter::kKind_ChickenMagic, coop}
                       : PlatterChoice{Platter::kKind_Chicken, false};
        switch (round % 3) {
            case 0: return {Platter::kKind_ChickenMagic, coop};
            case 1: return {Platter::kKind_Chicken, coop};
            default: return {Platter::kKind_ChickenPotion, coop};
        }
    }
    if (odd) return {Platter::kKind_Chicken, coop};
    return {Platter::kKind_ChickenMagic, gameComplete > 0 ? false : coop};
}

int32 BossRoundTable::GetSpeakerSeat(int32 speaker, int32 campaign, int32 specialSeat) {
    if (speaker <= 0) return -1;
    if (campaign != kBossRoundTableCampaign_FirstHero && campaign != kBossRoundTableCampaign_Alchemist) return -1;
    if (campaign == kBossRoundTableCampaign_Alchemist && speaker == kAlchemistSpeaker) return -1;
    for (const SpeakerRow& row : kSpeakers) {
        if (row.speaker != speaker) continue;
        return row.seat == kSpecialSpeakerSeat ? specialSeat : row.seat;
    }
    return -1;
}

f32 BossRoundTable::StepWater(f32 y, bool rising, f32 dt) {
    if (rising) return y + kWaterRise * dt < kWaterTop ? y + kWaterRise * dt : kWaterTop;
    return y - kWaterDrain * dt > 0.0f ? y - kWaterDrain * dt : 0.0f;
}

bool BossRoundTable::IsWaterSettled(f32 y, bool rising) { return rising ? y >= kWaterTop : y <= 0.0f; }

// --- Construction ----------------------------------------------------------------------------

BossRoundTable::BossRoundTable(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this), m_combat(this) {
    for (tbCameraShakeRandom& shake : m_wobbleShake) shake.m_shakeX = shake.m_shakeY = 1;
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Waiting);
    g_bossRoundTable = this;
    SetPosition(position);
    m_campaign = int32(g_saveSlot.uPlayerType);

    const gkEnv* screen = PickupUtil::GetGameplayScreen(env);
    if ((spawnPoint && spawnPoint->GetKeptValue(kBossRoundTableKept_IntroSeen) >= 1.0f) ||
        (screen && screen->IsModeChallenge()))
        m_introSeen = 1;
    m_specialSeat = GetSpecialSeat(m_campaign);

    FindArenaLayers(env);
    SwitchOffArena();
    const tbShape room = RoomBounds();
    for (int32 i = 0; i < kSeatCount; ++i) SeatBoss(env, i, room, position);
    ShuffleFightOrder(m_fightOrder, m_specialSeat);
    m_home = position;
    SetupArenaBox(env, position);
    MakeSpool(room);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    ForEachActive(&ExitWater);
}

// The arena's layers. A missing one is bad data: its steps are skipped.
void BossRoundTable::FindArenaLayers(tbEnv* env) {
    static bool s_missingWater = false, s_missingPlatform = false, s_missingReaper = false, s_missingBodies = false;
    if (tbLayerManager* layers = Layers()) {
        m_waterLayer = layers->GetLayerIndex("waterl");
        m_platformLayer = layers->GetLayerIndex("PF2");
        m_reaperLayer = layers->GetLayerIndex("devedidl");
    }
    if (m_waterLayer < 0)
        tbLogOnce(s_missingWater, "BossRoundTable: the level has no layer \"waterl\"; the water stays\n");
    if (m_platformLayer < 0)
        tbLogOnce(s_missingPlatform, "BossRoundTable: the level has no layer \"PF2\"; the table does not sink\n");
    if (m_reaperLayer < 0)
        tbLogOnce(s_missingReaper,
                  "BossRoundTable: the level has no layer \"devedidl\"; the reaper's platforms do not show\n");
    if (tbLevel* level = env ? env->GetLevel() : nullptr) {
        m_waterBodies = level->FindLayerIndex("water2");
        m_upperPlatforms = level->FindLayerIndex("collision_hard2");
        m_lowerPlatforms = level->FindLayerIndex("collision_hard4");
    }
    if (m_waterBodies < 0 || m_upperPlatforms < 0 || m_lowerPlatforms < 0) {
        tbLogOnce(
            s_missingBodies,
            "BossRoundTable: the level lacks a collision layer of \"water2\", \"collision_hard2\", \"collision_hard4\"\n");
    }
}

// The water starts switched off, and the reaper's and the lower platforms hidden; the
// alchemist's campaign has them a tile lower.
void BossRoundTable::SwitchOffArena() {
    SetBodiesFilter(m_waterBodies, 0, 0);
    if (tbLayerManager* layers = Layers()) {
        if (m_reaperLayer >= 0) {
            layers->SetLayerVisible(m_reaperLayer, false);
            if (IsAlchemist()) layers->SetLayerOffset(m_reaperLayer, 0.0f, -kBossRoundTableTile, 0.0f);
        }
    }
    SetBodiesFilter(m_lowerPlatforms, 0, 0);
    if (IsAlchemist()) MoveBodies(m_lowerPlatforms, -kBossRoundTableTile);
}

// One seat's boss, seated at the table; the special seat's waits hidden for its intro.
void BossRoundTable::SeatBoss(tbEnv* env, int32 i, const tbShape& room, const tbVector3& position) {
    const int32 type = GetSeatType(i, m_specialSeat);
    const tbVector3 at(room.GetMin().x + GetSeatRow(i).offsetX, position.y - kBossRoundTableTile, position.z);
    tbActor* actor = EntityFactory::Create(env, nullptr, type, at, tbVector3(1.0f, 1.0f, 1.0f), 0.0f, 0, 0);
    EnemyEntity* boss = dynamic_cast<EnemyEntity*>(actor);
    if (actor && !boss) {
        // Only an enemy can sit at the table.
        tbLog("BossRoundTable: type %d built no enemy; seat %d stays empty\n", type, i);
        delete actor;
    } else if (!boss) {
        tbLog("BossRoundTable: no boss for seat %d (type %d); its round counts as beaten\n", i, type);
    }
    m_fightOrder[i] = i;
    if (!boss) return;
    boss->GetStateComponent().SetState(kBoss_Seated);
    if (tbAnimComponent* main = boss->GetAnim()) {
        tbVector3 offset = main->GetOffset();
        offset.z = kBossRoundTableSeatDepth;
        main->SetOffset(offset);
    }
    boss->SetTypeKey(type);
    if (i == m_specialSeat) {
        if (tbAnimComponent* seat = boss->GetSeatSprite()) seat->SetVisible(false);
        m_specialBoss.Set(boss);
        if (!m_introSeen) boss->GetStateComponent().SetState(kSpecial_Waiting);
    }
    m_bosses[i].Set(boss);
    if (env) env->AddActor(boss);
}

// A box over the arena that neither hits nor is hit; it gives the table a place in combat.
void BossRoundTable::SetupArenaBox(tbEnv* env, const tbVector3& position) {
    m_combat.Init(env, nullptr, kBossRoundTableHealth, 0, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetAttackMask(0);
    m_combat.SetDefenseMask(0);
    if (DefenseShape* defense = m_combat.GetDefenseShape()) {
        defense->SetBox(new tbShape(position, kArenaBoxHalf, kArenaBoxHalf, kArenaBoxHalf), 0);
    }
    AddComponent(&m_combat, false);
}

// The spool over the room's floor, a little left of its middle, and its chain's loops below it.
void BossRoundTable::MakeSpool(const tbShape& room) {
    const tbVector3 centre((room.GetMin().x + room.GetMax().x) * 0.5f - kBossRoundTableSpoolLeft, room.GetMin().y,
                           0.0f);
    m_spool =
        MakeSpoolSprite("spool", tbVector3(centre.x, centre.y + kBossRoundTableSpoolHeight, kBossRoundTableSpoolDepth));
    for (int32 k = 0; k < kBossRoundTableStartLoops; ++k) {
        m_chain[k] =
            MakeSpoolSprite("loop", tbVector3(centre.x, centre.y + kBossRoundTableTile - kBossRoundTableTile * f32(k),
                                              kBossRoundTableChainDepth));
    }
}

BossRoundTable::~BossRoundTable() {
    if (g_bossRoundTable == this) g_bossRoundTable = nullptr;
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

tbAnimComponent* BossRoundTable::MakeSpoolSprite(const char* sequence, const tbVector3& at) {
    static bool s_missing = false;
    auto* anim = new (std::nothrow) tbAnimComponent(&passWorld);
    if (!anim) return nullptr;
    if (tbFileReader::IsAvailable(kSpoolBundle)) {
        anim->SetAnimResource(kSpoolBundle);
        anim->PlaySequence(sequence, -1, 0.0f, true);
    } else {
        tbLogOnce(s_missing, "BossRoundTable: no bundle \"objects/towerSpool.anb\"; the spool is not drawn\n");
    }
    anim->SetPosition(at);
    AddComponent(anim, true);
    return anim;
}

// --- Helpers ---------------------------------------------------------------------------------

tbLayerManager* BossRoundTable::Layers() const { return GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr; }

tbGameCamera* BossRoundTable::Camera() const { return GetEnv() ? GetEnv()->GetGameCamera() : nullptr; }

tbShape BossRoundTable::RoomBounds() const {
    tbShape room(m_home, 20.0f, 12.0f, 0.0f);
    if (tbGameCamera* camera = Camera()) camera->GetBoundsAtPoint(room, GetPosition(), true);
    return room;
}

bool BossRoundTable::IsAlchemist() const { return m_campaign == kBossRoundTableCampaign_Alchemist; }

EnemyEntity* BossRoundTable::GetBoss(int32 seat) const {
    return (seat >= 0 && seat < kSeatCount) ? static_cast<EnemyEntity*>(m_bosses[seat].Get()) : nullptr;
}

EnemyEntity* BossRoundTable::CurrentBoss() const { return GetBoss(CurrentSeat()); }

EnemyEntity* BossRoundTable::SpecialBoss() const { return static_cast<EnemyEntity*>(m_specialBoss.Get()); }

void BossRoundTable::PlaySound(int32 event) { PickupUtil::PlaySound(m_sound, event); }

void BossRoundTable::SetBodiesFilter(int32 layer, uint32 category, uint32 mask) {
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    if (!level || layer < 0) return;
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
    const uint32 count = level->GetLayerBodyCount(layer);
    for (uint32 i = 0; bodies && i < count; ++i) {
        if (bodies[i]) bodies[i]->SetCollisionFilter(category, mask);
    }
}

void BossRoundTable::MoveBodies(int32 layer, f32 dy) {
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    if (!level || layer < 0) return;
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
    const uint32 count = level->GetLayerBodyCount(layer);
    for (uint32 i = 0; bodies && i < count; ++i) {
        if (!bodies[i]) continue;
        bodies[i]->SetPosition(bodies[i]->GetPosition() + tbVector3(0.0f, dy, 0.0f));
    }
}

void BossRoundTable::SetWaterOffset() {
    if (tbLayerManager* layers = Layers()) {
        if (m_waterLayer >= 0) layers->SetLayerOffset(m_waterLayer, m_waterOffset.x, m_waterOffset.y, m_waterOffset.z);
    }
}

void BossRoundTable::ApplyReaperLayer() {
    if (tbLayerManager* layers = Layers()) {
        if (m_reaperLayer >= 0) layers->SetLayerVisible(m_reaperLayer, m_reaperShown != 0);
    }
}

bool BossRoundTable::UpdateReaperBlink(bool wanted, f32 dt) {
    const f32 time = m_state.GetTimeInState();
    bool settled = false;
    if (time < kBlinkSettle || (m_reaperShown != 0) != wanted) {
        m_reaperBlinkTimer -= dt;
        if (m_reaperBlinkTimer < 0.0f) {
            m_reaperBlinkTimer = kBlinkInterval;
            m_reaperShown = m_reaperShown ? 0 : 1;
        }
    }
    if (time >= kBlinkSettle && (m_reaperShown != 0) == wanted) {
        m_reaperOn = wanted ? 1 : 0;
        settled = true;
    }
    ApplyReaperLayer();
    return settled;
}

// While the rush is won and the chain hangs the players take no hits: a short protection
// renewed every frame, so it ends by itself once the arena stops asking.
void BossRoundTable::ProtectPlayers() { PlayerUtil::ExtendInvulnerabilityAllActive(0.2f); }

// --- Hits ------------------------------------------------------------------------------------

uint32 BossRoundTable::GetHitFlags(const AttackData& attack) {
    constexpr uint32 kFlags = 65;
    if (attack.GetType() == 3 || attack.HasFlags(128) || attack.HasFlags(2048)) return kFlags;
    return 0;
}

void BossRoundTable::OnKilled(const AttackData& attack) {
    (void)attack;
    // The core stays hittable: every damaging hit lets one more body go.
    m_combat.SetHealth(1.0f);
    m_combat.SetDead(false);
    while (m_droppedCount < kSeatCount && !GetBoss(m_fightOrder[m_droppedCount])) ++m_droppedCount;
    if (m_droppedCount >= kSeatCount) return;
    const int32 s = m_fightOrder[m_droppedCount];
    EnemyEntity* boss = GetBoss(s);
    boss->GetStateComponent().SetState(kBoss_Fall);
    if (tbPhysicsCharacterBox2D* character = boss->GetCharacter()) {
        if (!character->IsInManager()) character->AddToManager();
    }
    if (tbAnimComponent* seat = boss->GetSeatSprite()) {
        seat->SetOffset(m_seatSpriteOffset[s]);
        tbVector3 offset = seat->GetOffset();
        offset.z = -1.0f;
        seat->SetOffset(offset);
        seat->GetRenderObject().m_drawDepth = 0.0f;
    }
    ++m_droppedCount;
    m_dropOffset -= kDropStep;
    if (tbGameCamera* camera = Camera()) camera->AddShake(2.2f, 0.15f);
}

// --- Retiring a boss -------------------------------------------------------------------------

void BossRoundTable::RetireBoss(EnemyEntity* boss) {
    if (!boss) return;
    if (auto* flash = boss->FindComponent<LightningFlashComponent>()) {
        boss->RemoveComponent(flash);
        flash->SetTargets(nullptr, nullptr, nullptr);
    }
    tbAnimComponent* main = boss->GetAnim();
    if (tbAnimComponent* seat = boss->GetSeatSprite()) {
        if (main) seat->SetOffset(main->GetOffset());
    }
    // The core must not keep the sprite that goes next.
    boss->GetCombat().SetAnimation(nullptr);
    if (main) {
        main->UnlockFrames();
        main->SetSpeed(0.0f);
    }
    boss->DiscardMainSprite();
    boss->RemoveComponent(&boss->GetCombat());
}

void BossRoundTable::FaceSpeaker() {
    const int32 speaker = DialogueManager::GetInstance().GetCurrentVoice();
    const int32 seat = GetSpeakerSeat(speaker, m_campaign, m_specialSeat);
    EnemyEntity* boss = GetBoss(seat);
    if (!boss) return;
    ForEachActive([boss](gkEnvPlayer* player) { player->GetActor()->FaceActor(*boss); });
}

// --- The chain -------------------------------------------------------------------------------

void BossRoundTable::UpdateChain(bool withAlchemist) {
    m_dropOffset += kDropRecovery * GetDeltaTime();
    if (m_dropOffset > 0.0f) m_dropOffset = 0.0f;
    tbVector3 point((m_arena.GetMin().x + m_arena.GetMax().x) * 0.5f,
                    m_arena.GetMin().y + m_chainTopOffset + m_dropOffset, 0.0f);
    for (int32 r = 0; r < kSeatCount; ++r) {
        const int32 s = m_fightOrder[r];
        EnemyEntity* boss = GetBoss(s);
        if (!boss || r < m_droppedCount) continue;
        tbActor* body = boss;
        tbAnimComponent* sprite = boss->GetSeatSprite();
        if (boss == SpecialBoss()) {
            if (!withAlchemist) continue;
            ForEachActive([&](gkEnvPlayer* player) {
                Player* hero = BossRoundTableAsPlayer(player);
                if (!hero || player->GetCharacterType() != kBossRoundTableAlchemistHeroType) return;
                player->RequestPlayerState(kAlchemistHangState);
                player->PlayAnim("hangOn", -1, 1.0f, 0);
                if (tbAnimComponent* anim = hero->GetAnim()) {
                    tbVector3 offset = anim->GetOffset();
                    offset.z = -1.0f;
                    anim->SetOffset(offset);
                    anim->GetRenderObject().m_drawDepth = -1.2f;
                    sprite = anim;
                }
                body = hero;
            });
        } else if (sprite) {
            sprite->SetVisible(true);
        }
        const tbVector3 o = sprite ? sprite->GetOffset() : tbVector3();
        const tbVector3 hands = sprite ? sprite->GetNodePosition("hangOnHands") : tbVector3();
        const tbVector3 feet = sprite ? sprite->GetNodePosition("hangOnFeet") : tbVector3();
        body->SetPosition(point - (hands + o) + m_wobbleOffset[s]);
        point = point + (feet - hands);
    }
}

// --- Per-frame work --------------------------------------------------------------------------

void BossRoundTable::UpdateEscape(f32 dt) {
    if (!m_escape) return;
    bool escaped = false;
    ForEachActive([&](gkEnvPlayer* player) {
        if (player->GetActor()->GetPosition().x >= m_arena.GetMax().x + kEscapeDistance) escaped = true;
    });
    if (escaped && m_state.GetState() != kState_LevelEnd) m_state.SetState(kState_LevelEnd);
    if (dt == 0.0f) return;
    tbLayerManager* layers = Layers();
    if (layers && m_platformLayer >= 0) {
        layers->SetLayerDepth(m_platformLayer, 0.5f);
        tbVector3 offset = layers->GetLayerOffset(m_platformLayer);
        if (offset.y > kBossRoundTableSinkDepth) {
            offset.y -= kBossRoundTableSinkSpeed * dt;
            layers->SetLayerOffset(m_platformLayer, offset.x, offset.y, offset.z);
            return;
        }
    }
    if (!m_sinkDone) {
        m_sinkDone = 1;
        if (tbGameCamera* camera = Camera()) camera->AddShake(5.0f, 0.25f);
        PlaySound(kBossRoundTableSound_Sink);
    }
    SetBodiesFilter(m_upperPlatforms, 0, 0);
}

void BossRoundTable::UpdateReactions(f32 dt) {
    if (g_bossDeathFlashActive) {
        if (g_activeBossDeathFlash) g_activeBossDeathFlash->m_revealOnStop = true;
    } else if (!m_reactionStarted) {
        EnemyEntity* current = CurrentBoss();
        if (current && current->GetCombat().IsDead()) {
            for (int32 r = 0; r < kSeatCount; ++r) {
                const int32 s = m_fightOrder[r];
                EnemyEntity* boss = GetBoss(s);
                if (!boss || boss->GetState() != kBoss_Seated) continue;
                tbAnimComponent* seat = boss->GetSeatSprite();
                if (seat && seat->HasSequence("react")) m_reactionTimer[s] = tbRandom::Range(0.6f, 2.0f);
            }
            m_reactionStarted = 1;
        }
    }
    for (int32 r = 0; r < kSeatCount; ++r) {
        const int32 s = m_fightOrder[r];
        EnemyEntity* boss = GetBoss(s);
        if (!boss || boss->GetState() != kBoss_Seated || m_reactionTimer[s] <= 0.0f) continue;
        boss->DelayIdleTimeout(dt);
        m_reactionTimer[s] -= dt;
        if (m_reactionTimer[s] <= 0.0f) {
            if (tbAnimComponent* seat = boss->GetSeatSprite()) seat->PlaySequence("react", 1, 1.0f, false);
            m_reactionTimer[s] = 0.0f;
        }
    }
}

void BossRoundTable::UpdateWobble(f32 dt) {
    for (int32 s = 0; s < kSeatCount; ++s) {
        EnemyEntity* boss = GetBoss(s);
        if (!boss || boss == SpecialBoss() || boss->GetState() != kBoss_Hanging) continue;
        m_wobbleTimer[s] -= dt;
        if (m_wobbleFlag[s] == 0) {
            if (m_wobbleTimer[s] <= 0.0f) {
                m_wobbleFlag[s] = 1;
                m_wobbleTimer[s] = tbRandom::Range(0.5f, 0.8f);
            }
        } else if (m_wobbleTimer[s] > 0.0f) {
            m_wobbleShake[s].SetMagnitude(20.0f);
            m_wobbleShake[s].Update(dt);
            const tbVector3& shake = m_wobbleShake[s].GetOffset();
            m_wobbleOffset[s] = tbVector3(shake.x * 0.03f, shake.y * 0.03f, 0.0f);
        } else {
            m_wobbleOffset[s] = tbVector3();
            m_wobbleFlag[s] = 0;
            m_wobbleTimer[s] = tbRandom::Range(2.0f, 7.0f);
        }
    }
}

void BossRoundTable::UpdatePlatter(f32 dt) {
    Platter* platter = dynamic_cast<Platter*>(m_platter.Get());
    if (!platter) {
        m_platter.Set(nullptr);
        return;
    }
    if (platter->GetCombat().IsDead() || platter->IsDestroyPending()) {
        m_platter.Set(nullptr);
        return;
    }
    const f32 centreX = (m_arena.GetMin().x + m_arena.GetMax().x) * 0.5f;
    if (platter->GetPosition().x < centreX) {
        platter->SetPosition(platter->GetPosition() + m_platterVelocity * dt);
        m_platterVelocity = m_platterVelocity + m_platterAcceleration * dt;
    }
}

void BossRoundTable::FollowPlatformLayer() {
    tbLayerManager* layers = Layers();
    if (!layers || m_platformLayer < 0) return;
    const bool visible = layers->IsLayerVisible(m_platformLayer);
    const uint32 colour = layers->GetLayerTint(m_platformLayer);
    for (tbAnimComponent* anim : {m_spool, m_chain[0], m_chain[1]}) {
        if (!anim) continue;
        anim->SetVisible(visible);
        anim->GetRenderObject().m_tint = colour;
    }
}

void BossRoundTable::UpdateCameraMove(f32 dt) {
    m_cameraTween.Update(dt);
    const f32 v = m_cameraTween.m_value;
    const tbVector3 p = m_cameraFrom + (m_cameraTo - m_cameraFrom) * v;
    if (tbGameCamera* camera = Camera()) {
        camera->SetPosition(p);
        camera->SetDesiredPosition(p);
    }
}

void BossRoundTable::SpawnPlatter() {
    const tbShape c = RoomBounds();
    const PlatterChoice choice = GetPlatter(m_campaign, g_saveSlot.uGameCompleteCount, m_round, PlayerUtil::IsCoop());
    auto* platter = new (std::nothrow)
        Platter(GetEnv(), nullptr, tbVector3(c.GetMin().x, c.GetMin().y + 3.2f, 0.0f), choice.kind, 0);
    if (!platter) return;
    platter->SetDouble(choice.coop);
    GetEnv()->AddActor(platter);
    m_platter.Set(platter);
    PlaySound(kBossRoundTableSound_Platter);
    m_platterVelocity = tbVector3(35.0f, 0.0f, 0.0f);
    m_platterAcceleration = tbVector3(-30.0f, 0.0f, 0.0f);
}

void BossRoundTable::MakeLowerChain() {
    const f32 centreX = (m_arena.GetMin().x + m_arena.GetMax().x) * 0.5f - 0.8f;
    for (int32 k = 2; k < kChainSprites; ++k) {
        if (m_chain[k]) {
            RemoveComponent(m_chain[k]);
            delete m_chain[k];
        }
        m_chain[k] = MakeSpoolSprite(
            "loop", tbVector3(centreX, m_arena.GetMin().y + kBossRoundTableTile - kBossRoundTableTile * f32(k), -0.7f));
    }
}

void BossRoundTable::StartDescent(bool second) {
    if (!second) {
        ForEachActive([this](gkEnvPlayer* player) {
            ControllerLight::SetColor(player->GetController(), ControllerLight::GetDefaultColor(), 5);
            if (IsAlchemist()) {
                if (Player* hero = BossRoundTableAsPlayer(player)) {
                    if (tbAnimComponent* anim = hero->GetAnim()) anim->GetRenderObject().m_drawDepth = -1.2f;
                }
            }
        });
    }
    m_cameraTween.m_begin = 0.0f;
    m_cameraTween.m_change = 1.0f;
    m_cameraTween.Start(2, 5.0f);
    if (tbGameCamera* camera = Camera()) {
        m_cameraFrom = camera->GetPosition();
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
    }
    m_cameraTo = m_cameraFrom - tbVector3(0.0f, second ? 41.6f : 48.0f, 0.0f);
    for (int32 s = 0; s < kSeatCount; ++s) {
        EnemyEntity* boss = GetBoss(s);
        if (!boss || boss == SpecialBoss()) continue;
        boss->GetCombat().SetDead(true);
        boss->GetStateComponent().SetState(kBoss_Hanging);
        if (tbAnimComponent* seat = boss->GetSeatSprite()) {
            tbVector3 offset = seat->GetOffset();
            offset.z = -1.0f;
            seat->SetOffset(offset);
            m_seatSpriteOffset[s] = offset;
        }
        m_wobbleFlag[s] = 0;
        m_wobbleTimer[s] = tbRandom::Range(1.0f, 8.0f);
        m_wobbleOffset[s] = tbVector3();
    }
    MakeLowerChain();
    if (tbActor* platter = m_platter.Get()) platter->SetCullMode(tbActor::kCull_Never);
    PlaySound(kBossRoundTableSound_Descent);
    if (second) {
        ForEachActive([](gkEnvPlayer* player) {
            Player* hero = BossRoundTableAsPlayer(player);
            if (hero && player->GetCharacterType() == kBossRoundTableAlchemistHeroType)
                hero->GetCombat().SetDead(false);
        });
    }
}

// --- States ----------------------------------------------------------------------------------

void BossRoundTable::OnEnterState() {
    const int32 state = m_state.GetState();
    switch (state) {
        case kState_Waiting:
            for (int32 s = 0; s < kSeatCount; ++s) {
                EnemyEntity* boss = GetBoss(s);
                if (boss && boss != SpecialBoss()) boss->GetStateComponent().SetState(kBoss_Seated);
            }
            break;
        case kState_Intro:
            PlayerUtil::SetScriptLockAllActive(false);
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            SetCullMode(kCull_Never);
            break;
        case kState_HeroDropsIn:
            if (EnemyEntity* special = SpecialBoss()) special->GetStateComponent().SetState(kSpecial_DropIn);
            break;
        case kState_KnockAway: EnterKnockAway(); break;
        case kState_SecondIntro: DialogueManager::GetInstance().ShowDialogue(kIntro2Key, true, false); break;
        case kState_ArenaSetup: EnterArenaSetup(); break;
        case kState_RoundStart: EnterRoundStart(); break;
        case kState_Round:
            m_roundEndTimer = 0.0f;
            m_reactionStarted = 0;
            break;
        case kState_RushWon: EnterRushWon(); break;
        case kState_Descent: StartDescent(false); break;
        case kState_WindUp: EnterWindUp(); break;
        case kState_HangDialogue: EnterHangDialogue(); break;
        case kState_Escape:
            m_escape = 1;
            if (!SpecialBoss()) PlayerUtil::SetScriptLockAllActive(true);
            m_protectPlayers = false;
            m_combat.SetDefenseMask(kArenaDefense);
            if (gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv())) screen->OnLevelExit();
            PlaySound(kBossRoundTableSound_Escape);
            break;
        case kState_SecondDescent: StartDescent(true); break;
        case kState_EscapeDialogue:
            ForEachActive([](gkEnvPlayer* player) {
                Player* hero = BossRoundTableAsPlayer(player);
                if (!hero || player->GetCharacterType() != kBossRoundTableAlchemistHeroType) return;
                hero->GetCombat().SetDead(false);
                SetBodyMotion(player, tbVector3(), true);
            });
            DialogueManager::GetInstance().ShowDialogue(kHangEscapeKey, true, false);
            break;
        case kState_WalkOff:
            ForEachActive([](gkEnvPlayer* player) {
                if (player->GetCharacterType() != kBossRoundTableAlchemistHeroType) return;
                player->SetInputEnabled(false);
                player->RequestPlayerState(kAlchemistWalkOffState);
            });
            break;
        case kState_LevelEnd:
            if (gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv())) screen->RequestStageClear();
            PlayerUtil::SetScriptLockAllActive(false);
            break;
        default: break;
    }
}

void BossRoundTable::EnterKnockAway() {
    ForEachActive([](gkEnvPlayer* player) {
        player->RequestPlayerState(kKnockAwayPlayerState);
        if (Player* hero = BossRoundTableAsPlayer(player)) {
            // Taken at once: once the knock has lifted him, the hero's own fall check
            // would overwrite the request, and without the hurt pose nothing stops
            // the sideways speed when he lands.
            hero->GetState().Update(0.0f);
            hero->ApplyGravity();
        }
        SetBodyMotion(player, tbVector3(16.0f, 20.0f, 0.0f), false);
    });
    if (EnemyEntity* special = SpecialBoss()) special->GetStateComponent().SetState(kSpecial_KnockAway);
}

void BossRoundTable::EnterArenaSetup() {
    const tbShape b = RoomBounds();
    m_arena = b;
    if (tbGameCamera* camera = Camera()) {
        camera->SetBoundsOverride(b);
        camera->SetUseBoundsOverride(true);
    }
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    if (level && level->GetCollisionLayerCount() == 0) {
        // A screen without level data has no physics of its own to add walls to.
        static bool s_told = false;
        tbLogOnce(s_told, "BossRoundTable: the level has no collision; the arena gets no walls\n");
        level = nullptr;
    }
    if (level) {
        const f32 h = Camera() ? Camera()->GetViewHeight() : 24.0f;
        const tbVector3 lo = b.GetMin(), hi = b.GetMax();
        const tbShape walls[] = {
            tbShapeFromCorners(tbVector3(lo.x - 16.0f, lo.y - 16.0f, lo.z - 16.0f),
                               tbVector3(lo.x + kBossRoundTableTile, hi.y + 2000.0f, 0.0f)),
            tbShapeFromCorners(tbVector3(hi.x - kBossRoundTableTile, lo.y + 11.2f, 0.0f),
                               tbVector3(hi.x + 32.0f, hi.y + 2000.0f, 0.0f)),
            tbShapeFromCorners(tbVector3(lo.x, hi.y + h, 0.0f), tbVector3(hi.x, hi.y + 2.0f * h, 0.0f)),
        };
        for (const tbShape& wall : walls) level->AddCollisionShape(nullptr, wall, 0);
        m_wallsUp = true;
    }
    if (gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv())) {
        screen->SetBossReward(RivalUtil::GetMoneyValue(kTypeKey, nullptr), true);
    }
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, 1.0f);
}

void BossRoundTable::EnterRoundStart() {
    const int32 s = CurrentSeat();
    if (m_round > 0) {
        const int32 p = m_fightOrder[m_round - 1];
        if (p == kWaterSeat) PlaySound(kBossRoundTableSound_Water);
        RetireBoss(GetBoss(p));
    }
    EnemyEntity* boss = GetBoss(s);
    ForEachActive([boss](gkEnvPlayer* player) {
        if (Player* hero = BossRoundTableAsPlayer(player)) hero->ResetToIdle();
        player->SetInputEnabled(false);
        if (boss) player->GetActor()->FaceActor(*boss);
        ExitWater(player);
        player->ExtendInvulnerability(kInvulnerability);
    });
    m_protectPlayers = false;
    if (boss) {
        boss->GetStateComponent().SetState(kBoss_RoundStart);
        if (tbAnimComponent* main = boss->GetAnim()) {
            tbVector3 offset = main->GetOffset();
            offset.z = kBossRoundTableFightDepth;
            main->SetOffset(offset);
            main->SetVisible(true);
            main->LockFrames();
        }
        if (tbAnimComponent* seat = boss->GetSeatSprite()) seat->SetVisible(false);
        if (tbPhysicsCharacterBox2D* character = boss->GetCharacter()) {
            if (!character->IsInManager()) character->AddToManager();
        }
    }
    ControllerLight::SetDefaultColor(GetSeatLight(s, m_specialSeat), true);
    SetBodiesFilter(m_waterBodies, s == kWaterSeat ? kBossRoundTableWaterCategory : 0, 0);
    m_reaperBlinkTimer = 0.0f;
    SetBodiesFilter(m_lowerPlatforms, s == kReaperSeat ? kBossRoundTableLowerPlatformCategory : 0, 0);
    if (m_round > 0 && !m_platter.Get()) SpawnPlatter();
    if (s == kWaterSeat) PlaySound(kBossRoundTableSound_Water);
    if (s == kReaperSeat) PlaySound(kBossRoundTableSound_Reaper);
    if (gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv()))
        screen->SetCelebrateAllPlayers(m_round + 1 >= kSeatCount);
}

void BossRoundTable::EnterRushWon() {
    m_protectPlayers = true;
    ForEachActive(&ExitWater);
    SetBodiesFilter(m_waterBodies, 0, 0);
    SetBodiesFilter(m_lowerPlatforms, 0, 0);
    const int32 last = m_fightOrder[kSeatCount - 1];
    if (last == kWaterSeat) PlaySound(kBossRoundTableSound_Water);
    EnemyEntity* boss = GetBoss(last);
    if (boss && boss != SpecialBoss()) RetireBoss(boss);
}

void BossRoundTable::EnterWindUp() {
    EnemyEntity* special = SpecialBoss();
    if (special) {
        special->GetStateComponent().SetState(kSpecial_Walk);
        special->FaceTowardX(m_cameraFrom.x - 2.4f);
    } else {
        EnemyEntity* first = GetBoss(0);
        ForEachActive([first](gkEnvPlayer* player) {
            if (Player* hero = BossRoundTableAsPlayer(player)) hero->ResetToIdle();
            player->SetInputEnabled(false);
            if (first) player->GetActor()->FaceActor(*first);
        });
    }
    const tbVector3 from = m_cameraFrom;
    m_cameraFrom = m_cameraTo;
    m_cameraTo = from - tbVector3(0.0f, 6.4f, 0.0f);
    m_cameraTween.Start(2, 4.0f);
    if (tbActor* platter = m_platter.Get()) platter->SetCullMode(tbActor::kCull_OutsideActive);
    m_platter.Set(nullptr);
    m_chainSegments = kChainSprites;
}

void BossRoundTable::EnterHangDialogue() {
    DialogueManager::GetInstance().ShowDialogue(kHangKey, true, false);
    if (!SpecialBoss()) {
        if (tbGameCamera* camera = Camera()) {
            tbShape box(camera->GetPosition(), 20.0f, 12.0f, 0.0f);
            box.SetMax(box.GetMax() + tbVector3(kEscapeDistance, 0.0f, 0.0f));
            camera->SetIgnoreBounds(false);
            camera->SetFollowTargets(true);
            camera->SetBoundsOverride(box);
            camera->SetUseBoundsOverride(true);
        }
    }
}

void BossRoundTable::UpdateState() {
    const f32 dt = GetDeltaTime();
    const int32 state = m_state.GetState();

    UpdateEscape(dt);
    if (state < kState_Descent) {
        for (int32 s = 0; s < kSeatCount; ++s) {
            EnemyEntity* boss = GetBoss(s);
            if (!boss || m_beaten[s] || (m_round < kSeatCount && s == CurrentSeat())) continue;
            if (tbAnimComponent* seat = boss->GetSeatSprite()) {
                tbVector3 offset = seat->GetOffset();
                offset.z = kBossRoundTableWaitingSeatDepth;
                seat->SetOffset(offset);
            }
        }
    }
    UpdateReactions(dt);
    UpdateWobble(dt);
    UpdatePlatter(dt);
    FollowPlatformLayer();
    if (m_protectPlayers) ProtectPlayers();

    DialogueManager& dialogue = DialogueManager::GetInstance();
    switch (state) {
        case kState_Waiting: {
            gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
            tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
            if (spawns && spawns->GetSpawnBox().ContainsPoint(m_home)) m_state.SetState(kState_Intro);
            break;
        }
        case kState_Intro: UpdateIntro(dt, dialogue); break;
        case kState_HeroDropsIn: UpdateHeroDropsIn(dialogue); break;
        case kState_KnockAway:
            if (m_state.GetTimeInState() > 1.5f) m_state.SetState(kState_SecondIntro);
            break;
        case kState_SecondIntro:
            FaceSpeaker();
            if (dialogue.IsFinished()) m_state.SetState(kState_ArenaSetup);
            break;
        case kState_ArenaSetup: m_state.SetState(kState_RoundStart); break;
        case kState_RoundStart: UpdateRoundStart(dt); break;
        case kState_Round: UpdateRound(dt); break;
        case kState_RushWon: {
            m_waterOffset.y = StepWater(m_waterOffset.y, false, dt);
            SetWaterOffset();
            const bool waterSettled = IsWaterSettled(m_waterOffset.y, false) || m_waterLayer < 0;
            const bool reaperSettled = !m_reaperOn || UpdateReaperBlink(false, dt) || m_reaperLayer < 0;
            if (waterSettled && reaperSettled && m_state.GetTimeInState() > 1.0f) m_state.SetState(kState_Descent);
            break;
        }
        case kState_Descent:
        case kState_SecondDescent: UpdateDescent(dt, state); break;
        case kState_WindUp: UpdateWindUp(dt); break;
        case kState_HangDialogue:
            if (dialogue.IsFinished()) m_state.SetState(kState_Escape);
            UpdateChain(true);
            break;
        case kState_Escape:
            UpdateChain(true);
            if (SpecialBoss() && m_state.GetTimeInState() > 1.2f) m_state.SetState(kState_SecondDescent);
            break;
        case kState_EscapeDialogue:
            ForEachActive([](gkEnvPlayer* player) {
                Player* hero = BossRoundTableAsPlayer(player);
                if (!hero || player->GetCharacterType() != kBossRoundTableAlchemistHeroType) return;
                SetBodyMotion(player, tbVector3(), true);
                player->SetScriptedInput(kBossRoundTableButton_Hold, true);
            });
            if (m_state.GetTimeInState() > 1.0f && dialogue.IsFinished()) m_state.SetState(kState_WalkOff);
            break;
        case kState_WalkOff: UpdateWalkOff(); break;
        case kState_LevelEnd: PlayerUtil::SetAllActiveScriptedButton(kBossRoundTableButton_Right, true); break;
        default: break;
    }
}

void BossRoundTable::UpdateIntro(const f32 dt, DialogueManager& dialogue) {
    const f32 wait = m_introSeen ? 1.0f : (SpecialBoss() ? 1.5f : 2.0f);
    if (m_state.GetTimeInState() >= wait && !m_introDialogueStarted) {
        if (m_introSeen) {
            PlayerUtil::ReleaseAllButtonsAllActive();
            m_state.SetState(kState_ArenaSetup);
            return;
        }
        m_introDialogueStarted = 1;
        dialogue.ShowDialogue(kIntroKey, true, false);
    }
    if (dialogue.IsRunning()) m_dialogueRunTime += dt;
    const bool linedUp = PlayerUtil::WalkActivePlayersToCameraCentre();
    FaceSpeaker();
    const bool earlyGo = dialogue.IsRunning() && m_dialogueRunTime > 1.0f / 60.0f && dialogue.GetRevealCount() > 28.0f;
    if (m_introDialogueStarted && (dialogue.IsFinished() || earlyGo) && PlayerUtil::AllActiveOnGround() &&
        (linedUp || !SpecialBoss())) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(SpecialBoss() ? kState_HeroDropsIn : kState_ArenaSetup);
    }
}

void BossRoundTable::UpdateHeroDropsIn(DialogueManager& dialogue) {
    if (m_state.PassedTime(0.3f)) dialogue.CloseNow();
    PlayerUtil::WalkActivePlayersToCameraCentre();
    gkEnvPlayer* first = PlayerUtil::GetPlayerActive(0);
    EnemyEntity* special = SpecialBoss();
    if (!first || !special) {
        m_state.SetState(kState_KnockAway);
        return;
    }
    const tbVector3 d = first->GetActor()->GetPosition() - special->GetPosition();
    if (d.Length() < kBossRoundTableTile) m_state.SetState(kState_KnockAway);
}

void BossRoundTable::UpdateRoundStart(const f32 dt) {
    const int32 s = CurrentSeat();
    EnemyEntity* boss = GetBoss(s);
    m_waterOffset.y = StepWater(m_waterOffset.y, s == kWaterSeat, dt);
    SetWaterOffset();
    bool waterSettled = IsWaterSettled(m_waterOffset.y, s == kWaterSeat) || m_waterLayer < 0;
    bool reaperSettled = true;
    if (s == kReaperSeat) {
        reaperSettled = UpdateReaperBlink(true, dt) || m_reaperLayer < 0;
        waterSettled = true;
    } else if (m_reaperOn) {
        reaperSettled = UpdateReaperBlink(false, dt) || m_reaperLayer < 0;
    }
    if (s != 0 && boss) PlayerUtil::FaceAllActiveToward(boss);
    gkEnvPlayer* first = PlayerUtil::GetPlayerActive(0);
    if (!boss) {
        // No boss sits here: the round counts as beaten at once.
        if (waterSettled && reaperSettled) {
            PlayerUtil::SetInputEnabledAllActive(true);
            m_beaten[s] = 1;
            m_round += 1;
            // The next round starts afresh from this same state.
            m_state.SetState(m_round >= kSeatCount ? kState_RushWon : kState_RoundStart, true);
        }
        return;
    }
    if (waterSettled && reaperSettled && first && first->IsInputEnabled()) {
        PlayerUtil::ExtendInvulnerabilityAllActive(kInvulnerability);
        m_state.SetState(kState_Round);
    }
}

void BossRoundTable::UpdateRound(const f32 dt) {
    const int32 s = CurrentSeat();
    EnemyEntity* boss = GetBoss(s);
    if (!g_bossDeathFlashActive) ApplyReaperLayer();
    if (boss && !m_beaten[s] && boss->GetCombat().IsDead() && m_roundEndTimer <= 0.0f &&
        PlayerUtil::AreAllActivePlayersDeadOrCelebrating()) {
        m_roundEndTimer = kRoundEndDelay;
        m_beaten[s] = 1;
    }
    if (!boss && !m_beaten[s]) m_beaten[s] = 1;
    if (m_roundEndTimer > 0.0f) m_roundEndTimer -= dt;
    if (m_roundEndTimer <= 0.0f && m_beaten[s]) {
        const PlayerStageRecord& record = g_sessionManager.GetPlayerRecord(0);
        if (record.m_unknown0) BossAchievements::Unlock(BossAchievements::kAchievement_RoundTableFlag);
        if (record.m_unknown2) BossAchievements::Unlock(BossAchievements::kAchievement_SparkKill);
        if (s != m_specialSeat || !boss || boss->GetState() == kBoss_Hanging) {
            m_roundEndTimer = 0.0f;
            m_round += 1;
            m_state.SetState(m_round >= kSeatCount ? kState_RushWon : kState_RoundStart);
        }
    }
}

void BossRoundTable::UpdateDescent(const f32 dt, const int32 state) {
    if (m_state.PassedTime(0.8f)) {
        if (tbLayerManager* layers = Layers()) layers->RequestRebuild();
    }
    if (PlayerUtil::WalkActivePlayersToCameraCentre()) PlayerUtil::FaceAllActiveRight();
    UpdateCameraMove(dt);
    UpdateChain(true);
    if (state == kState_SecondDescent && m_state.GetTimeInState() > 5.0f) {
        PlayerUtil::SetAllActiveScriptedButton(kBossRoundTableButton_Hold, true);
    }
    if (m_cameraTween.IsDone() && m_state.GetTimeInState() > 5.3f) {
        m_state.SetState(state == kState_Descent ? kState_WindUp : kState_EscapeDialogue);
    }
}

void BossRoundTable::UpdateWindUp(const f32 dt) {
    if (PlayerUtil::WalkActivePlayersToCameraCentre()) PlayerUtil::FaceAllActiveRight();
    UpdateCameraMove(dt);
    const f32 time = m_state.GetTimeInState();
    if (m_state.PassedTime(3.0f)) {
        PlaySound(kBossRoundTableSound_Wind);
        if (m_spool) m_spool->PlaySequence("spool", -1, 2.0f, true);
        for (tbAnimComponent* link : m_chain) {
            if (!link) continue;
            link->PlaySequence("loop", -1, 2.0f, true);
            tbVector3 p = link->GetPosition();
            link->SetPosition(tbVector3(p.x, p.y, -0.3f));
        }
        if (m_chain[m_chainSegments - 1]) m_chain[m_chainSegments - 1]->PlaySequence("end", 1, 2.5f, true);
    } else if (time > 3.0f && m_chainSegments > 0) {
        tbAnimComponent* last = m_chain[m_chainSegments - 1];
        if (last) {
            tbVector3 p = last->GetPosition();
            last->SetPosition(tbVector3(p.x, p.y, -0.3f));
        }
        if (!last || last->GetLoopsRemaining() == 0 || !last->HasSequence("end")) {
            PlaySound(kBossRoundTableSound_ChainLink);
            if (last) last->SetVisible(false);
            --m_chainSegments;
            if (m_chainSegments > 0 && m_chain[m_chainSegments - 1]) {
                m_chain[m_chainSegments - 1]->PlaySequence("end", 1, 2.0f, true);
            }
        }
    }
    if (time > 3.0f) {
        m_chainTopOffset += 2.0f * dt;
        if (m_chainTopOffset > 3.2f) m_chainTopOffset = 3.2f;
    }
    UpdateChain(true);
    if (time > 5.5f) {
        if (m_spool) m_spool->SetSpeed(0.0f);
        m_state.SetState(kState_HangDialogue);
    }
}

void BossRoundTable::UpdateWalkOff() {
    UpdateChain(false);
    ForEachActive([](gkEnvPlayer* player) {
        player->SetScriptedInput(kBossRoundTableButton_Left, true);
        if (Player* hero = BossRoundTableAsPlayer(player)) {
            if (tbAnimComponent* anim = hero->GetAnim()) {
                tbVector3 offset = anim->GetOffset();
                offset.z = -4.5f;
                anim->SetOffset(offset);
                anim->GetRenderObject().m_drawDepth = -2.0f;
            }
        }
        player->GetActor()->FaceLeft();
    });
    if (m_state.GetTimeInState() > 1.5f) m_state.SetState(kState_LevelEnd);
}
