// Archives: several compressed files in one file.
//
// Layout (numbers little-endian), one entry per file, then a terminator:
//   name length   1 byte   1-255; 0 ends the archive
//   name          n bytes  file name and extension, no directory, no NUL
//   size          4 bytes  unsigned count of the compressed bytes that follow
//   data          size     the file compressed as by ImplodeStream (compress.h)
// Nothing else is stored: no uncompressed size, date, attributes or checksum.
//
// Results: 0 success, 4 any file, read, write or layout error, otherwise the codec's result
// (compress.h). After an error the archive or the extracted files are left as far as they were
// written.
//
// Member names are confined to the folder they are extracted into: a name with a path
// separator ('\' or '/'), a drive colon, a control character or NUL, or the name "." or "..",
// is refused with 4 before anything is created for it. An existing file of the same name is
// overwritten.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/toolkit/strlist.h"

// Writes an archive of the listed files, in list order, each under its file name and extension.
int BuildArchive(const tk::StringList& paths, const char* archivePath);

// Unpacks every entry into the current directory under its stored name.
int ExtractArchive(const char* archivePath);
// The same into `directory` (a DOS or host path; empty for the current directory).
int ExtractArchiveInto(const char* archivePath, std::string_view directory);

// Where the entries of an archive go, for ReadArchive.
class ArchiveSink {
public:
    virtual ~ArchiveSink() = default;
    // The open stream for a new entry (name already checked), or null when it cannot be created.
    virtual FILE* Create(const std::string& name) = 0;
    // Closes what Create returned; false when the close failed (a write error).
    virtual bool Close(FILE* file) = 0;
};

// Reads the entries of an open archive from its current position into the sink.
int ReadArchive(FILE* archive, ArchiveSink& sink);

// Whether an archive member name may be created in the target folder.
bool IsSafeMemberName(std::string_view name);
