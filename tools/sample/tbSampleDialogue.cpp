#include "tbSampleDialogue.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <utility>

#include "core/tbHash.h"
#include "data/tbStringTableFormat.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleDevScreens.h"
#include "tbSampleFighterLooks.h"
#include "tbSamplePasserby.h"
#include "tbStringTableWriter.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;

struct DialogueRow {
    const char* key;
    const char* speaker;
    const char* branch;
    const char* next[3];
    const char* trigger;
    const char* text;
};

const DialogueRow kDialogueRows[] = {
    // The village's townsfolk: the greeter's line for every other talk, one for each villager
    // who says only one.
    {"DEF_Village_Greeter_01", "Elder", "", {"", "", ""}, "", "Welcome to our village!"},
    {"DEF_Village_Veteran_01", "Elder", "", {"", "", ""}, "", "I saw the third keep fall."},
    {"DEF_Village_Blaster_01", "Elder", "", {"", "", ""}, "", "Do not even think about it."},
    {"DEF_MapHint_01", "Elder", "", {"", "", ""}, "", "A map would show you the roads."},
    {"DEF_MapHint_02", "Elder", "", {"", "", ""}, "", "Your map shows the roads now."},
    // One speaker over two rows, then the hero answers.
    {"DEF_ElderWelcome", "Elder", "", {"DEF_ElderWelcome_2", "", ""}, "", "Welcome to the vale, traveller."},
    {"DEF_ElderWelcome_2", "Elder", "", {"DEF_ElderWelcome_3", "", ""}, "", "The road east is long, so rest a while."},
    {"DEF_ElderWelcome_3", "Hero", "", {"", "", ""}, "", "Thank you. I will."},
    // A question of three answers; the third answer is a trigger word.
    {"DEF_ElderQuestion",
     "Elder",
     "DEF_ElderQuestion_A1",
     {"DEF_ElderAnswerHelp", "DEF_ElderAnswerWait", "TriggerElderLeave"},
     "",
     "Will you help us with the mill?"},
    {"DEF_ElderQuestion_A1", "Blank", "", {"DEF_ElderQuestion_A2", "", ""}, "", "Help"},
    {"DEF_ElderQuestion_A2", "Blank", "", {"DEF_ElderQuestion_A3", "", ""}, "", "Wait"},
    {"DEF_ElderQuestion_A3", "Blank", "", {"", "", ""}, "", "Leave"},
    {"DEF_ElderAnswerHelp", "Elder", "", {"", "", ""}, "TriggerElderThanks", "Bless you! The mill is past the bridge."},
    {"DEF_ElderAnswerWait", "Elder", "", {"", "", ""}, "", "Take your time."},
    // The tower climb's host: his first offer, every later one, the start and the two endings.
    {"DEF_minigame_intro_01",
     "Elder",
     "",
     {"DEF_minigame_01", "", ""},
     "",
     "Welcome to my tower! Nobody has ever outrun my lightning to the top."},
    {"DEF_minigame_01",
     "Elder",
     "DEF_minigame_01_A1",
     {"TriggerClimbGame", "DEF_minigame_no_01", ""},
     "",
     "Care to climb? Stay ahead of the lightning and reach the top."},
    {"DEF_minigame_01_A1", "Blank", "", {"DEF_minigame_01_A2", "", ""}, "", "Climb"},
    {"DEF_minigame_01_A2", "Blank", "", {"", "", ""}, "", "Not now"},
    {"DEF_minigame_no_01", "Elder", "", {"", "", ""}, "", "The tower will wait for you."},
    {"DEF_minigame_yes_01", "Elder", "", {"", "", ""}, "", "Up you go! And mind the lightning."},
    {"DEF_minigame_success_01", "Elder", "", {"", "", ""}, "", "You made it to the top! Take this gold."},
    {"DEF_minigame_over_01", "Elder", "", {"", "", ""}, "", "The lightning caught you. Try again!"},
    // The same line for the first hero, the alchemist and everyone else.
    {"GKM_ElderGreeting", "Elder", "", {"", "", ""}, "", "Good day, sir knight."},
    {"DVK_ElderGreeting", "Elder", "", {"", "", ""}, "", "Good day, alchemist."},
    {"DEF_ElderGreeting", "Elder", "", {"", "", ""}, "", "Good day, stranger."},
    // Seven lines in the box: three pages.
    {"DEF_ElderStory",
     "Elder",
     "",
     {"", "", ""},
     "",
     "Long ago the vale was a lake, and the mill stood on an island in the middle of it. The miller "
     "rowed to the shore every morning with flour for the village, and every evening he rowed back "
     "with the news. One winter the lake froze solid, and the miller walked across the ice instead. "
     "In spring the water ran away under the mountain, and the island became a hill. Now the old mill "
     "turns in the wind on top of it, the children sled down its slopes when the snow comes, and the "
     "miller's grandson still rows a boat across the meadow every morning, out of habit."},
    // Pronoun tokens and an insertion of a speaker's name.
    {"DEF_ElderAboutDevove",
     "Elder",
     "",
     {"", "", ""},
     "",
     "Have you met [!DvK]? [DvK]he is brave, and [DvK]his potions are strong."},
    {"DEF_ElderPlayTime", "Elder", "", {"", "", ""}, "", "You have walked for @t."},
    // The camp fire at the end of the first hero's journey.
    {"DEF_Ending_Bonfire_01", "Elder", "", {"", "", ""}, "", "Rest now. The fire will keep you warm tonight."},
    {"DEF_Ending_Bonfire_02", "Elder", "", {"", "", ""}, "", "Sleep well, hero. The road home can wait until morning."},
    // The king's throne room, before and after his credits.
    {"DEF_Ending_VuvavaruvPre_01", "Elder", "", {"", "", ""}, "", "Home at last. The throne has missed its king."},
    {"DEF_Ending_VuvavaruvPre_03", "Elder", "", {"", "", ""}, "", "And who sat in it while I was away?"},
    {"DEF_Ending_VuvavaruvPre_07", "Elder", "", {"", "", ""}, "", "Up you get. That seat is spoken for."},
    {"DEF_Ending_VuvavaruvPre_09", "Elder", "", {"", "", ""}, "", "A coin for your trouble. Now off with you."},
    {"DEF_Ending_VuvavaruvPre_11", "Elder", "", {"", "", ""}, "", "Come along, dear. Let the king rest."},
    {"DEF_Ending_VuvavaruvPost_01",
     "Elder",
     "",
     {"", "", ""},
     "",
     "Peace in the kingdom. Surely nothing can go wrong now."},
    // Trigger words with effects of their own, and the dialogues they start.
    {"DEF_PainterOffer", "Painter", "", {"", "", ""}, "TriggerPainter", "A painting for your hall? Let me start."},
    {"DEF_PainterRevision",
     "Painter",
     "Question_painterRevYesNo_1",
     {"TriggerPainterRev1", "TriggerPainterRev2", "DEF_painter_nocash"},
     "",
     "Which part shall I paint again?"},
    {"Question_painterRevYesNo_1", "Blank", "", {"Question_painterRevYesNo_2", "", ""}, "", "Sky"},
    {"Question_painterRevYesNo_2", "Blank", "", {"Question_painterRevYesNo_3", "", ""}, "", "Sea"},
    {"Question_painterRevYesNo_3", "Blank", "", {"", "", ""}, "", "Hills"},
    {"DEF_painter_nocash", "Painter", "", {"", "", ""}, "", "Come back when you can pay."},
    {"DEF_painter_rev_fedup", "Painter", "", {"", "", ""}, "", "No more changes!"},
    // The airship's crew: each one's first line; the helmsman's open the travel menu.
    {"DEF_airshipHelmsman_intro_01", "Elder", "", {"", "", ""}, "TriggerMapSelect", "Welcome aboard! Where to?"},
    {"DEF_airshipHelmsman_01", "Elder", "", {"", "", ""}, "TriggerMapSelect", "Where shall we sail?"},
    {"DEF_NPC_healthShop_03", "Elder", "", {"", "", ""}, "TriggerHealthMom", "Hungry? I cook on board now."},
    {"DEF_NPC_armorShop_04", "Elder", "", {"", "", ""}, "TriggerMomCheck", "Armour, fitted on the spot."},
    // The extra lines the cook and the smith share one of per visit, and the smith's plain one.
    {"DEF_NPC_healthShopJ_01", "Elder", "", {"", "", ""}, "", "Eat something, dear."},
    {"DEF_NPC_healthShopJ_02", "Elder", "", {"", "", ""}, "", "You look thin."},
    {"DEF_NPC_healthShopJ_03", "Elder", "", {"", "", ""}, "", "Did you sleep?"},
    {"DEF_NPC_healthShopJ_04", "Elder", "", {"", "", ""}, "", "Wear a scarf up there."},
    {"DEF_NPC_armorShopJ_01", "Elder", "", {"", "", ""}, "", "Your mother fusses."},
    {"DEF_NPC_armorShopJ_02", "Elder", "", {"", "", ""}, "", "Your mother feeds us well."},
    {"DEF_NPC_armorShopJ_03", "Elder", "", {"", "", ""}, "", "Your mother asked after you."},
    {"DEF_NPC_armorShopJ_04", "Elder", "", {"", "", ""}, "", "Your mother is proud."},
    {"DEF_NPC_armorShop_01shop", "Elder", "", {"", "", ""}, "", "Have a look at my armour."},
    {"DEF_NPC_upgradeGuy_01", "Elder", "", {"", "", ""}, "", "Upgrades, fresh from the workshop."},
    {"DEF_bardCoinInitial_01", "Elder", "", {"", "", ""}, "", "Bring me your merit medals!"},
    {"DEF_roosterGentAirship_plains", "Elder", "", {"", "", ""}, "", "The plains lie below us."},
    {"DEF_ghostSalesman_intro_01", "Elder", "", {"", "", ""}, "", "Curios, from beyond."},
    {"DEF_painter_01", "Painter", "", {"", "", ""}, "", "This hull needs colour."},
    {"DEF_NPC_ShopHatGreet_01", "Elder", "", {"", "", ""}, "", "Hats for every head."},
    // The stat keeper's question: "yes" reads the king's records from the save slot, "no" lets him go.
    {"DEF_NPC_statKeeper_01",
     "Grandma",
     "Question_statKeeperYesNo_1",
     {"DEF_NPC_statKeeper_read_01", "DEF_NPC_statKeeper_no_01", ""},
     "",
     "Shall I read your records?"},
    {"Question_statKeeperYesNo_1", "Blank", "", {"Question_statKeeperYesNo_2", "", ""}, "", "Yes"},
    {"Question_statKeeperYesNo_2", "Blank", "", {"", "", ""}, "", "No"},
    {"DEF_NPC_statKeeper_read_01",
     "Grandma",
     "",
     {"DEF_NPC_statKeeper_read_02", "", ""},
     "",
     "You have ruled for @t and finished @f in every hundred of your stages."},
    {"DEF_NPC_statKeeper_read_02",
     "Grandma",
     "",
     {"DEF_NPC_statKeeper_read_03", "", ""},
     "",
     "You hold @b of the stages' treasures and have won @j in every hundred card battles."},
    {"DEF_NPC_statKeeper_read_03", "Grandma", "", {"", "", ""}, "", "You have fallen @x times. Mind your crown!"},
    {"DEF_NPC_statKeeper_no_01", "Grandma", "", {"", "", ""}, "", "Suit yourself. The stars keep them for you."},
    {"DEF_ElderDonation", "Elder", "", {"", "", ""}, "TriggerCurioDonate", "Would you give to the jar?"},
    {"DEF_curioUpgrade_jar_needmore", "Elder", "", {"", "", ""}, "", "The jar needs more gold."},
    {"DEF_GuardHalt", "Guard", "", {"DEF_GuardHalt_2", "", ""}, "", "Halt! Nobody passes the armory."},
    {"DEF_GuardHalt_2", "Guard", "", {"", "", ""}, "", "Draw your sword, then."},
    {"DEF_ElderCard", "Elder", "", {"", "", ""}, "TriggerCard_elderDuel", "A game of cards?"},
    // The airship's card teacher and the beaten bosses who take turns at its card table.
    {"DEF_cardTeacher_01", "Elder", "", {"", "", ""}, "", "Cards, is it? Sit down and I will show you the game."},
    // His lesson as he lands by the table.
    {"DEF_NPC_cardTeacher_02", "Elder", "", {"", "", ""}, "", "Every ship needs a card player. Sit, and learn."},
    {"DEF_cindercitadelBoss_01", "Elder", "", {"", "", ""}, "", "You put out my fire. Now deal."},
    {"DEF_brassnarwhalBoss_01", "Elder", "", {"", "", ""}, "", "A hand of cards, for old times' sake?"},
    {"DEF_blastworksBoss_01", "Elder", "", {"", "", ""}, "", "Careful, my cards go off."},
    {"DEF_blastworksBoss_vudi_01", "Elder", "", {"", "", ""}, "", "The champion himself! Deal me in."},
    {"DEF_gearworkspireBoss_01", "Elder", "", {"", "", ""}, "", "Every card in its gear."},
    {"DEF_skygalleonBoss_01", "Elder", "", {"", "", ""}, "", "I lost the ship. Not this game."},
    {"DEF_derelictfrigateBoss_01", "Elder", "", {"", "", ""}, "", "Cards keep the crew from mutiny."},
    {"DEF_ossuaryBoss_01", "Elder", "", {"", "", ""}, "", "My bones rattle for a game."},
    {"DEF_radarBoss_01", "Elder", "", {"", "", ""}, "", "I can see your hand coming."},
    {"DEF_boltBoss_01", "Elder", "", {"", "", ""}, "", "One quick game, like lightning."},
    // The first card house: the champion's challenge, seat and match, the challengers' matches and
    // the tospel's miss, the company's lines and the bar's juice round.
    {"DEF_NPC_fenmok_01", "Elder", "", {"", "", ""}, "", "Win at my house's other tables first."},
    {"DEF_NPC_fenmok_challenge_01", "Elder", "", {"", "", ""}, "triggerSit", "You want the champion's seat? Then sit!"},
    {"DEF_NPC_fenmok_sit_01",
     "Elder",
     "",
     {"", "", ""},
     "TriggerCard_fenmok",
     "The cards are dealt. Show me your hand!"},
    {"DEF_NPC_fenmok_return_01", "Elder", "", {"", "", ""}, "TriggerCard_fenmok", "Back for another hand?"},
    {"DEF_NPC_tospel_01", "Elder", "", {"", "", ""}, "TriggerCard_tospel", "En garde! With cards, that is."},
    {"DEF_NPC_tospelMiss_01", "Elder", "", {"", "", ""}, "", "I missed my chair. Excuse me."},
    {"DEF_NPC_hampuf_01", "Elder", "", {"", "", ""}, "TriggerCard_hampuf", "I came all the way down. Deal."},
    {"DEF_NPC_fireBlob_01", "Elder", "", {"", "", ""}, "TriggerCard_fireBlob", "My cards are hot. Play?"},
    {"DEF_NPC_mospom_01", "Elder", "", {"", "", ""}, "", "My flame went out. I need a moment."},
    {"DEF_NPC_playKid_01", "Elder", "", {"", "", ""}, "TriggerKidToChair", "Play with me! Race you to my chair!"},
    {"DEF_NPC_playKid_03", "Elder", "", {"", "", ""}, "TriggerCard_playKid", "My turn first!"},
    {"DEF_NPC_tilmal_01",
     "Elder",
     "",
     {"", "", ""},
     "TriggerCard_tilmal",
     "Beat me and the wisp in my chest is yours."},
    {"DEF_NPC_barkeep_01", "Elder", "", {"", "", ""}, "TriggerJuiceRound", "Juice for the whole house!"},
    // The later houses: each regular's match, and each champion's closed line, challenge, seat
    // and return; the third house's dogs also have the line of a dog who runs to his seat.
    {"DEF_NPC_smiths_01", "Elder", "", {"", "", ""}, "TriggerCard_smiths", "Hammer and cards, friend. Sit down."},
    {"DEF_NPC_mospomCards_01", "Elder", "", {"", "", ""}, "TriggerCard_mospom", "Warm hands play best. Deal?"},
    {"DEF_NPC_moleMinion_01", "Elder", "", {"", "", ""}, "TriggerCard_moleMinion", "I dug up a fine hand. Play me."},
    {"DEF_NPC_lashet_01", "Elder", "", {"", "", ""}, "TriggerCard_lashet", "Cold cards for a cold night. Play?"},
    {"DEF_NPC_nusink_01", "Elder", "", {"", "", ""}, "TriggerCard_nusink", "Snow on the table, cards on the snow."},
    {"DEF_NPC_red_01", "Elder", "", {"", "", ""}, "TriggerCard_red", "Up here the wind deals. Ready?"},
    {"DEF_NPC_vudi_01", "Elder", "", {"", "", ""}, "", "Beat my house's regulars first."},
    {"DEF_NPC_vudi_challenge_01", "Elder", "", {"", "", ""}, "triggerSit", "Then let me bring up my table!"},
    {"DEF_NPC_vudi_sit_01", "Elder", "", {"", "", ""}, "TriggerCard_vudi", "My table, my rules. Deal!"},
    {"DEF_NPC_vudi_return_01", "Elder", "", {"", "", ""}, "TriggerCard_vudi", "Another hand at my table?"},
    {"DEF_NPC_dogs_01", "Elder", "", {"", "", ""}, "", "Woof! Beat the others first."},
    {"DEF_NPC_dogs_run_01", "Elder", "", {"", "", ""}, "", "Woof! To my seat!"},
    {"DEF_NPC_dogs_challenge_01", "Elder", "", {"", "", ""}, "triggerSit", "All three of us? Seats, boys!"},
    {"DEF_NPC_dogs_sit_01", "Elder", "", {"", "", ""}, "TriggerCard_dogs", "Three dogs, one hand. Deal!"},
    {"DEF_NPC_dogs_return_01", "Elder", "", {"", "", ""}, "TriggerCard_dogs", "Woof! Again?"},
    {"DEF_NPC_zavodo_01", "Elder", "", {"", "", ""}, "", "The sky's champion plays the winners only."},
    {"DEF_NPC_zavodo_challenge_01", "Elder", "", {"", "", ""}, "triggerSit", "Then light the lanterns!"},
    {"DEF_NPC_zavodo_sit_01", "Elder", "", {"", "", ""}, "TriggerCard_zavodo", "The last house's cards. Deal!"},
    {"DEF_NPC_zavodo_return_01", "Elder", "", {"", "", ""}, "TriggerCard_zavodo", "Once more, under the lanterns?"},
    // The tower hub's edge farmer: his greeting, and his praise for a pose and for a rail slash.
    {"DEF_EdgeFarmer_01", "Elder", "", {"", "", ""}, "", "Mind the edge. Strike a pose and I might pay for it."},
    {"DEF_EdgeFarmer_02", "Elder", "", {"", "", ""}, "", "What a pose! Take this for the show."},
    {"DEF_EdgeFarmer_03", "Elder", "", {"", "", ""}, "", "A slash down the rail! Here, you earned it."},
    {"DEF_barkeep_complete_01", "Elder", "", {"", "", ""}, "", "Best round this house has seen."},
    {"DEF_NPC_wupenk_01", "Elder", "", {"", "", ""}, "", "Proclaim something, and my horn opens the wind."},
    {"DEF_NPC_relicGuy_01", "Elder", "", {"", "", ""}, "", "Packs, cheat cards, and the cards you lost, for a price."},
    // The fairy godmother of the glade: the attention line calls every fairy to her.
    {"DEF_GladeFairyGodmotherIntro_01",
     "Elder",
     "",
     {"", "", ""},
     "TriggerFairyAttention",
     "Welcome to my glade, little king. Catch a fairy and bring it to me."},
    {"DEF_GladeFairyGodmotherIntro_02", "Elder", "", {"", "", ""}, "", "Have you caught a fairy yet?"},
    {"DEF_GladeFairyGodmotherCaught_sunfel",
     "Elder",
     "",
     {"", "", ""},
     "TriggerChosen",
     "The fire fairy! It is yours."},
    {"DEF_GladeFairyGodmotherCaught_radar",
     "Elder",
     "",
     {"", "", ""},
     "TriggerChosen",
     "The watchful one! It is yours."},
    {"DEF_GladeFairyGodmotherCaught_bolt", "Elder", "", {"", "", ""}, "TriggerChosen", "The quick one! It is yours."},
    {"DEF_GladeFairyGodmotherChosen_Hooray", "Elder", "", {"", "", ""}, "", "Hooray!"},
    // The rival knight's scenes: his intros, the map encounter, the tower's thunder and outros and
    // the hub's burst-in. The trigger words are the cues the scenes wait for (the falkes walks off
    // on a cue once 40 letters of the line show; the hub's lines steer the turtle and the heroes).
    {"DEF_FNK_Plains_BossIntro_01",
     "FNK",
     "",
     {"DEF_FNK_Plains_BossIntro_01b", "", ""},
     "",
     "So we meet at last on open ground."},
    {"DEF_FNK_Plains_BossIntro_01b",
     "FNK",
     "",
     {"", "", ""},
     "walk",
     "Run along, little falkes, this fight is for the two of us alone."},
    {"DEF_FNK_Plains_BossIntro2_01", "FNK", "", {"", "", ""}, "", "This is not the end of it!"},
    {"DEF_FNK_Plains_BossIntro_04", "FNK", "", {"", "", ""}, "", "The ground gives way beneath my feet!"},
    {"DEF_FNK_Map_BossIntro_01", "FNK", "", {"", "", ""}, "", "You will not pass this road."},
    {"DEF_FNK_Map_EncIntro_01", "Hesmalin", "", {"", "", ""}, "", "Stop them, my knight."},
    {"DEF_FNK_Map_BossIntro_08", "DvK", "", {"", "", ""}, "", "I will wait for you further on."},
    {"DEF_FNK_Map_BossIntro_09", "FNK", "", {"", "", ""}, "", "Now, without your friend..."},
    {"DEF_FNK_Tower_BossIntro1_01", "FNK", "", {"", "", ""}, "", "The tower is mine to guard."},
    {"DEF_FNK_Tower_BossIntro_01", "FNK", "", {"", "", ""}, "", "Up here, nobody hears you fall."},
    {"DEF_FNK_Tower_BossIntro2_01", "Hesmalin", "", {"", "", ""}, "", "You failed me once too often."},
    {"DEF_FNK_Tower_BossIntro3_01", "FNK", "", {"DEF_FNK_Tower_BossIntro3_02", "", ""}, "", "Master... why?"},
    {"DEF_FNK_Tower_BossIntro3_02", "FNK", "", {"", "", ""}, "rise", "Then I will prove myself on you!"},
    {"DEF_FNK_Tower_BossOutro_01", "FNK", "", {"", "", ""}, "", "Go. The door is open."},
    {"DEF_FNK_Tower_BossOutro_02", "FNK", "", {"", "", ""}, "", "We will meet again!"},
    {"DEF_FNK_Hub_Intro_01", "FNK", "", {"", "", ""}, "", "Do you hear that laughter?"},
    {"DEF_FNK_Hub_Enter_01", "FNK", "", {"", "", ""}, "", "Surprise! Did you miss me?"},
    {"DEF_FNK_Hub_Hesmalin_01", "Hesmalin", "", {"DEF_FNK_Hub_Hesmalin_02", "", ""}, "shock", "What is this noise?"},
    {"DEF_FNK_Hub_Hesmalin_02",
     "FNK",
     "",
     {"DEF_FNK_Hub_Hesmalin_03", "", ""},
     "normal",
     "Only your knight, mistress."},
    {"DEF_FNK_Hub_Hesmalin_03",
     "Hesmalin",
     "",
     {"DEF_FNK_Hub_Hesmalin_04", "", ""},
     "surprise",
     "The heroes are here!"},
    {"DEF_FNK_Hub_Hesmalin_04", "Hero", "", {"DEF_FNK_Hub_Hesmalin_05", "", ""}, "idle", "We are."},
    {"DEF_FNK_Hub_Hesmalin_05", "FNK", "", {"", "", ""}, "cross", "Hmph."},
    {"DEF_FNK_Hub_Truth_01", "FNK", "", {"DEF_FNK_Hub_Truth_02", "", ""}, "", "Shall I tell them the truth?"},
    {"DEF_FNK_Hub_Truth_02", "FNK", "", {"", "", ""}, "angry", "Your king was never lost. He was sold."},
    {"DEF_FNK_Hub_Acolyte_01", "FNK", "", {"", "", ""}, "", "Clean up this glass, acolyte."},
    // The tower hub: the hesmalin's apparition on the reaper's first arrival, and the tower fall
    // after a death at the hub's start (the acolyte's line, then the rival's).
    {"DEF_Tower_Hesmalin_intro_01", "Hesmalin", "", {"", "", ""}, "", "So the reaper climbs my tower. Climb, then."},
    {"DEF_towerFall_01", "Hero", "", {"", "", ""}, "", "The acolytes carried me back again."},
    {"DEF_towerFall_02", "Hero", "", {"", "", ""}, "", "He watched me fall, and walked away."},
    // The mirror's keeper: his greeting, his talk by look (each ends in the level select), and
    // his call after a hero who walks away.
    {"DEF_accolyteMirror_intro_01", "Townsfolk", "", {"", "", ""}, "TriggerLevelSelect", "The mirror shows the way."},
    {"DEF_accolyteMirror_intro_noq_01", "Townsfolk", "", {"", "", ""}, "TriggerLevelSelect", "Look into the glass."},
    {"DEF_accolyteMirror_01", "Townsfolk", "", {"", "", ""}, "TriggerLevelSelect", "Where to, reaper?"},
    {"DEF_accolyteMirror_02", "Townsfolk", "", {"", "", ""}, "TriggerLevelSelect", "Every stage is yours now."},
    {"DEF_ririrMirrorDark_01", "Rival", "", {"", "", ""}, "TriggerLevelSelect", "The glass answers to me now."},
    {"DEF_acolyteTalk_01", "Townsfolk", "", {"", "", ""}, "", "Wait! The mirror, reaper!"},
    // The curio shop's keeper: his greeting and shop talk, the gold skulls he buys (the line
    // after a payment leads to the bride's revival or the armor challenge), a challenge there and
    // back, the dance with his bride, and the armor challenge's gifts.
    {"DEF_skullReturn_intro_01",
     "Townsfolk",
     "",
     {"", "", ""},
     "introOver",
     "A reaper! I sell trials for curios, paid in gold skulls. Some lie about this very tower."},
    // The tower hub's residents, each with a line when talked to with Up.
    {"DEF_towerMinion_01", "Townsfolk", "", {"", "", ""}, "", "Master keeps the tower. I keep the floors."},
    {"DEF_plainsMinion_00", "Townsfolk", "", {"", "", ""}, "", "The plains are ours again, thanks to you."},
    {"DEF_plainsMinion_01", "Townsfolk", "", {"", "", ""}, "", "I came up from the plains to serve here."},
    {"DEF_vuvavaruvMinion_01", "Townsfolk", "", {"", "", ""}, "", "The keep has fallen. I am free to work here."},
    {"DEF_vuvavaruvMinion_02", "Townsfolk", "", {"", "", ""}, "", "The keep was cold. The tower is warmer."},
    {"DEF_ossuaryMinion_01", "Townsfolk", "", {"", "", ""}, "", "The ossuary is quiet now. Too quiet."},
    {"DEF_ossuaryMinion_02", "Townsfolk", "", {"", "", ""}, "", "I dust the bones here instead."},
    {"DEF_KOD_1", "Townsfolk", "", {"", "", ""}, "", "A kiss for the reaper? Another time, perhaps."},
    {"DEF_fireRuzeze_01", "Townsfolk", "", {"", "", ""}, "", "My lantern burns for every knight who fell."},
    {"DEF_SuperSkeletonDevedid_01", "Townsfolk", "", {"", "", ""}, "", "None passes this door but by my leave."},
    {"DEF_NPC_dancer_ddvk_01", "Townsfolk", "", {"", "", ""}, "", "Dance with me some day, reaper."},
    {"DEF_grandmaMirror_01", "Townsfolk", "", {"", "", ""}, "", "My mirror turns when it has something to show."},
    {"DEF_towerPet_01", "Townsfolk", "", {"", "", ""}, "", "Zzz... (It sleeps. A tossed ball might wake it.)"},
    // The relic merchant of the first relic course.
    {"DEF_relicGuy_greet_01", "Townsfolk", "", {"", "", ""}, "", "Relics! Fine relics for sale!"},
    {"DEF_relicGuy_off_01", "Townsfolk", "", {"", "", ""}, "", "My stall is closed for now."},
    {"DEF_relicGuy_on_01", "Townsfolk", "", {"", "", ""}, "", "Open again! Come and look."},
    {"DEF_relicGuy_ghost_01", "Townsfolk", "", {"", "", ""}, "", "Even ghosts must buy their relics."},
    {"DEF_relicGuy_end_01", "Townsfolk", "", {"", "", ""}, "", "That was my last relic. Thank you!"},
    {"DEF_relicGuy_bought_01", "Townsfolk", "", {"", "", ""}, "", "A fine choice. Use it well."},
    {"DEF_relicGuy_noBuy_01", "Townsfolk", "", {"", "", ""}, "", "Come back when you have the gold."},
    // The airship's crew at their posts.
    {"DEF_NPC_healthShop_01", "Townsfolk", "", {"", "", ""}, "", "Eat up, your highness. A full belly fights better."},
    {"DEF_NPC_armorShop_01", "Townsfolk", "", {"", "", ""}, "", "Bring me the gold and I'll mend your armor."},
    {"DEF_ghostSalesman_01", "Townsfolk", "", {"", "", ""}, "", "Boo! Also, I sell things."},
    {"DEF_skullReturn_01",
     "Townsfolk",
     "",
     {"", "", ""},
     "",
     "Buy a curio trial with gold skulls, and earn it in my skull pile."},
    {"DEF_skullReturn_out_01", "Townsfolk", "", {"", "", ""}, "", "Nothing more to sell until you climb higher."},
    {"DEF_skullReturn_curio_out_01", "Townsfolk", "", {"", "", ""}, "", "You hold every curio I ever had."},
    {"DEF_skullReturn_gold_01", "Townsfolk", "", {"", "", ""}, "skullGold", "A gold skull! I pay well for those."},
    {"DEF_skullReturn_gold_multi_01", "Townsfolk", "", {"", "", ""}, "skullGold", "Gold skulls! Hand them over."},
    {"DEF_skullReturnReunited_gold_01", "Townsfolk", "", {"", "", ""}, "skullGold", "Gold for the pile, dear!"},
    {"DEF_skullReturnReunited_gold_multi_01", "Townsfolk", "", {"", "", ""}, "skullGold", "Gold! She loves it."},
    {"DEF_skullReturn_post_01", "Townsfolk", "", {"", "", ""}, "", "Onto the pile they go."},
    {"DEF_skullReturnReunited_post_01", "Townsfolk", "", {"", "", ""}, "", "Onto the pile, for my bride."},
    {"DEF_skullReturn_reunite_01", "Townsfolk", "", {"", "", ""}, "skullRevive", "The pile is whole at last. Watch!"},
    {"DEF_skullReturn_reunite_04", "Townsfolk", "", {"", "", ""}, "", "My bride! Come, we dance."},
    {"DEF_skullReturn_armorComplete_01", "Townsfolk", "", {"", "", ""}, "skullArmor", "One trial more: skull armor."},
    {"DEF_skullChallenge_findMore_01", "Townsfolk", "", {"", "", ""}, "", "Find more gold skulls for us."},
    {"DEF_skullChallenge_completed", "Townsfolk", "", {"", "", ""}, "", "You have beaten every trial I know."},
    {"DEF_skullChallenge_warpToChallenge", "Townsfolk", "", {"", "", ""}, "", "Into the pile with you!"},
    {"DEF_skullChallenge_start", "Townsfolk", "", {"", "", ""}, "", "Reach me without a blow, and the curio is yours."},
    {"DEF_skullChallenge_start_short", "Townsfolk", "", {"", "", ""}, "", "You know the rules. Run!"},
    {"DEF_skullChallenge_nocurse_start", "Townsfolk", "", {"", "", ""}, "", "Strike as you please this time. Run!"},
    {"DEF_skullChallenge_complete", "Townsfolk", "", {"", "", ""}, "complete", "Well run! Back to the shop."},
    {"DEF_skullChallenge_backAtHub", "Townsfolk", "", {"", "", ""}, "", "Home again. The curio is yours."},
    {"DEF_skullChallenge_wife_01", "Townsfolk", "", {"", "", ""}, "", "He never stops talking about you."},
    {"DEF_skullChallenge_danceIntro_01", "Townsfolk", "", {"", "", ""}, "", "Music! Dance with us, reaper."},
    {"DEF_skullChallenge_danceOutro_01", "Townsfolk", "", {"", "", ""}, "", "Together again, at last."},
    {"DEF_skullChallenge_danceRepeatOutro_01", "Townsfolk", "", {"", "", ""}, "", "Another fine dance."},
    {"DEF_skullChallenge_danceReturn_01", "Townsfolk", "", {"", "", ""}, "", "Come back and dance with us again."},
    {"DEF_skullChallenge_armor_01", "Townsfolk", "", {"", "", ""}, "giveArmor", "For you: the armor of skulls."},
    {"DEF_skullChallenge_armor_04", "Townsfolk", "", {"", "", ""}, "giveCaltrops", "And these, for your path."},
    {"DEF_skullChallenge_armor_07", "Townsfolk", "", {"", "", ""}, "walk", "Walk with me a moment."},
    {"DEF_skullChallenge_armor_09", "Townsfolk", "", {"", "", ""}, "", "Now go. The tower waits."},
    // The hesmalin's first defeat and the first hero's reunion with the fallen reriru vovade (the
    // lines with "2" and "3" change his hold; the second words' trigger stops the music), and
    // her words as the round table's guest.
    {"DEF_Enc_Defeat1_01", "Hesmalin", "", {"DEF_Enc_Defeat1_02", "", ""}, "", "My jewel... you dare?"},
    {"DEF_Enc_Defeat1_02", "Hero", "", {"", "", ""}, "", "It is over. Let her go."},
    {"DEF_Enc_Reunion1_01", "Vovade", "", {"DEF_Enc_Reunion1_02", "", ""}, "", "You caught me..."},
    {"DEF_Enc_Reunion1_02", "Hero", "", {"DEF_Enc_Reunion1_03", "", ""}, "2", "I always will."},
    {"DEF_Enc_Reunion1_03", "Vovade", "", {"", "", ""}, "3", "Then let us end this together."},
    {"DEF_Enc_Reunion1_01Drop", "Vovade", "", {"DEF_Enc_Reunion1_02Drop", "", ""}, "", "That was a hard landing."},
    {"DEF_Enc_Reunion1_02Drop", "Hero", "", {"DEF_Enc_Reunion1_03Drop", "", ""}, "2", "Are you hurt?"},
    {"DEF_Enc_Reunion1_03Drop", "Vovade", "", {"", "", ""}, "3", "Nothing my shield cannot mend."},
    {"DEF_Enc_Reunion2_01", "Hesmalin", "", {"DEF_Enc_Reunion2_02", "", ""}, "", "Enough of this!"},
    {"DEF_Enc_Reunion2_02", "Hesmalin", "", {"", "", ""}, "quake", "Behold my true form!"},
    {"DEF_RoundTableNPC_KBK", "Hesmalin", "", {"", "", ""}, "", "Sit, and be welcome at my table."},
    // The kelbun boss's intro: on its cue the knight turns to face the heroes.
    {"DEF_KbK_BossIntro_01", "KbK", "", {"DEF_KbK_BossIntro_02", "", ""}, "", "Who comes crunching over my snow?"},
    {"DEF_KbK_BossIntro_02",
     "KbK",
     "",
     {"", "", ""},
     "FaceP",
     "Mind the spikes under it. I know where every one lies."},
    // The rirozudo knight's encounter intro, before and after his anchor throw, and the wamsel's
    // on his deck.
    {"DEF_RzK_BossIntro_01", "RzK", "", {"", "", ""}, "", "You came all this way for my treasure?"},
    {"DEF_RzK_BossIntro_03", "RzK", "", {"", "", ""}, "", "Then sink with it!"},
    {"DEF_BossIntro_01", "WmK", "", {"", "", ""}, "", "Off my deck, landlubber!"},
    // The sunfel boss, dragged out of its bath by the king.
    {"DEF_SFK_BossIntro_01", "SFK", "", {"DEF_SFK_BossIntro_02", "", ""}, "", "My bath! My lovely warm bath!"},
    {"DEF_SFK_BossIntro_02", "SFK", "", {"", "", ""}, "", "You will pay for every drop, little king."},
    {"DEF_RoundTableNPC_SFK", "SFK", "", {"", "", ""}, "", "Pass the stew. Digging is hungry work."},
    // The hat shop's keeper: his shop talk as the heroes buy, his fight, his defeat and the
    // visits after it; in the king campaign his chase lines and the epilogue in his shop.
    {"DEF_NPC_Hat_01", "Hat", "", {"", "", ""}, "", "Welcome! Every hat a crown, every crown a hat."},
    {"DEF_NPC_Hat_02", "Hat", "", {"", "", ""}, "", "Another purchase! You have a head for fashion."},
    {"DEF_NPC_Hat_03", "Hat", "", {"", "", ""}, "", "One more and you will have bought my best stock..."},
    // The hats on sale: each customer offers his, and the trigger takes the price or, short of
    // it, says so.
    {"DEF_NPC_HatSale_01",
     "Townsfolk",
     "DEF_NPC_HatSale_A1",
     {"DEF_NPC_HatSale_Buy", "DEF_NPC_HatSale_No", ""},
     "",
     "My hat for 1000 gold? Left and Right choose, Space answers."},
    {"DEF_NPC_HatSale_A1", "Blank", "", {"DEF_NPC_HatSale_A2", "", ""}, "", "Buy"},
    {"DEF_NPC_HatSale_A2", "Blank", "", {"", "", ""}, "", "Not now"},
    {"DEF_NPC_HatSale_Buy", "Townsfolk", "", {"", "", ""}, "fancyPayOff", "Sold! It suits you."},
    {"DEF_NPC_HatSale_No", "Townsfolk", "", {"", "", ""}, "", "It will wait for you."},
    {"DEF_NPC_HatSale_Short", "Townsfolk", "", {"", "", ""}, "", "You need 1000 gold for this hat."},
    {"DEF_Hat_BossIntro_01", "Hat", "", {"DEF_Hat_BossIntro_02", "", ""}, "", "You bought every hat I own!"},
    {"DEF_Hat_BossIntro_02", "Hat", "", {"", "", ""}, "", "Then I shall have to take them back. By force!"},
    {"DEF_Hat_BossDefeat_01", "Hat", "", {"", "", ""}, "", "My hats! Keep them, keep them all!"},
    {"DEF_Hat_PostDefeat_1_01", "Hat", "", {"", "", ""}, "", "You again? I am restocking. Go away."},
    {"DEF_Hat_PostDefeat_2_01", "Hat", "", {"", "", ""}, "", "The shop is closed. Closed for good!"},
    {"DEF_Hat_PostDefeat_3_01", "Hat", "", {"", "", ""}, "", "Fine! I know when I am not wanted."},
    {"ZVK_NPC_Hat_Leave01", "Hat", "", {"", "", ""}, "", "A king in my shop? I am not here!"},
    {"ZVK_NPC_Hat_Stalk01", "Hat", "", {"", "", ""}, "", "Stop following me, your highness!"},
    {"ZVK_NPC_Hat_Stalk02", "Hat", "", {"", "", ""}, "", "You will never catch a hatter!"},
    {"ZVK_NPC_Hat_Stalk03", "Hat", "", {"", "", ""}, "", "So long, little king!"},
    {"ZVK_Hat_BossIntro_01", "Hat", "", {"", "", ""}, "", "You chased me all this way? Then fight!"},
    {"ZVK_Hat_BossDefeat_01", "Hat", "", {"", "", ""}, "", "Very well. The crown suits you better."},
    {"ZVK_Hat_BossDefeat_Shop_01", "Hat", "", {"", "", ""}, "", "Come back any time, your majesty."},
    {"DEF_RoundTableNPC_RZK", "RzK", "", {"", "", ""}, "", "Mind the water. It remembers who fell in."},
    // The armoured king on his throne and beaten; at the round table he shares the king's line.
    {"DEF_KP_BossIntro_01", "VvK", "", {"DEF_KP_BossIntro_02", "", ""}, "", "Who dares walk into my throne room?"},
    {"DEF_KP_BossIntro_02", "VvK", "", {"", "", ""}, "", "Knights! Bring me my armour!"},
    {"DEF_KP_BossOutro_01", "VvK", "", {"DEF_KP_BossOutro_02", "", ""}, "", "My armour... my crown... my throne!"},
    {"DEF_KP_BossOutro_02", "VvK", "", {"", "", ""}, "", "This is not the end! Gryphons, to me!"},
    // The reaper boss, risen out of the storm over his arena, and at the round table.
    {"DEF_DdvK_BossIntro_01", "DdvK", "", {"DEF_DdvK_BossIntro_02", "", ""}, "", "The storm told me you would come."},
    {"DEF_DdvK_BossIntro_02", "DdvK", "", {"", "", ""}, "", "Stand still. My scythe never misses twice."},
    {"DEF_RoundTableNPC_DDVK", "DdvK", "", {"", "", ""}, "", "Even a reaper must eat. Sit, the bread is warm."},
    // The reaper's map encounter: the sorceress sends him in, and the staged fight's opening.
    {"DEF_DDVK_Map_EncIntro_01", "Hesmalin", "", {"", "", ""}, "", "Go, my reaper. Bring me their souls."},
    {"DEF_DDVK_Map_FightIntro_01", "DdvK", "", {"", "", ""}, "", "Your road ends at my scythe."},
    // The sorceress at her window over the last tower stage, and her descent.
    {"DEF_Enc_BossIntro1_01",
     "Hesmalin",
     "",
     {"DEF_Enc_BossIntro1_02", "", ""},
     "look",
     "So you climbed all the way up here."},
    {"DEF_Enc_BossIntro1_02", "Hesmalin", "", {"", "", ""}, "blow", "Let me show you the way down."},
    // The king's: her court comes in behind her words.
    {"ZVK_Enc_BossIntro1_01", "Hesmalin", "", {"", "", ""}, "crowdEnter", "A king? Then bring in the court."},
    {"DEF_Enc_BossIntro1_04", "Hesmalin", "", {"", "", ""}, "", "Then come, and fall with my tower."},
    // The alchemist's partner before he is thrown in, and as the heroes walk up to him.
    {"DEF_DVK_ZidevIntro_01", "DvK", "", {"", "", ""}, "", "My partner will deal with you. Catch!"},
    {"DEF_DVK_ZidevIntro2_01", "DvK", "", {"", "", ""}, "", "Up, partner! Show them what we brewed."},
    // The king on his throne, and at the round table after his flight.
    {"DEF_ZVK_BossIntro_01", "ZVK", "", {"DEF_ZVK_BossIntro_02", "", ""}, "", "Who dares approach the throne?"},
    {"DEF_ZVK_BossIntro_02", "ZVK", "", {"", "", ""}, "", "Kneel, or be crowned with my boot!"},
    {"DEF_RoundTableNPC_ZVK", "ZVK", "", {"", "", ""}, "", "A king always lands on his feet. Eventually."},
    // The pumbis knight, caught tinkering with his machine, and at the round table.
    {"DEF_PBK_BossIntro_01", "PbK", "", {"DEF_PBK_BossIntro_02", "", ""}, "", "Hey! Nobody comes in my workshop!"},
    {"DEF_PBK_BossIntro_02", "PbK", "", {"", "", ""}, "", "Out, before my wrenches find your head!"},
    {"DEF_RoundTableNPC_PBK", "PbK", "", {"", "", ""}, "", "My machine will walk again, you will see."},
    // The hesmalin's later endings: the king's throne room (she recovers on "recover" and takes
    // her own look again on "recoverDone"), the reaper's rival (she turns on the face cues) and
    // the alchemist's rise and transformation.
    {"ZVK_Enc_Defeat1_01", "Hesmalin", "", {"ZVK_Enc_Defeat1_02", "", ""}, "", "My jewel... broken by a king?"},
    {"ZVK_Enc_Defeat1_02", "Hesmalin", "", {"ZVK_Enc_Defeat1_03", "", ""}, "recover", "Ha... ha ha ha!"},
    {"ZVK_Enc_Defeat1_03", "Hesmalin", "", {"", "", ""}, "recoverDone", "Your court will serve me now."},
    {"DEF_Enc_Defeat2_01", "Rival", "", {"DEF_Enc_Defeat2_02", "", ""}, "EFaceRight", "You promised me his soul."},
    {"DEF_Enc_Defeat2_02", "Hesmalin", "", {"DEF_Enc_Defeat2_03", "", ""}, "EFaceLeft", "And you shall have it."},
    {"DEF_Enc_Defeat2_03", "Rival", "", {"", "", ""}, "EFaceRight", "Then give me the power you swore."},
    {"DEF_Enc_Defeat3_01", "Hesmalin", "", {"", "", ""}, "", "Take it, and fall with this tower!"},
    {"DEF_Enc_Reunion1Start_01",
     "Hero",
     "",
     {"DEF_Enc_Reunion1Start_02", "", ""},
     "",
     "Knights, lend me your strength."},
    {"DEF_Enc_Reunion1Start_02", "Hero", "", {"", "", ""}, "", "All of it!"},
    {"DEF_Enc_Reunion2Start_01", "Hesmalin", "", {"", "", ""}, "", "What are you becoming?"},
    // The reriru vovade's sepia arena: her intro (the heroes' anger, her jump-in, her guard
    // lowered), her worry for her partner, the outro in which he turns to whoever speaks (her
    // voice 527, the sepia hero's 528) before he strikes, and the break.
    {"DEF_dizadiBattle_Intro1",
     "Dizadi",
     "",
     {"DEF_dizadiBattle_Intro1_2", "", ""},
     "",
     "Who dares climb into my tower?"},
    {"DEF_dizadiBattle_Intro1_2",
     "DevedidSepia",
     "",
     {"DEF_dizadiBattle_Intro1_3", "", ""},
     "angry",
     "Step aside, vovade."},
    {"DEF_dizadiBattle_Intro1_3",
     "Dizadi",
     "",
     {"DEF_dizadiBattle_Intro1_4", "", ""},
     "JumpIn",
     "Then come and move me!"},
    {"DEF_dizadiBattle_Intro1_4", "Dizadi", "", {"", "", ""}, "idle", "My shields have never fallen."},
    {"DEF_dizadiBattle_Worry1", "Dizadi", "", {"DEF_dizadiBattle_Worry1_2", "", ""}, "", "Vova, stay behind me."},
    {"DEF_dizadiBattle_Worry1_2", "Dizadi", "", {"", "", ""}, "putaway", "This one is mine."},
    {"DEF_dizadiBattle_Outro1", "Dizadi", "", {"DEF_dizadiBattle_Outro1_2", "", ""}, "", "Vova... help me up."},
    {"DEF_dizadiBattle_Outro1_2",
     "DevedidSepia",
     "",
     {"DEF_dizadiBattle_Outro1_3", "", ""},
     "threaten",
     "He will not help you now."},
    {"DEF_dizadiBattle_Outro1_3", "Dizadi", "", {"DEF_dizadiBattle_Outro1_4", "", ""}, "dizadi", "Keep away from him!"},
    {"DEF_dizadiBattle_Outro1_4", "DevedidSepia", "", {"", "", ""}, "plead", "Vova, choose your side."},
    {"DEF_dizadiBattle_Break1", "Dizadi", "", {"", "", ""}, "", "The floor... it breaks!"},
    // The sepia flashbacks: Vova's walk with the hero to the camp, the caltrops he hands over
    // (the missed line ends on the entry "caltrops" that hands them), the hesmalin's strike and
    // the epilogue at the camp fire.
    {"DEF_Vova_Intro_01", "Vova", "", {"", "", ""}, "", "Wait for me! The tower is this way."},
    {"DEF_Vova_Intro_Rest_01", "Vova", "", {"", "", ""}, "", "Let us rest here a while."},
    {"DEF_Vova_Intro_Camp_01", "Vova", "", {"", "", ""}, "", "Do you think she is still up there?"},
    {"DEF_Vova_Dizadi_Camp_01", "Vova", "", {"", "", ""}, "", "The vovade guards the next floor."},
    {"DEF_Vova_MissedCaltrops_01", "Vova", "", {"", "", ""}, "caltrops", "You forgot these. Take them."},
    {"DEF_hesmalinConvert_Vova01", "Vova", "", {"", "", ""}, "", "Get up... please get up!"},
    {"DEF_hesmalinConvert_Intro01", "Hesmalin", "", {"", "", ""}, "", "Such a waste of a fine soul."},
    {"DEF_hesmalinConvert_Outro01", "Hesmalin", "", {"", "", ""}, "", "Now you serve me."},
    {"DEF_Ending_Vova1_01", "Vova", "", {"", "", ""}, "", "I kept this for you."},
    {"DEF_Ending_Vova2_01", "Vova", "", {"", "", ""}, "", "Welcome back."},
    // The lightning sorcerer: his greeting, his lines after a defeat by its result, his outro in
    // the reaper's campaign and the alchemist's afterword.
    {"DEF_Bolt_BossIntro_01",
     "Bolt",
     "",
     {"DEF_Bolt_BossIntro_02", "", ""},
     "",
     "So the storm brings me a challenger."},
    {"DEF_Bolt_BossIntro_02", "Hero", "", {"", "", ""}, "", "Then let us see whose thunder is louder."},
    {"DEF_Bolt_BossOutro_01", "Bolt", "", {"", "", ""}, "", "Enough! The sky will remember you."},
    {"DEF_Bolt_BossDefeat_Good_01", "Bolt", "", {"", "", ""}, "", "Not a scratch on you... I yield, this time."},
    {"DEF_Bolt_BossDefeat_Bad_01", "Bolt", "", {"", "", ""}, "", "You won, but my lightning left its mark."},
    {"DEF_Bolt_BossDefeat_Bad_01_tonic", "Bolt", "", {"", "", ""}, "", "You needed your tonics to beat me."},
    // The boomerang boy: his greeting as he drops in, and his sulk once beaten.
    {"DEF_Ririr_BossIntro_01", "Rival", "", {"", "", ""}, "", "Catch these if you can!"},
    {"DEF_Ririr_BossDefeat_01", "Rival", "", {"", "", ""}, "", "Fine, keep your shiny coins. I was bored anyway."},
    // The dark acolyte: his fall through the mirror, the hesmalin's arrival, his burning and his
    // challenge, and the words as she takes him away.
    {"DEF_DRirir_BossIntro_01", "Rival", "", {"", "", ""}, "", "Ow... that mirror was not a door."},
    {"DEF_DRirir_BossE_01", "Rival", "", {"", "", ""}, "", "You! The witch who promised me power!"},
    {"DEF_DRirir_BossExcited_01", "Rival", "", {"", "", ""}, "", "It burns... it burns so well!"},
    {"DEF_DRirir_BossFightIntro_01", "Rival", "", {"", "", ""}, "", "Now, hero. Let us see who the mirror favours."},
    {"DEF_DRirir_BossOutro_01", "Rival", "", {"", "", ""}, "", "This is not over. The glass remembers me."},
    {"DEF_Bolt_BossDefeat_Post", "Hero", "", {"", "", ""}, "", "The storm has passed. On to the next road."},
    // The first hero's double in the alchemist's laboratory: his greeting as he lands, then the
    // words before the drop-in, whose last line (the "Yes") starts the face-off at once. The keys
    // are asked for with the hero prefix, so the default prefix stands before the boss's own.
    {"DEF_DVK_BossSetup_01", "GorK", "", {"", "", ""}, "", "So this is where the potions come from."},
    {"DEF_DVK_BossIntro_01",
     "GorK",
     "",
     {"DEF_DVK_BossIntro_02", "", ""},
     "",
     "Your bombs broke my shield. Shall we settle it?"},
    {"DEF_DVK_BossIntro_02", "Hero", "", {"", "", ""}, "Yes", "Yes. Here and now."},
    // The round table: the hostess's welcome (the guests leave their seats once 28 letters of it
    // show), the first hero's late arrival in the alchemist's campaign, the words under the spool
    // and the alchemist's cry as he hangs in the chain.
    {"DEF_RoundTableIntro_01",
     "Hesmalin",
     "",
     {"", "", ""},
     "",
     "Welcome to my table, heroes. My guests have waited long for you."},
    {"DVK_RoundTableIntro_01",
     "Hesmalin",
     "",
     {"", "", ""},
     "",
     "Welcome to my table, alchemist. One seat is still empty..."},
    {"DEF_RoundTableIntro2_01", "GorK", "", {"", "", ""}, "", "Sorry I am late! Did I miss the soup?"},
    {"DEF_RoundTableHang_01",
     "Hesmalin",
     "",
     {"", "", ""},
     "",
     "Hang there, all of you, and think about your manners."},
    {"DEF_RoundTableHangEscape_01", "Hero", "", {"", "", ""}, "", "Somebody get me down from here!"},
    // The big ghost's greeting, as the door of its room slides shut.
    {"DEF_BigGhost_Intro_01", "Ghost", "", {"", "", ""}, "", "Another soul wanders into my hall..."},
    // The magic mirror's questions (a "yes" fires "TriggerYes"), their dark mirror's forms, and
    // the stage information it tells.
    {"DEF_mirror_select",
     "E",
     "Question_mirrorYesNo_1",
     {"TriggerYes", "TriggerNo", ""},
     "",
     "Shall the glass take you there?"},
    {"DEF_mirror_selectthe",
     "E",
     "Question_mirrorYesNo_1",
     {"TriggerYes", "TriggerNo", ""},
     "",
     "Shall the glass take you to the stage?"},
    {"DEF_mirror_selectentrance",
     "E",
     "Question_mirrorYesNo_1",
     {"TriggerYes", "TriggerNo", ""},
     "",
     "Shall the glass take you to the tower's gate?"},
    {"DEF_mirror_selectDark",
     "E",
     "Question_mirrorYesNo_1",
     {"TriggerYes", "TriggerNo", ""},
     "",
     "Dare you enter the dark glass?"},
    {"DEF_mirror_selecttheDark",
     "E",
     "Question_mirrorYesNo_1",
     {"TriggerYes", "TriggerNo", ""},
     "",
     "Dare you enter the dark glass to the stage?"},
    {"DEF_mirror_selectentranceDark",
     "E",
     "Question_mirrorYesNo_1",
     {"TriggerYes", "TriggerNo", ""},
     "",
     "Dare you enter the dark glass to the gate?"},
    {"Question_mirrorYesNo_1", "Blank", "", {"Question_mirrorYesNo_2", "", ""}, "", "Yes"},
    {"Question_mirrorYesNo_2", "Blank", "", {"", "", ""}, "", "No"},
    {"DEF_mirror_info_ossuary", "E", "", {"", "", ""}, "", "A village where the dead walk."},
    {"DEF_mirror_info_clockwork", "E", "", {"", "", ""}, "", "A tower of gears."},
    {"DEF_mirror_info_vuvavaruv", "E", "", {"", "", ""}, "", "The old castle."},
    {"DEF_mirror_info_derelictfrigate", "E", "", {"", "", ""}, "", "A ship without a crew."},
    {"DEF_mirror_info_plains", "E", "", {"", "", ""}, "", "Open ground under a wide sky."},
    {"DEF_mirror_info_tower1", "E", "", {"", "", ""}, "", "The gate of the tower."},
    {"DEF_mirror_info_tower4", "E", "", {"", "", ""}, "", "The top of the tower."},
    {"DEF_mirror_info_alchemylab", "E", "", {"", "", ""}, "", "A laboratory full of smoke."},
    {"DEF_mirror_info_cindercitadel", "E", "", {"", "", ""}, "", "A citadel of embers."},
    {"DEF_mirror_info_brassnarwhal", "E", "", {"", "", ""}, "", "A ship that swims under the sea."},
    {"DEF_mirror_info_skygalleon", "E", "", {"", "", ""}, "", "A ship that sails the clouds."},
    // The townsfolk: three lines of one villager, a merchant whose shop opens on the trigger of
    // his second line, a farmer whose thanks pay a tip, and the talking chest's merchant with the
    // lines the chest switches to (an offer, no trade, bought, and his idle line).
    // The alchemist's hub host: the first meeting, her shop with the research coins, the
    // research's closing line that opens the recipes, and the arrival in the brewhall.
    // The alchemist's last camp fire before the credits: the brewmaster's five lines, the first
    // while his companion walks over, the second as he bows.
    {"DEF_PreCredits_01-01", "Vudi", "", {"", "", ""}, "walkLeft", "So this is where the road led you."},
    {"DEF_PreCredits_02-01", "Vudi", "", {"", "", ""}, "", "Thank you, all of you."},
    {"DEF_PreCredits_03-01", "Vudi", "", {"", "", ""}, "", "The brewhall will stand again."},
    {"DEF_PreCredits_04-01", "Vudi", "", {"", "", ""}, "", "Listen... something is coming."},
    {"DEF_PreCredits_05-01", "Vudi", "", {"", "", ""}, "", "Minions! Here, of all places!"},
    // The alchemist's village: the minion who shows him his moves.
    {"DEF_tutorialMinion_01", "Townsfolk", "", {"", "", ""}, "", "Watch, master! Jump, then jump again in the air!"},
    {"DEF_VudiCampfire_1_01", "Vudi", "", {"DEF_VudiCampfire_1_02", "", ""}, "", "A visitor! Mind the cauldrons."},
    {"DEF_VudiCampfire_1_02", "Vudi", "", {"", "", ""}, "", "Come, I will show you my brewhall."},
    {"DEF_VudiCampfire_11_01", "Vudi", "", {"", "", ""}, "talkShop", "Welcome below. Ask me for anything."},
    {"DEF_VudiShop_01", "Vudi", "", {"DEF_VudiShop_02", "", ""}, "", "Research coins! Hand them over."},
    {"DEF_VudiShop_02", "Vudi", "", {"", "", ""}, "researchCoin", "Watch the coins dance."},
    {"DEF_VudiShop_RL_01", "Vudi", "", {"", "", ""}, "researchCoin", "More coins, more recipes."},
    {"DEF_VudiShop_SL_01", "Vudi", "", {"", "", ""}, "TriggerShop", "Every recipe is known. Buy one?"},
    {"DEF_VudiShop_Leave", "Vudi", "", {"", "", ""}, "", "You own every brew there is."},
    {"DEF_VudiShop_Coins_Upgrade_Shop", "Vudi", "", {"", "", ""}, "TriggerShop", "New recipes! Have a look."},
    {"DEF_VudiPandemonium_Hint_01", "Vudi", "", {"", "", ""}, "", "Bring me fifty coins for the last one."},
    {"DEF_VudiPandemonium_Returned_01", "Vudi", "", {"", "", ""}, "researchCoin", "The last research, at last."},
    {"DEF_VudiPandemonium_Returned_02", "Vudi", "", {"", "", ""}, "", "Use it well."},
    {"DEF_VudiShop_HealthUpgrade", "Vudi", "", {"", "", ""}, "", "Drink this, it will do you good."},
    {"DEF_Village_Talker_01", "Townsfolk", "", {"DEF_Village_Talker_02", "", ""}, "", "Lovely weather today."},
    {"DEF_Village_Talker_02", "Townsfolk", "", {"DEF_Village_Talker_03", "", ""}, "", "The well water is sweet."},
    {"DEF_Village_Talker_03", "Townsfolk", "", {"", "", ""}, "", "Come back at harvest time!"},
    {"DEF_Village_Merchant_01", "Merchant", "", {"DEF_Village_Merchant_02", "", ""}, "", "Tonics! Fresh tonics!"},
    {"DEF_Village_Merchant_02", "Merchant", "", {"", "", ""}, "TriggerShop", "Have a look at my wares."},
    // The market's merchants: the cook, who cooks a meal ticket when asked (the trigger "Yes"
    // sets him to work), the magic seller waiting for the hero's first relic, the relic seller
    // sold out, the smith, cook, magic and relic sellers once everything is bought, and the
    // travelling trader's first greeting and his later one.
    {"DEF_NPC_healthGuy_01", "Merchant", "", {"", "", ""}, "", "Hungry? Bring me a meal ticket and I will cook."},
    {"DEF_NPC_healthGuy_ticket_01",
     "Merchant",
     "DEF_NPC_healthGuy_ticket_A1",
     {"DEF_NPC_healthGuy_ticket_yes", "DEF_NPC_healthGuy_ticket_later", ""},
     "",
     "A meal ticket! Shall I cook it for you?"},
    {"DEF_NPC_healthGuy_ticketMulti_01",
     "Merchant",
     "DEF_NPC_healthGuy_ticket_A1",
     {"DEF_NPC_healthGuy_ticket_yes", "DEF_NPC_healthGuy_ticket_later", ""},
     "",
     "Meal tickets! Shall I cook them for you?"},
    {"DEF_NPC_healthGuy_ticket_A1", "Blank", "", {"DEF_NPC_healthGuy_ticket_A2", "", ""}, "", "Cook it"},
    {"DEF_NPC_healthGuy_ticket_A2", "Blank", "", {"", "", ""}, "", "Not now"},
    {"DEF_NPC_healthGuy_ticket_yes", "Merchant", "", {"", "", ""}, "Yes", "Coming right up!"},
    {"DEF_NPC_healthGuy_ticket_later", "Merchant", "", {"", "", ""}, "", "Keep it for later, then."},
    {"DEF_NPC_healthGuy_ticket_no", "Merchant", "", {"", "", ""}, "", "Your meal is on the table. Eat up!"},
    {"DEF_NPC_healthGuy_out_01", "Merchant", "", {"", "", ""}, "", "You have eaten all I can cook."},
    {"DEF_NPC_magicGuy_01", "Merchant", "", {"", "", ""}, "", "Magic is no use without a relic. Find one first."},
    {"DEF_NPC_magicGuy_complete_01", "Merchant", "", {"", "", ""}, "", "Your magic is as strong as it gets."},
    {"DEF_NPC_relicGuy_out_01", "Merchant", "", {"", "", ""}, "", "Sold out! Come back after your next stage."},
    {"DEF_NPC_relicGuy_complete_01", "Merchant", "", {"", "", ""}, "", "You own every relic I ever had."},
    {"DEF_NPC_gorvinSmith_complete_01", "Merchant", "", {"", "", ""}, "", "Your blade is as sharp as it gets."},
    {"DEF_banterFalkesIntro_01", "Merchant", "", {"", "", ""}, "", "Fresh from the road! Have a look."},
    {"DEF_banterFalkes_01", "Merchant", "", {"", "", ""}, "", "Back again? Have a look."},
    {"DEF_Village_Tipper_01",
     "Townsfolk",
     "",
     {"DEF_Village_Tipper_02", "", ""},
     "",
     "You chased the crows off my field!"},
    {"DEF_Village_Tipper_02", "Townsfolk", "", {"", "", ""}, "TriggerHatTip", "Take this for your trouble."},
    {"DEF_Village_Chest_01", "ChestMerchant", "", {"", "", ""}, "", "Psst. A fine relic, for a fair price."},
    // The ball field: the host's offer (its trigger starts the game) and his verdicts, the
    // dancer before, at and after her dance (the trigger "Dance" starts it), and the song
    // scroll scholar's greetings (the trigger "Exchange" hands the scrolls in).
    {"DEF_NPC_clergy_01", "Townsfolk", "", {"", "", ""}, "Play", "Catch my balls! Score 75 and I'll pay."},
    {"DEF_NPC_clergy_retry", "Townsfolk", "", {"", "", ""}, "Play", "Another round?"},
    {"DEF_NPC_clergy_lose", "Townsfolk", "", {"", "", ""}, "", "Not enough. Try again!"},
    {"DEF_NPC_clergy_win", "Townsfolk", "", {"", "", ""}, "", "A winner! Here is your prize."},
    {"DEF_NPC_clergy_win_repeat", "Townsfolk", "", {"", "", ""}, "", "You did it again!"},
    {"DEF_NPC_clergy_win_01_repeat", "Townsfolk", "", {"", "", ""}, "", "Champion of the field!"},
    {"DEF_NPC_dancer_ddvk_pre_01", "Townsfolk", "", {"", "", ""}, "Dance", "Care to see a dance?"},
    {"DEF_NPC_dancer_ddvk_post_01", "Townsfolk", "", {"", "", ""}, "Dance", "The music is back! Watch me!"},
    {"DEF_NPC_dancer_01", "Townsfolk", "", {"", "", ""}, "Dance", "Once more, from the top!"},
    {"DEF_songScrollsZidev_intro_01", "Townsfolk", "", {"", "", ""}, "", "I collect song scrolls. Bring me some!"},
    {"DEF_songScrollsZidev_scrollNew_01", "Townsfolk", "", {"", "", ""}, "Exchange", "A scroll! 500 gold for it."},
    {"DEF_songScrollsZidev_scrollNewMulti_01", "Townsfolk", "", {"", "", ""}, "Exchange", "Scrolls! 500 gold apiece."},
    {"DEF_songScrollsZidev_greet_01", "Townsfolk", "", {"", "", ""}, "", "Any new songs?"},
    {"DEF_songScrollsZidev_complete_01", "Townsfolk", "", {"", "", ""}, "", "My collection is complete!"},
    {"DEF_songScrollsZidev_postExchangeTipStart", "Townsfolk", "", {"", "", ""}, "", "Come back with more."},
    // The pond king: his first talk (he bobs through its first line, then opens his shop), his
    // question at the later talks (ichor, a dance or leave), his lines after a dance, a pour, an
    // empty purchase and the first purchase, his anger at a fisher, his greeting after a death,
    // and the alchemist's pandemonium offer.
    {"DEF_NPC_vevavuzuZova_01",
     "Vevavuzu",
     "",
     {"DEF_NPC_vevavuzuZova_01_2", "", ""},
     "TriggerDance",
     "BLUB! A chalice bearer at my royal pond!"},
    {"DEF_NPC_vevavuzuZova_01_2", "Vevavuzu", "", {"", "", ""}, "TriggerShop", "Let me fill it with my ichor."},
    {"DEF_NPC_vevavuzuZova_01-1",
     "Vevavuzu",
     "DEF_NPC_vevavuzuZova_01-1_A1",
     {"TriggerShop", "DEF_NPC_vevavuzuZova_Dance", "TriggerLeave"},
     "",
     "Back for ichor, or for a dance?"},
    {"DEF_NPC_vevavuzuZova_01-1_A1", "Blank", "", {"DEF_NPC_vevavuzuZova_01-1_A2", "", ""}, "", "Ichor"},
    {"DEF_NPC_vevavuzuZova_01-1_A2", "Blank", "", {"DEF_NPC_vevavuzuZova_01-1_A3", "", ""}, "", "Dance"},
    {"DEF_NPC_vevavuzuZova_01-1_A3", "Blank", "", {"", "", ""}, "", "Leave"},
    {"DEF_NPC_vevavuzuZova_Dance", "Vevavuzu", "", {"", "", ""}, "Dance", "Behold my troupe!"},
    {"DEF_NPC_vevavuzuZova_03-2", "Vevavuzu", "", {"", "", ""}, "", "Come back and dance any time."},
    {"DEF_NPC_vevavuzuZova_06", "Vevavuzu", "", {"", "", ""}, "", "Drink it deep when you need it."},
    {"DEF_NPC_vevavuzuZova_07", "Vevavuzu", "", {"", "", ""}, "", "BLUB BLUB! What a dance!"},
    {"DEF_NPC_vevavuzuZova_08", "Vevavuzu", "", {"", "", ""}, "", "Nothing? Then off with you."},
    {"DEF_NPC_vevavuzuZova_09", "Vevavuzu", "", {"", "", ""}, "", "A purchase! That calls for a dance!"},
    {"DEF_NPC_vevavuzuZova_Mad_1", "Vevavuzu", "", {"", "", ""}, "", "WHO FISHES IN MY POND?!"},
    {"DEF_NPC_vevavuzuZova_StaySafe_1", "Vevavuzu", "", {"", "", ""}, "", "Back from the dead? Stay safe."},
    {"DEF_Pandemonium_Vevavuzu_01",
     "Vevavuzu",
     "",
     {"", "", ""},
     "TriggerPandemonium",
     "That chalice hums. Let me fill it with pandemonium!"},
    // The airship's scenes: each line's trigger word is the cue its scene waits for.
    {"DEF_airShipIntro_01",
     "Elder",
     "",
     {"DEF_airShipIntro_02", "", ""},
     "faceRooster",
     "Welcome aboard your ship, my king!"},
    {"DEF_airShipIntro_02", "Elder", "", {"", "", ""}, "faceBard", "The war room is ready for your plans."},
    {"DEF_airShipMomIntro_01", "Elder", "", {"", "", ""}, "", "I will cook for the whole crew."},
    {"DEF_KP_ShipIntro_01",
     "Elder",
     "",
     {"DEF_KP_ShipIntro_02", "", ""},
     "faceVuvavaruv",
     "Is this the famous flying ship?"},
    {"DEF_KP_ShipIntro_02", "Elder", "", {"DEF_KP_ShipIntro_03", "", ""}, "friends", "We will be the best of friends!"},
    {"DEF_KP_ShipIntro_03", "Elder", "", {"", "", ""}, "TriggerRevealWin", "Mark my banner on your wall."},
    {"DEF_TG_ShipIntro_01", "Elder", "", {"DEF_TG_ShipIntro_02", "", ""}, "", "The pond folk send their greetings."},
    {"DEF_TG_ShipIntro_02", "Elder", "", {"", "", ""}, "TriggerRevealWin", "Another banner for the war room!"},
    {"DEF_NPC_vevavuzuZovaShip_01", "Elder", "", {"", "", ""}, "", "A fine tub you have given me."},
    {"DEF_WarRoomDiscover_Vuvavaruv_01_mom", "Elder", "", {"", "", ""}, "", "There is someone new in the war room."},
    {"DEF_WarRoomDiscover_Vevavuzu_MP_01",
     "Elder",
     "",
     {"DEF_WarRoomDiscover_Vevavuzu_MP_02", "", ""},
     "",
     "Look who climbed aboard!"},
    {"DEF_WarRoomDiscover_Vevavuzu_MP_02", "Elder", "", {"", "", ""}, "smile", "He is smiling at you."},
    {"DEF_WarRoomDiscover_Vevavuzu_01",
     "Elder",
     "",
     {"DEF_WarRoomDiscover_Vevavuzu_02", "", ""},
     "close",
     "Come closer, little one."},
    {"DEF_WarRoomDiscover_Vevavuzu_02", "Elder", "", {"", "", ""}, "snap", "Enough of that, now."},
    {"DEF_WarRoomDiscover_Hawfel_01", "Elder", "", {"", "", ""}, "", "What is that rumbling?"},
    {"DEF_WarRoomDiscover_Hawfel_02", "Elder", "", {"", "", ""}, "down", "Put me down at once!"},
    {"DEF_Hat_ShopIntro_01", "Elder", "", {"", "", ""}, "", "My hat shop is open for business."},
    {"DEF_WarRoomReveal_Vuvavaruv_01",
     "Elder",
     "",
     {"DEF_WarRoomReveal_Vuvavaruv_02", "", ""},
     "faceRoosterScratch",
     "Our first banner."},
    {"DEF_WarRoomReveal_Vuvavaruv_02", "Elder", "", {"", "", ""}, "TriggerWalk", "Now go and win it!"},
    {"DEF_WarRoomReveal_Vevavuzu_01",
     "Elder",
     "",
     {"DEF_WarRoomReveal_Vevavuzu_02", "", ""},
     "TriggerRevealWin",
     "One banner won."},
    {"DEF_WarRoomReveal_Vevavuzu_02", "Elder", "", {"", "", ""}, "TriggerReveal", "And the next one waits."},
    {"DEF_WarRoomReveal_Hawfel_01",
     "Elder",
     "",
     {"DEF_WarRoomReveal_Hawfel_02", "", ""},
     "TriggerReveal",
     "The pond folk are with us."},
    {"DEF_WarRoomReveal_Hawfel_02",
     "Elder",
     "",
     {"", "", ""},
     "TriggerCheer",
     "Three cheers for the king and his crew!"},
    {"DEF_WarRoomReveal_Hesmalin_01", "Elder", "", {"", "", ""}, "wave", "Only one banner is left."},
    {"DEF_WarRoomReveal_HesmalinView_01", "Hesmalin", "", {"", "", ""}, "", "I see you up there."},
    {"DEF_WarRoomWamsel_01", "Elder", "", {"", "", ""}, "", "The sky galleon is upon us!"},
    {"DEF_propellerShipSaved_01", "Elder", "", {"", "", ""}, "", "You saved the ship!"},
    // The street's passers-by: one line each.
    {"DEF_Passerby_A1", "NPC_villagerA", "", {"", "", ""}, "", "Lovely day for a stroll."},
    {"DEF_Passerby_A2", "NPC_villagerB", "", {"", "", ""}, "", "Mind the puddles!"},
    {"DEF_Passerby_FishHead", "NPC_fishHead", "", {"", "", ""}, "", "Blub."},
    {"DEF_Passerby_B1", "NPC_spearViking", "", {"", "", ""}, "", "Duh."},
    {"DEF_NPC_relicChest_03", "ChestMerchant", "", {"", "", ""}, "", "Still here? Off you go."},
    {"DEF_NPC_relicChest_noTrade_01",
     "ChestMerchant",
     "",
     {"", "", ""},
     "",
     "Bring me a relic of your own and we can trade."},
    {"DEF_NPC_relicChest_noTrade_04", "ChestMerchant", "", {"", "", ""}, "", "No relic, no trade."},
    {"DEF_NPC_relicChest_noTrade_05", "ChestMerchant", "", {"", "", ""}, "", "A pleasure doing business."},
    // The guards' posts: the museum guards, Divozevo at the arena's gate and the pass master with
    // the trigger words that open his trap door.
    {"DEF_NPC_museumGuard_05", "Guard", "", {"", "", ""}, "", "The ghosts are gone! Take this for your trouble."},
    {"DEF_HallOfLaurels_01",
     "Guard",
     "",
     {"", "", ""},
     "",
     "The Hall of Laurels. Walk on; the doors close behind you."},
    {"DEF_HallOfLaurels_04", "Guard", "", {"", "", ""}, "", "You cleared the hall! A tip for the champion."},
    {"DEF_HallOfLaurels_05_02", "Guard", "", {"", "", ""}, "", "The hall is quiet now."},
    {"DEF_HallOfLaurels_10", "Guard", "", {"", "", ""}, "", "Within the time! Your best run is on the board."},
    {"DEF_HallOfLaurels_11", "Guard", "", {"", "", ""}, "", "Out of time. The hall is as you left it."},
    {"DEF_HallOfLaurels_13", "Guard", "", {"", "", ""}, "", "The clock starts when the doors close."},
    {"DEF_NPC_divozevo_02", "Guard", "", {"", "", ""}, "", "Halt! Nobody walks past the arena's gate unannounced."},
    {"DEF_NPC_divozevo_01", "Guard", "", {"", "", ""}, "", "The pass master is to my left. Behind me is off limits."},
    {"DEF_NPC_divozevo_stop_01", "Guard", "", {"", "", ""}, "", "Hey! Where do you think you are going?"},
    {"DEF_NPC_divozevo_stayout_01", "Guard", "", {"", "", ""}, "", "Stay out of there."},
    {"DEF_NPC_divozevo_stayout_02", "Guard", "", {"", "", ""}, "", "I said stay out!"},
    {"DEF_NPC_divozevo_stayout_03", "Guard", "", {"", "", ""}, "", "Again? Stay. Out."},
    {"DEF_SPArena_Passmaster_01", "Guard", "", {"", "", ""}, "SPArena", "The arena awaits. Mind the floor."},
    {"DEF_SPArena_Passmaster_10", "Guard", "", {"", "", ""}, "SPBattle", "Another round against your own run?"},
    {"DEF_SPArena_Passmaster_13", "Guard", "", {"", "", ""}, "", "A win! Here is your purse."},
    {"DEF_SPArena_Passmaster_14", "Guard", "", {"", "", ""}, "", "Beaten. Better luck next time."},
    {"DEF_SPArena_Passmaster_19", "Guard", "", {"", "", ""}, "", "A draw. Nobody is paid."},
    {"DEF_SPArena_Passmaster_23", "Guard", "", {"", "", ""}, "", "A fine run, and I kept the recording."},
    {"DEF_SPArena_Passmaster_26", "Guard", "", {"", "", ""}, "", "A fine run."},
    {"DEF_SPArena_Passmaster_27", "Guard", "", {"", "", ""}, "", "Enjoyed the show?"},
    // The card teacher's lines through the tutorial match.
    {"DEF_NPC_cardTeacher_tutorial_01", "NPC_cardPlayer", "", {"", "", ""}, "", "Pick a card, then a square for it."},
    {"DEF_NPC_cardTeacher_tutorial_02", "NPC_cardPlayer", "", {"", "", ""}, "", "Arrows push the cards next to them."},
    {"DEF_NPC_cardTeacher_tutorial_03", "NPC_cardPlayer", "", {"", "", ""}, "", "Hold the gem squares to win."},
    {"DEF_NPC_cardTeacher_tutorial_04", "NPC_cardPlayer", "", {"", "", ""}, "", "Push from the edge of the board."},
    {"DEF_NPC_cardTeacher_tutorial_06", "NPC_cardPlayer", "", {"", "", ""}, "", "Now finish the match on your own."},
    // A challenger's word after each result of his match.
    {"DEF_NPC_card_won", "NPC_cardPlayer", "", {"", "", ""}, "", "Well played! You have earned that win."},
    {"DEF_NPC_card_lost", "NPC_cardPlayer", "", {"", "", ""}, "", "Ha! Come back when your deck is stronger."},
    {"DEF_NPC_card_draw", "NPC_cardPlayer", "", {"", "", ""}, "", "A draw! We must play again some time."},
    // The pond king's fight: his two intro lines, the rescue of a hero who fell in and the outro,
    // whose second line brings in his guests.
    {"DEF_VevavuzuBoss_Intro01_01", "Vevavuzu", "", {"", "", ""}, "", "Who splashes about in my pond?"},
    {"DEF_VevavuzuBoss_Intro02_01", "Vevavuzu", "", {"", "", ""}, "", "Then dance with the king of the fish!"},
    {"DEF_VevavuzuBoss_OutroSave_01", "Vevavuzu", "", {"", "", ""}, "", "Up you come. Nobody drowns in my pond."},
    {"DEF_VevavuzuBoss_Outro_01",
     "Vevavuzu",
     "",
     {"DEF_VevavuzuBoss_Outro_02", "", ""},
     "",
     "You dance better than my whole court."},
    {"DEF_VevavuzuBoss_Outro_02", "Vevavuzu", "", {"", "", ""}, "acolyteAppear", "Come, friends! We ride!"},
    // The whip boss: his arena greeting; his cameo in the tower hub (a sulk on "down"), the last
    // line said with the heroes turned to the mirror; his defeat and, in the alchemist's
    // campaign, the talk whose "Recruit" line brings him over and his words in his new look.
    {"DEF_Radar_BossIntro_01", "Radar", "", {"", "", ""}, "", "Nobody outruns my whip. Nobody!"},
    {"DEF_Radar_BossIntro1_01", "Radar", "", {"", "", ""}, "", "Ta-daa! Did you miss me?"},
    {"DEF_Radar_BossIntro2_01", "Radar", "", {"", "", ""}, "", "Behold the fastest whip in the tower!"},
    {"DEF_Radar_BossIntro3_01", "Radar", "", {"", "", ""}, "down", "You do not look impressed..."},
    {"DEF_Radar_BossIntro4_01", "Radar", "", {"", "", ""}, "", "Fine. Meet me in the arena, then."},
    {"DEF_Radar_BossIntro5_01", "Radar", "", {"", "", ""}, "", "Nobody ever claps for me."},
    {"DEF_Radar_BossIntro6_01", "Hero", "", {"", "", ""}, "", "Who let him in here?"},
    {"DEF_Radar_BossDefeat_01", "Radar", "", {"", "", ""}, "", "My whip... my beautiful whip..."},
    {"DEF_Radar_BossDefeat_post_01", "Radar", "", {"DEF_Radar_BossDefeat_post_02", "", ""}, "", "Are you still here?"},
    {"DEF_Radar_BossDefeat_post_02", "Hero", "", {"", "", ""}, "Recruit", "Come and work for me."},
    {"DEF_Radar_BossDefeat_post_04", "Radar", "", {"", "", ""}, "", "New coat, new whip, new boss!"},
    // The bird king's throne intro, whose lines carry his rise, his reveal and his way down to the
    // fight, and his outro: the villain's visit, the transformation cue and the bird's ride.
    {"DEF_HawfelBoss_Intro_01",
     "Hawfel",
     "",
     {"DEF_HawfelBoss_Intro_02", "", ""},
     "",
     "Who walks into the hall of the king of birds?"},
    {"DEF_HawfelBoss_Intro_02", "Hawfel", "", {"DEF_HawfelBoss_Intro_03", "", ""}, "TriggerRise", "Rise, my court!"},
    {"DEF_HawfelBoss_Intro_03",
     "Hawfel",
     "",
     {"DEF_HawfelBoss_Intro_04", "", ""},
     "TriggerReveal",
     "Behold the feathered crown!"},
    {"DEF_HawfelBoss_Intro_04", "Hawfel", "", {"", "", ""}, "TriggerTravel", "Shut the doors. Nobody leaves my hall."},
    {"DEF_HawfelBoss_Outro_01",
     "Hawfel",
     "",
     {"DEF_HawfelBoss_Outro_02", "", ""},
     "",
     "Peep! Do not hurt me, I was only wearing the crown."},
    {"DEF_HawfelBoss_Outro_02", "Hawfel", "", {"", "", ""}, "", "Somebody gave it to me, I swear!"},
    {"DEF_HawfelBoss_Outro3_01",
     "Hesmalin",
     "",
     {"DEF_HawfelBoss_Outro3_02", "", ""},
     "",
     "What a useless little king."},
    {"DEF_HawfelBoss_Outro3_02", "Hesmalin", "", {"", "", ""}, "transform", "Let me show you what a crown is for."},
    {"DEF_HawfelBoss_Outro3_04", "Hesmalin", "", {"", "", ""}, "", "We will meet again."},
    {"DEF_HawfelBoss_Outro4_01", "Hawfel", "", {"", "", ""}, "", "She is gone! Let me make it up to you."},
    {"DEF_HawfelBoss_Outro5_01", "Hawfel", "", {"", "", ""}, "flyDown", "Hop on, I will fly you out!"},
    // The giant king's outro: the hesmalin speaks and the heroes turn, think and proclaim; then
    // the court's soldiers march in.
    {"ZVK_Enc_GigaOutro_01", "Hesmalin", "", {"ZVK_Enc_GigaOutro_02", "", ""}, "face", "So the giant has fallen."},
    {"ZVK_Enc_GigaOutro_02", "Hesmalin", "", {"ZVK_Enc_GigaOutro_03", "", ""}, "think", "And who will rule now?"},
    {"ZVK_Enc_GigaOutro_03", "Hero", "", {"", "", ""}, "proclaim", "The king does. Hear me!"},
    {"ZVK_Enc_GigaOutroPost_01", "Hesmalin", "", {"", "", ""}, "", "Enjoy your crown while it lasts."},
    // The card sorceress of the airship's hall: her summon, her rise, her match, the fight's
    // opening line with its two cues (she flies, then grows angry), and her parting words.
    {"airshipCards_giga_01", "Elder", "", {"", "", ""}, "", "So the king comes to my hall at last."},
    {"airshipCards_giga_02", "Elder", "", {"", "", ""}, "", "Sit, and we shall see what your cards are worth."},
    {"airshipCards_giga_03", "Elder", "", {"", "", ""}, "", "Take your seat at my table."},
    {"airshipCards_gigaFight_01", "Elder", "", {"airshipCards_gigaFight_02", "", ""}, "fly", "You won? Impossible!"},
    {"airshipCards_gigaFight_02", "Elder", "", {"", "", ""}, "anger", "Then face me as I truly am!"},
    {"airshipCards_gigaFightOutro_01", "Elder", "", {"", "", ""}, "", "You have beaten me fairly. Take this."},
    {"airshipCards_gigaFightOutro_02", "Elder", "", {"", "", ""}, "", "Until we play again, king."},
    // The armory's event: the knights gather, the hero takes his place, the guards are beaten,
    // the armory rises as a ship, and it is gone.
    {"DEF_armoryBattleIntro1_01", "Guard", "", {"", "", ""}, "", "To the armory! The guards are coming!"},
    {"DEF_armoryBattleIntro2_01", "Guard", "", {"", "", ""}, "", "Stand with us, hero. Here they come!"},
    {"DEF_armoryBattleIntro3_01", "Guard", "", {"", "", ""}, "", "The guards are beaten! The armory is ours!"},
    {"DEF_armoryBattleIntro4_01", "Merchant", "", {"", "", ""}, "", "Hold on to something. She is waking up!"},
    {"DEF_armoryBattleIntro5_01", "Guard", "", {"", "", ""}, "", "The armory flies! Fair winds to them."},
    // The guests at the fort: their question (the course or the map) and their farewell. A race
    // begun from the fort starts on the bikes, so the question promises the course, not the chasm.
    {"ZaresIntro_01", "Elder", "", {"ZaresIntro_02", "", ""}, "", "Ahoy! We dropped in from the sky ship."},
    {"ZaresIntro_02",
     "Elder",
     "ZaresIntro_02_A1",
     {"ZaresIntro_yes_01", "ZaresIntro_no_01", ""},
     "",
     "Race us on our bikes along the course?"},
    {"ZaresIntro_02_A1", "Blank", "", {"ZaresIntro_02_A2", "", ""}, "", "Race"},
    {"ZaresIntro_02_A2", "Blank", "", {"", "", ""}, "", "Not now"},
    {"ZaresIntro_yes_01", "Elder", "", {"", "", ""}, "start", "Then mount up and keep up!"},
    {"ZaresIntro_no_01", "Elder", "", {"", "", ""}, "", "We will wait by the fort."},
    {"ZaresOutro_01", "Elder", "", {"ZaresOutro_02", "", ""}, "", "What a ride! You beat us fair and square."},
    {"ZaresOutro_02", "Elder", "", {"", "", ""}, "", "Come find us again some day!"},
    // The hoop kid, once a hero has knocked its hoop away.
    {"DEF_NPC_hoopKid_02", "NPC_villagerA", "", {"", "", ""}, "", "Hey! That was my hoop..."},
    // The giant acolyte's outro with the reaper: her locket glows on its cue, he gives up, and
    // the small acolyte sits up and down again on his cues.
    {"DDVK_Enc_GigaOutro_01", "Hesmalin", "", {"DDVK_Enc_GigaOutro_02", "", ""}, "", "Fallen already? How useless."},
    {"DDVK_Enc_GigaOutro_02", "Hesmalin", "", {"", "", ""}, "locketGlow", "Then I shall take back what I lent you."},
    {"DDVK_Enc_GigaOutro2_01", "Hero", "", {"", "", ""}, "", "Leave him be. He has lost enough."},
    {"DDVK_Enc_GigaGiveUp_01", "Rival", "", {"", "", ""}, "", "I... give up. Let it all burn away."},
    {"DDVK_Enc_GigaOver_01", "Rival", "", {"DDVK_Enc_GigaOver_02", "", ""}, "situp", "Where... where am I?"},
    {"DDVK_Enc_GigaOver_02", "Hero", "", {"DDVK_Enc_GigaOver_03", "", ""}, "", "Somewhere safe. Rest now."},
    {"DDVK_Enc_GigaOver_03", "Rival", "", {"", "", ""}, "sitdown", "Thank you... reaper."},
    // The ichor fish of the fishing pits: no chalice to fill, an empty one it fills, only full ones.
    {"DEF_Fish_NoChalice_01", "Elder", "", {"", "", ""}, "", "A fish of pure ichor! Without a chalice it slips away."},
    {"DEF_Fish_FillChalice_01",
     "Elder",
     "",
     {"", "", ""},
     "",
     "A fish of pure ichor! It pours itself into your chalice."},
    {"DEF_Fish_FullChalice_01",
     "Elder",
     "",
     {"", "", ""},
     "",
     "A fish of pure ichor! Your chalices are full, so it swims home."},
};

struct SpeakerRow {
    const char* rowKey;
    const char* speaker;
    const char* wildcard;
    const char* portrait;
    const char* voice;
    const char* palette;
    const char* name;
    const char* swapName;
    const char* neutralName;
};

const SpeakerRow kSpeakerRows[] = {
    {"Hero_GKM", "Hero", "GKM_", tbSampleDialogue::kHeroPortrait, "VO_PLAYER", "", "Gorvin", "", ""},
    {"Hero_DVK", "Hero", "DVK_", tbSampleDialogue::kAlchemistPortrait, "VO_PLAYER", "", "Devove", "", ""},
    {"Hero_DEF", "Hero", "DEF_", tbSampleDialogue::kHeroPortrait, "VO_PLAYER", "", "Hero", "", ""},
    // Rows 3 to 5 are the second, third and fourth campaigns' heroes: the screens that head a
    // campaign with its hero's name (the feats, the challenges, the sound test) look them up there.
    {"DvK", "DvK", "", tbSampleDialogue::kAlchemistPortrait, "VO_DEFAULT", "", "Devove", "Devova", "Dev"},
    {"DdvK", "DdvK", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Devedid", "Devedida", "Ded"},
    {"ZVK", "ZVK", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Zova", "Zovana", "Zov"},
    {"GorK", "GorK", "", tbSampleDialogue::kHeroPortrait, "VO_PLAYER", "", "Gorvin", "Gorvina", "Gor"},
    {"Elder", "Elder", "", tbSampleDialogue::kElderPortrait, "VO_E", "gkFancy", "Elder", "", ""},
    {"Painter", "Painter", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Painter", "", ""},
    {"Guard", "Guard", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Guard", "", ""},
    {"Hesmalin", "Hesmalin", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Hesmalin", "", ""},
    {"Rival", "Rival", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Ririr", "", ""},
    {"Vovade", "Vovade", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Vovade", "", ""},
    {"Vova", "Vova", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Vova", "", ""},
    {"Bolt", "Bolt", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Sorcerer", "", ""},
    {"Ghost", "Ghost", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Big Ghost", "", ""},
    // The reriru vovade and the sepia hero speak with their own voices (events 527 and 528),
    // which her partner turns to.
    {"Dizadi", "Dizadi", "", tbSampleDialogue::kElderPortrait, "VO_DZK", "", "Vovade", "", ""},
    {"DevedidSepia", "DevedidSepia", "", tbSampleDialogue::kHeroPortrait, "VO_DDVK", "", "Devedid", "", ""},
    // The other body-swap characters: a name, a swapped name and a neutral name each.
    {"DzK", "DzK", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Dazeka", "Dazek", "Daz"},
    {"FNK", "FNK", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Fenik", "Fenika", "Fen"},
    {"WmK", "WmK", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Wumok", "Wumoka", "Wum"},
    {"SFK", "SFK", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Sefik", "Sefika", "Sef"},
    {"RzK", "RzK", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Rezok", "Rezoka", "Rez"},
    {"KbK", "KbK", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Kobuk", "Kobuka", "Kob"},
    {"PbK", "PbK", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Pobek", "Pobeka", "Pob"},
    {"VvK", "VvK", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Vuvavaruv", "Vuvavaruva", "Vuv"},
    {"E", "E", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Enchantra", "Enchanter", "Enchant"},
    {"NPC_zerodivoz", "NPC_zerodivoz", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Zerodivoz",
     "Zerodivoza", "Zero"},
    {"Townsfolk", "Townsfolk", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Villager", "", ""},
    {"Merchant", "Merchant", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Merchant", "", ""},
    {"Vudi", "Vudi", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Vudi", "", ""},
    {"ChestMerchant", "ChestMerchant", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Chest Merchant", "",
     ""},
    {"Vevavuzu", "Vevavuzu", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Vevavuzu Zova", "", ""},
    {"Blank", "Blank", "", "", "", "", "", "", ""},
    // The card players of the sample battles.
    {"NPC_cardPlayer", "NPC_cardPlayer", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Card Player", "", ""},
    // The card merchant, who keeps the cards a player lost.
    {"NPC_relicGuy", "NPC_relicGuy", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Card Merchant", "", ""},
    {"Radar", "Radar", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Radar", "", ""},
    {"Hawfel", "Hawfel", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Bird King", "", ""},
    // The airship's stat keeper, the king's grandmother on her broom.
    {"Grandma", "Grandma", "", tbSampleDialogue::kElderPortrait, "VO_DEFAULT", "", "Grandma", "", ""},
};

uint32 Hash(const std::string& text) { return text.empty() ? 0 : tbHash::HashString(text.c_str()); }

std::vector<uint32> Hashes(const std::vector<std::string>& cells) {
    std::vector<uint32> values;
    for (const std::string& cell : cells) values.push_back(Hash(cell));
    return values;
}

/// A face of two eyes and a mouth on a coloured disc, 32 pixels across.
std::vector<uint8> Portrait(uint32 colour) {
    Writer w;
    Writer::Picture p = Writer::SolidPicture(32, 32, 0);
    for (int32 y = 0; y < 32; ++y) {
        for (int32 x = 0; x < 32; ++x) {
            const int32 dx = x - 16, dy = y - 16;
            if (dx * dx + dy * dy > 15 * 15) continue;
            const bool eye = (y >= 10 && y <= 13) && ((x >= 9 && x <= 12) || (x >= 20 && x <= 23));
            const bool mouth = y >= 21 && y <= 22 && x >= 11 && x <= 21;
            p.pixels[size_t(y * 32 + x)] = eye || mouth ? 0xff202020u : colour;
        }
    }
    const int32 frame = w.AddFrame(p, -16.0f, -16.0f);
    const int32 sequence = w.AddSequence("Default");
    w.AddSequenceFrame(sequence, frame, 1.0f);
    return w.Build();
}

}  // namespace

namespace tbSampleDialogue {

std::vector<std::string> DialogueColumns() {
    std::vector<std::string> columns = {"Speaker", "Branch", "NextID", "NextID2", "NextID3", "Trigger"};
    for (int32 language = 0; language < tbStringTableFormat::kLanguageCount; ++language) {
        columns.push_back(tbStringTableFormat::GetLanguageName(language));
    }
    // The rows are found by their keys' hashes alone; this column keeps each key's name for the
    // tools that list the rows.
    columns.push_back(kKeyColumn);
    return columns;
}

std::vector<std::string> SpeakerColumns() {
    std::vector<std::string> columns = {"Speaker", "Wildcard", "Portrait", "PortraitZova", "Anim", "VO", "Palette"};
    for (int32 language = 0; language < tbStringTableFormat::kLanguageCount; ++language) {
        const std::string name = tbStringTableFormat::GetLanguageName(language);
        columns.push_back(name);
        columns.push_back(name + "Swap");
        columns.push_back(name + "SwapNeutral");
    }
    return columns;
}

std::vector<uint8> DialogueTable() {
    tbStringTableWriter writer(DialogueColumns());
    std::string error;
    for (const DialogueRow& row : kDialogueRows) {
        std::vector<std::string> cells = {row.speaker, row.branch, row.next[0], row.next[1], row.next[2], row.trigger};
        for (int32 language = 0; language < tbStringTableFormat::kLanguageCount; ++language) cells.push_back(row.text);
        cells.push_back(row.key);
        writer.AddRow(row.key, cells, &error, Hashes(cells));
    }
    // The keys a page and a question take, named under the box.
    const std::pair<const char*, const char*> keyHints[] = {
        {"dialogue_keys_next", "<b menuaction=buttonA></b> Next"},
        {"dialogue_keys_choose",
         "<b menuaction=left></b><b menuaction=right></b> Choose  <b menuaction=buttonA></b> Confirm"}};
    for (const auto& [key, text] : keyHints) {
        std::vector<std::string> cells = {"", "", "", "", "", ""};
        for (int32 language = 0; language < tbStringTableFormat::kLanguageCount; ++language) cells.push_back(text);
        cells.push_back(key);
        writer.AddRow(key, cells, &error, Hashes(cells));
    }
    // Each fighter's versus story opens with its line, spoken again before the rival's fight.
    for (int32 fighter = 0; fighter < tbSampleDevScreens::kFighterCount; ++fighter) {
        char key[40];
        std::snprintf(key, sizeof(key), "battle_story_rival_%02d", int(fighter));
        std::vector<std::string> cells = {tbSampleDevScreens::FighterSpeaker(fighter), "", "", "", "", ""};
        for (int32 language = 0; language < tbStringTableFormat::kLanguageCount; ++language)
            cells.push_back("My rival waits somewhere on this road.");
        cells.push_back(key);
        writer.AddRow(key, cells, &error, Hashes(cells));
    }
    // And two lines each to speak in the tally's spotlight.
    const char* const victoryLines[] = {"Victory is mine!", "Again? Any time."};
    for (int32 fighter = 0; fighter < tbSampleDevScreens::kFighterCount; ++fighter) {
        for (int32 n = 0; n < 2; ++n) {
            char key[40];
            std::snprintf(key, sizeof(key), "battle_victory_%02d_%d", int(fighter), int(n));
            std::vector<std::string> cells = {tbSampleDevScreens::FighterSpeaker(fighter), "", "", "", "", ""};
            for (int32 language = 0; language < tbStringTableFormat::kLanguageCount; ++language)
                cells.push_back(victoryLines[n]);
            cells.push_back(key);
            writer.AddRow(key, cells, &error, Hashes(cells));
        }
    }
    return writer.BuildTable();
}

std::vector<uint8> SpeakerTable() {
    const std::vector<std::string> columns = SpeakerColumns();
    tbStringTableWriter writer(columns);
    std::string error;
    // Row 0 names the columns, as the table's header row.
    writer.AddRow("Speaker", columns, &error, Hashes(columns));
    for (const SpeakerRow& row : kSpeakerRows) {
        std::vector<std::string> cells = {row.speaker, row.wildcard, row.portrait, "", "", row.voice, row.palette};
        for (int32 language = 0; language < tbStringTableFormat::kLanguageCount; ++language) {
            cells.push_back(row.name);
            cells.push_back(row.swapName);
            cells.push_back(row.neutralName);
        }
        writer.AddRow(row.rowKey, cells, &error, Hashes(cells));
    }
    // The versus fighters speak under their own names, with their large art as the portrait.
    for (int32 fighter = 0; fighter < tbSampleDevScreens::kFighterCount; ++fighter) {
        const std::string key = tbSampleDevScreens::FighterSpeaker(fighter);
        std::vector<std::string> cells = {key, "", tbSampleFighterLooks::ArtPath(fighter), "", "", "VO_DEFAULT", ""};
        for (int32 language = 0; language < tbStringTableFormat::kLanguageCount; ++language) {
            cells.push_back(tbSampleDevScreens::FighterName(fighter));
            cells.push_back("");
            cells.push_back("");
        }
        writer.AddRow(key, cells, &error, Hashes(cells));
    }
    // The passers-by's speakers name the bundles their sprites are made of.
    for (const auto& speaker : tbSamplePasserby::Speakers()) {
        std::vector<std::string> cells = {speaker.first, "", kElderPortrait, "", speaker.second, "VO_DEFAULT", ""};
        for (int32 language = 0; language < tbStringTableFormat::kLanguageCount; ++language) {
            cells.push_back("Passer-by");
            cells.push_back("");
            cells.push_back("");
        }
        writer.AddRow(speaker.first, cells, &error, Hashes(cells));
    }
    return writer.BuildTable();
}

bool WritePortraits(const std::string& folder, std::string* error) {
    const std::string dir = folder + "/dialogue";
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        *error = "cannot create " + dir;
        return false;
    }
    const struct {
        const char* path;
        uint32 colour;
    } portraits[] = {
        {kHeroPortrait, 0xff3060e0u},
        {kHeroSwapPortrait, 0xffe06090u},
        {kAlchemistPortrait, 0xff40c060u},
        {"dialogue/charPortraitsDvKBSwap.anb", 0xff60a0e0u},
        {kElderPortrait, 0xff70b0d0u},
        // The two-player card menu's face for a random deck.
        {"dialogue/charRandom.anb", 0xff909090u},
        // The giant mirror's plate, before and after its monster shows.
        {"dialogue/charPortraitGigaMirror1.anb", 0xffc42840u},
        {"dialogue/charPortraitGigaMirror2.anb", 0xff802040u},
        // The king's face once he has grown giant.
        {"dialogue/charPortraitGigaZova.anb", 0xff4080ffu},
        // The rival's and the radar's faces, and the faces a Japanese run shows instead.
        {"dialogue/charPortraitRirir.anb", 0xff802060u},
        {"dialogue/charPortraitRadar.anb", 0xff808020u},
        {"dialogue/charPortraitRirirJPN.anb", 0xff902070u},
        {"dialogue/charPortraitRadarJPN.anb", 0xff909030u},
        {"dialogue/charPortraitEJPN.anb", 0xffe050e0u},
        {"dialogue/charPortraitsKbKJPN.anb", 0xff50a0a0u},
        // The player menu's faces for a figure player and for the versus fighters.
        {"dialogue/figlink.anb", 0xffd0d040u},
        {"dialogue/charPortraitsBattle.anb", 0xff4040d0u},
    };
    for (const auto& portrait : portraits) {
        if (!tbToolFiles::Write(folder + "/" + portrait.path, Portrait(portrait.colour), error)) return false;
    }
    return true;
}

}  // namespace tbSampleDialogue
