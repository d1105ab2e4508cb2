#include "bosses/HesmalinBoss.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/DarkRirirBoss.h"
#include "bosses/GigaDevoveBoss.h"
#include "bosses/GigaHesmalinGround.h"
#include "bosses/GigaRirirBoss.h"
#include "bosses/GigaZovaCrown.h"
#include "bosses/HesmalinFlameColumn.h"
#include "bosses/RidizoZedoveBoss.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/LightningArea.h"
#include "effects/LightningFlashComponent.h"
#include "effects/SpakEffect.h"
#include "effects/SparkleEffect.h"
#include "enemies/Projectile.h"
#include "framework/BodySwap.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DevoveEssence.h"
#include "input/tbController.h"
#include "math/tbMathUtil.h"
#include "math/tbQuaternion.h"
#include "math/tbRandom.h"
#include "npc/CompanionActor.h"
#include "objects/BreakBlock.h"
#include "objects/DevoveBlockManager.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbStateComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"

// The endings of the alchemist, king and reaper campaigns: scripted scenes after her first
// defeat that steer the players and the camera by hand and hand the fight over to a giant.

namespace {

using HesmalinBossEndingsB = HesmalinBoss;

enum EndingState : int32 {
    kEnd_ReaperWords = 38,
    kEnd_KingWords = 39,
    kEnd_EssenceOut = 52,
    kEnd_ToWindow = 53,
    kEnd_Essences = 54,
    kEnd_Serum = 55,
    kEnd_FenmokArrives = 56,
    kEnd_CompanionArrives = 57,
    kEnd_Rise = 58,
    kEnd_WhiteFlashes = 59,
    kEnd_Transform = 60,
    kEnd_AlchemistHandOver = 61,
    kEnd_GiantAlchemist = 62,
    kEnd_Lanterns = 63,
    kEnd_LanternsGlow = 64,
    kEnd_KingFlashes = 65,
    kEnd_CrownFalls = 66,
    kEnd_KingHandOver = 67,
    kEnd_Pause = 68,
    kEnd_RivalArrives = 69,
    kEnd_RivalWords = 70,
    kEnd_Lift = 71,
    kEnd_SecondWords = 72,
    kEnd_Blow = 73,
    kEnd_FloorFalls = 74,
    kEnd_Descent = 75,
    kEnd_Waiting = 76,
    kEnd_Locket = 77,
    kEnd_Sparks = 78,
    kEnd_LocketReturns = 79,
    kEnd_Laugh = 80,
};
constexpr int32 kLateStartState = 16;
constexpr int32 kFirstHeroEnding = 40, kAlchemistDefeat = 37;
// The alchemist's rise: how long the essence hangs out before the glide to the window and the
// serum before the alchemist comes, his run home once her last line shows and the time before
// that line closes itself, and the same for the white flashes (which last at least the time named).
constexpr f32 kEssenceOutTime = 3.0f, kSerumTime = 2.0f;
constexpr f32 kRiseRunHomeDelay = 0.3f, kRiseLineHold = 4.0f;
constexpr f32 kFlashesLineHold = 1.7f, kFlashesMinTime = 0.5f;
/// The risen hero trembles by up to this much each way.
constexpr f32 kRiseTremble = 0.05f;
/// Where the essence the hero holds up hangs: ahead of him and above his feet.
constexpr f32 kHeldEssenceAhead = 0.8f, kHeldEssenceUp = 3.52f;
// An essence scattering from the held one: the gap to the next, its shake and its sound's volume.
constexpr f32 kScatterGapMin = 0.2f, kScatterGapMax = 0.6f;
constexpr f32 kScatterShake = 5.0f, kScatterShakeTime = 0.2f, kScatterVolume = 0.25f;

enum HesmalinBossEndingsSound : int32 {
    kHesmalinBossEndingsSound_Flashes = 97,
    kHesmalinBossEndingsSound_Burst = 121,
    kHesmalinBossEndingsSound_Flash = 125,
    kHesmalinBossEndingsSound_Transform = 146,
    kHesmalinBossEndingsSound_Return = 157,
    kHesmalinBossEndingsSound_Flames = 163,
    kHesmalinBossEndingsSound_Blow = 174,
    kHesmalinBossEndingsSound_LocketGlow = 175,
    kHesmalinBossEndingsSound_LanternsGlow = 176,
    kHesmalinBossEndingsSound_Knocked = 178,
    kHesmalinBossEndingsSound_Lanterns = 186,
    kHesmalinBossEndingsSound_Run = 194,
    kHesmalinBossEndingsSound_Serum = 216,
    kHesmalinBossEndingsSound_Rise = 218,
    kHesmalinBossEndingsSound_Glow = 220,
    kHesmalinBossEndingsSound_Dive = 229,
    kHesmalinBossEndingsSound_SerumDone = 232,
    kHesmalinBossEndingsSound_Locket = 319,
    kHesmalinBossEndingsSound_Release = 346,
    kHesmalinBossEndingsSound_Break = 417,
    kHesmalinBossEndingsSound_FloorGone = 435,
    kHesmalinBossEndingsSound_Lift = 436,
    kHesmalinBossEndingsSound_FirstLantern = 557,
    kHesmalinBossEndingsSound_Crown = 570,
    kHesmalinBossEndingsSound_KingFlashes = 573,
    kHesmalinBossEndingsSound_Laugh = 835,
    kHesmalinBossEndingsSound_Bottle = 839,
    kHesmalinBossEndingsSound_Bottle2 = 173,
};
constexpr int32 kRivalMusic = 754;
constexpr int32 kBreakBlockType = 165, kGroundPieceType = 171;
constexpr int32 kHesmalinBossEndingsMaxBreakBlocks = 128, kHesmalinBossEndingsMaxGroundPieces = 9,
                kHesmalinBossEndingsMaxRemovedPieces = 10;
constexpr int32 kPlayerLocket = 138, kPlayerHeldPose = 73, kPlayerIdle = 0, kPlayerAir = 4, kPlayerHurt = 9;
constexpr int32 kHesmalinBossEndingsLightPriority = 5;
constexpr f32 kPanicStart = 1.4f, kPanicEnd = 4.0f;
/// The player flag that a knock-back clears.
constexpr uint32 kKnockedFlag = 4u;
/// The value each of her three lanterns takes.
constexpr f32 kLanternValue = 0.2f;
constexpr uint32 kNoFlashBit = 1u;
constexpr f32 kHesmalinBossEndingsFallDrop = 108.8f, kHesmalinBossEndingsLateBoundsDrop = 107.2f,
              kHesmalinBossEndingsCrownRoomDrop = 54.4f;
constexpr f32 kRowSpacing = 2.0f;
constexpr int32 kButtonRight = 47, kButtonLeft = 44;
constexpr const char* kSPBundle = "NPCs/hesmalinActorSP.anb";
constexpr const char* kRecoverBundle = "NPCs/hesmalinActor.anb";
constexpr const char* kLocketBundle = "playerDevedid/locket.anb";
constexpr const char* kCompanionBundle = "NPCs/devoveVudi.anb";
constexpr const char* kHesmalinBossEndingsSparklerBundle = "playerDevove/sparkler.anb";
constexpr int32 kFenmokBodySwapEntry = 21;
constexpr int32 kSparkEffectType = 29;
constexpr f32 kSparkReach = 30.0f, kSparkSpeed = 65.0f, kSparkCatch = 1.6f;

/// The knights whose essences the alchemist keeps in his bottle, by essence index 1 to 8, and
/// the orbit slot each takes (bit-reversed, so each new one takes the widest gap).
constexpr int32 kKnightTypes[HesmalinBossEndingsB::kEssenceSlots] = {0, 28, 79, 194, 49, 124, 122, 109, 129};
constexpr int32 kKnightSlots[HesmalinBossEndingsB::kEssenceSlots] = {-1, 0, 4, 2, 6, 1, 5, 3, 7};
/// The spark intervals of the locket's glow, by the time they start.
struct SparkRow {
    f32 after, low, high;
};
constexpr SparkRow kHesmalinBossEndingsSparkRows[] = {
    {0.0f, 0.4f, 0.6f}, {0.7f, 0.2f, 0.4f}, {1.7f, 0.15f, 0.3f}, {2.7f, 0.1f, 0.2f}};
/// The lantern-glow light cycle: a colour per third of 30 steps.
constexpr uint32 kLanternLights[3] = {0xFF009600u, 0xFF1E821Eu, 0xFF3C783Cu};
/// The essences' launch toward the courtiers, by essence.
constexpr tbVector3 kLanternLaunch[3] = {{-24.0f, -22.0f, 0.0f}, {-34.0f, -22.0f, 0.0f}, {-38.0f, -22.0f, 0.0f}};
constexpr const char* kLanternAnimChain[][2] = {{"energyShotIntro", "energyChargeShotLoop"},
                                                {"energyChargeShotLoop", "energyShotDown"},
                                                {"energyShotDown", "windowSitting"},
                                                {"windowSitting", "windowSittingBlow"}};
constexpr const char* kSpaceLayers[] = {"BG",           "BGSpaceRain1", "BGSpaceRain2", "BGSpaceRain3",
                                        "BGSpaceRain4", "BGSpaceRain5", "BGSpaceRain6"};

f32 HesmalinBossEndingsLerp(f32 a, f32 b, f32 t) { return a + (b - a) * t; }
f32 Draw(f32 a, f32 b) { return a + (b - a) * f32(tbRandom::Next()) / 2147483647.0f; }
void HesmalinBossEndingsStartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}
bool NoFlashes() { return (g_saveRecord.uScreenEffectType & kNoFlashBit) != 0; }

tbPhysicsCharacterBox2D* CharacterOf(gkEnvPlayer* player) {
    return player ? dynamic_cast<tbPhysicsCharacterBox2D*>(player->GetBody()) : nullptr;
}

/// The state machine of a piece of the giant fight's ground, when it is an enemy actor.
tbStateComponent* StatesOf(tbActor* actor) {
    auto* enemy = dynamic_cast<EnemyEntity*>(actor);
    return enemy ? &enemy->GetStateComponent() : nullptr;
}

/// The screen runs slowed only while it uses its time scale; back at 1 it stops using it.
void SetScreenTimeScale(tbEnv* env, f32 scale) {
    if (!env) return;
    env->SetUseTimeScale(scale != 1.0f);
    env->SetTimeScale(scale);
}

DevoveEssence* EssenceOf(const tbActorRef& ref) { return dynamic_cast<DevoveEssence*>(ref.Get()); }

/// Player 0 of her scenes; null while no hero stands on the screen.
gkEnvPlayer* FirstActivePlayer() {
    return PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
}
tbActor* FirstActiveEntity() {
    return PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr;
}

}  // namespace

// --- Tables --------------------------------------------------------------------------------------

bool HesmalinBoss::IsEndingState(int32 state) {
    return state == kEnd_ReaperWords || state == kEnd_KingWords || (state >= kEnd_EssenceOut && state <= kEnd_Laugh);
}

int32 HesmalinBoss::KnightEssenceType(int32 index) {
    return index >= 1 && index < kEssenceSlots ? kKnightTypes[index] : 0;
}

int32 HesmalinBoss::KnightOrbitSlot(int32 index) {
    return index >= 1 && index < kEssenceSlots ? kKnightSlots[index] : -1;
}

int32 HesmalinBoss::EndingAfterDefeat(uint32 campaign, bool challenge) {
    if (challenge) return kFirstHeroEnding;
    if (campaign == kPlayerType_Devedid) return kEnd_ReaperWords;
    if (campaign == kPlayerType_Zova) return kEnd_KingWords;
    if (campaign == kPlayerType_Devove) return kAlchemistDefeat;
    return kFirstHeroEnding;
}

f32 HesmalinBoss::FlameColumnX(f32 arenaLeft, int32 k) { return arenaLeft + f32(k + 16) * 1.6f; }

f32 HesmalinBoss::FlameColumnDelay(int32 k) { return 0.8f + 0.2f * f32(k); }

uint32 HesmalinBoss::LanternLightColour(f32 t) {
    const int32 n = int32(std::trunc(t * 90.0f)) % 30;
    return kLanternLights[n < 10 ? 0 : (n < 20 ? 1 : 2)];
}

void HesmalinBoss::SparkInterval(f32 t, f32* low, f32* high) {
    const SparkRow* row = &kHesmalinBossEndingsSparkRows[0];
    for (const SparkRow& r : kHesmalinBossEndingsSparkRows) {
        if (t > r.after) row = &r;
    }
    *low = row->low;
    *high = row->high;
}

int32 HesmalinBoss::CountSparks() const {
    int32 n = 0;
    for (const tbActorRef& ref : m_sparks) n += ref.Get() ? 1 : 0;
    return n;
}

// --- Shared moves ----------------------------------------------------------------------------------

void HesmalinBoss::HoverBob(bool faceTarget) {
    const f32 dt = m_state.GetDeltaTime();
    if (faceTarget) FaceTarget(0.0f);
    if (!m_introFloatDone && m_tweenY.IsDone()) {
        m_introFloatDone = true;
        m_from = m_goal = GetPosition();
        m_goal.y = GetPosition().y - 0.8f;
        m_bobUp = true;
        HesmalinBossEndingsStartTween(m_tweenY, kTweenCurve_InOutSine, 1.0f);
    } else if (m_introFloatDone && m_tweenY.IsDone()) {
        m_from.y = m_goal.y;
        m_goal.y += m_bobUp ? 0.8f : -0.8f;
        HesmalinBossEndingsStartTween(m_tweenY, kTweenCurve_InOutSine, 1.0f);
        m_bobUp = !m_bobUp;
    }
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    SetPosition(tbVector3(HesmalinBossEndingsLerp(m_from.x, m_goal.x, m_tweenX.m_value),
                          HesmalinBossEndingsLerp(m_from.y, m_goal.y, m_tweenY.m_value), GetPosition().z));
}

void HesmalinBoss::BurstSparklers() {
    tbEnv* env = GetEnv();
    if (!env) return;
    env->AddActor(new SpakEffect(env, GetPosition(), 1.0f, 2, 0.0f));
    if (!tbFileReader::IsAvailable(kHesmalinBossEndingsSparklerBundle)) {
        static bool s_told = false;
        tbLogOnce(s_told, "HesmalinBoss: no sparkler bundle; her sparkler burst is only a flash\n");
        return;
    }
    struct Shot {
        tbVector3 offset, velocity;
    };
    static constexpr Shot kShots[4] = {{{-1.4f, 1.4f, 0.0f}, {23.8f, -20.825f, 0.0f}},
                                       {{-1.4f, -1.4f, 0.0f}, {23.8f, 20.825f, 0.0f}},
                                       {{1.4f, 1.4f, 0.0f}, {-23.8f, -20.825f, 0.0f}},
                                       {{1.4f, -1.4f, 0.0f}, {-23.8f, 20.825f, 0.0f}}};
    ProjectileParams params;
    params.anbPath = kHesmalinBossEndingsSparklerBundle;
    params.animName = "Default";
    params.attackMask = 1;
    params.size = tbVector3(0.4f, 0.4f, 0.0f);
    params.attack = m_contactAttack;
    params.attack.m_pAttacker = this;
    params.attack.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    params.flags = Projectile::kFlag_EndOnDamageHit;
    params.endFlags = Projectile::kEnd_NoBody;
    // One attack id for the four: a hero is struck once by the burst.
    int32 attackId = -1;
    for (const Shot& shot : kShots) {
        auto* p = new Projectile(env, GetPosition() + shot.offset, shot.velocity, params);
        if (shot.velocity.y > 0.0f && p->GetAnim()) p->GetAnim()->SetScale(tbVector3(1.0f, -1.0f, 1.0f));
        if (attackId < 0) {
            attackId = p->GetCombat().GetAttackData().GetId();
        } else {
            p->SetAttackId(attackId);
        }
        env->AddActor(p);
    }
}

void HesmalinBoss::EndingGlide(f32 dt) {
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    SetPosition(tbVector3(HesmalinBossEndingsLerp(m_from.x, m_goal.x, m_tweenX.m_value),
                          HesmalinBossEndingsLerp(m_from.y, m_goal.y, m_tweenY.m_value), GetPosition().z));
}

void HesmalinBoss::EndingCameraGlide(f32 dt) {
    m_moveTween.Update(dt);
    SetCameraPath(m_camFrom, m_camTo, m_moveTween.m_value);
}

void HesmalinBoss::EndingShake(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void HesmalinBoss::EndingClearShakes() {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->ClearShakes();
}

void HesmalinBoss::LiftFallenPlayers(f32 margin, f32 height) {
    const f32 bottom = m_arena.GetMin().y;
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor || actor->GetPosition().y >= bottom + margin) continue;
        player->ReturnToIdle(true);
        tbVector3 offset;
        PlayerUtil::GetPlayerSlotOffset(&offset, player, kRowSpacing, 0);
        const tbVector3 p = actor->GetPosition();
        actor->SetPosition(tbVector3(p.x, bottom + height + 0.00075f, p.z) + offset);
    }
}

bool HesmalinBoss::WalkPlayersTo(f32 x) {
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && player->IsInDeathState() && player->IsOnGround()) player->ReturnToIdle(true);
    }
    const bool arrived = PlayerUtil::WalkActivePlayersTo(x);
    if (arrived) PlayerUtil::FaceAllActiveRight();
    return arrived;
}

void HesmalinBoss::WalkPlayerZeroToCamera() {
    gkEnvPlayer* player = FirstActivePlayer();
    tbActor* actor = player ? player->GetActor() : nullptr;
    if (!actor) return;
    const f32 x = actor->GetPosition().x;
    player->ClearScriptedInput();
    if (x < m_camTo.x - 1.6f) {
        player->SetScriptedInput(kButtonRight, true);
    } else if (x > m_camTo.x + 1.6f) {
        player->SetScriptedInput(kButtonLeft, true);
    }
}

void HesmalinBoss::DrawFullScreenFlash(uint32 colour) {
    if (!m_flashDraw || NoFlashes()) return;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 half = view.GetHalfExtentsRef() + tbVector3(1.6f, 1.6f, 0.0f);
    tbShape box;
    box.SetCenter(camera->GetPosition());
    box.SetHalfExtents(tbVector3(half.x, half.y, 0.0f));
    m_flashDraw->SetPosition(tbVector3(0.0f, 0.0f, -10.0f));
    m_flashDraw->AddRect(box, colour, true);
    ++m_flashDrawCount;
}

void HesmalinBoss::BreakArenaFloor() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kHesmalinBossEndingsMaxBreakBlocks] = {};
    const uint32 n = env->FindActorsByType(kHesmalinBossEndingsMaxBreakBlocks, found, kBreakBlockType);
    for (uint32 i = 0; i < n; ++i) {
        auto* block = dynamic_cast<BreakBlock*>(found[i]);
        if (!block) continue;
        block->SetCullMode(tbActor::kCull_OutsideActiveNoFlush);
        block->Hit(Draw(-20.0f, 20.0f), Draw(10.0f, 40.0f), 0.0f);
    }
    tbActor* pieces[kHesmalinBossEndingsMaxGroundPieces] = {};
    const uint32 m = env->FindActorsByType(kHesmalinBossEndingsMaxGroundPieces, pieces, kGroundPieceType);
    for (uint32 i = 0; i < m; ++i) {
        if (tbStateComponent* states = StatesOf(pieces[i])) states->SetState(4);
    }
    EndingShake(10.0f, 0.6f);
}

void HesmalinBoss::MakeSpark(const tbVector3& target) {
    tbEnv* env = GetEnv();
    if (!env) return;
    for (tbActorRef& slot : m_sparks) {
        if (slot.Get()) continue;
        tbVector3 direction;
        tbRandom::UnitCircle(direction);
        auto* spark = new AnimEffect(env, target + direction * kSparkReach, kSparkEffectType, false);
        spark->SetCullMode(tbActor::kCull_Never);
        env->AddActor(spark);
        slot.Set(spark);
        return;
    }
    // Every slot holds a spark in flight: this one is not made.
}

void HesmalinBoss::HomeSparks(const tbVector3& target, f32 dt) {
    for (tbActorRef& slot : m_sparks) {
        tbActor* spark = slot.Get();
        if (!spark) continue;
        if (spark->IsDestroyPending()) {
            slot.Set(nullptr);
            continue;
        }
        const tbVector3 d = target - spark->GetPosition();
        if (d.x * d.x + d.y * d.y + d.z * d.z < kSparkCatch) {
            spark->SetFlag(tbActor::kFlag_DestroyPending);
            slot.Set(nullptr);
            continue;
        }
        tbVector3 unit;
        Vec3Normalize(d, unit);
        spark->SetPosition(spark->GetPosition() + unit * (kSparkSpeed * dt));
    }
}

void HesmalinBoss::RemoveEssences() {
    for (tbActorRef& ref : m_essences) {
        if (tbActor* essence = ref.Get()) essence->SetFlag(tbActor::kFlag_DestroyPending);
        ref.Set(nullptr);
    }
}

void HesmalinBoss::MakeCourtierLanterns() {
    tbEnv* env = GetEnv();
    for (int32 k = 0; k < 3; ++k) {
        if (tbActor* essence = m_essences[k].Get()) essence->SetFlag(tbActor::kFlag_DestroyPending);
        m_essences[k].Set(nullptr);
        tbActor* courtier = GetCrowdMember(k);
        if (!courtier || !env) {
            static bool s_told = false;
            tbLogOnce(s_told,
                      "HesmalinBoss: a courtier of her lanterns is not in the room; that lantern is not made\n");
            continue;
        }
        auto* lantern = new (std::nothrow) DevoveEssence(env, courtier->GetPosition(), courtier, 0);
        if (!lantern) continue;
        lantern->SetMulti(true, k);
        lantern->SetSpeed(kLanternValue);
        lantern->RequestState(DevoveEssence::kState_ReleaseTop);
        env->AddActor(lantern);
        m_essences[k].Set(lantern);
    }
}

void HesmalinBoss::ApplyActorBundle(const char* path, bool keepPalette) {
    if (!m_pAnim) return;
    if (!tbFileReader::IsAvailable(path)) {
        static bool s_told = false;
        tbLogOnce(s_told, "HesmalinBoss: a bundle of her endings is missing; she keeps the one she wears\n");
        return;
    }
    m_pAnim->SetAnimResource(path, keepPalette ? m_pAnim->GetRenderObject().m_palette : nullptr);
    m_usingAltBundle = true;
}

tbVector3 HesmalinBoss::EndingRoomCentre() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        if (const tbGameCamera::Room* room = camera->FindRoomAtPoint(m_windowPos)) return room->m_box.GetCenterRef();
    }
    return m_arenaCentre;
}

// --- The hooks -------------------------------------------------------------------------------------

void HesmalinBoss::OnEnterEnding(int32 state) {
    if (!m_endingStarted) {
        m_endingStarted = true;
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        m_endingCamPos = camera ? camera->GetPosition() : m_arenaCentre;
    }
    if (state == kEnd_KingWords || (state >= kEnd_Lanterns && state <= kEnd_KingHandOver)) {
        EnterKingState(state);
    } else if (state == kEnd_ReaperWords || state >= kEnd_Pause) {
        EnterReaperState(state);
    } else {
        EnterAlchemistState(state);
    }
}

void HesmalinBoss::UpdateEnding(int32 state, f32 dt, f32 t) {
    if (state == kEnd_KingWords || (state >= kEnd_Lanterns && state <= kEnd_KingHandOver)) {
        UpdateKingState(state, dt, t);
    } else if (state == kEnd_ReaperWords || state >= kEnd_Pause) {
        UpdateReaperState(state, dt, t);
    } else {
        UpdateAlchemistState(state, dt, t);
    }
}

void HesmalinBoss::OnExitEnding(int32 left, int32 now) {
    (void)now;
    if (left == kEnd_WhiteFlashes || left == kEnd_Transform || left == kEnd_KingFlashes) {
        if (!NoFlashes())
            ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kHesmalinBossEndingsLightPriority);
    }
}

// --- The reaper's ending ---------------------------------------------------------------------------

void HesmalinBoss::EnterReaperState(int32 state) {
    tbEnv* env = GetEnv();
    gkEnv* screen = GetScreen();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const tbVector3 rc = EndingRoomCentre();
    switch (state) {
        case kEnd_ReaperWords: EnterReaperWords(rc); break;
        case kEnd_RivalArrives: EnterRivalArrives(env, rc); break;
        case kEnd_RivalWords:
            ShowDialogue("Enc_Defeat2_01");
            FaceRight();
            break;
        case kEnd_Lift: EnterReaperLift(env); break;
        case kEnd_SecondWords: ShowDialogue("Enc_Defeat3_01"); break;
        case kEnd_Blow:
            Play("liftBlow", 1);
            EndingClearShakes();
            if (m_sound) m_sound->StopAll(true);
            break;
        case kEnd_FloorFalls: EnterFloorFalls(env, camera); break;
        case kEnd_Descent: EnterReaperDescent(env, screen, camera); break;
        case kEnd_Waiting: EnterReaperWaiting(); break;
        case kEnd_Locket: EnterReaperLocket(camera); break;
        case kEnd_Sparks:
            if (m_locket) m_locket->PlaySequence("locketActivateIntro", 1, 1.0f, true);
            for (tbActorRef& slot : m_sparks) slot.Set(nullptr);
            m_sceneTimer = 0.3f;
            break;
        case kEnd_LocketReturns: EnterLocketReturns(); break;
        case kEnd_Laugh:
            Play("laugh", -1, 1.0f, true);
            if (m_locket) m_locket->SetVisible(false);
            break;
        default: break;
    }
}

// Both endings open on the same defeat words, the players freed from the fight's lock.
void HesmalinBoss::OpenDefeatWords() {
    m_deathFlash.Trigger(false);
    PlayerUtil::SetScriptLockAllActive(false);
    PlayerUtil::SetAllActiveHoldFlag(false);
    PlayerUtil::SetAllActiveCutsceneFlag(true);
    ShowDialogue("Enc_Defeat1_01");
    m_from = GetPosition();
    FaceLeft();
}

void HesmalinBoss::EnterReaperWords(const tbVector3& rc) {
    Play("idle", -1);
    OpenDefeatWords();
    HesmalinBossEndingsStartTween(m_tweenX, kTweenCurve_InOutQuad, 2.5f);
    HesmalinBossEndingsStartTween(m_tweenY, kTweenCurve_InOutQuad, 2.5f);
    m_introFloatDone = false;
    m_goal = tbVector3(rc.x + 4.8f, rc.y + 3.2f, GetPosition().z);
    LiftFallenPlayers(4.8f, 6.4f);
}

void HesmalinBoss::EnterRivalArrives(tbEnv* env, const tbVector3& rc) {
    HesmalinBossEndingsStartTween(m_tweenX, kTweenCurve_InOutQuad, 2.5f);
    HesmalinBossEndingsStartTween(m_tweenY, kTweenCurve_InOutQuad, 2.5f);
    m_introFloatDone = false;
    FaceRight();
    m_from = GetPosition();
    m_goal = tbVector3(rc.x + 0.8f, rc.y + 1.2f, 0.0f);
    m_rival.Set(DarkRirirBoss::SpawnAt(env, tbVector3(rc.x + 11.2f, rc.y + 3.2f, 0.0f), DarkRirirBoss::kMode_Cameo));
}

void HesmalinBoss::EnterReaperLift(tbEnv* env) {
    ApplyActorBundle(kSPBundle, false);
    Play("liftIntro", 1);
    if (auto* rival = dynamic_cast<DarkRirirBoss*>(m_rival.Get())) rival->RequestState(DarkRirirBoss::kState_Collapse);
    m_flameColumnCount = 0;
    PlaySound(kHesmalinBossEndingsSound_Lift, 0.5f);
    PlaySound(kHesmalinBossEndingsSound_Flames);
    for (int32 k = 0; k < kFlameColumnSlots && env; ++k) {
        const tbVector3 at(FlameColumnX(m_arena.GetMin().x, k), m_arena.GetMin().y + 4.8f, 0.0f);
        auto* column = new (std::nothrow) HesmalinFlameColumn(env, nullptr, at);
        if (!column) continue;
        column->SetDelay(FlameColumnDelay(k));
        env->AddActor(column);
        m_flameColumns[m_flameColumnCount++].Set(column);
    }
    EndingShake(3.0f, -1.0f);
}

void HesmalinBoss::EnterFloorFalls(tbEnv* env, tbGameCamera* camera) {
    SetScreenTimeScale(env, 0.3f);
    EndingShake(10.0f, 0.6f);
    PlayerUtil::SetScriptLockAllActive(false);
    m_rivalPos = GetPosition();
    if (tbActor* rival = m_rival.Get()) {
        m_rivalPos = rival->GetPosition();
        rival->SetFlag(tbActor::kFlag_DestroyPending);
    }
    m_rival.Set(nullptr);
    if (m_bossFloor) m_bossFloor->SetCollisionFilter(0, 0);
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->StopMusic();
        gkWorld::GetInstance()->PlayMusic(kRivalMusic);
    }
    const f32 x = m_arena.GetMax().x - 6.4f;
    GigaRirirBoss::CreateOn(env, GetSpawnPoint(), tbVector3(x, m_rivalPos.y, m_rivalPos.z),
                            tbVector3(x, m_arena.GetCenterRef().y - kHesmalinBossEndingsFallDrop, 0.0f), false);
    if (camera) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
    }
    HesmalinBossEndingsStartTween(m_tweenX, kTweenCurve_InOutSine, 2.0f);
    HesmalinBossEndingsStartTween(m_tweenY, kTweenCurve_InOutSine, 2.0f);
    HesmalinBossEndingsStartTween(m_moveTween, kTweenCurve_InOutSine, 4.0f);
    m_camFrom = camera ? camera->GetPosition() : m_endingCamPos;
    m_camTo = m_endingCamPos - tbVector3(0.0f, kHesmalinBossEndingsFallDrop, 0.0f);
    PlaySound(kHesmalinBossEndingsSound_FloorGone);
}

void HesmalinBoss::EnterReaperDescent(tbEnv* env, gkEnv* screen, tbGameCamera* camera) {
    SetScreenTimeScale(env, 1.0f);
    const tbVector3 cam = camera ? camera->GetPosition() : m_endingCamPos;
    const tbVector3 p(m_arena.GetMax().x - 6.4f, cam.y - 1.6f, cam.z);
    PlayerUtil::SetScriptLockAllActive(true);
    if (m_pAnim) m_pAnim->SetVisible(false);
    m_combat.SetMasks(0, 0);
    if (m_state.GetPreviousState() == kLateStartState) {
        tbShape bounds;
        bounds.SetCenter(p);
        bounds.SetHalfExtents(tbVector3(20.0f, 12.0f, 0.0f));
        if (camera) camera->GetBoundsAtPoint(bounds, p, true);
        bounds.SetCenter(bounds.GetCenterRef() - tbVector3(0.0f, kHesmalinBossEndingsLateBoundsDrop, 0.0f));
        if (camera) {
            camera->SetBoundsOverride(bounds);
            camera->SetUseBoundsOverride(true);
        }
        GigaRirirBoss::CreateOn(env, GetSpawnPoint(), p, p, true);
        const tbVector3 c = bounds.GetCenterRef();
        PlayerUtil::SetPositionAllActive(c.x - 6.4f, c.y + 2.0f, c.z, 1.5f, 0);
        if (screen && screen->IsModeChallenge() && gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(true);
    }
    tbActor* found[kHesmalinBossEndingsMaxBreakBlocks] = {};
    const uint32 n = env ? env->FindActorsByType(kHesmalinBossEndingsMaxBreakBlocks, found, kBreakBlockType) : 0;
    for (uint32 i = 0; i < n; ++i) {
        found[i]->SetCullMode(tbActor::kCull_OutsideActiveNoFlush);
        found[i]->SetFlag(tbActor::kFlag_DestroyPending);
    }
}

void HesmalinBoss::EnterReaperWaiting() {
    Play("idle", -1);
    if (m_pAnim) m_pAnim->SetVisible(true);
    const GigaRirirBoss* giant = GigaRirirBoss::GetInstance();
    const tbVector3 c =
        giant ? giant->GetInitialBounds().GetCenterRef() : GetPosition() + tbVector3(12.8f, 28.8f, 0.0f);
    SetPosition(tbVector3(c.x - 12.8f, c.y - 28.8f, GetPosition().z));
    HesmalinBossEndingsStartTween(m_tweenX, kTweenCurve_InOutQuad, 1.75f);
    HesmalinBossEndingsStartTween(m_tweenY, kTweenCurve_InOutQuad, 1.75f);
    m_introFloatDone = false;
    FaceRight();
    m_from = m_goal = GetPosition();
    m_goal += tbVector3(4.0f, -14.8f, 0.0f);
}

void HesmalinBoss::EnterReaperLocket(tbGameCamera* camera) {
    ApplyActorBundle(kSPBundle, false);
    Play("liftIntro", 1);
    if (!m_locket) {
        m_locket = new tbAnimComponent(&passWorld);
        if (tbFileReader::IsAvailable(kLocketBundle)) {
            m_locket->SetAnimResource(kLocketBundle);
        } else {
            static bool s_told = false;
            tbLogOnce(s_told, "HesmalinBoss: no locket bundle; the locket rises unseen\n");
        }
        m_locket->GetRenderObject().m_depthOffset = -1.9f;
        AddComponent(m_locket, true);
    }
    m_locket->PlaySequence("locketTransformed", -1, 1.0f, true);
    m_locket->SetVisible(true);
    tbActor* hero = FirstActiveEntity();
    m_locket->SetPosition(hero ? hero->GetPosition() : GetPosition());
    HesmalinBossEndingsStartTween(m_locketTweenX, kTweenCurve_InOutQuad, 3.5f);
    HesmalinBossEndingsStartTween(m_locketTweenY, kTweenCurve_OutQuad, 3.5f);
    m_locketFrom = m_locket->GetPosition();
    m_locketTo = camera ? camera->GetPosition() : m_locketFrom;
    m_lineTimer = 0.0f;
    FaceRight();
    PlayerUtil::RequestStateAllActive(kPlayerLocket);
    PlaySound(kHesmalinBossEndingsSound_Locket);
}

void HesmalinBoss::EnterLocketReturns() {
    Play("idle", -1);
    if (m_locket) {
        m_locket->PlaySequence("locketActivateOutro", 1, 1.0f, true);
        m_locket->SetVisible(true);
        m_locketFrom = m_locket->GetPosition();
    }
    HesmalinBossEndingsStartTween(m_locketTweenX, kTweenCurve_InQuad, 1.0f);
    HesmalinBossEndingsStartTween(m_locketTweenY, kTweenCurve_OutQuad, 1.0f);
    tbActor* hero = FirstActiveEntity();
    m_locketTo = (hero ? hero->GetPosition() : GetPosition()) + tbVector3(-2.24f, 0.6f, 0.0f);
}

void HesmalinBoss::UpdateReaperState(int32 state, f32 dt, f32 t) {
    tbEnv* env = GetEnv();
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const tbVector3 rc = EndingRoomCentre();
    auto hover = [this]() {
        if (m_introFloatDone) {
            HoverBob(true);
            UpdateIdleFacing();
        } else {
            HoverBob(false);
        }
    };
    switch (state) {
        case kEnd_ReaperWords:
            WalkPlayersTo(rc.x - 12.8f);
            if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->RemoveMaskBits(kFloorBodyCategory);
            HoverBob(false);
            if (!challenge) EndingCameraGlide(dt);
            if (DialogueDone()) m_state.SetState(kEnd_Pause);
            break;
        case kEnd_Pause:
            WalkPlayersTo(rc.x - 12.8f);
            hover();
            if (t > 0.5f) m_state.SetState(kEnd_RivalArrives);
            break;
        case kEnd_RivalArrives: {
            LiftFallenPlayers(4.8f, 6.4f);
            const bool arrived = WalkPlayersTo(rc.x - 12.8f);
            hover();
            if (t > 1.0f && m_introFloatDone && arrived) m_state.SetState(kEnd_RivalWords);
            break;
        }
        case kEnd_RivalWords:
            HoverBob(true);
            if (DialogueTrigger("EFaceLeft")) FaceLeft();
            if (DialogueTrigger("EFaceRight")) FaceRight();
            if (DialogueDone()) m_state.SetState(kEnd_Lift);
            break;
        case kEnd_Lift:
            HoverBob(true);
            HoverBob(true);
            if (m_pAnim && m_pAnim->IsPlaying("liftIntro") && AnimEnded()) Play("lift", -1);
            if (t > 4.0f) m_state.SetState(kEnd_SecondWords);
            break;
        case kEnd_SecondWords:
            for (int32 i = 0; i < 3; ++i) HoverBob(true);
            if (DialogueDone()) m_state.SetState(kEnd_Blow);
            break;
        case kEnd_Blow: UpdateReaperBlow(t); break;
        case kEnd_FloorFalls: UpdateFloorFalls(dt, t, env, camera); break;
        case kEnd_Descent: UpdateReaperDescent(challenge); break;
        case kEnd_Waiting:
            HoverBob(true);
            UpdateIdleFacing();
            break;
        case kEnd_Locket: UpdateReaperLocket(dt); break;
        case kEnd_Sparks: UpdateReaperSparks(dt, t); break;
        case kEnd_LocketReturns: UpdateLocketReturns(dt, t); break;
        case kEnd_Laugh: HoverBob(true); break;
        default: break;
    }
}

void HesmalinBoss::GlideLocket() {
    if (!m_locket) return;
    m_locket->SetPosition(tbVector3(HesmalinBossEndingsLerp(m_locketFrom.x, m_locketTo.x, m_locketTweenX.m_value),
                                    HesmalinBossEndingsLerp(m_locketFrom.y, m_locketTo.y, m_locketTweenY.m_value),
                                    HesmalinBossEndingsLerp(m_locketFrom.z, m_locketTo.z, m_locketTweenY.m_value)));
}

void HesmalinBoss::UpdateReaperBlow(f32 t) {
    HoverBob(true);
    HoverBob(true);
    if (m_state.PassedTime(0.15f)) {
        PlaySound(kHesmalinBossEndingsSound_Blow);
        EndingShake(5.0f, 0.2f);
        for (int32 k = 0; k < m_flameColumnCount; ++k) {
            if (auto* column = dynamic_cast<HesmalinFlameColumn*>(m_flameColumns[k].Get())) {
                column->RequestState(HesmalinFlameColumn::kState_Dissipating);
            }
        }
    }
    if (t > 0.3f) m_state.SetState(kEnd_FloorFalls);
}

void HesmalinBoss::UpdateFloorFalls(f32 dt, f32 t, tbEnv* env, tbGameCamera* camera) {
    if (m_state.PassedTime(0.5f)) {
        PlaySound(kHesmalinBossEndingsSound_Break);
        BreakArenaFloor();
        const int32 count = PlayerUtil::GetPlayerActiveCount();
        for (int32 i = 0; i < count; ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            tbPhysicsCharacterBox2D* body = CharacterOf(player);
            if (!body) continue;
            tbVector3 v = body->GetVelocity();
            v.x = player->GetActor()->ApplyFacing(-1.0f);
            body->SetVelocity(v);
        }
    }
    if (AnimEnded()) Play("laugh", -1, 1.0f, true);
    if (env && t > 1.5f * env->GetTimeScale()) SetScreenTimeScale(env, 1.0f);
    if (t > 0.5f) {
        EndingCameraGlide(dt);
        if (camera) {
            camera->SetFollowTargets(false);
            camera->SetIgnoreBounds(true);
        }
    }
    if (t > 4.75f) m_state.SetState(kEnd_Descent);
}

void HesmalinBoss::UpdateReaperDescent(bool challenge) {
    if (challenge && m_state.PassedTime(2.75f) && gkWorld::Exists()) {
        gkWorld::GetInstance()->ClosePause();
        gkWorld::GetInstance()->SetPauseAllowed(false);
    }
    const GigaRirirBoss* giant = GigaRirirBoss::GetInstance();
    if (giant && giant->GetState() == GigaRirirBoss::kState_Ready) m_state.SetState(kEnd_Waiting);
}

void HesmalinBoss::UpdateReaperLocket(f32 dt) {
    if (m_pAnim && m_pAnim->IsPlaying("liftIntro") && AnimEnded()) Play("lift", -1);
    m_locketTweenX.Update(dt);
    m_locketTweenY.Update(dt);
    GlideLocket();
    // Her next step waits until the giant's words have been closed for half a second.
    if (DialogueManager::GetInstance().IsRunning()) {
        m_lineTimer = 0.0f;
    } else {
        m_lineTimer += dt;
    }
    if (m_lineTimer > 0.5f) m_state.SetState(kEnd_Sparks);
}

void HesmalinBoss::UpdateReaperSparks(f32 dt, f32 t) {
    m_locketTweenX.Update(dt);
    m_locketTweenY.Update(dt);
    GlideLocket();
    if (m_locket && m_locket->IsPlaying("locketActivateIntro") && m_locket->GetLoopsRemaining() == 0) {
        m_locket->PlaySequence("locketActivateIdle", -1, 1.0f, true);
        PlaySound(kHesmalinBossEndingsSound_LocketGlow);
        PlaySound(kHesmalinBossEndingsSound_Rise, 0.5f);
    }
    const tbVector3 at = m_locket ? m_locket->GetPosition() : GetPosition();
    const tbVector3 target(at.x, at.y, -5.0f);
    m_sceneTimer -= dt;
    if (t > 0.2f && m_sceneTimer <= 0.0f) {
        MakeSpark(target);
        f32 low = 0.0f, high = 0.0f;
        SparkInterval(t, &low, &high);
        m_sceneTimer = Draw(low, high);
        EndingShake(5.0f, 0.2f);
        PlaySound(kHesmalinBossEndingsSound_Dive, 0.25f);
    }
    HomeSparks(target, dt);
}

void HesmalinBoss::UpdateLocketReturns(f32 dt, f32 t) {
    HomeSparks(m_locket ? m_locket->GetPosition() : GetPosition(), dt);
    if (m_locket && m_locket->IsPlaying("locketActivateOutro") && m_locket->GetLoopsRemaining() == 0) {
        m_locket->PlaySequence("locketTransformed", -1, 1.0f, true);
    }
    if (t > 0.5f) {
        m_locketTweenX.Update(dt);
        m_locketTweenY.Update(dt);
        GlideLocket();
    }
    HoverBob(true);
    UpdateIdleFacing();
    if (t > 1.5f && m_locketTweenX.IsDone()) m_state.SetState(kEnd_Laugh);
}

// --- The king's ending -----------------------------------------------------------------------------

void HesmalinBoss::EnterKingState(int32 state) {
    tbEnv* env = GetEnv();
    gkEnv* screen = GetScreen();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const tbVector3 rc = EndingRoomCentre();
    switch (state) {
        case kEnd_KingWords:
            OpenDefeatWords();
            m_introFloatDone = false;
            if (screen) {
                screen->CollectKingHearts();
                screen->CollectBounceGems(FirstActivePlayer());
            }
            LiftFallenPlayers(4.8f, 6.4f);
            if (!(screen && screen->IsModeChallenge())) CrowdWalkInAfterDefeat();
            break;
        case kEnd_Lanterns:
            PlaySound(kHesmalinBossEndingsSound_Lanterns);
            Play("energyShotIntro", 1);
            PlayerUtil::SetAllActiveCutsceneFlag(false);
            m_essenceTimer = 0.0f;
            m_shotsLeft = 0;
            HesmalinBossEndingsStartTween(m_tweenX, kTweenCurve_InOutQuad, 1.0f);
            HesmalinBossEndingsStartTween(m_tweenY, kTweenCurve_InOutQuad, 1.5f);
            m_from = GetPosition();
            m_goal.x = rc.x + 9.6f;
            m_goal.y = (camera ? camera->GetPosition().y : m_endingCamPos.y) + 3.2f;
            m_goal.z = GetPosition().z;
            StartCrowdTweens();
            break;
        case kEnd_LanternsGlow:
            StillLanternCourtiers();
            EndingShake(8.0f, 0.41667f);
            PlaySound(kHesmalinBossEndingsSound_LanternsGlow);
            break;
        case kEnd_KingFlashes:
            if (!m_flashDraw) {
                m_flashDraw = new tbShapeDraw(&passWorld, 2, 0);
                AddComponent(m_flashDraw, true);
            }
            m_flashStep = 0.0f;
            PlaySound(kHesmalinBossEndingsSound_KingFlashes);
            break;
        case kEnd_CrownFalls: {
            if (m_flashDraw) {
                RemoveComponent(m_flashDraw);
                delete m_flashDraw;
                m_flashDraw = nullptr;
            }
            HideLanternCourtiers();
            RemoveEssences();
            if (env)
                env->AddActor(new GigaZovaCrown(env, tbVector3(rc.x, camera ? camera->GetPosition().y : rc.y, 0.0f)));
            PlaySound(kHesmalinBossEndingsSound_Crown);
            HesmalinBossEndingsStartTween(m_moveTween, kTweenCurve_Linear, 1.7f);
            m_camFrom = m_camTo = camera ? camera->GetPosition() : m_endingCamPos;
            const tbGameCamera::Room* below =
                camera ? camera->FindRoomAtPoint(m_camFrom - tbVector3(0.0f, kHesmalinBossEndingsCrownRoomDrop, 0.0f))
                       : nullptr;
            if (below) {
                m_arena = below->m_box;
            } else {
                static bool s_told = false;
                tbLogOnce(
                    s_told,
                    "HesmalinBoss: no camera room under the throne room; the view drops by the room below's depth\n");
                m_arena.SetCenter(m_arena.GetCenterRef() - tbVector3(0.0f, kHesmalinBossEndingsCrownRoomDrop, 0.0f));
            }
            m_camTo.y = m_arena.GetCenterRef().y + 1.6f;
            break;
        }
        case kEnd_KingHandOver:
            if (camera) {
                camera->SetFollowTargets(true);
                camera->SetIgnoreBounds(false);
                camera->SetBoundsOverride(m_arena);
                camera->SetUseBoundsOverride(true);
            }
            SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void HesmalinBoss::UpdateKingState(int32 state, f32 dt, f32 t) {
    tbEnv* env = GetEnv();
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const tbVector3 rc = EndingRoomCentre();
    switch (state) {
        case kEnd_KingWords: UpdateKingKingWords(dt, challenge, rc); break;
        case kEnd_Lanterns: UpdateKingLanterns(dt, t, env); break;
        case kEnd_LanternsGlow: UpdateKingLanternsGlow(t); break;
        case kEnd_KingFlashes: UpdateKingKingFlashes(dt, t); break;
        case kEnd_CrownFalls: UpdateKingCrownFalls(dt, t, env, camera); break;
        default: break;
    }
}

void HesmalinBoss::UpdateKingKingWords(f32 dt, const bool challenge, const tbVector3& rc) {
    const bool shattering = m_pAnim && m_pAnim->IsPlaying("jewelShatterIntro");
    if (shattering && m_pAnim) {
        m_tremble.Update(dt);
        const tbVector3 o = m_tremble.GetOffset();
        m_pAnim->SetOffset(m_animBaseOffset + tbVector3(o.x * 0.08f, o.y * 0.08f, 0.0f));
    }
    const bool arrived = WalkPlayersTo(rc.x + 1.6f);
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->RemoveMaskBits(kFloorBodyCategory);
    if (!challenge) EndingCameraGlide(dt);
    UpdateCrowdAfterDefeat();
    if (shattering && DialogueTrigger("recover")) {
        ApplyActorBundle(kRecoverBundle, false);
        Play("laugh", -1);
        if (m_pAnim) m_pAnim->SetOffset(m_animBaseOffset);
        FaceLeft();
        EndingShake(5.0f, 0.3f);
    }
    if (m_pAnim && m_pAnim->IsPlaying("laugh") && DialogueTrigger("recoverDone")) {
        SetBodyBundle(false, false, true);
        Play("idle", -1);
        m_pAnim->SetOffset(m_animBaseOffset);
    }
    HoverBob(true);
    if (DialogueDone() && arrived) {
        SetBodyBundle(false, false, true);
        Play("idle", -1);
        FaceLeft();
        if (m_pAnim) m_pAnim->SetOffset(m_animBaseOffset);
        m_state.SetState(kEnd_Lanterns);
    }
}

void HesmalinBoss::UpdateKingLanterns(f32 dt, f32 t, tbEnv* env) {
    // Three lantern essences leave 1/30 s apart, from the first shot frame on.
    if (m_shotsLeft < 3 && m_pAnim) {
        const bool shotFrame = m_pAnim->HasFrameChanged() && m_pAnim->HasNode("shoot");
        if (m_essenceTimer > 0.0f || shotFrame) {
            m_essenceTimer -= dt;
            if (m_essenceTimer <= 0.0f && env) {
                const int32 n = m_shotsLeft;
                const tbQuaternion q = QuatFromAxisAngle(2.4415927f - 0.75f * f32(n), tbVector3(0.0f, 0.0f, 1.0f));
                const tbVector3 at =
                    GetPosition() + m_pAnim->GetOffset() + tbQuaternion::Rotate(q, tbVector3(0.0f, 4.16f, 0.0f));
                auto* essence = new (std::nothrow) DevoveEssence(env, nullptr, at, nullptr, 0);
                if (essence) {
                    essence->GetStateComponent().ForceState(DevoveEssence::kState_EnergyBall);
                    env->AddActor(essence);
                    m_essences[n].Set(essence);
                }
                if (n == 0) PlaySound(kHesmalinBossEndingsSound_FirstLantern);
                ++m_shotsLeft;
                m_essenceTimer = m_shotsLeft < 3 ? 1.0f / 30.0f : 0.0f;
            }
        }
    }
    EndingGlide(dt);
    if (m_pAnim && m_pAnim->IsPlaying("windowSittingBlow") && m_pAnim->HasFrameChanged() && m_pAnim->HasNode("blown")) {
        PlaySound(kHesmalinBossEndingsSound_Blow);
        tbActor* courtier = GetCrowdMember(0);
        for (int32 k = 0; k < 3; ++k) {
            DevoveEssence* essence = EssenceOf(m_essences[k]);
            if (!essence) continue;
            if (courtier) essence->SetAnchor(courtier->GetPosition() + tbVector3(0.0f, 1.4f, 0.0f));
            essence->Launch(kLanternLaunch[k]);
        }
    }
    if (m_shotsLeft >= 3) {
        GlideLanternCourtiers(dt);
        for (int32 k = 0; k < 3; ++k) {
            DevoveEssence* essence = EssenceOf(m_essences[k]);
            if (!essence || essence->GetState() != DevoveEssence::kState_Impact) continue;
            const f32 x = essence->GetPosition().x;
            StrikeCourtiersNear(x);
            // The king hero beside the contact is knocked away when he stands idle.
            gkEnvPlayer* king = FirstActivePlayer();
            tbActor* kingActor = king ? king->GetActor() : nullptr;
            if (kingActor && king->GetCharacterType() == int32(kPlayerType_Zova) &&
                king->GetPlayerState() == kPlayerIdle && std::fabs(kingActor->GetPosition().x - x) <= kLanternReach) {
                if (tbPhysicsCharacterBox2D* body = CharacterOf(king))
                    body->SetVelocity(tbVector3(-31.0f, 28.0f, 0.0f));
                king->RequestPlayerState(kPlayerHurt);
                if (auto* player = dynamic_cast<Player*>(kingActor)) player->GetFlags().ClearFlags(kKnockedFlag);
            }
            PlaySound(kHesmalinBossEndingsSound_Knocked);
            // The essence lives on by itself.
            m_essences[k].Set(nullptr);
        }
    }
    if (m_state.PassedTime(kPanicStart)) PanicCrowd();
    if (t >= kPanicStart && t <= kPanicEnd) TurnPanickedCrowd();
    if (AnimEnded() && m_pAnim) {
        bool chained = false;
        for (const auto& link : kLanternAnimChain) {
            if (m_pAnim->IsPlaying(link[0])) {
                Play(link[1], 1);
                chained = true;
                break;
            }
        }
        if (!chained && m_pAnim->IsPlaying("windowSittingBlow")) Play("windowSittingBlown", -1);
    }
    if (t > 5.5f) m_state.SetState(kEnd_LanternsGlow);
}

void HesmalinBoss::UpdateKingLanternsGlow(f32 t) {
    if (t < 5.0f) {
        GlowLanternCourtiers(t * 0.75f);
        ControllerLight::SetColorAll(LanternLightColour(t), kHesmalinBossEndingsLightPriority);
    }
    if (m_state.PassedTime(5.0f)) {
        HideLanternCourtiers();
        uint32 colour = ControllerLight::GetDefaultColor();
        gkEnv::GetLevelLightColor(tbGameFlow::GetState(), &colour);
        ControllerLight::SetColorAll(colour, kHesmalinBossEndingsLightPriority);
    }
    if (m_state.PassedTime(1.0f)) {
        EndingShake(5.0f, 0.3f);
        MakeCourtierLanterns();
        ApplyActorBundle(kSPBundle, true);
        Play("liftIntro", 1);
    }
    if (m_pAnim && m_pAnim->IsPlaying("liftIntro") && AnimEnded()) Play("lift", -1);
    if (t >= 1.0f) HoverBob(true);
    if (t > 7.0f) m_state.SetState(kEnd_KingFlashes);
}

void HesmalinBoss::UpdateKingKingFlashes(f32 dt, f32 t) {
    if (m_flashStep > 0.0f) {
        m_flashStep -= dt;
        if (!NoFlashes()) {
            DrawFullScreenFlash(kWhite);
            ControllerLight::SetColorAll(kWhite, kHesmalinBossEndingsLightPriority);
        }
    } else {
        ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kHesmalinBossEndingsLightPriority);
    }
    HoverBob(true);
    if (m_state.PassedTime(0.5f)) EndingShake(8.0f, 4.0f);
    if (m_state.PassedTime(1.8f)) m_flashStep = 0.2f;
    if (m_state.PassedTime(2.3f)) m_flashStep = 0.4f;
    if (m_state.PassedTime(3.5f)) {
        m_flashStep = 0.8f;
        PlaySound(kHesmalinBossEndingsSound_Return);
        EndingShake(12.0f, 2.0f);
        SetBodyBundle(false, false, true);
        Play("idle", -1);
    }
    if (t >= 4.3f) m_state.SetState(kEnd_CrownFalls);
}

void HesmalinBoss::UpdateKingCrownFalls(f32 dt, f32 t, tbEnv* env, tbGameCamera* camera) {
    if (m_state.PassedTime(1.0f)) {
        ApplyActorBundle(kSPBundle, false);
        Play("laugh", -1);
        PlaySound(kHesmalinBossEndingsSound_Laugh);
    }
    ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kHesmalinBossEndingsLightPriority);
    HoverBob(true);
    if (m_state.PassedTime(2.65f)) {
        PlaySound(kHesmalinBossEndingsSound_Break);
        BreakArenaFloor();
    }
    if (env && t > 1.5f * env->GetTimeScale()) SetScreenTimeScale(env, 1.0f);
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbPhysicsCharacterBox2D* body = CharacterOf(player);
        if (!body || player->GetPlayerState() != kPlayerAir) continue;
        tbVector3 v = body->GetVelocity();
        if (v.y > -10.0f) {
            v.y = -10.0f;
            body->SetVelocity(v);
        }
    }
    if (t > 2.65f) {
        EndingCameraGlide(dt);
        if (camera) {
            camera->SetFollowTargets(false);
            camera->SetIgnoreBounds(true);
        }
        if (m_moveTween.IsDone()) m_state.SetState(kEnd_KingHandOver);
    }
}

// --- The alchemist's ending ------------------------------------------------------------------------

namespace {

constexpr uint32 kBottleLightA = 0xFFC91B7Eu, kBottleLightB = 0xFF3B1222u, kHandOverLight = 0xFF007800u;
constexpr int32 kSound_FlashToggle = 409;

tbVector3 InFront(tbActor* actor, f32 ahead, f32 up) {
    return actor->GetPosition() + tbVector3(actor->ApplyFacing(ahead), up, 0.0f);
}

tbActorComponent* MoverOf(const tbActorRef& ref) {
    return ref.Get() ? ref.Get()->FindComponent<tbActorComponent>() : nullptr;
}

void SetLightningFlash(bool on) {
    if (LightningArea* area = LightningArea::HasAreaList() ? LightningArea::GetFirst() : nullptr) area->SetFlash(on);
}

void TellNoAlchemistActor() {
    static bool s_told = false;
    tbLogOnce(s_told,
              "HesmalinBoss: no alchemist boss actor stands in the arena; his stage and final phase are skipped\n");
}

}  // namespace

void HesmalinBoss::EnterAlchemistState(int32 state) {
    tbEnv* env = GetEnv();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    gkEnvPlayer* hero = FirstActivePlayer();
    tbActor* heroActor = hero ? hero->GetActor() : nullptr;
    tbShape view;
    if (camera) camera->GetViewBounds(view);
    const tbVector3 cam = camera ? camera->GetPosition() : m_endingCamPos;
    const f32 viewW = view.GetSize().x, viewH = view.GetSize().y;
    switch (state) {
        case kEnd_EssenceOut: EnterAlchemistEssenceOut(env); break;
        case kEnd_ToWindow:
            m_from = GetPosition();
            m_goal = m_windowPos + tbVector3(-0.1f, -2.4f, 0.0f);
            HesmalinBossEndingsStartTween(m_tweenX, kTweenCurve_InOutQuad, 2.0f);
            HesmalinBossEndingsStartTween(m_tweenY, kTweenCurve_InOutQuad, 2.0f);
            HesmalinBossEndingsStartTween(m_moveTween, kTweenCurve_OutQuad, 3.0f);
            m_camFrom = m_camTo;
            m_camTo.y = m_arena.GetCenterRef().y;
            break;
        case kEnd_Essences:
            PlayerUtil::PlayAnimAllActive("presentItem", -1, 1.0f, 0);
            m_essenceCount = 1;
            if (DevoveEssence* own = EssenceOf(m_essences[0])) own->SetAnchor(own->GetPosition());
            break;
        case kEnd_Serum: EnterAlchemistSerum(env, heroActor); break;
        case kEnd_FenmokArrives: EnterAlchemistFenmokArrives(env, cam, viewW, viewH); break;
        case kEnd_CompanionArrives: EnterAlchemistCompanionArrives(env, cam, viewW, viewH); break;
        case kEnd_Rise: EnterAlchemistRise(heroActor); break;
        case kEnd_WhiteFlashes: EnterAlchemistWhiteFlashes(); break;
        case kEnd_Transform: EnterAlchemistTransform(heroActor); break;
        case kEnd_AlchemistHandOver: EnterAlchemistAlchemistHandOver(env); break;
        case kEnd_GiantAlchemist:
            GigaHesmalinGround::CreateRow(true, true);
            GigaDevoveBoss::CreateOn(env, tbVector3(m_arena.GetMax().x - 6.4f, cam.y - 3.2f, cam.z), true, 0.0f);
            break;
        default: break;
    }
}

void HesmalinBoss::EnterAlchemistEssenceOut(tbEnv* env) {
    Play("jewelShatterIdle", -1);
    EndingShake(18.0f, 1.0f);
    EndingShake(2.0f, 5.0f);
    SetLightningFlash(true);
    for (const char* layer : {"stainedGlass", "stainedGlassCrack1", "stainedGlassCrack2", "stainedGlassCrack3"}) {
        SetLayerShown(layer, false);
    }
    const tbVector3 p = GetPosition();
    AddComponent(SparkleEffect::MakeShortGlitter(env, p), true);
    if (env) {
        auto* own = new DevoveEssence(env, nullptr, p, nullptr, kTypeKey);
        own->GetStateComponent().ForceState(DevoveEssence::kState_Rise);
        env->AddActor(own);
        m_essences[0].Set(own);
    }
}

void HesmalinBoss::EnterAlchemistSerum(tbEnv* env, tbActor* heroActor) {
    EndingClearShakes();
    EndingShake(20.0f, 0.4f);
    if (m_sound) m_sound->StopAll(true);
    PlaySound(kHesmalinBossEndingsSound_Release);
    PlaySound(kHesmalinBossEndingsSound_Serum);
    PlaySound(kHesmalinBossEndingsSound_SerumDone);
    DevoveEssence* own = EssenceOf(m_essences[0]);
    const tbVector3 at = own ? own->GetPosition() : GetPosition();
    AddComponent(SparkleEffect::MakeGlitter(env, at), true);
    SetLightningFlash(false);
    ControllerLight::RestoreDefaultColor();
    PlayerUtil::FaceAllActiveTowardX(m_arena.GetCenterRef().x);
    PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::PlayAnimAllActive("presentItem", -1, 1.0f, 0);
    for (int32 i = 1; i < kEssenceSlots; ++i) {
        if (DevoveEssence* e = EssenceOf(m_essences[i])) {
            if (e->GetAnim()) e->GetAnim()->SetVisible(false);
        }
    }
    if (own) {
        if (heroActor) own->SetAnchor(InFront(heroActor, kHeldEssenceAhead, kHeldEssenceUp));
        own->GetStateComponent().ForceState(DevoveEssence::kState_Return);
        own->SetSerum(false);
    }
    for (const char* layer : kSpaceLayers) SetLayerShown(layer, false);
}

void HesmalinBoss::EnterAlchemistFenmokArrives(tbEnv* env, const tbVector3& cam, const f32 viewW, const f32 viewH) {
    ShowDialogue("Enc_Reunion1_01");
    m_actorHomePos = tbVector3(cam.x - 0.8f * viewW, cam.y - 0.5f * viewH + 2.32f, GetPosition().z);
    const char* bundle = BodySwap::GetVariantPath(kFenmokBodySwapEntry, 0);
    if (bundle && tbFileReader::IsAvailable(bundle)) {
        tbActorComponent* fenmok = ObjectUtil::SpawnSimpleActor(env, m_actorHomePos, bundle);
        tbActor* actor = static_cast<tbActor*>(fenmok->GetOwner());
        fenmok->MoveTo(cam.x - 0.35f * viewW, m_actorHomePos.y, m_actorHomePos.z);
        fenmok->PlayAnim("run", -1, 1.0f);
        auto* flash = new LightningFlashComponent(actor);
        flash->SetTargets(actor, actor->FindComponent<tbAnimComponent>());
        actor->AddComponent(flash, true);
        m_doderUvedirActor.Set(actor);
        m_actorRunning = true;
    } else {
        static bool s_told = false;
        tbLogOnce(s_told, "HesmalinBoss: no fenmok ruzeze bundle; he stays away from her ending\n");
    }
}

void HesmalinBoss::EnterAlchemistCompanionArrives(tbEnv* env, const tbVector3& cam, const f32 viewW, const f32 viewH) {
    ShowDialogue("Enc_Reunion1_02");
    const tbVector3 home(cam.x - 0.8f * viewW, cam.y - 0.5f * viewH + 2.32f, GetPosition().z);
    if (tbFileReader::IsAvailable(kCompanionBundle)) {
        tbActorComponent* companion = ObjectUtil::SpawnSimpleActor(env, home, kCompanionBundle);
        tbActor* actor = static_cast<tbActor*>(companion->GetOwner());
        g_companionActor.Set(actor);
        auto* flash = new LightningFlashComponent(actor);
        flash->SetTargets(actor, actor->FindComponent<tbAnimComponent>());
        actor->AddComponent(flash, true);
        companion->MoveTo(cam.x - 0.25f * viewW, home.y, home.z);
        companion->PlayAnim("walk", -1, 1.0f);
        m_vudiActor.Set(actor);
    } else {
        static bool s_told = false;
        tbLogOnce(s_told, "HesmalinBoss: no companion bundle; the alchemist's companion stays away\n");
    }
}

void HesmalinBoss::EnterAlchemistRise(tbActor* heroActor) {
    ShowDialogue("Enc_Reunion1Start_01");
    HesmalinBossEndingsStartTween(m_moveTween, kTweenCurve_InOutQuad, 3.0f);
    PlayerUtil::PlayAnimAllActive("presentItem", -1, 1.0f, 0);
    m_camFrom = m_camTo;
    m_camTo.y -= 1.6f;
    m_from = heroActor ? heroActor->GetPosition() : GetPosition();
    m_goal = m_from + tbVector3(0.0f, 2.40075f, 0.0f);
    m_essenceCount = 0;
    m_sceneTimer = 1.5f;
    m_lineTimer = 0.0f;
    PlaySound(kHesmalinBossEndingsSound_Flashes);
    PlaySound(kHesmalinBossEndingsSound_Rise);
}

void HesmalinBoss::EnterAlchemistWhiteFlashes() {
    if (!m_actorRunning) PlaySound(kHesmalinBossEndingsSound_Run);
    ShowDialogue("Enc_Reunion2Start_01");
    if (tbActorComponent* fenmok = MoverOf(m_doderUvedirActor)) {
        fenmok->MoveTo(m_actorHomePos.x, m_actorHomePos.y, m_actorHomePos.z);
        fenmok->PlayAnim("run", -1, 1.0f);
    }
    m_actorRunning = true;
    m_lineTimer = 0.0f;
    m_flashOn = true;
    m_flashStep = 0.025f;
    m_flashCount = 0;
    m_flashTimer = 0.025f;
    if (!m_flashDraw) {
        m_flashDraw = new tbShapeDraw(&passWorld, 2, 0);
        AddComponent(m_flashDraw, true);
    }
}

void HesmalinBoss::EnterAlchemistTransform(tbActor* heroActor) {
    m_flashStep = m_flashTimer = 0.025f;
    m_flashOn = true;
    m_flashCount = 0;
    EndingShake(15.0f, 0.8f);
    EndingShake(8.0f, 0.4f);
    HesmalinBossEndingsStartTween(m_moveTween, kTweenCurve_InOutQuad, 1.0f);
    m_camFrom = m_camTo;
    m_camTo.y -= 2.44f;
    if (m_sound) m_sound->StopAll(true);
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    m_from = heroActor ? heroActor->GetPosition() : GetPosition();
    m_goal = m_from - tbVector3(0.0f, 2.44f, 0.0f);
    PlaySound(kHesmalinBossEndingsSound_Return);
    if (tbActorComponent* companion = MoverOf(m_vudiActor)) companion->PlayAnim("surprised", -1, 1.0f);
    m_swapTime = 0.05f;
    for (int32 i = 0; i < kEssenceSlots; ++i) {
        DevoveEssence* e = EssenceOf(m_essences[i]);
        if (!e) continue;
        if (heroActor) e->SetAnchor(heroActor->GetPosition());
        e->SetLeader(EssenceOf(m_essences[0]));
        e->GetStateComponent().ForceState(DevoveEssence::kState_ClosingOrbit);
        e->SetSlot(i);
        if (e->GetAnim()) e->GetAnim()->SetVisible(true);
    }
}

void HesmalinBoss::EnterAlchemistAlchemistHandOver(tbEnv* env) {
    for (const char* layer : {"PF", "PF_BG", "darkness"}) SetLayerShown(layer, false);
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    ControllerLight::SetColorAll(kHandOverLight, kHesmalinBossEndingsLightPriority);
    if (m_state.GetPreviousState() == kEnd_Transform) SetLightningFlash(false);
    RemoveEssences();
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        player->PlayAnim("idle", -1, 1.0f, 0);
        // Held: the pit's floor goes next, and the players must not fall through it.
        player->SetSceneHold(true);
        player->SetInputEnabled(false);
        if (tbPhysicsComponentBox2D* body = player->GetBody()) body->RemoveMaskBits(kFloorBodyCategory);
    }
    ControllerLight::RestoreDefaultColor();
    // Nothing may read the main anim once it is gone: the combat core and the
    // lightning flash let go of it first.
    if (m_pAnim) {
        m_combat.SetAnimation(nullptr);
        m_lightningFlash.SetTargets(this, nullptr);
        RemoveComponent(m_pAnim);
        delete m_pAnim;
        m_pAnim = nullptr;
    }
    RemoveComponent(&m_combat);
    for (tbActorRef* ref : {&m_doderUvedirActor, &m_vudiActor}) {
        if (tbActor* actor = ref->Get()) actor->SetFlag(kFlag_DestroyPending);
        ref->Set(nullptr);
    }
    tbLevel* level = env ? env->GetLevel() : nullptr;
    const int32 pit = level ? level->FindLayerIndex("death_pit") : -1;
    if (pit < 0) {
        static bool s_told = false;
        tbLogOnce(s_told, "HesmalinBoss: the level has no \"death_pit\" layer; its bodies are left as they are\n");
    } else {
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(pit);
        const uint32 n = level->GetLayerBodyCount(pit);
        for (uint32 i = 0; bodies && i < n; ++i) {
            if (bodies[i]) bodies[i]->SetCollisionFilter(0, 0);
        }
    }
    const f32 bossValue = BossValueOf(GetSpawnPoint());
    if (bossValue >= kBossValue_GiantAlchemist) {
        m_state.SetState(kEnd_GiantAlchemist);
    } else {
        if (m_state.GetPreviousState() != kEnd_Transform) {
            // A late start with a value between 2.0 and 3.0 makes no alchemist actor.
            if (RidizoZedoveBoss* alchemist = GetAlchemistActor()) {
                alchemist->StartFinalPhase(bossValue >= kBossValue_StartLate);
            } else {
                TellNoAlchemistActor();
            }
        }
        WriteBossValue(kBossValue_StartLate);
    }
}

void HesmalinBoss::UpdateAlchemistState(int32 state, f32 dt, f32 t) {
    tbEnv* env = GetEnv();
    gkEnvPlayer* hero = FirstActivePlayer();
    tbActor* heroActor = hero ? hero->GetActor() : nullptr;
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const bool lastLineShown =
        m_dialogueOpen && dialogue.IsRunning() && dialogue.IsOnLastLine() && dialogue.IsLineRevealed();
    switch (state) {
        case kEnd_EssenceOut:
            if (t > kEssenceOutTime) m_state.SetState(kEnd_ToWindow);
            break;
        case kEnd_ToWindow: UpdateAlchemistToWindow(dt, t, env, hero, heroActor); break;
        case kEnd_Essences: UpdateAlchemistEssences(t, env, heroActor); break;
        case kEnd_Serum:
            WalkPlayerZeroToCamera();
            if (t > kSerumTime) {
                if (hero) hero->ClearScriptedInput();
                m_state.SetState(kEnd_FenmokArrives);
            }
            break;
        case kEnd_FenmokArrives: UpdateAlchemistFenmokArrives(); break;
        case kEnd_CompanionArrives: UpdateAlchemistCompanionArrives(); break;
        case kEnd_Rise: UpdateAlchemistRise(dt, hero, heroActor, lastLineShown); break;
        case kEnd_WhiteFlashes: UpdateAlchemistWhiteFlashes(dt, t, hero, heroActor, lastLineShown); break;
        case kEnd_Transform: UpdateAlchemistTransform(dt, t, env, hero, heroActor); break;
        default: break;
    }
}

void HesmalinBoss::UpdateAlchemistFenmokArrives() {
    if (tbActorComponent* fenmok = MoverOf(m_doderUvedirActor)) {
        if (fenmok->IsStopped()) {
            fenmok->PlayAnim("idle", -1, 1.0f);
            m_actorRunning = false;
        }
    }
    if (DialogueDone()) m_state.SetState(kEnd_CompanionArrives);
}

void HesmalinBoss::UpdateAlchemistRise(f32 dt, gkEnvPlayer* hero, tbActor* heroActor, bool lastLineShown) {
    EndingCameraGlide(dt);
    StepAlchemistRise(dt, hero, heroActor);
    if (lastLineShown) {
        m_lineTimer += dt;
        if (m_lineTimer > kRiseRunHomeDelay) RunFenmokHome();
        if (m_lineTimer > kRiseLineHold) DialogueManager::GetInstance().CloseNow();
    }
    if (!DialogueDone()) return;
    RunFenmokHome();
    if (!m_moveTween.IsDone()) return;
    if (heroActor) heroActor->SetPosition(m_goal);
    m_state.SetState(kEnd_WhiteFlashes);
}

void HesmalinBoss::UpdateAlchemistWhiteFlashes(f32 dt, f32 t, gkEnvPlayer* hero, tbActor* heroActor,
                                               bool lastLineShown) {
    StepAlchemistRise(dt, hero, heroActor);
    if (lastLineShown) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
        if (m_flashOn) DrawFullScreenFlash(kWhite);
        StepEndingFlash(dt, true);
        m_lineTimer += dt;
        if (m_lineTimer > kFlashesLineHold) DialogueManager::GetInstance().CloseNow();
    }
    if (DialogueDone() && t > kFlashesMinTime) {
        if (heroActor) heroActor->SetPosition(m_goal);
        m_state.SetState(kEnd_Transform);
    }
}

void HesmalinBoss::RunFenmokHome() {
    tbActorComponent* fenmok = MoverOf(m_doderUvedirActor);
    if (!fenmok) return;
    if (!m_actorRunning) PlaySound(kHesmalinBossEndingsSound_Run);
    m_actorRunning = true;
    fenmok->MoveTo(m_actorHomePos.x, m_actorHomePos.y, m_actorHomePos.z);
    fenmok->PlayAnim("run", -1, 1.0f);
}

void HesmalinBoss::StepAlchemistRise(f32 dt, gkEnvPlayer* hero, tbActor* heroActor) {
    if (!heroActor) return;
    hero->RequestPlayerState(kPlayerHeldPose);
    tbVector3 p = m_from + (m_goal - m_from) * m_moveTween.m_value;
    p += tbVector3(tbRandom::Range(-kRiseTremble, kRiseTremble), tbRandom::Range(-kRiseTremble, kRiseTremble), 0.0f);
    heroActor->SetPosition(p);
    hero->PlayAnim("presentItem", -1, 1.0f, 0);
    if (DevoveEssence* own = EssenceOf(m_essences[0])) {
        own->SetAnchor(InFront(heroActor, kHeldEssenceAhead, kHeldEssenceUp));
    }
    m_sceneTimer -= dt;
    if (m_sceneTimer > 0.0f) return;
    // One of the other essences leaves the one she holds up at a time.
    const int32 pick = 1 + int32(tbRandom::Next() % uint32(kEssenceSlots - 1));
    DevoveEssence* e = EssenceOf(m_essences[pick]);
    if (e) {
        e->SetScatter(true);
        e->GetStateComponent().ForceState(DevoveEssence::kState_Scatter);
        if (DevoveEssence* own = EssenceOf(m_essences[0])) e->SetPosition(own->GetPosition());
    }
    m_sceneTimer = Draw(kScatterGapMin, kScatterGapMax);
    EndingShake(kScatterShake, kScatterShakeTime);
    PlaySound(kHesmalinBossEndingsSound_Dive, kScatterVolume);
}

void HesmalinBoss::UpdateAlchemistTransform(f32 dt, f32 t, tbEnv* env, gkEnvPlayer* hero, tbActor* heroActor) {
    const int32 green = 40 + 5 * (m_state.GetUpdateCount() % 18);
    ControllerLight::SetColorAll(0xFF000000u | (uint32(green) << 8), kHesmalinBossEndingsLightPriority);
    EndingCameraGlide(dt);
    if (heroActor) heroActor->SetPosition(m_from + (m_goal - m_from) * m_moveTween.m_value);
    if (m_state.PassedTime(1.0f)) {
        if (tbActorComponent* companion = MoverOf(m_vudiActor)) {
            const tbVector3 cam = env && env->GetGameCamera() ? env->GetGameCamera()->GetPosition() : GetPosition();
            companion->SetSpeed(13.5f);
            companion->MoveTo(cam.x, m_vudiActor.Get()->GetPosition().y, m_vudiActor.Get()->GetPosition().z);
            companion->PlayAnim("walk", -1, 1.5f);
        }
    }
    // One rectangle an update: the flash, or the black between 1.5 and 1.9 s.
    if (m_flashOn || (t > 1.5f && t < 1.9f)) DrawFullScreenFlash(t <= 1.5f ? kWhite : kBlack);
    StepEndingFlash(dt, false);
    if (t < 1.0f && heroActor) {
        for (tbActorRef& ref : m_essences) {
            if (DevoveEssence* e = EssenceOf(ref)) e->SetAnchor(heroActor->GetPosition());
        }
    }
    if (hero) {
        if (m_moveTween.IsDone()) {
            hero->RequestPlayerState(kPlayerIdle);
            hero->PlayAnim("idle", -1, 1.0f, 0);
        } else {
            hero->PlayAnim("presentItem", -1, 1.0f, 0);
        }
    }
    if (m_state.PassedTime(1.9f)) {
        m_flashStep = m_flashTimer = 0.025f;
        m_flashOn = true;
        m_flashCount = 0;
    }
    if (m_state.PassedTime(1.1f)) EndingShake(8.0f, 0.2f);
    if (m_state.PassedTime(1.5f)) {
        PlaySound(kHesmalinBossEndingsSound_Flash);
        EndingShake(14.0f, 0.3f);
        SetLightningFlash(true);
        RemoveEssences();
    }
    if (t > 1.5f) SwapHeroForAlchemist(dt, t, env, heroActor);
    if (m_state.PassedTime(2.3f)) {
        PlaySound(kHesmalinBossEndingsSound_Return);
        if (RidizoZedoveBoss* alchemist = GetAlchemistActor()) {
            alchemist->StartFinalPhase(BossValueOf(GetSpawnPoint()) >= kBossValue_StartLate);
            if (tbAnimComponent* anim = alchemist->GetMainAnim()) anim->SetVisible(false);
        }
        auto* heroPlayer = dynamic_cast<Player*>(heroActor);
        if (tbAnimComponent* heroAnim = heroPlayer ? heroPlayer->GetAnim() : nullptr) heroAnim->SetVisible(true);
        SetLightningFlash(false);
    }
    if (t > 2.9f) m_state.SetState(kEnd_AlchemistHandOver);
}

// The hero and the alchemist's own figure swap places: they alternate every 0.05 s, then the
// alchemist stands alone until his finale starts.
void HesmalinBoss::SwapHeroForAlchemist(f32 dt, f32 t, tbEnv* env, tbActor* heroActor) {
    RidizoZedoveBoss* alchemist = GetAlchemistActor();
    tbAnimComponent* alchemistAnim = alchemist ? alchemist->GetMainAnim() : nullptr;
    auto* heroPlayer = dynamic_cast<Player*>(heroActor);
    tbAnimComponent* heroAnim = heroPlayer ? heroPlayer->GetAnim() : nullptr;
    if (!alchemist && t < 2.3f) TellNoAlchemistActor();
    if (t < 2.0f) {
        m_swapTime -= dt;
        if (m_swapTime <= 0.0f) {
            m_swapTime = 0.05f;
            if (alchemistAnim && heroAnim) alchemistAnim->SetVisible(heroAnim->IsVisible());
            if (heroAnim) heroAnim->SetVisible(!heroAnim->IsVisible());
        }
    } else if (t < 2.3f) {
        if (alchemistAnim) alchemistAnim->SetVisible(true);
        if (heroAnim) heroAnim->SetVisible(false);
    } else if (heroAnim) {
        heroAnim->SetVisible(true);
    }
    if (alchemist) {
        if (t < 2.3f && heroActor) alchemist->SetPosition(heroActor->GetPosition());
        if (DevoveBlockManager* blocks = alchemist->GetBlockManager()) blocks->SetBlocksVisible(true);
        alchemist->ShowStage(true);
    }
    tbActor* pieces[kHesmalinBossEndingsMaxRemovedPieces] = {};
    const uint32 n = env ? env->FindActorsByType(kHesmalinBossEndingsMaxRemovedPieces, pieces, kGroundPieceType) : 0;
    for (uint32 i = 0; i < n; ++i) pieces[i]->SetFlag(kFlag_DestroyPending);
    if (tbActor* companion = m_vudiActor.Get()) {
        companion->SetFlag(kFlag_DestroyPending);
        m_vudiActor.Set(nullptr);
    }
}

// The flashes toggle on a step that lengthens every second toggle, so they slow as they fade out.
void HesmalinBoss::StepEndingFlash(f32 dt, bool sound) {
    if (m_flashTimer > 0.0f) {
        m_flashTimer -= dt;
        return;
    }
    if (sound && m_flashCount == 0) PlaySound(kSound_FlashToggle);
    ++m_flashCount;
    if (m_flashCount % 2 == 0) m_flashStep *= 1.5f;
    m_flashTimer = m_flashStep;
    if (m_flashCount < 8) m_flashOn = !m_flashOn;
}

void HesmalinBoss::UpdateAlchemistToWindow(f32 dt, f32 t, tbEnv* env, gkEnvPlayer* hero, tbActor* heroActor) {
    EndingGlide(dt);
    if (m_tweenY.IsDone() && m_pAnim && !m_pAnim->IsPlaying("windowSitting")) {
        Play("windowSitting", -1);
        FaceRight();
    }
    EndingCameraGlide(dt);
    WalkPlayerZeroToCamera();
    if (heroActor && std::fabs(heroActor->GetPosition().x - m_camTo.x) <= 1.6f) {
        if (!m_presentedEssence.Get() && env) {
            auto* bottle = new DevoveEssence(env, nullptr, InFront(heroActor, 0.8f, 3.2f), nullptr, 0);
            bottle->GetStateComponent().ForceState(DevoveEssence::kState_BottleHover);
            env->AddActor(bottle);
            m_presentedEssence.Set(bottle);
            hero->PlayAnim("presentItem", -1, 1.0f, 0);
            hero->ClearScriptedInput();
        }
        if (t > 3.5f) {
            hero->PlayAnim("presentItem", -1, 1.0f, 0);
            hero->ClearScriptedInput();
            m_state.SetState(kEnd_Essences);
        }
    }
}

void HesmalinBoss::UpdateAlchemistEssences(f32 t, tbEnv* env, tbActor* heroActor) {
    const uint32 light = (m_state.GetUpdateCount() % 20) < 10 ? kBottleLightA : kBottleLightB;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (tbController* pad = player ? player->GetController() : nullptr) pad->SetLightColor(light);
    }
    if (m_state.PassedTime(0.75f)) {
        EndingShake(30.0f, 0.4f);
        if (tbActor* bottle = m_presentedEssence.Get()) {
            const tbVector3 at = bottle->GetPosition();
            DebrisEffect::SpawnBurst(env, at - tbVector3(1.0f, 0.0f, 0.0f));
            DebrisEffect::SpawnBurst(env, at + tbVector3(1.0f, 0.0f, 0.0f));
            bottle->SetFlag(kFlag_DestroyPending);
        }
        PlaySound(kHesmalinBossEndingsSound_Burst);
        PlaySound(kHesmalinBossEndingsSound_Bottle2);
        PlaySound(kHesmalinBossEndingsSound_Bottle);
        m_presentedEssence.Set(nullptr);
    }
    if (m_essenceCount < kEssenceSlots && m_state.PassedTime(0.5f * f32(m_essenceCount) + 0.45f) && heroActor && env) {
        const int32 n = m_essenceCount;
        auto* e = new DevoveEssence(env, nullptr, InFront(heroActor, 0.8f, 2.56f), nullptr, KnightEssenceType(n));
        e->GetStateComponent().ForceState(DevoveEssence::kState_WideRise);
        m_essences[n].Set(e);
        e->SetLeader(EssenceOf(m_essences[1]));
        e->SetSlot(KnightOrbitSlot(n));
        if (DevoveEssence* own = EssenceOf(m_essences[0])) e->SetAnchor(own->GetPosition());
        env->AddActor(e);
        ++m_essenceCount;
    }
    if (m_state.PassedTime(5.95f) || m_state.PassedTime(6.95f)) {
        PlaySound(kHesmalinBossEndingsSound_Release);
        EndingShake(18.0f, 0.4f);
        BurstSparklers();
    }
    if (m_state.PassedTime(7.7f)) {
        PlaySound(kHesmalinBossEndingsSound_Glow);
        PlaySound(kHesmalinBossEndingsSound_Transform);
    }
    if (m_state.PassedTime(8.95f)) EndingClearShakes();
    if (t > 9.15f) m_state.SetState(kEnd_Serum);
}

void HesmalinBoss::UpdateAlchemistCompanionArrives() {
    bool both = true;
    for (const tbActorRef* ref : {&m_doderUvedirActor, &m_vudiActor}) {
        tbActorComponent* mover = MoverOf(*ref);
        if (!mover) continue;
        if (mover->IsStopped()) {
            mover->PlayAnim("idle", -1, 1.0f);
        } else {
            both = false;
        }
    }
    m_actorRunning = false;
    if (both && DialogueDone()) m_state.SetState(kEnd_Rise);
}
