// KERNEL of the layer: modules, their resources, and libraries loaded from shared objects.
//
// A module (HINSTANCE) holds resources in the form of a .res container (resfile.h): a
// program's own module is made from its .res file, a library's from nothing (the library
// here carries none). LoadLibrary opens a shared object, calls its LIBMAIN(instance, 0, 0,
// "") (a library whose LIBMAIN answers 0 is unloaded again) and gives its instance;
// FreeLibrary calls its WEP(0) and closes it. A library already loaded is counted, not
// loaded again. A bare name is looked for in the directory of the running program only:
// never in the current directory nor along a search path.
//
// Resources are found by type and name, each a number or a text (texts compared without
// regard to case). LockResource gives the resource's bytes, good until the module is freed;
// SizeofResource their count. LoadBitmap decodes a bitmap resource (dib.h) into a bitmap
// object: monochrome when the DIB is black and white at 1 bit per pixel, colour otherwise.
// LoadString copies the text of a string id (CP1252, at most size - 1 bytes and a NUL) and
// returns its length; a missing string gives 0 and an empty buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/resfile.h"
#include "platform/user/usertypes.h"

namespace user {

HINSTANCE CreateResourceModule(const char* name, std::vector<ResEntry> resources);
// A module from a .res file; 0 (with a message in *error) when it cannot be read.
HINSTANCE LoadResourceModule(const char* path, std::string* error);
// Frees a module made by CreateResourceModule or LoadResourceModule.
BOOL FreeResourceModule(HINSTANCE inst);

HINSTANCE LoadLibrary(const char* path);
BOOL FreeLibrary(HINSTANCE inst);
void* GetProcAddress(HINSTANCE inst, const char* name);
// Why the last LoadLibrary failed.
const char* LastLibraryError();

HRSRC FindResource(HINSTANCE inst, ResId name, ResId type);
HGLOBAL LoadResource(HINSTANCE inst, HRSRC res);
const void* LockResource(HGLOBAL mem);
DWORD SizeofResource(HINSTANCE inst, HRSRC res);
BOOL FreeResource(HGLOBAL mem);  // FALSE: done

HBITMAP LoadBitmap(HINSTANCE inst, ResId name);
int LoadString(HINSTANCE inst, UINT id, char* buffer, int size);

int lstrlen(const char* text);
void UnlockSegment(uint16_t segment);  // nothing to unlock here

}  // namespace user
