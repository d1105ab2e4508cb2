// The giant mirror's floor: the row of thirty blocks it builds, groups into segments, bobs,
// regroups at random once hurt, throws at the fighters and settles when it dies.
#include "fighters/GigaMirrorBoss.h"

#include <algorithm>
#include <new>

#include "anim/tbTween.h"
#include "core/tbAssert.h"
#include "fighters/GigaMirrorGround.h"
#include "framework/ObjectUtil.h"
#include "math/tbRandom.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kFloorSpacing = 1.6f;
const tbVector3 kFloorOffset(2.3f, 6.4f, 0.0f);
/// The starting segments: their sizes and levels, left to right.
constexpr int32 kStartSizes[9] = {3, 3, 3, 3, 6, 3, 3, 3, 3};
constexpr int32 kStartLevels[9] = {0, 1, 0, -1, 0, -1, 0, 1, 0};
constexpr int32 kStartRecordedLast = 3;
constexpr uint32 kBobCurveFirst = 18, kBobCurve = 6;
constexpr f32 kGigaBobRise = 1.2f;
constexpr f32 kLaunchSpacing = 0.8f;
constexpr int32 kFloorSoundA = 185, kFloorSoundB = 216;

int32 FloorDrawLength(bool low, bool easy) {
    int32 length = int32(tbRandom::Next() % 3u) + 3;
    if (low) length = int32(tbRandom::Next() % 2u) + 2;
    if (easy) length = int32(tbRandom::Next() % 3u) + 5;
    return length;
}

}  // namespace

GigaMirrorGround* GigaMirrorBoss::GetBlock(int32 index) const {
    return (index >= 0 && index < m_blockCount) ? static_cast<GigaMirrorGround*>(m_blocks[index].Get()) : nullptr;
}

int32 GigaMirrorBoss::GetSegmentLast(int32 segment) const {
    return (segment >= 0 && segment < kBlockCount) ? m_segmentLast[segment] : -1;
}

tbVector3 GigaMirrorBoss::GetSlotOffset(int32 slot) const {
    if (slot < 0 || slot >= kBlockCount) return tbVector3();
    const int32 segment = m_blockSegment[slot];
    return (segment >= 0 && segment < kBlockCount) ? m_bobOffset[segment] : tbVector3();
}

void GigaMirrorBoss::BuildGround() {
    tbEnv* env = GetEnv();
    if (!env) return;
    GigaMirrorGround::CreateFloorRow(env, GetPosition(), kFloorSpacing, kFloorOffset, m_retry);
    tbActor* found[kBlockCount + 1] = {};
    const uint32 count = env->FindActorsByType(kBlockCount + 1, found, GigaMirrorGround::kTypeKey);
    if (count != uint32(kBlockCount)) {
        tbLog("GigaMirrorBoss: the stage holds %u floor blocks, not %d; the boss uses the first it found\n", count,
              kBlockCount);
    }
    m_blockCount = 0;
    for (uint32 i = 0; i < count && m_blockCount < kBlockCount; ++i) m_blocks[m_blockCount++].Set(found[i]);
    // The walls come after the count: they share the blocks' type but are no part of the floor.
    GigaMirrorGround::CreateWalls(env, GetPosition(), m_retry);
    StartingLayout();
}

void GigaMirrorBoss::StartingLayout() {
    int32 segment = 0, position = 0;
    for (int32 b = 0; b < kBlockCount; ++b) {
        m_bobCurve[b] = kBobCurveFirst;
        m_bobLength[b] = tbRandom::UnitF() * 0.4f + 1.8f;
        m_bobTime[b] = 0.0f;
        m_bobOffset[b] = m_bobFrom[b] = tbVector3();
        m_bobTo[b] = tbVector3(0.0f, tbRandom::UnitF() * 2.0f - 1.0f, 0.0f);
        m_blockSegment[b] = segment;
        m_blockPosInSegment[b] = position;
        m_blockLevel[b] = kStartLevels[segment];
        if (++position >= kStartSizes[segment] && segment < 8) {
            ++segment;
            position = 0;
        }
    }
    m_segmentCount = 9;
    for (int32 s = 0; s < kBlockCount; ++s) m_segmentLast[s] = s <= 9 ? kStartRecordedLast : -1;
}

int32 GigaMirrorBoss::DrawFloorLayout(bool low, bool easy, int32 last[kBlockCount], int32 levels[kBlockCount]) {
    for (int32 i = 0; i < kBlockCount; ++i) {
        last[i] = -1;
        levels[i] = 0;
    }
    const int32 first = FloorDrawLength(low, easy);
    last[0] = first;
    int32 c = 0, s = 0;
    for (int32 i = 0; i < kBlockCount; ++i) {
        if (++c > first) {
            c = 0;
            if (++s < kBlockCount) last[s] = FloorDrawLength(low, easy);
        }
    }
    const int32 breaks = std::min(s, kBlockCount);
    levels[0] = levels[1] = -1;
    levels[2] = levels[3] = 1;
    if (low) levels[4] = -1;
    ObjectUtil::ShuffleArray(breaks, levels);
    const int32 forced = low ? 3 : 2;
    c = 0;
    s = 0;
    for (int32 i = 0; i < kBlockCount; ++i) {
        if (levels[s] == -1 && first != forced) last[s] = forced;
        if (++c > last[s]) {
            if (s + 1 >= kBlockCount) break;
            ++s;
            if (last[s] == -1) {
                last[s] = int32(tbRandom::Next() % 3u) + 3;
                levels[s] = 0;
            }
            c = 0;
        }
    }
    return s;
}

void GigaMirrorBoss::RebuildFloor() {
    m_baseFalling = true;
    PlaySound(kFloorSoundA);
    PlaySound(kFloorSoundB);
    if (m_firstRebuild) {
        m_firstRebuild = false;
        ShatterSoftBlocks(false);
        for (int32 b = 0; b < m_blockCount; ++b) {
            if (GigaMirrorGround* block = GetBlock(b)) block->RaiseTo(0.01f, m_blockLevel[b]);
        }
        return;
    }
    const int32 difficulty = BattleSettings::GetOptions().storyDifficulty;
    const bool easy = difficulty == BattleSettings::kStory_Easy;
    const bool low = m_combat.GetHealthFraction() <= 0.4f && !easy;
    int32 levels[kBlockCount], lengths[kBlockCount];
    m_segmentCount = DrawFloorLayout(low, easy, lengths, levels);
    for (int32 i = 0; i < kBlockCount; ++i) m_segmentLast[i] = i < m_segmentCount ? lengths[i] : -1;
    int32 s = 0, p = 0;
    for (int32 b = 0; b < kBlockCount; ++b) {
        const f32 g = m_bobTo[b].y > 0.0f ? -1.0f : 1.0f;
        m_bobCurve[b] = kBobCurveFirst;
        m_bobLength[b] = tbRandom::UnitF() * 0.4f + 1.8f;
        m_bobTime[b] = 0.0f;
        m_bobOffset[b] = m_bobFrom[b] = tbVector3();
        m_bobTo[b] = tbVector3(0.0f, g * (tbRandom::UnitF() * 0.75f + 0.25f), 0.0f);
        const int32 segment = std::min(s, kBlockCount - 1);
        m_blockLevel[b] = levels[segment];
        if (GigaMirrorGround* block = GetBlock(b)) block->RaiseTo(0.01f, levels[segment]);
        m_blockSegment[b] = segment;
        m_blockPosInSegment[b] = p;
        if (++p > lengths[segment]) {
            ++s;
            p = 0;
        }
    }
    Shake(10.0f, 0.3f);
    m_rebuildTimer = tbRandom::UnitF() * 7.0f + 8.0f;
    if (easy) m_rebuildTimer += 4.0f;
    if (difficulty == BattleSettings::kStory_Medium) m_rebuildTimer += 1.5f;
}

void GigaMirrorBoss::LaunchFloorBlocks() {
    int32 picks[kBlockCount];
    for (int32 i = 0; i < kBlockCount; ++i) {
        picks[i] =
            (i < m_segmentCount && m_segmentLast[i] > 0) ? int32(tbRandom::Next() % uint32(m_segmentLast[i])) : -1;
    }
    GigaMirrorGround* chosen[kBlockCount] = {};
    int32 order[kBlockCount];
    int32 count = 0;
    int32 segment = 0, position = 0;
    for (int32 b = 0; b < m_blockCount; ++b) {
        if (segment < m_segmentCount && position == picks[segment]) {
            GigaMirrorGround* block = GetBlock(b);
            if (block && block->ArmThrow()) {
                order[count] = count;
                chosen[count++] = block;
            }
        }
        if (++position > m_segmentLast[std::min(segment, kBlockCount - 1)]) {
            ++segment;
            position = 0;
        }
    }
    ObjectUtil::ShuffleArray(count, order);
    // The first of the list flies at once: a zero timer would never run out.
    for (int32 j = 0; j < count; ++j) chosen[order[j]]->SetThrowTimer(std::max(f32(j) * kLaunchSpacing, 0.001f));
}

void GigaMirrorBoss::RequestBlocks(int32 state, bool stopThrows) {
    for (int32 b = 0; b < m_blockCount; ++b) {
        GigaMirrorGround* block = GetBlock(b);
        if (!block) continue;
        if (stopThrows) block->SetThrowTimer(0.0f);
        if (block->GetState() != state) block->Request(state);
    }
}

void GigaMirrorBoss::UpdateFloor(f32 dt) {
    if (!m_monsterForm) return;
    for (int32 b = 0; b < kBlockCount; ++b) {
        if (m_bobTime[b] >= m_bobLength[b]) {
            m_bobFrom[b] = m_bobOffset[b];
            const f32 y = m_bobTo[b].y > 0.0f ? 0.0f : kGigaBobRise * (tbRandom::UnitF() * 0.75f + 0.25f);
            m_bobTo[b] = tbVector3(0.0f, y, 0.0f);
            m_bobCurve[b] = kBobCurve;
            m_bobLength[b] = tbRandom::UnitF() * 0.6f + 1.2f;
            m_bobTime[b] = 0.0f;
            continue;
        }
        m_bobTime[b] = std::min(m_bobTime[b] + dt, m_bobLength[b]);
        const f32 k = tbTween::EvaluateCurve(m_bobCurve[b], m_bobTime[b] / m_bobLength[b], 0.0f, 1.0f, 1.0f);
        m_bobOffset[b] = m_bobFrom[b] + (m_bobTo[b] - m_bobFrom[b]) * k;
    }
    if (m_rebuildTimer > 0.0f && !m_defeated) {
        m_rebuildTimer -= dt;
        if (m_rebuildTimer <= 0.0f) {
            m_rebuildTimer = 0.0f;
            RebuildFloor();
        }
    }
}
