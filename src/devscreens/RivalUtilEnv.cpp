#include "devscreens/RivalUtilEnv.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "core/tbAssert.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"

namespace {

constexpr const char* kRivalUtilEnvFont = "fonts/04b_03_10.fnt";
constexpr uint32 kKindColours[] = {0xffff0000u, 0xffffff00u, 0xffff00ffu};
constexpr uint32 kFarPosition = 0xff00ffffu;
constexpr uint32 kBonusColour = 0xff00ff00u;
constexpr f32 kColumnX[] = {-18.0f, -12.0f, -4.0f, 0.0f};

uint32 KindColour(int32 kind) { return (kind >= 0 && kind < 3) ? kKindColours[kind] : kWhite; }

tbTextComponent* MakeText(const tbVector3& position) {
    tbTextComponent* text = new tbTextComponent();
    text->Init(tbTextDef(&passHud, kRivalUtilEnvFont).Colour(kWhite).Align(tbRenderObjectFont::kAlign_Left));
    text->SetPosition(position);
    return text;
}

}  // namespace

RivalUtilEnv::RivalUtilEnv() {
    int32 count = 0;
    const BattleSettings::RivalRecord* table = BattleSettings::GetRivalTable(&count);
    Build(table, count);
}

RivalUtilEnv::RivalUtilEnv(const BattleSettings::RivalRecord* table, int32 count) { Build(table, count); }

RivalUtilEnv::~RivalUtilEnv() {
    m_records.clear();
    m_records.shrink_to_fit();
    m_combinations = 0;
    m_started = 0;
}

void RivalUtilEnv::Build(const BattleSettings::RivalRecord* table, int32 count) {
    tbRenderPass::SetScreenClearColor(0xFF000000u);
    m_slotCount = table ? std::clamp(count, 0, kMaxSlots) : 0;
    if (table && count > kMaxSlots) tbLog("Rival table: %d rows, the first %d are used\n", count, kMaxSlots);
    for (int32& slot : m_slotOfFighter) slot = -1;
    for (int32 k = 0; k < m_slotCount; ++k) {
        m_table[k] = table[k];
        const int32 fighter = m_table[k].fighter;
        if (fighter >= 0 && fighter < kFighterCount) {
            if (m_slotOfFighter[fighter] >= 0) m_consistent = false;
            m_slotOfFighter[fighter] = k;
        } else {
            m_consistent = false;
        }
    }

    const uint32 start = SDL_GetTicks();
    m_combinations = m_slotCount > 0 ? 1 : 0;
    for (int32 k = 0; k < m_slotCount; ++k) {
        uint64 candidates = 0;
        for (int32 c : m_table[k].candidates)
            if (c != BattleSettings::kNoCandidate) ++candidates;
        m_combinations *= candidates;
    }
    if (m_slotCount > 0) {
        Record work = {};
        Enumerate(0, work, 0u);
    }
    for (Record& record : m_records) Score(record);
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const Record& a, const Record& b) { return a.total > b.total; });
    tbLog("Combo Time %f: %llu\n", double(SDL_GetTicks() - start) / 1000.0, (unsigned long long)m_combinations);

    for (int32 i = 0; i < m_slotCount; ++i)
        for (int32 column = 0; column < 4; ++column) {
            tbTextComponent* text = MakeText(tbVector3(kColumnX[column], 9.0f - f32(i), 0.0f));
            m_rows.push_back(text);
            AddComponent(text, true);
        }
    // It sits at the screen's lower edge, so it grows upwards from there.
    m_summary = MakeText(tbVector3(-20.0f, -12.0f, 0.0f));
    m_summary->SetAlignFlags(tbRenderObjectFont::kAlign_Left | tbRenderObjectFont::kAlign_Bottom |
                             tbRenderObjectFont::kAlign_IgnoreBox);
    AddComponent(m_summary, true);
    Show();
}

void RivalUtilEnv::Enumerate(int32 depth, Record& work, uint32 usedMask) {
    if (m_capped) return;
    if (depth == m_slotCount) {
        if (int64(m_records.size()) + 1 >= kMaxPerms) {
            // A table this open would only fill the buffer; what was found so far is shown.
            tbLog("Rival combinations: stopped at %lld records\n", (long long)kMaxPerms - 1);
            m_capped = true;
            return;
        }
        work.complete = 1;
        m_records.push_back(work);
        return;
    }
    const BattleSettings::RivalRecord& slot = m_table[depth];
    for (int32 i = 0; i < kFighterCount && !m_capped; ++i) {
        if (usedMask & (1u << i)) continue;
        for (int32 j = 0; j < BattleSettings::kRivalCandidates && !m_capped; ++j) {
            if (slot.candidates[j] != i) continue;
            if (int64(++m_started) >= kMaxPerms) {
                tbLog("Rival combinations: stopped after %llu partial records\n", (unsigned long long)m_started);
                m_capped = true;
                return;
            }
            work.fighter[depth] = i;
            work.position[depth] = j;
            Enumerate(depth + 1, work, usedMask | (1u << i));
        }
    }
}

void RivalUtilEnv::Score(Record& record) const {
    record.total = 0;
    for (int32 k = 0; k < m_slotCount; ++k) {
        int32 score = 8 - 2 * record.position[k];
        record.bonus[k] = 0;
        const int32 fighter = record.fighter[k];
        const int32 rival = (fighter >= 0 && fighter < kFighterCount) ? m_slotOfFighter[fighter] : -1;
        if (rival >= 0 && m_table[k].bonus + 1 == m_table[rival].bonus) {
            score += kBonusScore;
            record.bonus[k] = 1;
        }
        record.score[k] = score;
        record.total += score;
    }
}

void RivalUtilEnv::SetFighterName(tbTextComponent* text, int32 fighter) {
    // The fighters go by their speakers' names; an entry without one shows its number.
    if (const char* name = BattleSettings::GetCharacterName(fighter)) {
        text->SetText(name);
    } else {
        text->SetTextF("Fighter %i", fighter);
    }
}

void RivalUtilEnv::Show() {
    const bool any = !m_records.empty();
    const Record* record = any ? &m_records[size_t(m_current)] : nullptr;
    for (int32 i = 0; i < m_slotCount; ++i) {
        tbTextComponent** row = &m_rows[size_t(i * 4)];
        SetFighterName(row[0], m_table[i].fighter);
        row[0]->SetColor(KindColour(m_table[i].kind));
        if (!record) {
            for (int32 c = 1; c < 4; ++c) row[c]->SetText("");
            continue;
        }
        const int32 chosen = record->fighter[i];
        const int32 rival = m_slotOfFighter[chosen];
        SetFighterName(row[1], chosen);
        row[1]->SetColor(KindColour(rival >= 0 ? m_table[rival].kind : -1));
        row[2]->SetTextF("%i", record->position[i] + 1);
        row[2]->SetColor(record->position[i] >= 3 ? kFarPosition : kWhite);
        row[3]->SetTextF("%u", uint32(record->score[i]));
        row[3]->SetColor(record->bonus[i] ? kBonusColour : kWhite);
    }
    m_summary->SetTextF("Score %u\nView Combos %u / %llu (valid %i - %llu Total)\n",
                        record ? uint32(record->total) : 0u, any ? uint32(m_current + 1) : 0u,
                        (unsigned long long)m_records.size(), m_consistent ? 1 : 0, (unsigned long long)m_combinations);
}

void RivalUtilEnv::Step(int32 delta) {
    const int32 count = int32(m_records.size());
    if (count == 0) return;
    m_current = ((m_current + delta) % count + count) % count;
    Show();
}

void RivalUtilEnv::Update(float dt) {
    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (pad) {
        if (pad->ActionPressed("left") != 0.0f)
            Step(-1);
        else if (pad->ActionPressed("right") != 0.0f)
            Step(1);
    }
    tbEnv::Update(dt);
}
