// Registry values: a small text store of keys and their values, kept in
// $XDG_CONFIG_HOME/torv/registry (~/.config/torv/registry), or in the file
// TORV_REGISTRY names (tests). Each line is "K<tab>key" for a key or
// "V<tab>key<tab>name<tab>type<tab>data" for a value, the data "s:text",
// "d:number" or "x:hex bytes"; the file is rewritten whole on every change.
#pragma once

#include <string>

#include "platform/types.h"

struct RegistryKey;
using HKEY = RegistryKey*;
using LONG = i32;
using REGSAM = u32;

extern const HKEY HKEY_LOCAL_MACHINE;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_MORE_DATA = 234;

constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

// ERROR_FILE_NOT_FOUND when the key was never created.
LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCreateKeyExA(HKEY root, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                     REGSAM access, void* security, HKEY* result, DWORD* disposition);
// With data null only the type and size are given; a smaller buffer gives
// ERROR_MORE_DATA and the size needed.
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, u8* data,
                      DWORD* size);
LONG RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const u8* data,
                    DWORD size);
LONG RegCloseKey(HKEY key);

// The store's file path.
std::string Registry_Path();
