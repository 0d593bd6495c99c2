// Saving and loading a whole game: the instance table with every object, the
// screen effects, the task ring, the global variables and the map, in one
// .SAV file in a fixed order that is the file format.
#pragma once

#include "platform/types.h"

class SaveLoadManager;

// The quick save's name (QUICK.SAV in the current folder).
inline constexpr const char QUICK_SAVE_NAME[] = "QUICK";
// Typed save names longer than this are refused.
constexpr int MAX_SAVE_NAME = 225;

// 1 when the whole game was written. The file is written beside the target
// under a temporary name and renamed over it at the end, so a failed save
// leaves the previous file as it was.
i32 GameSave(const char* name);
// With load 0 only checks that the file opens as a saved game and remembers
// its name; otherwise loads it. 1, 0 (not loaded) or -1 (not a saved game).
i32 GameLoad(const char* name, i32 load);
i32 GameLoadFile(const char* name);
i32 GameLoadRemembered();
const char* GameLoadRememberedName();

// The SAVE folder's file for a name typed in the save screen (".\SAVE\%s");
// 0, and nothing formed, for a name that would leave the folder.
i32 Format_Save_Path(const char* typed, char* out, u32 capacity);
// Saves under a typed name in the SAVE folder; 0 with nothing written for a
// name that would leave it.
i32 GameSaveTyped(const char* typed);

i32 GameSaveInstanceTable(SaveLoadManager* s);
i32 GameLoadInstanceTable(SaveLoadManager* s);
i32 GameSaveTaskList(SaveLoadManager* s);
i32 GameLoadTaskList(SaveLoadManager* s);
i32 GameSaveGlobalVariables(SaveLoadManager* s);
i32 GameSaveLoadVariables(SaveLoadManager* s);
i32 GameSaveMap(SaveLoadManager* s);
i32 GameLoadMap(SaveLoadManager* s);
i32 GameSaveMissionScript(SaveLoadManager* s);
// Absent from older saves: then nothing is read.
i32 GameLoadMissionScript(SaveLoadManager* s);

i32 SLGlobalVariables(SaveLoadManager* s);
// The registered-object count and the mouse position.
i32 SLShellVars(SaveLoadManager* s);
// The tick counter, then the engine clock's stamp.
i32 SL_Frame_Counter(SaveLoadManager* s);
