#include "player/Player.h"

#include <cmath>
#include <string>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/NumberEffect.h"
#include "effects/ScreenWrapEffect.h"
#include "framework/ControllerLight.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvHud.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/ScreenWrapArea.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/CrushDetector.h"
#include "player/JoltSource.h"
#include "player/OffscreenIcon.h"
#include "player/OxygenBubbleComponent.h"
#include "player/PhasedAttacker.h"
#include "player/PlayerCompanion.h"
#include "player/PlayerRules.h"
#include "player/PlayerStateTable.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"

namespace {

/// The reaction state scenes ask of every hero as they take control; a hero with none of his
/// own stays in it, so the event flag takes him out again.
constexpr int32 kSceneReactionState = 120;
// Session modifier flags the player base reads.
constexpr int32 kFlag_NoOxygen = 81;
constexpr int32 kFlag_IceEverywhere = 96;
constexpr int32 kFlag_KeepScriptFlag = 107;
constexpr int32 kFlag_HardMode = 73;
constexpr int32 kFlag_StrongHurt = 173;
constexpr int32 kFlag_HiddenSprite = 174;
constexpr int32 kPlayerFlag_DoubleSize = 185;
constexpr int32 kFlag_GiantSize = 186;
constexpr int32 kPlayerFlag_DemoMode = 233;
// Items a hero holds up instead of presenting, and items whose presenting restarts a running pose.
constexpr int32 kPlayerItem_HeldUpFirst = 141, kPlayerItem_HeldUpSecond = 142;
constexpr int32 kPlayerItem_ForcedFirst = 203, kPlayerItem_ForcedLast = 205;

/// The contact bits a script clears when it takes a player over.
constexpr uint32 kContactFlags = 0x470u;
/// A ladder's category, added back to the body's mask when the regrab delay ends.
constexpr uint32 kLadderCategory = kPhysCategory_Ladder;
/// Set on the condition word every frame on a ladder.
constexpr uint32 kCondition_OnLadder = 256u;
constexpr uint64 kCollisionFlag_HeldLeft = 0x8000ull;
constexpr uint64 kCollisionFlag_HeldRight = 0x10000ull;
constexpr uint32 kScriptedHitFlag = 0x8u;
constexpr uint32 kBattleHitFlag = 0x400u;
/// Under this session flag a room transition refreshes the hero's gear.
constexpr int32 kFlag_RefreshGearInTransition = 148;
/// A run over deep ground plays faster while the screen scrolls.
constexpr uint32 kDeepGroundCategory = kPhysCategory_Mud;
constexpr f32 kDeepGroundTransitionRate = 2.5f;
/// The co-op name tag: steady while this much of its time remains, then blinking.
constexpr f32 kTagSteadyTime = 2.0f;
constexpr f32 kTagBlinkPeriod = 0.4f;
/// The tag beside the arrow once the arrow's height is set.
constexpr f32 kArrowTagX = -0.72f;
constexpr f32 kArrowTagHeight = 1.25f;
/// The hit flag of a stun that lands in the air too (bit 33).
constexpr uint64 kStunHitFlag = 0x200000000ull;
constexpr int32 kBattleWordVersus = 1;

constexpr f32 kCelebrateBelowView = 4.8f;
constexpr f32 kPlayerCelebrateTime = 4.0f;
constexpr f32 kFancyCelebrateTime = 8.0f;
constexpr f32 kAlchemistFancyCelebrateTime = 11.0f;
constexpr f32 kChallengeCelebrateCut = 2.0f;

constexpr int32 kMagicPerUpgrade = 10;
constexpr int32 kFighterHealth = 8;
constexpr int32 kBattlegroundHealth = 1;
constexpr f32 kHardModeDamage = 2.0f;
constexpr f32 kModifierHardModeDamage = 4.0f;

constexpr f32 kPlayerSpriteDepth = 5.0f;
constexpr f32 kFeetSensorHalfX = 0.2f;
constexpr f32 kFeetSensorInset = 0.25f;
constexpr f32 kFeetSensorHalfZ = 1.0f;
constexpr uint32 kBodyPriority = 1;
constexpr f32 kNameTagX = -0.7f;
constexpr f32 kNameTagHeight = 4.4f;
constexpr f32 kOverlayDepth = -20.0f;
constexpr f32 kHitStopDefault = 1.0f / 3.0f;
constexpr f32 kPlayerHitStopShake = 0.2f;
constexpr f32 kBlinkPhase = 1.0f / 30.0f;
constexpr f32 kPaletteFlashStrength = 0.75f;
constexpr f32 kMaxAliveStep = 10000.0f;
constexpr f32 kLadderEnterBelow = 4.8f;
constexpr f32 kJumpStartTime = 0.2f;
constexpr f32 kPlayerFrame = 1.0f / 60.0f;
constexpr f32 kWhistleFraction = 0.4f;

// Demo mode: the button hold that plays the secret sound, and the idle time that ends a demo.
constexpr f32 kDemoHoldTime = 5.0f;
constexpr int32 kDemoHoldSound = 382;
constexpr f32 kDemoIdleTime = 300.0f;
constexpr int32 kPlayerDemoEndState = 292;
constexpr int32 kConveyorStopSound = 438;
constexpr f32 kConveyorStopVolume = 0.5f;
constexpr int32 kPlayerSoundScene = 0;
/// The campaign sound plays with the music.
constexpr int32 kCampaignSoundScene = 2;
/// By the save slot's campaign: first hero, alchemist, reaper, king.
constexpr int32 kCampaignSounds[] = {70, 535, 751, 645};
constexpr int32 kIconDropState = 84;
/// The battle fighter's own transform, mirror-absorbed and vanish states, which an icon's drop yields to.
constexpr int32 kIconDropYieldStates[] = {97, 99, 100};
/// The sprite's scale in double size and in giant size.
constexpr f32 kDoubleSizeScale = 2.0f;
constexpr f32 kGiantSizeScale = 4.0f;
constexpr int32 kPlayerLightPriority = 5;

/// Entity types whose touch never makes a position safe ground.
constexpr int32 kUnsafeContactTypes[] = {30, 77, 78, 80, 82, 99, 138, 141, 182};

bool IsFlagSet(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

gkEnv* PlayerScreenOf(tbEnv* env) { return (env && env == g_currentEnv) ? g_currentEnv : nullptr; }

void SetBodyVelocity(tbPhysicsComponentBox2D* body, const tbVector3& v) { tbPhysicsUtils::SetBodyVelocity(body, v); }

tbVector3 BodyVelocity(const tbPhysicsComponentBox2D* body) { return tbPhysicsUtils::GetBodyVelocity(body); }

void PlaySceneSound(int32 event, f32 volume, int32 scene = kPlayerSoundScene) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || sound.GetSceneCount() <= scene) return;
    tbSoundHandle handle;
    sound.GetScene(scene)->Play(handle, event);
    if (!handle.IsEmpty()) handle->SetVolume(volume);
    handle.Release();
}

int32 CampaignSound() {
    const uint32 campaign = g_saveSlot.uPlayerType;
    return campaign < TB_ARRAY_SIZE(kCampaignSounds) ? kCampaignSounds[campaign] : kCampaignSounds[0];
}

constexpr f32 kLandMinTime = 0.15f;
constexpr f32 kRiseToFall = -10.0f;
constexpr f32 kRiseDownTime = 1.0f / 15.0f;
constexpr f32 kRunReleaseGrace = 1.0f / 15.0f;
constexpr f32 kIceRunStop = 0.2f;
constexpr f32 kIceSkidTime = 0.2667f;
constexpr f32 kRunStartMinSpeed = 0.4f;
constexpr f32 kIdleTimeout = 8.0f;

// Effects.
/// Protection after reappearing, the blink after a versus drop, the least protection after a chest.
constexpr f32 kReappearProtection = 0.5f;
constexpr f32 kBattleDropBlink = 1.5f;
constexpr f32 kSuspendReleaseSpeed = -10.0f;

// Sound events.
constexpr int32 kSound_AirJump = 198;
constexpr int32 kSound_DeepJump = 253;

// Session flags.
constexpr int32 kFlag_ShortBlink = 104;
constexpr int32 kFlag_LongBlink = 105;

}  // namespace

// --- Construction and destruction ----------------------------------------------------------------

Player::Player(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing, const char* animResource,
               int32 paletteIndex, const PlayerMovement& movement, int32 playerIndex)
    : tbActor(env, spawnPoint), m_screen(PlayerScreenOf(env)), m_envLink(this), m_state(this),
      m_flags(nullptr, &m_state, nullptr), m_cameraFocus(this), m_lightning(this), m_combat(this),
      m_knockback(nullptr, 0.0f, 0.0f), m_move(movement), m_velocityFade(nullptr), m_playerIndex(playerIndex),
      m_paletteIndex(paletteIndex) {
    // Players leave a level only by their own states, never by the screen's culling.
    SetCullMode(tbActor::kCull_Never);
    SetPosition(position);
    m_frameStartX = position.x;
    m_lastPos = m_prevPos = position;

    // The modifier and new-game-plus rules.
    const bool fighter = m_battleMode != 0;
    if (IsFlagSet(kFlag_StrongHurt)) m_hurtKnockVelocity = m_hurtKnockVelocity * 2.0f;
    if (g_saveSlot.uGameCompleteCount > 0 && !fighter) {
        m_hardMode = true;
        m_damageTakenFactor = kHardModeDamage;
    }

    // The spawn record.
    const bool battle = m_screen && m_screen->IsModeBattle();
    const bool battleground = m_screen && m_screen->IsModePassBy();
    if (!ReadSpawnRecord(spawnPoint, battle, battleground)) return;
    if (facing < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_hasControl = true;
    m_relicOnButtonC = SaveData::UsesRelicInputForCampaign();

    CreateSprite(animResource, paletteIndex);
    CreateBody(env, position);
    CreateOverlays();
    EnterFirstState(battleground);
    InitCombat(env, fighter, battleground);
    AttachMovementHelpers(env);
    InitResources(env, fighter, battle, battleground);

    // The level start and the screen's player table.
    m_levelStartPos = position;
    m_prevSubWeaponType = -1;
    if (m_screen && !battle && !IsDestroyPending()) m_screen->RegisterPlayer(this, false);

    ChooseController();
    ClearScriptedInput();
    SpawnFairy(false);
    SetNameTagText();
    if (IsFlagSet(kFlag_KeepScriptFlag)) m_hitImmune = true;
    if (IsFlagSet(kFlag_HardMode)) {
        m_hardMode = true;
        m_damageTakenFactor = kModifierHardModeDamage;
    }
    const tbVector3 at = GetPosition();
    SetPosition(at);
    m_lastGroundPos = m_lastSafeGroundPos = m_levelStartPos = m_lastPos = m_prevPos = at;
    SetFlag(7);
}

// Reads the spawn point's player number and its street and cinema properties; false when the
// player is not to exist at all.
bool Player::ReadSpawnRecord(tbSpawnPoint* spawnPoint, bool battle, bool battleground) {
    if (spawnPoint) {
        if (!battle && spawnPoint->HasProperty("PLAYERNUM")) {
            const int32 number = spawnPoint->GetPropertyInt("PLAYERNUM", 0);
            // A number outside the eight players, negative ones included, is player 0.
            m_playerIndex = IsPlayerIndex(number) ? number : 0;
        }
        if (spawnPoint->HasProperty("killIfCinema") && m_screen && m_screen->IsModeCinematic()) {
            Destroy();
            return false;
        }
        if (battleground) {
            m_exchangePlayer = true;
            if (spawnPoint->HasProperty("STREET")) {
                m_streetGhost = true;
                m_cameraTracked = false;
            }
            if (m_playerIndex != 0) Destroy();
        }
    } else if (battleground) {
        m_exchangePlayer = true;
        if (m_playerIndex != 0) Destroy();
    }
    if (!IsPlayerIndex(m_playerIndex)) {
        tbLog("Player: no player %d, player 0 instead\n", m_playerIndex);
        m_playerIndex = 0;
    }

    return true;
}

void Player::CreateSprite(const char* animResource, int32 paletteIndex) {
    m_anim = new tbAnimComponent(&passWorld);
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(paletteIndex, true) : nullptr;
    // A bundle that is not there leaves the player without a sprite and so without a body.
    if (animResource && tbFileReader::IsAvailable(animResource)) {
        m_anim->SetAnimResource(animResource, palette);
    } else if (animResource) {
        tbLog("Player: no animation bundle \"%s\"\n", animResource);
    }
    m_anim->PlaySequence("idle", -1, 1.0f);
    m_anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                 tbTransformFollowerComponent::kFollow_Angle |
                                                 tbTransformFollowerComponent::kFollow_Scale);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kPlayerSpriteDepth));
}

void Player::CreateBody(tbEnv* env, const tbVector3& position) {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    tbPhysicsCharacterBox2D* character =
        world ? tbPhysicsUtils::CreateCharacterFromAnimShape(world, this,
                                                             tbAnimShapeBodyDef(position, m_anim, kCollisionShape)
                                                                 .Gravity(1.0f)
                                                                 .Priority(kBodyPriority)
                                                                 .HalfExtentsOut(&m_collisionOffset))
              : nullptr;
    if (character) {
        character->SetCollisionFilter(kBodyCategory, kBodyMask);
        character->SetContactListener(this);
        character->SetFriction(1.0f);
        // A player's body is pushed and carried by the moving solids it meets (platforms,
        // heavy enemies, crushers): without it they would pass through the hero.
        character->m_pushable = 1;
        character->m_acceleration.y = m_gravity;
        m_body = character;
        AttachPhysicsComponent(m_body, true);
        m_alignedSpriteY = m_anim->GetOffset().y;
    }
    AddComponent(&m_sound, false);
    if (m_body) {
        const tbVector3 half(kFeetSensorHalfX, m_collisionOffset.y - kFeetSensorInset, kFeetSensorHalfZ);
        m_feetSensor =
            tbPhysicsUtils::CreateBoxComponent(GetPosition(), half, world, reinterpret_cast<intptr_t>(this), false);
        m_feetSensor->SetCollisionFilter(0, kFeetSensorMask);
        m_feetSensor->SetContactListener(this);
        AddComponent(m_feetSensor, true);
    }
    m_crushDetector = new CrushDetector(env, m_body);
    m_crushDetector->m_depenetration = &m_depenetration;
    AddComponent(m_crushDetector, true);
}

// The sprite joins, with the name tag and the co-op arrow.
void Player::CreateOverlays() {
    AddComponent(m_anim, true);
    // The menu archive is unmounted once the boot screens are done; its tables stay cached.
    if (tbStringTableFormat::GetCache().Find(kMenuStringsPath) || tbFileReader::IsAvailable(kMenuStringsPath)) {
        m_menuStrings.Load(kMenuStringsPath, tbPlatform::GetInstance().GetLanguage());
    } else {
        tbLog("Player: no \"%s\", the name tag shows the plain player number\n", kMenuStringsPath);
    }
    m_nameTag = new tbTextComponent();
    m_nameTag->Init(tbTextDef(&passHud, kNameTagFont));
    m_nameTag->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_nameTag->SetOffset(tbVector3(kNameTagX, kNameTagHeight - m_collisionOffset.y, kOverlayDepth));
    m_nameTag->SetVisible(false);
    AddComponent(m_nameTag, true);
    m_coopArrow = new tbAnimComponent(&passHud);
    if (tbFileReader::IsAvailable(kCoopArrowBundle)) m_coopArrow->SetAnimResource(kCoopArrowBundle);
    m_coopArrow->PlaySequence(kCoopArrowSequence, -1, 1.0f);
    m_coopArrow->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_coopArrow->SetOffset(tbVector3(0.0f, m_coopArrowHeight - m_collisionOffset.y, kOverlayDepth));
    m_coopArrow->SetVisible(false);
    AddComponent(m_coopArrow, true);
}

void Player::EnterFirstState(bool battleground) {
    if (battleground) {
        m_state.SetState(kPlayerState_PassByIntro);
    } else if (m_screen && ((m_screen->IsModeEvent() && !IsEventWithIntroPlayer()) || m_screen->IsModeEncounter())) {
        // Standing in place from the first frame, he is in play at once: nothing later would
        // give the pause back, and a hub without it could not be left.
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(true);
        m_state.SetState(kPlayerState_Spawn);
    } else if (m_screen && m_screen->IsModeChallenge() && m_screen->GetChallengeManager() &&
               m_screen->GetChallengeManager()->GetStartKind() == 1) {
        // A challenge's standing start.
        m_state.SetState(kPlayerState_Spawn);
    } else {
        m_state.SetState(kPlayerState_EnterOffscreen);
    }
    AddComponent(&m_state, false);
}

void Player::InitCombat(tbEnv* env, bool fighter, bool battleground) {
    int32 health = fighter ? kFighterHealth : int32(HeroTypeDefs::GetStartMaxHealth());
    const f32 cap = HeroTypeDefs::GetMaxHealthCap();
    if (f32(health) > cap) health = int32(cap);
    if (battleground) health = kBattlegroundHealth;
    m_combat.Init(env, m_anim, f32(health), 1, 0);
    // Which sides his blows reach and which reach him: without them a hero's first down thrust
    // would pass through everything until a slash set them.
    ResetAttackMask();
    ResetTeamMask();
    AddComponent(&m_combat, false);
}

// Knockback, the condition word, the camera and the physics listeners.
void Player::AttachMovementHelpers(tbEnv* env) {
    m_knockback.SetTargets(env, m_body);
    m_knockback.SetIceFactor(0.2f);
    if (IsFlagSet(kFlag_IceEverywhere)) {
        m_knockback.SetIceAlways(true);
        m_pendingMoveFlags |= kMove_OnIce;
    }
    AddComponent(&m_knockback, false);
    m_flags.SetOwner(m_anim, &m_state, &m_combat);
    AddComponent(&m_flags, false);

    // The camera and the physics listeners.
    TB_ASSERT(GetEnv() && GetEnv()->GetGameCamera(), "m_pEnv->GetCamera()");
    if (GetEnv() && GetEnv()->GetGameCamera()) GetEnv()->GetGameCamera()->AddTarget(&m_cameraFocus);
    m_cameraTracked = !m_streetGhost;
    m_wind.SetTarget(m_body, m_collisionOffset.x, m_collisionOffset.y, m_collisionOffset.z);
    AddComponent(&m_wind, false);
    m_rail.Init(m_screen, m_body, m_collisionOffset.x, m_collisionOffset.y, m_collisionOffset.z, tbVector3());
    if (!m_body) m_rail.SetEnabled(false);
    AddComponent(&m_rail, false);
    m_depenetration.SetPhysics(m_body);
    AddComponent(&m_depenetration, false);
    m_displacer.SetPhysics(m_body);
    m_displacer.SetExtentsFromBody();
    AddComponent(&m_displacer, false);
    m_oxygen = new OxygenBubbleComponent(this);
    // The hero breathes bubbles only where there is water to rise through.
    m_oxygen->m_waterCheck = 1;
    m_oxygen->SetEnabled(!IsFlagSet(kFlag_NoOxygen));
    AddComponent(m_oxygen, true);
}

// Money, magic and equipment, and the components that follow the body.
void Player::InitResources(tbEnv* env, bool fighter, bool battle, bool battleground) {
    m_resources.TakeMoney(fighter ? 0 : int32(g_saveSlot.uPlayerMoney));
    m_maxMagic = kPlayerBaseMagic;
    if (!battleground && !battle)
        m_maxMagic = kPlayerBaseMagic + kMagicPerUpgrade * int32(g_saveSlot.uPlayerMagicUpgrade);
    if (m_maxMagic > kPlayerMaxMagic) m_maxMagic = kPlayerMaxMagic;
    m_magic = m_maxMagic;
    if (!fighter) {
        m_armor = int32(g_saveSlot.uPlayerArmor);
        m_weapon = int32(g_saveSlot.uPlayerWeapon);
        m_upgradeFlags = g_saveSlot.uPlayerUpgrades;
    }

    m_velocityFade.SetBody(m_body);
    AddComponent(&m_velocityFade, false);
    for (ViewEdgeKeeper& keeper : m_viewKeepers) {
        keeper.SetBody(m_body);
        AddComponent(&keeper, false);
    }
    m_cameraEdgeBlock.SetEnv(env);
    m_cameraEdgeBlock.SetBody(m_body);
    AddComponent(&m_cameraEdgeBlock, false);
    m_lightning.SetTargets(this, m_anim, nullptr);
    AddComponent(&m_lightning, false);
}

Player::~Player() {
    if (m_ownsController) delete m_controller;
    m_controller = nullptr;
    m_menuStrings.Release();
    m_envLink.Unlink();
    if (m_body) m_body->SetContactListener(nullptr);
    if (m_feetSensor) m_feetSensor->SetContactListener(nullptr);
    RemoveEmbeddedComponents();
    // A player deleted while its screen runs leaves the screen's lists and takes its HUD along.
    if (g_currentEnv) {
        g_currentEnv->SetPlayerActive(this, false, true);
        g_currentEnv->RemovePlayer(this);
    }
}

bool Player::IsAtWall(bool left) const {
    if (m_body && m_body->IsTouchingWall(left)) return true;
    return m_cameraEdgeBlock.IsBlockedOnSide(left);
}

void Player::RemoveEmbeddedComponents() {
    tbComponent* const embedded[] = {
        &m_lightning, &m_cameraEdgeBlock, &m_viewKeepers[1], &m_viewKeepers[0], &m_velocityFade,
        &m_displacer, &m_depenetration,   &m_rail,           &m_wind,           &m_flags,
        &m_knockback, &m_combat,          &m_state,          &m_sound};
    for (tbComponent* component : embedded) {
        if (component->GetOwner() == this) RemoveComponent(component);
    }
}

void Player::SetCameraPoint(const tbVector3& point, bool catchUpX, bool catchUpY, f32 rate) {
    m_cameraLag = point;
    m_cameraLagBoth = (catchUpX && catchUpY) ? 1 : 0;
    // With only the vertical axis to catch up, the horizontal one counts as caught up.
    m_cameraLagXDone = (!catchUpX && catchUpY) ? 1 : 0;
    if (catchUpX) m_cameraLagSpeed[0] = rate;
    if (catchUpY) m_cameraLagSpeed[1] = rate;
}

void Player::ChooseController() {
    if (m_screen && m_screen->IsModePassBy()) {
        m_displacer.SetEnabled(false);
        m_controller = new tbController();
        m_ownsController = true;
        return;
    }
    m_controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(m_playerIndex) : nullptr;
}

void Player::RefetchController() {
    if (m_ownsController || m_replayInput) return;
    if (m_screen && m_screen->IsModePassBy()) return;
    m_controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(m_playerIndex) : nullptr;
}

std::string Player::GetShortName(bool computer) const {
    const char* format =
        m_menuStrings.IsLoaded() ? m_menuStrings.GetString(computer ? "menu_ai_short" : "menu_player_short") : nullptr;
    return format ? PlayerUtil::FormatNumbers(format, m_playerIndex + 1) : "P" + std::to_string(m_playerIndex + 1);
}

void Player::SetNameTagText() {
    if (!m_nameTag) return;
    m_nameTag->SetText(GetShortName(IsComputerControlled()).c_str());
}

// --- The per-frame update ----------------------------------------------------------------------

void Player::UpdateNameTag(f32 dt) {
    if (!m_nameTag || !m_coopArrow) return;
    if (m_coopDelay <= 0.0f || !ShowsNameTag()) {
        m_nameTag->SetVisible(false);
        m_coopArrow->SetVisible(false);
        return;
    }
    // Steady while two seconds or more remain, then blinking in 0.4 s periods until it is hidden.
    m_coopDelay -= dt;
    if (m_coopDelay >= kTagSteadyTime) {
        m_tagBlinkTime = 0.0f;
    } else {
        m_tagBlinkTime += dt;
        if (m_tagBlinkTime >= kTagBlinkPeriod) m_tagBlinkTime -= kTagBlinkPeriod;
    }
    const bool shown = m_coopDelay > 0.0f && m_tagBlinkTime < kTagBlinkPeriod * 0.5f;
    m_nameTag->SetVisible(shown);
    m_coopArrow->SetVisible(shown);
}

void Player::SetArrowHeight(f32 height) {
    m_coopArrowHeight = height;
    if (m_coopArrow) m_coopArrow->SetOffset(tbVector3(0.0f, height - m_collisionOffset.y, kTagDepth));
    if (m_nameTag)
        m_nameTag->SetOffset(tbVector3(kArrowTagX, kArrowTagHeight - m_collisionOffset.y + height, kTagDepth));
}

void Player::Update(float dt) {
    if (IsDestroyPending()) {
        tbActor::Update(dt);
        return;
    }
    m_prevPos = m_lastPos;
    m_lastPos = GetPosition();
    m_frameStartX = m_lastPos.x;
    f32 step = PreUpdate(dt);
    if (m_hitStopTime > 0.0f) {
        // The stop itself runs on real time; everything else sees a frozen frame.
        AdvancePaletteFlash(step);
        AdvanceHitStopShake(step);
        m_combat.UpdateInvulnerability(step);
        step = 0.0f;
    }
    m_hitStopTotal = m_hitStopTime;
    m_hitStopTime = 0.0f;
    UpdateControl(step);
    tbActor::Update(step);
    PostUpdate(step);
    m_hitStopTime = m_hitStopTotal;
}

void Player::SetFlashStrength(f32 strength) {
    m_flashStrength = strength < 0.0f ? 0.0f : (strength > 1.0f ? 1.0f : strength);
    if (!m_anim) return;
    // The flash lifts every colour of the sprite toward white.
    const uint32 level = uint32(m_flashStrength * 255.0f);
    m_anim->GetRenderObject().m_addColour = level ? (0xFF000000u | (level << 16) | (level << 8) | level) : 0u;
}

void Player::AdvancePaletteFlash(f32 dt) {
    if (m_paletteFlashTime <= 0.0f) return;
    m_paletteFlashTime -= dt;
    if (m_paletteFlashTime > 0.0f) {
        SetFlashStrength(kPaletteFlashStrength * m_paletteFlashTime);
        return;
    }
    m_paletteFlashTime = 0.0f;
    SetFlashStrength(0.0f);
    if (m_paletteIndex == kNoPaletteIndex) return;
    if (m_anim && PaletteManager::Exists())
        m_anim->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(m_paletteIndex, true);
    m_lightning.Refresh();
}

void Player::StartHitStop(f32 seconds) {
    if (m_hitStopTime <= 0.0f) {
        // The swing stays where it was for the whole stop instead of following the shaking sprite.
        if (AttackShape* shape = m_combat.GetAttackShape()) shape->SetFrozen(true);
        if (m_anim) m_hitStopSpriteOffset = m_anim->GetOffset();
    }
    m_hitStopTime = m_hitStopTotal = seconds > 0.0f ? seconds : kHitStopDefault;
    m_hitStopShake = true;
}

void Player::AdvanceHitStopShake(f32 dt) {
    if (m_hitStopTime <= 0.0f) return;
    m_hitStopTime -= dt;
    if (m_hitStopTime > 0.0f) {
        if (m_hitStopShake && m_anim) {
            const tbVector3 shake(tbRandom::Range(-kPlayerHitStopShake, kPlayerHitStopShake),
                                  tbRandom::Range(-kPlayerHitStopShake, kPlayerHitStopShake), 0.0f);
            m_anim->SetOffset(m_hitStopSpriteOffset + shake);
        }
        return;
    }
    m_hitStopTime = 0.0f;
    if (AttackShape* shape = m_combat.GetAttackShape()) shape->SetFrozen(false);
    if (m_hitStopShake && m_anim) m_anim->SetOffset(m_hitStopSpriteOffset);
    m_hitStopShake = false;
}

void Player::UpdateControl(f32 dt) {
    AdvancePaletteFlash(dt);
    AdvanceHitStopShake(dt);
    m_resources.UpdateMoneyNumber(dt, GetPosition());
    ForgetLadderEnterHeight();
    if (m_state.GetState() == kPlayerState_Ladder) m_flags.SetFlags(kCondition_OnLadder);
    m_frameContact = false;
    m_hasGroundRecord = false;
    if (!(m_screen && m_screen->IsModePassBy())) RefetchController();
    if (!IsInDeathState()) m_deathMarker = false;
    if (m_fallOutRecovery && !IsInDeathState() && !IsDying() && !IsInScriptedState()) RecoverBelowView();
    UpdateNameTag(dt);
    UpdateHeldSideFlags();
    m_frameContact = (m_hasControl || m_replayInput) && m_flags.HasAnyFlag(kCondition_Contacts);
    if (IsFlagSet(kPlayerFlag_DemoMode)) UpdateDemoMode(dt);
    m_aliveTime += dt < kMaxAliveStep ? dt : kMaxAliveStep;
    UpdateConveyorStop();
    UpdateAnimSlow(dt);
    // The timers that run in every state: blinking, protection, the ladder regrab.
    UpdateBlink(dt);
    UpdateProtectTime(dt);
    UpdateLadderRegrab(dt);
    UpdateControllerLight(dt);
    if (m_body && m_body->IsOnGround()) m_lastStandPos = GetPosition();
    bool pending = true;
    if (GetHeroRow().Has(kHeroTrait_IceNeedsControl) && IsFlagSet(kFlag_IceEverywhere)) pending = m_hasControl;
    if (pending) m_moveFlags |= m_pendingMoveFlags;
    UpdateHazards();
    UpdateHeroResources(dt);
    HandControlBackForEvent();
    UpdateMovementPhysics(dt);
    ProcessInput(dt);
    if (m_iconMode && m_state.GetState() == kPlayerState_BattleDrop) KeepIconInBattleDrop();
    UpdateLadderCarry();
    UpdateExtraBodies();
    if (m_contactReleased) m_contactEntity.Set(nullptr);
    m_contactReleased = true;
    ApplySizeScale();
    if (m_hiddenPosePending) {
        m_hiddenPosePending = false;
        m_state.SetState(kPlayerState_HiddenRespawn);
    }
    if (m_forcedState >= 0) m_state.SetState(m_forcedState);
}

void Player::ForgetLadderEnterHeight() {
    // A ladder entry height is forgotten once the player is well away from it.
    const tbVector3 position = GetPosition();
    if (m_ladderEnterFlag != 0.0f &&
        (position.y > m_ladderEnterFlag || position.y < m_ladderEnterFlag - kLadderEnterBelow)) {
        m_ladderEnterFlag = 0.0f;
    }
}

void Player::RecoverBelowView() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    if (GetPosition().y < view.GetMin().y) RecoverFromFallOut();
}

void Player::UpdateHeldSideFlags() {
    if (!m_body) return;
    const bool left = m_viewKeepers[0].IsHoldingLeft() || m_viewKeepers[1].IsHoldingLeft();
    const bool right = m_viewKeepers[0].IsHoldingRight() || m_viewKeepers[1].IsHoldingRight();
    if (left) {
        m_body->GetCollisionFlagsRef() |= kCollisionFlag_HeldLeft;
    } else {
        m_body->GetCollisionFlagsRef() &= ~kCollisionFlag_HeldLeft;
    }
    if (right) {
        m_body->GetCollisionFlagsRef() |= kCollisionFlag_HeldRight;
    } else {
        m_body->GetCollisionFlagsRef() &= ~kCollisionFlag_HeldRight;
    }
}

void Player::UpdateConveyorStop() {
    if (m_conveyorFrames > 0 && --m_conveyorFrames == 0) {
        m_conveyorSpeed = 0.0f;
        if (m_conveyorSound) PlaySceneSound(kConveyorStopSound, kConveyorStopVolume);
        m_conveyorSound = false;
    }
}

void Player::UpdateAnimSlow(f32 dt) {
    if (m_animSlowTime <= 0.0f) return;
    m_animSlowTime -= dt;
    if (m_animSlowTime <= 0.0f && m_anim) {
        m_animSlowTime = 0.0f;
        m_anim->SetSpeed(1.0f);
    }
}

void Player::UpdateLadderRegrab(f32 dt) {
    if (m_ladderRegrabDelay <= 0.0f) return;
    m_ladderRegrabDelay -= dt;
    if (m_ladderRegrabDelay <= 0.0f) {
        m_ladderRegrabDelay = 0.0f;
        if (m_body) m_body->AddMaskBits(kLadderCategory);
    }
}

void Player::KeepIconInBattleDrop() {
    bool keep = false;
    if (m_state.IsStatePending()) {
        const int32 next = m_state.GetPendingState();
        keep = IsDeathStateId(next);
        for (int32 state : kIconDropYieldStates) keep = keep || next == state;
    }
    if (!keep) m_state.SetState(kIconDropState);
}

void Player::ApplySizeScale() {
    // The sprite is drawn from the scale the components see; PostUpdate restores it.
    tbVector3 scale = GetTransform().GetScale();
    if (IsDoubleSize()) scale = scale * kDoubleSizeScale;
    if (IsFlagSet(kFlag_GiantSize)) scale = scale * kGiantSizeScale;
    GetTransform().SetScale(scale);
}

void Player::UpdateBlink(f32 dt) {
    if (m_invulnBlinkTime > 0.0f) {
        m_invulnBlinkTime -= dt;
        m_blinkPhase -= dt;
        if (m_invulnBlinkTime <= 0.0f) {
            m_invulnBlinkTime = 0.0f;
            m_blinkPhase = 0.0f;
            if (m_anim) m_anim->SetVisible(true);
            OnInvulnerabilityEnd(false);
        } else if (m_blinkPhase <= 0.0f) {
            if (m_anim) m_anim->ToggleVisible();
            m_blinkPhase = kBlinkPhase;
        }
    }
    if (m_invulnTime > 0.0f) m_invulnTime = m_invulnTime > dt ? m_invulnTime - dt : 0.0f;
}

void Player::UpdateProtectTime(f32 dt) {
    if (m_protectTime <= 0.0f) return;
    if (m_hasControl) m_protectTime -= dt;
    if (m_protectTime <= 0.0f || !m_hasControl) m_protectTime = 0.0f;
}

void Player::UpdateControllerLight(f32 dt) {
    if (!m_lightActive || !m_controller || IsComputerControlled()) return;
    if (IsInDeathState()) {
        // Once the fade has run its course the light stays blue without being set again, so
        // that a scene lighting every controller (a boss's reveal) is not overruled each frame.
        if (m_deathFade >= 1.0f) return;
        m_deathFade = m_deathFade + dt < 1.0f ? m_deathFade + dt : 1.0f;
        const uint32 c = m_deathLightColor;
        const f32 keep = 1.0f - m_deathFade;
        // Red and green die away while blue rises to full: the light turns blue.
        const uint32 r = uint32(f32(c & 0xFFu) * keep);
        const uint32 g = uint32(f32((c >> 8) & 0xFFu) * keep);
        const uint32 blue = (c >> 16) & 0xFFu;
        const uint32 b = uint32(f32(blue) + f32(255u - blue) * m_deathFade);
        ControllerLight::SetColor(m_controller, ControllerLight::MakeColor(r, g, b), kPlayerLightPriority);
        return;
    }
    ControllerLight::RestoreDefaultColor();
    m_lightActive = false;
}

void Player::UpdateDemoMode(f32 dt) {
    const bool held = m_controller && ActionHeld("buttonA") && ActionHeld("buttonB");
    m_demoHoldTime = held ? m_demoHoldTime + dt : 0.0f;
    if (m_demoHoldTime >= kDemoHoldTime && !m_demoSoundPlayed) {
        PlaySceneSound(kDemoHoldSound, 1.0f);
        m_demoSoundPlayed = true;
    }
    const int32 state = m_state.GetState();
    const bool idle = (state == kPlayerState_Idle || state == kPlayerState_Ladder) && !tbGameFlow::IsChangingState();
    m_demoIdleTime = idle ? m_demoIdleTime + dt : 0.0f;
    if (m_demoIdleTime >= kDemoIdleTime) {
        m_demoIdleTime = 0.0f;
        tbGameFlow::ChangeState(kPlayerDemoEndState, kTransition_BoxOpen, kTransition_BoxClose, 0.0f, 0.0f, 0.0f);
    }
}

void Player::UpdateExtraBodies() {
    const tbVector3 position = GetPosition();
    if (m_feetSensor) m_feetSensor->SetPosition(position);
    if (!m_extraBody) return;
    const tbVector3 half = m_extraBody->GetHalfExtents();
    const bool grounded = m_body && m_body->IsOnGround();
    tbVector3 at = position + m_extraBodyOffset;
    if (m_battleMode != 0) {
        if (m_iconMode) {
            at = position;
        } else if (grounded) {
            at = position + tbVector3(0.0f, half.y - m_collisionOffset.y, 0.0f);
        }
    } else if (grounded) {
        at = position - tbVector3(0.0f, half.y * 0.5f, 0.0f);
    }
    m_extraBody->SetPosition(at);
}

void Player::PostUpdate(f32 dt) {
    tbVector3 scale = GetTransform().GetScale();
    if (IsFlagSet(kFlag_GiantSize)) scale = scale * 0.25f;
    if (IsDoubleSize()) scale = scale * 0.5f;
    GetTransform().SetScale(scale);
    m_cameraFocus.Update(dt);
    NumberFairySlots();
    UpdateSafePosition();
    if (m_screen && m_screen->IsModePassBy() && m_playerIndex == 0) UpdateBattlegroundClock(dt);
    if (m_ladderCarry.x != 0.0f || m_ladderCarry.y != 0.0f) MoveByVelocity(m_ladderCarry);
    if (IsFlagSet(kFlag_HiddenSprite) && m_anim) m_anim->SetVisible(false);
    bool keepIce = IsFlagSet(kFlag_IceEverywhere);
    if (keepIce && GetHeroRow().Has(kHeroTrait_IceNeedsControl)) keepIce = m_hasControl;
    if (!keepIce) m_moveFlags &= uint8(~kMove_OnIce);
    m_moveFlags &= uint8(~kMove_DeepGround);
}

void Player::UpdateSafePosition() {
    bool safe = m_hasGroundRecord && !IsInDeathState() && m_state.GetState() != kPlayerState_Ghost &&
                !m_flags.HasAnyFlag(kCondition_Unsafe);
    if (safe && m_contactEntity) safe = IsSafeContactType(m_contactEntity.Get(), m_contactType);
    m_frameSafe = safe;
}

void Player::UpdateBattlegroundClock(f32 dt) {
    if (m_state.GetState() == kPlayerState_PassByIntro) return;
    m_screen->TickRoundTimer(dt);
    if (m_screen->GetRoundTimer() <= 0.0f && gkWorld::Exists() && !gkWorld::GetInstance()->IsPaused()) {
        // The round's banner runs as the world's pause component, which the world then keeps.
        const gkLevelHooks& hooks = gkLevelHooks::Get();
        tbComponent* banner = hooks.createRoundOver ? hooks.createRoundOver() : nullptr;
        gkWorld::GetInstance()->SetPauseState(gkWorld::kPause_RoundOver, banner);
    }
}

void Player::OffsetStoredPositions(const tbVector3& offset) {
    m_lastGroundPos += offset;
    m_lastSafeGroundPos += offset;
}

namespace {

/// The wrap's streaks: the outro just above the view's bottom, the intro below its top (less
/// far below in the cropped layout); the intro ends after a fixed time.
constexpr f32 kPlayerWrapOutroLift = 0.4f;
constexpr f32 kPlayerWrapIntroDrop = 3.6f, kPlayerWrapIntroDropCropped = 2.1f;
constexpr f32 kWrapIntroLife = 0.4667f;
constexpr f32 kWrapHitStop = 0.25f;
constexpr int32 kSound_ScreenWrap = 566;

}  // namespace

void Player::OnWrapped(const tbVector3& offset) {
    if (offset.y <= 0.0f || m_battleMode != 0) return;
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const bool cropped = tbRenderDevice::Exists() && tbRenderDevice::GetInstance()->IsCroppedHeight();
        ScreenWrapEffect::Def def;
        def.x = GetPosition().x;
        def.z = GetPosition().z;
        def.outroY = view.GetMin().y + kPlayerWrapOutroLift;
        def.introY = view.GetMax().y - (cropped ? kPlayerWrapIntroDropCropped : kPlayerWrapIntroDrop);
        def.introLife = kWrapIntroLife;
        ScreenWrapEffect::Show(env, def);
    }
    StartHitStop(kWrapHitStop);
    PlaySound(kSound_ScreenWrap);
    SetVelocity(tbVector3());
}

// --- State queries -----------------------------------------------------------------------------------

bool Player::IsDeadSettled() const {
    const int32 state = m_state.GetState();
    if (state == kPlayerState_DeadWait || state == kPlayerState_Ghost) return true;
    return state == kPlayerState_Dead &&
           m_state.GetTimeInState() > (m_quickDeath ? kQuickDeadSettleTime : kDeadSettleTime);
}

bool Player::IsInScriptedState() const {
    const int32 state = m_state.GetState();
    return (state >= 35 && state <= 39) || state == 43 || state == 44 || state == 46;
}

bool Player::IsDying() const {
    const int32 state = m_state.GetState();
    return (state >= 19 && state <= 24) || state == 26;
}

bool Player::IsDead() const {
    const int32 state = m_state.GetState();
    return state >= kPlayerState_Dead && state <= kPlayerState_Ghost;
}

bool Player::IsDeadOrCelebrating() const {
    const int32 state = m_state.GetState();
    return state == kPlayerState_Celebrate || (state >= 27 && state <= 29);
}

bool Player::IsPlayingDead() const { return m_anim && m_anim->IsPlaying("playDead"); }

bool Player::IsWhistling() const {
    if (!m_anim || !m_anim->IsPlaying("whistle")) return false;
    f32 length = 0.0f;
    for (int32 i = 0; i < m_anim->GetFrameCount(); ++i) length += m_anim->GetFrameDuration(i);
    return m_anim->GetSequenceTime() > kWhistleFraction * length;
}

bool Player::CanCollectPickup(const tbActor*) const {
    return m_flags.HasAnyFlag(kCondition_CanCollect) && m_canCollect && m_state.GetState() != kPlayerState_ExitStage;
}

bool Player::IsSafeContactType(const tbActor* entity, int32 type) {
    if (!entity) return true;
    for (int32 unsafe : kUnsafeContactTypes) {
        if (type == unsafe) return false;
    }
    return true;
}

bool Player::ShowsDeathPosition() const {
    const int32 state = m_state.GetState();
    return m_showDeathPosition && ((state >= 20 && state <= 23) || (state >= 27 && state <= 29));
}

bool Player::IsDoubleSize() const { return m_doubleSize || IsFlagSet(kPlayerFlag_DoubleSize); }

void Player::AllowAirJumpIfLeft() {
    if (f32(m_airJumpCount) < m_move.airJumps) m_flags.SetFlags(kCondition_JumpAllowed);
}

bool Player::CanAirJump() const {
    if (m_coyoteTime > 0.0f || !(m_move.airJumps > 0.0f) || m_airJumpLocked) return false;
    const int32 state = m_state.GetState();
    if (state == kPlayerState_BattleDrop) return false;
    return state == kPlayerState_Jump || state == kPlayerState_Fall || state == kPlayerState_Ladder ||
           !(m_body && m_body->IsOnGround());
}

void Player::AdvanceDeathClock() {
    if (m_screen && m_screen->GetSpeedFactor() != 0.0f) {
        m_deathClock += m_screen->GetUnscaledDelta();
    } else {
        m_deathClock += m_state.GetDeltaTime();
    }
}

void Player::SetHitImmune(bool on) {
    if (!IsFlagSet(kFlag_KeepScriptFlag)) m_hitImmune = on;
}

bool Player::HasClimbOrEntranceContactWithControl() const {
    return (m_hasControl || m_replayInput) && m_flags.HasAnyFlag(kCondition_Contacts);
}

bool Player::HasBounceContactWithControl() const {
    return (m_hasControl || m_replayInput) && m_flags.HasAnyFlag(kCondition_Bounce);
}

void Player::SetLadder(tbPhysicsComponentBox2D* ladder) {
    if (m_ladder && !ladder) m_displacer.SetMode(ProximityDisplacerListener::kMode_Push);
    m_ladder = ladder;
}

void Player::KeepAttackHeldTime() {
    if (m_attackHeldTime <= 0.0f && m_attackHeldTimePrev > 0.0f) m_attackHeldTime = m_attackHeldTimePrev;
}

bool Player::IsJumpStarting() const {
    return m_state.GetState() == kPlayerState_Jump && m_state.GetTimeInState() < kJumpStartTime;
}

void Player::ResetJumpHoldTime() {
    m_jumpHoldTime = ((m_moveFlags & kMove_WaterJump) ? m_move.bounceMaxHold : m_move.jumpMaxHold) + kPlayerFrame;
}

tbVector3 Player::GetBodyVelocity() const { return BodyVelocity(m_body); }

tbVector3 Player::GetBodyLastMove() const {
    if (!tbPhysicsCharacterBox2D::IsCharacter(m_body)) return tbVector3();
    return static_cast<const tbPhysicsCharacterBox2D*>(m_body)->GetMotionDone();
}

bool Player::CanHostRespawn(bool strict) const {
    if (!m_frameSafe) return false;
    return !strict || (m_combat.GetHealth() > 1.0f && m_hasControl);
}

// (resources, movement, states and reactions follow the input section)

void Player::PlayAnim(const char* name, int32 loops, f32 rate, uint32 restart) {
    if (m_downPoseActive) OnDownReleased();
    m_lastAnimHash = name ? tbHash::HashString(name) : 0u;
    if (name && m_anim) m_anim->PlaySequence(name, loops, rate, restart != 0);
}

void Player::PlayOnce(const char* name, f32 rate) {
    m_onceMissing = !m_anim || !m_anim->HasSequence(name);
    if (m_onceMissing) tbLog("Player %d: no sequence \"%s\"\n", m_playerIndex, name);
    PlayAnim(name, 1, rate, 1);
}

void Player::PlayLoop(const char* name, f32 rate) {
    m_onceMissing = false;
    PlayAnim(name, -1, rate, 1);
}

bool Player::AnimEnded() const { return !m_anim || m_onceMissing || m_anim->GetLoopsRemaining() == 0; }

void Player::TurnToHeld() {
    if ((IsHoldingLeft() && IsFacingRight()) || (IsHoldingRight() && !IsFacingRight())) FlipFacing();
}

void Player::SetVisible(bool visible) {
    m_visible = visible;
    if (m_anim) m_anim->SetVisible(visible);
    ShowFairy(visible);
}

// --- What the gameplay screen and the utilities ask --------------------------------------------

bool Player::IsOnGround() const { return m_body && m_body->IsOnGround(); }

void Player::SetBody(tbPhysicsComponentBox2D* body) {
    if (body == m_body) return;
    if (m_body) {
        RemoveComponent(m_body);
        delete m_body;
    }
    m_body = body;
    // The edge block must never hold the body just deleted.
    m_cameraEdgeBlock.SetBody(body);
    if (!body) return;
    AttachPhysicsComponent(body, true);
    m_knockback.SetTargets(GetEnv(), body);
    m_velocityFade.SetBody(body);
    m_depenetration.SetPhysics(body);
    m_displacer.SetPhysics(body);
    m_crushDetector->m_body = body;
    m_wind.SetTarget(body, m_collisionOffset.x, m_collisionOffset.y, m_collisionOffset.z);
    for (ViewEdgeKeeper& keeper : m_viewKeepers) keeper.SetBody(body);
}

void Player::StartFalling() {
    if (m_state.GetState() != kPlayerState_Fall) m_state.SetState(kPlayerState_Fall);
}

void Player::StartHiddenPose(tbActor* holder) {
    m_hiddenHold.Set(holder);
    m_state.SetState(kPlayerState_HiddenRespawn);
    m_forcedState = kPlayerState_HiddenRespawn;
}

void Player::LeaveStateToIdle() {
    if (m_state.GetState() != kPlayerState_Idle) m_state.SetState(kPlayerState_Idle);
}

void Player::StartFloatUp() { m_state.SetState(kPlayerState_FloatUp); }

void Player::StartHurtLoop() { m_state.SetState(kPlayerState_HurtLoop); }

void Player::StartLunge() { m_state.SetState(kPlayerState_Lunge); }

void Player::StunIfOnGround(bool clearFlags) {
    AttackDef def;
    def.m_flags = kScriptedHitFlag | (m_battleMode == kBattleWordVersus ? kBattleHitFlag : 0u);
    const AttackData attack(def);
    m_lastScriptedHitFlags = uint32(def.m_flags);
    if (GetHitFlags(attack) & 1u) OnDamaged(attack);
    if (clearFlags) m_flags.ClearFlags(kCondition_ForcedStateMask);
}

void Player::StartStunned(bool clearFlags) {
    AttackDef def;
    def.m_flags = kStunHitFlag;
    const AttackData attack(def);
    if (GetHitFlags(attack) & 1u) {
        OnDamaged(attack);
        m_state.SetState(kPlayerState_Stunned, true);
    }
    if (clearFlags) m_flags.ClearFlags(kCondition_ForcedStateMask);
}

void Player::EnterFlipDoor(const tbVector3& point) {
    m_scriptTarget = point;
    if (m_state.GetState() != kPlayerState_DoorWait) {
        m_state.SetState(kPlayerState_DoorWait);
        m_state.Update(0.0f);
    }
    // Only players 0 and 1 are partners; a third player has no one to pull along.
    if (!g_currentEnv || !g_sessionManager.IsCoop() || g_currentEnv->GetPlayerCount() < 2) return;
    if (m_playerIndex != 0 && m_playerIndex != 1) return;
    Player* other = static_cast<Player*>(g_currentEnv->GetPlayer(1 - m_playerIndex));
    if (!other || other == this || !other->IsActive()) return;
    other->m_scriptFrom = GetPosition();
    other->m_scriptTarget = point;
    other->m_state.SetState(kPlayerState_DoorFollow);
    other->m_state.Update(0.0f);
}

void Player::Suspend(bool enter) {
    m_chestLink = nullptr;
    if (!enter) return;
    if (tbActor* prop = m_poseProp.Get()) {
        prop->SetFlag(kFlag_DestroyPending);
        m_poseProp.Set(nullptr);
    }
    m_state.SetState(kPlayerState_Suspended, true);
    Update(0.0f);
    // A fall the frame's own checks asked for must not win over being held out of play.
    if (m_state.GetState() != kPlayerState_Suspended) {
        m_state.SetState(kPlayerState_Suspended, true);
        m_state.Update(0.0f);
    }
}

bool Player::AllowsRoomChange() const {
    return (m_hasControl || m_replayInput) && m_flags.HasAnyFlag(kCondition_Contacts);
}

bool Player::AllowsRoomChangeUp() const {
    if (!m_flags.HasAnyFlag(kCondition_ClimbUp)) return false;
    return m_roomUpHeight == 0.0f || m_roomUpHeight < GetPosition().y;
}

void Player::BeginRoomTransition(bool follower, int32 state, tbActor* carrier) {
    m_inRoomTransition = true;
    m_roomTransitionState = state;
    if (carrier) m_carrier.Set(carrier);
    // The body rests while the screen carries the player across: its gravity and velocity wait
    // for the end of the scroll.
    m_transitionGravity = tbPhysicsCharacterBox2D::IsCharacter(m_body)
                              ? static_cast<tbPhysicsCharacterBox2D*>(m_body)->m_acceleration.y
                              : m_gravity;
    m_transitionVelocity = BodyVelocity(m_body);
    m_transitionStart = GetPosition();
    SetBodyGravity(0.0f);
    SetBodyVelocity(m_body, tbVector3());
    m_resources.ForgetMoneyNumber();
    ClearLadderTopFlag();
    m_chestLink = nullptr;
    if (IsFlagSet(kFlag_RefreshGearInTransition)) RefreshHeroGear();
    if (m_state.GetState() == kPlayerState_Carried) m_state.SetState(kPlayerState_Fall);
    if (m_body && (m_body->GetGroundCategories() & kDeepGroundCategory) && m_anim && m_anim->IsPlaying("runLoop")) {
        m_anim->SetSpeed(kDeepGroundTransitionRate);
    }
    if (m_invulnBlinkTime > 0.0f && m_anim && !m_anim->IsVisible()) m_anim->SetVisible(true);
    // A follower is carried across hidden and comes back in the lead's state (behind a door it
    // follows its partner through, it comes back following).
    if (!follower) return;
    if (tbActor* prop = m_poseProp.Get()) prop->SetFlag(kFlag_DestroyPending);
    m_poseProp.Set(nullptr);
    gkEnvPlayer* partner =
        (m_screen && (m_playerIndex == 0 || m_playerIndex == 1)) ? m_screen->GetPlayer(1 - m_playerIndex) : nullptr;
    const bool behindDoor = partner && partner->GetPlayerState() == kPlayerState_DoorHidden &&
                            m_state.GetState() == kPlayerState_DoorFollow;
    m_resumeState = behindDoor ? int32(kPlayerState_DoorFollow) : state;
    m_state.SetState(kPlayerState_WaitHidden, true);
    m_state.Update(0.0f);
}

void Player::EndRoomTransition(bool) {
    m_inRoomTransition = false;
    SetBodyGravity(m_transitionGravity);
    SetBodyVelocity(m_body, m_transitionVelocity);
    if (m_state.GetState() == kPlayerState_DoorHidden) {
        SetPosition(m_scriptTarget, true);
        if (m_body) m_body->SetPosition(m_scriptTarget);
    } else if (m_state.GetState() == kPlayerState_FlungToPoint) {
        RequestState(kPlayerState_Squeezed);
    }
    m_lastGroundPos = m_lastSafeGroundPos = GetPosition();
}

void Player::MoveBetweenPoints(f32, bool, const tbVector3& from, const tbVector3& to, f32 fraction) {
    SetPosition(from + (to - from) * fraction);
}

void Player::SnapToRoom(bool force) {
    if (!force) return;
    m_state.SetState(kPlayerState_Suspended);
    Update(0.0f);
}

void Player::TakeCarriedValues(const PlayerStageRecord&) {}

void Player::RespawnAtCheckpoint(const CheckpointRecord& checkpoint) {
    SetPosition(checkpoint.m_position);
    m_respawnPoint = checkpoint.m_position;
    SetRespawnPoint(checkpoint.m_position);
}

void Player::PlaceAtRespawnPoint(const tbVector3& position, bool faceRight) {
    SetPosition(position);
    m_respawnPoint = position;
    SetRespawnPoint(position);
    m_state.SetState(kPlayerState_Spawn);
    if (faceRight) FaceRight();
}

void Player::StartCatapultLanding() {
    if (m_state.GetState() == kPlayerState_CatapultLanding) return;
    m_state.SetState(g_saveSlot.uPlayerType == kPlayerType_Devove ? kPlayerState_AlchemistCatapultLanding
                                                                  : kPlayerState_CatapultLanding);
}

void Player::SetActive(bool active) {
    if (g_currentEnv) g_currentEnv->SetPlayerActive(this, active, false);
    m_isActive = active;
}

void Player::RequestIdle() {
    if (m_state.GetState() != kPlayerState_Idle) m_state.SetState(kPlayerState_Idle);
}

void Player::HoldForScene() {
    ClearScriptedInput();
    m_speedX = 0.0f;
    SetVelocityX(0.0f);
    // The scene walks the hero on by its scripted buttons: it waits in its idle state.
    RequestIdle();
}

bool Player::IsDeathOrCelebrationDone(f32 seconds) const {
    if (!IsDeadOrCelebrating()) return false;
    f32 limit = seconds;
    if (limit == 0.0f) {
        limit = kPlayerCelebrateTime;
        if (m_celebrateFancy) {
            limit = g_saveSlot.uPlayerType == kPlayerType_Devove ? kAlchemistFancyCelebrateTime : kFancyCelebrateTime;
        }
    }
    if (g_currentEnv && g_currentEnv->IsModeChallenge()) limit -= kChallengeCelebrateCut;
    return m_state.GetTimeInState() > limit;
}

void Player::SetGemWait(f32 seconds, tbActor* gem) {
    m_gemWaitTime = seconds;
    m_gemWaitTarget = gem;
}

void Player::ClearContactFlags() { m_flags.ClearFlags(kContactFlags); }

void Player::Halt() {
    ClearContactFlags();
    m_state.SetState(kPlayerState_Idle);
    SetBodyVelocity(m_body, tbVector3());
    m_speedX = 0.0f;
}

void Player::StopAndIdle() {
    ClearContactFlags();
    m_state.SetState(kPlayerState_Idle);
    SetBodyVelocity(m_body, tbVector3());
    if (m_body) m_body->ClearMovement();
    m_speedX = 0.0f;
}

void Player::StartCelebrate(bool fancy, f32 delay, bool flag) {
    if (m_state.GetState() == kPlayerState_Celebrate) return;
    if (!IsOnGround()) {
        // In the air the pose waits for the ground, unless the player has fallen well below
        // the view, where it would never be seen landing.
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const f32 bottom = camera ? camera->GetPosition().y - camera->GetViewHeight() * 0.5f : 0.0f;
        if (!camera || !(GetPosition().y < bottom - kCelebrateBelowView)) {
            m_celebratePending = true;
            return;
        }
    }
    m_celebrateFancy = fancy;
    m_flags.ClearFlags(kCondition_ForcedStateMask);
    m_state.SetState(kPlayerState_Celebrate);
    m_celebrateDelay = delay;
    m_celebrateFlag = flag;
    m_celebrateRequested = true;
}

void Player::EndCelebrate() {
    if (IsOnGround() && m_state.GetState() == kPlayerState_Celebrate) m_state.SetState(kPlayerState_Idle);
}

void Player::StartPourPose(bool force) {
    if (force) {
        if (tbActor* held = m_presentPickup.Get()) held->Destroy();
        m_presentPickup.Set(nullptr);
    }
    m_state.SetState(kPlayerState_PresentDrop, force);
}

void Player::PresentItem(int32 itemId) {
    m_jumpBuffer = 0;
    m_flags.SetFlagWord(kCondition_Presenting);
    if (itemId == kPlayerItem_HeldUpFirst || itemId == kPlayerItem_HeldUpSecond) {
        m_state.SetState(kPlayerState_UseItemHeld);
        return;
    }
    m_state.SetState(kPlayerState_PresentItem, itemId >= kPlayerItem_ForcedFirst && itemId <= kPlayerItem_ForcedLast);
}

void Player::ReceiveIchor(int32 itemType) {
    m_presentArg = itemType;
    m_state.SetState(kPlayerState_TakePresented, true);
}

void Player::PlayRefuseSound() { PlaySound(kPlayerSound_Refused); }

void Player::StartCampfireRest() {
    m_flags.ClearFlags(kCondition_CatapultClear);
    ClearScriptedInput();
    if (m_body) m_body->ClearMovement();
    SetBodyVelocity(m_body, tbVector3());
    m_state.SetState(kPlayerState_CampfireRest);
}

void Player::StartCampfireSleep(bool) {
    // The sleep bubble is a second sprite, which comes with the campfire states.
    m_flags.ClearFlags(kCondition_CatapultClear);
    m_state.SetState(kPlayerState_CampfireSleep);
}

void Player::StartCatapultFling(bool flag) {
    if (m_state.GetState() == kPlayerState_CatapultFling) return;
    m_flags.ClearFlags(kCondition_CatapultClear);
    m_state.SetState(g_saveSlot.uPlayerType == kPlayerType_Devove ? kPlayerState_AlchemistCatapultFling
                                                                  : kPlayerState_CatapultFling);
    if (!flag) g_sessionManager.SetEntryMarker(1);
}

void Player::MoveToPoint(const tbVector3& target, f32 seconds, bool flag) {
    m_moveTarget = target;
    m_moveTime = seconds;
    m_moveFlag = flag;
    // The move plays out in the relocation state (the same state id): it must take this target
    // and time, not whatever an earlier relocation left behind.
    m_relocateTarget = target;
    m_relocateDelay = seconds;
    m_relocateFaceLeft = IsFacingLeft();
    m_state.SetState(kPlayerState_MoveToPoint);
}

void Player::TakeScriptedHit(bool clearFlags) { StunIfOnGround(clearFlags); }

void Player::SetPosition(const tbVector3& position, bool) {
    tbActor::SetPosition(position);
    if (m_feetSensor) m_feetSensor->SetPosition(position);
    PlaceFairy();
}

void Player::HandControlBackForEvent() {
    if (!m_eventFlag) return;
    // The scene that raised the flag took control for a scripted reaction; a hero with no
    // reaction state of his own would stay in the requested one with no capabilities at all.
    m_eventFlag = false;
    if (m_state.GetState() == kSceneReactionState) ReturnToIdle(false);
    SetInputEnabled(true);
}

void Player::RestoreCollisionFilter() {
    if (m_body) m_body->SetCollisionFilter(kBodyCategory, kBodyMask);
}

void Player::SetGhostCollisionFilter() {
    if (m_body) m_body->SetCollisionFilter(0u, kGhostMask);
}

void Player::SetHealth(uint8 health, bool refreshHud) {
    m_combat.SetHealth(f32(health));
    gkEnvHud* hud = (refreshHud && g_currentEnv) ? g_currentEnv->GetHud(m_playerIndex) : nullptr;
    if (hud) hud->Refresh();
}

void Player::ExtendInvulnerability(f32 seconds) {
    if (seconds > m_invulnTime) m_invulnTime = seconds;
}

void Player::ResetMoneyStreak() { m_resources.ResetMoneyStreak(); }

void Player::AddUpgrades(uint32 mask, bool save) {
    m_upgradeFlags |= mask;
    if (!save) return;
    g_saveSlot.uPlayerUpgrades |= mask;
    g_saveSlot.uPlayerUpgradesActive |= mask;
}

void Player::SetScriptFlag(bool on) {
    if (!IsFlagSet(kFlag_KeepScriptFlag)) m_scriptFlag = on;
}

Player::ScriptBytes Player::GetScriptBytes() const {
    return ScriptBytes{m_enterFlag,     m_auxFlag,          m_itemUseFlag, m_relicBlocked, m_bossFlag,
                       m_bossFightFlag, m_heroModeFlag,     m_sceneFlag,   m_displaceFlag, m_inputOverride,
                       m_activeMark,    m_scriptFlag,       m_controlMark, m_noDeathDrop,  m_quickDeath,
                       m_forceDownHeld, m_celebrateOverride};
}

void Player::PlaySound(int32 event, f32 volume) {
    m_lastSound = event;
    if (m_soundEnabled) PlaySceneSound(event, volume);
}

void Player::SetTint(uint32 colour) {
    m_tint = colour;
    if (m_anim) m_anim->GetRenderObject().m_tint = colour;
    if (tbAnimComponent* fairy = FairySprite()) fairy->GetRenderObject().m_tint = colour;
}

const tbVector3& Player::GetSpriteOffset() const {
    if (m_anim) m_spriteOffset = m_anim->GetOffset();
    return m_spriteOffset;
}

void Player::SetSpriteOffset(const tbVector3& offset) {
    m_spriteOffset = offset;
    m_spriteDepth = offset.z;
    if (m_anim) m_anim->SetOffset(offset);
}

void Player::SetSpriteDepth(f32 depth) {
    tbVector3 offset = GetSpriteOffset();
    offset.z = depth;
    SetSpriteOffset(offset);
}

tbAnimComponent* Player::FairySprite() const {
    PlayerCompanion* fairy = GetFairy();
    tbActor* actor = fairy ? fairy->GetCompanionActor() : nullptr;
    return actor ? actor->FindComponent<tbAnimComponent>() : nullptr;
}

void Player::SetFairySpriteOffsetZ(f32 z) {
    tbAnimComponent* sprite = FairySprite();
    if (!sprite) return;
    tbVector3 offset = sprite->GetOffset();
    offset.z = z;
    sprite->SetOffset(offset);
}

bool Player::IsSoundPlaying(int32 event) const {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    return sound.IsInitialised() && sound.GetSceneCount() > kPlayerSoundScene &&
           sound.GetScene(kPlayerSoundScene)->IsPlaying(event);
}

void Player::StopSound(int32 event, bool fadeOut) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > kPlayerSoundScene)
        sound.StopEvent(event, kPlayerSoundScene, fadeOut);
}

void Player::PlayInScene(int32 event, int32 scene) {
    m_lastSound = event;
    if (m_soundEnabled) PlaySceneSound(event, 1.0f, scene);
}

void Player::StopInScene(int32 event, int32 scene) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > scene) sound.StopEvent(event, scene, true);
}

void Player::PlayCampaignSound() {
    if (!m_soundEnabled || PlayerUtil::GetPlayerActiveCount() <= 0 || PlayerUtil::GetPlayerActive(0) != this) return;
    PlaySceneSound(CampaignSound(), 1.0f, kCampaignSoundScene);
}

void Player::StopCampaignSound() { StopInScene(CampaignSound(), kCampaignSoundScene); }

// --- The state machine -----------------------------------------------------------------------------

void Player::EnterSkid() {
    PlayAnim("skid", -1, 1.0f, 1);
    if (!GetHeroRow().Has(kHeroTrait_SkidKeepsMovement) && m_body) m_body->ClearMovement();
    if (!m_keepMomentum) m_slideTime = 0.0f;
    m_doubleTap = false;
}

void Player::EnterFall() {
    if (!(m_anim && m_anim->IsPlaying("fall"))) PlayAnim("fall", -1, 1.0f, 1);
    ApplyGravity();
    if (!m_keepMomentum) m_speedX = 0.0f;
    AllowAirJumpIfLeft();
}

void Player::EnterLaunch() {
    PlayAnim("jumpRise", -1, 1.0f, 1);
    m_jumpHeld = true;
    if (m_moveFlags & kMove_InWater) m_moveFlags |= kMove_WaterJump;
    AllowAirJumpIfLeft();
    if (!m_keepMomentum) m_speedX = 0.0f;
}

void Player::EnterPitRescue() {
    ResetHeroAction();
    PlayHurtFeedback(true, false);
    m_combat.ReduceHealth(m_spikeDamage, true);
}

void Player::EnterCarried() {
    PlayAnim("getHit", 1, 1.0f, 1);
    m_speedX = m_slideTime = 0.0f;
    m_knockback.SetSpeed(0.0f);
    m_rail.SetEnabled(false);
    StopBody();
    m_displacer.SetEnabled(false);
    m_carriedHop = true;
}

void Player::EnterShaken() {
    m_speedX = 0.0f;
    m_knockback.SetSpeed(0.0f);
    m_shakeTimer = 0.0f;
    m_rail.SetEnabled(false);
    PlaySound(kPlayerSound_Refused);
    if (m_anim) m_hitStopSpriteOffset = m_anim->GetOffset();
    StopBody();
}

void Player::EnterStunned(const int32 state) {
    PlayAnim("getHit", 1, 1.0f, 1);
    m_speedX = 0.0f;
    StopKnockback();
    m_stateTimer = 3.25f;
    m_lastMashInput = -1;
    if (state == kPlayerState_Buried) SetBodyVelocity(m_body, tbVector3(0.0f, -24.0f, 0.0f));
}

void Player::EnterIdle() {
    PlayAnim("idle", -1, 1.0f, 1);
    m_turnSpeed = m_turnDustTimer = 0.0f;
    if (!m_hasControl) ResetAirActions();
}

void Player::OnEnterState() {
    const int32 state = m_state.GetState();
    // The prologue.
    m_enteredFromState = m_state.GetPreviousState();
    m_flags.SetFlagWord(0);
    const bool groundJumpGrant = m_groundJumpGrant;
    const bool skipRunStart = m_skipRunStart;
    m_groundJumpGrant = m_skipRunStart = false;
    const bool refresh = state == m_animRefreshState;
    m_animRefreshState = -1;
    const PlayerStateRow& row = PlayerStateTable::Get(state);
    if (!row.hasBehaviour) return;
    m_flags.SetFlagWord(row.capabilities);
    const int32 from = m_enteredFromState;
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    switch (state) {
        case kPlayerState_Idle: EnterIdle(); break;
        case kPlayerState_Run: EnterRun(skipRunStart, from); break;
        case kPlayerState_Skid: EnterSkid(); break;
        case kPlayerState_Fall: EnterFall(); break;
        case kPlayerState_Jump: EnterJump(groundJumpGrant, from); break;
        case kPlayerState_Launch: EnterLaunch(); break;
        case kPlayerState_SpringJump:
            PlayAnim("jumpRise", -1, 1.0f, 1);
            ResetAirActions();
            break;
        case kPlayerState_PitRescue: EnterPitRescue(); break;
        case kPlayerState_Hurt:
        case kPlayerState_Stagger: EnterHurt(state, from); break;
        case kPlayerState_HurtJolt: EnterHurtJolt(); break;
        case kPlayerState_HurtLaunched: EnterHurtLaunched(); break;
        case kPlayerState_HurtSlam: EnterHurtSlam(); break;
        case kPlayerState_SpikeHit: EnterSpikeHit(facing); break;
        case kPlayerState_Revived: EnterRevived(facing); break;
        case kPlayerState_Stunned:
        case kPlayerState_Buried: EnterStunned(state); break;
        case kPlayerState_FloatUp: EnterFloatUp(); break;
        case kPlayerState_HurtLoop: PlayAnim("getHit", -1, 1.0f, 1); break;
        case kPlayerState_Tossed:
        case kPlayerState_FallThrough: EnterTossed(state, facing); break;
        case kPlayerState_Carried: EnterCarried(); break;
        case kPlayerState_Shaken: EnterShaken(); break;
        case kPlayerState_DeathFall:
        case kPlayerState_DeathDown:
        case kPlayerState_DeathPit:
        case kPlayerState_DeathLaunched:
        case kPlayerState_DeathCrush:
        case kPlayerState_Dead:
        case kPlayerState_DeadWait:
        case kPlayerState_Ghost:
        case kPlayerState_ExitStage:
        case kPlayerState_ExitStageQuiet:
        case kPlayerState_HiddenRespawn:
        case kPlayerState_Spawn:
        case kPlayerState_EnterOffscreen:
        case kPlayerState_EnterJumpIn:
        case kPlayerState_Respawn:
        case kPlayerState_BattleDrop:
        case kPlayerState_Suspended: EnterDeathOrEntryState(state); break;
        case kPlayerState_Ladder: EnterLadderState(); break;
        case kPlayerState_PassByIntro: EnterPassByIntro(); break;
        default:
            if (IsScriptedStateId(state)) EnterScriptedState(state);
            break;
    }
    if (refresh && m_anim) m_anim->Update(0.0f);
}

void Player::EnterRun(const bool skipRunStart, const int32 from) {
    const bool fastGround =
        (m_moveFlags & (kMove_OnIce | kMove_DeepGround)) && std::fabs(m_speedX) >= kRunStartMinSpeed;
    if (m_hasControl && from != kPlayerState_Skid && !fastGround && m_slideTime <= 0.0f && !skipRunStart) {
        PlayAnim("inchOut", 1, 1.0f, 1);
    } else {
        const bool slideRun = GetHeroRow().Has(kHeroTrait_SlideRun);
        PlayAnim(m_slideTime > 0.0f && slideRun ? "runFast" : "runLoop", -1,
                 m_slideTime > 0.0f && !slideRun ? 2.0f : 1.0f, 0);
        m_flags.SetFlags(kPlayerCond_Running);
    }
}

void Player::EnterJump(const bool groundJumpGrant, const int32 from) {
    PlaySound(m_jumpSoundId, m_jumpSoundVolume);
    m_jumpHoldTime = m_hoverTime = 0.0f;
    m_jumpHoldActive = false;
    bool grant = groundJumpGrant;
    if (m_battleMode != 0 && IsOnGround()) {
        grant = true;
        m_airJumpCount = 0;
    }
    const bool fromAir = from == kPlayerState_Jump || from == kPlayerState_Fall || from == kPlayerState_Ladder;
    const bool groundJump = m_coyoteTime > 0.0f || m_move.airJumps <= 0.0f || grant || (!fromAir && IsOnGround());
    f32 speed = (m_moveFlags & kMove_InWater) ? m_move.bounceJumpSpeed : m_move.jumpSpeed;
    if (groundJump) {
        PlayAnim("jumpRise", -1, 1.0f, 1);
        const uint32 ground =
            IsOnGround() ? m_body->GetGroundCategories() : (m_coyoteTime > 0.0f ? uint32(m_lastGroundContact) : 0u);
        m_moveFlags &= uint8(~0x20u);
        if (ground & kPlayerFixture_DeepGround) {
            m_moveFlags |= 0x20u;
            speed = kPlayerDeepJumpSpeed;
            PlaySound(kSound_DeepJump);
        }
    } else {
        m_moveFlags &= uint8(~0x20u);
        ++m_airJumpCount;
        if (GetHeroRow().Has(kHeroTrait_AirJumpRise)) {
            PlayAnim("jumpAirRise", 1, 1.0f, 1);
            m_jumpHoldActive = true;
            m_jumpHoldTime = m_move.jumpMaxHold - kPlayerFrame * 2.0f;
        } else {
            PlayAnim("jumpAirStart", 1, 1.0f, 1);
        }
        PlaySound(kSound_AirJump);
        speed = m_move.airJumpSpeed;
    }
    AllowAirJumpIfLeft();
    if (from == kPlayerState_SpringJump) {
        m_velocityFade.ClearY();
        m_fadeStartY = 0.0f;
    }
    tbVector3 v = BodyVelocity(m_body);
    v.y = speed;
    v.z = 0.0f;
    SetBodyVelocity(m_body, v);
    m_coyoteTime = 0.0f;
    m_jumpHeld = true;
    if (m_moveFlags & kMove_InWater) m_moveFlags |= kMove_WaterJump;
    if (!m_keepMomentum) m_speedX = 0.0f;
}

void Player::EnterHurt(const int32 state, const int32 from) {
    m_speedX = 0.0f;
    m_knockback.SetSpeed(0.0f);
    m_railAllowed = false;
    if (state == kPlayerState_Hurt) {
        m_invulnBlinkTime = m_quickRecovery ? 1.9667f : 2.0f;
        if (IsFlagSet(kFlag_ShortBlink)) m_invulnBlinkTime = 0.8f;
        if (IsFlagSet(kFlag_LongBlink)) m_invulnBlinkTime = 3.0f;
        m_blinkPhase = kBlinkPhase;
    }
    if (from != kPlayerState_HurtJolt) PlayHurtFeedback(state == kPlayerState_Hurt, false);
    if (state == kPlayerState_Stagger && m_staggerTime > 0.0f && m_staggerTime <= 2.0f / 15.0f) {
        PlayAnim("runLoop", -1, 0.5f, 1);
    } else {
        PlayAnim("getHit", 1, 1.0f, 1);
    }
    m_slideTime = 0.0f;
    m_sliding = false;
}

void Player::EnterHurtJolt() {
    m_speedX = 0.0f;
    m_knockback.SetSpeed(0.0f);
    m_railAllowed = false;
    PlayHurtFeedback(true, false);
    m_invulnTime = 0.8f;
    PlayAnim("getHit", 1, 1.0f, 1);
    StopBody();
    SetBodyGravity(0.0f);
    m_shakeTimer = 0.075f;
}

void Player::EnterHurtLaunched() {
    m_speedX = 0.0f;
    m_knockback.SetSpeed(0.0f);
    m_railAllowed = false;
    PlayHurtFeedback(true, false);
    m_invulnTime = 0.8f;
    PlayAnim("getHitStraight", 1, 1.0f, 1);
    const f32 gravity = 0.65f * m_gravity;
    SetBodyGravity(gravity);
    SetBodyVelocity(m_body, tbPhysicsUtils::ComputeArcVelocity(GetPosition(), m_launchTarget, gravity));
}

void Player::EnterHurtSlam() {
    m_speedX = 0.0f;
    m_knockback.SetSpeed(0.0f);
    m_railAllowed = false;
    m_invulnTime = 0.8f;
    m_slammed = false;
    PlayAnim("getHitStraight", 1, 1.0f, 1);
    PlaySound(kPlayerSound_Hurt);
    SetBodyGravity(0.0f);
    SetBodyVelocity(m_body, m_hurtLaunchVelocity);
    if (m_hurtLaunchVelocity.x > 0.0f) FaceLeft();
    if (m_hurtLaunchVelocity.x < 0.0f) FaceRight();
}

void Player::EnterSpikeHit(const f32 facing) {
    m_speedX = 0.0f;
    m_knockback.SetSpeed(0.0f);
    m_railAllowed = false;
    m_combat.ReduceHealth(m_spikeDamage, true);
    PlayHurtFeedback(true, false);
    m_invulnBlinkTime = 0.7f;
    m_blinkPhase = kBlinkPhase;
    PlayAnim("getHitSpike", 1, 1.0f, 1);
    const tbVector3 dir = m_hurtLaunchVelocity;
    tbVector3 v;
    if (dir.y == 0.0f) {
        v = tbVector3(-dir.x * m_hurtKnockVelocity.x, 18.0f, 0.0f);
    } else if (dir.y > 0.0f) {
        v = tbVector3(0.0f, 30.0f * dir.y, 0.0f);
    } else {
        v = tbVector3(m_hurtKnockVelocity.x * facing, -8.0f * dir.y, 0.0f);
    }
    SetBodyVelocity(m_body, v);
    SetBodyGravity(0.65f * m_gravity);
}

void Player::EnterRevived(const f32 facing) {
    PlaySound(kPlayerSound_Hurt);
    PlayAnim("getHit", 1, 1.0f, 1);
    m_speedX = m_slideTime = 0.0f;
    m_knockback.SetSpeed(0.0f);
    SetBodyVelocity(m_body, tbVector3(-8.0f * facing, 20.0f, 0.0f));
    EndInvulnerability();
    SetVisible(true);
    RestoreCollisionFilter();
    ApplyGravity();
    m_rail.SetEnabled(true);
}

void Player::EnterFloatUp() {
    PlayAnim("getHit", 1, 1.0f, 1);
    tbVector3 v = BodyVelocity(m_body);
    v.x = 0.0f;
    if (v.y < 0.0f) v.y = 0.0f;
    SetBodyVelocity(m_body, v);
    SetBodyGravity(80.0f);
    m_knockback.SetSpeed(0.0f);
}

void Player::EnterTossed(const int32 state, const f32 facing) {
    if (state == kPlayerState_Tossed) {
        PlayAnim("getHit", -1, 1.0f, 1);
        tbVector3 v = BodyVelocity(m_body);
        v.x = m_hurtKnockVelocity.x * facing;
        SetBodyVelocity(m_body, v);
    } else {
        if (!(m_anim && m_anim->IsPlaying("fall"))) PlayAnim("fall", -1, 1.0f, 1);
        tbVector3 v = BodyVelocity(m_body);
        if (v.y > 0.0f) v.y = 0.0f;
        SetBodyVelocity(m_body, v);
    }
    m_flags.ClearFlags(kPlayerCond_HurtClear);
    if (m_body) m_body->SetCollisionFilter(0, 0);
    if (m_anim) m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, -0.75f));
}

void Player::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    if (state != kPlayerState_Idle) m_sweatActive = false;
    switch (state) {
        case kPlayerState_Idle:
            if (!(m_moveFlags & kMove_OnIce)) m_speedX = 0.0f;
            UpdateIdlePose();
            if (m_battleMode == 0 && m_idleTimeoutEnabled && m_anim && m_anim->IsPlaying("idle") &&
                m_anim->GetSequenceTime() >= kIdleTimeout && m_anim->HasSequence("timeOut")) {
                PlayAnim("timeOut", 1, 1.0f, 1);
            }
            if (m_anim && m_anim->HasFinished("timeOut") && !m_downPoseActive) PlayAnim("idle", -1, 1.0f, 1);
            break;
        case kPlayerState_Run: UpdateRun(t, dt); break;
        case kPlayerState_Skid: UpdateSkid(t, dt); break;
        case kPlayerState_Fall:
            if (IsOnGround()) OnLand();
            break;
        case kPlayerState_Jump: UpdateJump(); break;
        case kPlayerState_Launch: UpdateRiseState(false); break;
        case kPlayerState_SpringJump:
            if (t >= kRiseDownTime) m_flags.SetFlags(kPlayerCond_Down);
            if (BodyVY() <= 0.0f) AllowAirJumpIfLeft();
            if (BodyVY() <= kRiseToFall) {
                RequestState(kPlayerState_Fall);
            } else if (IsOnGround() && t > kLandMinTime) {
                OnLand();
            }
            break;
        case kPlayerState_PitRescue:
            StopBody();
            SetBodyGravity(0.0f);
            break;
        case kPlayerState_Hurt:
        case kPlayerState_Stagger:
        case kPlayerState_Revived: UpdateHurtState(); break;
        case kPlayerState_HurtJolt: UpdateHurtJolt(t, dt); break;
        case kPlayerState_HurtLaunched:
            if (BodyVY() <= 0.0f) {
                StopBodyX();
                SetBodyGravity(0.07f * m_gravity);
            }
            if (t >= 2.0f) RequestState(kPlayerState_Fall);
            break;
        case kPlayerState_HurtSlam: UpdateHurtSlam(); break;
        case kPlayerState_SpikeHit: UpdateSpikeHit(t); break;
        case kPlayerState_Stunned: UpdateMashOut(false); break;
        case kPlayerState_Buried: UpdateMashOut(true); break;
        case kPlayerState_FloatUp: {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (camera && GetPosition().y > camera->GetPosition().y + camera->GetViewHeight() * 0.5f + 1.5f) {
                RequestState(kPlayerState_Fall);
            }
            break;
        }
        case kPlayerState_Carried: UpdateCarried(dt); break;
        case kPlayerState_Shaken: UpdateShaken(t, dt); break;
        case kPlayerState_DeathFall:
        case kPlayerState_DeathDown:
        case kPlayerState_DeathPit:
        case kPlayerState_DeathLaunched:
        case kPlayerState_DeathCrush:
        case kPlayerState_Dead:
        case kPlayerState_DeadWait:
        case kPlayerState_Ghost:
        case kPlayerState_HiddenRespawn:
        case kPlayerState_Spawn:
        case kPlayerState_EnterOffscreen:
        case kPlayerState_EnterJumpIn:
        case kPlayerState_Respawn:
        case kPlayerState_BattleDrop:
        case kPlayerState_Suspended: UpdateDeathOrEntryState(state); break;
        case kPlayerState_Ladder: UpdateLadderState(); break;
        case kPlayerState_PassByIntro: UpdatePassByIntro(); break;
        default:
            if (IsScriptedStateId(state)) UpdateScriptedState(state);
            break;
    }
    if (m_celebrateRequested && state != kPlayerState_Celebrate) RequestState(kPlayerState_Celebrate);
}

void Player::UpdateRun(const f32 t, const f32 dt) {
    if (m_anim && m_anim->IsPlaying("inchOut") && m_anim->HasFinished("inchOut")) {
        PlayAnim("runLoop", -1, 1.0f, 1);
        m_flags.SetFlags(kPlayerCond_Running);
    }
    const bool ice = (m_moveFlags & kMove_OnIce) != 0;
    if (!ice || !m_flags.HasAnyFlag(kPlayerCond_Running)) {
        if (m_anim) {
            if (m_keepMomentum && m_slideTime <= 0.0f && !m_anim->IsPlaying("inchOut")) {
                m_anim->SetSpeed(ClampF(1.25f * std::fabs(m_speedX) / m_move.maxRunSpeed, 0.4f, 1.25f));
            } else if (m_anim->GetSpeed() > 1.0f && m_slideTime <= 0.0f) {
                m_anim->SetSpeed(1.0f);
            } else if (m_body && (m_body->GetGroundCategories() & kPlayerFixture_DeepGround) &&
                       m_anim->IsPlaying("runLoop")) {
                m_anim->SetSpeed(2.5f);
            }
        }
    } else {
        const bool facingRight = IsFacingRight();
        if ((!facingRight && m_speedX <= -m_turnSpeed) || (facingRight && m_speedX >= -m_turnSpeed)) m_turnSpeed = 0.0f;
        if (m_anim) m_anim->SetSpeed(1.0f + ClampF(std::fabs(m_turnSpeed) / (0.9f * m_move.maxRunSpeed), 0.0f, 1.0f));
    }
    if (!IsHoldingLeft() && !IsHoldingRight() && !m_autoMove) {
        if (!m_hasControl) {
            RequestState(kPlayerState_Idle);
        } else if (t >= kRunReleaseGrace || m_enteredFromState == kPlayerState_Skid) {
            if (m_slideTime <= 0.0f) {
                if (ice && m_flags.HasAnyFlag(kPlayerCond_Running)) {
                    if (t > kIceRunStop) RequestState(kPlayerState_Idle);
                } else {
                    DecelerateX(m_move.runDecel * dt);
                    if (m_speedX == 0.0f) RequestState(kPlayerState_Idle);
                }
            }
        }
    }
}

void Player::UpdateSkid(const f32 t, const f32 dt) {
    ApplyFriction(m_move.turnDecel * dt);
    f32 length = (m_moveFlags & kMove_OnIce) ? kIceSkidTime : m_move.field4;
    if (m_keepMomentum && m_slideTime > 0.0f) length += 0.2f;
    if (t >= length || m_doubleTap) {
        const bool left = IsHoldingLeft();
        if (left || IsHoldingRight() || m_doubleTap) {
            m_speedX = left ? -m_move.maxRunSpeed : m_move.maxRunSpeed;
            RequestState(kPlayerState_Run);
        } else {
            RequestState(kPlayerState_Idle);
        }
    }
}

void Player::UpdateJump() {
    if (m_anim && m_anim->IsPlaying("jumpAirStart") && m_anim->HasFinished("jumpAirStart")) {
        PlayAnim("jumpAirRise", GetHeroRow().Has(kHeroTrait_AirRiseLoops) ? -1 : 1, 1.0f, 1);
    }
    if (GetHeroRow().Has(kHeroTrait_AirJumpRise) && m_anim && m_anim->IsPlaying("jumpAirRise") &&
        m_anim->HasFinished("jumpAirRise")) {
        PlayAnim("fall", -1, 1.0f, 1);
    }
    UpdateRiseState(true);
}

void Player::UpdateHurtJolt(const f32 t, const f32 dt) {
    m_shakeTimer -= dt;
    if (m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        if (m_shakeTimer > 0.0f) {
            m_anim->SetOffset(
                tbVector3(tbRandom::Range(-0.1f, 0.1f), m_alignedSpriteY + tbRandom::Range(-0.1f, 0.1f), o.z));
        } else {
            m_anim->SetOffset(tbVector3(0.0f, m_alignedSpriteY, o.z));
            m_shakeTimer = 0.075f;
        }
    }
    if (t >= 0.1f) RequestState(kPlayerState_Hurt);
}

void Player::UpdateHurtSlam() {
    if (BodyVY() <= -0.01f) {
        RequestState(kPlayerState_Hurt);
        return;
    }
    if (!m_slammed && m_body && m_body->IsTouchingAnyWall()) {
        m_slammed = true;
        const bool left = m_body->IsTouchingWallLeft();
        if (GetEnv() && GetEnv()->GetGameCamera()) GetEnv()->GetGameCamera()->AddShake(12.0f, 0.4f);
        PlayAnim("meteorSlam", 1, 1.0f, 1);
        PlaySound(kPlayerSound_Hurt);
        tbVector3 v = BodyVelocity(m_body);
        v.y = 0.0f;
        SetBodyVelocity(m_body, v);
        if (left)
            FaceLeft();
        else
            FaceRight();
        if (m_anim) m_anim->SetOffset(tbVector3(left ? -0.8f : 0.8f, m_alignedSpriteY, m_anim->GetOffset().z));
    } else if (m_slammed && m_anim && m_anim->HasFinished("meteorSlam")) {
        RequestState(kPlayerState_Fall);
    }
}

void Player::UpdateSpikeHit(const f32 t) {
    const bool up = m_hurtLaunchVelocity.y > 0.0f;
    if (up && t >= 1.0f / 6.0f) m_flags.SetFlags(kPlayerCond_AirControl);
    if (BodyVY() <= 0.0f) {
        if (!up && IsOnGround()) {
            OnLand();
        } else if (up) {
            tbVector3 v = BodyVelocity(m_body);
            v.y = 0.0f;
            SetBodyVelocity(m_body, v);
            SetBodyGravity(0.0f);
        }
    }
    if (t >= 0.6333f) RequestState(kPlayerState_Fall);
}

void Player::UpdateCarried(const f32 dt) {
    tbActor* carrier = m_carrier.Get();
    if (carrier && m_anim && !m_anim->IsPlaying("jumpRise")) {
        const tbVector3 target = carrier->GetPosition() - tbVector3(0.0f, 1.6f, 0.0f);
        const tbVector3 d = target - GetPosition();
        SetBodyVelocity(m_body, dt > 0.0f ? d * (1.0f / dt) : d);
    } else if (m_anim && !m_anim->IsPlaying("jumpRise")) {
        PlayAnim("jumpRise", -1, 1.0f, 1);
        SetBodyVelocity(m_body, tbVector3(0.0f, carrier ? 24.0f : 16.0f, 0.0f));
        if (!carrier) m_carriedHop = false;
        m_carrier.Set(nullptr);
    } else {
        if (m_carriedHop && m_body) m_body->AddMovementX(IsFacingRight() ? -12.5f : 12.5f);
        if (IsOnGround()) {
            OnLand();
        } else if (m_anim && m_anim->GetSequenceTime() > 0.5f) {
            RequestState(kPlayerState_Fall);
        }
    }
}

void Player::UpdateShaken(const f32 t, const f32 dt) {
    m_shakeTimer -= dt;
    if (m_shakeTimer <= 0.0f && m_anim) {
        m_shakeTimer = 0.05f;
        const f32 x = m_anim->GetOffset().x > 0.0f ? -0.1f : 0.1f;
        m_anim->SetOffset(tbVector3(x, m_hitStopSpriteOffset.y, m_hitStopSpriteOffset.z));
    }
    if (t >= 0.3167f) RequestState(IsOnGround() ? kPlayerState_Idle : kPlayerState_Fall);
}

void Player::UpdateRiseState(bool) {
    const f32 t = m_state.GetTimeInState();
    const bool airRise = GetHeroRow().Has(kHeroTrait_AirJumpRise) && m_anim && m_anim->IsPlaying("jumpAirRise");
    if (t >= kRiseDownTime && (!airRise || t >= 0.25f)) m_flags.SetFlags(kPlayerCond_Down);
    if (BodyVY() <= kRiseToFall) {
        RequestState(kPlayerState_Fall);
    } else if (IsOnGround() && t > kLandMinTime) {
        OnLand();
    }
}

void Player::UpdateHurtState() {
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    StopAtViewEdge();
    if (IsOnGround() && t >= kLandMinTime) StopBodyX();
    const f32 length =
        (state == kPlayerState_Stagger && m_staggerTime > 0.0f) ? m_staggerTime : (m_quickRecovery ? 0.4667f : 0.5333f);
    if (t < length) return;
    if (IsOnGround()) {
        ResetAirActions();
        RequestState(kPlayerState_Idle);
    } else {
        RequestState(kPlayerState_Fall);
    }
}

void Player::UpdateMashOut(bool buried) {
    const f32 t = m_state.GetTimeInState();
    const bool posed = m_anim && m_anim->IsPlaying(buried ? "inGround" : "stunned");
    if (!posed) {
        if (!IsOnGround() || (!buried && t < kLandMinTime)) return;
        StopBody();
        PlayAnim(buried ? "inGround" : "stunned", -1, 1.0f, 1);
        if (buried) {
            m_flags.ClearFlags(kPlayerCond_Airborne);
        } else {
            m_flags.SetFlags(kPlayerCond_Airborne);
        }
    }
    m_stateTimer -= m_state.GetDeltaTime();
    const bool presses[] = {IsRightPressed(), IsLeftPressed(), IsUpPressed(),
                            IsDownPressed(),  IsJumpPressed(), IsAttackPressed()};
    for (int32 i = 0; i < int32(TB_ARRAY_SIZE(presses)); ++i) {
        if (!presses[i] || i == m_lastMashInput) continue;
        m_lastMashInput = i;
        m_stateTimer -= 0.1f;
        if (m_anim) {
            const tbVector3 o = m_anim->GetOffset();
            m_anim->SetOffset(tbVector3(o.x < 0.0f ? 0.075f : -0.075f, o.y, o.z));
        }
        break;
    }
    if (m_stateTimer > 0.0f) return;
    LandOrFall();
}

void Player::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (left) {
        case kPlayerState_PassByIntro: ExitPassByIntro(); break;
        case kPlayerState_Idle:
            if (m_downPoseActive) OnDownReleased();
            m_downPoseTime = 0.0f;
            break;
        case kPlayerState_Skid: FlipFacing(); break;
        case kPlayerState_Hurt:
        case kPlayerState_Stagger:
            m_railAllowed = true;
            if (next != kPlayerState_Hurt && next != kPlayerState_Stagger) StopBodyX();
            break;
        case kPlayerState_HurtJolt:
            ApplyGravity();
            SetBodyVelocity(m_body, m_hurtLaunchVelocity);
            AlignSpriteToBody();
            m_railAllowed = true;
            break;
        case kPlayerState_HurtLaunched:
        case kPlayerState_HurtSlam:
            ApplyGravity();
            AlignSpriteToBody();
            m_railAllowed = true;
            if (left == kPlayerState_HurtSlam) StopBodyX();
            break;
        case kPlayerState_SpikeHit:
            m_railAllowed = true;
            ApplyGravity();
            StopBodyX();
            break;
        case kPlayerState_Revived: StopBodyX(); break;
        case kPlayerState_Stunned:
        case kPlayerState_Buried:
        case kPlayerState_HurtLoop: AlignSpriteToBody(); break;
        case kPlayerState_FloatUp: ApplyGravity(); break;
        case kPlayerState_Carried:
            m_displacer.SetEnabled(true);
            if (next != kPlayerState_Carried) m_carrier.Set(nullptr);
            m_railAllowed = true;
            if (next != kPlayerState_Hurt && next != kPlayerState_Stagger) StopBodyX();
            break;
        case kPlayerState_Shaken:
            ApplyGravity();
            AlignSpriteToBody();
            break;
        case kPlayerState_Tossed:
        case kPlayerState_FallThrough: RestoreCollisionFilter(); break;
        case kPlayerState_DeathFall:
        case kPlayerState_DeathLaunched:
        case kPlayerState_DeathPit: ExitDeathFall(left, next); break;
        case kPlayerState_DeathDown:
        case kPlayerState_DeathCrush: LeaveDeathPose(next); break;
        case kPlayerState_DeadWait:
        case kPlayerState_Dead:
        case kPlayerState_Ghost: ExitDeadState(left, next); break;
        case kPlayerState_HiddenRespawn:
            ApplyGravity();
            RestoreCollisionFilter();
            Activate();
            SetVisible(false);
            break;
        case kPlayerState_Ladder: ExitLadderState(next); break;
        case kPlayerState_EnterOffscreen:
        case kPlayerState_EnterJumpIn: ExitArrival(left); break;
        case kPlayerState_Respawn:
        case kPlayerState_BattleDrop: ExitRespawn(left); break;
        case kPlayerState_Suspended: ExitSuspended(); break;
        default:
            if (IsScriptedStateId(left)) {
                ExitScriptedState(left, next);
                RestoreAfterScriptedState(left, next);
            }
            break;
    }
}

void Player::ExitDeathFall(int32 left, int32 next) {
    // The pit death keeps its gravity and open filter into Dead.
    if (left == kPlayerState_DeathPit && next != kPlayerState_Dead) {
        ApplyGravity();
        RestoreCollisionFilter();
    }
    if (next != kPlayerState_DeathPit && next != kPlayerState_DeathDown && next != kPlayerState_Dead) {
        SetEntityPausedRecursive(this, true);
    }
    LeaveDeathPose(next);
}

void Player::ExitDeadState(int32 left, int32 next) {
    if (left == kPlayerState_DeadWait) {
        AlignSpriteToBody();
        m_shakeTimer = 0.0f;
        if (m_anim) m_anim->SetSpeed(1.0f);
    }
    m_pitDeathEnabled = true;
    if (next != kPlayerState_Dead && next != kPlayerState_DeadWait && next != kPlayerState_Ghost) {
        ApplyGravity();
        RestoreCollisionFilter();
    }
    if (!m_isActive && RejoinAllowed() && !IsDeathStateId(next)) {
        Activate();
        if (next == kPlayerState_Celebrate) SetVisible(true);
    }
}

void Player::ExitArrival(int32 left) {
    if (left == kPlayerState_EnterOffscreen) SetVisible(true);
    if (IsInScriptedState()) return;
    RestoreCollisionFilter();
    ApplyGravity();
    {
        const bool revived = m_enteredFromState == kPlayerState_Ghost;
        if (revived) m_invulnTime = kReappearProtection;
        const bool quiet = revived || m_battleMode != 0 || (g_sessionManager.IsCoop() && m_playerIndex == 1);
        if (!quiet && gkWorld::Exists()) gkWorld::GetInstance()->PlayLevelMusic();
    }
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(true);
}

void Player::ExitRespawn(int32 left) {
    if (left == kPlayerState_BattleDrop) {
        ApplyGravity();
        m_displacer.SetEnabled(true);
        m_invulnBlinkTime = kBattleDropBlink;
        if (m_anim) m_anim->SetSpeed(1.0f);
        // An icon keeps its own offset; a sprite goes back to its rest on the body.
        if (!m_iconMode) AlignSpriteToBody();
        if (gkEnvBattle* battle = g_currentEnv ? g_currentEnv->GetBattleManager() : nullptr) {
            battle->OnFighterLanded(this);
        }
    }
    SetVisible(true);
    m_invulnTime = kReappearProtection;
    m_displacer.m_solid = 0;
    m_railAllowed = true;
    m_rail.SetEnabled(true);
    RestoreFeetSensorFilter();
    TakeControlFromOtherPlayer();
}

void Player::ExitSuspended() {
    EndInvulnerability();
    SetVisible(true);
    RestoreCollisionFilter();
    ApplyGravity();
    SetBodyVelocity(m_body, tbVector3(0.0f, kSuspendReleaseSpeed, 0.0f));
    m_railAllowed = true;
    m_rail.SetEnabled(true);
    SetEntityPausedRecursive(this, true);
    if (!(m_state.IsStatePending() && m_state.GetPendingState() == kPlayerState_Suspended)) m_displacer.m_suspended = 0;
    if (OffscreenIcon* icon = GetOffscreenIcon()) icon->SetShown(false);
}

void Player::RestoreAfterScriptedState(int32 left, int32 next) {
    // What leaving a held or thrown pose gives back besides the state's own exit: rails and the
    // sprite's rate and angle.
    switch (left) {
        case kPlayerState_ChestRummage:
        case kPlayerState_ChestPresent:
            if (next != kPlayerState_ChestPresent) m_railAllowed = true;
            break;
        case kPlayerState_DoorWait:
        case kPlayerState_DoorHidden:
        case kPlayerState_DoorFollow:
            if (next != kPlayerState_DoorWait && next != kPlayerState_DoorHidden && m_anim) m_anim->SetSpeed(1.0f);
            break;
        case kPlayerState_HeldInPlace: m_railAllowed = true; break;
        case kPlayerState_FlungToPoint:
        case kPlayerState_Squeezed:
            if (next == kPlayerState_Squeezed) break;
            m_railAllowed = true;
            if (m_anim) m_anim->SetSpeed(1.0f);
            break;
        case kPlayerState_CampfireSit:
        case kPlayerState_CampfireSleep:
            if (m_anim) m_anim->SetSpeed(1.0f);
            break;
        default: break;
    }
}

void Player::LeaveDeathPose(int32 next) {
    if (next != kPlayerState_Dead) m_pitDeathEnabled = true;
    if (!m_isActive && RejoinAllowed() && !IsDeathStateId(next)) Activate();
}

bool Player::RejoinAllowed() const { return g_currentEnv && g_currentEnv->GetPlayerCount() > 1; }

void Player::ResetToIdle() {
    m_flags.ClearFlags(kCondition_ForcedStateMask);
    m_state.SetState(kPlayerState_Idle);
}
