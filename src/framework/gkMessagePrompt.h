#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbRenderPass;

/// The message box as the framework sees it: the game's storage-error prompt and the demo
/// notice open one through the factory that the menus install, update it and delete it once
/// it has finished.
class gkMessagePrompt : public tbComponent {
public:
    /// The storage-error kinds.
    enum StorageKind : int32 {
        kKind_OpenError = 43,
        kKind_WriteError = 44,
        kKind_LoadError = 45,
    };

    using Factory = gkMessagePrompt* (*)(f32 x, f32 y, f32 z, int32 kind, tbRenderPass* pass);

    virtual bool IsFinished() const = 0;
    /// Answered with yes, confirm or OK.
    virtual bool GetAnswer() const = 0;
    virtual int32 GetKind() const = 0;
    virtual void Close() = 0;

    /// Null when no factory is installed (the game's menus are not part of this program).
    static gkMessagePrompt* Create(f32 x, f32 y, f32 z, int32 kind, tbRenderPass* pass);
    static void SetFactory(Factory factory);
    static bool HasFactory();

    /// Storage result code 6 -> 44, 7 -> 43, 8 -> 45, anything else -> 0.
    static int32 ErrorKindForCode(int32 code);
    /// The kind that shows a storage failure: ErrorKindForCode's, and for any other positive
    /// code the write (44) or read (45) kind, so that a failure is never shown as another
    /// message.
    static int32 StorageKindForCode(int32 code, bool read);
};
