#include "fighters/btPlayer.h"

#include "enemies/Projectile.h"

#include <cmath>
#include <initializer_list>

#include "core/tbAssert.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/FighterDef.h"
#include "fighters/FighterTrailComponent.h"
#include "fighters/WinningCrownAnim.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimInstanced.h"
#include "app/tbGameFlow.h"
#include "combat/AttackShape.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/AnimTrailComponent.h"
#include "effects/PaletteFlashComponent.h"
#include "framework/ControllerLight.h"
#include "framework/EntityTypeTable.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/ScreenWrapArea.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/HealthHUD.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "text/tbTextComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleNavManager.h"
#include "versus/BattleSettings.h"

namespace {

constexpr int32 kSessionFlag_FastRun = 161;
constexpr int32 kSessionFlag_StrongParry = 167;
constexpr int32 kSessionFlag_HighJump = 157;
constexpr int32 kFighterFlashPreset = 4;
constexpr int32 kCrownFlashSizePreset = 5;
constexpr int32 kMatchPointSounds[] = {588, 326};
constexpr int32 kStoryIntroState = 348, kStoryOutroState = 349, kGameOverState = 350;
constexpr int32 kGiantMirrorState = 371;
constexpr int32 kPosePlayerState = 73;
constexpr int32 kAdventureBattleKind = 3;
/// The health row sits this far from the fighter, two health points a bubble.
const tbVector3 kHealthRowOffset(4.0f, -0.4f, 0.0f);
constexpr int32 kHealthRowStyleBase = 9;
constexpr f32 kHudTextDepth = -19.0f;
constexpr uint32 kHudTextAlign = 33;
constexpr f32 kParryBoxPixels = 0.1f;
constexpr f32 kFastRunFactor = 1.5f;
constexpr int32 kLightPriority = 5;
constexpr f32 kWalkTestDistanceSq = 64.00001f;
constexpr f32 kWalkTestSpeedSlack = 0.5f;
constexpr f32 kWalkTestBaseChance = 0.3f;
constexpr f32 kFairyDashLock = 0.4666667f;
constexpr int32 kFairyDashRowCount = 5;

/// The unit vector of (1, 1, 0), shared by the tables that dash diagonally.
const f32 kDiagonal = 0.7071068f;

/// A fairy dash row: the fighter's own reach at the start, then the dash along `direction`.
BattleAIAttackEntry FairyDashRow(int32 index, const char* name, f32 reachX, f32 reachY, const tbVector3& direction) {
    const BattleAIAttackParameters dash = BattleAIAttackParameters::Dash(0.8f, 0.8f, 5.0f, direction);
    return BattleAIAttackEntry::Row(index, name, {btPlayer::kStateFairyDash})
        .Records(BattleAIAttackParameters::Melee(reachX, reachY, -0.2f), dash, dash)
        .Curve(BattleAIScoreCurve::Kind1(1.0f, 2.0f));
}

const BattleAIAttackEntry s_fairyDashRows[kFairyDashRowCount] = {
    FairyDashRow(0, "Dash H", 0.8f, 0.8f, tbVector3(1.0f, 0.0f, 0.0f)).Class(0).Flags(0x7),
    FairyDashRow(1, "Dash Angle U", 4.2f, 1.2f, tbVector3(kDiagonal, kDiagonal, 0.0f)).Class(10).Flags(0x27),
    FairyDashRow(2, "Dash Angle D", 4.2f, 1.2f, tbVector3(kDiagonal, -kDiagonal, 0.0f)).Class(11).Flags(0x27),
    FairyDashRow(3, "Dash U", 4.2f, 1.2f, tbVector3(0.0f, 1.0f, 0.0f)).Class(10).Flags(0x5006),
    FairyDashRow(4, "Dash D", 4.2f, 1.2f, tbVector3(0.0f, -1.0f, 0.0f)).Class(11).Flags(0x5006),
};

f32 FighterMoveToward(f32 value, f32 target, f32 step) {
    if (value < target) return value + step > target ? target : value + step;
    return value - step < target ? target : value - step;
}

// A trail copies a bundle only when the data has it; a missing one leaves the copies blank.
const char* PresentBundle(const char* bundle) { return bundle && tbFileReader::IsAvailable(bundle) ? bundle : nullptr; }

}  // namespace

const BattleAIAttackEntry* btPlayer::GetFairyDashRows(int32* count) {
    if (count) *count = kFairyDashRowCount;
    return s_fairyDashRows;
}

btPlayer::btPlayer(tbEnv* env, const FighterDef& def)
    : Player(env, nullptr, def.position, def.facing, def.animResource, kSpriteIndexPalette, def.attributes.movement,
             def.playerIndex),
      m_basePalette(def.basePalette), m_normalBundle(def.animResource ? def.animResource : "") {
    m_paletteIndex = def.palette;
    m_attacks.SetOwner(this);
    m_attacks.SetFairyTable(kFairyDashRowCount, s_fairyDashRows);
    // A short wait between knock-out and respawn when only two people play or outside plain versus.
    const bool quick = g_sessionManager.CountJoinedPlayers() == 2 || BattleSettings::GetMode() != 0;
    m_respawnDelay = quick ? kQuickRespawnDelay : kRespawnDelay;
    SetTypeKey(kEntityType_Player);
    SetBattleWord(1);

    int32 health = int32(def.attributes.health) + 2 * BattleSettings::GetHealthAdjustment(def.playerIndex);
    if (health < 1) {
        tbLog("btPlayer: slot %d starts with %d health after its handicap; it gets 1\n", def.playerIndex, health);
        health = 1;
    }
    SetMaxHealth(health);
    m_combat.SetAttackPlayerIndex(def.playerIndex);
    m_combat.RefillHealth();
    m_secondAdjustment = BattleSettings::GetSecondAdjustment(def.playerIndex);

    if (g_sessionManager.IsFlagSet(kSessionFlag_FastRun)) m_move.maxRunSpeed *= kFastRunFactor;
    // Every computer brain plans over the navigation data of the match this fighter joins.
    if (BattleManager* battle = GetBattle()) SetBattleNavigationData(&battle->GetNavManager());

    // The practice opponent is a computer of a fixed level while it is built; its slot keeps
    // the level the set-up gave it.
    BattleSettings::Slot* slot = BattleSettings::GetSlot(def.playerIndex);
    int32 level = slot ? slot->computerLevel : 0;
    if (level < 0 || level > BattleSettings::kMaxComputerLevel) {
        const int32 clamped = level < 0 ? 0 : BattleSettings::kMaxComputerLevel;
        tbLog("btPlayer: slot %d has computer level %d; it plays at %d\n", def.playerIndex, level, clamped);
        level = clamped;
    }
    if (BattleSettings::GetBattleMode() == BattleSettings::kBattleMode_Practice && def.playerIndex == 1)
        level = kPracticeComputerLevel;
    if (level > 0) {
        m_computer = true;
        m_brain = std::make_unique<BattleAIBrain>(level - 1);
        m_brain->Init(this, slot ? slot->character + 1 : 0);
    }

    SetAttacks(0, nullptr);
    if (g_sessionManager.IsFlagSet(kSessionFlag_StrongParry)) m_parryStrength = 2.0f;
    // Every slot shares the bundle's indexed frames; each fighter draws them in its own palette.
    if (m_anim && m_anim->GetRenderObject().m_palette && def.palette >= 0 && PaletteManager::Exists()) {
        if (const tbTexture* own = PaletteManager::GetInstance()->GetPalette(def.palette, true))
            m_anim->GetRenderObject().m_palette = own;
    }
    BuildBodyParts(def.position);
    BuildDisplays(def.playerIndex);
    BuildItemEffects(def.playerIndex, def.animResource);

    // The trail of foot points a screen wrap and the followers move along.
    const tbVector3 foot = GetPosition() - tbVector3(0.0f, m_body ? m_body->GetHalfExtents().y : 0.0f, 0.0f);
    for (tbVector3& point : m_positionHistory) point = foot;

    const int32 state = tbGameFlow::GetState();
    if (state == kStoryIntroState || state == kStoryOutroState || state == kGameOverState) {
        if (m_anim) m_anim->SetVisible(true);
        RequestState(kPosePlayerState, false);
    }
    if (m_brain && BattleSettings::GetMode() == kAdventureBattleKind && slot) {
        m_doubleDamage = slot->adventureDoubleDamage;
        m_strongKnockback = slot->adventureStrongKnockback;
    }
    MeasureParryBox();
    if (m_controller)
        ControllerLight::SetColor(m_controller, BattleSettings::GetPlayerColor(def.playerIndex), kLightPriority);
    SetNameTagText();
}

void btPlayer::BuildBodyParts(const tbVector3& position) {
    // The sensor body that other fighters' pushes and pickups meet.
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    if (world && m_body) {
        const tbVector3 half(kSensorHalfWidth, m_body->GetHalfExtents().y - kSensorInset, 1.0f);
        m_sensorBody =
            tbPhysicsUtils::CreateBoxComponent(position, half, world, reinterpret_cast<intptr_t>(this), false);
        m_sensorBody->SetCollisionFilter(0, kSensorMask);
        m_sensorBody->SetContactListener(this);
        AddComponent(m_sensorBody, true);
    }
    if (m_anim) {
        m_paletteFlash = new PaletteFlashComponent(m_anim, m_paletteIndex, m_paletteIndex,
                                                   PaletteFlashComponent::GetPresetRecord(kFighterFlashPreset).count);
        AddComponent(m_paletteFlash, true);
    }
    // The colour slot: the team when teams play, else the slot itself.
    const int32 team = BattleSettings::GetTeamOrSlot(m_playerIndex);
    SetTeam(team < 0 ? 0 : team);
    ResetAttackMask();
    ResetTeamMask();
    m_bodyHitBox = tbShape(GetPosition(), 0.8f, 0.8f, 1.0f);
    m_bodyAttackShape = m_combat.AddAttackShape(0);
    if (m_bodyAttackShape) m_bodyAttackShape->SetEnabled(false);
}

void btPlayer::BuildDisplays(int32 playerIndex) {
    PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
    const auto palette = [palettes](int32 index) { return palettes ? palettes->GetPalette(index, true) : nullptr; };

    // The health bubbles over the fighter.
    if (HealthHUD::CanDrawFrom(kHudBundle, "btPlayer")) {
        m_hudSprites = new tbAnimInstanced(kHudBundle, kHudSpriteCount, 0, false, false);
        m_hudSprites->SetTexture(palette(kHudPalette));
        m_hudSprites->SetRenderPass(&passHud);
        AddComponent(m_hudSprites, true);
    }
    m_healthHud = new HealthHUD(m_hudSprites, kHealthRowOffset, HealthHUD::kMaxHealth, GetTeam() + kHealthRowStyleBase,
                                this, false);
    m_healthHud->SetBubblesVisible(false);
    AddComponent(m_healthHud, true);

    if (tbGameFlow::GetState() == kGiantMirrorState) {
        m_swallowAnim = MakeAttachedAnim(kSwallowBundle, "swallow", nullptr);
    }

    // The crown, the score and the lives over the fighter, in the slot's overhead palette.
    const tbTexture* overhead = palette(BattleSettings::GetOverheadPalette(playerIndex));
    m_crownAnim = new WinningCrownAnim(&passWorld);
    AttachOverheadAnim(m_crownAnim, kCrownBundle, "Default", overhead);
    m_crownTrail = new AnimTrailComponent(m_crownAnim, PresentBundle(kCrownBundle), "Default");
    m_crownTrail->SetCopyCount(2);
    m_crownTrail->SetEnabled(false);
    AddComponent(m_crownTrail, true);
    m_stockIcon = MakeAttachedAnim(kHudBundle, "gemIcon", overhead);
    m_stockText = MakeOverheadText();
    m_livesIcon = MakeAttachedAnim(kHudBundle, "heartIcon", overhead);
    m_livesText = MakeOverheadText();
    m_crownFlash = new PaletteFlashComponent(m_crownAnim, BattleSettings::GetOverheadPalette(playerIndex),
                                             BattleSettings::GetOverheadPalette(playerIndex),
                                             PaletteFlashComponent::GetPresetRecord(kCrownFlashSizePreset).count);
    AddComponent(m_crownFlash, true);
    m_leaderTrail = new FighterTrailComponent(this);
    m_leaderTrail->SetColor(BattleSettings::GetPlayerColor(playerIndex));
    AddComponent(m_leaderTrail, true);
}

void btPlayer::BuildItemEffects(int32 playerIndex, const char* animResource) {
    for (int32 i = 0; i < 2; ++i) {
        m_magnetAnims[i] = MakeAttachedAnim(kMagnetBundle, "effect", nullptr);
        if (i == 1) m_magnetAnims[i]->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    }
    m_mirrorAnim = new tbAnimComponent(&passWorld);
    if (tbFileReader::IsAvailable(kMirrorBundle)) m_mirrorAnim->SetAnimResource(kMirrorBundle);
    m_mirrorAnim->PlaySequence("blink", -1, 1.0f);
    m_mirrorAnim->SetVisible(false);
    AddComponent(m_mirrorAnim, true);
    m_mirrorTrail = new AnimTrailComponent(m_mirrorAnim, PresentBundle(kMirrorBundle), "idle");
    m_mirrorTrail->SetCopyCount(4);
    m_mirrorTrail->SetEnabled(false);
    AddComponent(m_mirrorTrail, true);
    if (m_anim) {
        m_animTrail = new AnimTrailComponent(m_anim, PresentBundle(animResource), "idle");
        m_animTrail->SetCopyCount(2);
        m_animTrail->SetEnabled(false);
        AddComponent(m_animTrail, true);
        m_trail = m_animTrail;
    }
    // The magnet's push: away from the fighter on each side.
    const f32 directions[2] = {-1.0f, 1.0f};
    for (int32 i = 0; i < 2; ++i) {
        WindSource& wind = m_windSources[i];
        wind.m_direction = tbVector3(directions[i], 0.0f, 0.0f);
        wind.m_strength = kWindStrength;
        wind.m_maxSpeed = kWindRange;
        wind.m_ownerIndex = playerIndex;
    }
    // The two palettes the hit and charge flashes swap in.
    if (PaletteManager::Exists() && m_anim) {
        PaletteManager* palettes = PaletteManager::GetInstance();
        // By the frames' places, not by the colours the fighter wears: a fighter's own colours
        // are in no reference palette.
        const tbTexture* places = palettes->GetPalette(kSpriteIndexPalette, true);
        const tbTexture* reference = palettes->GetPalette(kFlashReferencePalette, true);
        for (int32 i = 0; i < 2; ++i) {
            const tbTexture* target = palettes->GetPalette(kFlashPalettes[i], true);
            if (places && reference && target)
                m_flashPalettes[i] = PaletteManager::BuildRemappedPalette(places, reference, target);
        }
    }
}

tbAnimComponent* btPlayer::MakeAttachedAnim(const char* bundle, const char* sequence, const tbTexture* palette) {
    auto* anim = new tbAnimComponent(&passWorld);
    AttachOverheadAnim(anim, bundle, sequence, palette);
    return anim;
}

void btPlayer::AttachOverheadAnim(tbAnimComponent* anim, const char* bundle, const char* sequence,
                                  const tbTexture* palette) {
    if (tbFileReader::IsAvailable(bundle)) anim->SetAnimResource(bundle, palette);
    anim->PlaySequence(sequence, -1, 1.0f);
    anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    anim->SetOffset(tbVector3(0.0f, 0.0f, kOverheadDepth));
    anim->SetVisible(false);
    AddComponent(anim, true);
}

tbTextComponent* btPlayer::MakeOverheadText() {
    auto* text = new tbTextComponent();
    text->Init(tbTextDef(&passWorld, kHudFont).Align(kHudTextAlign));
    text->GetRenderObject().SetOutlineColor(0xff000000u);
    text->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    text->SetOffset(tbVector3(0.0f, 0.0f, kHudTextDepth));
    text->SetVisible(false);
    AddComponent(text, true);
    return text;
}

void btPlayer::MeasureParryBox() {
    if (!m_anim || !m_anim->CanPlaySequence("parryAttack")) return;
    m_anim->PlaySequence("parryAttack", 1, 1.0f, true);
    m_anim->Update(0.0f);
    const tbSceneNode node = m_anim->GetNodeProperty("attack_collision");
    tbAnimComponent::RectNodeFields rect;
    if (node.IsValid() && tbAnimComponent::ReadRectNode(node, &rect)) {
        const tbVector3 scale = m_anim->GetScale();
        const f32 x = rect.x * kParryBoxPixels * scale.x, y = rect.y * kParryBoxPixels * scale.y;
        const tbVector3 centre = tbVector3(x, y, 0.0f) + m_anim->GetPosition() - GetPosition();
        const f32 hx = rect.extentX * kParryBoxPixels * scale.x, hy = rect.extentY * kParryBoxPixels * scale.y;
        m_parryBox =
            tbShape(tbVector3(centre.x, centre.y, -GetPosition().z), hx < 0.0f ? -hx : hx, hy < 0.0f ? -hy : hy, 1.0f);
    }
    m_anim->PlaySequence("idle", -1, 1.0f, true);
}

btPlayer::~btPlayer() {
    m_collectedCount = 0;
    for (CollectedMoney& entry : m_collectedMoney) entry.source.Set(nullptr);
    for (tbTexture*& palette : m_flashPalettes) {
        if (palette && tbRenderDevice::Exists())
            tbRenderDevice::GetInstance()->QueueFree(palette);
        else
            delete palette;
        palette = nullptr;
    }
    m_brain.reset();
    for (tbActorRef& follower : m_followers) follower.Set(nullptr);
    for (WindSource& wind : m_windSources) wind.SetActive(false);
}

void btPlayer::SetMatchPoint(bool on) {
    if (on && !m_matchPoint) {
        for (int32 sound : kMatchPointSounds) PlaySound(sound);
    }
    m_matchPoint = on;
}

void btPlayer::SetMatchStanding(int32 place, bool matchPoint) {
    m_place = place;
    SetMatchPoint(matchPoint);
}

void btPlayer::OnMoneyPickup(tbActor* source) {
    static int32 s_serial = 0;
    if (m_collectedCount == kCollectedMoneyMax) {
        // The oldest entry makes room: it is the first to run out anyway.
        for (int32 i = 1; i < kCollectedMoneyMax; ++i) {
            m_collectedMoney[i - 1].timeLeft = m_collectedMoney[i].timeLeft;
            m_collectedMoney[i - 1].source.Assign(m_collectedMoney[i].source);
            m_collectedMoney[i - 1].serial = m_collectedMoney[i].serial;
            m_collectedMoney[i - 1].clock = m_collectedMoney[i].clock;
        }
        --m_collectedCount;
    }
    CollectedMoney& entry = m_collectedMoney[m_collectedCount++];
    entry.timeLeft = kCollectedMoneyTime;
    entry.source.Set(source);
    entry.serial = ++s_serial;
    entry.clock = GetClock();
    ForgetCollectedSource(source);
    if (BattleManager* battle = GetBattle()) battle->OnGemCollected(m_playerIndex);
}

bool btPlayer::GetLeadingEntryId(int32* id) const {
    if (m_collectedCount == 0) return false;
    int32 best = m_collectedMoney[0].serial;
    for (int32 i = 1; i < m_collectedCount; ++i) {
        if (m_collectedMoney[i].serial > best) best = m_collectedMoney[i].serial;
    }
    if (id) *id = best;
    return true;
}

void btPlayer::UpdateFighter(f32 dt) {
    UpdateAIAttackTimes(dt);
    UpdateControllerFlash();
}

void btPlayer::SetAttacks(int32 count, const BattleAIAttackEntry* rows) {
    m_attackRowCount = rows ? count : 0;
    m_attackRows = rows;
    m_attacks.SetAttacks(m_attackRowCount, rows);
}

// --- Input helpers ----------------------------------------------------------------------------

bool btPlayer::IsItemPressedOnController() const {
    if (m_relicOnButtonC) return ActionPressed("buttonC");
    return ActionHeldOrPressed("up") && ActionPressed("buttonB");
}

bool btPlayer::IsItemHeldOnController() const {
    if (m_relicOnButtonC) return ActionHeld("buttonC");
    return ActionHeldOrPressed("up") && ActionHeld("buttonB");
}

bool btPlayer::IsFighterInputHeld0() const {
    // A script's held up counts as the other three directions' do.
    if (ReadsVirtualPad()) return m_aiInput.IsDown(0);
    return IsScriptedButtonHeld(kScripted_UpHeld) || ActionHeldOrPressed("up");
}
bool btPlayer::IsFighterInputHeld1() const { return ReadsVirtualPad() ? m_aiInput.IsDown(1) : IsHoldingDown(); }
bool btPlayer::IsFighterInputHeld2() const { return ReadsVirtualPad() ? m_aiInput.IsDown(2) : Player::IsHoldingLeft(); }
bool btPlayer::IsFighterInputHeld3() const {
    return ReadsVirtualPad() ? m_aiInput.IsDown(3) : Player::IsHoldingRight();
}
// The hero's own states (the run's end, say) ask these: a computer's pad must answer them too,
// or its run stops each time its start step ends.
bool btPlayer::IsHoldingLeft() const { return IsFighterInputHeld2(); }
bool btPlayer::IsHoldingRight() const { return IsFighterInputHeld3(); }

void btPlayer::TurnToHeldWay() {
    // The computer's pad is no controller: its stick is read from the pad itself, or a move it
    // aims one way sets off the way the fighter faced before.
    if (!ReadsVirtualPad()) {
        TryTurnAround();
        return;
    }
    if (IsFighterInputHeld2() && IsFacingRight())
        FlipFacing();
    else if (IsFighterInputHeld3() && IsFacingLeft())
        FlipFacing();
}
bool btPlayer::IsFighterUpPressed() const { return ReadsVirtualPad() ? m_aiInput.Get(0) == 1 : IsUpPressed(); }
bool btPlayer::IsFighterDownPressed() const { return ReadsVirtualPad() ? m_aiInput.Get(1) == 1 : IsDownPressed(); }
bool btPlayer::IsFighterLeftPressed() const { return ReadsVirtualPad() ? m_aiInput.Get(2) == 1 : IsLeftPressed(); }
bool btPlayer::IsFighterRightPressed() const { return ReadsVirtualPad() ? m_aiInput.Get(3) == 1 : IsRightPressed(); }
bool btPlayer::IsFighterJumpPressed() const { return ReadsVirtualPad() ? m_aiInput.Get(4) == 1 : IsJumpPressed(); }
bool btPlayer::IsFighterJumpHeld() const { return ReadsVirtualPad() ? m_aiInput.Get(4) == 2 : IsJumpHeld(); }
bool btPlayer::IsFighterAttackPressed() const { return ReadsVirtualPad() ? m_aiInput.Get(5) == 1 : IsAttackPressed(); }
bool btPlayer::IsFighterAttackHeld(bool ignoreLock) const {
    return ReadsVirtualPad() ? m_aiInput.Get(5) == 2 : IsAttackHeld(ignoreLock);
}
bool btPlayer::IsFighterItemPressed() const {
    return ReadsVirtualPad() ? m_aiInput.Get(6) == 1 : IsItemPressedOnController();
}
bool btPlayer::IsFighterItemHeld() const {
    return ReadsVirtualPad() ? m_aiInput.Get(6) == 2 : IsItemHeldOnController();
}
bool btPlayer::IsFighterParryPressed() const {
    if (ReadsVirtualPad()) return m_aiInput.Get(7) == 1;
    return m_hasControl && (ActionPressed("buttonL") || ActionPressed("buttonR"));
}
bool btPlayer::IsFighterJumpPressedBuffered() const {
    if (ReadsVirtualPad()) return m_aiInput.Get(4) == 1;
    return m_jumpBuf >= 1 || IsJumpPressed();
}
bool btPlayer::IsFighterAttackPressedBuffered() const {
    if (ReadsVirtualPad()) return m_aiInput.Get(5) == 1;
    return m_attackBuf > 0 || IsAttackPressed();
}
bool btPlayer::IsFighterItemPressedBuffered() const {
    if (ReadsVirtualPad()) return m_aiInput.Get(6) == 1;
    return m_itemBuf > 0 || IsItemPressedOnController();
}

bool btPlayer::IsDownHeld() const {
    if (ReadsVirtualPad()) return m_aiInput.IsDown(1) || m_aiInput.Get(1) == 1;
    return Player::IsDownHeld();
}

bool btPlayer::IsUpHeld() const {
    if (ReadsVirtualPad()) return m_aiInput.IsDown(0);
    return ActionHeldOrPressed("up");
}

// --- Actions and the AI surface ---------------------------------------------------------------

bool btPlayer::RequestAction(int32 kind) {
    if (kind != kAction_Parry) return false;
    RequestState(kStateParry, true);
    return true;
}

bool btPlayer::CanAct() const { return m_flags.HasAnyFlag(kAllow_Attack) && m_actionAllowed && IsCooldownOver(); }

int32 btPlayer::GetOwnMoveBlockReason(int32 row) const {
    m_blockChecks = false;
    const int32 reason = GetMoveBlockReason(row);
    m_blockChecks = true;
    return reason;
}

int32 btPlayer::GetMoveBlockReason(int32 row, const BattleAIOpportunity*) const {
    if (!m_blockChecks) return 0;
    if (!m_actionAllowed) return 5;
    const int32 rowClass = (m_attackRows && row >= 0 && row < m_attackRowCount) ? m_attackRows[row].m_class : 0;
    if (rowClass > 12) return 0;
    const uint32 f = m_flags.GetFlagWord();
    const bool chargeComplete = IsChargeComplete();
    bool lastStep = false;
    switch (rowClass) {
        case 1: return (f & kAllow_Special) ? 0 : 5;
        case 2:
        case 3:
            if ((f & kAllow_Down) && m_downGate) return 0;
            lastStep = true;
            break;
        case 5:
        case 6:
        case 7:
        case 9:
            if ((f & kAllow_Attack) && m_actionAllowed && IsInputEnabled() && m_hasChargeAttack)
                return chargeComplete ? 0 : 3;
            return 5;
        case 8: return 0;
        case 12:
            if ((f & kAllow_Attack) && (f & kAllow_Down) && !chargeComplete) return 0;
            lastStep = true;
            break;
        default: return (!(f & kAllow_Attack) || chargeComplete) ? 5 : 0;
    }
    (void)lastStep;
    return (f & kAllow_Jump) ? 2 : 5;
}

int32 btPlayer::GetActionBlockReason(int32 row, const BattleAIOpportunity*) const {
    if (!m_blockChecks) return 0;
    if (!m_actionAllowed || m_invulnTime > 0.0f || m_invulnerableFlag) return 5;
    const tbStateComponent& state = m_state;
    if (state.GetPreviousState() == kStateFairyDash && state.GetTimeInState() < kFairyDashLock) return 5;
    if (row >= 0 && row <= 4 && state.GetState() == kStateFairyDash) return 5;
    return 0;
}

int32 btPlayer::GetAIGroundKind() const {
    const bool attack = m_flags.HasAnyFlag(kAllow_Attack), jump = m_flags.HasAnyFlag(kAllow_Jump);
    if (attack && jump) return 0;
    if (attack) return 4;
    if (jump) return 16;
    return 20;
}

void btPlayer::GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) {
    *count = 0;
    const bool walk = IsAIWalkChoice(from, to);
    const int32 list[] = {walk ? 1 : 2, 5, 4, walk ? 2 : 1, 6, 7, 3, 10};
    for (int32 code : list) {
        if (*count >= kMaxMovementChoices) break;
        codes[(*count)++] = code;
    }
}

bool btPlayer::IsAIWalkChoice(const tbVector3& from, const tbVector3& to) const {
    bool walk = false;
    if (IsOnGround() && m_flags.HasAnyFlag(kAllow_Jump)) {
        const tbVector3 d = to - from;
        const f32 distanceSq = d.x * d.x + d.y * d.y + d.z * d.z;
        const f32 factor = m_speedFactor == 0.0f ? 1.0f : m_speedFactor;
        const f32 diff = m_speedX - m_move.maxRunSpeed * factor;
        if (distanceSq <= kWalkTestDistanceSq) {
            walk = true;
        } else if ((diff < 0.0f ? -diff : diff) <= kWalkTestSpeedSlack) {
            walk = true;
        } else {
            const f32 skill = m_brain ? m_brain->GetSkill() : 0.0f;
            const f32 roll = f32(tbRandom::Next() % 10000u) / 10000.0f;
            walk = roll >= kWalkTestBaseChance + skill * 0.5f;
        }
    }
    return walk;
}

f32 btPlayer::ComputeRunSpeed(f32 dt, bool leftHeld, bool rightHeld, bool keepFacing) {
    const uint32 f = m_flags.GetFlagWord();
    const f32 m = m_move.maxRunSpeed;
    const f32 g = m_unacceleratedRun * (m_speedFactor == 0.0f ? 1.0f : m_speedFactor);
    const int32 state = m_state.GetState();
    const bool parrying = state == kStateParry || state == kStateParryAttack;
    f32 result = 0.0f;
    if (leftHeld || rightHeld) {
        const f32 sign = leftHeld ? -1.0f : 1.0f;
        if (!(f & kNoTurning) && !keepFacing && (leftHeld ? IsFacingRight() : IsFacingLeft())) FlipFacing();
        if (parrying && (leftHeld ? IsFacingRight() : IsFacingLeft())) {
            result = 0.0f;
        } else if (!m_acceleratedRun) {
            result = sign * m * g;
        } else {
            m_speedX += sign * m_move.runAccel * dt;
            // Turning brakes twice as hard.
            if ((m_speedX < 0.0f) != IsFacingLeft() && m_speedX != 0.0f) m_speedX += sign * m_move.runAccel * dt;
            if (m_speedX < -m) m_speedX = -m;
            if (m_speedX > m) m_speedX = m;
            result = m_speedX;
        }
    } else if (m_acceleratedRun) {
        DecelerateX(m_move.runDecel * GetTimeScale());
        result = m_speedX;
    }
    if (m_velocityFade.GetFadeX() >= 0.5f) result = 0.0f;
    if (f & kSlowAirDrift)
        result = result < -kSlowAirDriftSpeed ? -kSlowAirDriftSpeed
                                              : (result > kSlowAirDriftSpeed ? kSlowAirDriftSpeed : result);
    if (m_knockbackMomentum != 0.0f) {
        const bool sameWay = (m_knockbackMomentum > 0.0f) == (result > 0.0f) && result != 0.0f;
        const f32 absMomentum = m_knockbackMomentum < 0.0f ? -m_knockbackMomentum : m_knockbackMomentum;
        const f32 absResult = result < 0.0f ? -result : result;
        if (sameWay && absMomentum > absResult) result = 0.0f;
        m_knockbackMomentum = FighterMoveToward(m_knockbackMomentum, 0.0f, kMomentumFade * dt);
    }
    return result;
}

tbVector3 btPlayer::WrapAttackPoint(const tbVector3& point) const {
    const f32 h = m_body ? m_body->GetHalfExtents().x : 0.0f;
    const tbVector3 corner = GetPosition() + ApplyFacingToVector(tbVector3(h, h, h));
    const tbVector3 wrappedCorner = ScreenWrapArea::WrapPoint(corner);
    const tbVector3 wrappedPoint = ScreenWrapArea::WrapPoint(point);
    if (wrappedPoint == point || wrappedCorner == corner) return point;
    return wrappedPoint;
}

bool btPlayer::IsAnimPlaying(const char* name) const { return m_anim && m_anim->IsPlaying(name); }

bool btPlayer::IsPlayingParryAttack() const { return IsAnimPlaying("parryAttack") || IsAnimPlaying("parryAttackAir"); }

void btPlayer::ShowParryFlareOnce(bool* shown, tbActorRef* flare, const char* bundle, f32 depth, const char* sequence) {
    if (*shown || !IsPlayingParryAttack()) return;
    *shown = true;
    if (tbFileReader::IsAvailable(bundle)) flare->Set(SpawnParryFlare(bundle, depth, sequence));
}

tbActor* btPlayer::SpawnParryFlare(const char* bundle, f32 depth, const char* sequence) {
    tbEnv* env = GetEnv();
    if (!env || !m_anim) return nullptr;
    const tbVector3 offset = m_anim->GetOffset();
    auto* flare =
        new AnimEffect(env, GetPosition() + tbVector3(offset.x, offset.y, 0.0f), bundle, sequence, 0, IsFacingLeft());
    flare->FollowTransform(this);
    flare->SetAnimOffset(offset.x, offset.y);
    flare->SetDepth(depth);
    env->AddActor(flare, true);
    return flare;
}

tbActor* btPlayer::SpawnGroundSpark(const tbVector3& at, f32 lifetime, uint32 attackMask) {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    // Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
    static const AttackDef kGroundSpark = {1.0f, 0.0f, {1.0f, 0.5f, 0.0f}, 0, 30, 0.0f, 1.0f, 0};
    ProjectileParams spark;
    spark.anbPath = "effects/downThrustSpak.anb";
    spark.animName = "blockBreak";
    spark.size = tbVector3(1.0f, 1.0f, 0.0f);
    spark.lifetime = lifetime;
    spark.attackMask = attackMask;
    spark.flags = 14;
    spark.attack = kGroundSpark;
    auto* projectile = new Projectile(env, at, tbVector3(), spark);
    if (HasActorFlag1()) projectile->SetFlag(kFlag_UnscaledTime);
    env->AddActor(projectile);
    return projectile;
}

bool btPlayer::IsFrontInWrapArea() const {
    const f32 h = m_body ? m_body->GetHalfExtents().x : 0.0f;
    const tbVector3 corner = GetPosition() + ApplyFacingToVector(tbVector3(h, h, h));
    return !(ScreenWrapArea::WrapPoint(corner) == corner);
}

// --- The input step ---------------------------------------------------------------------------

void btPlayer::DivertToRecoveryBurst() {
    if (!m_state.IsStatePending() || m_recoveryWindow <= 0.0f) return;
    ++m_inputStats.recoveryBursts;
    m_stateAfterRecover = m_state.GetPendingState();
    RequestState(kStateRecoverBurst, true);
}

void btPlayer::ProcessInput(f32 dt) {
    if (!m_inputProcessing) return;
    if (m_recordInput) m_actRecorder.Update(dt);
    // The jump's entry marks the jump as held; letting go ends the held part of the rise for good.
    if (m_jumpHeld && !IsFighterJumpHeld()) m_jumpHeld = false;
    const uint32 f = m_flags.GetFlagWord();
    if ((f & kHoldWhileDown) && !IsDownHeld()) RequestState(kPlayerState_Fall);
    const bool attackHeld = UpdateInputBuffers(dt);

    // A hit stop keeps what was pressed for when it ends.
    if (m_hitStopTotal > 0.0f) {
        for (int32* value : {&m_attackBuf, &m_jumpBuf, &m_itemBuf}) {
            if (*value > 0) *value = kBufferFrames;
        }
        return;
    }

    if ((f & kAllow_Attack) && (IsFighterParryPressed() || m_parryBuffer > 0) && m_actionGate && IsCooldownOver()) {
        if (m_recoveryWindow > 0.0f) ++m_inputStats.recoveryParries;
        m_parryBuffer = 0;
        RequestAction(kAction_Parry);
    } else if ((f & kAllow_Jump) && IsFighterJumpPressedBuffered()) {
        ++m_inputStats.jumps;
        m_jumpBuf = 0;
        RequestState(kPlayerState_Jump, true);
        RequestAction(kAction_Jump);
    } else {
        RequestPressedAction(f, attackHeld);
    }

    if (!m_state.IsStatePending()) {
        if ((f & kAllow_Run) && (IsFighterInputHeld2() || IsFighterInputHeld3())) {
            RequestState(kPlayerState_Run);
            m_flags.SetFlags(kRunControl);
        }
    }
    UpdateJumpPhysics(dt);
    UpdateRunPhysics(dt);
}

bool btPlayer::UpdateInputBuffers(f32 dt) {
    const auto buffer = [](int32* value, bool pressed) {
        if (pressed)
            *value = kBufferFrames;
        else if (*value > 0)
            --*value;
    };
    buffer(&m_itemBuf, IsFighterItemPressed());
    buffer(&m_jumpBuf, IsFighterJumpPressed());
    buffer(&m_attackBuf, IsFighterAttackPressed());
    buffer(&m_parryBuffer, IsFighterParryPressed());

    const bool attackHeld = IsFighterAttackHeld();
    if (attackHeld) {
        m_releaseBuffer = 0;
        m_charge += dt * m_chargeRate;
    } else if (m_charge > 0.0f) {
        m_releasedCharge = m_charge;
        m_charge = 0.0f;
        m_releaseBuffer = kBufferFrames;
    } else if (m_releaseBuffer > 0 && --m_releaseBuffer == 0) {
        m_releasedCharge = 0.0f;
    }

    if (m_parryCooldown > 0.0f) m_parryCooldown = m_parryCooldown - dt < 0.0f ? 0.0f : m_parryCooldown - dt;
    if (m_recoveryWindow > 0.0f) m_recoveryWindow = m_recoveryWindow - dt < 0.0f ? 0.0f : m_recoveryWindow - dt;
    return attackHeld;
}

void btPlayer::RequestPressedAction(uint32 f, bool attackHeld) {
    // Only a state that an action of this step asked for turns into a burst: a hurt the
    // last hit left pending is no action.
    bool requested = false;
    if ((f & kAllow_Special) && IsFighterItemPressedBuffered() && m_actionGate) {
        requested = RequestAction(kAction_Special);
        if (m_state.IsStatePending()) {
            ++m_inputStats.itemUses;
            ++m_inputStats.actions;
            m_itemBuf = 0;
        }
    } else if ((f & kAllow_Attack) && IsFighterAttackPressedBuffered() && m_actionGate &&
               !(m_releasedCharge > 0.0f && m_charge > 0.0f)) {
        requested = RequestAction(kAction_Attack);
        if (m_state.IsStatePending()) {
            ++m_inputStats.attacks;
            ++m_inputStats.actions;
            m_attackBuf = 0;
            m_charge = 0.0f;
        }
    } else if ((f & kAllow_Down) && IsFighterInputHeld1() && m_actionGate && m_itemGate) {
        requested = RequestAction(kAction_Down);
        if (m_state.IsStatePending()) {
            ++m_inputStats.downActions;
            ++m_inputStats.actions;
        }
    }
    if (requested) DivertToRecoveryBurst();
    if (!m_state.IsStatePending() && !attackHeld && (f & kAllow_Attack) && m_actionGate && m_releasedCharge > 0.0f &&
        IsInputEnabled() && m_thirdGate) {
        const int32 kind = m_releasedCharge >= m_chargeTime ? kAction_FullChargeRelease : kAction_ChargeRelease;
        const bool released = RequestAction(kind);
        if (m_state.IsStatePending() && m_state.GetPendingState() != kStateRecoverBurst) {
            ++m_inputStats.chargeReleases;
            ++m_inputStats.actions;
            m_releaseBuffer = 0;
            m_releasedCharge = 0.0f;
        }
        if (released) DivertToRecoveryBurst();
    }
}

bool btPlayer::IsHoverCharacter() const {
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex);
    const int32 index = slot ? slot->character + 1 : 0;
    return index == 3 || index == 8 || index == 15 || index == 19;
}

void btPlayer::UpdateJumpPhysics(f32 dt) {
    if (!m_flags.HasAnyFlag(kJumpPhysics)) {
        m_jumpHoldTime = 0.0f;
        m_hoverUsed = 0.0f;
        return;
    }
    // An air jump rises at the block's air-jump speed.
    f32 jumpSpeed = GetAirJumpCount() > 0 ? m_move.airJumpSpeed : m_move.jumpSpeed, cutSpeed = m_move.maxRiseSpeed;
    const f32 minRise = m_move.jumpMinHold;
    f32 maxRise = m_move.jumpMaxHold, hoverTime = m_move.field12;
    if (m_hasPropeller) {
        maxRise = std::fmin(maxRise * kPropellerRiseFactor, kPropellerRiseMax);
        jumpSpeed = std::fmin(jumpSpeed * kPropellerSpeedFactor, kPropellerSpeedMax);
    }
    if (g_sessionManager.IsFlagSet(kSessionFlag_HighJump)) {
        maxRise *= kHighJumpFactor;
        hoverTime *= kHighJumpFactor;
        jumpSpeed += kHighJumpBoost;
    }
    m_jumpHoldTime += dt;
    if (!m_body) return;
    // The character body's own velocity: the one its step moves it by.
    f32 vy = GetBodyVelocity().y;
    bool hovering = false;
    if (hoverTime > 0.0f && IsFighterJumpHeld()) {
        if (IsHoverCharacter()) {
            // These characters float down slowly for as long as their hover lasts.
            if (vy <= 0.0f && m_hoverUsed < hoverTime) {
                jumpSpeed = cutSpeed = kHoverSpeed;
                m_hoverUsed += dt;
                hovering = true;
            }
        } else if (m_jumpHoldTime >= hoverTime) {
            jumpSpeed = cutSpeed = kHoldFloatSpeed;
            hovering = true;
        }
    }
    if (m_body->IsTouchingCeiling()) m_jumpHoldTime = maxRise + 1.0f / 60.0f;
    if (m_jumpHoldTime <= minRise || (m_jumpHoldTime <= maxRise && m_jumpHeld)) {
        if (vy < jumpSpeed) vy = jumpSpeed;
    } else if (hovering && m_jumpHoldTime >= maxRise && m_jumpHeld) {
        vy = cutSpeed;
    } else if (vy > cutSpeed) {
        vy = cutSpeed;
    }
    SetVelocityY(vy);
}

void btPlayer::UpdateRunPhysics(f32 dt) {
    const uint32 f = m_flags.GetFlagWord();
    const bool left = IsFighterInputHeld2(), right = IsFighterInputHeld3();
    if (f & kRunBySpeedRule) {
        m_speedX = ComputeRunSpeed(dt, left, right, false);
        if (m_body) m_body->AddMovementX(m_speedX);
        return;
    }
    if (!(f & kRunControl)) return;
    // On ice the hero's own slide rule moves the body; the run only steers it, at half the grip.
    const bool turning = (f & kTurningRun) && (GetMoveFlags() & kMove_OnIce) && IsInputEnabled();
    const f32 factor = m_speedFactor == 0.0f ? 1.0f : m_speedFactor;
    const f32 top = m_move.maxRunSpeed * factor;
    const f32 accel = turning ? m_move.runAccel * 0.5f : m_move.runAccel;
    if (left != right) {
        const f32 sign = left ? -1.0f : 1.0f;
        const bool against = left ? IsFacingRight() : IsFacingLeft();
        const bool fast = left ? m_speedX >= kSkidSpeed : m_speedX <= -kSkidSpeed;
        if (m_move.field4 > 0.0f && against && fast && (f & kAllow_Skid) && !turning) {
            if (m_state.IsStatePending()) {
                FlipFacing();
            } else {
                RequestState(kStateSkid, true);
            }
        } else if (m_state.GetState() != kStateSkid && against && !(f & kNoTurning)) {
            m_turnedFromSpeedX = m_speedX;
            FlipFacing();
        }
        if (IsInputEnabled()) {
            m_speedX += sign * dt * accel;
        } else {
            m_speedX = sign * top;
            m_turnedFromSpeedX = 0.0f;
        }
    }
    const f32 limit = (f & kSlowAirDrift) ? kSlowAirDriftSpeed : top;
    if (m_speedX > limit) m_speedX = limit;
    if (m_speedX < -limit) m_speedX = -limit;
    if (!turning && m_body) m_body->AddMovementX(m_speedX);
}

// --- The shared states ------------------------------------------------------------------------

void btPlayer::OnEnterState() {
    const int32 state = m_state.GetState();
    m_parrySlideFactor = 1.0f;
    m_entryBytes[0] = m_entryBytes[1] = false;
    if (state != kStateStunned) m_stunVariant = false;
    m_flags.SetFlagWord(0);
    if (EnterFairyState(state) || EnterMovementState(state) || EnterCombatState(state) || EnterMatchState(state))
        return;
    Player::OnEnterState();
}

void btPlayer::UpdateState() {
    const int32 state = m_state.GetState();
    if (!UpdateFairyState(state) && !UpdateMovementState(state) && !UpdateCombatState(state) &&
        !UpdateMatchState(state))
        Player::UpdateState();
    // A fighter in the air lands first: the pose stops it where it stands.
    if (m_celebrateRequested && IsOnGround() && !IsInDeathState()) RequestState(kStateCelebrate);
}

void btPlayer::StartCelebrate(bool, f32, bool) {
    if (m_state.GetState() == kStateCelebrate || IsInDeathState()) return;
    m_celebrateRequested = true;
}

void btPlayer::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    if (ExitFairyState(left) || ExitMovementState(left) || ExitCombatState(left) || ExitMatchState(left)) return;
    Player::OnExitState();
}
