// The outside updater that a program older than the online service's is
// handed to: its path is a setting, its one argument the update server's
// dotted address.
#pragma once

#include <string>

#include "platform/types.h"

// The setting under the installation key that names the updater program.
constexpr const char UPDATER_PATH_VALUE[] = "UpdaterPath";

// Empty when the setting is not there.
std::string Updater_Path();
// 1 when the updater started; 0 without a path or when it cannot start.
i32 Start_Updater(const char* dottedAddress);
