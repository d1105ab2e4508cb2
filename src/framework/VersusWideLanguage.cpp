#include "framework/VersusWideLanguage.h"

#include "system/tbPlatform.h"

bool VersusWideLanguage::IsSet() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    return language != kLanguage_English && language != kLanguage_JapaneseKana;
}
