// The giant mirror's glass: its phases, the tractor beams it sends at treasures (mirror form)
// or fighters (monster form), and the mirror clones that step out of it into slots 5 to 7.
#include "fighters/GigaMirrorBoss.h"

#include <algorithm>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "fighters/GigaMirrorTractorBeam.h"
#include "fighters/btPlayer.h"
#include "framework/ObjectUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "sound/tbSoundComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStoryRecord.h"
#include "world/tbEnv.h"

namespace {

// The glass's sounds: its wake as it starts beaming, the loops that hum while it works, and
// the clone forming in it.
constexpr int32 kGigaGlassWakeSound = 830;
struct GigaGlassLoop {
    int32 event;
    f32 volume;
};
constexpr GigaGlassLoop kGigaGlassLoops[3] = {{828, 1.0f}, {829, 1.0f}, {118, 0.7f}};
constexpr int32 kGigaCloneSounds[3] = {830, 124, 836};

constexpr f32 kCloneRetry = 0.1f, kBeamRetry = 0.01f;
constexpr f32 kFirstCloneAttackHold = 12.0f, kFirstCloneSpawnHold = 15.0f;
constexpr f32 kFirstCloneNext = 25.0f, kCloneNext = 16.0f;
constexpr f32 kFirstBeamNext = 4.0f, kFirstBeamRest = 5.0f;
constexpr f32 kCloneFormTime = 1.0f, kCloneReleaseTime = 2.0f;
constexpr int32 kCloneSlotAttribute = BattleSettings::kSlotAttribute_Mirror;
constexpr int32 kMaxTreasureScan = 256;

struct GigaSecondBeamRow {
    f32 two, three;
};
constexpr GigaSecondBeamRow kGigaSecondBeam[4] = {{0.2f, 0.0f}, {0.65f, 0.35f}, {0.75f, 0.5f}, {0.75f, 0.75f}};

int32 GigaCloneLevel(int32 difficulty) {
    switch (difficulty) {
        case BattleSettings::kStory_Easy: return 2;
        case BattleSettings::kStory_Medium: return 5;
        case BattleSettings::kStory_Hard: return 8;
        default: return 3;
    }
}

}  // namespace

void GigaMirrorBoss::SecondBeamChances(int32 difficulty, f32* withTwoHumans, f32* withThreeTreasures) {
    const GigaSecondBeamRow& row = kGigaSecondBeam[(difficulty >= 0 && difficulty < 3) ? difficulty : 3];
    if (withTwoHumans) *withTwoHumans = row.two;
    if (withThreeTreasures) *withThreeTreasures = row.three;
}

bool GigaMirrorBoss::IsCloneAlive() const {
    for (const tbActorRef& clone : m_clones) {
        if (clone.Get()) return true;
    }
    return false;
}

int32 GigaMirrorBoss::FreeCloneSlot() const {
    const int32 difficulty = BattleSettings::GetOptions().storyDifficulty;
    const int32 allowed =
        difficulty == BattleSettings::kStory_Easy ? 1 : (difficulty == BattleSettings::kStory_Medium ? 2 : 3);
    for (int32 slot = kFirstCloneSlot; slot < kFirstCloneSlot + allowed; ++slot) {
        bool taken = false;
        for (const tbActorRef& clone : m_clones) {
            const auto* fighter = dynamic_cast<const btPlayer*>(clone.Get());
            if (fighter && fighter->GetPlayerIndex() == slot) taken = true;
        }
        if (!taken) return slot;
    }
    return -1;
}

int32 GigaMirrorBoss::NextCloneCharacter() {
    if (m_cloneBagNext >= m_cloneBagCount) {
        m_cloneBagCount = 0;
        m_cloneBagNext = 0;
        for (int32 character = 0; character < BattleSettings::kCharacterCount; ++character) {
            if (BattleSettings::GetCharacterAvailability(character) != BattleSettings::kAvailable) continue;
            if (character == BattleStoryRecord::s_humans[0].character ||
                character == BattleStoryRecord::s_humans[1].character)
                continue;
            m_cloneBag[m_cloneBagCount++] = character;
        }
        ObjectUtil::ShuffleArray(m_cloneBagCount, m_cloneBag);
    }
    return m_cloneBagNext < m_cloneBagCount ? m_cloneBag[m_cloneBagNext++] : -1;
}

void GigaMirrorBoss::KillMirrorClones() {
    for (tbActorRef& clone : m_clones) {
        auto* fighter = dynamic_cast<btPlayer*>(clone.Get());
        if (fighter && !fighter->IsInDeathState()) fighter->KillOutright();
    }
    gkEnv* screen = GetScreen();
    for (int32 i = 0; screen && i < screen->GetPlayerCount(); ++i) {
        auto* fighter = screen->GetPlayer(i) ? dynamic_cast<btPlayer*>(screen->GetPlayer(i)->GetActor()) : nullptr;
        if (fighter && fighter->IsComputerControlled() && fighter->IsTransforming() && !fighter->IsExitingStage() &&
            !fighter->IsInDeathState())
            fighter->KillOutright();
    }
}

void GigaMirrorBoss::ReleaseBeams() {
    for (tbActorRef& beam : m_beams) {
        if (auto* live = static_cast<GigaMirrorTractorBeam*>(beam.Get())) live->Release();
    }
}

int32 GigaMirrorBoss::CountTreasures() const {
    tbEnv* env = GetEnv();
    if (!env) return 0;
    tbActor* found[kMaxTreasureScan] = {};
    static constexpr int32 kTypes[5] = {11, 12, 89, 137, kGemHolderType};
    return int32(env->FindActorsByTypes(kMaxTreasureScan, found, kTypes, 5));
}

int32 GigaMirrorBoss::ChooseBeamPickups(tbActor* out[kBeamMax]) const {
    tbEnv* env = GetEnv();
    if (!env) return 0;
    tbActor* found[kMaxTreasureScan] = {};
    static constexpr int32 kTypes[4] = {11, 12, 89, 137};
    const uint32 count = env->FindActorsByTypes(kMaxTreasureScan, found, kTypes, 4);
    int32 chosen = 0;
    for (uint32 i = 0; i < count && chosen < kBeamMax; ++i) {
        tbActor* pickup = found[i];
        if (!BattleSettings::IsRirozudoType(pickup->GetTypeKey()) || pickup->GetTypeKey() == kGemHolderType) continue;
        if (pickup->IsDestroyPending()) continue;
        bool pulled = false;
        for (const tbActorRef& beam : m_beams) {
            const auto* live = static_cast<const GigaMirrorTractorBeam*>(beam.Get());
            if (live && live->GetTarget() == pickup) pulled = true;
        }
        if (!pulled) out[chosen++] = pickup;
    }
    return chosen;
}

void GigaMirrorBoss::MakeBeam(tbActor* fighter, tbActor* pickup, f32 wait) {
    tbEnv* env = GetEnv();
    if (!env) return;
    for (tbActorRef& beam : m_beams) {
        if (beam.Get()) continue;
        auto* made = new (std::nothrow) GigaMirrorTractorBeam(env, fighter, pickup, wait);
        if (!made) return;
        env->AddActor(made);
        beam.Set(made);
        return;
    }
}

void GigaMirrorBoss::UpdateGlass(f32 dt) {
    (void)dt;
    if (m_glass) {
        m_glass->SetOffset(m_bodyShift + tbVector3(0.0f, 0.0f, m_monsterForm ? 6.7f : 6.9f));
        // Behind the monster the glass only shows while it beams, forms a clone or breaks.
        const bool monsterShows = m_glassPhase != kGlass_Idle;
        m_glass->SetVisible(m_glassPhase != kGlass_Hidden && m_state.GetState() != kState_Reveal &&
                            (!m_monsterForm || monsterShows));
    }
    const bool beaming = m_beams[0].Get() || m_beams[1].Get();
    switch (m_glassPhase) {
        case kGlass_Idle:
            Play(m_glass, "idle", -1);
            if (beaming) {
                m_glassPhase = kGlass_Beaming;
                PlaySound(kGigaGlassWakeSound);
            }
            break;
        case kGlass_Beaming:
            Play(m_glass, "mirror", -1);
            if (!beaming) m_glassPhase = kGlass_Idle;
            break;
        case kGlass_Forming:
            Play(m_glass, "mirror", -1);
            m_glassTime += dt;
            if (m_glassTime > kCloneFormTime) {
                BuildClone();
                m_glassPhase = kGlass_Released;
                m_glassTime = 0.0f;
            }
            break;
        case kGlass_Released:
            m_glassTime += dt;
            if (m_glassTime >= kCloneReleaseTime) {
                m_glassPhase = kGlass_Idle;
                m_glassTime = 0.0f;
            }
            break;
        case kGlass_Breaking:
        case kGlass_Broken:
            Play(m_glass, "mirror", -1);
            m_glassTime += dt;
            break;
        default: break;
    }
    UpdateGlassLoops();
    // A clone that has died leaves the screen's players and the boss's list.
    gkEnv* screen = GetScreen();
    for (tbActorRef& clone : m_clones) {
        auto* fighter = dynamic_cast<btPlayer*>(clone.Get());
        if (!fighter || !fighter->IsInDeathState()) continue;
        if (screen) screen->RemovePlayer(fighter);
        clone.Set(nullptr);
    }
}

void GigaMirrorBoss::BuildClone() {
    const int32 slot = FreeCloneSlot();
    const int32 character = NextCloneCharacter();
    gkEnv* screen = GetScreen();
    auto* battle = screen ? dynamic_cast<BattleManager*>(screen->GetBattleManager()) : nullptr;
    BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
    if (!setup || character < 0 || !battle) return;
    setup->character = character;
    setup->computerLevel = GigaCloneLevel(BattleSettings::GetOptions().storyDifficulty);
    setup->temporary = kCloneSlotAttribute;
    battle->SetHudVisible(false);
    g_sessionManager.SetPlayerJoined(slot, true);
    auto* fighter = dynamic_cast<btPlayer*>(battle->CreateFighter(screen, 0, character + 1, slot));
    battle->SetHudVisible(true);
    if (!fighter) {
        // The slot is cleared again so that a later clone can take it.
        tbLog("GigaMirrorBoss: no fighter of character %d for slot %d; the clone is not made\n", character, slot);
        setup->character = BattleSettings::kNoCharacter;
        setup->computerLevel = 0;
        setup->temporary = 0;
        return;
    }
    fighter->SetTypeKey(1);
    fighter->StartTransform();
    fighter->SetPosition(GetPosition());
    fighter->FaceLeft();
    for (tbActorRef& clone : m_clones) {
        if (clone.Get()) continue;
        clone.Set(fighter);
        break;
    }
}

void GigaMirrorBoss::UpdateGlassLoops() {
    if (!m_sound) return;
    // Only the glass at rest (or gone) is silent.
    const bool working = m_glassPhase != kGlass_Hidden && m_glassPhase != kGlass_Idle;
    for (const GigaGlassLoop& loop : kGigaGlassLoops) {
        const bool playing = m_sound->IsPlaying(loop.event);
        if (!working) {
            if (playing) m_sound->Stop(loop.event, true);
        } else if (!playing) {
            PlaySound(loop.event, loop.volume);
        }
    }
}

void GigaMirrorBoss::UpdateCloneTimer(f32 dt) {
    if (m_cloneTimer <= 0.0f) return;
    m_cloneTimer -= dt;
    if (m_cloneTimer > 0.0f) return;
    if (m_glassPhase == kGlass_Beaming || FreeCloneSlot() < 0) {
        m_cloneTimer = kCloneRetry;
        return;
    }
    m_glassPhase = kGlass_Forming;
    m_glassTime = 0.0f;
    for (int32 sound : kGigaCloneSounds) PlaySound(sound);
    if (!m_firstCloneDone) {
        m_firstCloneDone = true;
        m_attackHoldTime = kFirstCloneAttackHold;
        m_spawnHoldTime = kFirstCloneSpawnHold;
        m_cloneTimer = kFirstCloneNext;
    } else {
        m_cloneTimer = kCloneNext;
    }
    if (!m_monsterForm) {
        const int32 difficulty = BattleSettings::GetOptions().storyDifficulty;
        if (difficulty == BattleSettings::kStory_Easy) m_cloneTimer += 14.0f;
        if (difficulty == BattleSettings::kStory_Medium) m_cloneTimer += 4.0f;
    } else {
        m_cloneTimer = 0.0f;
        m_attackHoldTime = 0.0f;
        m_spawnHoldTime = 0.0f;
    }
}

void GigaMirrorBoss::UpdateBeamTimer(f32 dt) {
    if (m_beamTimer <= 0.0f) return;
    m_beamTimer -= dt;
    if (m_beamTimer > 0.0f) return;
    m_beamTimer = kBeamRetry;
    if (m_glassPhase == kGlass_Forming || m_glassPhase == kGlass_Released) return;
    if (m_firstBeamPending && !m_attackQueue.IsEmpty()) return;
    if (m_monsterForm) {
        gkEnvPlayer* first = RandomHumanTarget(true);
        if (first && first->GetActor()) {
            MakeBeam(first->GetActor(), nullptr, 0.0f);
            gkEnvPlayer* second = HasTwoHumans() ? RandomHumanTarget(true) : nullptr;
            if (second && second != first && second->GetActor()) MakeBeam(second->GetActor(), nullptr, 0.0f);
        }
        m_beamTimer = 0.0f;
        return;
    }
    if (CountTreasures() <= 0) return;
    tbActor* pickups[kBeamMax] = {};
    const int32 found = ChooseBeamPickups(pickups);
    if (found == 0) return;
    MakeBeam(nullptr, pickups[0], 0.0f);
    const int32 difficulty = BattleSettings::GetOptions().storyDifficulty;
    if (found > 1 && !m_firstBeamPending) {
        f32 two = 0.0f, three = 0.0f;
        SecondBeamChances(difficulty, &two, &three);
        bool second = HasTwoHumans() && tbRandom::UnitF() < two;
        if (!second) second = CountTreasures() >= 3 && tbRandom::UnitF() < three;
        if (second) {
            const f32 r = tbRandom::UnitF();
            const f32 wait = r < 0.3f ? 0.0f : (r < 0.6f ? tbRandom::RangeF(0.5f, 1.0f) : r);
            MakeBeam(nullptr, pickups[1], wait);
        }
    }
    if (m_firstBeamPending) {
        m_firstBeamPending = false;
        m_beamTimer = kFirstBeamNext;
        m_attackRestTime += kFirstBeamRest;
    } else {
        m_beamTimer =
            tbRandom::RangeF(3.0f, 6.0f) + (difficulty == BattleSettings::kStory_Easy
                                                ? 12.0f
                                                : (difficulty == BattleSettings::kStory_Medium ? 1.0f : 0.0f));
    }
}
