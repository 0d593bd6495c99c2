// The runtime's low-level file calls over integer descriptors. Names may use
// backslashes and any letter case: each path component is matched against the
// folder's entries without regard to ASCII case, so "MAPS\LEVEL1.MAP" finds
// maps/level1.map on disk.
#pragma once

#include <string>

#include "platform/types.h"

constexpr int LOW_RDONLY = 0x0;
constexpr int LOW_WRONLY = 0x1;
constexpr int LOW_RDWR = 0x2;
constexpr int LOW_CREAT = 0x100;
constexpr int LOW_TRUNC = 0x200;

constexpr int LOW_SEEK_SET = 0;
constexpr int LOW_SEEK_CUR = 1;
constexpr int LOW_SEEK_END = 2;

// Opens (and with LOW_CREAT creates, read and write permission) a file; -1 on failure.
int Low_Open(const char* name, int flags);
// Bytes read (0 at the end), or -1.
int Low_Read(int fd, void* buffer, u32 n);
// Bytes written, or -1.
int Low_Write(int fd, const void* buffer, u32 n);
// New position, or -1.
i32 Low_Seek(int fd, i32 offset, int whence);
i32 Low_Tell(int fd);
// Length of an open file, or -1.
i32 Low_Length(int fd);
// 0 on success, -1 on failure.
int Low_Close(int fd);
// Removes a named file; 0 or -1.
int Low_Unlink(const char* name);
// Puts a named file's written bytes on the disk, then the entries of the
// folder that holds a name (so that a rename into it lasts); 0 or -1.
int Low_Commit(const char* name);
int Low_Commit_Folder(const char* name);

// From now on the SAVE folder and the quick save ("QUICK.SAV" beside the
// game) resolve into the user's data folder (user_folders.h), made when
// missing; nothing of a saved game is written into the installation. Off,
// or when the folder cannot be made, they resolve as any other name.
void Keep_Saves_In_User_Data(bool on);

// From now on a map that a folder named "Map" lacks ("MAP\X.MAP") is looked
// for among the maps received from other machines, in the user's data
// folder's "Map" (user_folders.h), which the map lists read after the
// installation's.
void Find_Maps_In_User_Data(bool on);
bool Maps_In_User_Data_Enabled();

// The host path that a game name resolves to. A component that matches no
// entry is kept as given, so a file can be created under that name.
std::string Platform_Resolve_Path(const char* name);
