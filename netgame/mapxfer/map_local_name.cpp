/*
 * Turns the host's path for a map into a local one by cutting it to its last part and choosing
 * between the installation's folder and the received-map folder.
 */
#include "netgame/mapxfer/map_local_name.h"

#include <cstdio>
#include <cstring>

#include "engine/files/file_layer.h"
#include "netgame/connect/map_browser.h"
#include "netgame/mapxfer/file_checksum.h"
#include "platform/user_folders.h"

namespace {

// Copies all or nothing: 256 characters and the closing zero just fill a 257-byte buffer, and one
// more leaves out empty.
bool Put(char* out, std::size_t size, const std::string& text) {
    if (text.size() + 1 > size) {
        out[0] = 0;
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

std::string Received_Map_Folder() {
    return User_Data_Folder() + "/Map";
}

// The result points into hostName and lives no longer than it.
const char* Map_Base_Name(const char* hostName) {
    if (!hostName) return nullptr;
    const char* base = hostName;
    for (const char* p = hostName; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
    return Is_Map_File_Name(base) ? base : nullptr;
}

bool MapXfer_Local_Map_Name(const char* hostName, u32 checksum, char* out, std::size_t size) {
    if (!out || size == 0) return false;
    out[0] = 0;
    const char* base = Map_Base_Name(hostName);
    if (!base) return false;
    const std::string installed = std::string(INSTALL_MAP_FOLDER) + "\\" + base;
    // Checksum 0 skips the installed file, because FileChecksum also gives 0 for a file it cannot
    // read and the two would match.
    if (checksum != 0 && File_Exist(installed.c_str(), nullptr) &&
        FileChecksum(installed.c_str()) == checksum)
        return Put(out, size, installed);
    return Put(out, size, Received_Map_Folder() + "/" + base);
}
