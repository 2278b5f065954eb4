// Names of the engine's temporary files.
//
// A temporary file is named "QB%06d.%03d": the edition code (string 11011, "QB"), a number 0 to
// 998 that runs fastest, a dot and an extension number 0 to 33999. The first free name is
// taken. The file is created at the moment its name is chosen, exclusively (O_CREAT | O_EXCL,
// mode 0600), so a name is never "tested, then opened": a file that appears between the two
// steps, or a link planted under the name, is never written through.
//
// Files go into the temporary-name directory: the working directory unless
// SetTempNameDirectory named another (tests give each case its own directory).
#pragma once

#include <cstdio>

#include "engine/enginestring.h"

namespace engine {

// Makes and creates (empty) the first free temporary file and writes its path into `out`.
// Returns 1, or 0 when no name is free or the directory cannot be written; `out` then holds
// the last name tried. The directory and prefix arguments are not used.
int MakeTempName(const char* directory, const char* prefix, EngineString& out);

// The same, keeping the new file open for reading and writing: the stream, or null.
FILE* CreateTempFile(EngineString& out);

// The directory of new temporary files; empty for the working directory.
void SetTempNameDirectory(const char* directory);
const EngineString& GetTempNameDirectory();

}  // namespace engine
