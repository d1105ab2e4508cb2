// The boss powers of a card match: when each is announced and strikes, how its targets are
// chosen, its markers, its backdrop and what it does to the board.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffect.h"
#include "anim/tbParticleEffectComponent.h"
#include "cards/CardBoardModel.h"
#include "cards/CardBossPowerPlate.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "cards/CardMeteor.h"
#include "cards/CardTransmuteEffect.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "effects/ParticlePresets.h"
#include "framework/MenuAnim.h"
#include "math/tbRandom.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderPass.h"

namespace {

using M = CardGameManager;

// The meteor's period: every 4 opponent turns, every 6 once either side has had 8 turns.
constexpr int32 kMeteorPeriod = 4;
constexpr int32 kMeteorLatePeriod = 6;
constexpr int32 kMeteorLateTurns = 8;
// The transmutation and the scratch run on a period of 4.
constexpr int32 kPowerPeriod = 4;
constexpr int32 kAnnouncePhase = 2;
constexpr int32 kStrikePhase = 3;
constexpr int32 kFinalBoss = 5;
constexpr int32 kCancelledTransmuteTurns = 3;
/// From this many powers on, the player's cards on gems do not draw the meteor; before it the
/// rows holding the first boss's own card are spared.
constexpr int32 kMeteorGemPowers = 3;
constexpr const char* kMeteorSparedCard = "doderUvedir";

// Ranked lists of the transmutation.
constexpr uint32 kBoardVictimStart = 100000;
constexpr uint32 kHandVictimStart = 10000;
constexpr uint32 kGemVictimValue = 99000;
constexpr int32 kFarDistance = 100;

struct TransmuteMode {
    bool sourceOnBoard;
    bool victimOnBoard;
    int32 victimOwner;
};
constexpr TransmuteMode kTransmuteModes[] = {
    {true, false, 1}, {true, true, 0}, {false, false, 1}, {false, true, 0}, {true, true, 1}, {true, false, 0},
};
constexpr int32 kTransmuteModeCount = int32(sizeof(kTransmuteModes) / sizeof(kTransmuteModes[0]));

// The backdrop of each power: where its five effects stand and the light it pulses.
constexpr f32 kBackdropSizes[M::kBossEffects] = {0.0f, 4.0f, 8.0f, 2.0f, 10.0f};
struct BackdropRow {
    f32 y;
    uint32 light;
};
constexpr BackdropRow kBackdrops[] = {
    {0.0f, 0}, {-12.0f, 0xFF0010AAu}, {-14.4f, 0xFF9CF858u}, {14.4f, 0xFFFCE8A4u}, {0.0f, 0xFF48A0FCu},
};
constexpr int32 kRunAheadSteps = 240;
constexpr f32 kRunAheadStep = 1.0f / 60.0f;
const tbVector3 kMeteorEmitVector(0.0f, 40.0f, 0.0f);

// Text keys of the powers' names, by power.
constexpr const char* kPowerNameKeys[] = {"card_boss_power_meteor", "card_boss_power_meteor",
                                          "card_boss_power_transmute", "card_boss_power_dogs",
                                          "card_boss_power_zavodo"};

// The scratch's night sky.
constexpr int32 kStarColumns = 9;
constexpr f32 kStarSpacing = 4.0f;
constexpr f32 kStarRespawnRowSpacing = 5.6f;
constexpr f32 kStarLeft = -22.4f;
constexpr f32 kStarBottom = -28.8f;
constexpr f32 kStarDepth = 40.0f;
constexpr f32 kStarJitter = 3.0f;
constexpr const char* kStarBundle = "levels/tilesets/dream_sequence/animatedTiles/stars.anb";

// The storm cloud and its bolts.
constexpr f32 kStormRight = 18.0f;
constexpr f32 kStormLeft = -10.0f;
constexpr f32 kStormHeight = 9.5f;
constexpr f32 kStormSparkEdge = 16.0f;
constexpr f32 kStormTurnTime = 11.0f;
constexpr f32 kStormIdleTimer = 1000.0f;
constexpr f32 kBoltSpacing = 1.6f;
const tbVector3 kBoltOffset(-0.8f, 0.0f, -2.5f);

// Power timings.
constexpr f32 kMeteorDelayStep = 0.4f;
constexpr f32 kTransmuteDuration = 7.0f;
constexpr f32 kTransmutePlateClose = 4.0f;
constexpr f32 kScratchWithCard = 50.0f;
constexpr f32 kScratchEmpty = 100.0f;
constexpr f32 kLightningDuration = 100.0f;
constexpr f32 kGemFallTime = 1.0f;
const tbVector3 kGemFallHeight(0.0f, 20.0f, 0.0f);
const tbVector3 kVictimBurstOffset(0.8f, 0.0f, 0.0f);
constexpr f32 kDestroyedCardBox = 4.8f;

// Sound events.
constexpr int32 kSound_MeteorAnnounce = 455;
constexpr int32 kSound_TransmuteAnnounceA = 97;
constexpr int32 kSound_TransmuteAnnounceB = 221;
constexpr int32 kSound_ScratchAnnounceA = 192;
constexpr int32 kSound_ScratchAnnounceB = 198;
constexpr int32 kSound_ScratchClaw = 314;
constexpr int32 kSound_ScratchClawB = 115;
constexpr int32 kSound_GemFalls = 339;
constexpr int32 kSound_GemLands = 246;
constexpr int32 kSound_Zap = 447;
constexpr int32 kSound_ZapEnd = 125;
constexpr int32 kSound_ZapEndB = 121;

constexpr int32 kPaletteVictimMarker = 272;
constexpr int32 kPaletteMeteorFlame = 423;

f32 Uniform(f32 a, f32 b) { return tbRandom::RangeF(a, b); }

int32 Modulo(int32 v, int32 m) { return ((v % m) + m) % m; }

f32 BossScreenOffsetY() {
    if (!tbRenderDevice::Exists()) return 0.0f;
    tbVector3 offset;
    tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset.y;
}

tbVector3 StormPoint(f32 x) { return tbVector3(x, BossScreenOffsetY() + kStormHeight, 0.0f); }

bool MeteorLatePeriod(const M::BossSchedule& s) {
    return s.bossId != kFinalBoss && (s.t0 >= kMeteorLateTurns || s.t1 >= kMeteorLateTurns);
}

struct Ranked {
    CardGameCard* card;
    uint32 value;
    int32 distance;
};

/// Keeps the two best entries; `highest` ranks larger values first, else smaller ones. A tie
/// goes to the smaller distance, and an entry at rank 0 pushes the old one to rank 1.
void Rank(Ranked (&list)[2], CardGameCard* card, uint32 value, int32 distance, bool highest) {
    for (int32 r = 0; r < 2; ++r) {
        const Ranked& e = list[r];
        const bool better = highest ? value > e.value : value < e.value;
        if (!better && !(value == e.value && distance < e.distance)) continue;
        if (r == 0) list[1] = list[0];
        list[r] = {card, value, distance};
        return;
    }
}

uint32 CardValue(const CardGameCard* card) { return uint32(card->GetRecord().value); }

tbVector3 Sway(const M::BossAttackMarker& marker) {
    return tbVector3(0.3f * std::cos(10.0f * marker.phaseA + marker.time),
                     0.3f * std::cos(10.0f * marker.phaseB + 1.6f * marker.time), 0.0f);
}

}  // namespace

// ---- the schedule --------------------------------------------------------------------------------

bool CardGameManager::IsBossAttackDue(const BossSchedule& s) {
    switch (s.attack) {
        case kBossPower_Meteor: {
            const bool late = MeteorLatePeriod(s);
            return Modulo(s.t1, late ? kMeteorLatePeriod : kMeteorPeriod) ==
                   (late ? kAnnouncePhase + 2 : kAnnouncePhase);
        }
        case kBossPower_Transmute: {
            const int32 turns = s.t1 + s.transmuteOffset;
            return turns >= 0 && s.currentPlayer == 0 && turns % kPowerPeriod == kAnnouncePhase;
        }
        case kBossPower_Scratch: return Modulo(s.t1, kPowerPeriod) == kAnnouncePhase;
        default: return false;
    }
}

bool CardGameManager::IsBossAttackTurn(const BossSchedule& s) {
    switch (s.attack) {
        case kBossPower_Meteor: {
            if (s.currentPlayer != 1) return false;
            const bool late = MeteorLatePeriod(s);
            const int32 period = late ? kMeteorLatePeriod : kMeteorPeriod;
            if (Modulo(s.t1, period) == (late ? kStrikePhase + 2 : kStrikePhase)) return true;
            // A row announced under the shorter period strikes at once when the period grows.
            return late && s.markerCount != 0 && Modulo(s.t1, kMeteorLatePeriod) < kMeteorPeriod;
        }
        case kBossPower_Transmute: {
            const int32 turns = s.t1 + s.transmuteOffset;
            return s.markerCount != 0 && turns >= 0 && s.currentPlayer == 1 && turns % kPowerPeriod == kStrikePhase;
        }
        case kBossPower_Scratch: return s.currentPlayer == 1 && Modulo(s.t1, kPowerPeriod) == kStrikePhase;
        default: return false;
    }
}

bool CardGameManager::IsBossAttackDue() {
    const BossSchedule s = {m_bossId,          m_bossAttack,    m_playerTurns[0], m_playerTurns[1],
                            m_transmuteOffset, m_currentPlayer, m_bossMarkerCount};
    return IsBossAttackDue(s);
}

bool CardGameManager::IsBossAttackTurn() {
    // The transmutation's cards may have gone since the announcement, which cancels it first.
    if (m_bossAttack == kBossPower_Transmute && m_bossMarkerCount == 2) UpdateBossMarkers();
    const BossSchedule s = {m_bossId,          m_bossAttack,    m_playerTurns[0], m_playerTurns[1],
                            m_transmuteOffset, m_currentPlayer, m_bossMarkerCount};
    return IsBossAttackTurn(s);
}

int32 CardGameManager::ChooseMeteorRow(const int32 counts[kCardBoardSize], const bool excluded[kCardBoardSize]) {
    int32 kept[kCardBoardSize];
    int32 keptCount = 0;
    int32 best = 0;
    for (int32 y = 0; y < kCardBoardSize; ++y) {
        if (excluded[y]) continue;
        if (counts[y] > best) {
            best = counts[y];
            keptCount = 0;
        }
        if (counts[y] == best) kept[keptCount++] = y;
    }
    int32 row = 2;
    for (int32 i = 0; i < keptCount; ++i) {
        if (i == 0 || std::abs(kept[i] - 2) < std::abs(row - 2)) row = kept[i];
    }
    return row;
}

// ---- announcing a power ------------------------------------------------------------------------

void CardGameManager::LaunchBossAttack() {
    switch (m_bossAttack) {
        case kBossPower_Meteor: LaunchMeteor(); break;
        case kBossPower_Transmute: LaunchTransmute(); break;
        case kBossPower_Scratch: LaunchScratch(); break;
        default: break;
    }
}

// The meteor strikes a row chosen by its count of cards, lined with a flame a column.
void CardGameManager::LaunchMeteor() {
    const int32 spared = g_cardData.IsLoaded() ? g_cardData.FindCardIndex(kMeteorSparedCard) : -1;
    int32 counts[kCardBoardSize] = {};
    bool excluded[kCardBoardSize] = {};
    for (int32 y = 0; y < kCardBoardSize; ++y) {
        for (int32 x = 0; x < kCardBoardSize; ++x) {
            const CardGameCard* card = m_board[Cell(x, y)];
            if (!card) continue;
            if (m_bossPowerCount >= kMeteorGemPowers && IsGemSlot(x, y) && card->GetBlock().owner == 0) continue;
            ++counts[y];
            if (m_bossPowerCount < kMeteorGemPowers && spared > 0 && card->GetCardId() == spared) excluded[y] = true;
        }
    }
    const int32 row = ChooseMeteorRow(counts, excluded);
    m_bossTargetY = row;
    m_bossMarkerCount = kBossMarkers;
    PlaySound(kSound_MeteorAnnounce);
    for (int32 i = 0; i < kBossMarkers; ++i) {
        BossAttackMarker& marker = m_bossMarkers[i];
        ResetMarker(marker);
        marker.owner = this;
        marker.row = row;
        marker.column = i;
        marker.phase = 0;
        tbAnimComponent* flame = MakeAnim("effects/floatyFlame.anb", nullptr, CardCellToWorld(i, row, 3), kCardDepth);
        if (flame->HasSequence("dissipate")) flame->PlaySequence("dissipate", 1, -1.0f, true);
        MenuAnim::SetPalette(flame, kPaletteMeteorFlame);
        marker.flame = flame;
    }
}

// The transmute turns a victim into the source's card: the best of each ranked on the board or in
// the hands as this round's mode says, the pair picked so that the two differ.
void CardGameManager::LaunchTransmute() {
    const TransmuteMode& mode = kTransmuteModes[Modulo(m_bossPowerCount, kTransmuteModeCount)];
    Ranked boardSource[2], boardVictim[2], handSource[2], handVictim[2];
    for (int32 r = 0; r < 2; ++r) {
        boardSource[r] = handSource[r] = {nullptr, 0, kFarDistance};
        boardVictim[r] = {nullptr, kBoardVictimStart, kFarDistance};
        handVictim[r] = {nullptr, kHandVictimStart, kFarDistance};
    }
    for (int32 y = 0; y < kCardBoardSize; ++y) {
        for (int32 x = 0; x < kCardBoardSize; ++x) {
            CardGameCard* card = m_board[Cell(x, y)];
            if (!card || card->GetBlock().owner < 0) continue;
            const int32 owner = card->GetBlock().owner;
            const int32 distance = std::abs(x - 2) + std::abs(y - 2);
            if (owner == 0) Rank(boardSource, card, CardValue(card), distance, true);
            if (m_boardSlotKind[Cell(x, y)] == CardBoardModel::kSlot_Graveyard) continue;
            if (owner != mode.victimOwner) continue;
            const uint32 value = owner == 0 && IsGemSlot(x, y) ? kGemVictimValue : CardValue(card);
            Rank(boardVictim, card, value, distance, false);
        }
    }
    const int32 victimHand = mode.victimOwner == 0 && !mode.victimOnBoard ? 0 : 1;
    for (int32 h = 0; h < kHandSlots; ++h) {
        const int32 distance = std::abs(h - 1);
        CardGameCard* mine = m_hands[0][h];
        if (mine && mine->GetBlock().owner == 0) Rank(handSource, mine, CardValue(mine), distance, true);
        CardGameCard* theirs = m_hands[victimHand][h];
        if (theirs && theirs->GetBlock().owner == victimHand)
            Rank(handVictim, theirs, CardValue(theirs), distance, false);
    }
    const Ranked(&sources)[2] = mode.sourceOnBoard ? boardSource : handSource;
    const Ranked(&victims)[2] = mode.victimOnBoard ? boardVictim : handVictim;
    CardGameCard* source = sources[1].card;
    CardGameCard* victim = victims[1].card;
    bool found = false;
    for (int32 i = 0; i < 2 && !found; ++i) {
        for (int32 j = 0; j < 2 && !found; ++j) {
            if (sources[i].card && victims[j].card && sources[i].card != victims[j].card) {
                source = sources[i].card;
                victim = victims[j].card;
                found = true;
            }
        }
    }
    if (!found && source == victim) source = victim = nullptr;
    m_transmuteSource = source;
    m_transmuteVictim = victim;
    m_bossMarkerCount = 2;
    for (int32 i = 0; i < 2; ++i) {
        BossAttackMarker& marker = m_bossMarkers[i];
        ResetMarker(marker);
        marker.owner = this;
        marker.card = i == 0 ? source : victim;
        marker.emitTimer = 0.0f;
        marker.phase = 0;
    }
    PlaySound(kSound_TransmuteAnnounceA);
    PlaySound(kSound_TransmuteAnnounceB);
    UpdateBossMarkers();
}

// The scratch takes a random gem to a random free place cell.
void CardGameManager::LaunchScratch() {
    if (m_gemSlotCount <= 0) {
        tbLog("CardGameManager: the scratch has no gem to take; the power is skipped\n");
        return;
    }
    const int32 g = int32(m_matchRandom.Next() % uint32(m_gemSlotCount));
    std::vector<int32> candidates;
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        if (m_boardSlotKind[i] != CardBoardModel::kSlot_Place) continue;
        const int32 x = i % kCardBoardSize, y = i / kCardBoardSize;
        bool taken = false;
        for (int32 k = 0; k < m_gemSlotCount; ++k) taken = taken || (m_gems[k].x == x && m_gems[k].y == y);
        for (int32 k = 0; k < m_pitCount; ++k)
            taken = taken || (m_pits[k].x == x && m_pits[k].y == y && !m_pits[k].covered);
        if (!taken) candidates.push_back(i);
    }
    if (candidates.empty()) {
        tbLog("CardGameManager: the scratch finds no cell for the gem to land on; the power is skipped\n");
        return;
    }
    m_bossGemIndex = g;
    m_bossTargetX = m_gems[g].x;
    m_bossTargetY = m_gems[g].y;
    const int32 drop = candidates[m_matchRandom.Next() % uint32(candidates.size())];
    m_bossDropX = drop % kCardBoardSize;
    m_bossDropY = drop / kCardBoardSize;
    m_bossMarkerCount = 2;
    for (int32 i = 0; i < 2; ++i) {
        BossAttackMarker& marker = m_bossMarkers[i];
        ResetMarker(marker);
        marker.owner = this;
        marker.column = i == 0 ? m_bossTargetX : m_bossDropX;
        marker.row = i == 0 ? m_bossTargetY : m_bossDropY;
        marker.emitTimer = 0.0f;
        marker.phase = 0;
    }
    PlaySound(kSound_ScratchAnnounceA);
    PlaySound(kSound_ScratchAnnounceB);
}

void CardGameManager::UpdateBossMarkers() {
    if (m_bossMarkerCount <= 0) return;
    const f32 dt = m_frameStep;
    switch (m_bossAttack) {
        case kBossPower_Meteor: {
            bool allGone = true;
            for (int32 i = 0; i < m_bossMarkerCount; ++i) {
                BossAttackMarker& marker = m_bossMarkers[i];
                tbAnimComponent* flame = marker.flame;
                if (flame) flame->SetPosition(CardCellToWorld(marker.column, marker.row, 6) + Sway(marker));
                marker.time += dt;
                if (marker.phase == 0 && marker.time > 0.2f && flame && !flame->IsPlaying("Default") &&
                    flame->HasSequence("Default"))
                    flame->PlaySequence("Default", -1, 1.0f, false);
                const bool finished = !flame || flame->GetLoopsRemaining() == 0 || !flame->HasSequence("dissipate");
                if (marker.phase == 2 && finished && flame) flame->SetVisible(false);
                allGone = allGone && marker.phase == 2 && finished;
            }
            if (allGone) ResetParticles();
            break;
        }
        case kBossPower_Transmute: {
            bool complete = true;
            for (int32 i = 0; i < m_bossMarkerCount; ++i) {
                const CardGameCard* card = m_bossMarkers[i].card;
                complete = complete && card && (IsOnBoard(card) || IsInHand(card));
            }
            for (int32 i = 0; i < m_bossMarkerCount; ++i) {
                BossAttackMarker& marker = m_bossMarkers[i];
                int32 owner, row, column, snapOwner, snapRow, snapColumn;
                FindCardOnBoard(marker.card, &owner, &row, &column, false);
                FindCardOnBoard(marker.card, &snapOwner, &snapRow, &snapColumn, true);
                if (!marker.card || (row < 0 && snapRow < 0 && !IsInHand(marker.card))) {
                    m_transmuteOffset += kCancelledTransmuteTurns;
                    m_transmuteSource = m_transmuteVictim = nullptr;
                    ResetParticles();
                    return;
                }
                tbVector3 puff = marker.card->GetPosition() + Sway(marker);
                puff.z -= 0.1f;
                marker.emitTimer -= dt;
                if (marker.emitTimer <= 0.0f) {
                    marker.emitTimer = Uniform(0.0f, 0.03f) + 0.035f;
                    if (complete) {
                        DebrisEffect::SpawnEssenceSparkle(
                            &m_boardEnv, puff, i == 0 ? nullptr : MenuAnim::GetPalette(kPaletteVictimMarker), i == 0);
                    }
                }
                if (marker.Advance(dt)) {
                    ResetParticles();
                    return;
                }
            }
            break;
        }
        case kBossPower_Scratch:
            for (int32 i = 0; i < m_bossMarkerCount; ++i) {
                BossAttackMarker& marker = m_bossMarkers[i];
                tbVector3 point = CardCellToWorld(marker.column, marker.row, 6) + Sway(marker);
                point.z -= 0.1f;
                marker.emitTimer -= dt;
                if (marker.emitTimer <= 0.0f) {
                    marker.emitTimer = Uniform(0.0f, 0.03f) + 0.035f;
                    if (i == 1) marker.emitTimer = Uniform(0.0f, 0.1f) + 0.2f;
                    DebrisEffect::SpawnCardPoof(&m_boardEnv, point, i == 0 ? 2.0f : 0.3f);
                }
                if (marker.Advance(dt)) {
                    ResetParticles();
                    return;
                }
            }
            break;
        default: break;
    }
}

void CardGameManager::StartBossPower() {
    m_stateMachine.SetState(kMatchStateBossPowerIntro);
    EndBossMarkers();
    ++m_bossPowerCount;
}

void CardGameManager::EndBossMarkers() {
    switch (m_bossAttack) {
        case kBossPower_Meteor:
            for (int32 i = 0; i < m_bossMarkerCount; ++i) {
                BossAttackMarker& marker = m_bossMarkers[i];
                marker.phase = 2;
                if (marker.flame && marker.flame->HasSequence("dissipate"))
                    marker.flame->PlaySequence("dissipate", 1, 1.0f, true);
            }
            break;
        case kBossPower_Transmute:
            for (int32 i = 0; i < m_bossMarkerCount; ++i) {
                m_bossMarkers[i].endTimer = 1.0f;
                m_bossMarkers[i].phase = 2;
            }
            break;
        case kBossPower_Scratch: ResetParticles(); break;
        default: break;
    }
}

void CardGameManager::ResetParticles() {
    for (int32 i = 0; i < m_bossMarkerCount; ++i) ResetMarker(m_bossMarkers[i]);
    m_bossMarkerCount = 0;
}

void CardGameManager::ResetMarker(BossAttackMarker& marker) {
    marker.time = marker.endTimer = 0.0f;
    marker.phaseA = tbRandom::UnitF();
    marker.phaseB = tbRandom::UnitF();
    marker.row = marker.column = 0;
    marker.phase = -1;
    marker.card = nullptr;
    DeleteAnim(marker.flame);
}

// ---- the power itself ----------------------------------------------------------------------------

const char* CardGameManager::BossPowerNameKey() const {
    return m_bossAttack >= kBossPower_Transmute && m_bossAttack <= kBossPower_Lightning ? kPowerNameKeys[m_bossAttack]
                                                                                        : kPowerNameKeys[1];
}

void CardGameManager::SetUpBossPower() {
    if (m_bossAttack < kBossPower_Meteor || m_bossAttack > kBossPower_Lightning) return;
    const BackdropRow& row = kBackdrops[m_bossAttack];
    for (int32 i = 0; i < kBossEffects; ++i) {
        const f32 size = kBackdropSizes[i];
        tbParticleEffectComponent* effect = nullptr;
        switch (m_bossAttack) {
            case kBossPower_Meteor:
                effect = ParticlePresets::BossMeteorBackdrop(&m_boardEnv, size);
                if (effect) ParticlePresets::SetEmitVector(effect, kMeteorEmitVector);
                break;
            case kBossPower_Transmute: effect = ParticlePresets::BossTransmuteBackdrop(&m_boardEnv, size); break;
            case kBossPower_Scratch: effect = ParticlePresets::BossScratchBackdrop(&m_boardEnv, size); break;
            default: effect = ParticlePresets::BossLightningBackdrop(&m_boardEnv, size); break;
        }
        if (!effect) continue;
        effect->SetPosition(tbVector3(0.0f, row.y, 20.0f + 0.1f * size));
        effect->SetEmitting(true);
        AddComponent(effect, true);
        m_bossPowerEffects[i] = effect;
    }
    m_bossLightColour = row.light;
    m_bossLightOn = true;
    m_bossLightPulse.Start(kTweenCurve_Linear, 0.5f);
    for (int32 step = 0; step < kRunAheadSteps; ++step) {
        for (tbParticleEffectComponent* effect : m_bossPowerEffects) {
            if (!effect) continue;
            effect->Update(kRunAheadStep);
            if (tbParticleEffect* running = effect->GetEffect()) running->Update(kRunAheadStep);
        }
    }

    if (m_bossAttack == kBossPower_Scratch) {
        for (int32 c = 0; c < kTableStarCount; ++c) {
            const int32 column = c % kStarColumns, starRow = c / kStarColumns;
            const tbVector3 at(kStarSpacing * f32(column) + Uniform(-kStarJitter, kStarJitter) + kStarLeft,
                               kStarSpacing * f32(starRow) + Uniform(-kStarJitter, kStarJitter) + kStarBottom,
                               kStarDepth);
            tbAnimComponent* star = MakeAnim(kStarBundle, nullptr, at, kStarDepth);
            if (star->HasSequence("credits")) {
                star->PlaySequence("credits", -1, 0.0f, true);
                const int32 frames = star->GetFrameCount();
                if (frames > 0) star->SetFrame(int32(tbRandom::Next() % 12u) % frames);
            }
            star->SetSpeed(0.0f);
            m_stars[c] = star;
            m_starTimers[c] = 0.0f;
            m_starRolls[c] = int32(tbRandom::Next() % 100u);
        }
    }
    if (m_bossAttack == kBossPower_Lightning) {
        if (!m_stormBolts[0]) {
            for (int32 i = 0; i < kStormBoltCount; ++i) {
                const tbVector3 offset = kBoltOffset + tbVector3(kBoltSpacing * f32(i), 0.0f, 0.0f);
                tbAnimComponent* bolt = MakeAnim("enemies/radarLightningBolt.anb", nullptr, offset, kCardDepth);
                if (bolt->HasSequence("lightningBolt")) bolt->PlaySequence("lightningBolt", -1, 0.6f, true);
                bolt->SetFollowTarget(&m_stormTransform, tbTransformFollowerComponent::kFollow_Position);
                bolt->SetOffset(offset);
                m_stormBolts[i] = bolt;
            }
            m_stormFrom = StormPoint(kStormRight);
            m_stormTo = StormPoint(kStormLeft);
            m_stormTween.Start(kTweenCurve_InCubic, 1.4f);
        } else {
            m_stormFrom = m_stormTo + tbVector3(4.0f, 0.0f, 0.0f);
            m_stormTo = StormPoint(kStormLeft);
            m_stormTween.Start(kTweenCurve_InCubic, 0.5f);
        }
        m_stormTransform.SetPosition(m_stormFrom);
    }
}

void CardGameManager::StrikeBossPower() {
    switch (m_bossAttack) {
        case kBossPower_Meteor:
            for (int32 i = 0; i < kCardBoardSize; ++i) {
                const int32 row = m_bossTargetY;
                CardMeteor* meteor = new (std::nothrow)
                    CardMeteor(&m_boardEnv, this, CardCellToWorld(i, row, 6), kMeteorDelayStep * f32(i));
                if (!meteor) continue;
                if (CardGameCard* card = IsCell(i, row) ? m_board[Cell(i, row)] : nullptr) {
                    meteor->m_card = card;
                    const int32 owner = card->GetBlock().owner;
                    if (owner >= 0 && owner < kSides) --m_cardsInPlay[owner];
                    m_board[Cell(i, row)] = nullptr;
                    ReturnCardToPile(card);
                }
                m_boardEnv.AddActor(meteor, false);
            }
            break;
        case kBossPower_Transmute: {
            m_bossPowerDuration = kTransmuteDuration;
            if (!m_transmuteSource || !m_transmuteVictim) {
                tbLog("CardGameManager: the transmutation has no cards; the power ends\n");
                m_bossPowerDuration = 0.0f;
                break;
            }
            CardTransmuteEffect* effect =
                new (std::nothrow) CardTransmuteEffect(&m_boardEnv, this, m_transmuteSource, m_transmuteVictim);
            if (!effect) break;
            m_transmuteEffect.Set(effect);
            m_boardEnv.AddActor(effect, false);
            break;
        }
        case kBossPower_Scratch:
            m_scratchCardHit = GetCell(m_bossTargetX, m_bossTargetY) != nullptr;
            m_bossPowerDuration = m_scratchCardHit ? kScratchWithCard : kScratchEmpty;
            m_scratchShakeTimer = 1.0f;
            m_gemFalling = m_gemLanding = false;
            break;
        case kBossPower_Lightning: m_bossPowerDuration = kLightningDuration; break;
        default: m_bossPowerDuration = 0.0f; break;
    }
}

void CardGameManager::CancelTransmutePower() {
    m_transmuteSource = m_transmuteVictim = nullptr;
    m_transmuteEffect.Set(nullptr);
    m_bossPowerDuration = 0.0f;
}

void CardGameManager::UpdateBossPower() {
    const f32 t = m_stateMachine.GetTimeInState();
    const f32 dt = m_frameTime;
    switch (m_bossAttack) {
        case kBossPower_Transmute: UpdateTransmutePower(); break;
        case kBossPower_Scratch: UpdateScratchPower(t, dt); break;
        case kBossPower_Lightning: UpdateLightningPower(t); break;
        default: break;
    }
}

void CardGameManager::UpdateTransmutePower() {
    if (m_stateMachine.PassedTime(kTransmutePlateClose) && m_bossPowerPlate) m_bossPowerPlate->SendAway();
    CardTransmuteEffect* effect = static_cast<CardTransmuteEffect*>(m_transmuteEffect.Get());
    if (effect && !effect->IsDestroyPending() && effect->GetState() == CardTransmuteEffect::kState_Done) {
        CardGameCard* victim = m_transmuteVictim;
        DebrisEffect::SpawnBurst(&m_boardEnv, victim->GetPosition() + kVictimBurstOffset);
        ReplaceCard(victim, m_transmuteSource->GetCardId(), m_currentPlayer);
        effect->Remove();
        m_transmuteEffect.Set(nullptr);
        m_transmuteSource = m_transmuteVictim = nullptr;
        m_bossPowerDuration = 0.0f;
        EndBossPower(true);
    }
}

// The claw scratches the target cell, smashing any card there, and the cell's gem falls through
// the pit it leaves to land on the drop cell. A scratch on an empty cell runs a second sooner.
void CardGameManager::UpdateScratchPower(f32 t, f32 dt) {
    const f32 c = m_scratchCardHit ? 0.0f : -1.0f;
    if (m_stateMachine.PassedTime(1.0f) && !m_scratchEffect) {
        m_scratchEffect =
            MakeAnim("cards/scratchVFX.anb", nullptr, CardCellToWorld(m_bossTargetX, m_bossTargetY, 6), kCardDepth);
        if (m_scratchEffect->HasSequence("idle")) m_scratchEffect->PlaySequence("idle", -1, 1.0f, true);
    }
    if (m_scratchShakeTimer > 0.0f) {
        m_scratchShakeTimer -= dt;
        if (m_scratchShakeTimer <= 0.0f) {
            Shake(4.0f, 0.1f);
            m_scratchShakeTimer = Uniform(0.2f, 0.4f);
            PlaySound(kSound_ScratchClaw);
            PlaySound(kSound_ScratchClawB);
        }
    }
    if (m_stateMachine.PassedTime(1.5f) && m_scratchCardHit) SmashScratchedCard();
    if (m_stateMachine.PassedTime(c + 3.0f)) {
        EndBossPower(false);
        if (m_bossPowerPlate) m_bossPowerPlate->SendAway();
    }
    GemSlot& gem = m_gems[m_bossGemIndex];
    if (m_stateMachine.PassedTime(c + 3.5f)) {
        if (m_scratchEffect) m_scratchEffect->SetVisible(false);
        PlacePit(m_bossTargetY, m_bossTargetX);
        if (gem.object && gem.object->HasSequence("tableGemFall"))
            gem.object->PlaySequence("tableGemFall", 1, 1.0f, true);
        m_gemFalling = true;
        m_scratchShakeTimer = 0.0f;
        PlaySound(kSound_GemFalls);
    }
    if (m_gemFalling) UpdateScratchGemFall(gem);
    if (m_gemLanding && t > c + 4.5f) LandScratchGem(gem, dt);
}

void CardGameManager::SmashScratchedCard() {
    CardGameCard* card = GetCell(m_bossTargetX, m_bossTargetY);
    if (card) {
        card->m_pScreen = &m_boardEnv;
        card->StartSmash();
        Explosion::SpawnCardGrid(&m_boardEnv, card->GetPosition(), 0.5f * kDestroyedCardBox, 0.5f * kDestroyedCardBox);
        const int32 owner = card->GetBlock().owner;
        if (owner >= 0 && owner < kSides) --m_cardsInPlay[owner];
        m_board[Cell(m_bossTargetX, m_bossTargetY)] = nullptr;
        ReturnCardToPile(card);
    }
}

// The gem sinks into the pit; once its fall has played it waits above the drop cell over a
// growing shadow.
void CardGameManager::UpdateScratchGemFall(GemSlot& gem) {
    tbAnimComponent* object = gem.object;
    const bool playing = object && object->IsPlaying("tableGemFall") && object->GetLoopsRemaining() != 0;
    if (playing) {
        object->GetRenderObject().m_drawDepth = std::min(10.0f, 5.0f + 5.0f * object->GetPlayTime());
    } else {
        m_gemFalling = false;
        const int32 g = m_bossGemIndex;
        if (object) {
            object->SetVisible(false);
            object->GetRenderObject().m_drawDepth = -5.0f;
            if (object->HasSequence("tableGem")) object->PlaySequence("tableGem", -1, 1.0f, true);
        }
        gem.x = m_gemPos[g].x = m_bossDropX;
        gem.y = m_gemPos[g].y = m_bossDropY;
        m_gemFallTo[g] = CardCellToWorld(m_bossDropX, m_bossDropY, 6);
        m_gemFallFrom[g] = m_gemFallTo[g] + kGemFallHeight;
        m_gemFallTween[g].Start(kTweenCurve_InCubic, kGemFallTime);
        const tbVector3 shadowAt = CardCellToWorld(m_bossDropX, m_bossDropY, 3) + tbVector3(0.0f, 0.0f, 0.3f);
        DeleteAnim(m_gemShadows[g]);
        tbAnimComponent* shadow =
            MakeAnim("effects/shadowCircle.anb", nullptr, shadowAt, GetCell(m_bossDropX, m_bossDropY) ? 8.0f : 10.0f);
        if (shadow->HasSequence("shadowGrow")) shadow->PlaySequence("shadowGrow", 1, 0.25f, true);
        m_gemShadows[g] = shadow;
        m_gemLanding = true;
    }
}

void CardGameManager::LandScratchGem(GemSlot& gem, f32 dt) {
    const int32 g = m_bossGemIndex;
    m_gemFallTween[g].Update(dt);
    const f32 v = m_gemFallTween[g].m_value;
    if (gem.object) {
        gem.object->SetVisible(true);
        gem.object->SetPosition(m_gemFallFrom[g] + (m_gemFallTo[g] - m_gemFallFrom[g]) * v);
        gem.object->GetRenderObject().m_drawDepth = 10.0f * v - 5.0f;
    }
    if (m_gemFallTween[g].IsDone()) {
        m_gemLanding = false;
        CardGameCard* card = GetCell(m_bossDropX, m_bossDropY);
        if (card && card->GetBlock().owner >= 0) {
            card->SetOnGem(true);
            tbAnimComponent* front = card->GetFrontLayer();
            if (front && front->HasSequence("getGemFanfare"))
                front->PlaySequence(card->IsFoil() ? "getGemFanfareFoil" : "getGemFanfare", 1, 1.0f, true);
        }
        DeleteAnim(m_gemShadows[g]);
        PlaySound(kSound_GemLands);
        Shake(6.0f, 0.2f);
        m_bossPowerDuration = 0.0f;
        if (gem.object) gem.object->GetRenderObject().m_drawDepth = 5.0f;
    }
}

void CardGameManager::UpdateLightningPower(f32 t) {
    if (m_stormTransform.GetPosition().x <= m_stormTo.x && m_bossPowerDuration == kLightningDuration) {
        if (m_coin && m_coin->HasSequence("coinHeadsZapped")) m_coin->PlaySequence("coinHeadsZapped", -1, 1.0f, true);
        Shake(6.0f, 2.0f);
        m_bossPowerDuration = t + 2.0f;
        PlaySound(kSound_ScratchAnnounceA);
        PlaySound(kSound_ScratchAnnounceB);
        PlaySound(kSound_Zap);
    }
    if (m_bossPowerDuration <= 0.0f || m_bossPowerDuration == kLightningDuration) return;
    if (m_stateMachine.PassedTime(m_bossPowerDuration - 1.7f)) PlaySound(kSound_ZapEnd);
    if (m_stateMachine.PassedTime(m_bossPowerDuration - 1.0f)) {
        PlaySound(kSound_ZapEndB);
        PlaySound(kSound_Zap);
    }
    if (t >= m_bossPowerDuration) {
        m_stormFrom = StormPoint(kStormLeft);
        m_stormTo = StormPoint(kStormRight);
        m_stormTween.Start(kTweenCurve_OutQuad, 1.0f);
        m_bossPowerDuration = 0.0f;
        EndBossPower(false);
        if (m_bossPowerPlate) m_bossPowerPlate->SendAway();
    }
}

void CardGameManager::UpdateBossStars(f32 dt) {
    if (m_bossAttack != kBossPower_Scratch) return;
    const auto place = [this](int32 i, f32 rowSpacing) {
        const tbVector3 at(kStarSpacing * f32(i % kStarColumns) + Uniform(-kStarJitter, kStarJitter) + kStarLeft,
                           rowSpacing * f32(i / kStarColumns) + Uniform(-kStarJitter, kStarJitter) + kStarBottom,
                           kStarDepth);
        m_stars[i]->SetPosition(at);
    };
    for (int32 i = 0; i < kTableStarSlots; ++i) {
        tbAnimComponent* star = m_stars[i];
        if (!star) continue;
        star->SetVisible(!(m_starRolls[i] >= 51 && m_starRolls[i] <= 54));
        m_starTimers[i] -= dt;
        if (m_starTimers[i] >= 0.0f) continue;
        const int32 old = m_starRolls[i];
        if (old >= 41 && old <= 49) place(i, kStarRespawnRowSpacing);
        star->SetSpeed(0.0f);
        m_starRolls[i] = int32(tbRandom::Next() % 100u);
        m_starTimers[i] = 2.0f + 8.0f * tbRandom::UnitF();
        const int32 roll = m_starRolls[i];
        if (roll >= 71 && roll <= 79) {
            star->GetRenderObject().m_drawDepth = Uniform(10.0f, 18.0f);
            place(i, kStarRespawnRowSpacing);
        }
        if (roll >= 31 && roll <= 49) {
            m_starTimers[i] = Uniform(1.0f, 3.0f);
            star->SetSpeed(Uniform(0.1f, 0.3f));
        }
    }
}

void CardGameManager::EndBossPower(bool deletePlate) {
    if (!m_bossPowerPlate) return;
    if (CardTransmuteEffect* effect = static_cast<CardTransmuteEffect*>(m_transmuteEffect.Get())) effect->Remove();
    m_transmuteEffect.Set(nullptr);
    SetBoardVisible(true);
    for (tbParticleEffectComponent*& effect : m_bossPowerEffects) {
        if (!effect) continue;
        effect->SetEmitting(false);
        RemoveComponent(effect);
        delete effect;
        effect = nullptr;
    }
    for (tbAnimComponent*& star : m_stars) DeleteAnim(star);
    if (deletePlate) DeletePowerPlate();
}

bool CardGameManager::IsBossPowerRunning() const {
    const int32 state = m_stateMachine.GetState();
    return state >= kMatchStateBossPowerIntro && state <= kMatchStateBossPowerEnd;
}

bool CardGameManager::IsCheatCardRunning() const {
    const int32 state = m_stateMachine.GetState();
    return state >= kMatchStateCheatCard && state <= kMatchStateTransmuteHand;
}

bool CardGameManager::IsPowerPlateShown() const {
    return m_bossPowerPlate && m_bossPowerPlate->GetState() == CardBossPowerPlate::kState_Shown;
}

bool CardGameManager::IsPowerPlateGone() const {
    return m_bossPowerPlate && m_bossPowerPlate->GetState() == CardBossPowerPlate::kState_Gone;
}

CardBossPowerPlate* CardGameManager::MakePowerPlate(int32 kind) {
    DeletePowerPlate();
    m_bossPowerPlate = new CardBossPowerPlate(kind);
    m_bossPowerPlate->m_boardEnv = &m_boardEnv;
    AddComponent(m_bossPowerPlate, true);
    return m_bossPowerPlate;
}

void CardGameManager::DeletePowerPlate() {
    if (!m_bossPowerPlate) return;
    RemoveComponent(m_bossPowerPlate);
    delete m_bossPowerPlate;
    m_bossPowerPlate = nullptr;
}

void CardGameManager::DeleteScratchPieces() {
    for (tbAnimComponent*& shadow : m_gemShadows) DeleteAnim(shadow);
    DeleteAnim(m_scratchEffect);
}

// ---- the storm -----------------------------------------------------------------------------------

void CardGameManager::ArmStorm() {
    if (!m_stormActive) return;
    m_stormTimer = kStormTurnTime;
    m_stormFrom = StormPoint(kStormRight);
    m_stormTo = StormPoint(kStormLeft);
    m_stormTween.Start(kTweenCurve_Linear, kStormTurnTime - 0.25f);
}

void CardGameManager::UpdateStorm() {
    if (!m_stormActive) return;
    const f32 dt = m_frameTime;
    const int32 state = m_stateMachine.GetState();
    const bool playerInput = state == kMatchStateChooseCell || state == kMatchStateChooseCard ||
                             state == kMatchStateInspect || state == kMatchStateTurnStart;
    // The player's clock runs in the input states of the player's turn, and during any power;
    // the cloud waiting over the board turns back only outside both, so that a power's cloud
    // reaches its strike point on either side's turn.
    if ((m_currentPlayer == 0 && playerInput) || IsBossPowerRunning()) {
        m_stormTimer -= dt;
    } else {
        const tbVector3 left = StormPoint(kStormLeft);
        if (m_stormTo.x == left.x && m_stormTo.y == left.y && m_stormTo.z == left.z) {
            m_stormFrom = m_stormTransform.GetPosition();
            m_stormTo = StormPoint(kStormRight);
            m_stormTween.Start(kTweenCurve_OutQuad, 0.5f);
        }
    }
    m_stormTween.Update(dt);
    const tbVector3 at = m_stormFrom + (m_stormTo - m_stormFrom) * m_stormTween.m_value;
    m_stormTransform.SetPosition(at);
    if (at.x > kStormSparkEdge) return;
    m_stormSparkTimer -= m_stateMachine.GetDeltaTime();
    if (m_stormSparkTimer > 0.0f) return;
    const int32 n = int32(tbRandom::Next() % 4u) + 9;
    for (int32 k = 0; k < n; ++k)
        DebrisEffect::SpawnCardWarningSpark(&m_boardEnv, tbVector3(at.x - 1.6f + 2.4f * f32(k), at.y, at.z - 5.0f));
    m_stormSparkTimer = f32(int32(tbRandom::Next() % 5u) + 20) / 60.0f;
}

void CardGameManager::SetStormIdle() { m_stormTimer = kStormIdleTimer; }
