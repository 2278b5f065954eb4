// DbfTable: one dBASE III bookkeeping table, opened from an existing file, walked record by
// record, changed in place and appended to.
//
// Layout (kernel/dbfformat.h has the header and descriptors): record n (counted from 1) starts
// at header length + (n - 1) x record length; byte 0 of a record is ' ' for a live record and
// '*' for a deleted one; the fields follow in descriptor order from offset 1. No end-of-file
// byte 0x1A is written; bytes after the counted records (such a byte, as other programs write
// it) are ignored, and the next append writes over them.
//
// Values, by field type (upper or lower case letter):
//   'C', 'D'  text; written cut to the field length and followed by zero bytes; read back up to
//             the first zero byte (a blank-filled field reads as blanks). No date conversion.
//   'N'       a signed 32-bit whole number right-aligned with leading blanks; with decimals the
//             number is written with that many decimals. A value wider than the field is
//             refused. Read back like atol (or atof for the double getter).
//   'L'       'T' for the value 1, 'F' for any other; reads back 1 for 'T' (upper case) only.
//   other     neither converted nor written: a put only marks the record changed, a get leaves
//             the caller's value alone; both succeed.
// A text getter or putter on an 'N'/'L' field, or a number on a 'C'/'D' field, fails.
//
// One record buffer holds the current record; a changed ("dirty") record is written back when
// the current record is left (Go, Skip, ReadRecord, AppendBlank, Delete, Recall, IsDeleted) and
// at Close. Records are read through the table's KFile, whose buffer serves a walk; writes go
// straight to their place in the file, so nothing written waits in a buffer. AppendBlank writes
// the new record and then the new record count in the header before it returns, so a program
// that stops after an append keeps every row it appended (the values put into the last row reach
// the file when that row is left or at Close). Close rewrites the header with today's date when
// anything changed; a table that was only read keeps its file byte for byte.
//
// A held table (SetHeld, for the processing of received files, which keeps its tables open from
// one file to the next) keeps what it read in memory and keeps its writes there until Commit,
// and then writes them in one go: the rows first, in file order, adjoining ones in one write,
// and the header last, so that a stop on the way leaves rows past the counted ones, which no
// reader sees. Reload then asks the file system once whether the file under the name is still
// the one written or read last (device, inode, length, modification and change times to the
// nanosecond) and keeps what is in memory only then. Tables of this program see each other's
// writes as before: a held table's waiting writes reach the file before any other table of
// the program opens, reads or writes a table, and what another table writes drops what the
// held ones keep. What is not seen: another program that rewrites bytes in place, at the same
// length, within the same tick of the file system's clock as our last look.
//
// Open checks the file before anything is used: the header length lies within the file; the
// descriptors are read up to their 0x0D byte (at most 255); the record length is 1 + the sum of
// the field lengths; the records counted fit in the file. A table that fails the check does not
// open and the object stays closed.
//
// Every operation returns 1 for success and 0 for failure and fails on a closed table, a missing
// current record (record 0, or past the last), an unknown field name or an index out of range.
// Names are matched exactly (case-sensitive). The table reports nothing itself: callers show
// messages 30008 (open), 30009 (read) and 30010 (write) with the table's name
// (efile/tables/tables.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "efile/tables/dbfield.h"
#include "kernel/dbfformat.h"
#include "kernel/kfile.h"
#include "kernel/kfileidentity.h"

struct stat;

class DbfTable {
public:
    DbfTable();
    virtual ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // Opens an existing table for reading and writing, in place; the current record becomes 1
    // (0 for an empty table). The name goes through the DOS path layer.
    [[nodiscard]] virtual int Open(const char* pszName);
    // Writes a new empty table of nFields fields from nFields 32-byte descriptors (header length
    // 32n + 34: descriptors, then 0x0D 0x00); a file of that name is replaced only once the new
    // table is whole (KReplaceFile). The table object stays closed.
    [[nodiscard]] virtual int Create(const char* pszName, int nFields, const uint8_t* pDescriptors);
    // Writes back what changed as Close does (the changed current record, then the header with
    // today's date) and keeps the table open: the file holds what a Close would leave. 0 on a
    // closed table or a failed write.
    [[nodiscard]] int Commit();
    // Takes in what other writers may have done since this object last wrote or read: the
    // header (its record count) read again, the read buffer dropped, the current record 1 (0
    // for an empty table), as after Open. A file that is no longer the one opened (replaced
    // under its name) is opened again by its name. 0 when the name no longer opens as a table
    // of the same layout; the table is then closed.
    [[nodiscard]] int Reload();
    // Writes back what changed and releases the file; 0 on a closed table or a failed write.
    virtual int Close();
    // Whether the table is held (see above); set on a closed table, kept over Close.
    void SetHeld(bool held) {
        if (!m_bOpen) {
            held_ = held;
        }
    }
    virtual int FileEof();
    virtual int FileAtStart();
    virtual void SetModified(int flag) { m_wModified = flag ? 1 : 0; }
    virtual int IsModified() const { return m_wModified; }
    virtual int IsOpen() const { return m_bOpen ? 1 : 0; }

    // Positioning. Go answers 0 for an empty table (current 0) and otherwise makes record n
    // current: n beyond the count gives count + 1, n below 1 gives 0 (both Eof). Skip and
    // SkipBack move by n from the current record and answer 1 on an open table unless a changed
    // record could not be written back (then nothing moves and they answer 0).
    int32_t GetRecordNumber() const { return m_lCurrent; }
    uint32_t GetRecordCount() const { return DbfGetRecordCount(m_header); }
    int Eof() const;
    int Go(int32_t n);
    int GoTo(int32_t n);
    int Skip(int32_t n = 1);
    int SkipBack(int32_t n = 1);
    // Moves record n from the file into the buffer (a changed record is written back first) /
    // from the buffer into the file (nothing to do when the buffer is unchanged).
    int ReadRecord(int32_t n);
    [[nodiscard]] int WriteRecord(int32_t n);
    int32_t RecordOffset(int32_t n) const;
    int CheckLength();

    // Records.
    [[nodiscard]] int AppendBlank();
    // Appends n records in one write, then writes the new record count once: fill(table, i)
    // puts the values of row i into the current record, a blank one numbered as the row will
    // be. Until the count is written the file counts none of them, so a stop leaves the table
    // as it was or with every row; a fill or a write that fails appends nothing (0). The last
    // row stays current.
    [[nodiscard]] int AppendRows(size_t n, const std::function<bool(DbfTable&, size_t)>& fill);
    [[nodiscard]] int Delete();
    [[nodiscard]] int Recall();
    int IsDeleted();
    void BlankRecord();
    void SetRecordDirty(int flag);
    int IsRecordDirty() const { return m_wRecordDirty; }
    uint16_t GetRecordLength() const { return DbfGetRecordLength(m_header); }
    const DbfFieldList* GetFieldList() const { return m_pFieldList.get(); }
    const char* GetName() const { return m_strName.c_str(); }

    // Fields of the current record.
    int GetField(std::string_view name, std::string& out);
    int GetField(std::string_view name, int32_t& out);
    int GetField(std::string_view name, double& out);
    int GetFieldByIndex(int index, std::string& out);
    int GetFieldByIndex(int index, int32_t& out);
    int GetFieldByIndex(int index, double& out);

    [[nodiscard]] int PutString(std::string_view name, std::string_view text);
    [[nodiscard]] int PutLong(std::string_view name, int32_t value);
    [[nodiscard]] int PutFieldByIndex(int index, std::string_view text);
    [[nodiscard]] int PutFieldByIndex(int index, int32_t value);
    [[nodiscard]] int PutFieldByIndex(int index, double value);

    // The field's bytes as stored / replaced by the first field-length bytes of `bytes` (fails
    // when fewer are given).
    int GetFieldRaw(std::string_view name, std::string& out);
    int GetFieldRaw(int index, std::string& out);
    [[nodiscard]] int PutFieldRaw(std::string_view name, std::string_view bytes);
    [[nodiscard]] int PutFieldRaw(int index, std::string_view bytes);

private:
    bool HasCurrentRecord() const;
    // The field index of a name on an open table with a current record; -1 otherwise.
    int FieldOf(std::string_view name) const;
    bool FieldReady(int index) const;
    char FieldType(int index) const;
    uint8_t* FieldBytes(int index) { return m_record.data() + m_pFieldList->GetOffset(index); }
    int PutNumber(int index, int32_t whole, double real, bool isReal);

    bool ReadAt(int64_t offset, void* buf, int n);
    bool WriteAt(int64_t offset, const void* buf, int n);
    bool WriteBack();
    bool StoreRecordCount();
    void Release();
    bool ReloadHeld();

    // The held table's memory: blocks of the file as read, with the waiting writes laid over.
    struct Block {
        std::vector<uint8_t> bytes;
        size_t valid = 0;  // bytes from the block's start that are known
    };
    struct Extent {
        int64_t offset;
        std::vector<uint8_t> bytes;
    };
    bool HeldRead(int64_t offset, void* buf, int n);
    const Block* HeldBlock(int64_t index, size_t needed);
    void HeldWrite(int64_t offset, const uint8_t* buf, int n);
    bool WritePending();
    void DropHeld();
    void NoteFile(const struct stat& st);
    static void WriteHeldTables(const DbfTable* except);
    static void DropHeldTables(const DbfTable* writer);

    uint8_t m_header[DBF_HEADER_SIZE];
    std::string m_strName;
    bool m_bOpen = false;
    int16_t m_wModified = 0;
    KFile m_file;
    std::unique_ptr<DbfFieldList> m_pFieldList;
    int32_t m_lCurrent = 0;
    int16_t m_wRecordDirty = 0;
    std::vector<uint8_t> m_record;
    std::vector<uint8_t> m_spare;   // the previous record while a read may fail
    std::vector<uint8_t> m_append;  // the last record and a blank one, written together
    int64_t m_lPosition = -1;       // the stream's read position when known, else -1
    bool m_bReadStale = false;      // written in place since the stream last read
    bool held_ = false;
    std::unordered_map<int64_t, Block> blocks_;  // by block index
    Block* last_ = nullptr;                      // the block read last, of index lastIndex_
    int64_t lastIndex_ = -1;
    std::string hostName_;         // the name as the file system is asked about it
    std::vector<Extent> pending_;  // by offset, none touching another
    KFileIdentity identity_;       // the file as last read or written
    bool identityKnown_ = false;
    uint8_t diskHeader_[DBF_HEADER_SIZE];  // the header as the held table's file holds it
    bool diskHeaderKnown_ = false;
};
