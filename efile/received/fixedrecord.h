// One record of a fixed-record file (batches, acknowledgments).
//
// A record begins with its length as four ASCII decimal digits, counting themselves, and is
// followed by one line end (CR LF, read as one character by a text stream). ReadFixedRecord
// reads the digits, the rest of the record and the line end; record then holds exactly the
// record's bytes, digits included, without the line end. A record whose last line end is
// missing at the end of the file is still whole.
//
// The length comes from the file: it is accepted only when the four bytes are decimal digits,
// the length is at least 4 (the digits themselves) and the rest of the record lies inside the
// file. Anything else, and a short read, is message 23 with the stream's file name (unless
// report is off: the caller then tells) and result 0 (record emptied).
#pragma once

#include <string>

class KFile;

int ReadFixedRecord(KFile& stream, std::string& record, bool report = true);
