#include "CardDataScope.h"

#include <filesystem>

#include "cards/CardDataManager.h"
#include "tbSampleCards.h"
#include "tbTempFolder.h"

CardDataScope::CardDataScope() : CardDataScope(tbSampleCards::BuildCardData()) {}

CardDataScope::CardDataScope(const std::vector<uint8>& bytes) : m_folder(new tbTempFolder()) {
    g_cardData.Release();
    std::filesystem::create_directories(m_folder->File("cards"));
    m_folder->WriteFile("cards/carddata.crd", bytes);
    g_cardData.LoadCardData();
}

CardDataScope::~CardDataScope() { g_cardData.Release(); }
