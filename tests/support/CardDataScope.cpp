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
    for (const auto& bundle : tbSampleCards::Bundles()) m_folder->WriteFile(bundle.first, bundle.second);
    m_folder->WriteFile("cards/cardCheater.anb", tbSampleCards::Bundles()[0].second);
    g_cardData.LoadCardData();
}

CardDataScope::~CardDataScope() { g_cardData.Release(); }
