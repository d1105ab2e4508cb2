// The note of the binding prompt: one icon for every hero of the edition that keeps the
// standard sub-weapon input, hidden until shown.
#include <gtest/gtest.h>

#include <vector>

#include "MenuTestScope.h"
#include "data/tbStringTable.h"
#include "framework/SaveRecord.h"
#include "menus/RelicInputNote.h"

namespace RelicInputNoteTests {

TEST(RelicInputNoteTest, IconsForTheHeroesOnTheStandardInput) {
    MenuTestScope scope;
    ASSERT_TRUE(scope.Ok()) << scope.Error();
    tbStringTable strings;
    const struct {
        uint32 alternative;
        std::vector<int32> heroes;
    } cases[] = {{0x0, {0, 1, 2, 3}}, {0x5, {1, 3}}, {0xF, {}}};
    for (const auto& c : cases) {
        g_saveRecord.uRelicInputType = c.alternative;
        RelicInputNote note(tbVector3(-8.8f, -3.8f, 0.0f), &strings);
        EXPECT_FALSE(note.IsShown());
        std::vector<int32> heroes;
        for (int32 i = 0; i < note.GetIconCount(); ++i) heroes.push_back(note.GetIconHero(i));
        EXPECT_EQ(heroes, c.heroes) << c.alternative;
        note.SetShown(true);
        EXPECT_TRUE(note.IsShown());
    }
    g_saveRecord.uRelicInputType = 0;
}

}  // namespace RelicInputNoteTests
