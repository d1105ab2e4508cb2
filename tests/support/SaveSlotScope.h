#pragma once

#include <memory>

struct SaveData;

/// The save slot as a test left it goes back to what it was when the scope began.
class SaveSlotScope {
public:
    SaveSlotScope();
    ~SaveSlotScope();
    SaveSlotScope(const SaveSlotScope&) = delete;
    SaveSlotScope& operator=(const SaveSlotScope&) = delete;

private:
    std::unique_ptr<SaveData> m_saved;
};
