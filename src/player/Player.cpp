#include "player/Player.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/NumberEffect.h"
#include "effects/ScreenWrapEffect.h"
#include "framework/ControllerLight.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/ScreenWrapArea.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvHud.h"
#include "framework/gkWorld.h"
#include "framework/gkLevelHooks.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/CrushDetector.h"
#include "player/OffscreenIcon.h"
#include "player/OxygenBubbleComponent.h"
#include "player/JoltSource.h"
#include "player/PhasedAttacker.h"
#include "player/PlayerStateTable.h"
#include "physics/tbCollisionContact.h"
#include "framework/SaveRecord.h"
#include <string>
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "render/tbRenderDevice.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"

namespace {

/// A replayed PassBy player reads every left query as right and every right one as left.
const char* LeftAction(bool mirrored) { return mirrored ? "right" : "left"; }
const char* RightAction(bool mirrored) { return mirrored ? "left" : "right"; }

// Session modifier flags the player base reads.
constexpr int32 kFlag_NoOxygen = 81;
constexpr int32 kFlag_IceEverywhere = 96;
constexpr int32 kFlag_KeepScriptFlag = 107;
constexpr int32 kFlag_HardMode = 73;
constexpr int32 kFlag_StrongHurt = 173;
constexpr int32 kFlag_HiddenSprite = 174;
constexpr int32 kFlag_DoubleSize = 185;
constexpr int32 kFlag_GiantSize = 186;
constexpr int32 kFlag_DemoMode = 233;

/// The contact bits a script clears when it takes a player over.
constexpr uint32 kContactFlags = 0x470u;
/// A ladder's category, added back to the body's mask when the regrab delay ends.
constexpr uint32 kLadderCategory = 0x40u;
/// Set on the condition word every frame on a ladder.
constexpr uint32 kCondition_OnLadder = 256u;
constexpr uint64 kCollisionFlag_HeldLeft = 0x8000ull;
constexpr uint64 kCollisionFlag_HeldRight = 0x10000ull;
constexpr uint32 kScriptedHitFlag = 0x8u;
constexpr uint32 kBattleHitFlag = 0x400u;
/// Under this session flag a room transition refreshes the hero's gear.
constexpr int32 kFlag_RefreshGearInTransition = 148;
/// A run over deep ground plays faster while the screen scrolls.
constexpr uint32 kDeepGroundCategory = 0x100000u;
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
constexpr f32 kCelebrateTime = 4.0f;
constexpr f32 kFancyCelebrateTime = 8.0f;
constexpr f32 kAlchemistFancyCelebrateTime = 11.0f;
constexpr f32 kChallengeCelebrateCut = 2.0f;

constexpr int32 kBaseMagic = 30;
constexpr int32 kMagicPerUpgrade = 10;
constexpr int32 kMaxMagicLimit = 200;
constexpr int32 kRecordedMagicLimit = 100;
constexpr int32 kRecordedSubWeaponLimit = 13;
constexpr int32 kRecordedArmorLimit = 7;
constexpr uint32 kRecordedUpgradeMask = 7u;
constexpr int32 kFighterHealth = 8;
constexpr int32 kBattlegroundHealth = 1;
constexpr f32 kHardModeDamage = 2.0f;
constexpr f32 kModifierHardModeDamage = 4.0f;

constexpr f32 kSpriteDepth = 5.0f;
constexpr f32 kFeetSensorHalfX = 0.2f;
constexpr f32 kFeetSensorInset = 0.25f;
constexpr f32 kFeetSensorHalfZ = 1.0f;
constexpr uint32 kBodyPriority = 1;
constexpr f32 kNameTagX = -0.7f;
constexpr f32 kNameTagHeight = 4.4f;
constexpr f32 kOverlayDepth = -20.0f;
constexpr f32 kHitStopDefault = 1.0f / 3.0f;
constexpr f32 kHitStopShake = 0.2f;
constexpr f32 kBlinkPhase = 1.0f / 30.0f;
constexpr f32 kPaletteFlashStrength = 0.75f;
constexpr f32 kMaxAliveStep = 10000.0f;
constexpr f32 kLadderEnterBelow = 4.8f;
constexpr f32 kDeathSettleTime = 1.0f;
constexpr f32 kJumpStartTime = 0.2f;
constexpr f32 kFrame = 1.0f / 60.0f;
constexpr f32 kWhistleFraction = 0.4f;
constexpr f32 kPokeReach = 3.0f;
constexpr f32 kPokeDepth = 10.0f;

// Demo mode: the button hold that plays the secret sound, and the idle time that ends a demo.
constexpr f32 kDemoHoldTime = 5.0f;
constexpr int32 kDemoHoldSound = 382;
constexpr f32 kDemoIdleTime = 300.0f;
constexpr int32 kDemoEndState = 292;
constexpr int32 kConveyorStopSound = 438;
constexpr f32 kConveyorStopVolume = 0.5f;
constexpr int32 kSoundScene = 0;
/// The campaign sound plays with the music.
constexpr int32 kCampaignSoundScene = 2;
/// By the save slot's campaign: first hero, alchemist, reaper, king.
constexpr int32 kCampaignSounds[] = {70, 535, 751, 645};
constexpr int32 kIconDropState = 84;
constexpr int32 kLightPriority = 5;

constexpr const char* kPoseBlockers[] = {"presentItem", "drinkLoop",        "drinking", "drinkLoopHealth",
                                         "tippingSpin", "throwStandingEnd", "throw",    "idleLookUp",
                                         "blinkSlashIntro", "introIdle"};
constexpr const char* kDownPoses[] = {"idleDown", "idleDownFancy", "fancyIdleDown", "militaryIdleDown", "idleCombat"};
/// Entity types whose touch never makes a position safe ground.
constexpr int32 kUnsafeContactTypes[] = {30, 77, 78, 80, 82, 99, 138, 141, 182};

bool IsFlagSet(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

gkEnv* ScreenOf(tbEnv* env) { return (env && env == g_currentEnv) ? g_currentEnv : nullptr; }

void SetBodyVelocity(tbPhysicsComponentBox2D* body, const tbVector3& v) { tbPhysicsUtils::SetBodyVelocity(body, v); }

tbVector3 BodyVelocity(const tbPhysicsComponentBox2D* body) { return tbPhysicsUtils::GetBodyVelocity(body); }

void PlaySceneSound(int32 event, f32 volume, int32 scene = kSoundScene) {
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

bool IsAnyPlaying(const tbAnimComponent* anim, const char* const* names, int32 count) {
    if (!anim) return false;
    for (int32 i = 0; i < count; ++i) {
        if (anim->IsPlaying(names[i])) return true;
    }
    return false;
}

}  // namespace

// --- Construction and destruction ----------------------------------------------------------------

Player::Player(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing, const char* animResource,
               int32 paletteIndex, const PlayerMovement& movement, int32 playerIndex)
    : tbActor(env, spawnPoint),
      m_screen(ScreenOf(env)),
      m_envLink(this),
      m_state(this),
      m_flags(nullptr, &m_state, nullptr),
      m_cameraFocus(this),
      m_lightning(this),
      m_combat(this),
      m_knockback(nullptr, 0.0f, 0.0f),
      m_move(movement),
      m_velocityFade(nullptr),
      m_playerIndex(playerIndex),
      m_paletteIndex(paletteIndex) {
    // Players leave a level only by their own states, never by the screen's culling.
    SetCullMode(0);
    SetPosition(position);
    m_frameStartX = position.x;
    m_lastPos = m_prevPos = position;

    // Step 4: the modifier and new-game-plus rules.
    const bool fighter = m_battleMode != 0;
    if (IsFlagSet(kFlag_StrongHurt)) m_hurtKnockVelocity = m_hurtKnockVelocity * 2.0f;
    if (g_saveSlot.uGameCompleteCount > 0 && !fighter) {
        m_hardMode = true;
        m_damageTakenFactor = kHardModeDamage;
    }

    // Step 5: the spawn record.
    const bool battle = m_screen && m_screen->IsModeBattle();
    const bool battleground = m_screen && m_screen->IsModePassBy();
    if (spawnPoint) {
        if (!battle && spawnPoint->HasProperty("PLAYERNUM")) {
            const int32 number = spawnPoint->GetPropertyInt("PLAYERNUM", 0);
            // A number outside the eight players, negative ones included, is player 0.
            m_playerIndex = IsPlayerIndex(number) ? number : 0;
        }
        if (spawnPoint->HasProperty("killIfCinema") && m_screen && m_screen->IsModeCinematic()) {
            Destroy();
            return;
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

    // Steps 6 and 7.
    if (facing < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_hasControl = true;
    m_relicOnButtonC = SaveData::UsesRelicInputForCampaign();

    // Step 8: the sprite.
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
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kSpriteDepth));

    // Steps 9 and 10: the body and the feet sensor.
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    tbPhysicsCharacterBox2D* character =
        world ? tbPhysicsUtils::CreateCharacterFromAnimShape(position, m_anim, world, this, &m_collisionOffset, 1.0f,
                                                             kBodyPriority, kCollisionShape)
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
        m_feetSensor = tbPhysicsUtils::CreateBoxComponent(GetPosition(), half, world, reinterpret_cast<intptr_t>(this), false);
        m_feetSensor->SetCollisionFilter(0, kFeetSensorMask);
        m_feetSensor->SetContactListener(this);
        AddComponent(m_feetSensor, true);
    }
    m_crushDetector = new CrushDetector(env, m_body);
    m_crushDetector->m_depenetration = &m_depenetration;
    AddComponent(m_crushDetector, true);

    // Step 11: the sprite joins, with the name tag and the co-op arrow.
    AddComponent(m_anim, true);
    if (tbFileReader::IsAvailable(kMenuStringsPath)) {
        m_menuStrings.Load(kMenuStringsPath, tbPlatform::GetInstance().GetLanguage());
    } else {
        tbLog("Player: no \"%s\", the name tag shows the plain player number\n", kMenuStringsPath);
    }
    m_nameTag = new tbTextComponent();
    m_nameTag->Init(&passHud, kNameTagFont, "", 0xffffffffu, false, 0.0f, 0.0f, nullptr, 0, 1.0f, 1.0f, 1.0f, 0, 0, false, 0);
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

    // Step 12: the first state.
    if (battleground) {
        m_state.SetState(kPlayerState_PassByIntro);
    } else if (m_screen && (m_screen->IsModeEvent() || m_screen->IsModeEncounter())) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(false);
        m_state.SetState(kPlayerState_Spawn);
    } else {
        m_state.SetState(kPlayerState_EnterOffscreen);
    }
    AddComponent(&m_state, false);

    // Step 13: health and the combat core.
    int32 health = fighter ? kFighterHealth : int32(HeroTypeDefs::GetStartMaxHealth());
    const f32 cap = HeroTypeDefs::GetMaxHealthCap();
    if (f32(health) > cap) health = int32(cap);
    if (battleground) health = kBattlegroundHealth;
    m_combat.Init(env, m_anim, f32(health), 1, 0);
    AddComponent(&m_combat, false);

    // Step 14: knockback and the condition word.
    m_knockback.SetTargets(env, m_body);
    m_knockback.SetIceFactor(0.2f);
    if (IsFlagSet(kFlag_IceEverywhere)) {
        m_knockback.SetIceAlways(true);
        m_pendingMoveFlags |= kMove_OnIce;
    }
    AddComponent(&m_knockback, false);
    m_flags.SetOwner(m_anim, &m_state, &m_combat);
    AddComponent(&m_flags, false);

    // Step 15: the camera and the physics listeners.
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
    m_oxygen->SetEnabled(!IsFlagSet(kFlag_NoOxygen));
    AddComponent(m_oxygen, true);

    // Step 16: money, magic and equipment.
    m_money = fighter ? 0 : int32(g_saveSlot.uPlayerMoney);
    m_maxMagic = kBaseMagic;
    if (!battleground && !battle) m_maxMagic = kBaseMagic + kMagicPerUpgrade * int32(g_saveSlot.uPlayerMagicUpgrade);
    if (m_maxMagic > kMaxMagicLimit) m_maxMagic = kMaxMagicLimit;
    m_magic = m_maxMagic;
    if (!fighter) {
        m_armor = int32(g_saveSlot.uPlayerArmor);
        m_weapon = int32(g_saveSlot.uPlayerWeapon);
        m_upgradeFlags = g_saveSlot.uPlayerUpgrades;
    }

    // Step 17.
    m_velocityFade.SetBody(m_body);
    AddComponent(&m_velocityFade, false);
    for (ViewEdgeKeeper& keeper : m_viewKeepers) {
        keeper.SetBody(m_body);
        AddComponent(&keeper, false);
    }
    m_lightning.SetTargets(this, m_anim, nullptr);
    AddComponent(&m_lightning, false);

    // Step 18: the level start and the screen's player table.
    m_levelStartPos = position;
    m_prevSubWeaponType = -1;
    if (m_screen && !battle && !IsDestroyPending()) m_screen->RegisterPlayer(this, false);

    // Step 19.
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

void Player::RemoveEmbeddedComponents() {
    tbComponent* const embedded[] = {&m_lightning, &m_viewKeepers[1], &m_viewKeepers[0], &m_velocityFade,
                                     &m_displacer, &m_depenetration, &m_rail,           &m_wind,
                                     &m_flags,     &m_knockback,     &m_combat,         &m_state,
                                     &m_sound};
    for (tbComponent* component : embedded) {
        if (component->GetOwner() == this) RemoveComponent(component);
    }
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

void Player::SetNameTagText() {
    if (!m_nameTag) return;
    const char* format = m_menuStrings.IsLoaded()
                             ? m_menuStrings.GetString(IsComputerControlled() ? "menu_ai_short" : "menu_player_short")
                             : nullptr;
    if (format) {
        m_nameTag->SetText(PlayerUtil::FormatNumbers(format, m_playerIndex + 1).c_str());
    } else {
        m_nameTag->SetTextF("P%d", m_playerIndex + 1);
    }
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
    if (m_nameTag) m_nameTag->SetOffset(tbVector3(kArrowTagX, kArrowTagHeight - m_collisionOffset.y + height, kTagDepth));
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
    if (m_anim && PaletteManager::Exists()) m_anim->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(m_paletteIndex, true);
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
            const tbVector3 shake(tbRandom::Range(-kHitStopShake, kHitStopShake), tbRandom::Range(-kHitStopShake, kHitStopShake),
                                  0.0f);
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
    // 1.
    AdvancePaletteFlash(dt);
    AdvanceHitStopShake(dt);
    UpdateMoneyNumber(dt);
    // 2. A ladder entry height is forgotten once the player is well away from it.
    const tbVector3 position = GetPosition();
    if (m_ladderEnterFlag != 0.0f &&
        (position.y > m_ladderEnterFlag || position.y < m_ladderEnterFlag - kLadderEnterBelow)) {
        m_ladderEnterFlag = 0.0f;
    }
    if (m_state.GetState() == kPlayerState_Ladder) m_flags.SetFlags(kCondition_OnLadder);
    // 4.
    m_frameContact = false;
    m_hasGroundRecord = false;
    // 5.
    if (!(m_screen && m_screen->IsModePassBy())) RefetchController();
    // 6.
    if (!IsInDeathState()) m_deathMarker = false;
    UpdateNameTag(dt);
    // 7.
    if (m_body) {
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
    m_frameContact = (m_hasControl || m_replayInput) && m_flags.HasAnyFlag(kCondition_Contacts);
    // 8.
    if (IsFlagSet(kFlag_DemoMode)) UpdateDemoMode(dt);
    // 9.
    m_aliveTime += dt < kMaxAliveStep ? dt : kMaxAliveStep;
    if (m_conveyorFrames > 0 && --m_conveyorFrames == 0) {
        m_conveyorSpeed = 0.0f;
        if (m_conveyorSound) PlaySceneSound(kConveyorStopSound, kConveyorStopVolume);
        m_conveyorSound = false;
    }
    if (m_animSlowTime > 0.0f) {
        m_animSlowTime -= dt;
        if (m_animSlowTime <= 0.0f && m_anim) {
            m_animSlowTime = 0.0f;
            m_anim->SetSpeed(1.0f);
        }
    }
    // 12 and 13.
    UpdateBlink(dt);
    UpdateProtectTime(dt);
    // 14.
    if (m_ladderRegrabDelay > 0.0f) {
        m_ladderRegrabDelay -= dt;
        if (m_ladderRegrabDelay <= 0.0f) {
            m_ladderRegrabDelay = 0.0f;
            if (m_body) m_body->AddMaskBits(kLadderCategory);
        }
    }
    // 15.
    UpdateControllerLight(dt);
    // 17.
    if (m_body && m_body->IsOnGround()) m_lastStandPos = GetPosition();
    // 18.
    bool pending = true;
    if (m_characterId == kPlayerType_Zova && IsFlagSet(kFlag_IceEverywhere)) pending = m_hasControl;
    if (pending) m_moveFlags |= m_pendingMoveFlags;
    // 19.
    UpdateHazards();
    UpdateHeroResources(dt);
    UpdateMovementPhysics(dt);
    ProcessInput(dt);
    // 20.
    if (m_iconMode && m_state.GetState() == kPlayerState_BattleDrop) {
        const int32 next = m_state.GetPendingState();
        const bool keep = m_state.IsStatePending() && (IsDeathStateId(next) || next == 97 || next == 99 || next == 100);
        if (!keep) m_state.SetState(kIconDropState);
    }
    // 21.
    UpdateLadderCarry();
    UpdateExtraBodies();
    // 22.
    if (m_contactReleased) m_contactEntity.Set(nullptr);
    m_contactReleased = true;
    // 23. The sprite is drawn from the scale the components see; PostUpdate restores it.
    tbVector3 scale = GetTransform().GetScale();
    if (IsDoubleSize()) scale = scale * 2.0f;
    if (IsFlagSet(kFlag_GiantSize)) scale = scale * 4.0f;
    GetTransform().SetScale(scale);
    // 24.
    if (m_hiddenPosePending) {
        m_hiddenPosePending = false;
        m_state.SetState(kPlayerState_HiddenRespawn);
    }
    if (m_forcedState >= 0) m_state.SetState(m_forcedState);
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
        m_deathFade = m_deathFade + dt < 1.0f ? m_deathFade + dt : 1.0f;
        const uint32 c = m_deathLightColor;
        const f32 keep = 1.0f - m_deathFade;
        const uint32 r = uint32(f32((c >> 16) & 0xFFu) * keep);
        const uint32 g = uint32(f32((c >> 8) & 0xFFu) * keep);
        const uint32 blue = c & 0xFFu;
        const uint32 b = uint32(f32(blue) + f32(255u - blue) * m_deathFade);
        ControllerLight::SetColor(m_controller, 0xFF000000u | (r << 16) | (g << 8) | b, kLightPriority);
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
        tbGameFlow::ChangeState(kDemoEndState, 4, 3, 0.0f, 0.0f, 0.0f);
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
    // 1.
    tbVector3 scale = GetTransform().GetScale();
    if (IsFlagSet(kFlag_GiantSize)) scale = scale * 0.25f;
    if (IsDoubleSize()) scale = scale * 0.5f;
    GetTransform().SetScale(scale);
    // 2.
    m_cameraFocus.Update(dt);
    NumberFairySlots();
    // 3.
    UpdateSafePosition();
    // 5.
    if (m_screen && m_screen->IsModePassBy() && m_playerIndex == 0) UpdateBattlegroundClock(dt);
    // 6.
    if (m_ladderCarry.x != 0.0f || m_ladderCarry.y != 0.0f) MoveByVelocity(m_ladderCarry);
    // 7.
    if (IsFlagSet(kFlag_HiddenSprite) && m_anim) m_anim->SetVisible(false);
    // 8.
    bool keepIce = IsFlagSet(kFlag_IceEverywhere);
    if (keepIce && m_characterId == kPlayerType_Zova) keepIce = m_hasControl;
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
        gkWorld::GetInstance()->SetPauseStateOnly(gkWorld::kPause_RoundOver);
    }
}

void Player::OffsetStoredPositions(const tbVector3& offset) {
    m_lastGroundPos += offset;
    m_lastSafeGroundPos += offset;
}

namespace {

/// The wrap's streaks: the outro just above the view's bottom, the intro below its top (less
/// far below in the cropped layout); the intro ends after a fixed time.
constexpr f32 kWrapOutroLift = 0.4f;
constexpr f32 kWrapIntroDrop = 3.6f, kWrapIntroDropCropped = 2.1f;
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
        ScreenWrapEffect::Show(env, GetPosition().x, GetPosition().z, view.GetMin().y + kWrapOutroLift,
                               view.GetMax().y - (cropped ? kWrapIntroDropCropped : kWrapIntroDrop), 0.0f, kWrapIntroLife);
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

bool Player::IsDoubleSize() const { return m_doubleSize || IsFlagSet(kFlag_DoubleSize); }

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
    m_jumpHoldTime = ((m_moveFlags & kMove_WaterJump) ? m_move.bounceMaxHold : m_move.jumpMaxHold) + kFrame;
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

// --- Input -----------------------------------------------------------------------------------------

bool Player::ActionPressed(const char* action) const { return m_controller && m_controller->ActionPressed(action) > 0.0f; }

bool Player::ActionHeld(const char* action) const { return m_controller && m_controller->ActionHeldTime(action) > 0.0f; }

bool Player::ActionHeldOrPressed(const char* action) const {
    return m_controller && m_controller->ActionHeldTimeOrPressed(action) > 0.0f;
}

bool Player::IsJumpPressed() const {
    return m_scriptedInput[kScripted_JumpPressed] || (m_hasControl && ActionPressed("buttonA"));
}

bool Player::IsJumpHeld() const { return m_scriptedPressCount != 0 || (m_hasControl && ActionHeld("buttonA")); }

bool Player::IsAttackPressed() const {
    if (m_scriptedInput[kScripted_AttackPressed]) return true;
    return m_hasControl && (ActionPressed("buttonB") || (!m_relicOnButtonC && ActionPressed("buttonC")));
}

bool Player::IsAttackHeld(bool ignoreControl) const {
    if (m_scriptedInput[kScripted_AttackHeld]) return true;
    return (m_hasControl || ignoreControl) && (ActionHeld("buttonB") || (!m_relicOnButtonC && ActionHeld("buttonC")));
}

bool Player::IsHoldingLeft() const {
    return m_scriptedInput[kScripted_LeftHeld] || (m_hasControl && ActionHeldOrPressed(LeftAction(m_mirrorInput)));
}

bool Player::IsHoldingRight() const {
    return m_scriptedInput[kScripted_RightHeld] || (m_hasControl && ActionHeldOrPressed(RightAction(m_mirrorInput)));
}

bool Player::IsHoldingDown() const {
    return m_scriptedInput[kScripted_DownHeld] || (m_hasControl && ActionHeldOrPressed("down"));
}

bool Player::IsHoldingUp() const { return m_scriptedInput[kScripted_UpHeld] || (m_hasControl && ActionHeldOrPressed("up")); }

bool Player::IsLeftPressed() const { return m_hasControl && ActionPressed(LeftAction(m_mirrorInput)); }
bool Player::IsRightPressed() const { return m_hasControl && ActionPressed(RightAction(m_mirrorInput)); }
bool Player::IsDownPressed() const { return m_hasControl && ActionPressed("down"); }
bool Player::IsUpPressed() const { return m_hasControl && ActionPressed("up"); }

bool Player::IsRelicPressed() const {
    if (!m_hasControl) return false;
    if (m_relicOnButtonC) return ActionPressed("buttonC");
    return ActionHeldOrPressed("up") && ActionPressed("buttonB");
}

bool Player::IsRelicHeld() const {
    if (!m_hasControl) return false;
    if (m_relicOnButtonC) return ActionHeldOrPressed("buttonC");
    return ActionHeldOrPressed("up") && ActionHeldOrPressed("buttonB");
}

bool Player::IsDownHeld() const { return ActionHeldOrPressed("down") || m_forceDownHeld; }

bool Player::IsUpHeld() const { return ActionHeldOrPressed("up"); }

bool Player::WantsToEnter() const {
    // The screen has no entrance lock of its own yet: only the player's bytes decide.
    constexpr int32 kNoEntranceType = 234;
    return m_hasControl && ActionPressed("up") && m_flags.HasAnyFlag(kCondition_Chest) && m_entranceContact &&
           m_contactType != kNoEntranceType;
}

void Player::SetInputEnabled(bool enabled) {
    if (enabled && !m_hasControl) {
        for (uint8& button : m_scriptedInput) button = 0;
        m_speedX = 0.0f;
        m_turnSpeed = 0.0f;
        m_scriptedPressCount = 0;
        if (m_state.GetState() == kPlayerState_Idle) m_flags.SetFlags(kCondition_ControlReturned);
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPlayersHaveControl(true);
    } else if (!enabled && m_hasControl) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPlayersHaveControl(false);
    }
    m_hasControl = enabled;
}

void Player::SetScriptedInput(int32 index, bool on) {
    if (index < 0 || index >= kScriptedButtonCount) {
        tbLog("Player %d: scripted button %d does not exist\n", m_playerIndex, index);
        return;
    }
    if (index == kScripted_JumpPressed) {
        m_scriptedPressCount = on ? m_scriptedPressCount + 1 : 0;
        m_scriptedInput[index] = on ? 1 : 0;
        return;
    }
    if (index == kScripted_JumpOnce) {
        // A one-shot press: a release has nothing to let go.
        if (!on) return;
        m_scriptedInput[kScripted_JumpPressed] = 1;
        m_scriptedPressCount = 1;
        return;
    }
    m_scriptedInput[index] = on ? 1 : 0;
}

bool Player::GetScriptedInput(int32 index) const {
    return index >= 0 && index < kScriptedButtonCount && m_scriptedInput[index] != 0;
}

void Player::ClearScriptedInput() {
    for (uint8& button : m_scriptedInput) button = 0;
    m_scriptedPressCount = 0;
}

void Player::UpdateInputBuffers(f32) {
    const auto step = [](int32* buffer, bool pressed) {
        if (pressed) {
            *buffer = kPressBufferFrames;
        } else if (*buffer > 0) {
            --*buffer;
        }
    };
    step(&m_relicBuffer, IsRelicPressed());
    step(&m_jumpBuffer, IsJumpPressed());
    step(&m_attackBuffer, IsAttackPressed());
}

void Player::UpdateRecordedInput(f32 dt) {
    if (!m_recordInput) return;
    m_actRecorder.Update(dt);
    if (IsRelicPressed()) m_relicBuffer = kPressBufferFrames;
    if (IsJumpPressed()) m_jumpBuffer = kPressBufferFrames;
    if (IsAttackPressed()) m_attackBuffer = kPressBufferFrames;
}

int32 Player::ApplyRecordedAct(int32 kind, int32 value) {
    // A recording comes from outside: every value is held to the range its field allows.
    switch (kind) {
        case kAct_SubWeapon: m_subWeaponType = (value < 0 || value >= kRecordedSubWeaponLimit) ? 0 : value; return m_subWeaponType;
        case kAct_Magic: {
            const int32 magic = value < 0 ? 0 : (value > kRecordedMagicLimit ? kRecordedMagicLimit : value);
            m_magic = m_maxMagic = magic;
            return magic;
        }
        case kAct_Armor: {
            m_armor = (value < 0 || value >= kRecordedArmorLimit) ? 0 : value;
            const int32 largest = m_maxMagic;
            ApplyEquipment();
            m_magic = m_maxMagic = largest;
            return m_armor;
        }
        case kAct_Weapon: m_weapon = value; return m_weapon;
        case kAct_Upgrades: m_upgradeFlags = uint32(value) & kRecordedUpgradeMask; return int32(m_upgradeFlags);
        case kAct_RelicBinding: {
            m_relicBindingMask = value;
            const uint32 campaign = g_saveSlot.uPlayerType & 31u;
            m_relicOnButtonC = ((uint32(value - 1) >> campaign) & 1u) != 0;
            return m_relicBindingMask;
        }
        default: return value;
    }
}

void Player::OnRecordedAct(void* player, int32 kind, int32 value) {
    if (player) static_cast<Player*>(player)->ApplyRecordedAct(kind, value);
}

// --- Idle poses ------------------------------------------------------------------------------------

bool Player::StartHeroIdlePose(f32, bool) { return false; }

void Player::OnDownHeld(f32, bool up) {
    if (up || m_iconMode) return;
    if ((m_characterId == 11 || m_characterId == 13) && m_anim && m_anim->IsPlaying("idle")) {
        m_anim->SetSequenceByName("idleDown");
        m_anim->SetFrame(0);
    } else if (m_anim) {
        m_anim->PlaySequence("idleDown", -1, 1.0f);
    }
    m_lastAnimHash = tbHash::HashString("idleDown");
    m_downPoseActive = true;
}

void Player::OnDownReleased() {
    m_downPoseActive = false;
    m_downPoseTime = 0.0f;
}

void Player::UpdateIdlePose() {
    const f32 dt = m_state.GetDeltaTime();
    if (IsAnyPlaying(m_anim, kPoseBlockers, int32(TB_ARRAY_SIZE(kPoseBlockers)))) {
        if (m_downPoseActive) OnDownReleased();
        m_sweatActive = m_lookUpActive = false;
        m_downPoseTime = 0.0f;
        return;
    }
    // A poke: a touch on the player.
    if (m_controller && m_screen && m_screen->GetGameCamera()) {
        const bool touching = m_controller->GetTouchDown(1, 0) > 0.0f || (m_sweatActive && m_controller->GetTouchHeld(1, 0) > 0.0f);
        if (touching) {
            const tbShape box(GetPosition(), kPokeReach * m_collisionOffset.x, kPokeReach * m_collisionOffset.y, kPokeDepth);
            tbTouchView view;
            const tbGameCamera* camera = m_screen->GetGameCamera();
            view.width = camera->GetViewWidth();
            view.height = camera->GetViewHeight();
            view.position = camera->GetPosition();
            if (m_controller->IsTouchInShape(box, &view, 1, false, 0)) {
                m_sweatActive = true;
                m_lookUpActive = false;
                if (m_downPoseActive) OnDownReleased();
                PlayAnim("poked", -1, 1.0f, 0);
                return;
            }
        }
    }
    if (m_downPoseFlag) {
        if (IsDownHeld()) {
            m_forceDownHeld = false;
            m_sweatActive = m_lookUpActive = false;
            m_downPoseTime += dt;
            f32 t = 0.0f;
            if (IsAnyPlaying(m_anim, kDownPoses, int32(TB_ARRAY_SIZE(kDownPoses)))) t = m_anim->GetSequenceTime();
            if (m_downPoseActive || !UsesPlainDownPose()) {
                if (!StartHeroIdlePose(t, false)) return;
            }
            OnDownHeld(t, false);
            return;
        }
        if (CanLookUp() && IsUpHeld()) {
            m_forceDownHeld = false;
            m_sweatActive = false;
            m_lookUpActive = true;
            m_downPoseTime += dt;
            if (m_downPoseActive || !UsesPlainDownPose()) {
                if (!StartHeroIdlePose(m_downPoseTime, true)) return;
            }
            OnDownHeld(m_downPoseTime, true);
            return;
        }
    }
    if ((m_anim && m_anim->IsPlaying("poked")) || m_downPoseActive) {
        m_sweatActive = m_lookUpActive = false;
        if (m_downPoseActive) OnDownReleased();
        PlayAnim("idle", -1, 1.0f, 0);
        return;
    }
    m_sweatActive = m_lookUpActive = false;
    m_downPoseTime = 0.0f;
}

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
    m_transitionGravity = tbPhysicsCharacterBox2D::IsCharacter(m_body) ? static_cast<tbPhysicsCharacterBox2D*>(m_body)->m_acceleration.y
                                                                        : m_gravity;
    m_transitionVelocity = BodyVelocity(m_body);
    m_transitionStart = GetPosition();
    SetBodyGravity(0.0f);
    SetBodyVelocity(m_body, tbVector3());
    m_moneyNumber.Set(nullptr);
    m_moneyNumberTime = 0.0f;
    m_moneyNumberPinned = false;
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
    gkEnvPlayer* partner = (m_screen && (m_playerIndex == 0 || m_playerIndex == 1)) ? m_screen->GetPlayer(1 - m_playerIndex) : nullptr;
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

bool Player::IsDeathOrCelebrationDone(f32 seconds) const {
    if (!IsDeadOrCelebrating()) return false;
    f32 limit = seconds;
    if (limit == 0.0f) {
        limit = kCelebrateTime;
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
    m_state.SetState(kPlayerState_MoveToPoint);
}

void Player::TakeScriptedHit(bool clearFlags) { StunIfOnGround(clearFlags); }

void Player::SetPosition(const tbVector3& position, bool) {
    tbActor::SetPosition(position);
    if (m_feetSensor) m_feetSensor->SetPosition(position);
    PlaceFairy();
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

void Player::ResetMoneyStreak() {
    m_moneyStreakCount = 0;
    m_moneyStreakTimer = 0.0f;
    m_moneyStreakFlag = false;
}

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
    return ScriptBytes{m_enterFlag,     m_auxFlag,       m_itemUseFlag, m_relicBlocked, m_bossFlag,
                       m_bossFightFlag, m_heroModeFlag,  m_sceneFlag,   m_displaceFlag, m_inputOverride,
                       m_activeMark,    m_scriptFlag,    m_controlMark, m_noDeathDrop,  m_quickDeath,
                       m_forceDownHeld, m_celebrateOverride};
}

// --- Movement and physics ------------------------------------------------------------------------

namespace {

constexpr f32 kCoyoteTime = 1.0f / 30.0f;
constexpr f32 kWaterFallCap = -10.0f;
constexpr f32 kAirborneGrace = 0.5f;
constexpr f32 kBounceSpeed = 52.0f;
constexpr f32 kBlockBounceSpeed = 45.0f;
constexpr f32 kBounceDownFactor = 48.0f;
constexpr f32 kImpulseSpeed = 32.0f;
constexpr f32 kImpulseTime = 0.4333f;
constexpr f32 kStandNormal = 0.5f;
constexpr f32 kSideNormal = 0.1f;
constexpr f32 kLadderPushDelay = 0.2f;
constexpr f32 kFastIceWall = 1.5f;
constexpr f32 kSlideBrake = 5.0f;
constexpr f32 kLandMinTime = 0.15f;
constexpr f32 kRiseToFall = -10.0f;
constexpr f32 kRiseDownTime = 1.0f / 15.0f;
constexpr f32 kRunReleaseGrace = 1.0f / 15.0f;
constexpr f32 kIceRunStop = 0.2f;
constexpr f32 kIceSkidTime = 0.2667f;
constexpr f32 kRunStartMinSpeed = 0.4f;
constexpr f32 kDeepJumpSpeed = 4.0f;
constexpr f32 kDeepJumpHold = 1.0f / 12.0f;
constexpr f32 kDoubleTapWindow = 0.3f;
constexpr f32 kSkidSpeed = 2.0f;
constexpr f32 kSlowLimit = 3.0f;
constexpr f32 kIdleTimeout = 8.0f;

// Condition bits the movement and input read.
constexpr uint32 kCond_RunStart = 0x1;
constexpr uint32 kCond_Skid = 0x2;
constexpr uint32 kCond_Airborne = 0x4;
constexpr uint32 kCond_Jump = 0x8;
constexpr uint32 kCond_Attack = 0x10;
constexpr uint32 kCond_Down = 0x20;
constexpr uint32 kCond_Ladder = 0x40;
constexpr uint32 kCond_Relic = 0x400;
constexpr uint32 kCond_Chest = 0x800;
constexpr uint32 kCond_NoHit = 4096;
constexpr uint32 kCond_NoCrush = 8192;
constexpr uint32 kCond_RunControl = 0x8000;
constexpr uint32 kCond_AirControl = 0x10000;
constexpr uint32 kCond_RiseControl = 0x20000;
constexpr uint32 kCond_DownToFall = 0x40000;
constexpr uint32 kCond_NoTurn = 0x80000;
constexpr uint32 kCond_NoLadderDown = 0x200000;
constexpr uint32 kCond_Recoil = 0x800000;
constexpr uint32 kCond_NoJolt = 0x1000000;
constexpr uint32 kCond_Running = 0x2000000;
constexpr uint32 kCond_NoFallCap = 0x4000000;
constexpr uint32 kCond_Slow = 0x8000000;
constexpr uint32 kCond_NoBounce = 0x10000000;
constexpr uint32 kCond_Slide = 0x40000000;
constexpr uint32 kCond_HurtClear = 0x80000C7Fu;

// Fixture categories of the level's reactions.
constexpr uint32 kCat_DeathZone = 0x20;
constexpr uint32 kCat_Ladder = 0x40;
constexpr uint32 kCat_Hazard = 0x80;
constexpr uint32 kCat_Water = 0x100;
constexpr uint32 kCat_Bounce = 0x200;
constexpr uint32 kCat_Ice = 0x800;
constexpr uint32 kCat_Spring = 0x20000;
constexpr uint32 kCat_DeepGround = 0x100000;
constexpr uint32 kHazardShield = 0x7;  // categories 1, 2 and 4 cover a hazard

// Sides of a hazard contact.
constexpr uint32 kSide_Right = 0x1;
constexpr uint32 kSide_Left = 0x2;
constexpr uint32 kSide_Up = 0x4;
constexpr uint32 kSide_Down = 0x8;

// Entity types the reactions single out.
constexpr int32 kEntity_BounceBlockA = 262;
constexpr int32 kEntity_BounceBlockB = 263;
constexpr int32 kEntity_Spring = 268;
constexpr int32 kEntity_Lilypad = 339;
constexpr int32 kEntity_MovingRoom = 324;
constexpr int32 kEntity_PhasedAttacker = 209;

// Probes.
constexpr f32 kGroundProbeDrop = 0.01f;
constexpr f32 kClearProbeInset = 0.2f;
constexpr f32 kClearProbeStart = 1.0f;
constexpr f32 kClearProbeExtra = 2.9f;
constexpr f32 kViewEdgeMargin = 1.0f;
constexpr f32 kProbeDepth = 10.0f;

// Effects.
constexpr int32 kEffect_Splash = 1;
constexpr int32 kEffect_SplashVersus = 43;
/// The reaper campaign's stage whose banking plays a sound of its own instead of the count.
constexpr int32 kReaperBankStage = 22;
constexpr int32 kSound_ReaperBank = 87;
constexpr int32 kDebris_Ice = 31;
/// Protection after reappearing, the blink after a versus drop, the least protection after a chest.
constexpr f32 kReappearProtection = 0.5f;
constexpr f32 kBattleDropBlink = 1.5f;
constexpr f32 kSuspendReleaseSpeed = -10.0f;
constexpr f32 kIcePieceWeight = 0.2f;
constexpr f32 kIcePieceLife = 0.6f + 1.0f / 12.0f;
/// The sprite plays slowed for a moment after the ice lets go.
constexpr f32 kIceSlowTime = 0.5f;
constexpr f32 kIceSlowRate = 0.5f;
/// The versus splash throws a burst of its own above the surface.
constexpr int32 kEffect_SplashBurst = 3;
constexpr f32 kMoneyNumberX = -0.6f;
constexpr f32 kMoneyNumberY = 1.4f;
constexpr f32 kMoneyNumberTime = 0.15f;
constexpr f32 kSpendNumberY = 1.2f;
constexpr int32 kHurtBubbles = 3;

// Keyboard keys of the direct relic choice.
constexpr int32 kRelicKeyFirst = 22;
constexpr int32 kRelicKeyCount = 10;
constexpr int32 kRelicKeyTenth = 21;
constexpr int32 kRelicKeyEleventh = 18;
constexpr int32 kRelicKeyTwelfth = 34;
constexpr int32 kRelicKeyClear = 43;

// Sound events.
constexpr int32 kSound_Jolt = 325;
constexpr int32 kSound_Land = 322;
constexpr int32 kSound_AirJump = 198;
constexpr int32 kSound_DeepJump = 253;
constexpr int32 kSound_WaterIn = 437;
constexpr int32 kSound_WaterOut = 438;
constexpr int32 kSound_Refused = 316;
constexpr int32 kSound_Hurt = 306;
constexpr int32 kSound_Death = 307;
constexpr int32 kSound_PitLight1 = 339;
constexpr int32 kSound_PitLight2 = 157;
constexpr int32 kSound_Recoil = 311;
constexpr int32 kSound_RelicClear = 83;
constexpr int32 kSound_RelicNext = 82;
constexpr int32 kSound_RelicDirect = 80;

// Session flags.
constexpr int32 kFlag_IceSlow = 161;
constexpr int32 kFlag_IceSlower = 162;
constexpr int32 kFlag_LongSlide = 179;
constexpr int32 kFlag_HighJump = 157;
constexpr int32 kFlag_HigherJump = 158;
constexpr int32 kFlag_NoPlayerDamage = 72;
constexpr int32 kFlag_OneHitKills = 74;
constexpr int32 kFlag_FreeMagic = 75;
constexpr int32 kFlag_HalfMagic = 76;
constexpr int32 kFlag_DoubleMagic = 77;
constexpr int32 kFlag_FreeRelicFirst = 6;
constexpr int32 kFlag_LoseAll = 101;
constexpr int32 kFlag_LoseHalf = 102;
constexpr int32 kFlag_ShortBlink = 104;
constexpr int32 kFlag_LongBlink = 105;
constexpr int32 kFlag_PitSave = 170;
constexpr int32 kFlag_NoGrab = 169;

/// The magic cost of relics 1 to 12; relics of the later heroes cost nothing until they land.
constexpr int32 kRelicCosts[] = {0, 4, 8, 2, 6, 8, 6, 20, 4, 6, 6, 0, 0};

f32 Clamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

tbActor* OwnerActor(const tbPhysicsComponentBox2D* body) {
    return body ? dynamic_cast<tbActor*>(body->GetOwner()) : nullptr;
}

int32 EntityTypeOf(const tbActor* actor) {
    return (actor && actor->GetSpawnPoint()) ? int32(actor->GetSpawnPoint()->GetType()) : 0;
}

}  // namespace

void Player::PlaySound(int32 event, f32 volume) {
    m_lastSound = event;
    if (m_soundEnabled) PlaySceneSound(event, volume);
}

void Player::PlayCampaignSound() {
    if (!m_soundEnabled || PlayerUtil::GetPlayerActiveCount() <= 0 || PlayerUtil::GetPlayerActive(0) != this) return;
    PlaySceneSound(CampaignSound(), 1.0f, kCampaignSoundScene);
}

void Player::StopCampaignSound() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > kCampaignSoundScene) {
        sound.StopEvent(CampaignSound(), kCampaignSoundScene, true);
    }
}

void Player::SetBodyGravity(f32 gravity) {
    if (tbPhysicsCharacterBox2D::IsCharacter(m_body)) static_cast<tbPhysicsCharacterBox2D*>(m_body)->m_acceleration.y = gravity;
}

void Player::StopBody() {
    SetBodyVelocity(m_body, tbVector3());
    if (m_body) m_body->ClearMovement();
}

void Player::StopBodyX() {
    tbVector3 v = BodyVelocity(m_body);
    v.x = 0.0f;
    SetBodyVelocity(m_body, v);
    if (m_body) m_body->SetMovement(tbVector3(0.0f, m_body->GetMovement().y, 0.0f));
}

f32 Player::BodyVY() const { return BodyVelocity(m_body).y; }

tbPhysicsComponentBox2D* Player::LiveLadder() {
    // A ladder owned by an entity is valid only while that entity lives.
    if (m_ladder && m_ladderHasEntity && !m_ladderEntity) {
        SetLadder(nullptr);
        m_ladderHasEntity = false;
        m_touchingLadder = false;
    }
    return m_ladder;
}

void Player::DecelerateX(f32 amount) {
    if (m_speedX > 0.0f) {
        m_speedX = m_speedX > amount ? m_speedX - amount : 0.0f;
    } else if (m_speedX < 0.0f) {
        m_speedX = m_speedX < -amount ? m_speedX + amount : 0.0f;
    }
}

void Player::ApplyFriction(f32 amount) {
    if (m_moveFlags & kMove_OnIce) return;
    DecelerateX(amount);
    if (m_body) m_body->AddMovementX(m_speedX);
}

void Player::SlowDown(f32 decelX, f32 brakeY) {
    const f32 dt = m_state.GetDeltaTime();
    if (decelX != 0.0f) DecelerateX(decelX * dt);
    if (brakeY == 0.0f || !m_body) return;
    tbVector3 v = BodyVelocity(m_body);
    const f32 before = v.y;
    SetBodyGravity(v.y > 0.0f ? -brakeY : brakeY);
    const f32 next = v.y + (v.y > 0.0f ? -brakeY : brakeY) * dt;
    if (std::fabs(next) < 1.0f || (next > 0.0f) != (before > 0.0f)) {
        SetBodyGravity(0.0f);
        v.y = 0.0f;
        SetBodyVelocity(m_body, v);
    }
}

void Player::AccelerateX(f32 accel, f32 maxSpeed, bool horizontal) {
    if (horizontal) {
        m_speedX = Clamp(m_speedX + accel * m_state.GetDeltaTime(), -maxSpeed, maxSpeed);
        return;
    }
    SetBodyGravity(accel);
    tbVector3 v = BodyVelocity(m_body);
    v.y = Clamp(v.y, -maxSpeed, maxSpeed);
    SetBodyVelocity(m_body, v);
}

void Player::TryTurnAround() {
    const bool left = m_scriptedInput[kScripted_LeftHeld] || (m_controller && ActionHeldOrPressed(LeftAction(m_mirrorInput)));
    const bool right = m_scriptedInput[kScripted_RightHeld] || (m_controller && ActionHeldOrPressed(RightAction(m_mirrorInput)));
    if (left && IsFacingRight()) {
        FlipFacing();
    } else if (right && !IsFacingRight()) {
        FlipFacing();
    }
}

tbVector3 Player::GetThrowVelocity(bool strong) const {
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    return strong ? tbVector3(1.7f * facing, 0.8f, 0.0f) : tbVector3(1.4f * facing, 1.8f, 0.0f);
}

void Player::ApplyGravity() { SetBodyGravity(m_gravity); }

void Player::ResetGravity() {
    m_gravity = kGravity;
    SetBodyGravity(m_gravity);
}

void Player::RestoreFeetSensorFilter() {
    if (m_feetSensor) m_feetSensor->SetCollisionFilter(0, kFeetSensorMask);
}

void Player::LandOrFall() {
    PlaySound(kSound_Land);
    if (IsOnGround()) {
        ResetAirActions();
        RequestState(kPlayerState_Idle);
    } else {
        RequestState(kPlayerState_Fall);
    }
}

void Player::AlignSpriteToBody() {
    if (!m_anim) return;
    const tbVector3 offset = m_anim->GetOffset();
    m_anim->SetOffset(tbVector3(0.0f, m_alignedSpriteY, offset.z));
}

void Player::Jolt(f32 speedY, f32 seconds) {
    m_velocityFade.SetY(speedY, seconds);
    m_fadeStartY = speedY;
    tbVector3 v = BodyVelocity(m_body);
    v.y = 0.0f;
    SetBodyVelocity(m_body, v);
    if (m_lastSound != kSound_Jolt) PlaySound(kSound_Jolt, 0.7f);
    if (m_iconMode || m_flags.HasAnyFlag(kCond_NoJolt)) return;
    if (speedY < 0.0f) {
        RequestState(kPlayerState_Fall);
    } else if (speedY > 0.0f) {
        RequestState(kPlayerState_SpringJump);
    }
}

void Player::ApplyImpulse(f32 x, f32 y, f32) {
    if (y != 0.0f) {
        m_velocityFade.SetY(kImpulseSpeed, kImpulseTime);
        m_fadeStartY = kImpulseSpeed;
    }
    if (x != 0.0f) {
        m_velocityFade.SetX(x * kImpulseSpeed, kImpulseTime);
        m_fadeStartX = x * kImpulseSpeed;
    }
    PlaySound(kSound_Jolt);
}

void Player::StopKnockback() {
    m_knockback.Start(0.0f, 0.0f, 0.0f);
    m_velocityFade.Reset();
    m_fadeStartX = m_fadeStartY = 0.0f;
}

void Player::UpdateMovementPhysics(f32 dt) {
    if (!m_body) return;
    tbVector3 v = BodyVelocity(m_body);
    // 1.
    if (m_body->IsTouchingCeiling()) {
        if (v.y > m_move.maxRiseSpeed) v.y = m_move.maxRiseSpeed;
        if (m_fadeStartY > 0.0f) {
            m_velocityFade.ClearY();
            m_fadeStartY = 0.0f;
        }
    }
    if (m_body->IsOnGround() && m_fadeStartY < 0.0f) {
        m_velocityFade.ClearY();
        m_fadeStartY = 0.0f;
    }
    if (m_fadeStartX != 0.0f && m_body->IsTouchingWall(m_fadeStartX < 0.0f)) {
        m_velocityFade.ClearX();
        m_fadeStartX = 0.0f;
        v.x = 0.0f;
    }
    // 2.
    if (m_coyoteTime > 0.0f) {
        m_coyoteTime -= dt;
    } else if (m_body->IsOnGround()) {
        m_lastGroundContact = int32(m_body->GetGroundCategories());
    }
    // 3.
    UpdateGroundRecord();
    // 4.
    if (m_flags.HasAnyFlag(kCond_Airborne) && !m_body->IsOnGround()) {
        if (m_aliveTime > kAirborneGrace) {
            if (m_wasOnGround) m_coyoteTime = kCoyoteTime;
            RequestState(kPlayerState_Fall);
        } else if ((m_state.GetUpdateCount() & 1) == 0) {
            RequestState(kPlayerState_Fall);
        }
        if (v.y > 0.0f) v.y = 0.0f;
    }
    // 5.
    if ((m_moveFlags & kMove_OnIce) && m_flags.HasAnyFlag(kCond_Running) && m_hasControl) {
        m_speedX = Clamp(m_speedX, -m_move.maxRunSpeed, m_move.maxRunSpeed);
        m_body->AddMovementX(m_speedX);
        if (m_conveyorSpeed != 0.0f && (m_conveyorSpeed > 0.0f) != (m_speedX > 0.0f)) m_speedX = 0.0f;
        f32 brake = m_move.maxRunSpeed * 0.5f;
        if (IsFlagSet(kFlag_IceSlow)) brake = m_move.maxRunSpeed * 0.25f;
        if (IsFlagSet(kFlag_IceSlower)) brake = m_move.maxRunSpeed * 0.1f;
        DecelerateX(brake * dt);
        if (std::fabs(m_speedX) >= kFastIceWall && m_body->IsTouchingWall(m_speedX < 0.0f)) m_speedX = 0.0f;
    }
    // 6.
    const f32 cap = (m_moveFlags & kMove_InWater) ? kWaterFallCap : m_maxFallSpeed;
    if (!m_flags.HasAnyFlag(kCond_NoFallCap) && v.y < cap) v.y = cap;
    SetBodyVelocity(m_body, v);
    // 7.
    if (!m_flags.HasAnyFlag(kCond_NoCrush) && m_crushDetector && m_crushDetector->IsCrushed() && m_crushable &&
        !m_combat.IsDead()) {
        m_flags.ClearFlags(kCond_HurtClear);
        RequestState(kPlayerState_DeathCrush);
    }
    // 8.
    UpdateIceSlide(dt);
    m_wasOnGround = m_body->IsOnGround();
}

void Player::UpdateGroundRecord() {
    bool record = false;
    if (m_groundRecordMode == 0) record = m_body->IsOnGround();
    if (m_groundRecordMode == 2) record = m_hasControl;
    if (!record) return;
    if (!IsInScriptedState()) {
        const int32 type = m_contactEntity ? m_contactType : 0;
        const bool plainGround = type == 0 || type == 255 || type == 113;
        const bool safeGround = (m_body->GetGroundCategories() & uint32(m_unsafeGroundMask)) == 0;
        const tbPhysicsComponentBox2D* body = m_extraBody ? m_extraBody : m_body;
        const bool deathZone = (body->GetContactFlags() & kCat_DeathZone) != 0;
        if (plainGround && safeGround && !deathZone) m_lastSafeGroundPos = GetPosition();
    }
    m_lastGroundPos = GetPosition();
    m_hasGroundRecord = true;
}

void Player::UpdateIceSlide(f32 dt) {
    if (m_slideAllowed && !m_sliding) {
        if (m_slideTime > 0.0f && m_state.GetState() != kPlayerState_Run) {
            if (!m_flags.HasAnyFlag(kCond_RunControl | kCond_AirControl)) m_slideTime = 0.0f;
            m_slideTime = m_slideTime - 0.25f * dt > 0.0f ? m_slideTime - 0.25f * dt : 0.0f;
        }
        return;
    }
    if (!m_sliding) return;
    if (!m_hasControl || !m_flags.HasAnyFlag(kCond_AirControl | kCond_RunControl | kCond_Slide)) {
        m_sliding = false;
        m_slideTime = 0.0f;
        return;
    }
    if (m_body->IsTouchingWall(!IsFacingRight())) {
        if (GetEnv() && GetEnv()->GetGameCamera()) GetEnv()->GetGameCamera()->AddShake(10.0f, 0.4f);
        m_sliding = false;
        if (!(m_state.IsStatePending() && m_state.GetPendingState() == kPlayerState_DeathLaunched)) {
            SetBodyVelocity(m_body, tbVector3((IsFacingRight() ? 1.0f : -1.0f) * -4.0f, 15.0f, 0.0f));
            m_flags.ClearFlags(kCond_HurtClear);
            RequestState(kPlayerState_Stagger);
        }
        return;
    }
    if (m_flags.HasAnyFlag(kCond_AirControl)) {
        m_slideTime = IsFlagSet(kFlag_LongSlide) ? 2.0f : 1.0f;
        return;
    }
    const bool against = IsFacingRight() ? IsHoldingLeft() : IsHoldingRight();
    if (against || m_slideTime < 1.0f) {
        m_slideTime -= kSlideBrake * dt;
        if (m_slideTime <= 0.0f) {
            m_slideTime = 0.0f;
            m_sliding = false;
            RequestState(kPlayerState_Skid);
        }
    }
}

void Player::OnLand() {
    // 1. A spring or bounce pad underfoot launches again instead.
    if (m_body && (m_body->GetGroundCategories() & (kCat_Spring | kCat_Bounce))) return;
    // 2.
    ResetAirActions();
    PlaySound(m_landSound, m_landVolume < 1.0f ? m_landVolume : 1.0f);
    const bool left = IsHoldingLeft();
    const bool right = IsHoldingRight();
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    // 3 and 4.
    if (m_sliding) {
        m_speedX = facing * m_slideTime * m_move.slideSpeedScale;
        RequestState(kPlayerState_Run);
    } else if (!left && !right) {
        RequestState(kPlayerState_Idle);
    } else {
        f32 speed = m_move.maxRunSpeed;
        if (m_characterId == kPlayerType_Zova && m_slideTime > 0.0f) {
            speed = m_move.slideSpeedScale * m_slideTime;
        } else if (m_keepMomentum && m_move.slideSpeedScale > 0.0f && std::fabs(m_speedX) > m_move.maxRunSpeed) {
            speed = m_move.slideSpeedScale * m_slideTime;
        }
        m_speedX = left ? -speed : speed;
        RequestState(kPlayerState_Run);
    }
    // 5.
    m_animRefreshState = m_state.GetPendingState();
}

void Player::OnCollision(const tbCollisionContact& contact) {
    const uint32 category = contact.otherShape.GetCategoryBits();
    tbActor* entity = OwnerActor(contact.other);
    const int32 type = EntityTypeOf(entity);
    const bool fromFeet = contact.self != nullptr && contact.self == m_feetSensor;
    const bool standing = !fromFeet && contact.normal.y > kStandNormal;
    // 1. The stand contact.
    if (standing && m_body && (category & m_body->GetMaskBits()) != 0) {
        m_contactReleased = false;
        m_contactEntity.Set(entity);
        m_contactType = type;
    }
    // 3. Hazards.
    if (!fromFeet && (category & kCat_Hazard)) {
        const uint64 flags = contact.other ? contact.other->GetCollisionFlags() : 0;
        const bool horizontal = (flags & 0x1800u) != 0 || flags == 0;
        const bool vertical = (flags & 0x6000u) != 0 || flags == 0;
        if (contact.normal.x > kSideNormal && horizontal) m_hazardSides |= kSide_Right;
        if (contact.normal.x < -kSideNormal && horizontal) m_hazardSides |= kSide_Left;
        if (contact.normal.y > kSideNormal && vertical) m_hazardSides |= kSide_Down;
        if (contact.normal.y < -kSideNormal && vertical) m_hazardSides |= kSide_Up;
    }
    if (category & kCat_DeathZone) m_sideContactFlags |= int32((contact.other ? contact.other->GetCollisionFlags() : 0) & 0x7800u);
    // 4. Ladders.
    if (fromFeet && (category & kCat_Ladder) && m_state.GetState() != kPlayerState_WaitHidden) {
        m_touchingLadder = true;
        SetLadder(contact.other);
        m_ladderEntity.Set(entity);
        m_ladderHasEntity = entity != nullptr;
    }
    // 5. Water.
    if (fromFeet && (category & kCat_Water) && m_state.GetState() != -1) {
        if (m_waterContacts == 0 && !m_iconMode) {
            const bool versus = m_battleMode != 0;
            if (m_oxygen && !versus) m_oxygen->SetEnabled(true);
            const int32 state = m_state.GetState();
            if (BodyVY() < 0.0f) {
                if (state != kPlayerState_Spawn && state != kPlayerState_EnterOffscreen) PlaySound(kSound_WaterIn, 0.5f);
                SpawnSplash(contact.other);
            }
        }
        if (m_battleMode == 0) m_moveFlags |= kMove_InWater;
        ++m_waterContacts;
    }
    if (fromFeet) return;
    // 7. Ice and deep ground.
    if (standing && (category & kCat_Ice)) m_moveFlags |= kMove_OnIce;
    if (standing && (category & kCat_DeepGround)) m_moveFlags |= kMove_DeepGround;
    // 8. Bounce pads.
    if (!m_flags.HasAnyFlag(kCond_NoBounce) && (category & kCat_Bounce) && contact.normal.y > kStandNormal) {
        f32 speed = kBounceSpeed;
        if (type == kEntity_BounceBlockA || type == kEntity_BounceBlockB) speed = kBlockBounceSpeed;
        if (m_characterId == kPlayerType_Zova && !m_iconMode) ApplyImpulse(0.0f, 1.0f, 0.0f);
        const f32 start = contact.normal.y < 0.0f ? contact.normal.y * kBounceDownFactor : contact.normal.y * speed;
        m_velocityFade.SetY(start, kImpulseTime);
        m_fadeStartY = start;
        tbVector3 v = BodyVelocity(m_body);
        const bool rising = v.y > 0.0f;
        v.y = 0.0f;
        SetBodyVelocity(m_body, v);
        PlaySound(kSound_Jolt);
        if (m_characterId != kPlayerType_Zova && !m_iconMode && !m_flags.HasAnyFlag(kCond_NoJolt)) {
            if (start > 0.0f) {
                RequestState(kPlayerState_SpringJump);
            } else if (!rising) {
                RequestState(kPlayerState_Fall);
            }
        }
    }
    // 9. A body moving into a climbing player pushes it off the ladder.
    if (m_state.GetState() == kPlayerState_Ladder && contact.other) {
        const tbVector3 ov = BodyVelocity(contact.other);
        if (contact.normal.Length() >= 0.5f && (ov.x * contact.normal.x + ov.y * contact.normal.y) > 0.0001f) {
            m_ladderRegrabDelay = kLadderPushDelay;
            RequestState(kPlayerState_Fall);
        }
    }
    // 10. Springs.
    if (standing && (category & kCat_Spring) && type == kEntity_Spring && !m_flags.HasAnyFlag(kCond_NoBounce)) {
        if (const JoltSource* spring = dynamic_cast<const JoltSource*>(entity)) Jolt(spring->GetJoltSpeed(), spring->GetJoltTime());
    }
}

void Player::OnCollisionEnd(const tbCollisionContact& contact) {
    if (contact.self == nullptr || contact.self != m_feetSensor) return;
    const uint32 category = contact.otherShape.GetCategoryBits();
    if (category & kCat_Ladder) m_touchingLadder = false;
    if (category & kCat_Water) {
        m_waterContacts = m_waterContacts > 0 ? m_waterContacts - 1 : 0;
        if (m_waterContacts == 0 && !m_iconMode) {
            if (BodyVY() > 0.0f) {
                PlaySound(kSound_WaterOut, 0.5f);
                SpawnSplash(contact.other);
                SpawnSplashBurst(contact.other);
            }
            LeaveWater();
        }
    }
}

void Player::SpawnSplash(const tbPhysicsComponentBox2D* water) {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbVector3 at = GetPosition();
    if (water) at.y = water->GetPosition().y + water->GetHalfExtents().y;
    env->AddActor(new AnimEffect(env, at, m_battleMode != 0 ? kEffect_SplashVersus : kEffect_Splash, false));
}

void Player::SpawnSplashBurst(const tbPhysicsComponentBox2D* water) {
    tbEnv* env = GetEnv();
    if (!env || m_battleMode == 0) return;
    tbVector3 at = GetPosition();
    if (water) at.y = water->GetPosition().y + water->GetHalfExtents().y;
    env->AddActor(new AnimEffect(env, at, kEffect_SplashBurst, false));
}

void Player::LeaveWater() {
    if (m_oxygen) m_oxygen->SetEnabled(false);
    if (!(m_moveFlags & kMove_InWater)) return;
    const bool waterJump = (m_moveFlags & kMove_WaterJump) != 0;
    m_moveFlags &= uint8(kMove_WaterJump);
    if (waterJump) {
        m_moveFlags &= uint8(~kMove_WaterJump);
        m_jumpHoldTime *= 0.5f;
    }
}

void Player::UpdateLadderCarry() {
    tbPhysicsComponentBox2D* ladder = m_state.GetState() == kPlayerState_Ladder ? LiveLadder() : nullptr;
    if (!ladder) {
        if (m_body) m_body->GetCollisionFlagsRef() &= ~uint64(0x40000000u);
        m_ladderCarry = tbVector3();
        m_carriedLadder = nullptr;
        return;
    }
    if (ladder != m_carriedLadder) {
        m_carriedLadder = ladder;
        m_ladderLastPos = ladder->GetPosition();
        m_ladderDelta = tbVector3();
    }
    const tbVector3 now = ladder->GetPosition();
    const tbVector3 delta(now.x - m_ladderLastPos.x, now.y - m_ladderLastPos.y, 0.0f);
    if (delta.x != 0.0f || delta.y != 0.0f) tbActor::SetPosition(GetPosition() + delta);
    m_ladderDelta = delta;
    m_ladderLastPos = now;
    if (m_body) m_body->GetCollisionFlagsRef() |= uint64(0x40000000u);
}

bool Player::ApplyConveyor(tbActor*, f32 speed) {
    if (!m_body) return false;
    f32 push = speed;
    // A player on its own clock still rides the belt at the screen's pace.
    if (HasActorFlag1() && m_screen) push *= m_screen->GetTimeScale();
    m_conveyorSpeed = push;
    m_body->AddMovementX(push);
    m_conveyorFrames = 2;
    return true;
}

bool Player::IsAtLadderTop() const {
    if (!m_ladder) return false;
    const tbVector3 half = m_ladder->GetHalfExtents();
    return m_ladder->GetPosition().y + half.y <= GetPosition().y;
}

bool Player::IsBelowLadderBottom(f32 margin) const {
    if (!m_ladder) return false;
    const tbVector3 half = m_ladder->GetHalfExtents();
    return m_ladder->GetPosition().y - half.y >= GetPosition().y + margin;
}

bool Player::IsGroundBelow() const {
    if (!m_body || !m_body->GetPhysicsWorld()) return false;
    const tbVector3 half = m_body->GetHalfExtents();
    const tbShape box(m_body->GetPosition() - tbVector3(0.0f, kGroundProbeDrop, 0.0f), half.x, half.y, half.z);
    return m_body->GetPhysicsWorld()->QueryShape(box, m_body->GetMaskBits(), 0, false, 0);
}

bool Player::IsClearAt(f32 depth, f32 xOffset, bool left) const {
    tbPhysicsWorldComponent* world = m_body ? m_body->GetPhysicsWorld() : (m_screen ? m_screen->GetPhysicsWorld() : nullptr);
    if (!world) return true;
    const tbVector3 at = GetPosition();
    const f32 x = at.x + (xOffset != 0.0f ? xOffset : (left ? -1.0f : 1.0f));
    const bool down = depth >= 0.0f;
    const f32 length = std::fabs(depth);
    f32 from = 0.0f, span = length;
    uint32 mask = kBodyMask;
    if (m_body) {
        const f32 centre = m_body->GetPosition().y;
        const f32 half = m_body->GetHalfExtents().y;
        from = down ? centre - half + kClearProbeInset : centre + half - kClearProbeInset;
        mask = m_body->GetMaskBits();
    } else {
        from = down ? at.y - kClearProbeStart : at.y + kClearProbeStart;
        span += kClearProbeExtra;
    }
    const f32 to = down ? from - span : from + span;
    return !world->RayCastHit(tbVector3(x, from, 0.0f), tbVector3(x, to, 0.0f), mask);
}

bool Player::IsBeyondViewEdge(int32 dir, f32 xOffset) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || dir == 0) return false;
    const f32 x = GetPosition().x + xOffset;
    return dir > 0 ? camera->IsRightOfView(x, -kViewEdgeMargin, 1.0f, false) : camera->IsLeftOfView(x, -kViewEdgeMargin, 1.0f, false);
}

bool Player::IsBeyondViewTopOrBottom(int32 dir) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || dir == 0) return false;
    const f32 y = GetPosition().y;
    return dir > 0 ? camera->IsAboveView(y, 0.0f, 1.0f, false) : camera->IsBelowView(y, 0.0f, 1.0f, false);
}

tbShape Player::GetBodyShape() const {
    const tbVector3 half = m_body ? m_body->GetHalfExtents() : tbVector3();
    tbVector3 centre = GetPosition() + tbVector3(0.0f, m_collisionOffset.y, 0.0f);
    if (IsDoubleSize()) {
        // Grown from the feet: the box keeps its bottom.
        centre.y += half.y;
        return tbShape(centre, half.x * 2.0f, half.y * 2.0f, kProbeDepth);
    }
    return tbShape(centre, half.x, half.y, kProbeDepth);
}

tbShape Player::GetCollectBox() const {
    const tbShape body = GetBodyShape();
    const tbVector3& half = body.GetHalfExtentsRef();
    return tbShape(body.GetCenterRef(), half.x + m_collectPadding.x, half.y + m_collectPadding.y, half.z + m_collectPadding.z);
}

tbShape Player::GetFeetBox() const {
    const tbVector3 half = m_body ? m_body->GetHalfExtents() : tbVector3();
    return tbShape(GetPosition(), half.x, half.y, kProbeDepth);
}

void Player::MakeLayersPassable() {
    const tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    if (!level) return;
    const struct {
        const char* name;
        uint32 category;
    } layers[] = {{"collision_hard2", 1u}, {"collision_hard3", 0u}};
    for (const auto& layer : layers) {
        const int32 index = level->FindLayerIndex(layer.name);
        if (index < 0) continue;
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
        const uint32 count = level->GetLayerBodyCount(index);
        for (uint32 i = 0; bodies && i < count; ++i) {
            if (bodies[i]) bodies[i]->SetCollisionFilter(layer.category, 0u);
        }
    }
}

void Player::StopAtViewEdge() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || !m_body) return;
    const f32 half = camera->GetViewWidth() * 0.5f;
    const f32 x = GetPosition().x;
    const tbVector3 v = BodyVelocity(m_body);
    if ((v.x > 0.0f && x >= camera->GetPosition().x + half - 1.0f) || (v.x < 0.0f && x <= camera->GetPosition().x - half + 1.0f)) {
        StopBodyX();
    }
}

// --- The state machine -----------------------------------------------------------------------------

void Player::OnEnterState() {
    const int32 state = m_state.GetState();
    // 1 to 4: the prologue.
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
    // 5.
    switch (state) {
        case kPlayerState_Idle:
            PlayAnim("idle", -1, 1.0f, 1);
            m_turnSpeed = m_turnDustTimer = 0.0f;
            if (!m_hasControl) ResetAirActions();
            break;
        case kPlayerState_Run: {
            const bool fastGround = (m_moveFlags & (kMove_OnIce | kMove_DeepGround)) && std::fabs(m_speedX) >= kRunStartMinSpeed;
            if (m_hasControl && from != kPlayerState_Skid && !fastGround && m_slideTime <= 0.0f && !skipRunStart) {
                PlayAnim("inchOut", 1, 1.0f, 1);
            } else {
                PlayAnim(m_slideTime > 0.0f && m_characterId == kPlayerType_Zova ? "runFast" : "runLoop", -1,
                         m_slideTime > 0.0f && m_characterId != kPlayerType_Zova ? 2.0f : 1.0f, 0);
                m_flags.SetFlags(kCond_Running);
            }
            break;
        }
        case kPlayerState_Skid:
            PlayAnim("skid", -1, 1.0f, 1);
            if (m_characterId != 0 && m_characterId != 1 && m_body) m_body->ClearMovement();
            if (!m_keepMomentum) m_slideTime = 0.0f;
            m_doubleTap = false;
            break;
        case kPlayerState_Fall:
            if (!(m_anim && m_anim->IsPlaying("fall"))) PlayAnim("fall", -1, 1.0f, 1);
            ApplyGravity();
            if (!m_keepMomentum) m_speedX = 0.0f;
            AllowAirJumpIfLeft();
            break;
        case kPlayerState_Jump: {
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
                const uint32 ground = IsOnGround() ? m_body->GetGroundCategories()
                                                   : (m_coyoteTime > 0.0f ? uint32(m_lastGroundContact) : 0u);
                m_moveFlags &= uint8(~0x20u);
                if (ground & kCat_DeepGround) {
                    m_moveFlags |= 0x20u;
                    speed = kDeepJumpSpeed;
                    PlaySound(kSound_DeepJump);
                }
            } else {
                m_moveFlags &= uint8(~0x20u);
                ++m_airJumpCount;
                if (m_characterId == kPlayerType_Gorvin) {
                    PlayAnim("jumpAirRise", 1, 1.0f, 1);
                    m_jumpHoldActive = true;
                    m_jumpHoldTime = m_move.jumpMaxHold - kFrame * 2.0f;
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
            break;
        }
        case kPlayerState_Launch:
            PlayAnim("jumpRise", -1, 1.0f, 1);
            m_jumpHeld = true;
            if (m_moveFlags & kMove_InWater) m_moveFlags |= kMove_WaterJump;
            AllowAirJumpIfLeft();
            if (!m_keepMomentum) m_speedX = 0.0f;
            break;
        case kPlayerState_SpringJump:
            PlayAnim("jumpRise", -1, 1.0f, 1);
            ResetAirActions();
            break;
        case kPlayerState_PitRescue:
            ResetHeroAction();
            PlayHurtFeedback(true, false);
            m_combat.ReduceHealth(m_spikeDamage, true);
            break;
        case kPlayerState_Hurt:
        case kPlayerState_Stagger:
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
            break;
        case kPlayerState_HurtJolt:
            m_speedX = 0.0f;
            m_knockback.SetSpeed(0.0f);
            m_railAllowed = false;
            PlayHurtFeedback(true, false);
            m_invulnTime = 0.8f;
            PlayAnim("getHit", 1, 1.0f, 1);
            StopBody();
            SetBodyGravity(0.0f);
            m_shakeTimer = 0.075f;
            break;
        case kPlayerState_HurtLaunched: {
            m_speedX = 0.0f;
            m_knockback.SetSpeed(0.0f);
            m_railAllowed = false;
            PlayHurtFeedback(true, false);
            m_invulnTime = 0.8f;
            PlayAnim("getHitStraight", 1, 1.0f, 1);
            const f32 gravity = 0.65f * m_gravity;
            SetBodyGravity(gravity);
            SetBodyVelocity(m_body, tbPhysicsUtils::ComputeArcVelocity(GetPosition(), m_launchTarget, gravity));
            break;
        }
        case kPlayerState_HurtSlam:
            m_speedX = 0.0f;
            m_knockback.SetSpeed(0.0f);
            m_railAllowed = false;
            m_invulnTime = 0.8f;
            m_slammed = false;
            PlayAnim("getHitStraight", 1, 1.0f, 1);
            PlaySound(kSound_Hurt);
            SetBodyGravity(0.0f);
            SetBodyVelocity(m_body, m_hurtLaunchVelocity);
            if (m_hurtLaunchVelocity.x > 0.0f) FaceLeft();
            if (m_hurtLaunchVelocity.x < 0.0f) FaceRight();
            break;
        case kPlayerState_SpikeHit: {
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
            break;
        }
        case kPlayerState_Revived:
            PlaySound(kSound_Hurt);
            PlayAnim("getHit", 1, 1.0f, 1);
            m_speedX = m_slideTime = 0.0f;
            m_knockback.SetSpeed(0.0f);
            SetBodyVelocity(m_body, tbVector3(-8.0f * facing, 20.0f, 0.0f));
            EndInvulnerability();
            SetVisible(true);
            RestoreCollisionFilter();
            ApplyGravity();
            m_rail.SetEnabled(true);
            break;
        case kPlayerState_Stunned:
        case kPlayerState_Buried:
            PlayAnim("getHit", 1, 1.0f, 1);
            m_speedX = 0.0f;
            StopKnockback();
            m_stateTimer = 3.25f;
            m_lastMashInput = -1;
            if (state == kPlayerState_Buried) SetBodyVelocity(m_body, tbVector3(0.0f, -24.0f, 0.0f));
            break;
        case kPlayerState_FloatUp: {
            PlayAnim("getHit", 1, 1.0f, 1);
            tbVector3 v = BodyVelocity(m_body);
            v.x = 0.0f;
            if (v.y < 0.0f) v.y = 0.0f;
            SetBodyVelocity(m_body, v);
            SetBodyGravity(80.0f);
            m_knockback.SetSpeed(0.0f);
            break;
        }
        case kPlayerState_HurtLoop: PlayAnim("getHit", -1, 1.0f, 1); break;
        case kPlayerState_Tossed:
        case kPlayerState_FallThrough:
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
            m_flags.ClearFlags(kCond_HurtClear);
            if (m_body) m_body->SetCollisionFilter(0, 0);
            if (m_anim) m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, -0.75f));
            break;
        case kPlayerState_Carried:
            PlayAnim("getHit", 1, 1.0f, 1);
            m_speedX = m_slideTime = 0.0f;
            m_knockback.SetSpeed(0.0f);
            m_rail.SetEnabled(false);
            StopBody();
            m_displacer.SetEnabled(false);
            m_carriedHop = true;
            break;
        case kPlayerState_Shaken:
            m_speedX = 0.0f;
            m_knockback.SetSpeed(0.0f);
            m_shakeTimer = 0.0f;
            m_rail.SetEnabled(false);
            PlaySound(kSound_Refused);
            if (m_anim) m_hitStopSpriteOffset = m_anim->GetOffset();
            StopBody();
            break;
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
    // 6.
    if (refresh && m_anim) m_anim->Update(0.0f);
}

void Player::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    // 1.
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
        case kPlayerState_Run: {
            if (m_anim && m_anim->IsPlaying("inchOut") && m_anim->HasFinished("inchOut")) {
                PlayAnim("runLoop", -1, 1.0f, 1);
                m_flags.SetFlags(kCond_Running);
            }
            const bool ice = (m_moveFlags & kMove_OnIce) != 0;
            if (!ice || !m_flags.HasAnyFlag(kCond_Running)) {
                if (m_anim) {
                    if (m_keepMomentum && m_slideTime <= 0.0f && !m_anim->IsPlaying("inchOut")) {
                        m_anim->SetSpeed(Clamp(1.25f * std::fabs(m_speedX) / m_move.maxRunSpeed, 0.4f, 1.25f));
                    } else if (m_anim->GetSpeed() > 1.0f && m_slideTime <= 0.0f) {
                        m_anim->SetSpeed(1.0f);
                    } else if (m_body && (m_body->GetGroundCategories() & kCat_DeepGround) && m_anim->IsPlaying("runLoop")) {
                        m_anim->SetSpeed(2.5f);
                    }
                }
            } else {
                const bool facingRight = IsFacingRight();
                if ((!facingRight && m_speedX <= -m_turnSpeed) || (facingRight && m_speedX >= -m_turnSpeed)) m_turnSpeed = 0.0f;
                if (m_anim) m_anim->SetSpeed(1.0f + Clamp(std::fabs(m_turnSpeed) / (0.9f * m_move.maxRunSpeed), 0.0f, 1.0f));
            }
            if (!IsHoldingLeft() && !IsHoldingRight() && !m_autoMove) {
                if (!m_hasControl) {
                    RequestState(kPlayerState_Idle);
                } else if (t >= kRunReleaseGrace || m_enteredFromState == kPlayerState_Skid) {
                    if (m_slideTime <= 0.0f) {
                        if (ice && m_flags.HasAnyFlag(kCond_Running)) {
                            if (t > kIceRunStop) RequestState(kPlayerState_Idle);
                        } else {
                            DecelerateX(m_move.runDecel * dt);
                            if (m_speedX == 0.0f) RequestState(kPlayerState_Idle);
                        }
                    }
                }
            }
            break;
        }
        case kPlayerState_Skid: {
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
            break;
        }
        case kPlayerState_Fall:
            if (IsOnGround()) OnLand();
            break;
        case kPlayerState_Jump:
            if (m_anim && m_anim->IsPlaying("jumpAirStart") && m_anim->HasFinished("jumpAirStart")) {
                PlayAnim("jumpAirRise", m_characterId == 6 ? -1 : 1, 1.0f, 1);
            }
            if (m_characterId == kPlayerType_Gorvin && m_anim && m_anim->IsPlaying("jumpAirRise") &&
                m_anim->HasFinished("jumpAirRise")) {
                PlayAnim("fall", -1, 1.0f, 1);
            }
            UpdateRiseState(true);
            break;
        case kPlayerState_Launch: UpdateRiseState(false); break;
        case kPlayerState_SpringJump:
            if (t >= kRiseDownTime) m_flags.SetFlags(kCond_Down);
            if (BodyVY() <= 0.0f) AllowAirJumpIfLeft();
            if (BodyVY() <= kRiseToFall) {
                RequestState(kPlayerState_Fall);
            } else if (IsOnGround() && t > kLandMinTime) {
                OnLand();
            }
            break;
        case kPlayerState_PitRescue: StopBody(); SetBodyGravity(0.0f); break;
        case kPlayerState_Hurt:
        case kPlayerState_Stagger:
        case kPlayerState_Revived: UpdateHurtState(); break;
        case kPlayerState_HurtJolt:
            m_shakeTimer -= dt;
            if (m_anim) {
                const tbVector3 o = m_anim->GetOffset();
                if (m_shakeTimer > 0.0f) {
                    m_anim->SetOffset(tbVector3(tbRandom::Range(-0.1f, 0.1f), m_alignedSpriteY + tbRandom::Range(-0.1f, 0.1f), o.z));
                } else {
                    m_anim->SetOffset(tbVector3(0.0f, m_alignedSpriteY, o.z));
                    m_shakeTimer = 0.075f;
                }
            }
            if (t >= 0.1f) RequestState(kPlayerState_Hurt);
            break;
        case kPlayerState_HurtLaunched:
            if (BodyVY() <= 0.0f) {
                StopBodyX();
                SetBodyGravity(0.07f * m_gravity);
            }
            if (t >= 2.0f) RequestState(kPlayerState_Fall);
            break;
        case kPlayerState_HurtSlam:
            if (BodyVY() <= -0.01f) {
                RequestState(kPlayerState_Hurt);
                break;
            }
            if (!m_slammed && m_body && m_body->IsTouchingAnyWall()) {
                m_slammed = true;
                const bool left = m_body->IsTouchingWallLeft();
                if (GetEnv() && GetEnv()->GetGameCamera()) GetEnv()->GetGameCamera()->AddShake(12.0f, 0.4f);
                PlayAnim("meteorSlam", 1, 1.0f, 1);
                PlaySound(kSound_Hurt);
                tbVector3 v = BodyVelocity(m_body);
                v.y = 0.0f;
                SetBodyVelocity(m_body, v);
                if (left) FaceLeft(); else FaceRight();
                if (m_anim) m_anim->SetOffset(tbVector3(left ? -0.8f : 0.8f, m_alignedSpriteY, m_anim->GetOffset().z));
            } else if (m_slammed && m_anim && m_anim->HasFinished("meteorSlam")) {
                RequestState(kPlayerState_Fall);
            }
            break;
        case kPlayerState_SpikeHit: {
            const bool up = m_hurtLaunchVelocity.y > 0.0f;
            if (up && t >= 1.0f / 6.0f) m_flags.SetFlags(kCond_AirControl);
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
            break;
        }
        case kPlayerState_Stunned: UpdateMashOut(false); break;
        case kPlayerState_Buried: UpdateMashOut(true); break;
        case kPlayerState_FloatUp: {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (camera && GetPosition().y > camera->GetPosition().y + camera->GetViewHeight() * 0.5f + 1.5f) {
                RequestState(kPlayerState_Fall);
            }
            break;
        }
        case kPlayerState_Carried: {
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
            break;
        }
        case kPlayerState_Shaken: {
            m_shakeTimer -= dt;
            if (m_shakeTimer <= 0.0f && m_anim) {
                m_shakeTimer = 0.05f;
                const f32 x = m_anim->GetOffset().x > 0.0f ? -0.1f : 0.1f;
                m_anim->SetOffset(tbVector3(x, m_hitStopSpriteOffset.y, m_hitStopSpriteOffset.z));
            }
            if (t >= 0.3167f) RequestState(IsOnGround() ? kPlayerState_Idle : kPlayerState_Fall);
            break;
        }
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
    // 3.
    if (m_celebrateRequested && state != kPlayerState_Celebrate) RequestState(kPlayerState_Celebrate);
}

void Player::UpdateRiseState(bool) {
    const f32 t = m_state.GetTimeInState();
    const bool airRise = m_characterId == kPlayerType_Gorvin && m_anim && m_anim->IsPlaying("jumpAirRise");
    if (t >= kRiseDownTime && (!airRise || t >= 0.25f)) m_flags.SetFlags(kCond_Down);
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
    const f32 length = (state == kPlayerState_Stagger && m_staggerTime > 0.0f) ? m_staggerTime
                                                                                : (m_quickRecovery ? 0.4667f : 0.5333f);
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
            m_flags.ClearFlags(kCond_Airborne);
        } else {
            m_flags.SetFlags(kCond_Airborne);
        }
    }
    m_stateTimer -= m_state.GetDeltaTime();
    const bool presses[] = {IsRightPressed(), IsLeftPressed(),
                            IsUpPressed(), IsDownPressed(), IsJumpPressed(), IsAttackPressed()};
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
    PlaySound(kSound_Land);
    if (IsOnGround()) {
        ResetAirActions();
        RequestState(kPlayerState_Idle);
    } else {
        RequestState(kPlayerState_Fall);
    }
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
        case kPlayerState_DeathPit:
            // The pit death keeps its gravity and open filter into Dead.
            if (left == kPlayerState_DeathPit && next != kPlayerState_Dead) {
                ApplyGravity();
                RestoreCollisionFilter();
            }
            if (next != kPlayerState_DeathPit && next != kPlayerState_DeathDown && next != kPlayerState_Dead) {
                SetEntityPausedRecursive(this, true);
            }
            LeaveDeathPose(next);
            break;
        case kPlayerState_DeathDown:
        case kPlayerState_DeathCrush: LeaveDeathPose(next); break;
        case kPlayerState_DeadWait:
        case kPlayerState_Dead:
        case kPlayerState_Ghost:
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
            break;
        case kPlayerState_HiddenRespawn:
            ApplyGravity();
            RestoreCollisionFilter();
            Activate();
            SetVisible(false);
            break;
        case kPlayerState_Ladder: ExitLadderState(next); break;
        case kPlayerState_EnterOffscreen:
        case kPlayerState_EnterJumpIn:
            if (left == kPlayerState_EnterOffscreen) SetVisible(true);
            if (IsInScriptedState()) break;
            RestoreCollisionFilter();
            ApplyGravity();
            {
                const bool revived = m_enteredFromState == kPlayerState_Ghost;
                if (revived) m_invulnTime = kReappearProtection;
                const bool quiet = revived || m_battleMode != 0 || (g_sessionManager.IsCoop() && m_playerIndex == 1);
                if (!quiet && gkWorld::Exists()) gkWorld::GetInstance()->PlayLevelMusic();
            }
            if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(true);
            break;
        case kPlayerState_Respawn:
        case kPlayerState_BattleDrop:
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
            break;
        case kPlayerState_Suspended:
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
            break;
        default:
            if (IsScriptedStateId(left)) {
                ExitScriptedState(left, next);
                RestoreAfterScriptedState(left, next);
            }
            break;
    }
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

// --- Input processing ------------------------------------------------------------------------------

void Player::ProcessInput(f32 dt) {
    // 1.
    if (!m_inputProcessing) return;
    // 2.
    m_relicOnButtonC = SaveData::UsesRelicInputForCampaign();
    if (m_relicBindingMask != 0) m_relicOnButtonC = ((uint32(m_relicBindingMask - 1) >> (g_saveSlot.uPlayerType & 31u)) & 1u) != 0;
    // 3.
    StepPassByRecorders(dt);
    m_prevRelicOnButtonC = m_relicOnButtonC;
    // 4.
    if (m_recordInput) m_actRecorder.Update(dt);
    // 5.
    if (m_jumpHeld && m_scriptedPressCount == 0 && (!m_hasControl || !ActionHeld("buttonA"))) m_jumpHeld = false;
    // 6.
    if (m_flags.HasAnyFlag(kCond_DownToFall) && !m_scriptedInput[kScripted_DownHeld] &&
        (!m_hasControl || !ActionHeldOrPressed("down"))) {
        RequestState(kPlayerState_Fall);
    }
    // 7.
    m_attackHeldTimePrev = m_attackHeldTime;
    const bool attackHeld = m_scriptedInput[kScripted_AttackHeld] || ActionHeld("buttonB") || (!m_relicOnButtonC && ActionHeld("buttonC"));
    m_attackHeldTime = attackHeld ? m_attackHeldTime + dt : 0.0f;
    // 8.
    UpdateInputBuffers(dt);
    // 9.
    if (m_slideAllowed && !m_sliding) {
        if (m_moveFlags & kMove_OnIce) {
            m_doubleTapTimer = 0.0f;
            m_doubleTap = false;
        } else {
            const auto press = [this](f32 window) {
                if (m_doubleTapTimer == 0.0f) {
                    m_doubleTapTimer = window;
                    m_doubleTap = false;
                } else if ((m_doubleTapTimer > 0.0f) == (window > 0.0f)) {
                    m_doubleTap = true;
                    m_doubleTapTimer = window;
                } else {
                    m_doubleTapTimer = 0.0f;
                    m_doubleTap = false;
                }
            };
            if (IsRightPressed()) press(kDoubleTapWindow);
            if (IsLeftPressed()) press(-kDoubleTapWindow);
            if (m_doubleTapTimer != 0.0f) {
                const f32 before = m_doubleTapTimer;
                m_doubleTapTimer += before > 0.0f ? -dt : dt;
                if ((m_doubleTapTimer > 0.0f) != (before > 0.0f) || m_doubleTapTimer == 0.0f) {
                    m_doubleTapTimer = 0.0f;
                    m_doubleTap = false;
                }
            }
        }
    }
    // Sprint start (for heroes that sprint).
    if (m_sprintTaps) UpdateSprintStartRequest(dt);
    // 10.
    UpdateRelicSelection(dt);
    // 11 and 12.
    const bool hadRequest = m_state.IsStatePending();
    const int32 remembered = m_state.GetPendingState();
    ProcessRequests(dt);
    // 13. Ladder grab.
    tbPhysicsComponentBox2D* ladder = LiveLadder();
    if (m_flags.HasAnyFlag(kCond_Ladder) && m_touchingLadder && ladder && m_ladderRegrabDelay <= 0.0f) {
        const f32 margin = (m_body && m_body->IsOnGround()) ? -m_collisionOffset.y - 0.1f : 0.0f;
        const bool up = IsHoldingUp();
        const bool down = IsHoldingDown();
        const bool grab = (up && !IsAtLadderTop()) ||
                          (down && !up && !IsBelowLadderBottom(margin) && !m_flags.HasAnyFlag(kCond_NoLadderDown));
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const tbVector3 at = GetPosition();
        if (grab && (!camera || camera->IsPointOnScreen(at.x, at.y, at.z, 0.25f, true))) RequestState(kPlayerState_Ladder);
    }
    // 14.
    ProcessRiseControl(dt);
    // 15 and 16.
    const bool requestMade = m_state.IsStatePending() && (!hadRequest || m_state.GetPendingState() != remembered);
    ProcessHorizontal(requestMade, dt);
}

void Player::StepPassByRecorders(f32 dt) {
    tbControllerActRecorder* first = g_sessionManager.GetRecorder1();
    switch (g_sessionManager.GetPassByMode()) {
        case SessionManager::kPassBy_Record:
            if (!first || !first->IsRecording()) return;
            if (m_subWeaponType != m_prevSubWeaponType) {
                first->PushAct({first->GetRecordClock(), uint16(m_subWeaponType), uint16(kAct_SubWeapon)});
            }
            if (m_relicOnButtonC != m_prevRelicOnButtonC) {
                // The replay reads the binding back as a mask one above the save's binding word.
                first->PushAct({first->GetRecordClock(), uint16(g_saveRecord.uRelicInputType + 1u), uint16(kAct_RelicBinding)});
            }
            first->Update(dt);
            m_prevSubWeaponType = m_subWeaponType;
            return;
        case SessionManager::kPassBy_Race:
            if (first && first->IsPlaying()) first->Update(dt);
            return;
        case SessionManager::kPassBy_Test: {
            tbControllerActRecorder* recorder = m_playerIndex == 0 ? first : (m_playerIndex == 1 ? g_sessionManager.GetRecorder2() : nullptr);
            if (recorder && recorder->IsPlaying()) recorder->Update(dt);
            return;
        }
        default: return;
    }
}

void Player::ProcessRequests(f32) {
    const auto blocked = [this](uint32 bit) { return (m_blockedActions & bit) != 0; };
    const bool attack = IsAttackPressed() || (m_hasControl && m_attackBuffer > 0);
    const bool relicPress = IsRelicPressed() || (m_hasControl && m_relicBuffer > 0);
    if (m_flags.HasAnyFlag(kCond_Chest) && m_chestLink) {
        RequestState(kPlayerState_ChestRummage, true);
        return;
    }
    const bool jump = m_scriptedInput[kScripted_JumpPressed] || (m_hasControl && (ActionPressed("buttonA") || m_jumpBuffer > 0));
    if (m_flags.HasAnyFlag(kCond_Jump) && jump && !blocked(0x10)) {
        m_jumpBuffer = 0;
        RequestState(kPlayerState_Jump, true);
        if (m_contactType == kEntity_Lilypad) {
            if (JoltSource* pad = dynamic_cast<JoltSource*>(m_contactEntity.Get())) {
                pad->OnJumpedFrom();
                Jolt(pad->GetJoltSpeed(), pad->GetJoltTime());
            }
        }
        return;
    }
    if (m_flags.HasAnyFlag(kCond_Relic) && m_subWeaponType != 0 && m_subWeaponType != kNoSubWeapon && relicPress &&
        !blocked(0x4)) {
        if (m_characterId == kPlayerType_Gorvin && GetRelicCost() > m_magic) {
            m_relicBuffer = m_attackBuffer = 0;
            PlaySound(kSound_Refused);
        } else {
            UseSubWeapon(m_subWeaponType);
        }
        return;
    }
    const bool kingRelic = m_characterId == kPlayerType_Zova && !m_relicOnButtonC && relicPress;
    if (m_flags.HasAnyFlag(kCond_Attack) && attack && !blocked(0x1) && !m_attacksBlocked) {
        if (kingRelic) {
            m_relicBuffer = m_attackBuffer = 0;
        } else {
            StartAttack();
        }
        return;
    }
    if (m_attacksBlocked && m_flags.HasAnyFlag(kCond_Attack) && attack) {
        if (kingRelic) {
            m_relicBuffer = m_attackBuffer = 0;
        } else {
            RequestState(kPlayerState_Shaken);
        }
        return;
    }
    if (m_flags.HasAnyFlag(kCond_Down) && IsHoldingDown() && !blocked(0x2)) {
        if (StartDownThrust()) return;
    }
    if (m_flags.HasAnyFlag(kCond_Attack) && !blocked(0x8) && !m_scriptedInput[kScripted_AttackHeld]) {
        const bool stillHeld = m_hasControl && (ActionHeld("buttonB") || (!m_relicOnButtonC && ActionHeld("buttonC")));
        if (!stillHeld && m_attackHeldTimePrev > 0.0f && m_hasControl && TryChargedAttack(m_attackHeldTimePrev)) return;
    }
    if (m_flags.HasAnyFlag(kCond_RunStart) && (IsHoldingLeft() || IsHoldingRight())) {
        RequestState(kPlayerState_Run);
        m_flags.SetFlags(kCond_RunControl);
    }
}

void Player::ProcessRiseControl(f32 dt) {
    if (!m_flags.HasAnyFlag(kCond_RiseControl) || !m_body) {
        m_jumpHoldTime = m_hoverTime = 0.0f;
        return;
    }
    f32 rise = m_airJumpCount > 0 ? m_move.airJumpSpeed : m_move.jumpSpeed;
    f32 cap = m_move.maxRiseSpeed;
    f32 minHold = m_move.jumpMinHold;
    f32 maxHold = m_move.jumpMaxHold;
    if (m_moveFlags & kMove_WaterJump) {
        rise = m_move.bounceJumpSpeed;
        cap = m_move.bounceRiseSpeed;
        minHold = m_move.bounceMinHold;
        maxHold = m_move.bounceMaxHold;
    } else if (m_moveFlags & kMove_InWater) {
        rise = m_move.bounceJumpSpeed;
        cap = m_move.bounceRiseSpeed;
    } else if (m_moveFlags & 0x20u) {
        rise = cap = kDeepJumpSpeed;
        minHold = maxHold = kDeepJumpHold;
    }
    if (IsFlagSet(kFlag_HighJump)) {
        maxHold *= 1.33f;
        rise *= 1.33f;
    }
    if (IsFlagSet(kFlag_HigherJump)) {
        maxHold *= 2.0f;
        rise *= 2.0f;
    }
    m_jumpHoldTime += dt;
    if (m_body->IsTouchingCeiling() && m_jumpHoldTime < maxHold) m_jumpHoldTime = maxHold + kFrame;
    tbVector3 v = BodyVelocity(m_body);
    if (m_jumpHoldTime <= minHold || (m_jumpHoldTime < maxHold && m_jumpHeld)) {
        if (v.y < rise) v.y = rise;
    } else if (v.y > cap) {
        v.y = cap;
    }
    SetBodyVelocity(m_body, v);
}

void Player::ProcessHorizontal(bool requestMade, f32 dt) {
    const bool left = IsHoldingLeft();
    const bool right = IsHoldingRight();
    if (m_flags.HasAnyFlag(kCond_RunControl)) {
        f32 accel = m_move.runAccel;
        if (m_characterId == kPlayerType_Zova && m_hasControl && m_slideTime > 0.0f) accel = m_move.slideSpeedScale / 14.0f * 60.0f;
        const bool iceRule = (m_moveFlags & kMove_OnIce) && m_flags.HasAnyFlag(kCond_Running) && m_hasControl;
        if (iceRule) accel *= 0.5f;
        if (m_sliding) {
            m_speedX += (IsFacingRight() ? accel : -accel) * dt;
        } else if (right || left) {
            const f32 dir = right ? 1.0f : -1.0f;
            const bool facingAway = right ? !IsFacingRight() : IsFacingRight();
            if (facingAway && m_speedX * dir <= -kSkidSpeed) {
                if (m_flags.HasAnyFlag(kCond_Skid) && !iceRule && !requestMade) RequestState(kPlayerState_Skid, true);
            } else if (m_state.GetState() != kPlayerState_Skid) {
                if (facingAway) m_turnSpeed = m_speedX;
                if (!m_flags.HasAnyFlag(kCond_NoTurn)) {
                    if (right) FaceRight(); else FaceLeft();
                }
            }
            if (!m_hasControl) {
                m_speedX = dir * m_move.maxRunSpeed;
                m_turnSpeed = m_slideTime = 0.0f;
            } else {
                m_speedX += dir * accel * dt;
            }
        }
        f32 limit = m_move.maxRunSpeed > m_move.slideSpeedScale * m_slideTime ? m_move.maxRunSpeed : m_move.slideSpeedScale * m_slideTime;
        if (m_flags.HasAnyFlag(kCond_Slow)) limit = kSlowLimit;
        m_speedX = Clamp(m_speedX, -limit, limit);
        if (!iceRule && m_body) m_body->AddMovementX(m_speedX);
        return;
    }
    if (!m_flags.HasAnyFlag(kCond_AirControl)) return;
    f32 target = m_move.maxRunSpeed;
    if (m_sliding && m_move.slideSpeedScale * m_slideTime > target) target = m_move.slideSpeedScale * m_slideTime;
    if (!m_sliding) {
        if (m_keepMomentum) {
            if (left || right) {
                const f32 dir = right ? 1.0f : -1.0f;
                const bool away = right ? !IsFacingRight() : IsFacingRight();
                m_speedX = Clamp(m_speedX + dir * m_move.runAccel * dt * (away ? 2.0f : 1.0f), -target, target);
            } else {
                DecelerateX(m_move.runDecel * dt);
            }
        } else {
            m_speedX = left ? -target : (right ? target : 0.0f);
        }
        if (!m_flags.HasAnyFlag(kCond_NoTurn)) {
            if (left) FaceLeft();
            else if (right) FaceRight();
        }
    } else {
        m_speedX = IsFacingRight() ? target : -target;
        if (!m_flags.HasAnyFlag(kCond_NoTurn)) {
            if (left) FaceLeft();
            else if (right) FaceRight();
        }
    }
    f32 speed = m_speedX;
    if (m_fadeStartX != 0.0f && m_velocityFade.GetFadeX() >= 0.5f) speed = 0.0f;
    if (m_flags.HasAnyFlag(kCond_Slow)) speed = Clamp(speed, -kSlowLimit, kSlowLimit);
    if (m_body) m_body->AddMovementX(speed);
}

void Player::UpdateRelicSelection(f32) {
    if (SaveManager::GetSaveData().uRelicQuickSelect == 0 || !HasAnySubWeapon(false) || m_relicSelectLocked) return;
    if (m_exchangePlayer || tbGameFlow::IsChangingState() || !m_controller) return;
    int32 first = 1, last = 10, tries = 14;
    switch (g_saveSlot.uPlayerType) {
        case kPlayerType_Devove:
            if (SaveManager::GetSaveData().uAlchemyQuickSelect != 0) return;
            first = 93, last = 101, tries = 9;
            break;
        case kPlayerType_Devedid: first = 13, last = 24, tries = 13; break;
        case kPlayerType_Zova: first = 25, last = 34, tries = 13; break;
        default: break;
    }
    const auto cycle = [&](bool forward, const char* other) {
        if (m_controller->ActionHeldTimeOrPressed(other) > 0.0f) {
            if (m_subWeaponType != 0) {
                PlaySound(kSound_RelicClear);
                SetSubWeapon(0, false, false, true);
            }
            return;
        }
        int32 number = m_subWeaponType;
        for (int32 i = 0; i < tries; ++i) {
            if (forward) {
                number = (number == 0 || number > last || number + 1 > last) ? first : number + 1;
            } else {
                number = (number == 0 || number == first || number - 1 < 1 || number < first) ? last : number - 1;
            }
            if (HasSubWeapon(number)) {
                if (number != m_subWeaponType) {
                    PlaySound(kSound_RelicNext);
                    SetSubWeapon(number, false, false, true);
                }
                return;
            }
        }
    };
    if (m_controller->ActionPressed("buttonR") > 0.0f) {
        cycle(true, "buttonL");
    } else if (m_controller->ActionPressed("buttonL") > 0.0f) {
        cycle(false, "buttonR");
    }
    SelectRelicByKey(first);
}

void Player::SelectRelicByKey(int32 first) {
    if (!m_controller->AnyKeyPressed()) return;
    const int32 before = m_subWeaponType;
    // The number row picks the range's first ten, later keys winning.
    for (int32 i = 0; i < kRelicKeyCount; ++i) {
        if (m_controller->GetKeyDown(kRelicKeyFirst + i) > 0.0f) SetSubWeapon(first + i, true, false, true);
    }
    if (m_subWeaponType == before) {
        if (m_controller->GetKeyDown(kRelicKeyTenth) > 0.0f) {
            SetSubWeapon(first + 9, true, false, true);
        } else if (m_controller->GetKeyDown(kRelicKeyEleventh) > 0.0f) {
            SetSubWeapon(first + 10, true, false, true);
        } else if (m_controller->GetKeyDown(kRelicKeyTwelfth) > 0.0f) {
            SetSubWeapon(first + 11, true, false, true);
        } else if (m_controller->GetKeyDown(kRelicKeyClear) > 0.0f && m_subWeaponType != 0) {
            SetSubWeapon(0, false, false, true);
            PlaySound(kSound_RelicDirect);
        }
    }
    if (m_subWeaponType != before && m_subWeaponType != 0) PlaySound(kSound_RelicDirect);
}

// --- Combat reactions ------------------------------------------------------------------------------

uint32 Player::ComputeHitFlags(const AttackData& attack) {
    if (attack.GetType() == 4) return attack.IsFromPlayer() ? 65u : 33u;
    return 1u;
}

uint32 Player::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    // 1. Those phases of that attacker reach the player through every guard below.
    if (EntityTypeOf(attack.GetAttacker()) == kEntity_PhasedAttacker) {
        if (const PhasedAttacker* phased = dynamic_cast<const PhasedAttacker*>(attack.GetAttacker())) {
            const int32 phase = phased->GetAttackPhase();
            if (phase >= 4 && phase <= 6) return ComputeHitFlags(attack);
        }
    }
    // 2 and 3.
    if (m_untouchable || (m_hitImmune && !m_killInProgress)) return 0;
    if (m_killInProgress) {
        return (state == kPlayerState_DeathFall || state == kPlayerState_DeathDown || state == kPlayerState_DeathCrush) ? 0u : 1u;
    }
    // 4.
    if (!m_hasControl) return 0;
    // 5.
    if (attack.HasFlags(0x8) && !IsInDeathState()) return IsOnGround() ? 1u : 0u;
    // 6.
    if (m_screen && m_screen->GetFreezeTimer() > 0.0f) return 0;
    if (state == kPlayerState_Grabbed && !attack.HasFlags(4096)) return 0;
    if (m_hitStopTime > 0.0f || m_hitStopTotal > 0.0f) return 0;
    // 7.
    if (attack.GetType() == 9 && std::fabs(attack.GetOrigin().y - GetPosition().y) < 0.75f &&
        !(m_crushDetector && m_crushDetector->IsSqueezedSideways())) {
        return 0;
    }
    // 8.
    if ((m_invulnBlinkTime > 0.0f || m_invulnTime > 0.0f) && !m_ignoreInvulnerability) {
        if (attack.GetType() == 4 && attack.IsFromPlayer()) return 64;
        if (attack.GetType() != 15) return 0;
    }
    // 9.
    if (m_flags.HasAnyFlag(kCond_NoHit)) return 0;
    if (attack.GetType() == 17 && (state == kPlayerState_Carried || state == kPlayerState_Ladder)) return 0;
    // 10.
    if (attack.IsFromPlayer() && !(m_screen && m_screen->IsModePassBy())) {
        if (attack.HasFlags(0x4000000)) return 0;
        const Player* other = dynamic_cast<const Player*>(attack.GetAttacker());
        if (other && IsOnLadder() && other->IsOnLadder() && m_ladder && m_ladder == other->m_ladder) return 0;
    }
    // 11.
    return ComputeHitFlags(attack);
}

void Player::PrepareHit(AttackData& attack) {
    const bool versus = m_battleMode != 0 || (m_screen && m_screen->IsModeBattle());
    const bool battleground = m_screen && m_screen->IsModePassBy();
    if (attack.IsFromPlayer() && !versus && !battleground && !(attack.GetType() == 7 && !attack.HasFlags(0x2000000))) {
        attack.SetDamage(0.0f);
    }
    if (IsFlagSet(kFlag_NoPlayerDamage) && !m_killInProgress) attack.SetDamage(0.0f);
    if (IsFlagSet(kFlag_OneHitKills)) attack.SetDamage(m_combat.GetHealth());
    if (m_hardMode) {
        if (m_characterId == kPlayerType_Devedid && m_damageTakenFactor > 10.0f) {
            const f32 damage = attack.GetDamage();
            if (damage == 1.0f) attack.SetDamage(20.0f);
            else if (damage >= 2.0f) attack.SetDamage(damage * 15.0f);
        } else {
            attack.SetDamage(attack.GetDamage() * m_damageTakenFactor);
        }
    }
}

void Player::OnDamaged(const AttackData& attack) {
    // 1.
    if (m_protectTime > 0.0f) {
        m_invulnBlinkTime = m_protectBlinkShort ? 1.9667f : 2.0f;
        return;
    }
    // 2.
    OnInvulnerableEnd();
    // 3.
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    const int32 type = attack.GetType();
    const tbVector3 dir = attack.GetKnockbackDir();
    tbVector3 v(m_hurtKnockVelocity.x * facing, m_hurtKnockVelocity.y, m_hurtKnockVelocity.z);
    if (type == 22 || type == 23 || type == 24 || type == 37) {
        const bool right = attack.HasFlags(0x2) ? GetPosition().x > attack.GetOrigin().x : dir.x > 0.0f;
        v.x = right ? -m_hurtKnockVelocity.x : m_hurtKnockVelocity.x;
        if (type == 22) v = tbVector3(v.x * 2.5f * 1.25f, v.y * 1.65f * 1.25f, v.z * 1.25f);
        if (type == 23) v = tbVector3(v.x * 2.5f, v.y * 1.65f, v.z);
        if (type == 24) v = tbVector3(v.x * 3.5f, v.y * (dir.y <= 1.5f ? 1.25f : dir.y), v.z);
        if (type == 37) v.x *= 2.5f;
    }
    SetBodyVelocity(m_body, v);
    m_flags.ClearFlags(kCond_HurtClear);
    if (m_move.jumpMaxHold <= m_jumpHoldTime + m_state.GetDeltaTime()) m_flags.ClearFlags(kCond_RiseControl);
    // 4.
    const bool versusHit = m_screen && m_screen->IsModePassBy();
    if (type == 21) {
        RequestState(kPlayerState_HurtLaunched, true);
    } else if (type == 22) {
        RequestState(kPlayerState_HurtJolt, true);
    } else if (type == 25) {
        m_invulnTime = 1.0f;
        RequestState(kPlayerState_Buried, true);
    } else if (attack.HasFlags(0x40)) {
        tbVector3 slam = dir * attack.GetForce();
        if (dir.x <= 0.0f) slam.x = std::fabs(slam.x) * (GetPosition().x >= attack.GetOrigin().x ? 1.0f : -1.0f);
        SetBodyVelocity(m_body, slam);
        RequestState(kPlayerState_HurtSlam, true);
    } else if (attack.HasFlags(0x8)) {
        RequestState(kPlayerState_Stunned, true);
    } else if (!attack.IsFromPlayer() || versusHit || (type == 7 && !attack.HasFlags(0x2000000))) {
        m_invulnBlinkTime = kFrame;
        RequestState(kPlayerState_Hurt, true);
    } else {
        m_staggerTime = -1.0f;
        f32 d = dir.x;
        if (attack.HasFlags(0x2)) d = std::fabs(dir.x) * (GetPosition().x >= attack.GetOrigin().x ? 1.0f : -1.0f);
        const bool excepted = type == 2 || type == 10 || attack.HasFlags(0x2000000) || (type == 1 && attack.HasFlags(0x200000));
        tbActor* attacker = attack.GetAttacker();
        if (!excepted && type == 17 && EntityTypeOf(attacker) == 189) {
            m_carrier.Set(attacker);
            RequestState(kPlayerState_Carried, true);
        } else if (!excepted && type != 17) {
            if (type == 19 || type == 20) {
                m_knockback.Start(dir.x * 15.0f, 1.0f / 6.0f, 200.0f);
                SetBodyVelocity(m_body, tbVector3(d * 7.0f, 0.0f, 0.0f));
                m_staggerTime = 0.1333f;
            } else if (dir.y >= -0.5f) {
                const f32 force = attack.GetForce();
                if (force == 35.0f) {
                    SetBodyVelocity(m_body, tbVector3(d * 7.0f, BodyVY(), 0.0f));
                } else if (force < 40.0f) {
                    m_knockback.Start(dir.x * 15.0f, 1.0f / 6.0f, 200.0f);
                    SetBodyVelocity(m_body, tbVector3(d * 7.0f, 0.0f, 0.0f));
                    m_staggerTime = 0.1333f;
                } else {
                    SetBodyVelocity(m_body, tbVector3(d * 14.0f, BodyVY(), 0.0f));
                }
            } else {
                ResetJumpHoldTime();
                SetBodyVelocity(m_body, tbVector3(0.0f, -10.0f, 0.0f));
                m_staggerTime = 0.2f;
            }
            RequestState(kPlayerState_Stagger, true);
        } else {
            SetBodyVelocity(m_body, tbVector3(0.0f, 15.0f, 0.0f));
            m_staggerTime = 0.3667f;
            RequestState(kPlayerState_Stagger, true);
        }
    }
    // 5.
    m_hurtLaunchVelocity = BodyVelocity(m_body);
}

void Player::OnKilled(const AttackData&) {
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    SetBodyVelocity(m_body, tbVector3(-12.0f * facing, 30.0f, 0.0f));
    m_flags.ClearFlags(0x80020C7Fu);
    RequestState(kPlayerState_DeathFall, true);
    m_protectTime = 0.0f;
    // Dead is entered frames after Kill has restored its flag: the death remembers it came by script.
    m_killedByScript = m_killInProgress;
}

void Player::OnAttackLanded(CombatCore*, uint32 flags) {
    if (!m_flags.HasAnyFlag(kCond_Recoil) || flags == 0) return;
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    if (m_moveFlags & 0x4u) {
        m_speedX = 0.0f;
        m_knockback.Start(-20.0f * facing, 1.0f / 6.0f, 0.0f);
    }
    if (flags & 0x8u) {
        PlaySound(kSound_Recoil);
        m_knockback.Start(-30.0f * facing, 1.0f / 6.0f, -200.0f * facing);
    } else if (flags & 0x4u) {
        m_knockback.Start(-20.0f * facing, 1.0f / 6.0f, -120.0f * facing);
    }
}

void Player::OnInvulnerableStart() {
    if (m_freezeActive || m_freezeCount >= 3) return;
    ++m_freezeCount;
    m_freezeActive = true;
    m_freezeGravity = tbPhysicsCharacterBox2D::IsCharacter(m_body) ? static_cast<tbPhysicsCharacterBox2D*>(m_body)->m_acceleration.y
                                                                   : m_gravity;
    m_freezeVelocity = BodyVelocity(m_body);
    m_freezeFlags = m_flags.GetFlagWord() & 0x80018C7Fu;
    m_flags.ClearFlags(0x80018C7Fu);
    SetBodyGravity(0.0f);
    SetBodyVelocity(m_body, tbVector3());
}

void Player::OnInvulnerableEnd() {
    if (!m_freezeActive) return;
    m_freezeActive = false;
    m_freezeCount = 0;
    SetBodyGravity(m_freezeGravity);
    SetBodyVelocity(m_body, m_freezeVelocity);
    m_flags.SetFlags(m_freezeFlags);
    if (m_combat.GetHitStopKind() != CombatCore::kHitStop_KeepAnimation) return;
    // The ice the freeze held the player in breaks off in three pieces.
    if (tbEnv* env = GetEnv()) {
        const f32 spriteY = m_anim ? m_anim->GetOffset().y : 0.0f;
        const tbVector3 first = GetPosition() + tbVector3(0.0f, spriteY - 4.0f + 1.6f, 0.0f);
        const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
        const tbVector3 pieces[] = {first, first + tbVector3(1.0f * facing, -0.1f - 0.6f, 0.0f),
                                    first + tbVector3(-0.3f * facing, -0.6f - 1.2f, 0.0f)};
        for (int32 i = 0; i < 3; ++i) {
            // Each piece lingers four frames longer than the one before.
            const f32 life = f32(i * 4 + 8) * kFrame + kIcePieceLife;
            DebrisEffect::SpawnPiece(env, pieces[i], kDebris_Ice, kIcePieceWeight, -1.0f, kFrame, life);
        }
    }
    m_animSlowTime = kIceSlowTime;
    if (m_anim) m_anim->SetSpeed(kIceSlowRate);
    SetVisible(true);
    if (m_body) m_body->SetVelocityY(0.0f);
}

void Player::EndInvulnerability() {
    if (m_invulnBlinkTime > 0.0f && m_anim) m_anim->SetVisible(true);
    m_invulnBlinkTime = m_invulnTime = 0.0f;
    OnInvulnerabilityEnd(true);
}

void Player::PlayHurtFeedback(bool countHit, bool heavy) {
    if (countHit) g_sessionManager.GetPlayerRecord(0).m_conditions[9] = true;
    PlaySound(heavy && m_battleMode != 0 ? kSound_Land : kSound_Hurt);
    if (m_oxygen && m_oxygen->IsEnabled()) m_oxygen->SpawnBubbles(kHurtBubbles);
}

bool Player::IsGrabbable() const {
    if (m_screen && m_screen->GetFreezeTimer() > 0.0f) return false;
    return !m_combat.IsDead() && !m_flags.HasAnyFlag(kCond_NoHit) && m_invulnBlinkTime <= 0.0f && m_invulnTime <= 0.0f &&
           !IsFlagSet(kFlag_NoGrab);
}

bool Player::TouchesHazard(uint32 category) const {
    if (!m_body) return false;
    const uint32 ground = m_body->GetGroundCategories();
    if ((ground & category) && (!(ground & kHazardShield) || ((ground & 0x4000u) && (ground & 4u)))) return true;
    const uint32 sides[] = {m_body->GetWallCategories(true), m_body->GetWallCategories(false), m_body->GetCeilingCategories()};
    for (uint32 side : sides) {
        if ((side & category) && !(side & kHazardShield)) return true;
    }
    return false;
}

bool Player::IsLadderHazardAt() const {
    if (!m_body || !m_ladder || !m_ladderHasEntity || !IsOnLadder() || EntityTypeOf(m_ladderEntity.Get()) != kEntity_MovingRoom) return false;
    tbPhysicsWorldComponent* world = m_body->GetPhysicsWorld();
    if (!world) return false;
    const tbVector3 half = m_body->GetHalfExtents();
    const tbShape box(GetPosition() + tbVector3(0.0f, half.y, 0.0f), half.x, half.y, half.z);
    return world->QueryShape(box, kCat_Hazard, 0, false, 0);
}

void Player::UpdateHazards() {
    if (!m_body) return;
    // 1. A moving room carries its climber past spikes that its body never reports touching.
    const bool ladderHazard = IsLadderHazardAt();
    if (ladderHazard) m_hazardSides |= kSide_Right;
    // 2. Spikes.
    const bool hurtPending = m_state.IsStatePending() && m_state.GetPendingState() == kPlayerState_Hurt;
    const bool grabbable = IsGrabbable();
    if ((TouchesHazard(kCat_Hazard) || ladderHazard) && grabbable && !hurtPending) {
        const uint32 ground = m_body->GetGroundCategories();
        tbVector3 dir;
        uint32 side = 0;
        if (ladderHazard) {
            dir.x = -1.0f, side = kSide_Right;
        } else if (ground & kCat_Hazard) {
            dir.y = 1.0f, side = kSide_Down;
        } else if (m_body->GetCeilingCategories() & kCat_Hazard) {
            dir.y = -1.0f, side = kSide_Up;
        } else if (m_body->GetWallCategories(false) & kCat_Hazard) {
            dir.x = -1.0f, side = kSide_Right;
        } else {
            dir.x = 1.0f, side = kSide_Left;
        }
        if (!m_spikeSides || (m_hazardSides & side)) {
            m_flags.ClearFlags(kCond_HurtClear);
            if (m_spikesKill || m_combat.GetHealth() <= 0.0f) {
                RequestState(kPlayerState_DeathLaunched);
            } else {
                m_hurtLaunchVelocity = dir;
                HitBySpikes(dir.x != 0.0f ? int32(dir.x) : int32(dir.y));
            }
        }
    }
    // 3. Not to be hurt now: the spikes still push the climber off the ladder.
    if (ladderHazard && (!grabbable || hurtPending)) {
        const f32 ladderVX = m_ladder ? m_ladder->GetLinearVelocity().x : 0.0f;
        const f32 sx = ladderVX > 0.0f ? 1.0f : (ladderVX < 0.0f ? -1.0f : (IsFacingRight() ? -1.0f : 1.0f));
        m_hurtLaunchVelocity = tbVector3(std::fabs(m_hurtKnockVelocity.x) * sx, m_hurtKnockVelocity.y, m_hurtKnockVelocity.z);
        SetBodyVelocity(m_body, m_hurtLaunchVelocity);
        RequestState(kPlayerState_Hurt);
    }
    m_hazardSides = 0;
    // The pit.
    const tbPhysicsComponentBox2D* body = m_extraBody ? m_extraBody : m_body;
    if ((body->GetContactFlags() & kCat_DeathZone) && m_pitDeathEnabled && m_state.GetState() != kPlayerState_Suspended &&
        !(m_screen && m_screen->GetFreezeTimer() > 0.0f)) {
        FallOutOfLevel(false);
    }
}

void Player::FallOutOfLevel(bool force) {
    const int32 state = m_state.GetState();
    if (!force && ((state >= 27 && state <= 29) || state == 24 || state == 25 || state == 47 || state == 87 || state == 37 ||
                   IsInScriptedState() || IsDying())) {
        return;
    }
    if ((m_quickDeath || !IsFlagSet(kFlag_PitSave)) && !TrySurvivePit()) RespawnAboveCamera();
}

void Player::RespawnAboveCamera() {
    m_flags.ClearFlags(0x80000CFFu);
    if (m_pitRescue && m_combat.GetHealth() > 8.0f) {
        StopBody();
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const f32 y = camera ? camera->GetPosition().y : GetPosition().y;
        SetPosition(tbVector3(GetPosition().x, y + 19.2f, GetPosition().z), false);
        RequestState(kPlayerState_PitRescue);
    } else {
        RequestState(kPlayerState_DeathPit);
    }
}

void Player::Kill() {
    m_killInProgress = true;
    AttackDef def;
    def.m_damage = 100000.0f;
    AttackData attack(def);
    m_combat.ReceiveHit(attack, 0);
    m_killInProgress = false;
}

void Player::Kill(const char* event) {
    if (!event || !g_currentEnv) return;
    const int32 count = g_currentEnv->GetActiveCount();
    const auto killEntry = [](int32 entry) {
        gkEnvPlayer* player = g_currentEnv->GetActivePlayer(entry);
        if (player) static_cast<Player*>(player)->Kill();
    };
    if (std::string(event) == "all") {
        for (int32 i = 0; i < count; ++i) killEntry(i);
        return;
    }
    if (event[0] >= '0' && event[0] <= '3' && event[1] == '\0') {
        const int32 number = event[0] - '0';
        if (number < count) killEntry(number);
    }
}

void Player::BeginDeath(bool dropNow) {
    const int32 state = m_state.GetState();
    const int32 from = m_state.GetPreviousState();
    // 1.
    const bool counted = !(m_quickDeath && state == kPlayerState_DeathPit);
    // 2.
    if (!((from >= 20 && from <= 23) || (from >= 27 && from <= 29))) m_respawnPoint = GetPosition();
    const bool frozen = m_screen && m_screen->GetFreezeTimer() > 0.0f;
    // 3.
    if (IsFatalHazardStateId(state) && from != state && !frozen) {
        if (state == kPlayerState_DeathPit && m_quickDeath) {
            PlaySound(kSound_PitLight1);
            PlaySound(kSound_PitLight2);
        } else {
            PlaySound(kSound_Death);
        }
    }
    // 4.
    if (IsDeathStateId(from)) return;
    if (state == kPlayerState_DeathPit) ++m_pitDeathCount;
    // 6.
    if (counted) {
        m_combat.SetHealth(0.0f);
        ++m_deathCount;
    }
    // 7.
    if (!g_currentEnv || g_currentEnv->GetActiveCount() < 2) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(false);
    } else {
        Deactivate();
    }
    // 8.
    if (!frozen) DropOnDeath(dropNow);
    // 9. The controller's light fades from its colour into the death colour.
    if (counted && m_controller && !IsComputerControlled()) {
        m_lightActive = true;
        m_deathFade = 0.0f;
        m_deathLightColor = ControllerLight::GetDefaultColor();
    }
}

int32 Player::ComputeDeathLoss(int32 money) const {
    if (m_reducedDeathLoss) return money / 8;
    if (IsFlagSet(kFlag_LoseAll)) return money;
    if (IsFlagSet(kFlag_LoseHalf)) return money / 2;
    return money / 4;
}

void Player::DropOnDeath(bool moveUp) {
    if (m_noDeathDrop) return;
    m_deathMarker = false;
    if (m_playerIndex != 0) m_money = GetSharedMoney();
    const int32 loss = ComputeDeathLoss(m_money);
    m_lastDeathLoss = loss;
    // The loss waits in money bags (and, for the king, death gems) that the pickups leave; with
    // no pickups installed nothing is spent, so no money is lost for good.
    if (auto hook = gkLevelHooks::Get().dropDeathLoss) {
        hook(this, loss, moveUp);
    } else {
        tbLog("Player %d: death drop of %d money kept: no money bags are installed\n", m_playerIndex, loss);
    }
}

// --- Resources ---------------------------------------------------------------------------------------

void Player::Heal(int32 amount) {
    if (amount <= 0) return;
    g_sessionManager.GetPlayerRecord(0).m_conditions[10] = true;
    m_combat.AddHealth(f32(amount), true);
}

void Player::SetMaxHealth(int32 health) {
    m_healthBonus = 0;
    const f32 cap = HeroTypeDefs::GetMaxHealthCap();
    m_combat.SetMaxHealth(Clamp(f32(health), 0.0f, cap));
    m_combat.RefillHealth();
}

void Player::AddMaxHealth(int32 amount, bool refill, bool) {
    m_healthBonus += amount;
    const f32 cap = HeroTypeDefs::GetMaxHealthCap();
    m_combat.SetMaxHealth(Clamp(m_combat.GetMaxHealth() + f32(amount), 2.0f, cap));
    if (refill) {
        m_combat.RefillHealth();
    } else {
        m_combat.AddHealth(f32(amount), true);
    }
}

void Player::SetMaxHealthBonus(int32 amount) {
    // The largest health without the old bonus, plus the new one.
    const f32 cap = HeroTypeDefs::GetMaxHealthCap();
    const f32 base = m_combat.GetMaxHealth() - f32(m_healthBonus);
    m_healthBonus = amount;
    m_combat.SetMaxHealth(Clamp(base + f32(amount), 2.0f, cap));
    m_combat.ClampHealth();
}

void Player::AddHealthUpgrade(int32 amount) {
    const f32 cap = HeroTypeDefs::GetMaxHealthCap();
    if (m_characterId == kPlayerType_Devedid && g_saveSlot.uGameCompleteCount > 0) {
        m_combat.SetMaxHealth(HeroTypeDefs::GetStartMaxHealth());
        m_combat.ClampHealth();
        return;
    }
    if (m_healthBonus >= 2 && m_combat.GetMaxHealth() >= cap) {
        m_healthBonus -= 2;
        g_saveSlot.uPlayerHealthSpecial = m_healthBonus >= 2 ? uint32(m_healthBonus / 2) : 0u;
    }
    m_combat.SetMaxHealth(Clamp(m_combat.GetMaxHealth() + f32(amount), 2.0f, cap));
}

void Player::SetMagic(int32 magic) { m_magic = magic < 0 ? 0 : (magic < m_maxMagic ? magic : m_maxMagic); }

void Player::SetMaxMagic(int32 magic) {
    m_maxMagic = magic < kBaseMagic ? kBaseMagic : (magic > kMaxMagicLimit ? kMaxMagicLimit : magic);
    if (m_magic > m_maxMagic) m_magic = m_maxMagic;
}

void Player::AddMaxMagic(int32 amount) {
    const int64 sum = int64(m_maxMagic) + amount;
    SetMaxMagic(sum > kMaxMagicLimit ? kMaxMagicLimit : (sum < kBaseMagic ? kBaseMagic : int32(sum)));
}

int32 Player::AddMagic(int32 amount) {
    // Wider than the stored value: a full 200 plus 60 stays 200.
    const int64 sum = int64(m_magic) + amount;
    m_magic = sum > m_maxMagic ? m_maxMagic : (sum < 0 ? 0 : int32(sum));
    return sum > INT32_MAX ? INT32_MAX : int32(sum);
}

int32 Player::GetRelicCostOf(int32 relic) const {
    if (m_freeMagic || IsFlagSet(kFlag_FreeMagic)) return 0;
    if (relic < 0 || relic >= int32(TB_ARRAY_SIZE(kRelicCosts))) return 0;
    if (relic >= 1 && relic <= 10 && IsFlagSet(kFlag_FreeRelicFirst + relic - 1)) return 0;
    int32 cost = kRelicCosts[relic];
    if (IsFlagSet(kFlag_HalfMagic) && cost > 0) cost = (cost + 1) / 2 > 1 ? (cost + 1) / 2 : 1;
    if (IsFlagSet(kFlag_DoubleMagic)) cost *= 2;
    return cost;
}

bool Player::SpendMagicForRelic(int32 relic) { return SpendMagic(GetRelicCostOf(relic)); }

bool Player::SpendMagic(int32 amount) {
    if (m_freeMagic || IsFlagSet(kFlag_FreeMagic)) return true;
    m_magic = m_magic > amount ? m_magic - amount : 0;
    return true;
}

int32 Player::GetSharedMoney() const {
    if (m_playerIndex != 0 && m_battleMode == 0) {
        const gkEnvPlayer* first = g_currentEnv ? g_currentEnv->GetPlayer(0) : nullptr;
        if (first && first != this) return static_cast<const Player*>(first)->m_money;
        return int32(g_saveSlot.uPlayerMoney);
    }
    return m_money;
}

void Player::SetMoney(int32 value, bool onlyIfHigher) {
    if (onlyIfHigher && m_money >= value) return;
    m_money = value < m_moneyCap ? (value < 0 ? 0 : value) : m_moneyCap;
    if (m_battleMode == 0) g_saveSlot.uPlayerMoney = uint32(m_money);
}

void Player::AddMoney(int32 amount, bool showNumber, bool refund, bool countSound, bool noStatistic, const tbVector3& offset,
                      tbActor* source) {
    const bool versus = m_battleMode != 0;
    // 3. A co-op partner's money is player 0's.
    if (m_playerIndex != 0 && !versus) {
        gkEnvPlayer* first = g_currentEnv ? g_currentEnv->GetPlayer(0) : nullptr;
        if (first && first != this) {
            static_cast<Player*>(first)->AddMoney(amount, false, refund, countSound, true, offset, source);
            if (!refund && !noStatistic) g_sessionManager.GetPlayerRecord(m_playerIndex).m_money += amount;
            if (showNumber && amount != 0) ShowMoneyNumber(amount, offset);
            return;
        }
    }
    // 4.
    if (!versus) {
        if (!refund) {
            if (!noStatistic) g_sessionManager.GetPlayerRecord(m_playerIndex).m_money += amount;
        } else {
            g_saveSlot.uMoneyLost = uint32(amount) >= g_saveSlot.uMoneyLost ? 0u : g_saveSlot.uMoneyLost - uint32(amount);
        }
    }
    // 5.
    const int64 money = int64(m_money) + amount;
    m_money = money > m_moneyCap ? m_moneyCap : (money < 0 ? 0 : int32(money));
    // 8.
    if (showNumber && amount != 0 && !versus) ShowMoneyNumber(amount, offset);
    // 9.
    if (!versus) g_saveSlot.uPlayerMoney = uint32(m_money);
    OnMoneyChanged();
}

void Player::BankLevelMoney() {
    CarriedMoneyRecord& carried = g_sessionManager.GetCarriedMoney();
    const bool mine = carried.m_playerIndex == m_playerIndex || !g_sessionManager.IsCoop();
    if (carried.m_amount != 0 && mine) {
        int32 amount = carried.m_amount;
        if (g_saveSlot.uPlayerType == kPlayerType_Zova && g_saveSlot.uGameCompleteCount != 0) {
            amount *= g_sessionManager.GetMoneyMultiplier();
        }
        const bool reaperStage = g_saveSlot.uPlayerType == kPlayerType_Devedid && tbGameFlow::GetState() == kReaperBankStage;
        AddMoney(amount, true, false, !reaperStage, false);
        if (reaperStage) PlaySound(kSound_ReaperBank);
    }
    g_saveSlot.uPlayerMoney = uint32(GetMoney());
    g_sessionManager.SetFinalScore(GetMoney(), g_saveSlot.fPlayTime);
}

void Player::ShowMoneyNumber(int32 amount, const tbVector3& offset) {
    tbEnv* env = GetEnv();
    if (!env) return;
    m_moneyNumberOffset = tbVector3(kMoneyNumberX, kMoneyNumberY, 0.0f) + offset;
    NumberEffect* shown = m_moneyNumberTime > 0.0f ? dynamic_cast<NumberEffect*>(m_moneyNumber.Get()) : nullptr;
    if (shown) {
        shown->AddValue(amount);
        m_moneyNumberPinned = true;
    } else {
        m_moneyNumber.Set(env->AddActor(new NumberEffect(env, GetPosition() + m_moneyNumberOffset, amount)));
        m_moneyNumberPinned = false;
    }
    m_moneyNumberTime = kMoneyNumberTime;
}

void Player::UpdateMoneyNumber(f32 dt) {
    if (m_moneyNumberTime <= 0.0f) return;
    m_moneyNumberTime -= dt;
    tbActor* number = m_moneyNumber.Get();
    if (m_moneyNumberTime <= 0.0f || !number) {
        m_moneyNumberTime = 0.0f;
        m_moneyNumber.Set(nullptr);
        m_moneyNumberPinned = false;
        return;
    }
    if (m_moneyNumberPinned) number->SetPosition(GetPosition() + m_moneyNumberOffset);
}

void Player::SpendMoney(int32 amount, bool showNumber, f32 height) {
    const bool versus = m_battleMode != 0;
    if (m_playerIndex != 0 && !versus) {
        gkEnvPlayer* first = g_currentEnv ? g_currentEnv->GetPlayer(0) : nullptr;
        if (first && first != this) {
            static_cast<Player*>(first)->SpendMoney(amount, false, 0.0f);
            return;
        }
    }
    m_money = amount > m_money ? 0 : m_money - amount;
    if (showNumber && amount != 0 && !versus && GetEnv()) {
        GetEnv()->AddActor(new NumberEffect(GetEnv(), GetPosition() + tbVector3(0.0f, kSpendNumberY + height, 0.0f), -amount));
    }
    if (!versus) g_saveSlot.uPlayerMoney = uint32(m_money);
    OnMoneyChanged();
}

void Player::SetArmor(int32 armor) {
    m_armor = armor;
    g_saveSlot.uPlayerArmor = uint32(armor);
    if (armor > 0 && armor <= 32) g_saveSlot.uArmorCollected |= 1u << (armor - 1);
    ApplyEquipment();
}

void Player::SetArmorOnly(int32 armor) {
    m_armor = armor;
    ApplyEquipment();
}

void Player::SetWeapon(int32 weapon) {
    m_weapon = weapon;
    g_saveSlot.uPlayerWeapon = uint32(weapon);
}

void Player::AddUpgradeFlags(uint32 flags, bool save) {
    m_upgradeFlags |= flags;
    if (save) {
        g_saveSlot.uPlayerUpgrades |= flags;
        g_saveSlot.uPlayerUpgradesActive |= flags;
    }
    ApplyEquipment();
}

void Player::SetPlayerFlagByte(bool on) {
    m_playerFlagByte = on;
    m_playerFlags = on ? (m_playerFlags | 1) : (m_playerFlags & ~1);
}

bool Player::AdjustCardCount(int32 card, bool, bool remove) {
    if (card < 0 || card >= SaveData::kCardCount) {
        tbLog("Player %d: no card %d in the collection\n", m_playerIndex, card);
        return false;
    }
    int32& count = g_saveSlot.rCardsCollected[card];
    if (!remove && count >= 0) ++count;
    if (remove && count > 0) --count;
    return true;
}

int32 Player::GetSubWeapon(bool fromSave) const { return fromSave ? 0 : m_subWeaponType; }

void Player::SetSubWeapon(int32 type, bool check, bool clear, bool notify) {
    if (clear) {
        if (!check) m_subWeaponType = kNoSubWeapon;
        return;
    }
    if (check && !HasSubWeapon(type)) return;
    if (type != kNoSubWeapon && (type < 0 || type >= HeroTypeDefs::kSubWeaponCount)) {
        tbLog("Player %d: no relic %d\n", m_playerIndex, type);
        return;
    }
    m_subWeaponType = type;
    (void)notify;
}

bool Player::HasAnySubWeapon(bool fromSave) const { return !fromSave && g_saveSlot.uSubWeaponCollected != 0; }

bool Player::HasSubWeapon(int32 type) const {
    return type >= 0 && type < HeroTypeDefs::kSubWeaponCount && ((g_saveSlot.uSubWeaponCollected >> type) & 1u) != 0;
}

void Player::CollectSubWeapon(int32 relic, bool save) {
    if (save && relic >= 0 && relic < HeroTypeDefs::kSubWeaponCount) g_saveSlot.uSubWeaponCollected |= uint64(1) << relic;
    switch (g_saveSlot.uPlayerType) {
        case kPlayerType_Gorvin: SetSubWeapon(relic, false, false, save); break;
        case kPlayerType_Zova:
            if (relic == 35 || relic == 36) break;
            [[fallthrough]];
        case kPlayerType_Devedid:
            if (relic != m_subWeaponType) m_prevSubWeaponType = m_subWeaponType;
            SetSubWeapon(relic, false, false, save);
            break;
        default: break;
    }
}

void Player::SetupCombatCore(const AttackDef& attackDef, bool keepId) {
    const int32 id = m_combat.GetAttackData().GetId();
    m_combat.SetAttack(attackDef);
    m_combat.SetAttackPlayerIndex(m_playerIndex);
    if (m_strongAttack && m_combat.GetAttackData().GetDamage() < 50.0f) m_combat.GetAttackData().SetDamage(50.0f);
    (void)id;
    (void)keepId;
}

void Player::ResetToIdle() {
    m_flags.ClearFlags(kCondition_ForcedStateMask);
    m_state.SetState(kPlayerState_Idle);
}

// --- Sprint start (for heroes that sprint) ---------------------------------------------------------
void Player::UpdateSprintStartRequest(f32 dt) {
    if (m_sprintStartRequest) {
        m_sprintStartTimer -= dt;
        if (m_sprintStartTimer <= 0.0f) ClearSprintStartRequest();
    }
    // The tap timer is signed by the direction of the first press, as the double tap's is.
    const f32 tap = IsRightPressed() ? kDoubleTapWindow : (IsLeftPressed() ? -kDoubleTapWindow : 0.0f);
    if (tap != 0.0f && !(m_moveFlags & kMove_OnIce)) {
        if (m_sprintTapTimer * tap > 0.0f) {
            m_sprintStartRequest = true;
            m_sprintStartTimer = kDoubleTapWindow;
            m_sprintTapTimer = 0.0f;
        } else {
            m_sprintTapTimer = tap;
        }
        return;
    }
    if (m_sprintTapTimer == 0.0f) return;
    const f32 left = std::fabs(m_sprintTapTimer) - dt;
    m_sprintTapTimer = left <= 0.0f ? 0.0f : std::copysign(left, m_sprintTapTimer);
}
// --- end of sprint start ---------------------------------------------------------------------------
