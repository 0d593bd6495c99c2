// Libraries loaded at run time by their Windows names: NAME.dll is looked up
// as libNAME.so, and an entry exported under a decorated stdcall name
// (_name@bytes) is found by its plain name.
#pragma once

#include "platform/types.h"

using HMODULE = void*;
using FARPROC = void (*)();

// The folders (colon-separated) searched before the system's own library
// search; unset, only the system's search is made.
inline constexpr const char* LIBRARY_PATH_VARIABLE = "TORV_LIBRARY_PATH";

// Null when the library cannot be found or loaded.
HMODULE LoadLibraryA(const char* name);
// Null when the library has no such entry.
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);

// The file name a Windows library name is looked up under: "glide2x.dll"
// gives "libglide2x.so"; a name without ".dll" keeps its own.
void Library_File_Name(const char* name, char* out, size_t size);
// The symbol an exported name is found under: "_grGlideInit@0" gives
// "grGlideInit"; an undecorated name stays as it is.
void Plain_Entry_Name(const char* name, char* out, size_t size);
