#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "npc/PasserbyRow.h"

class NPCPasserby;
class NPCPasserbyRect;

/// Reads the passers-by's table once and makes passers-by from its rows. Made on first use by a
/// passer-by or a spawn rectangle; the gameplay screen's end destroys it with the table.
class NPCPasserbyCreator {
public:
    static constexpr const char* kTablePath = "dialogue/passerby.stb";
    /// The speaker of the row a rectangle keeps for its late burst.
    static constexpr const char* kFishHeadSpeaker = "NPC_fishHead";

    /// Spawn flags, as the rectangles hand them on.
    enum Flags : uint32 {
        kFlag_AvoidPlayer = 0x1,
        kFlag_BlastAway = 0x2,
        kFlag_ForcePalette = 0x4,
    };

    static NPCPasserbyCreator* GetInstance() { return s_singleton; }
    /// The creator, made (and its table read) when there is none.
    static NPCPasserbyCreator* Get();
    /// Frees the rows and the table; the next use makes a new creator.
    static void Destroy();

    NPCPasserbyCreator();
    ~NPCPasserbyCreator();
    NPCPasserbyCreator(const NPCPasserbyCreator&) = delete;
    NPCPasserbyCreator& operator=(const NPCPasserbyCreator&) = delete;

    /// Reads the table's rows; row 0 (the header) stays empty. A second call reads nothing.
    void Load(const char* path);
    bool IsLoaded() const { return m_loaded; }

    /// The row whose ID is `id`, -1 when there is none.
    int32 FindRow(const char* id) const;
    /// The group that starts at `id`: its first row and the row after its last. Returns the
    /// number of rows (0, with both -1, when `id` names no row).
    int32 FindRowRange(const char* id, int32* first, int32* end) const;
    const PasserbyRow* GetRow(int32 index) const;
    int32 GetRowCount() const { return m_rowCount; }
    /// The row of the fish-head speaker, -1 when the table has none.
    int32 GetFishHeadRow() const { return m_fishHeadRow; }

    /// A passer-by of `row` entering `rect` at its outer left or right edge, or (with `randomX`)
    /// at a random place between the fractions `minFraction` and `maxFraction` of the outer
    /// width, standing on its bottom; added to the rectangle's screen.
    NPCPasserby* Spawn(int32 row, NPCPasserbyRect* rect, bool fromLeft, bool randomX, uint32 flags, f32 minFraction,
                       f32 maxFraction);

private:
    static NPCPasserbyCreator* s_singleton;

    tbStringTable m_table;
    PasserbyRow* m_rows = nullptr;
    int32 m_rowCount = 0;
    int32 m_fishHeadRow = -1;
    bool m_loaded = false;
};
