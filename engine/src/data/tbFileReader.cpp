#include "data/tbFileReader.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbCommandLine.h"
#include "core/tbMemory.h"
#include "core/tbMutex.h"
#include "core/tbString.h"
#include "data/tbPakFile.h"
#include "platform/tbRemoteStorage.h"

namespace {

constexpr size_t kSaveNameLength = 2048;  // the replace helper works within 2,048 bytes
const char kTempSuffix[] = ".tmp";

const char* s_saveFolderName = nullptr;
const char* s_windowTitle = nullptr;
char s_saveFolder[kSaveNameLength * 2] = "";
std::atomic<bool> s_saveWritesOff{false};
std::atomic<bool> s_storeDebug{false};
std::atomic<bool> s_storeOperation{false};
// Per thread: the save thread's own reads must not change what the main thread's asset
// loader learns about the buffer it was just given.
thread_local bool t_lastReadFromArchive = false;
char s_lastStorageError[tbFileReader::kStorageErrorLength] = "";
std::atomic<tbFileReader::SyncFunction> s_sync{nullptr};

// Stands for "open" where there is no stream: cloud files and suppressed writes.
bool IsWriteMode(int32 mode) { return mode == tbFileReader::kMode_WriteData || mode == tbFileReader::kMode_WriteSave; }
bool IsRemoteMode(int32 mode) {
    return mode == tbFileReader::kMode_ReadRemote || mode == tbFileReader::kMode_WriteRemote;
}
bool IsSuppressedWrite(int32 mode) {
    return s_saveWritesOff.load() && (mode == tbFileReader::kMode_WriteSave || mode == tbFileReader::kMode_WriteRemote);
}

// Asked without opening the file: a probe is no read, and a trace of what the game opens then
// lists only the files it reads.
bool DiskFileReadable(const char* path) { return ::access(path, R_OK) == 0; }

int32 Sync(int32 fd) {
    const tbFileReader::SyncFunction sync = s_sync.load();
    return sync ? sync(fd) : ::fsync(fd);
}

// A rename reaches the disk only with its folder: without this flush a power cut may bring
// back the old name, or no file at all.
bool SyncFolderOf(const char* path) {
    char folder[tbFileReader::kMaxFileLength + sizeof(s_saveFolder) + sizeof(kTempSuffix)];
    std::snprintf(folder, sizeof(folder), "%s", path);
    char* slash = std::strrchr(folder, '/');
    if (!slash) {
        std::snprintf(folder, sizeof(folder), ".");
    } else if (slash == folder) {
        slash[1] = '\0';
    } else {
        *slash = '\0';
    }
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const int32 result = Sync(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    // A file system that cannot flush folders at all keeps renames as safe as it can.
    return result == 0 || error == EINVAL;
}

}  // namespace

tbFileReader::tbFileReader()
    : m_mode(kMode_ReadData), m_file(nullptr), m_syncFd(-1), m_marker(false), m_writeFailed(false),
      m_state(kState_Closed), m_buffer(nullptr), m_readAll(false), m_archiveMemory(false), m_fileSize(0),
      m_remoteStorage(nullptr) {
    m_path[0] = '\0';
}

tbFileReader::~tbFileReader() {
    if (m_state == kState_Open || m_state == kState_ReadAll) Close();
    FreeHeldBuffer();
}

tbMutex& tbFileReader::GetFileMutex() {
    static tbMutex s_mutex;
    return s_mutex;
}

void tbFileReader::BuildPath(char* out, size_t outSize, const char* suffix) const {
    if (m_mode == kMode_ReadSave || m_mode == kMode_WriteSave) {
        std::snprintf(out, outSize, "%s%s%s", s_saveFolder, m_path, suffix);
    } else {
        std::snprintf(out, outSize, "%s%s", m_path, suffix);
    }
}

bool tbFileReader::Open(const char* name, int32 mode, bool assertIfNoFile) {
    if (std::strlen(name) >= kMaxFileLength) {
        TB_ASSERT_TEXT("strlen( filename ) < kMaxFileLength");
        return false;
    }
    if (m_state == kState_Open || m_state == kState_ReadAll) Close();
    m_mode = mode;
    std::memcpy(m_path, name, std::strlen(name) + 1);
    m_file = nullptr;
    CloseSyncHandle();
    m_marker = false;
    m_writeFailed = false;
    m_fileSize = 0;
    m_remoteStorage = nullptr;

    char fullPath[kMaxFileLength + sizeof(s_saveFolder) + sizeof(kTempSuffix)];
    BuildPath(fullPath, sizeof(fullPath), "");

    if (mode == kMode_ReadData || mode == kMode_ReadSave) {
        tbScopedLock lock(GetFileMutex());
        m_file = SDL_RWFromFile(fullPath, "rb");
    } else if (IsSuppressedWrite(mode)) {
        m_marker = true;
    } else if (IsRemoteMode(mode)) {
        s_storeOperation.store(true);
        m_remoteStorage = tbRemoteStorage::Get();
        const bool exists = m_remoteStorage && m_remoteStorage->FileExists(name);
        m_marker = exists || mode == kMode_WriteRemote;
        s_storeOperation.store(false);
    } else if (IsWriteMode(mode)) {
        char tempPath[sizeof(fullPath)];
        BuildPath(tempPath, sizeof(tempPath), kTempSuffix);
        tbScopedLock lock(GetFileMutex());
        if (!OpenWriteStream(tempPath) && mode == kMode_WriteSave) SetLastStorageError("SDL: %s", SDL_GetError());
    }

    const bool open = m_file != nullptr || m_marker;
    if (!open && assertIfNoFile) {
        TB_ASSERT_TEXT("m_file != NULL", "tbFileReader::Open(ERROR) Could not open file \"%s\"\n", fullPath);
    }
    m_state = open ? kState_Open : kState_Closed;
    return open;
}

bool tbFileReader::OpenWriteStream(const char* tempPath) {
    FILE* file = std::fopen(tempPath, "wb");
    if (!file) {
        SDL_SetError("Couldn't open %s: %s", tempPath, std::strerror(errno));
        return false;
    }
    m_syncFd = ::dup(::fileno(file));
    m_file = m_syncFd >= 0 ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    if (m_file) return true;
    if (m_syncFd < 0) SDL_SetError("Couldn't open %s: %s", tempPath, std::strerror(errno));
    std::fclose(file);
    CloseSyncHandle();
    std::remove(tempPath);
    return false;
}

void tbFileReader::CloseSyncHandle() {
    if (m_syncFd >= 0) ::close(m_syncFd);
    m_syncFd = -1;
}

bool tbFileReader::Read(void* data, int32 readBytes) {
    TB_ASSERT(IsValid());
    if (m_mode == kMode_ReadRemote) {
        // A short cloud read is a failure: the caller would otherwise parse stale bytes.
        if (m_remoteStorage && readBytes > 0 && m_remoteStorage->FileRead(m_path, data, readBytes) == readBytes) {
            return true;
        }
        tbLog("tbFileReader:Read( void * data, s32 readBytes ) read error: \"%s\" (remote)\n", m_path);
        return false;
    }
    size_t objects = 0;
    if (m_file && readBytes > 0) {
        tbScopedLock lock(GetFileMutex());
        objects = SDL_RWread(m_file, data, size_t(readBytes), 1);
    }
    if (objects != 1) {
        tbLog("tbFileReader:Read( void * data, s32 readBytes ) read error: \"%s\"\n", m_path);
        return false;
    }
    return true;
}

bool tbFileReader::Write(const void* data, int32 bytesToWrite) {
    if (s_saveWritesOff.load()) return true;
    if (m_mode == kMode_WriteRemote) {
        if (!m_remoteStorage) return true;
        s_storeOperation.store(true);
        const bool ok = m_remoteStorage->FileWrite(m_path, data, bytesToWrite);
        s_storeOperation.store(false);
        return ok;
    }
    size_t objects = 0;
    if (m_file && bytesToWrite > 0) {
        tbScopedLock lock(GetFileMutex());
        objects = SDL_RWwrite(m_file, data, size_t(bytesToWrite), 1);
    }
    if (objects != 1) {
        SetLastStorageError("SDL: %s", SDL_GetError());
        tbLog("tbFileReader:Write( void * data, s32 bytesToWrite ) write error: \"%s\"\n", m_path);
        m_writeFailed = true;
        return false;
    }
    return true;
}

bool tbFileReader::Close() {
    if (IsSuppressedWrite(m_mode)) {
        m_state = kState_Closed;
        m_file = nullptr;
        m_marker = false;
        return true;
    }
    if (m_state != kState_Open && m_state != kState_ReadAll) return true;
    if (IsRemoteMode(m_mode) || !m_file) {
        m_state = kState_Closed;
        m_marker = false;
        return true;
    }
    bool ok;
    {
        tbScopedLock lock(GetFileMutex());
        ok = SDL_RWclose(m_file) == 0;
    }
    m_file = nullptr;
    m_state = m_state == kState_ReadAll ? kState_Held : kState_Closed;
    if (!IsWriteMode(m_mode)) {
        if (!ok) TB_ASSERT_TEXT("ok", "tbFileReader::Close() File Error\n");
        return ok;
    }
    return CommitWrite(ok);
}

bool tbFileReader::CommitWrite(bool closed) {
    char fullPath[kMaxFileLength + sizeof(s_saveFolder) + sizeof(kTempSuffix)];
    char tempPath[sizeof(fullPath)];
    BuildPath(fullPath, sizeof(fullPath), "");
    BuildPath(tempPath, sizeof(tempPath), kTempSuffix);
    if (!closed || m_writeFailed) {
        // Keep the previous file: the new one never reached the disk whole.
        if (!closed) SetLastStorageError("SDL: %s", SDL_GetError());
        tbLog("tbFileReader::Close() could not finish \"%s\"; the previous file is kept\n", fullPath);
        CloseSyncHandle();
        std::remove(tempPath);
        return false;
    }
    // The data must be on the disk before the name points at it: a power cut after a rename
    // of unflushed data leaves an empty file where the old one was.
    if (Sync(m_syncFd) != 0) {
        SetLastStorageError("SDL: could not flush %s: %s", tempPath, std::strerror(errno));
        tbLog("tbFileReader::Close() could not flush \"%s\"; the previous file is kept\n", fullPath);
        CloseSyncHandle();
        std::remove(tempPath);
        return false;
    }
    CloseSyncHandle();
    if (std::rename(tempPath, fullPath) != 0) {
        SetLastStorageError("SDL: could not replace %s", fullPath);
        tbLog("tbFileReader::Close() could not replace \"%s\"\n", fullPath);
        std::remove(tempPath);
        return false;
    }
    if (!SyncFolderOf(fullPath)) {
        SetLastStorageError("SDL: could not flush the folder of %s: %s", fullPath, std::strerror(errno));
        tbLog("tbFileReader::Close() wrote \"%s\" but could not flush its folder\n", fullPath);
        return false;
    }
    return true;
}

uint32 tbFileReader::GetSize() {
    TB_ASSERT(IsValid());
    if (m_fileSize != 0) return m_fileSize;
    if (IsRemoteMode(m_mode)) {
        if (!m_remoteStorage) return 0;
        const int32 size = m_remoteStorage->GetFileSize(m_path);
        return size > 0 ? uint32(size) : 0;
    }
    if (!m_file) return 0;
    Sint64 size;
    {
        tbScopedLock lock(GetFileMutex());
        size = SDL_RWsize(m_file);
    }
    // Files beyond the 32-bit sizes of every format are treated as unreadable.
    if (size < 0 || size > Sint64(0x7FFFFFF0)) return 0;
    return uint32(size);
}

int64 tbFileReader::GetLastWriteTime() {
    TB_ASSERT(IsValid());
    char fullPath[kMaxFileLength + sizeof(s_saveFolder)];
    BuildPath(fullPath, sizeof(fullPath), "");
    struct stat info;
    const bool ok = ::stat(fullPath, &info) == 0;
    if (!ok) {
        TB_ASSERT_TEXT("ok", "tbFileReader::GetLastWriteTime() Error! \n");
        return 0;
    }
    return int64(info.st_mtim.tv_sec) * 1000000000 + int64(info.st_mtim.tv_nsec);
}

bool tbFileReader::IsNewerThan(int64 time) { return GetLastWriteTime() > time; }

void tbFileReader::Delete() {
    char fullPath[kMaxFileLength + sizeof(s_saveFolder)];
    BuildPath(fullPath, sizeof(fullPath), "");
    std::remove(fullPath);
}

void tbFileReader::FreeHeldBuffer() {
    FreeBuffer(m_buffer);
    m_buffer = nullptr;
}

void* tbFileReader::ReadAll(const char* path, const char* sourceFile, int32 line, bool assertIfNoFile) {
    (void)sourceFile;
    (void)line;
    m_readAll = true;
    m_archiveMemory = false;
    t_lastReadFromArchive = false;
    FreeHeldBuffer();
    m_mode = kMode_ReadData;

    tbPakFile::Entry entry;
    if (tbPakFile::FindEntry(path, &entry)) {
        m_state = kState_Held;
        m_fileSize = entry.size;
        if (!(entry.flags & tbPakFile::kEntryFlag_Copy)) {
            m_archiveMemory = true;
            t_lastReadFromArchive = true;
            return const_cast<uint8*>(entry.data);
        }
        m_buffer = AllocBuffer(entry.size);
        if (!m_buffer) return nullptr;
        std::memcpy(m_buffer, entry.data, entry.size);
        return m_buffer;
    }

    if (!Open(path, kMode_ReadData, false)) {
        if (assertIfNoFile) {
            TB_ASSERT_TEXT("!assertIfNoFile", "tbFileReader::ReadAll(ERROR) Could not open file \"%s\"\n", path);
        }
        return nullptr;
    }
    m_state = kState_ReadAll;
    m_fileSize = GetSize();
    m_buffer = AllocBuffer(m_fileSize);
    if (!m_buffer) {
        tbLog("tbFileReader::ReadAll no memory for \"%s\" (%u bytes)\n", path, m_fileSize);
        Close();
        m_state = kState_Closed;
        m_fileSize = 0;
        return nullptr;
    }
    const bool ok = Read(m_buffer, int32(m_fileSize));
    Close();
    // An empty file still gives its (empty) buffer; a short read of a real file gives nothing
    // rather than a buffer of stale bytes.
    if (!ok && m_fileSize != 0) {
        FreeHeldBuffer();
        m_state = kState_Closed;
        m_fileSize = 0;
        return nullptr;
    }
    return m_buffer;
}

bool tbFileReader::ReadAllToExistingBuf(const char* path, const char* sourceFile, int32 line, bool assertIfNoFile,
                                        void* destBuf, uint32 destBufSize) {
    (void)sourceFile;
    (void)line;
    if (!destBuf) {
        TB_ASSERT_TEXT("pDestBuf");
        return false;
    }
    m_readAll = true;
    m_archiveMemory = false;
    t_lastReadFromArchive = false;
    FreeHeldBuffer();
    m_fileSize = 0;
    m_mode = kMode_ReadData;

    tbPakFile::Entry entry;
    if (tbPakFile::FindEntry(path, &entry)) {
        m_state = kState_Held;
        m_fileSize = entry.size;
        if (m_fileSize > destBufSize) {
            TB_ASSERT_TEXT("m_fileSize <= destBufSize");
            return false;
        }
        std::memset(destBuf, 0, destBufSize);
        std::memcpy(destBuf, entry.data, entry.size);
        return true;
    }
    if (!Open(path, kMode_ReadData, false)) {
        if (assertIfNoFile) {
            TB_ASSERT_TEXT("!assertIfNoFile", "tbFileReader::ReadAllToExistingBuf(ERROR) Could not open file \"%s\"\n",
                           path);
        }
        return false;
    }
    m_state = kState_ReadAll;
    m_fileSize = GetSize();
    // A loose file may fill its buffer exactly, as an archive entry may: callers size their
    // buffers from the file's own size.
    if (m_fileSize > destBufSize) {
        TB_ASSERT_TEXT("m_fileSize <= destBufSize");
        Close();
        return false;
    }
    std::memset(static_cast<uint8*>(destBuf) + m_fileSize, 0, destBufSize - m_fileSize);
    const bool ok = Read(destBuf, int32(m_fileSize));
    Close();
    return ok;
}

void tbFileReader::ReleaseReadAll() {
    TB_ASSERT(m_readAll);
    FreeHeldBuffer();
    m_fileSize = 0;
    if (m_state == kState_Held) m_state = kState_Closed;
}

uint32 tbFileReader::GetFileSizeByPath(const char* path) {
    if (m_state == kState_Open || m_state == kState_ReadAll) return GetSize();
    tbPakFile::Entry entry;
    if (tbPakFile::FindEntry(path, &entry)) return entry.size;
    tbFileReader reader;
    if (!reader.Open(path, kMode_ReadData, false)) return 0;
    const uint32 size = reader.GetSize();
    reader.Close();
    return size;
}

void* tbFileReader::AllocForFile(uint32 extra) { return AllocBuffer(size_t(GetSize()) + extra); }

void* tbFileReader::AllocBuffer(size_t n) {
    return tbMemory::AllocAligned(n, kBufferAlignment, tbMemory::GetMiscHeap());
}

void tbFileReader::FreeBuffer(void* buffer) {
    if (buffer) tbMemory::FreeAligned(buffer, tbMemory::GetMiscHeap());
}

bool tbFileReader::LastReadFromArchive() { return t_lastReadFromArchive; }

bool tbFileReader::IsAvailable(const char* path) {
    return tbPakFile::FindEntry(path, nullptr) || DiskFileReadable(path);
}

bool tbFileReader::Exists(const char* path) { return DiskFileReadable(path); }

void tbFileReader::SetSaveFolderName(const char* name) { s_saveFolderName = name; }
const char* tbFileReader::GetSaveFolderName() { return s_saveFolderName; }
void tbFileReader::SetWindowTitle(const char* title) { s_windowTitle = title; }
const char* tbFileReader::GetWindowTitle() { return s_windowTitle; }
const char* tbFileReader::GetSaveFolder() { return s_saveFolder; }
bool tbFileReader::AreSaveWritesOff() { return s_saveWritesOff.load(); }

void tbFileReader::InitSaveFolder() {
    char name[kSaveNameLength];
    std::snprintf(name, sizeof(name), "%s", s_saveFolderName ? s_saveFolderName : "");
    // A ":" is not allowed in folder names on every system the saves may travel to.
    tbString::ReplaceGrow(name, ":", " -");
    char* ptr = SDL_GetPrefPath("Tamberlow Games", name);
    if (!ptr) {
        TB_ASSERT_TEXT("ptr", "Create dir: %s", SDL_GetError());
        return;
    }
    std::snprintf(s_saveFolder, sizeof(s_saveFolder), "%s", ptr);
    SDL_free(ptr);
    s_storeDebug.store(tbCommandLine::HasSwitch("steamdebug"));
    s_saveWritesOff.store(tbCommandLine::HasSwitch("nosavewrite"));
}

void tbFileReader::SetSyncFunction(SyncFunction sync) { s_sync.store(sync); }

const char* tbFileReader::GetLastStorageError() { return s_lastStorageError; }

void tbFileReader::SetLastStorageError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(s_lastStorageError, sizeof(s_lastStorageError), format, args);
    va_end(args);
}

void tbFileReader::OnStoreWarningMessage(int32 severity, const char* text) {
    if (s_storeOperation.load()) SetLastStorageError("ST [%d] %s", severity, text ? text : "");
    if (!s_storeDebug.load()) return;
    char logPath[sizeof(s_saveFolder) + 32];
    std::snprintf(logPath, sizeof(logPath), "%ssteamDebug.log", s_saveFolder);
    FILE* log = std::fopen(logPath, "ab");
    if (!log) return;
    std::fprintf(log, "[%d] ", severity);
    if (text) std::fputs(text, log);
    std::fputs("\n", log);
    std::fclose(log);
}

namespace {
// Far more than a player collects; past it the file stays where it is rather than replace one.
constexpr uint32 kMaxKeptFiles = 100000;

bool PathTaken(const char* path) {
    struct stat info;
    return ::lstat(path, &info) == 0 || errno != ENOENT;
}
}  // namespace

bool tbFileReader::MoveAside(const char* name, const char* newName) {
    if (AreSaveWritesOff()) return true;
    const char* folder = GetSaveFolder();
    char from[4096];
    char kept[1024];
    char to[4096];
    std::snprintf(from, sizeof(from), "%s%s", folder, name);
    tbScopedLock lock(GetFileMutex());
    if (!PathTaken(from)) return true;
    // Every unusable file is kept: one kept earlier is never replaced by a later one.
    std::snprintf(kept, sizeof(kept), "%s", newName);
    std::snprintf(to, sizeof(to), "%s%s", folder, kept);
    for (uint32 number = 1; PathTaken(to); ++number) {
        if (number >= kMaxKeptFiles) {
            tbLog("tbFileReader: no free name to keep \"%s\" under\n", from);
            return false;
        }
        std::snprintf(kept, sizeof(kept), "%s%u", newName, number);
        std::snprintf(to, sizeof(to), "%s%s", folder, kept);
    }
    if (std::rename(from, to) != 0) {
        if (errno == ENOENT) return true;
        tbLog("tbFileReader: could not move \"%s\" aside\n", from);
        return false;
    }
    tbLog("tbFileReader: kept the unusable \"%s\" as \"%s\"\n", name, kept);
    return true;
}
