#include "cards/CardMatchLevel.h"

namespace {
CardMatchLevel* s_cardMatchLevel = nullptr;
}

CardMatchLevel* CardMatchLevel::Get() { return s_cardMatchLevel; }

void CardMatchLevel::Install(CardMatchLevel* level) { s_cardMatchLevel = level; }
