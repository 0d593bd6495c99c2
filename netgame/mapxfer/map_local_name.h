// Where this machine keeps a network game's map. The host's settings name
// the map by the host's own path; a guest uses only the name's last part,
// and only a map file name: the installation's map folder when its file of
// that name is the host's map, else the user's folder of received maps.
#pragma once

#include <cstddef>
#include <string>

#include "platform/types.h"

// The installation's map folder.
inline constexpr char INSTALL_MAP_FOLDER[] = ".\\Map";
// Text of a map name no map folder takes.
constexpr i32 TEXT_MAP_NOT_VALID = 28207;

// $XDG_DATA_HOME/torv/Map (see User_Data_Folder).
std::string Received_Map_Folder();

// The last part of a host's map name (after its last '\', '/' or ':'), or
// null when that is no map file name.
const char* Map_Base_Name(const char* hostName);

// The local map file for the host's name and map checksum, into out (size
// bytes): the installation's file when it has that checksum, else the file
// of that name among the received maps. False (out empty) when the name is
// refused or the path does not fit.
bool MapXfer_Local_Map_Name(const char* hostName, u32 checksum, char* out, std::size_t size);
