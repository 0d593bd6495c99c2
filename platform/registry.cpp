/*
 * Serves registry calls from a text file that is read afresh on each open, create, query and set.
 * A key handle holds only a path, so handles need no update when the stored values change. A
 * change loads the store into a map, alters it and writes all of it back, under a lock that the
 * threads of this process share. Encode and Decode turn value bytes into the last field of a line
 * and back.
 */
#include "platform/registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

struct RegistryKey {
    std::string path;
};

namespace {

// Not from new, which is why RegCloseKey leaves it alone.
RegistryKey Local_Machine{"HKEY_LOCAL_MACHINE"};

struct Value {
    DWORD type;
    std::vector<u8> bytes;
};
using Values = std::map<std::string, Value>;
using Store = std::map<std::string, Values>;

// Held from Load to Save; otherwise two threads could each write back a store that lacks the
// other's change.
std::mutex Store_Lock;

std::string Hex(const std::vector<u8>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (u8 b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool Unhex(const std::string& text, std::vector<u8>* out) {
    if (text.size() % 2) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        std::string pair = text.substr(i, 2);
        long v = std::strtol(pair.c_str(), &end, 16);
        if (*end) return false;
        out->push_back(static_cast<u8>(v));
    }
    return true;
}

// Texts with their terminator are kept readable ("s:" and the text), 32-bit
// values as numbers ("d:"), anything else as hexadecimal bytes ("x:").
std::string Encode(const Value& v) {
    const std::vector<u8>& b = v.bytes;
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && !b.empty() && b.back() == 0) {
        std::string text(b.begin(), b.end() - 1);
        // The explicit length 4 puts the zero byte into the set. Texts with any of these
        // characters go out as hexadecimal, to keep the line whole.
        if (text.find_first_of(std::string("\t\n\r\0", 4)) == std::string::npos) return "s:" + text;
    }
    // The bytes are taken low first: 01 02 00 00 becomes "d:513". The cast keeps a high byte of
    // 128 or more from turning the number negative.
    if (v.type == REG_DWORD && b.size() == 4)
        return "d:" + std::to_string(b[0] | b[1] << 8 | b[2] << 16 | static_cast<u32>(b[3]) << 24);
    return "x:" + Hex(b);
}

bool Decode(const std::string& field, std::vector<u8>* out) {
    const std::string body = field.size() >= 2 ? field.substr(2) : "";
    if (field.rfind("s:", 0) == 0) {
        out->assign(body.begin(), body.end());
        out->push_back(0);
        return true;
    }
    if (field.rfind("d:", 0) == 0) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long n = std::strtoull(body.c_str(), &end, 10);
        if (body.empty() || *end || errno || n > 0xFFFFFFFFull) return false;
        for (int i = 0; i < 4; ++i) out->push_back(static_cast<u8>(n >> (8 * i)));
        return true;
    }
    return field.rfind("x:", 0) == 0 && Unhex(body, out);
}

// Unreadable lines are skipped: a damaged store loses only them.
Store Load() {
    Store store;
    // A file that can't be opened gives an empty store, as before the first save.
    std::ifstream in(Registry_Path());
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string part;
        while (std::getline(ss, part, '\t')) f.push_back(part);
        if (f.size() == 2 && f[0] == "K") {
            // The bare lookup creates the key, so one without values survives a reload.
            store[f[1]];
        } else if ((f.size() == 5 || f.size() == 4) && f[0] == "V") {
            Value v{static_cast<DWORD>(std::strtoul(f[3].c_str(), nullptr, 10)), {}};
            if (f.size() == 5 && !Decode(f[4], &v.bytes)) continue;
            store[f[1]][f[2]] = v;
        }
    }
    return store;
}

void Make_Parents(const std::string& path) {
    // Starts at 1 to pass over a leading slash: "/a/b/f" makes "/a" and "/a/b". A directory that
    // could not be made shows up when the new file can't be written.
    for (std::size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0700);
}

bool Save(const Store& store) {
    const std::string path = Registry_Path();
    Make_Parents(path);
    // Written beside the store and renamed over it, so a failed write leaves the old store in
    // place.
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        for (const auto& [key, values] : store) {
            out << "K\t" << key << "\n";
            for (const auto& [name, v] : values)
                out << "V\t" << key << "\t" << name << "\t" << v.type << "\t" << Encode(v) << "\n";
        }
        // Also catches a failed open. The stream closes with the block, before the rename.
        if (!out.flush()) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// Keys, names and texts must not break the line format.
bool Storable(const std::string& text) {
    return text.find_first_of("\t\n") == std::string::npos;
}

// Value names are found without regard to case, as the system's are; an
// exact match comes first.
Values::iterator Find_Value(Values& values, const std::string& name) {
    // The map can hold both "Name" and "name", since RegSetValueExA stores the spelling given.
    auto exact = values.find(name);
    if (exact != values.end()) return exact;
    return std::find_if(values.begin(), values.end(), [&](const auto& value) {
        return std::equal(
            name.begin(), name.end(), value.first.begin(), value.first.end(), [](char a, char b) {
                // tolower is undefined for negative char values, hence the casts.
                return std::tolower(static_cast<u8>(a)) == std::tolower(static_cast<u8>(b));
            });
    });
}

std::string Key_Path(HKEY root, const char* subKey) {
    return root->path + "\\" + (subKey ? subKey : "");
}

}  // namespace

const HKEY HKEY_LOCAL_MACHINE = &Local_Machine;

std::string Registry_Path() {
    if (const char* forced = std::getenv("TORV_REGISTRY")) return forced;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::string(config) + "/torv/registry";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.config/torv/registry";
}

LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD, REGSAM, HKEY* result) {
    if (!root || !result) return ERROR_FILE_NOT_FOUND;
    std::lock_guard<std::mutex> hold(Store_Lock);
    const std::string path = Key_Path(root, subKey);
    if (!Load().count(path)) return ERROR_FILE_NOT_FOUND;
    *result = new RegistryKey{path};
    return ERROR_SUCCESS;
}

// Only the full path is added, not the keys above it, and the file is left alone when the key
// exists. The disposition is 1 for a new key, 2 for one found. The caller owns the handle and
// frees it with RegCloseKey.
LONG RegCreateKeyExA(HKEY root, const char* subKey, DWORD, char*, DWORD, REGSAM, void*,
                     HKEY* result, DWORD* disposition) {
    if (!root || !result) return ERROR_FILE_NOT_FOUND;
    std::lock_guard<std::mutex> hold(Store_Lock);
    const std::string path = Key_Path(root, subKey);
    if (!Storable(path)) return ERROR_ACCESS_DENIED;
    Store store = Load();
    const bool existed = store.count(path) != 0;
    if (!existed) {
        store[path];
        if (!Save(store)) return ERROR_ACCESS_DENIED;
    }
    if (disposition) *disposition = existed ? 2 : 1;
    *result = new RegistryKey{path};
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD*, DWORD* type, u8* data, DWORD* size) {
    if (!key) return ERROR_FILE_NOT_FOUND;
    std::lock_guard<std::mutex> hold(Store_Lock);
    Store store = Load();
    auto k = store.find(key->path);
    if (k == store.end()) return ERROR_FILE_NOT_FOUND;
    auto v = Find_Value(k->second, name ? name : "");
    if (v == k->second.end()) return ERROR_FILE_NOT_FOUND;
    // Set before the size check, so the type is known even with ERROR_MORE_DATA.
    if (type) *type = v->second.type;
    const DWORD n = static_cast<DWORD>(v->second.bytes.size());
    if (data) {
        // A 6-byte value and a size of 4 give ERROR_MORE_DATA, with size set to 6 and data
        // untouched.
        if (!size || *size < n) {
            if (size) *size = n;
            return ERROR_MORE_DATA;
        }
        std::copy(v->second.bytes.begin(), v->second.bytes.end(), data);
    }
    if (size) *size = n;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, const char* name, DWORD, DWORD type, const u8* data, DWORD size) {
    if (!key) return ERROR_FILE_NOT_FOUND;
    const std::string valueName = name ? name : "";
    if (!Storable(valueName) || (size && !data)) return ERROR_ACCESS_DENIED;
    std::lock_guard<std::mutex> hold(Store_Lock);
    Store store = Load();
    // Creates the key if it is not in the store, and replaces a value of exactly this name.
    store[key->path][valueName] = Value{type, std::vector<u8>(data, data + size)};
    return Save(store) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegCloseKey(HKEY key) {
    if (key && key != HKEY_LOCAL_MACHINE) delete key;
    return ERROR_SUCCESS;
}
