#include "menus/MenuClasses.h"

#include "menus/MessagePrompt.h"

void MenuClasses::Register() { MessagePrompt::Install(); }
