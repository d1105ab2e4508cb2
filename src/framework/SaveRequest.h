#pragma once

#include "core/tbJob.h"
#include "core/tbTypes.h"
#include "data/tbFileSettings.h"
#include "framework/InputConfig.h"

class SaveManager;
struct SaveRecord;

/// One job of the save thread. A write carries its own copy of the data, taken on the main
/// thread when it was queued, so play may change the live record while the file is written.
class SaveRequest : public tbJob {
public:
    enum Kind : int32 { kWriteAll = 0, kReadAll = 1, kNoOp = 2, kWriteInput = 3 };

    /// Takes the snapshot (write all) or the input copy (write input) now.
    SaveRequest(int32 kind, SaveManager* manager);
    ~SaveRequest() override;

    void Run() override;

    /// Whether a queued job is superseded by the request the manager is about to queue: the
    /// same kind, except that a committing write is kept when the new write does not commit.
    static bool IsReplacedBy(tbJob* queued, void* manager);

    int32 GetKind() const { return m_kind; }
    bool IsCommit() const { return m_commit; }

private:
    void RunWriteAll();
    void RunReadAll();
    /// False, logged with where the text came from, when the text read fails its seal.
    bool IsWhole(const char* source);
    /// Reads "input.bin": a file that does not read or match its seal is kept aside and
    /// leaves the settings empty. The tbFileSettings read result.
    static int32 ReadInput(tbFileSettings& settings);
    void RunWriteInput();

    int32 m_kind;
    SaveManager* m_manager;
    bool m_commit;
    /// The store's cloud is used; decided on the main thread when the job is made.
    bool m_useCloud;
    /// The store offers remote storage at all.
    bool m_hasRemoteStorage;
    tbFileSettings m_settings;
    SaveRecord* m_snapshot;
    const char* m_fileName;
    InputConfig m_input;
};
