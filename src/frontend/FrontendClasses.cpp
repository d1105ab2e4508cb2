#include "frontend/FrontendClasses.h"

#include <new>

#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/GameStateTable.h"
#include "framework/MenuWorld.h"
#include "frontend/BattleAdventureScreen.h"
#include "frontend/BattleGameOver.h"
#include "frontend/BattleSetupMenuEnv.h"
#include "frontend/BattleTallyScreen.h"
#include "frontend/BattleUnlockShowEnv.h"
#include "frontend/BattleUnlocksEnv.h"
#include "frontend/BodySwapEnv.h"
#include "frontend/CalibrateScreenEnv.h"
#include "frontend/ChallengeEnv.h"
#include "frontend/CharacterSelectEnv.h"
#include "frontend/CompleteMessageEnv.h"
#include "frontend/CreditsEnv.h"
#include "frontend/DeathMenuEnv.h"
#include "frontend/DemoEndEnv.h"
#include "frontend/DemoSelectEnv.h"
#include "frontend/FiglinkEnv.h"
#include "frontend/FileSelectMenuEnv.h"
#include "frontend/FileTransferMenuEnv.h"
#include "frontend/HighScoreEnv.h"
#include "frontend/SoundTestEnv.h"
#include "frontend/SplashScreenEnv.h"
#include "frontend/StorybookIntroEnv.h"
#include "frontend/TallyMenuEnv.h"
#include "frontend/TextDisplayEnv.h"
#include "frontend/TitleMenuBattle.h"
#include "frontend/TitleMenuEnv.h"

namespace FrontendClasses {

tbEnv* CreateScreen(int32 state) {
    switch (state) {
        case GAMESTATE_MENU_SPLASH: return new (std::nothrow) SplashScreenEnv();
        case GAMESTATE_MENU_TITLE:
        case GAMESTATE_STATS: return new (std::nothrow) TitleMenuEnv();
        case GAMESTATE_MENU_CALIBRATE: return new (std::nothrow) CalibrateScreenEnv();
        case GAMESTATE_BATTLE_TITLE: return new (std::nothrow) TitleMenuBattle();
        case GAMESTATE_BATTLE_SETUP: return new (std::nothrow) BattleSetupMenuEnv();
        case GAMESTATE_BATTLE_TALLY: return new (std::nothrow) BattleTallyScreen();
        case GAMESTATE_BATTLE_UNLOCKS_SHOW: return new (std::nothrow) BattleUnlockShowEnv();
        case GAMESTATE_BATTLE_UNLOCKS: return new (std::nothrow) BattleUnlocksEnv(false);
        case GAMESTATE_BATTLE_ADVENTURE: return new (std::nothrow) BattleAdventureScreen();
        case GAMESTATE_MENU_DEATHTALLY: return new (std::nothrow) DeathMenuEnv();
        case GAMESTATE_MENU_CHALLENGE: return new (std::nothrow) ChallengeEnv(false);
        case GAMESTATE_MENU_DEMOEND: return new (std::nothrow) DemoEndEnv(false);
        case GAMESTATE_MENU_HIGHSCORE: return new (std::nothrow) HighScoreEnv();
        case GAMESTATE_MENU_UPSELL: return new (std::nothrow) DemoEndEnv(true);
        case GAMESTATE_MENU_STAGE_TALLY: return new (std::nothrow) TallyMenuEnv();
        case GAMESTATE_MENU_DEMOSELECT: return new (std::nothrow) DemoSelectEnv();
        case GAMESTATE_MENU_FILE_SELECT: return new (std::nothrow) FileSelectMenuEnv();
        case GAMESTATE_MENU_FILE_TRANSFER: return new (std::nothrow) FileTransferMenuEnv();
        case GAMESTATE_MENU_FIGLINKSAVE: return new (std::nothrow) FiglinkEnv();
        case GAMESTATE_TEXT_DISPLAY: return new (std::nothrow) TextDisplayEnv();
        case GAMESTATE_MENU_CHARACTER_SELECT: return new (std::nothrow) CharacterSelectEnv();
        case GAMESTATE_MENU_BODYSWAP: return BodySwapEnv::Create(false, false);
        case GAMESTATE_MENU_CREDITS: return new (std::nothrow) CreditsEnv();
        case GAMESTATE_MENU_SOUNDTEST: return new (std::nothrow) SoundTestEnv();
        case GAMESTATE_MENU_COMPLETE_MESSAGE: return new (std::nothrow) CompleteMessageEnv();
        case GAMESTATE_MENU_STORYBOOK:
        case GAMESTATE_BATTLE_STORY_INTRO: return new (std::nothrow) StorybookIntroEnv(state);
        default: return nullptr;
    }
}

tbActor* MakeBattleGameOver(const EntityCreateArgs& args) {
    return new (std::nothrow) BattleGameOver(args.GetEnv(), args.GetSpawnPoint());
}

void Register() {
    MenuWorld::AddScreenBuilder(&CreateScreen);
    EntityFactory::RegisterClass("BattleGameOver", &MakeBattleGameOver);
}

}  // namespace FrontendClasses
