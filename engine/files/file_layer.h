// Every file the engine and the game read or write goes through these calls
// over one integer handle: -1 failure, 0..49999 a disk file, 50000 and above
// a file inside an open pack.
#pragma once

#include "platform/types.h"

using FileHandle = i32;

constexpr FileHandle PACK_HANDLE_BASE = 50000;

char* Normalize_File_Name(const char* name, const char* ext);
i32 File_Exist(const char* name, const char* ext);
FileHandle Open_File(const char* name, const char* ext);
FileHandle Create_File(const char* name, const char* ext);
// 1 when the disk file was removed.
i32 Delete_File(const char* name, const char* ext);
FileHandle Open_File_In_Dir(const char* directory, const char* name, const char* ext);
char* Strip_Extension(char* name);

i32 File_Length(FileHandle h);
i32 Read_File_Any(FileHandle h, void* buffer, u32 n);
i32 Write_File_Any(FileHandle h, const void* buffer, u32 n);
i32 Seek_File(FileHandle h, i32 offset, i32 whence);
i32 Tell_File(FileHandle h);
i32 Close_File(FileHandle h);

i32 Read_File(FileHandle h, void* buffer, u32 n);
i32 Read_Byte(FileHandle h, u8* out);
i32 Read_Word(FileHandle h, u16* out);
i32 Read_Dword(FileHandle h, u32* out);
i32 Write_File(FileHandle h, const void* buffer, u32 n);
i32 Write_Dword(FileHandle h, const u32* value);
i32 Log_Write(FileHandle h, const char* text);
