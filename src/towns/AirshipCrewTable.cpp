#include "towns/AirshipCrewTable.h"

#include "framework/SaveData.h"
#include "framework/SaveManager.h"

namespace AirshipCrewTable {
namespace {

constexpr uint64 kHigh = 1ull << 32;

constexpr Row kRows[kRowCount] = {
    {kKind_Progress, 0, "NPCs/bardRuzezeZova.anb", -1, "mbard"},
    {kKind_Progress, 0, "NPCs/airshipHelmsman.anb", -1, "mhelmsman"},
    {kKind_Progress, 0, "NPCs/roosterGentZova.anb", -1, "mrooster"},
    {kKind_Hub, 0x2, "NPCs/doroDoduzuMom.anb", -1, "mmom"},
    {kKind_Progress, 0x80, "NPCs/zovaZVK.anb", -1, "mvuvavaruv"},
    {kKind_Progress, 0x400000, "NPCs/vevavuzuGuyZova.anb", -1, "macolyte"},
    {kKind_Progress, 0x8 * kHigh, "NPCs/hawfelActor.anb", -1, "mhawfel"},
    {kKind_Campaign, 0x1000, "enemies/hatRuzezeZova.anb", -1, "mhatknight"},
    {kKind_Progress, 0x400, "NPCs/pelmek.anb", -1, "mpelmek"},
    {kKind_Progress, 0x200, "NPCs/ghostDuelist.anb", -1, "mghost"},
    {kKind_Progress, 0x1000000, "NPCs/horsePersonZova.anb", -1, "mhorse"},
    {kKind_Progress, 0x2000000, "NPCs/shoresmanZova.anb", -1, "mshoreman"},
    {kKind_Progress, 0x10 * kHigh, "NPCs/robot.anb", 581, "mrobot"},
    {kKind_Progress, 0x100, "NPCs/hedgePupilZova.anb", -1, "mhedge"},
    {kKind_Progress, 0x800000, "NPCs/vevavuzuGuyAltZova.anb", -1, "mvevavuzu"},
    {kKind_Visitor, 0, "NPCs/painter.anb", -1, "mpainter"},
    {kKind_Visitor, 0, "NPCs/selmik.anb", -1, "mselmik"},
    {kKind_Visitor, 0, "NPCs/kinesk.anb", -1, "mkinesk"},
};

}  // namespace

const Row* GetRow(int32 n) { return n >= 0 && n < kRowCount ? &kRows[n] : nullptr; }

bool IsPresent(int32 n) {
    const Row* row = GetRow(n);
    if (!row) return false;
    if (row->mask == 0 || row->kind == kKind_Visitor) return true;
    const SaveData& slot = SaveManager::GetSaveSlot();
    switch (row->kind) {
        case kKind_Progress: return (slot.uProgressFlags & row->mask) == row->mask;
        case kKind_Hub: return (slot.uHubFlags & row->mask) != 0;
        // The campaign's own encounter word holds the king's campaign flags.
        case kKind_Campaign: return (slot.uMapEncounterFlags & row->mask) != 0;
        default: return false;
    }
}

}  // namespace AirshipCrewTable
