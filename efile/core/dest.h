// Destinations and modem records: records of resource type 30010 in the program's resource
// files (kernel/kresource.h). All numbers are 16-bit little-endian words.
//
//   id 300          the transmission mode word (GetTransmissionMode)
//   id 1, 3, 101    lists of the Federal destinations, the ESP destinations and the modems
//                   offered in the set-up dialog: entries {word id, text ended by a NUL (at
//                   most 255 characters)}, ended by an entry of id 0 without text
//   destination id  word type (1 X12, 3 fixed records), word n, n words: the field record ids
//   field id        word kind, word label (item of string list 30011), word length, then
//                   length bytes of text, not NUL-terminated (padded with NULs)
//   modem id        11 texts of 40 bytes each (Init, HangUp, Signal, Ok, Connect, Busy,
//                   NoAnswer, Voice, NoCarrier, NoDial, Error), padded with NULs; a text of 40
//                   bytes has no terminator
//
// Records are read through the resource directory, which gives their sizes; every count and
// length is checked against the record's size, so a record that is missing or too short loads
// nothing and the loader answers 0 (the caller reports it, message 30000).
//
// Rewriting in place: a resource file is never rebuilt. A field record keeps its length and
// the modem record its size, so edits are written over the record ("r+b") in the first
// resource file that holds it. The destination record itself is never rewritten.
//
// Field texts hold mailbox and network passwords (kinds 3, 7, 9): the format needs them in
// the record, but nothing here logs or shows a text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/strlist.h"

constexpr uint16_t DEST_RES_TYPE = 30010;
constexpr uint16_t DEST_LIST_FEDERAL = 1;
constexpr uint16_t DEST_LIST_ESP = 3;
constexpr uint16_t DEST_LIST_MODEMS = 101;
constexpr uint16_t DEST_MODE_RECORD = 300;

// Destination types.
constexpr uint16_t DEST_TYPE_X12 = 1;
constexpr uint16_t DEST_TYPE_FIXED = 3;

// Field kinds.
enum DestFieldKind : uint16_t {
    FIELD_PHONE = 1,         // telephone number of the network access
    FIELD_SENDER_ID = 2,     // mailbox id of the sender
    FIELD_BOX_PASSWORD = 3,  // mailbox password
    FIELD_RECEIVER_ID = 4,
    FIELD_NUI = 6,  // network user id
    FIELD_NUI_PASSWORD = 7,
    FIELD_BOX_ID = 8,
    FIELD_BOX_PASSWORD_2 = 9,  // mailbox password (with the network user id)
    FIELD_PREFIX = 11,         // two-character prefix of the return ids
    FIELD_TRANSMITTER = 12,    // transmitter code
};

// Transmission modes of record (30010, 300).
constexpr uint16_t MODE_FORCE_XMODEM_1K = 1;
constexpr uint16_t MODE_NO_ESP = 2;

class Destination {
public:
    struct Field {
        uint16_t wResId = 0;  // its field record
        uint16_t wKind = 0;
        uint16_t wLabel = 0;
        uint16_t wLength = 0;
        std::string pData;  // exactly wLength bytes
    };

    Destination() = default;
    ~Destination() { Free(); }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    // Id 0 does nothing and answers 0. Otherwise frees what was loaded, remembers the id and
    // reads the destination record and every field record: 1, or 0 with nothing loaded when a
    // record is missing or malformed.
    int Load(uint16_t id);
    void Free();
    bool IsLoaded() const { return mbLoaded; }

    // The destination must be loaded (checked).
    uint16_t GetType() const;
    uint16_t GetId() const { return wId; }
    uint16_t GetFieldCount() const { return static_cast<uint16_t>(pField.size()); }

    // Copy field index (0 for FirstField) into the out values that are given (each may be
    // null): kind, label, length, and the text up to its first NUL. index + 1, or 0 when index
    // is the field count (nothing copied). NextField needs a loaded destination (checked).
    int FirstField(uint16_t* kind, uint16_t* label, uint16_t* length, std::string* text) const;
    int NextField(uint16_t* kind, uint16_t* label, uint16_t* length, std::string* text,
                  int index) const;
    // Walks the fields from the first, copying each visited one into the out values; 1 at the
    // first field of that kind, 0 when there is none.
    int FindField(uint16_t kind, uint16_t* label, uint16_t* length, std::string* text) const;

    // The first field of that kind takes text: at most its length, padded with NULs to it. A
    // kind the destination lacks is a caller error (checked); 1, or 0 after a failed check.
    int SetFieldText(uint16_t kind, std::string_view text);

    // Writes every field over its record in place; the resource file, which then holds the
    // passwords typed, becomes readable by the user only (mode 0600). 1 when every record was
    // written; 0 when a record is missing, has another length, or cannot be opened for update
    // or written.
    [[nodiscard]] int Save() const;

private:
    bool mbLoaded = false;
    uint16_t wType = 0;
    uint16_t wId = 0;
    std::vector<Field> pField;
};

class ModemStrings {
public:
    static constexpr int kStringCount = 11;
    static constexpr int kStringSize = 40;
    enum Slot {
        Init,
        HangUp,
        Signal,
        Ok,
        Connect,
        Busy,
        NoAnswer,
        Voice,
        NoCarrier,
        NoDial,
        Error
    };

    // Remembers the id and reads the whole record: 1, or 0 (nothing loaded) when the record is
    // missing or shorter than 440 bytes.
    int Load(uint16_t id);
    bool IsLoaded() const { return !mBuffer.empty(); }
    uint16_t GetId() const { return wResId; }

    // Text i (0-10): its 40 bytes up to the first NUL. The record must be loaded and i in
    // range (checked; empty after a failed check).
    std::string GetString(int i) const;
    // At most 40 characters of text into slot i, the rest of the slot NUL bytes. 1, or 0
    // after a failed check.
    int SetString(int i, std::string_view text);

    // Writes the buffer over the record, as many bytes as the record's size. 1, or 0 when the
    // record is missing, has changed size, or cannot be opened for update or written.
    [[nodiscard]] int Save() const;

private:
    std::string mBuffer;
    uint16_t wResId = 0;
};

// The mode word of record (30010, 300); 0 (nothing changed) when the record is missing or
// shorter than a word.
uint16_t GetTransmissionMode();

// The entries of list record (30010, id): text = the name (converted to the Windows character
// set), data = the id. 1, or 0 when the record is missing or an entry runs past its end (the
// entries before it are kept).
int ReadDestinationList(uint16_t id, tk::StringList& list);
