// What the stamps share: a file read whole for an update in place and written back over the
// same bytes, the walk over a batch's rows of batch.dbf, and the X12 date and time texts.
#pragma once

#include <functional>
#include <string>

#include "kernel/kclock.h"
#include "kernel/kfile.h"

class DbfTable;

// Opens the file for update in place and reads it whole. 1, or 0 after message 24 (cannot be
// opened) or 23 (cannot be read) with the path.
int ReadFileForUpdate(const char* path, KFile& file, std::string& bytes);

// Writes bytes (as long as what was read) over the file from its start and flushes. 1, or 0
// after message 25 with the path.
[[nodiscard]] int WriteFileInPlace(const char* path, KFile& file, const std::string& bytes);

// Calls row(table) for every undeleted batch.dbf row whose BATCH_NAME is the file's name part
// (without regard to case), in table order, each made the current record. A BATCH_NAME that
// cannot be read: message 30009 with "batch.dbf", 0; row answering 0 (after its own message)
// ends the walk with 0. 1 at the end of the table.
int ForEachBatchRow(DbfTable& batch, const char* file, const std::function<int(DbfTable&)>& row);

// Writes batch.dbf's changed current record back, so that another reader of the file (the
// documents' status walk) sees it. 1, or 0 after message 30010 with "batch.dbf".
[[nodiscard]] int FlushBatchTable(DbfTable& batch);

// YYMMDD (the year's last two digits) and HHMM of a clock reading.
std::string X12Date(const KClockTime& now);
std::string X12Time(const KClockTime& now);
// A control number as the nine digits of an X12 element.
std::string X12Number(uint32_t value);
