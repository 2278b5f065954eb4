// The builders of fixed-record batches: BuildFederalProBatch and BuildSendProBatch write a
// whole .PRO batch (efile/batches/records.h) into an open stream and append one batch.dbf row per
// return.
//
// The list holds the chosen client files' paths, in batch order. Outline, Federal (Send):
//   1. forms 6 and 3 (form 1) of the first return (ReadDocumentForms, which shows its own
//      messages); a form it lacks: message 23 with its path;
//   2. [EFile] Federal_Dest; missing or 0: message 30000. When it is 18, the text of that
//      destination's field of kind 11 is the prefix of the destination-18 rule; a prefix that
//      is not two characters long: message 30000;
//   3. record 01 from that return's form 6 (form 1);
//   4. the progress window: the name of the file kind (text 30015, 1 or 4), range 10 x the
//      number of returns, with Cancel;
//   5. for each return: a path longer than 80 characters is message 30020 with 80; its forms
//      (a form it lacks: message 23); record 02 and the records 03 of its slips (record 04);
//      the return's sequence number (below) goes into the entry's data word; position
//      10 x the returns done; Cancel stops the build;
//   6. record 99;
//   7. batch.dbf (message 30008 when it cannot be opened): one row per return, in list order,
//      BATCH_NAME the stream's file name part upper-cased, NOGS 0, NOGSL 1, NOST the sequence
//      number, NAME and PATH the client file's name and directory (the directory keeps its
//      closing separator), DATE and TIME of one reading of the clock, CRYPTED 0. A row that
//      cannot be appended or filled is message 30010 with "batch.dbf".
// Any failure gives 0: the progress window is closed, and rows the build appended are marked
// deleted, so that a later batch under the same name finds none of them. Writing the stream
// is the caller's (the command deletes the file of a failed build).
//
// The sequence number: the first 13 characters of element 3 of form 6 (element 25 of form 1),
// and the decimal number that begins at their sixth character (0 when there is none). The
// first five characters are the batch key that every return of a batch shares.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/docforms.h"
#include "platform/toolkit/strlist.h"

class BatchProgress;
class KFile;
struct RecordContext;

// What differs between the batch forms in the outline above; BuildBatch runs the outline.
//   start      before the first return is read (may be empty): the X12 ISA;
//   head       from the first return's forms: record 01, or the X12 GS;
//   write      one return, numbered from 1 in list order; counts A and B of the trailer;
//   rowNumber  NOST of the return's batch.dbf row (its sequence number, or its number);
//   tail       after the last return, with the number of returns: record 99, or GE and IEA.
// Each answers 1, or 0 after its message; a 0 ends the build as any failure does.
struct BatchOutline {
    uint16_t progressItem = 0;    // item of text 30015 that the progress window shows
    std::vector<uint16_t> forms;  // the forms read from each return; the first is the main one
    std::function<int(KFile&)> start;
    std::function<int(KFile&, const KReadForms&, RecordContext&)> head;
    std::function<int(KFile&, const KReadForms&, const RecordContext&, int32_t number, int& countA,
                      int& countB)>
        write;
    std::function<int32_t(const KReadForms&, int32_t number)> rowNumber;
    std::function<int(KFile&, int32_t returns, int countA, int countB)> tail;
};

int BuildBatch(KFile& stream, tk::StringList& list, const BatchOutline& outline,
               BatchProgress* progress = nullptr, std::vector<int32_t>* rows = nullptr);

// With progress null the program's progress window is shown. rows (when given) receives the
// record numbers of the batch.dbf rows appended, for DiscardBatchRows.
int BuildFederalProBatch(KFile& stream, tk::StringList& list, BatchProgress* progress = nullptr,
                         std::vector<int32_t>* rows = nullptr);
int BuildSendProBatch(KFile& stream, tk::StringList& list, BatchProgress* progress = nullptr,
                      std::vector<int32_t>* rows = nullptr);

// Marks the batch.dbf rows of those record numbers deleted (a batch given up after its rows
// were written). 1 when every one was marked; no message.
int DiscardBatchRows(const std::vector<int32_t>& rows);

// The sequence number of a return from the text of its id element.
int32_t ReturnSequenceNumber(const std::string& id);

// The drive and directory part of a client file path (up to and with its last '\' or '/', or
// its drive "X:").
std::string ClientFileDirectory(const std::string& path);
