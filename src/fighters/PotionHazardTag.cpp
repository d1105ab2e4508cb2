#include "fighters/PotionHazardTag.h"

PotionHazardTag::~PotionHazardTag() = default;
