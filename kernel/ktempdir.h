// The temporary directory's setting: [Path] TempFiles (key 107) of the default INI files.
//
// ReadTempDir reads it (user INI first, then system) into the temporary files' directory
// (SetTempDir, ktempfile.h), which the temporary stream KFile(mode) uses too; Sendora calls it
// at start-up. A missing key leaves the directory as it was.
#pragma once

void ReadTempDir();
