// The user's own folders: settings and the profile in the configuration
// folder, saved games in the data folder. Nothing is written into the
// installation.
#pragma once

#include <cstddef>
#include <string>

// $XDG_CONFIG_HOME/torv (an absolute XDG_CONFIG_HOME only), else
// $HOME/.config/torv.
std::string User_Config_Folder();
// $XDG_DATA_HOME/torv, else $HOME/.local/share/torv.
std::string User_Data_Folder();

// Creates the folder and its missing parents; false when it cannot be made.
bool Make_Folders(const std::string& path);

// Writes the bytes to a new file beside the path and renames it over the
// path once every byte is on disk, so a failed write leaves the old file
// whole. False on any failure (the temporary file is removed).
bool Replace_File(const std::string& path, const void* data, std::size_t size);
