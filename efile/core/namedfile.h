// New files of the program (batches, ESP files, 997 answers) made whole under their names.
//
// MakeNamedFile writes the file under a work name beside its name (KCreateNewFile,
// kernel/kreplacefile.h) through a stream that carries the file's own name, so that the
// writers' messages and the names booked from the stream (a batch's BATCH_NAME) are never the
// work name; the whole file then takes its name, which it never replaces. write answers 1 when
// it wrote (and booked) everything, or 0 after its own message. The result is 1 when the file
// is whole under its name; otherwise 0, with message 24 and the path when the file could not
// be made or its name is taken, 25 and the path when write succeeded but the file could not be
// finished, and no further message when write failed. The stream is a KTextFile (LF written as
// CR LF) when text is set, else a plain KFile; it never closes the file.
#pragma once

#include <cstdio>
#include <functional>

#include "kernel/kfile.h"

class NamedFile : public KFile {
public:
    NamedFile(FILE* file, const char* name) : KFile(file, 0) { name_ = name; }
};

class NamedTextFile : public KTextFile {
public:
    NamedTextFile(FILE* file, const char* name) : KTextFile(file, 0) { name_ = name; }
};

[[nodiscard]] int MakeNamedFile(const char* path, bool text,
                                const std::function<int(KFile&)>& write);
