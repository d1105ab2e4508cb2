#pragma once

#include <memory>
#include <vector>

#include "core/tbTypes.h"

class tbTempFolder;

/// A temporary data folder holding "cards/carddata.crd" (the sample rows unless other bytes
/// are given), loaded into g_cardData while the scope lives.
class CardDataScope {
public:
    CardDataScope();
    explicit CardDataScope(const std::vector<uint8>& bytes);
    ~CardDataScope();
    CardDataScope(const CardDataScope&) = delete;
    CardDataScope& operator=(const CardDataScope&) = delete;

    const tbTempFolder& Folder() const { return *m_folder; }

private:
    std::unique_ptr<tbTempFolder> m_folder;
};
