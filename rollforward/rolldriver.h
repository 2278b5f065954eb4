// tessaro's run: the command line, the list file, and for each old client file it names the
// three current objects (last year's client file, the cell index its libraries made, this
// year's return document), the roll steps, the finished header, the save and, when asked, the
// deletion of the old file.
//
//   tessaro -dDEST -oOVERWRITE -bBESIDE -xDELETE -lLIST [-q]
//
// Each argument is read after its first two characters: the destination folder, three
// unsigned numbers (overwrite an existing output, write beside the old file instead of into
// the destination, delete the old file after its new document was saved) and the list file.
// A sixth argument turns the progress line "OLD -> NEW" off. Any other count does nothing.
//
// The list holds entries separated by white space: "<DIR>" makes DIR the destination of the
// entries after it; any other entry is an old client file, whose new document is its name with
// the extension ".95" in the destination (or beside it). Paths are DOS paths (platform/dos).
//
// An entry is skipped, and its old file kept, when its names pass 259 characters, when the
// output names the input itself, when the output exists and overwriting is off, when the old
// file is refused, when old cell 3919 holds a number other than 0 (after its progress line),
// or when no new document can be made. The old file is deleted only after its new document was
// saved and closed without a fault. A list file that cannot be read, and a new document that
// could not be written, are named in one line on standard error, in the language of the
// resource files the INI files list (TESSARO.RES English, TESSAROF.RES French).
//
// Exit status 0 when the list was worked through (whatever became of each entry); 1, with a
// line on standard error, when the cell index of the libraries cannot be made: nothing can be
// read, so the run ends there.
#pragma once

#include <string>

#include "rollforward/rollcontext.h"

// Where the time of a run went, in seconds (for the benchmark): opening the libraries, loading
// the old files, making the new documents (their forms databases), the roll steps with the
// finished header, saving the new documents, and the clean-up of each entry's objects.
struct RollPhaseTimes {
    double libraries = 0;
    double load = 0;
    double document = 0;
    double roll = 0;
    double save = 0;
    double cleanup = 0;
};

// The run: argc and argv as main has them. Phase times are added to *times when given.
int RunTessaro(int argc, const char* const* argv, RollPhaseTimes* times = nullptr);

// 1 when the path names an existing file (not a folder), else 0.
int FileExists(const char* path);

// The page-0 header image of the return document from the new forms and the old file: the
// name (element 10 of form 199), the second name (the old header's first text), the SIN
// (element 11 of form 199), the partner file name (element 1 of form 216 and ".95", when it is
// not empty); and element 123 of form 267 becomes "X" (the document is the taxpayer's).
void FinishRolledReturn(RollContext& context);
