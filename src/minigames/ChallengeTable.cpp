#include "minigames/ChallengeTable.h"

#include "framework/SaveData.h"

namespace {

constexpr ChallengeEntry kChallenges[] = {
    {156, "challenge_10", "challenge_10_desc", 0, 0, 9, 0, 0},
    {150, "challenge_04", "challenge_04_desc", 0, 0, 3, 0, 0},
    {151, "challenge_05", "challenge_05_desc", 0, 0, 4, 0, 0},
    {148, "challenge_02", "challenge_02_desc", 0, 0, 1, 0, 0},
    {147, "challenge_01", "challenge_01_desc", 0, 0, 0, 0, 0},
    {152, "challenge_06", "challenge_06_desc", 0, 0, 5, 0, 0},
    {165, "challenge_19", "challenge_19_desc", 0, 0, 18, 0, 0},
    {153, "challenge_07", "challenge_07_desc", 0, 0, 6, 0, 0},
    {164, "challenge_18", "challenge_18_desc", 0, 0, 17, 0, 0},
    {162, "challenge_16", "challenge_16_desc", 0, 0, 15, 0, 0},
    {197, "challenge_zovaGK", "challenge_zovaGK_desc", 0, 0, 20, -1, 0},
    {198, "challenge_devedidGK", "challenge_zovaGK_desc", 0, 0, 21, -1, 0},
    {199, "challenge_devoveGK", "challenge_zovaGK_desc", 0, 0, 22, -1, 0},
    {200, "challenge_rirozudoGK", "challenge_zovaGK_desc", 0, 0, 23, -1, 0},
    {201, "challenge_sunfelGK", "challenge_sunfelGK_desc", 0, 0, 24, -1, 0},
    {202, "challenge_pumbisGK", "challenge_zovaGK_desc", 0, 0, 25, -1, 0},
    {203, "challenge_wamselGK", "challenge_wamselGK_desc", 0, 0, 26, -1, 0},
    {204, "challenge_kelbunGK", "challenge_zovaGK_desc", 0, 0, 27, -1, 0},
    {205, "challenge_doderUvedirGK", "challenge_zovaGK_desc", 0, 0, 28, -1, 0},
    {208, "challenge_ririrGK", "challenge_zovaGK_desc", 0, 0, 30, -1, 0},
    {209, "challenge_radarGK", "challenge_zovaGK_desc", 0, 0, 31, -1, 0},
    {211, "challenge_hatGK", "challenge_zovaGK_desc", 0, 0, 33, -1, 0},
    {210, "challenge_boltGK", "challenge_boltGK_desc", 0, 0, 32, -1, 0},
    {212, "challenge_ghostGK", "challenge_zovaGK_desc", 0, 0, 34, -1, 0},
    {206, "challenge_hesmalinGK", "challenge_zovaGK_desc", 0, 0, 29, -1, 0},
    {207, "challenge_tulkunGK", "challenge_zovaGK_desc", 0, 0, 39, -1, 0},
    {213, "challenge_quibbGK", "challenge_zovaGK_desc", 0, 0, 35, -1, 0},
    {214, "challenge_vurlGK", "challenge_zovaGK_desc", 0, 0, 36, -1, 0},
    {215, "challenge_grobbleGK", "challenge_grobbleGK_desc", 0, 0, 37, -1, 0},
    {167, "challenge_21", "challenge_21_desc", 1, 1, 0, 0, 0},
    {172, "challenge_26", "challenge_26_desc", 1, 1, 5, 0, 0},
    {169, "challenge_23", "challenge_23_desc", 1, 1, 2, 0, 0},
    {174, "challenge_28", "challenge_28_desc", 1, 1, 7, 0, 0},
    {173, "challenge_27", "challenge_27_desc", 1, 1, 6, 0, 0},
    {175, "challenge_29", "challenge_29_desc", 1, 1, 8, 0, 0},
    {168, "challenge_22", "challenge_22_desc", 1, 1, 1, 0, 0},
    {171, "challenge_25", "challenge_25_desc", 1, 1, 4, 0, 0},
    {176, "challenge_30", "challenge_30_desc", 1, 1, 9, 0, 0},
    {170, "challenge_24", "challenge_24_desc", 1, 1, 3, 0, 0},
    {217, "challenge_zovaGK", "challenge_zovaGK_desc", 1, 1, 10, -1, 0},
    {218, "challenge_devedidGK", "challenge_zovaGK_desc", 1, 1, 11, -1, 0},
    {219, "challenge_gorvinDVK", "challenge_zovaGK_desc", 1, 1, 12, -1, 0},
    {220, "challenge_rirozudoGK", "challenge_zovaGK_desc", 1, 1, 13, -1, 0},
    {221, "challenge_sunfelGK", "challenge_zovaGK_desc", 1, 1, 14, -1, 0},
    {222, "challenge_pumbisGK", "challenge_zovaGK_desc", 1, 1, 15, -1, 0},
    {223, "challenge_wamselGK", "challenge_zovaGK_desc", 1, 1, 16, -1, 0},
    {224, "challenge_kelbunGK", "challenge_zovaGK_desc", 1, 1, 17, -1, 0},
    {225, "challenge_doderUvedirGK", "challenge_zovaGK_desc", 1, 1, 18, -1, 0},
    {229, "challenge_ririrGK", "challenge_zovaGK_desc", 1, 1, 20, -1, 0},
    {230, "challenge_radarGK", "challenge_zovaGK_desc", 1, 1, 21, -1, 0},
    {232, "challenge_hatGK", "challenge_zovaGK_desc", 1, 1, 23, -1, 0},
    {231, "challenge_boltGK", "challenge_zovaGK_desc", 1, 1, 22, -1, 0},
    {226, "challenge_hesmalinGK", "challenge_zovaGK_desc", 1, 1, 19, -1, 0},
    {227, "challenge_devoveDVK", "challenge_zovaGK_desc", 1, 1, 24, -1, 0},
    {228, "challenge_tulkunDVK", "challenge_zovaGK_desc", 1, 1, 25, -1, 0},
    {180, "challenge_34", "challenge_34_desc", 2, 2, 3, 0, 0},
    {178, "challenge_32", "challenge_32_desc", 2, 2, 1, 0, 0},
    {177, "challenge_31", "challenge_31_desc", 2, 2, 0, 0, 0},
    {182, "challenge_36", "challenge_36_desc", 2, 2, 5, 0, 0},
    {184, "challenge_38", "challenge_38_desc", 2, 2, 7, 0, 0},
    {179, "challenge_33", "challenge_33_desc", 2, 2, 2, 0, 0},
    {181, "challenge_35", "challenge_35_desc", 2, 2, 4, 0, 0},
    {183, "challenge_37", "challenge_37_desc", 2, 2, 6, 0, 0},
    {185, "challenge_39", "challenge_39_desc", 2, 2, 8, 0, 0},
    {186, "challenge_40", "challenge_40_desc", 2, 2, 9, 0, 0},
    {233, "challenge_zovaGK", "challenge_zovaDDVK_desc", 2, 2, 10, -1, 0},
    {234, "challenge_boltGK", "challenge_boltDDVK_desc", 2, 2, 11, -1, 0},
    {235, "challenge_devoveGK", "challenge_zovaGK_desc", 2, 2, 12, -1, 0},
    {236, "challenge_rirozudoGK", "challenge_zovaGK_desc", 2, 2, 13, -1, 0},
    {237, "challenge_sunfelGK", "challenge_zovaGK_desc", 2, 2, 14, -1, 0},
    {238, "challenge_pumbisGK", "challenge_zovaGK_desc", 2, 2, 15, -1, 0},
    {239, "challenge_wamselGK", "challenge_zovaGK_desc", 2, 2, 16, -1, 0},
    {240, "challenge_kelbunGK", "challenge_kelbunDDVK_desc", 2, 2, 17, -1, 0},
    {244, "challenge_ririrGK", "challenge_ririrDDVK_desc", 2, 2, 19, -1, 0},
    {245, "challenge_dizadiDDVK", "challenge_zovaGK_desc", 2, 2, 22, -1, 0},
    {241, "challenge_doderUvedirGK", "challenge_doderUvedirDDVK_desc", 2, 2, 18, -1, 0},
    {242, "challenge_hesmalinGK", "challenge_zovaDDVK_desc", 2, 2, 20, -1, 0},
    {243, "challenge_giga1PK", "challenge_zovaGK_desc", 2, 2, 21, -1, 0},
    {190, "challenge_44", "challenge_44_desc", 3, 3, 3, 0, 0},
    {188, "challenge_42", "challenge_42_desc", 3, 3, 1, 0, 0},
    {189, "challenge_43", "challenge_43_desc", 3, 3, 2, 0, 0},
    {191, "challenge_45", "challenge_45_desc", 3, 3, 4, 0, 0},
    {187, "challenge_41", "challenge_41_desc", 3, 3, 0, 0, 0},
    {192, "challenge_46", "challenge_46_desc", 3, 3, 5, 0, 0},
    {193, "challenge_47", "challenge_47_desc", 3, 3, 6, 0, 0},
    {194, "challenge_48", "challenge_48_desc", 3, 3, 7, 0, 0},
    {195, "challenge_49", "challenge_49_desc", 3, 3, 8, 0, 0},
    {196, "challenge_50", "challenge_50_desc", 3, 3, 9, 0, 0},
    {254, "challenge_radarGK", "challenge_zovaGK_desc", 3, 3, 19, -1, 0},
    {252, "challenge_boltGK", "challenge_boltZVK_desc", 3, 3, 18, -1, 0},
    {253, "challenge_ghostGK", "challenge_zovaGK_desc", 3, 3, 27, -1, 0},
    {257, "challenge_vuvavaruvZVK", "challenge_rirozudoZVK_desc", 3, 3, 20, -1, 0},
    {246, "challenge_devoveGK", "challenge_devoveZVK_desc", 3, 3, 12, -1, 0},
    {247, "challenge_rirozudoGK", "challenge_rirozudoZVK_desc", 3, 3, 13, -1, 0},
    {248, "challenge_sunfelGK", "challenge_sunfelZVK_desc", 3, 3, 14, -1, 0},
    {258, "challenge_vevavuzuZVK", "challenge_zovaGK_desc", 3, 3, 21, -1, 0},
    {249, "challenge_pumbisGK", "challenge_zovaGK_desc", 3, 3, 15, -1, 0},
    {250, "challenge_wamselGK", "challenge_zovaGK_desc", 3, 3, 16, -1, 0},
    {251, "challenge_kelbunGK", "challenge_zovaGK_desc", 3, 3, 17, -1, 0},
    {255, "challenge_hatGK", "challenge_zovaGK_desc", 3, 3, 26, -1, 0},
    {256, "challenge_devedidGK", "challenge_zovaGK_desc", 3, 3, 11, -1, 0},
    {259, "challenge_hawfelZVK", "challenge_doderUvedirDDVK_desc", 3, 3, 22, -1, 0},
    {260, "challenge_hesmalinGK", "challenge_zovaGK_desc", 3, 3, 23, -1, 0},
    {261, "challenge_gigaZVK", "challenge_zovaGK_desc", 3, 3, 24, -1, 0},
    {262, "challenge_cardiaZVK", "challenge_zovaDDVK_desc", 3, 3, 25, -1, 0},
};
static_assert(TB_ARRAY_SIZE(kChallenges) == ChallengeTable::kCount, "the challenge table has 105 rows");

}  // namespace

int32 ChallengeTable::GetCount() { return kCount; }

const ChallengeEntry* ChallengeTable::GetEntry(int32 index) {
    return index >= 0 && index < kCount ? &kChallenges[index] : nullptr;
}

int32 ChallengeTable::FindIndexByState(int32 state) {
    int32 found = -1;
    for (int32 i = 0; i < kCount; ++i) {
        if (kChallenges[i].state == state) found = i;
    }
    return found;
}

const ChallengeEntry* ChallengeTable::FindByState(int32 state) { return GetEntry(FindIndexByState(state)); }

bool ChallengeTable::AllClearedForHero(int32 heroType) {
    // Rows of this kind count towards no hero's medal; the table has none.
    constexpr int32 kExcludedKind = 4;
    for (const ChallengeEntry& entry : kChallenges) {
        if (entry.heroType != heroType || entry.campaign == kExcludedKind) continue;
        if (!SaveData::IsChallengeCleared(entry.campaign, entry.clearBit)) return false;
    }
    return true;
}
