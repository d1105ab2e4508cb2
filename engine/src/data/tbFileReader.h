#pragma once

#include "core/tbTypes.h"

struct SDL_RWops;
class tbMutex;
class tbRemoteStorage;

/// The one way the engine and the game touch files: data-folder files (served from a loaded
/// archive when one holds the path), save-folder files and the store's cloud files.
class tbFileReader {
public:
    enum Mode : int32 {
        kMode_ReadData = 0,
        kMode_WriteData = 1,
        kMode_ReadSave = 2,
        kMode_WriteSave = 3,
        kMode_ReadRemote = 4,
        kMode_WriteRemote = 5,
    };
    enum State : int32 {
        kState_Closed = 0,
        kState_Open = 1,
        kState_Held = 2,     ///< whole-file data held, file closed
        kState_ReadAll = 3,  ///< open for a whole-file read
    };
    static constexpr uint32 kMaxFileLength = 2048;
    static constexpr uint32 kStorageErrorLength = 2048;
    /// Whole-file buffers start on this boundary so 8- and 16-byte fields read in place.
    static constexpr size_t kBufferAlignment = 16;

    tbFileReader();
    /// Closes a file still open (committing a write) and frees the held whole-file data.
    ~tbFileReader();
    tbFileReader(const tbFileReader&) = delete;
    tbFileReader& operator=(const tbFileReader&) = delete;

    /// Opens `name` (relative to the data folder, or to the save folder for modes 2 and 3).
    /// Writes to the data or save folder go to a temporary file that Close flushes to the disk
    /// and renames over the old one, so an interrupted write or a power cut never loses the
    /// previous file.
    bool Open(const char* name, int32 mode, bool assertIfNoFile);
    /// Exactly `readBytes` bytes, else false (a zero-byte read fails too).
    bool Read(void* data, int32 readBytes);
    /// Appends the bytes; a failure is recorded, and Close then keeps the previous file. Always true
    /// while save writes are off.
    bool Write(const void* data, int32 bytesToWrite);
    /// False when a write did not reach the disk: the previous file is then kept, except when
    /// only the flush of the folder after the rename failed.
    bool Close();
    /// The open file's size in bytes; 0 when unknown or beyond 32 bits.
    uint32 GetSize();
    /// Nanoseconds since the epoch of the file's last modification.
    int64 GetLastWriteTime();
    /// Whether the file was modified after time (nanoseconds since the epoch).
    bool IsNewerThan(int64 time);
    /// Removes the file of the name last opened; the result is ignored.
    void Delete();

    /// Whether a file is open or whole-file data is held.
    bool IsValid() const { return m_state > kState_Closed; }
    /// A kState_ value.
    int32 GetState() const { return m_state; }
    /// The kMode_ of the last Open.
    int32 GetMode() const { return m_mode; }
    /// The cached size of the file held or open (0: asked of the file).
    uint32 GetFileSize() const { return m_fileSize; }

    /// The whole file, from a loaded archive when one holds the path, else from the disk.
    /// Null when the file is missing or cannot be read.
    void* ReadAll(const char* path, const char* sourceFile, int32 line, bool assertIfNoFile);
    /// The whole file into the caller's buffer; the rest of the buffer is cleared.
    bool ReadAllToExistingBuf(const char* path, const char* sourceFile, int32 line, bool assertIfNoFile, void* destBuf,
                              uint32 destBufSize);
    /// Frees the data the last ReadAll returned (it must not be used afterwards).
    void ReleaseReadAll();
    /// True when the last whole-file read of this reader returned archive memory.
    bool IsArchiveMemory() const { return m_archiveMemory; }
    /// The size of a data file by path (the open file's when one is open); 0 when missing.
    uint32 GetFileSizeByPath(const char* path);
    /// A whole-file buffer of GetSize() + extra bytes, owned by the caller.
    void* AllocForFile(uint32 extra);

    /// Aligned whole-file buffers; FreeBuffer ignores null.
    static void* AllocBuffer(size_t n);
    static void FreeBuffer(void* buffer);

    /// Whether this thread's last whole-file read returned memory inside a loaded archive.
    static bool LastReadFromArchive();
    /// In a loaded archive or on disk.
    static bool IsAvailable(const char* path);
    /// On disk only.
    static bool Exists(const char* path);

    /// Keeps the pointer: the text must live for the whole run.
    static void SetSaveFolderName(const char* name);
    /// The application name the save folder is named after (SetSaveFolderName), or null.
    static const char* GetSaveFolderName();
    /// Keeps the pointer: the text must live for the whole run.
    static void SetWindowTitle(const char* title);
    static const char* GetWindowTitle();
    /// Makes the per-user save folder from the application name and reads the switches.
    static void InitSaveFolder();
    /// The save folder with its trailing separator, empty before InitSaveFolder.
    static const char* GetSaveFolder();
    /// True when "-nosavewrite" was given: writes then report success and touch nothing.
    static bool AreSaveWritesOff();
    /// Renames a save-folder file out of the way under the first free name of newName,
    /// newName1, newName2, ...; never replaces a file. True when the file is kept so or is no
    /// longer there (or save writes are off); false when it is still in the way.
    static bool MoveAside(const char* name, const char* newName);

    /// The last storage failure's text, for the storage-error prompt; empty when none.
    static const char* GetLastStorageError();
    /// printf rules, cut to kStorageErrorLength - 1 characters; "" clears it.
    static void SetLastStorageError(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /// The store's warning hook: kept for the storage-error prompt while a cloud operation
    /// runs, and logged to "steamDebug.log" with "steamdebug".
    static void OnStoreWarningMessage(int32 severity, const char* text);

    /// Taken around every stream call.
    static tbMutex& GetFileMutex();

    /// Flushes an open file or folder to the disk: 0 on success, else -1 with errno set.
    typedef int32 (*SyncFunction)(int32 fd);
    /// The system's fsync unless one is installed (tests fail or watch the flushes); null
    /// restores it.
    static void SetSyncFunction(SyncFunction sync);

private:
    void BuildPath(char* out, size_t outSize, const char* suffix) const;
    void FreeHeldBuffer();
    bool OpenWriteStream(const char* tempPath);
    /// Puts a finished temporary file in place of the old one, flushed before and after.
    bool CommitWrite(bool closed);
    void CloseSyncHandle();

    int32 m_mode;
    SDL_RWops* m_file;
    /// A second handle on a file being written, kept past the stream's close for the flush.
    int32 m_syncFd;
    bool m_marker;  ///< open without a stream (cloud files, suppressed writes)
    bool m_writeFailed;
    int32 m_state;
    void* m_buffer;
    bool m_readAll;
    bool m_archiveMemory;
    uint32 m_fileSize;
    tbRemoteStorage* m_remoteStorage;
    char m_path[kMaxFileLength];
};
