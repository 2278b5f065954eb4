// What the processors of received files share: the tables they open, the control-number chain
// from an acknowledged group or interchange to its transmission, and the marks an
// acknowledgment leaves on the group and its returns.
//
// The chain: tgs.dbf row by NOGS -> its NOISA -> tisa.dbf row by NOISA -> its NOTRANSMIT ->
// the last transmit.dbf row with that NOTRANSMIT (the first, for the network status report)
// -> its BATCH_NAME, whose kind by name tells a Federal fixed batch (1) from an X12 batch (0,
// 2, 3), and its STATUS. A lookup that finds nothing, or a field that cannot be read, is
// message 30009 with the table's name; a write that fails, 30010.
//
// The rows of one group in batch.dbf and tst.dbf are taken from the first undeleted row with
// the group's NOGS on, as long as the rows carry that NOGS (the tables keep a group's rows
// together). The processing of a 151 passes over deleted rows of the walk; the others do not
// look at the deletion mark.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "efile/tables/dbftable.h"

// The tables a processing run keeps open from one received file to the next, while it exists
// (ProcessReceivedFiles and ProcessLeftoverDownloads make one). The files on disk stay the
// truth: a processor takes a held table only after it has taken in what any other writer did
// (DbfTable::Reload), and the processor's end commits the table: its changes, kept in memory
// until then, are written in one go and leave the bytes a close would (DbfTable::SetHeld). A table
// already taken (a second ProcessTables of the same table) is opened on its own, as without a run.
class HeldTables {
public:
    HeldTables();  // the current run's, until destroyed
    ~HeldTables();
    HeldTables(const HeldTables&) = delete;
    HeldTables& operator=(const HeldTables&) = delete;

    static HeldTables* Current();
    // Whether the table of that name is in use by a processor.
    bool Taken(const char* name) const;
    // The table of that name (not taken), ready for use; null after message 30008 when it
    // cannot be opened.
    DbfTable* Take(const char* name);
    // Gives a table back after its changes were committed; one that could not be committed is
    // closed, so that the next taker opens it again.
    void Give(DbfTable* table, bool committed);

private:
    struct Held {
        const char* name;
        std::unique_ptr<DbfTable> table;
        bool taken = false;
    };
    std::vector<Held> tables_;
    HeldTables* previous_;
};

// The tables of one processor, opened by their file names (efile/tables/tables.h), or taken
// from the run's held tables.
class ProcessTables {
public:
    ProcessTables() = default;
    ~ProcessTables();
    ProcessTables(const ProcessTables&) = delete;
    ProcessTables& operator=(const ProcessTables&) = delete;

    // Opens the tables in order; the first that cannot be opened: message 30008 with its
    // name, 0 (those opened before stay open until Close or the destructor).
    int Open(std::initializer_list<const char*> names);
    // An opened table (a name not opened is a caller error: checked, and an empty closed
    // table answers).
    DbfTable& operator[](const char* name);
    // Closes every table (commits a held one); the first that cannot be written back: message
    // 30010 when report is set, 0.
    [[nodiscard]] int Close(bool report = true);

private:
    struct Opened {
        const char* name;
        DbfTable* table;
        std::unique_ptr<DbfTable> own;  // null for a held table
        HeldTables* held;               // where a held table goes back
    };
    std::vector<Opened> tables_;
    DbfTable none_;
};

// Appends a row of whole numbers to an opened table; message 30010 with its name, 0, when it
// cannot be appended or filled.
[[nodiscard]] int AppendRow(ProcessTables& tables, const char* table,
                            std::initializer_list<std::pair<const char*, int32_t>> values);

// The transmission an acknowledgment or report is about.
struct Transmission {
    int32_t notransmit = 0;
    std::string batchName;  // as stored in transmit.dbf
    uint16_t kind = 0;      // of the batch name
    int32_t status = 0;
    int32_t record = 0;  // its row in transmit.dbf
};

// The whole chain from a group number; tgs.dbf stays on the group's row.
int FindGroupTransmission(ProcessTables& tables, int32_t nogs, Transmission& out);
// The chain from an interchange number (tisa.dbf on; the last or the first transmit.dbf row).
int FindInterchangeTransmission(ProcessTables& tables, int32_t noisa, bool lastRow,
                                Transmission& out);
// The transmit.dbf row of the last transmission of a batch (its BATCH_NAME).
int FindBatchTransmission(ProcessTables& tables, const std::string& batchName, Transmission& out);
// Writes STATUS into the transmission's row (and into out.status).
[[nodiscard]] int WriteTransmissionStatus(ProcessTables& tables, Transmission& t, int32_t status);

// The tgs.dbf row of the group gets ACKREC 1 and ACKANSWER = accepted. The row must be
// current (FindGroupTransmission), or is found by NOGS when find is set.
[[nodiscard]] int MarkGroupAcknowledged(ProcessTables& tables, int32_t nogs, int accepted,
                                        bool find);

// One return of an acknowledgment.
struct AckReturn {
    int32_t nost = 0;
    int accepted = 0;
};
using AckReturnList = std::vector<AckReturn>;

// The first entry with that NOST, or null.
const AckReturn* FindAckReturn(const AckReturnList& list, int32_t nost);

// Every tst.dbf row of the group whose NOST the list holds: ACK 1, ACKANSWER = the entry's
// accepted flag. Rows the list does not hold are left as they are.
[[nodiscard]] int MarkGroupReturns(DbfTable& tst, int32_t nogs, const AckReturnList& list,
                                   bool skipDeleted);

// Reads every segment of a received X12 file (efile/x12/x12reader.h) and checks its structure
// with whole, before anything is changed. 1 when it is whole; otherwise the file is stored as
// unknown and 0 returned: after message 24 when it cannot be opened, as damaged
// (StoreDamagedFile, received.h) when a segment is too long or the structure does not hold.
int ReadWholeX12File(const char* path, std::vector<std::string>& segments,
                     bool (*whole)(const std::vector<std::string>& segments));

// Calls fn(row) for every row of the group in table (the walk above); 0 when fn answers 0 or
// a field cannot be read (message 30009 with the table's name).
int ForEachGroupRow(DbfTable& table, const char* tableName, int32_t nogs, bool skipDeleted,
                    const std::function<int(DbfTable&)>& fn);
