#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "data/tbFileMark.h"

/// A view of an action map file ("controls_default.imb") held in memory: a header of three
/// little-endian words (fixed-up flag, action count, table offset) and 180-byte action records,
/// each a name hash and six bindings of up to three {type, code} inputs. The table offset is
/// kept as an offset and resolved on access, so the file form stays the same on every platform.
class tbActionMap {
public:
    static constexpr int32 kBindings = 6;
    static constexpr int32 kInputs = 3;
    static constexpr uint32 kRecordWords = 45;
    static constexpr uint32 kRecordBytes = kRecordWords * 4;
    static constexpr uint32 kHeaderBytes = 12;
    /// A map file's mark follows the three header words: "TBIM", the version and a check
    /// over the records, which start after it.
    static constexpr uint32 kSignedHeaderBytes = 24;
    static constexpr tbFileMark kMark = {12, 16, 20, kSignedHeaderBytes, 0x4D494254u /* "TBIM" */, 1};

    enum InputType { kNone = 0, kPad = 1, kKey = 2 };

    /// One action as a file holds it: its name (kept for people reading the file; the
    /// engine finds actions by its hash) and its six bindings of three {type, code} inputs.
    struct Record {
        const char* name;
        uint32 inputs[kBindings][kInputs][2];
    };
    /// A marked file image of the records, in order.
    static std::vector<uint8> BuildImage(const std::vector<Record>& records);

    tbActionMap() = default;

    /// Checks the header and table against the buffer size; false (and logged) for a map
    /// whose table does not lie inside the buffer. The buffer is used in place, not copied.
    bool Bind(void* data, uint32 size);
    /// Forgets the buffer (the caller still owns it); the map then has no actions.
    void Unbind();
    bool IsBound() const { return m_table != nullptr; }
    const void* GetData() const { return m_data; }

    int32 GetCount() const { return m_count; }
    /// Index of the first action with that name hash, -1 when none.
    int32 FindHash(uint32 hash) const;
    /// The hash a record stores for an action name (0 for null).
    static uint32 HashName(const char* name);

    /// The action's name hash; action must be below GetCount (asserted).
    uint32 GetNameHash(int32 action) const;
    /// One input of a binding: its InputType and its code (a pad button or a key number).
    uint32 GetInputType(int32 action, int32 binding, int32 input) const;
    uint32 GetInputCode(int32 action, int32 binding, int32 input) const;
    /// Rebinds one input in the bound buffer itself (a remap writes through to the file image).
    void SetInput(int32 action, int32 binding, int32 input, uint32 type, uint32 code);
    void SetInputType(int32 action, int32 binding, int32 input, uint32 type);

private:
    uint8* Word(int32 action, uint32 word) const;

    uint8* m_data = nullptr;
    uint8* m_table = nullptr;
    int32 m_count = 0;
};
