#include "tbSampleCardBosses.h"

#include <initializer_list>

#include "tbAnbBundleWriter.h"
#include "tbCardDataWriter.h"
#include "tbSampleGigaCardia.h"
#include "tbSampleRivalKnight.h"
#include "cards/CardDataFormat.h"

namespace {

using Writer = tbAnbBundleWriter;

constexpr int32 kBossCardGroup = 6;

/// A bundle whose every sequence shows two plain frames of one colour.
std::vector<uint8> PlainBundle(std::initializer_list<const char*> sequences, int32 w, int32 h, uint32 colour) {
    Writer writer;
    for (const char* name : sequences) {
        const int32 s = writer.AddSequence(name);
        writer.AddSequenceFrame(s, writer.AddFrame(Writer::SolidPicture(w, h, colour), -w * 0.5f, -h * 0.5f), 0.1f);
        writer.AddSequenceFrame(
            s, writer.AddFrame(Writer::SolidPicture(w, h, colour ^ 0x00202020u), -w * 0.5f, -h * 0.5f), 0.1f);
    }
    return writer.Build();
}

struct BossBattleRow {
    const char* name;
    int32 table;
    int32 music;
    int32 firstSide;
};
constexpr BossBattleRow kBossBattles[] = {
    {"fenmok", 1, 2, 1}, {"vudi", 2, 3, 0}, {"dogs", 3, 4, 1}, {"zavodo", 0, 5, 0}, {"cardia2", 4, 6, 1},
};

}  // namespace

namespace tbSampleCardBosses {

void AddCards(tbCardDataWriter& w) {
    tbCardDataWriter::Card bumkel;
    bumkel.name = "bumkel";
    bumkel.portraitBundle = "cards/portraits.anb";
    bumkel.faceSequence = "bumkel";
    bumkel.nameTextKey = "card_bumkel_name";
    bumkel.value = 1;
    // The bosses' cards belong to no pack group of the sample.
    bumkel.group = kBossCardGroup;
    bumkel.hintKind = 1;
    bumkel.arrows[kCardArrow_Normal][0] = 1;
    w.AddCard(bumkel);
    tbCardDataWriter::Card boss;
    boss.name = "doderUvedir";
    boss.portraitBundle = "cards/portraits.anb";
    boss.faceSequence = "doderUvedir";
    boss.nameTextKey = "card_doderUvedir_name";
    boss.value = 45;
    boss.group = kBossCardGroup;
    boss.tier = 3;
    boss.hintKind = 4;
    boss.arrows[kCardArrow_Normal][0] = 2;
    boss.arrows[kCardArrow_Normal][1] = 2;
    boss.arrows[kCardArrow_Normal][3] = 2;
    w.AddCard(boss);
}

void AddBattles(tbCardDataWriter& w) {
    for (const BossBattleRow& row : kBossBattles) {
        tbCardDataWriter::Battle b;
        b.name = row.name;
        b.speaker = "NPC_cardPlayer";
        b.afterMatchDialogues[0] = "NPC_card_won";
        b.afterMatchDialogues[1] = "NPC_card_lost";
        b.afterMatchDialogues[2] = "NPC_card_draw";
        b.record.board = 1;
        b.record.music = row.music;
        b.record.table = row.table;
        b.record.firstSide = row.firstSide;
        b.record.opponentDeck = 3;
        b.record.opponentProfile = 1;
        // Three gems, so that the scratch always has one to take and cells to drop it on.
        b.record.gemCount = 3;
        b.record.m_gemStartPos[0] = 1 + kCardBoardSize * 1;
        b.record.m_gemStartPos[1] = 3 + kCardBoardSize * 3;
        b.record.m_gemStartPos[2] = 2 + kCardBoardSize * 2;
        b.record.coinBit = 255;
        b.record.winMoney = 200;
        b.record.winExchange = 1;
        b.record.lossExchange = 1;
        w.AddBattle(b);
    }
}

std::vector<std::pair<std::string, std::vector<uint8>>> Bundles() {
    return {
        {"NPCs/doderUvedirActorZova.anb", PlainBundle({"laugh", "summonStanding"}, 24, 32, 0xff2040a0u)},
        {"NPCs/direWolfCardBoss.anb", PlainBundle({"idle", "howl"}, 24, 24, 0xff606060u)},
        {tbSampleGigaCardia::kEsperPath, tbSampleGigaCardia::EsperBundle()},
        {tbSampleRivalKnight::kMeteorPath, tbSampleRivalKnight::MeteorBundle()},
        {tbSampleRivalKnight::kMeteoritePath, tbSampleRivalKnight::MeteoriteBundle()},
        {"enemies/scarab.anb", PlainBundle({"flipped"}, 12, 10, 0xff20a060u)},
        {"cards/scratchVFX.anb", PlainBundle({"idle"}, 36, 36, 0xffe0e0f0u)},
        {"effects/floatyFlame.anb", PlainBundle({"Default", "dissipate"}, 10, 14, 0xff20a0ffu)},
        {"effects/shadowCircle.anb", PlainBundle({"shadowGrow", "shadowDecay"}, 20, 8, 0xff101010u)},
        {"effects/omniPoofTiny.anb", PlainBundle({"omniPoofTiny"}, 6, 6, 0xffe0e0e0u)},
        {"effects/researchEffectParticles.anb", PlainBundle({"Default"}, 4, 4, 0xff80f080u)},
    };
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    return {
        {"card_boss_power", "Boss power: %s"},          {"card_boss_power_meteor", "Meteor Shower"},
        {"card_boss_power_transmute", "Transmutation"}, {"card_boss_power_dogs", "Scratch and Gem Fall"},
        {"card_boss_power_zavodo", "Lightning Storm"},  {"card_bumkel_name", "Bumkel"},
        {"card_doderUvedir_name", "Doder Uvedir"},
    };
}

}  // namespace tbSampleCardBosses
