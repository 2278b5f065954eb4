// The records of fixed-record (.PRO) batch files and their writers.
//
// A batch file is a sequence of records, each followed by exactly one CR LF. A record begins
// with its length as 4 decimal digits, counting from its first digit to its last byte (not the
// CR LF), and its 2-character type:
//   01  header, 100 bytes                      first; from the first return's main form
//   02  a return of a Federal batch            269 bytes + line-code list 02 (form 6)
//   03  a slip of that return                  162 bytes + line-code list 03; one for each copy
//                                              of form 3 whose element 1 is the text "03"
//   04  a return of a Send batch               137 bytes (form 1)
//   99  trailer, 18 bytes                      count A, count B and A + B, 4 digits each
// A Federal batch is 01, then 02 with its 03s for each return, then 99 (A = records 02, B =
// records 03); a Send batch is 01, one 04 per return, 99 (A = returns, B = 0). The field
// tables of each record are in records.cpp.
//
// Field rules. Every field has a fixed width; a text longer than its field is cut to its first
// characters. Texts zero-padded on the left ("%013s" of the product's format), blank-padded on
// the left ("%2s"), blank-padded on the right ("% -30s"), or, in the fields written "%0s",
// "%1s" and "%01s", followed by NUL bytes up to the field's width (an empty text in a
// one-character field is one NUL byte). Numbers right-aligned with blanks or zeros; a number
// whose digits do not fit its field is refused (a cut number would be another number). Dates
// are day numbers (kernel/daynumber.h) written DDMMYYYY or DDMMYY. Texts are written in the
// DOS character set, as the documents store them.
//
// Line-code lists follow the fixed part of records 02 and 03: the return's non-empty values
// taken in the order of a constant table of rows {element, line code, negative flag}. An item
// is "-" (not before the first item), the line code ("%03u" in list 02, "%04u" in list 03) and
// the value:
//   text  its leading decimal digits only (after its leading blanks); a text that begins with
//         another character gives the code alone; an empty text gives no item;
//   real  the amount x 100 in whole cents, rounded half away from zero; 0.0 gives no item;
//   long  "%ld"; 0 gives no item; the row of line code 3 in list 02 is a date written CCYYMMDD.
// A negative real or long of a row whose flag is 1 is written "&" and its absolute value; one
// of a row whose flag is 0 keeps its minus sign. List 02 holds at most 703 bytes and list 03 at
// most 1005 (the buffers of 704 and 1006 bytes of the format's writers); a longer list is
// refused with a message rather than written past what readers of the format expect.
//
// The destination-18 rule. When [EFile] Federal_Dest is 18, the 13-character id field at offset
// 6 of records 02, 03 and 04 keeps its first five characters, then holds the destination's two
// prefix characters (field kind 11) at offsets 11-12 and, at offsets 13-18, the base-32 code
// (efile/core/basecodes.h) of a long element: element 5 of form 6 (records 02 and 03) or element 27
// of form 1 (record 04).
//
// Errors. The writers of whole records answer 1 when the record went into the stream and the
// stream is good; a stream that went bad is message 25 with the stream's file name. A return
// that cannot be written (a number wider than its field: message 30230; a list too long:
// 30231; a record longer than 9999 bytes: 30232; a base-32 code out of range: 30201) is refused
// before anything of its record is written. Every failure answers 0 after its message.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "efile/core/transmissiontype.h"

class KFile;
class KForm;
class KFormCopy;

constexpr int RECORD_01_LENGTH = 100;
constexpr int RECORD_02_FIXED_LENGTH = 269;
constexpr int RECORD_03_FIXED_LENGTH = 162;
constexpr int RECORD_04_LENGTH = 137;
constexpr int RECORD_99_LENGTH = 18;
constexpr int RECORD_MAX_LENGTH = 9999;
constexpr size_t LINE_LIST_02_MAX = 703;
constexpr size_t LINE_LIST_03_MAX = 1005;

// Element numbers the batch reads.
constexpr uint16_t FORM_SEND = 1;
constexpr uint16_t FORM_SLIPS = 3;
constexpr uint16_t FORM_FEDERAL = 6;
constexpr uint16_t ELT_FEDERAL_ID = 3;  // form 6: batch key and sequence number
constexpr uint16_t ELT_SEND_ID = 25;    // form 1: batch key and sequence number
constexpr uint16_t ELT_SLIP_KIND = 1;   // form 3: "03" for the slips filed

// One row of a line-code table; the table ends with the row whose element is -1.
struct LineCodeRow {
    int16_t elt;
    uint16_t code;
    uint8_t negative;  // 1: a negative value is written "&" and its absolute value
};

// LineCodeTable02: 320 rows over form 6, 23 of them flagged. LineCodeTable03: 87 rows over
// the form-3 copy, 3 of them flagged. Each is followed by its end row.
std::span<const LineCodeRow> LineCodeTable02();
std::span<const LineCodeRow> LineCodeTable03();

// What the record writers take besides the forms: the destination-18 rule, read once per
// batch, and the client file the record comes from (named in messages).
struct RecordContext {
    bool bPrefixRule = false;  // [EFile] Federal_Dest is 18
    std::string prefix;        // the destination's two prefix characters
    std::string source;        // the client file being written
};

// Record 01 of a Federal (type 1) or Send (type 4) batch from the first return's main form
// (form 6 or form 1). Offset 7 is "1" for [EFile] Transmission_Type 132 and "2" for 133; with
// the setting missing or of another value the header is refused with message 30000. The
// transmitter code comes from the destination (GetTransmitterCode, which reports a missing
// destination itself).
int WriteHeaderRecord(KFile& stream, uint16_t batchType, const KForm* mainForm);

// Record 02 with its list, length and CR LF; count + 1 when written.
int WriteRecordGroup02(KFile& stream, const KForm* form6, const RecordContext& context, int& count);
// Records 03 (each with its list, length and CR LF) of every copy of form 3 whose element 1
// is "03", in the order of the copies; count + 1 for each.
int WriteRecords03(KFile& stream, const KForm* form6, const KForm* form3,
                   const RecordContext& context, int& count);
// Record 04 of form 1, with its CR LF.
int WriteRecord04(KFile& stream, const KForm* form1, const RecordContext& context);
// Record 99: "0018", "99", count A, count B, A + B. Counts beyond 4 digits: message 30233.
int WriteTrailerRecord(KFile& stream, int countA, int countB);

// The pieces, appended to a record being built in memory (no CR LF; the length field of 02 and
// 03 is left "0000" for PatchRecordLength). 1, or 0 after the message; `record` then holds
// what was appended before the failure.
int WriteRecord02(std::string& record, const KForm* form6, const RecordContext& context);
int WriteLineList02(std::string& record, const KForm* form6, const RecordContext& context);
int WriteRecord03(std::string& record, const KForm* form6, const KFormCopy* copy,
                  const RecordContext& context);
int WriteLineList03(std::string& record, const KFormCopy* copy, const RecordContext& context);
// Puts the record's length into its first 4 bytes; a record longer than 9999 bytes is message
// 30232 with the context's client file and 0.
int PatchRecordLength(std::string& record, const RecordContext& context);
