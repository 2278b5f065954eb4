// Directory and file name records and their helpers.
//
// A KDirectory holds a directory as DOS text ("C:\TAX\CLIENTS", "..\DATA", or a host path such
// as "/srv/tax"); a KFileSpec is a directory, a file type and a file name, as the file dialogs
// and the option record use them. The program's current directory is a value of its own,
// taken from the process's working directory at first use; nothing here calls chdir.
//
// AppendDirectoryName(dir, name): dir becomes dir's text + "\" + name, with one trailing '\'
//     dropped; 1 on success, 0 when the text is empty.
// PathToDirectory(dir, path): an absolute path ('\' or '/' first, or a drive letter and ':')
//     becomes the directory as it stands; any other path is taken relative to the current
//     directory; 1 on success, 0 for an empty path.
// FileSpecToPath(out, fileSpec): the directory's text, a '\' unless it ends in one, the name.
#pragma once

#include <string>

#include "kernel/kflagtype.h"

struct KDirectory {
    std::string path;
};

struct KFileSpec {
    KDirectory dir;
    std::string type;  // ".fmt"
    std::string name;
};

void KGetCurrentDirectory(KDirectory* dir);
void KSetCurrentDirectory(const KDirectory& dir);

int AppendDirectoryName(KDirectory* dir, const char* name);
int PathToDirectory(KDirectory* dir, const char* path);
void FileSpecToPath(KString& out, const KFileSpec* fileSpec);
