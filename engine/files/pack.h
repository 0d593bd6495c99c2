// Pack archives: .PAK files read whole into heap memory, whose files are then
// served through the ordinary file calls under handles of 50000 and above.
#pragma once

#include "engine/files/file_layer.h"
#include "platform/types.h"

constexpr int MAX_PACKS = 10;
constexpr int PACK_SLOTS = 10;

i32 Open_Pack(const char* name);
i32 Open_File_As_Pack(const char* path);
i32 Close_Pack(const char* name);
i32 Close_Pack_Number(i32 number);
i32 Close_Pack_Slot(i32 number);
i32 Get_Pack_Count();

i32 Pack_File_Exists(const char* name, const char* ext);
FileHandle Pack_Open_File(const char* name, const char* ext);
i32 Pack_Find_File(i32* outNumber, const char* name, const char* ext);
i32 Pack_Compare_Names(const char* a, const char* b);

// Handle side, called by the file layer for handles of 50000 and above.
i32 Pack_File_Length(FileHandle h);
i32 Pack_Read(FileHandle h, void* buffer, u32 n);
i32 Pack_Read_Exact(FileHandle h, void* buffer, u32 n);
i32 Pack_Read_Byte(FileHandle h, u8* out);
i32 Pack_Read_Word(FileHandle h, u16* out);
i32 Pack_Read_Dword(FileHandle h, u32* out);
i32 Pack_Seek(FileHandle h, i32 offset, i32 whence);
i32 Pack_Tell(FileHandle h);
i32 Pack_Close_File(FileHandle h);

// Which opening of a pack and which of its entries a pack handle reads. Every
// opening gets a serial of its own and a pack's image never changes while it
// is open, so two handles with the same pair read the same bytes. 0 for a
// handle that names no open pack file.
i32 Pack_Source(FileHandle h, u32* packSerial, u32* entry);
