// The e-filing program's own settings file.
//
// efile.ini lives in the program's working directory and holds the sections [Path] and
// [EFile] (paths, destinations, modem and port settings, the counters). Every reader and
// writer names it by this one text; the DOS path layer finds it whatever the case of its name
// on disk ("EFile.ini" and "efile.ini" are one file).
#pragma once

constexpr const char* EFILE_INI = "efile.ini";
