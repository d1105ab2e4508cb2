#include "menus/MenuClasses.h"

#include "framework/MenuWorld.h"
#include "menus/MessagePrompt.h"
#include "menus/TextDisplayEnv.h"

void MenuClasses::Register() {
    MessagePrompt::Install();
    MenuWorld::AddScreenBuilder(&TextDisplayEnv::CreateForState);
}
