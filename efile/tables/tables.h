// The nine bookkeeping tables of the e-filing program: their file names, fields, widths and
// the meaning of their values, and where they are found. Every writer and reader of the
// bookkeeping uses the names below; nothing else spells a table or field name.
//
//   table          one row per                          fields (type length)
//   batch.dbf      return placed in a batch file, or    BATCH_NAME C13, NOGS N10, NOGSL N1,
//                  one row for a batch file without     NOST N10, NAME C80, PATH C80, DATE C8,
//                  returns (997 answer, ESP file)       TIME N6, CRYPTED N1
//   transmit.dbf   file handed to the communication     NOTRANSMIT N10, BATCH_NAME C13, DATE C8,
//                  program                              TIME N6, STATUS N2
//   tisa.dbf       interchange sent                     NOTRANSMIT N10, NOISA N10
//   tgs.dbf        functional group sent                NOISA N10, NOGS N10, GSSENT N1,
//                                                       ACKREC N1, ACKANSWER N1
//   tst.dbf        transaction set (return) sent        NOGS N10, NOST N10, ACK N1, ACKANSWER N1
//   received.dbf   file received and stored             NOTRANSMIT N10, NORECEIVED N10,
//                                                       BATCH_NAME C13, DATE C8, TIME N6
//   risa.dbf       interchange received                 NORECEIVED N10, NOISA N10
//   rgs.dbf        functional group received            NOISA N10, NOGS N10, ACKGEN N1,
//                                                       ACKSENT N1, ACKANSWER N1
//   rst.dbf        transaction set received             NOGS N10, NOST N10, ACK N1, ACKANSWER N1
//
// Widths: control numbers (NOTRANSMIT, NORECEIVED, NOISA, NOGS, NOST) take 10 digits, since
// received numbers may carry 100000000 on top of 9 digits; TIME 6 (seconds since midnight need
// 5); STATUS 2; every 0/1 flag 1; BATCH_NAME 13 (names are 12 characters); DATE 8; NAME and
// PATH 80 each (batch builders refuse longer paths). No numeric field has decimals. A table
// supplied with other widths or further fields works as long as the values fit; further fields
// keep the blanks of a new record.
//
// Values:
//   BATCH_NAME  the 12-character name part of the file the row is about (letter, 7 digits,
//               '.', 3-character extension); upper case in received.dbf.
//   NAME, PATH  file name and directory of the row's client document; PATH + NAME is its full
//               path. Empty for rows without a document.
//   DATE        local date of the row, "%04d%02d%02d" (shown as YYYY/MM/DD).
//   TIME        local time of the row in seconds since midnight (shown as HH:MM:SS).
//   NOTRANSMIT  transmission number; 0 in received.dbf for files that answer no transmission.
//   NORECEIVED  reception number.
//   NOISA, NOGS, NOST  interchange, group and transaction-set control numbers. In batch.dbf
//               NOGS is 0 until the batch is sent; NOST is the running number of the return in
//               its batch (0 for rows without a return).
//   NOGSL       1 when a batch row is written, 0 once the batch is stamped for sending, and 0
//               for 997 answer and ESP rows.
//   CRYPTED     1 once the fixed-record batch is encrypted for sending.
//   STATUS      see TransmitStatus.
//   GSSENT      1 when the group row is written at sending. ACKREC: 1 once an acknowledgment of
//               the group came back. ACK: 1 once the transaction set was acknowledged.
//               ACKANSWER: 1 when that acknowledgment accepts, 0 when it rejects (0 before).
//   ACKGEN      (rgs.dbf) 1 when a 997 answer was generated for the received group (151
//               interchanges), 0 when none is needed (received 997s). ACKSENT: 1 once that
//               answer was sent. In rgs.dbf and rst.dbf ACKANSWER and ACK are 1 for the groups
//               and sets of a received 151 and 0 for those of a received 997.
//
// Tables live in the program's data directory (the working directory unless set) and are
// opened through the DOS path layer, so "Batch.dbf" and "batch.dbf" are one file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "efile/tables/dbftable.h"

// Table files, exactly as the program names them.
inline constexpr char TABLE_BATCH[] = "batch.dbf";
inline constexpr char TABLE_TRANSMIT[] = "transmit.dbf";
inline constexpr char TABLE_TISA[] = "tisa.dbf";
inline constexpr char TABLE_TGS[] = "tgs.dbf";
inline constexpr char TABLE_TST[] = "tst.dbf";
inline constexpr char TABLE_RECEIVED[] = "received.dbf";
inline constexpr char TABLE_RISA[] = "risa.dbf";
inline constexpr char TABLE_RGS[] = "rgs.dbf";
inline constexpr char TABLE_RST[] = "rst.dbf";

// Field names.
inline constexpr char FIELD_BATCH_NAME[] = "BATCH_NAME";
inline constexpr char FIELD_NOTRANSMIT[] = "NOTRANSMIT";
inline constexpr char FIELD_NORECEIVED[] = "NORECEIVED";
inline constexpr char FIELD_NOISA[] = "NOISA";
inline constexpr char FIELD_NOGS[] = "NOGS";
inline constexpr char FIELD_NOGSL[] = "NOGSL";
inline constexpr char FIELD_NOST[] = "NOST";
inline constexpr char FIELD_NAME[] = "NAME";
inline constexpr char FIELD_PATH[] = "PATH";
inline constexpr char FIELD_DATE[] = "DATE";
inline constexpr char FIELD_TIME[] = "TIME";
inline constexpr char FIELD_CRYPTED[] = "CRYPTED";
inline constexpr char FIELD_STATUS[] = "STATUS";
inline constexpr char FIELD_GSSENT[] = "GSSENT";
inline constexpr char FIELD_ACKREC[] = "ACKREC";
inline constexpr char FIELD_ACKANSWER[] = "ACKANSWER";
inline constexpr char FIELD_ACK[] = "ACK";
inline constexpr char FIELD_ACKGEN[] = "ACKGEN";
inline constexpr char FIELD_ACKSENT[] = "ACKSENT";

// Widths that readers and writers of the values rely on.
constexpr int BATCH_NAME_LENGTH = 13;
constexpr int DATE_LENGTH = 8;
constexpr int PATH_LENGTH = 80;
constexpr int NAME_LENGTH = 80;

// STATUS of transmit.dbf; the transmission list shows text resource (30016, STATUS).
enum TransmitStatus : int32_t {
    TRANSMIT_BOOKED = 0,     // handed to the communication program
    TRANSMIT_TAKEN = 1,      // taken by the network
    TRANSMIT_ACCEPTED = 2,   // accepted
    TRANSMIT_REJECTED = 3,   // rejected
    TRANSMIT_NOT_SENT = 99,  // error, or not transmitted
};

// Messages the callers show, with the table's file name as argument.
constexpr int MSG_TABLE_OPEN = 30008;   // the table cannot be opened
constexpr int MSG_TABLE_READ = 30009;   // a field cannot be read (or a row is missing)
constexpr int MSG_TABLE_WRITE = 30010;  // a row cannot be appended or a field written

struct TableField {
    const char* name;
    char type;
    uint8_t length;
};

struct TableSchema {
    const char* name;
    std::span<const TableField> fields;
};

// The nine tables in the order above.
std::span<const TableSchema> BookTables();
// The schema of a table file name (compared without regard to case), or null.
const TableSchema* FindTableSchema(std::string_view name);

// The data directory (empty: the working directory). Set once at start-up; tests set and reset.
void SetTableDirectory(std::string_view dir);
void ResetTableDirectory();
const std::string& TableDirectory();
// The path of a table in the data directory.
std::string TablePath(std::string_view name);

// Opens a table of the data directory; when it cannot be opened shows message 30008 with the
// table's name and answers 0.
[[nodiscard]] int OpenTable(DbfTable& table, const char* name);
// Shows message 30008, 30009 or 30010 with the table's name.
void ReportTableError(int messageId, const char* name);

// Appends a blank row to an open table and fills it (fill answers false when a put fails); 1,
// or message 30010 with the table's name and 0. A row that was appended and not filled stays
// (blank or part filled) for the caller to mark deleted.
using RowFill = std::function<bool(DbfTable& row)>;
[[nodiscard]] int AppendRow(DbfTable& table, const char* name, const RowFill& fill);

// Marks the rows of those record numbers of a table of the data directory deleted (rows a
// step appended before it was given up). 1 when every one was marked; no message.
int DeleteTableRows(const char* name, const std::vector<int32_t>& rows);

// Writes a new empty table of the schema at `path`. 1 on success.
[[nodiscard]] int CreateTable(const TableSchema& schema, const std::string& path);
