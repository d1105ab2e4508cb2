#include "npc/NPCPasserbyCreator.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "data/tbStringTableFormat.h"
#include "framework/PaletteManager.h"
#include "math/tbRandom.h"
#include "npc/NPCPasserby.h"
#include "npc/NPCPasserbyRect.h"
#include "world/tbEnv.h"

NPCPasserbyCreator* NPCPasserbyCreator::s_singleton = nullptr;

namespace {

const char* PasserbyCreatorCell(const tbStringTableFormat* table, int32 row, int32 column) {
    if (column < 0) return nullptr;
    const char* text = table->GetString(row, column);
    return text && text[0] && !tbStringTableFormat::IsErrorString(text) ? text : nullptr;
}

}  // namespace

NPCPasserbyCreator* NPCPasserbyCreator::Get() {
    if (!s_singleton) {
        s_singleton = new NPCPasserbyCreator();
        s_singleton->Load(kTablePath);
    }
    return s_singleton;
}

void NPCPasserbyCreator::Destroy() {
    delete s_singleton;
    s_singleton = nullptr;
}

NPCPasserbyCreator::NPCPasserbyCreator() { TB_ASSERT(s_singleton == nullptr, "s_singleton == NULL"); }

NPCPasserbyCreator::~NPCPasserbyCreator() {
    delete[] m_rows;
    m_table.Release();
    if (s_singleton == this) s_singleton = nullptr;
}

void NPCPasserbyCreator::Load(const char* path) {
    if (m_loaded) return;
    m_table.Load(path, 0);
    const tbStringTableFormat* table = m_table.GetFormat();
    if (!m_table.IsLoaded() || !table) {
        tbLog("NPCPasserbyCreator: the table \"%s\" did not load; no passers-by walk\n", path);
        m_loaded = true;
        return;
    }
    const int32 idColumn = table->FindColumn("ID");
    const int32 speakerColumn = table->FindColumn("Speaker");
    const int32 textColumn = table->FindColumn("Text");
    const int32 speedColumn = table->FindColumn("Speed");
    const int32 animSpeedColumn = table->FindColumn("AnimSpeed");
    const int32 baseColumn = table->FindColumn("PaletteBase");
    const int32 paletteColumn = table->FindColumn("Palette");
    m_rowCount = int32(table->GetRowCount());
    m_rows = m_rowCount > 0 ? new (std::nothrow) PasserbyRow[size_t(m_rowCount)] : nullptr;
    if (!m_rows) m_rowCount = 0;
    PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
    const uint32 fishHead = tbHash::HashString(kFishHeadSpeaker);
    for (int32 i = 1; i < m_rowCount; ++i) {
        PasserbyRow& row = m_rows[i];
        row.id = PasserbyCreatorCell(table, i, idColumn);
        if (const char* speaker = PasserbyCreatorCell(table, i, speakerColumn))
            row.speakerKey = tbHash::HashString(speaker);
        row.textKey = PasserbyCreatorCell(table, i, textColumn);
        const char* speed = PasserbyCreatorCell(table, i, speedColumn);
        row.speed = speed ? f32(std::atof(speed)) : 0.0f;
        const char* animSpeed = PasserbyCreatorCell(table, i, animSpeedColumn);
        row.animSpeed = animSpeed ? f32(std::atof(animSpeed)) : 0.0f;
        if (palettes) {
            if (const char* base = PasserbyCreatorCell(table, i, baseColumn))
                row.basePalette = palettes->GetPaletteByName(base);
            if (const char* palette = PasserbyCreatorCell(table, i, paletteColumn)) {
                row.palette = palettes->GetPaletteByName(palette);
                row.paletteIndex = palettes->FindPalette(palette);
            }
        }
        if (row.speakerKey == fishHead) m_fishHeadRow = i;
    }
    m_loaded = true;
}

int32 NPCPasserbyCreator::FindRow(const char* id) const {
    if (!id) return -1;
    for (int32 i = 1; i < m_rowCount; ++i) {
        if (m_rows[i].id && std::strcmp(m_rows[i].id, id) == 0) return i;
    }
    return -1;
}

int32 NPCPasserbyCreator::FindRowRange(const char* id, int32* first, int32* end) const {
    const int32 start = FindRow(id);
    *first = start;
    *end = start;
    if (start < 0) return 0;
    const char group = m_rows[start].id[0];
    int32 after = start + 1;
    while (after < m_rowCount && m_rows[after].id && m_rows[after].id[0] == group) ++after;
    *end = after;
    return after - start;
}

const PasserbyRow* NPCPasserbyCreator::GetRow(int32 index) const {
    return index >= 1 && index < m_rowCount ? &m_rows[index] : nullptr;
}

NPCPasserby* NPCPasserbyCreator::Spawn(int32 row, NPCPasserbyRect* rect, bool fromLeft, bool randomX, uint32 flags,
                                       f32 minFraction, f32 maxFraction) {
    const PasserbyRow* data = GetRow(row);
    if (!data || !rect) return nullptr;
    tbVector3 left, right;
    rect->GetLeftEdge(left, true);
    rect->GetRightEdge(right, true);
    tbVector3 at = fromLeft ? left : right;
    if (randomX) {
        const f32 width = right.x - left.x;
        at.x = left.x + width * minFraction + tbRandom::Unit() * (maxFraction - minFraction) * width;
        at.y = left.y;
    }
    const tbVector3 scale(fromLeft ? 1.0f : -1.0f, 1.0f, 1.0f);
    NPCPasserby* passerby = new NPCPasserby(rect->GetEnv(), nullptr, at, scale, data, rect);
    if (flags & kFlag_AvoidPlayer) passerby->SetPasserbyState(NPCPasserby::kState_Avoid);
    if (flags & kFlag_BlastAway) passerby->EnableBlastAway();
    if (flags & kFlag_ForcePalette) passerby->SetSpeakerOverride(data->speakerKey, flags);
    rect->GetEnv()->AddActor(passerby);
    return passerby;
}
