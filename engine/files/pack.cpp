/*
 * Reads an archive, or one loose file wrapped to look like one, into a single heap image and
 * serves bounded reads from it. Opening checks the directory, copies it into entries, allocates
 * the slots and only then enters the pack in g_packs. A lookup by name picks an entry, takes a
 * free slot and returns a handle that encodes pack number and slot; reads, seeks and tells turn
 * the handle back into that slot and work on its position. Nothing here locks the table, count or
 * serial, so calls must not overlap between threads. Closing a pack frees its image even while
 * files in it are open.
 */
#include "engine/files/pack.h"

#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/memory/heap.h"

namespace {

// Pack names are cut to this length both when stored and when searched, so two names that agree in
// their first 15 characters count as the same pack.
constexpr int PACK_NAME_LENGTH = 15;
constexpr u32 PAK_ENTRY_SIZE = 24;
constexpr u32 PAK_HEADER_SIZE = 2;
constexpr u32 SINGLE_FILE_DIRECTORY_SIZE = PAK_HEADER_SIZE + PAK_ENTRY_SIZE;

enum : u8 { PACK_KIND_FILE = 1, PACK_KIND_SINGLE = 2 };

// One directory entry as read from the file; the name may fill all 16 bytes,
// so the copy keeps room for a terminator.
struct PakEntry {
    char name[17];
    u32 offset;
    u32 size;
};

// The read position is kept as an offset into the pack image rather than a
// pointer, so that seeking outside the entry (allowed; reads there fail) never
// forms a pointer outside the image.
struct PackSlot {
    // Counted from the start of the image, not of the entry. 64 bits hold a u32 entry offset plus
    // any i32 seek offset without wrapping.
    i64 position;
    u32 entryIndex;
    u32 inUse;
};

// Allocated cleared, so a pack given up halfway has null in each pointer not yet filled, which is
// what Free_Pack tests for.
struct Pack {
    char name[PACK_NAME_LENGTH + 1];
    u16 entryCount;
    PakEntry** entries;
    u8* image;
    u32 imageSize;
    PackSlot** slots;
    u32 slotsInUse;
    u8 kind;
    u32 serial;
};

// The index is the pack number and null marks a free number.
Pack* g_packs[MAX_PACKS];
i32 g_packCount = 0;
u32 g_packSerial = 0;

int Upper(char c) {
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

// Starts at 1 because the open calls return 0 for failure, so number 0 could not be told from an
// error. That leaves nine usable numbers.
i32 Find_Free_Pack() {
    for (i32 n = 1; n < MAX_PACKS; ++n)
        if (!g_packs[n]) return n;
    return -1;
}

// Ignores ASCII case; if two packs share a name, the lowest number wins. A pack made by
// Open_File_As_Pack is stored under its leaf name and must be asked for by that, without the
// directory.
i32 Pack_Find_By_Name(const char* name) {
    char cut[PACK_NAME_LENGTH + 1] = {};
    std::strncpy(cut, name, PACK_NAME_LENGTH);
    for (i32 n = 0; n < MAX_PACKS; ++n) {
        if (!g_packs[n]) continue;
        const char* a = cut;
        const char* b = g_packs[n]->name;
        while (*a && Upper(*a) == Upper(*b)) ++a, ++b;
        if (*a == '\0' && *b == '\0') return n;
    }
    return -1;
}

// Pack 3, slot 7 gives 50000 + 30 + 7 = 50037, and the two functions below undo it. The factor 10
// must stay at least PACK_SLOTS, or slots of one pack would run into the next pack's handles.
FileHandle Make_Pack_Handle(i32 number, i32 slot) {
    return PACK_HANDLE_BASE + number * 10 + slot;
}
i32 Pack_Number_Of_Handle(FileHandle h) {
    return (h - PACK_HANDLE_BASE) / 10;
}
i32 Pack_Slot_Of_Handle(FileHandle h) {
    return (h - PACK_HANDLE_BASE) % 10;
}

// The pack and slot a handle names. A slot that no open file holds gives
// nothing: a handle kept past Close_Pack must not read a slot that a pack
// opened later under the same number hands out.
Pack* Pack_Of_Handle(FileHandle h, PackSlot** slot) {
    // Must come before the division, which rounds toward zero: 49995 would give -5 / 10 = 0, a
    // valid pack number, together with the negative slot index -5.
    if (h < PACK_HANDLE_BASE) return nullptr;
    i32 number = Pack_Number_Of_Handle(h);
    if (number < 0 || number >= MAX_PACKS) return nullptr;
    Pack* pack = g_packs[number];
    if (!pack) return nullptr;
    PackSlot* s = pack->slots[Pack_Slot_Of_Handle(h)];
    if (!s->inUse) return nullptr;
    *slot = s;
    return pack;
}

i64 Entry_Start(const Pack* pack, const PackSlot* slot) {
    return pack->entries[slot->entryIndex]->offset;
}

i64 Entry_End(const Pack* pack, const PackSlot* slot) {
    const PakEntry* e = pack->entries[slot->entryIndex];
    return static_cast<i64>(e->offset) + e->size;
}

// Both the position and the position plus n must lie in the entry, whose end counts as inside. For
// an entry at 100 with size 50 and position 140, n = 10 ends at 150 and passes, while n = 11
// fails. Relative seeks pass a negative n.
i32 Pack_In_Range(const Pack* pack, const PackSlot* slot, i64 n) {
    i64 start = Entry_Start(pack, slot);
    i64 end = Entry_End(pack, slot);
    i64 from = slot->position;
    i64 to = slot->position + n;
    return from >= start && from <= end && to >= start && to <= end;
}

i32 Pack_Alloc_Slot(Pack* pack) {
    for (i32 s = 0; s < PACK_SLOTS; ++s) {
        if (pack->slots[s]->inUse) continue;
        pack->slots[s]->inUse = 1;
        pack->slotsInUse += 1;
        return s;
    }
    return -1;
}

void Pack_Free_Slot(Pack* pack, PackSlot* slot) {
    slot->inUse = 0;
    pack->slotsInUse -= 1;
}

// Callers use the result without testing it, so this relies on Abort_With_Lib not returning.
void* Pack_Alloc_Uncleared(u32 bytes, i32 fatalCode) {
    void* p = New_Mem_Heap(bytes);
    if (!p) Abort_With_Lib(fatalCode);
    return p;
}

void* Pack_Alloc(u32 bytes, i32 fatalCode) {
    void* p = Pack_Alloc_Uncleared(bytes, fatalCode);
    std::memset(p, 0, bytes);
    return p;
}

// Frees the blocks before the arrays that point to them, and the pack itself last because its
// entryCount drives the loop. The caller must clear the g_packs entry if the pack was registered.
void Free_Pack(Pack* pack) {
    if (pack->image) Free_Mem(pack->image);
    if (pack->entries) {
        for (u32 i = 0; i < pack->entryCount; ++i)
            if (pack->entries[i]) Free_Mem(pack->entries[i]);
        Free_Mem(pack->entries);
    }
    if (pack->slots) {
        for (i32 s = 0; s < PACK_SLOTS; ++s)
            if (pack->slots[s]) Free_Mem(pack->slots[s]);
        Free_Mem(pack->slots);
    }
    Free_Mem(pack);
}

// Builds the value from single bytes, lowest first, because directory fields need not be aligned:
// the first entry starts at byte 2 of the image.
u32 Get_U32(const u8* p) {
    return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
           static_cast<u32>(p[3]) << 24;
}

// The directory is outside input: it must hold at least one entry, fit in the
// file, and every entry's data must lie inside the file.
bool Directory_Is_Sound(const u8* image, u32 size) {
    if (size < PAK_HEADER_SIZE) return false;
    u32 count = static_cast<u32>(image[0] | image[1] << 8);
    // The multiplication is done in 64 bits. Three entries need 2 + 3 * 24 = 74 bytes, so a
    // shorter file is refused before any entry is read.
    if (count == 0 || PAK_HEADER_SIZE + static_cast<u64>(count) * PAK_ENTRY_SIZE > size)
        return false;
    for (u32 i = 0; i < count; ++i) {
        const u8* e = image + PAK_HEADER_SIZE + i * PAK_ENTRY_SIZE;
        // Added in 64 bits because a 32-bit sum could wrap: offset 0xFFFFFFF0 plus size 0x20 would
        // become 0x10 and pass.
        if (static_cast<u64>(Get_U32(e + 16)) + Get_U32(e + 20) > size) return false;
    }
    return true;
}

// Builds the entry copies and the open-file slots of a pack whose image is
// read; firstFatal is the fatal code of the entry array, the next three follow.
void Build_Directory(Pack* pack, i32 firstFatal) {
    pack->entries =
        static_cast<PakEntry**>(Pack_Alloc(pack->entryCount * sizeof(PakEntry*), firstFatal));
    for (u32 i = 0; i < pack->entryCount; ++i) {
        const u8* e = pack->image + PAK_HEADER_SIZE + i * PAK_ENTRY_SIZE;
        auto* entry = static_cast<PakEntry*>(Pack_Alloc(sizeof(PakEntry), firstFatal + 1));
        std::memcpy(entry->name, e, 16);
        entry->name[16] = '\0';
        entry->offset = Get_U32(e + 16);
        entry->size = Get_U32(e + 20);
        pack->entries[i] = entry;
    }
    // Pack_Alloc clears the slots, so each starts with inUse 0 and is free.
    pack->slots =
        static_cast<PackSlot**>(Pack_Alloc(PACK_SLOTS * sizeof(PackSlot*), firstFatal + 2));
    for (i32 s = 0; s < PACK_SLOTS; ++s)
        pack->slots[s] = static_cast<PackSlot*>(Pack_Alloc(sizeof(PackSlot), firstFatal + 3));
    pack->slotsInUse = 0;
}

// The last step of an opening: a failed one leaves the table, the count and the serial untouched.
// The serial keeps rising when a number is reused, which tells the new pack from the old.
void Register_Pack(i32 number, Pack* pack, u8 kind) {
    pack->kind = kind;
    pack->serial = ++g_packSerial;
    g_packs[number] = pack;
    g_packCount += 1;
}

// The part of a path after its last separator (a backslash, or the host's
// slash); a separator in the first position does not count.
const char* Leaf_Name(const char* path) {
    const char* leaf = path;
    for (const char* p = path; *p; ++p)
        if (p != path && (*p == '\\' || *p == '/')) leaf = p + 1;
    return leaf;
}

// Returns an entry index or -1. A binary search serves ordinary packs, so their directory must be
// sorted in the order of Pack_Compare_Names; an entry out of order can be missed.
i32 Pack_Find_Entry(const Pack* pack, const char* name, const char* ext) {
    if (!pack) return -1;
    const char* normalized = Normalize_File_Name(name, ext);
    if (!normalized) return -1;
    // The only entry of such a pack is a leaf name cut to 15 characters, so the wanted name is
    // reduced the same way and its directory is ignored.
    if (pack->kind == PACK_KIND_SINGLE) {
        char leaf[PACK_NAME_LENGTH + 1] = {};
        std::strncpy(leaf, Leaf_Name(normalized), PACK_NAME_LENGTH);
        return Pack_Compare_Names(leaf, pack->entries[0]->name) == 0 ? 0 : -1;
    }
    i32 lo = 0;
    i32 hi = pack->entryCount - 1;
    while (lo <= hi) {
        i32 mid = (lo + hi) / 2;
        i32 order = Pack_Compare_Names(normalized, pack->entries[mid]->name);
        // 2 means a name was empty, not that it sorts later. It has to be caught before the sign
        // test, which would take it for greater.
        if (order == 2) return -1;
        if (order == 0) return mid;
        if (order < 0) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return -1;
}

// Reads a whole open file into dest; false unless every byte arrived.
bool Read_Whole(FileHandle h, u8* dest, i32 length) {
    return length > 0 && Read_File_Any(h, dest, static_cast<u32>(length)) == length;
}

}  // namespace

i32 Open_Pack(const char* name) {
    i32 number = Find_Free_Pack();
    if (number < 0) return 0;
    FileHandle h = Open_File(name, "PAK");
    if (h == -1) return 0;
    i32 length = File_Length(h);
    // An empty or unreadable file is refused as a failed open, not a fatal end.
    if (length <= 0) {
        Close_File(h);
        return 0;
    }
    auto* pack = static_cast<Pack*>(Pack_Alloc(sizeof(Pack), 2000061));
    // The pack is cleared and one byte longer than the copy, so a name cut at 15 characters still
    // ends in a terminator.
    std::strncpy(pack->name, name, PACK_NAME_LENGTH);
    // The file fills the whole image, or the pack is given up: clearing it
    // first only wrote every byte of every pack twice.
    pack->image = static_cast<u8*>(Pack_Alloc_Uncleared(static_cast<u32>(length), 2000062));
    pack->imageSize = static_cast<u32>(length);
    bool read = Read_Whole(h, pack->image, length);
    Close_File(h);
    // Free_Pack is enough here: entries and slots are still null, and the pack was not registered,
    // so its number stays free.
    if (!read || !Directory_Is_Sound(pack->image, pack->imageSize)) {
        Free_Pack(pack);
        return 0;
    }
    pack->entryCount = static_cast<u16>(pack->image[0] | pack->image[1] << 8);
    Build_Directory(pack, 2000063);
    Register_Pack(number, pack, PACK_KIND_FILE);
    return number;
}

// Puts a one-entry directory in front of the file's bytes, so that Build_Directory and the handle
// calls treat the result like any other pack. Returns the pack number, or 0 on failure.
i32 Open_File_As_Pack(const char* path) {
    i32 number = Find_Free_Pack();
    if (number < 0) return 0;
    FileHandle h = Open_File(path, nullptr);
    if (h == -1) return 0;
    i32 length = File_Length(h);
    if (length <= 0 || static_cast<u64>(length) + SINGLE_FILE_DIRECTORY_SIZE > 0xFFFFFFFFu) {
        Close_File(h);
        return 0;
    }
    char entryName[PACK_NAME_LENGTH + 1] = {};
    std::strncpy(entryName, Leaf_Name(path), PACK_NAME_LENGTH);

    auto* pack = static_cast<Pack*>(Pack_Alloc(sizeof(Pack), 2000068));
    std::memcpy(pack->name, entryName, sizeof entryName);
    pack->entryCount = 1;
    pack->imageSize = SINGLE_FILE_DIRECTORY_SIZE + static_cast<u32>(length);
    // Only the one-entry directory in front of the file's bytes is cleared.
    pack->image = static_cast<u8*>(Pack_Alloc_Uncleared(pack->imageSize, 2000069));
    u8* d = pack->image;
    std::memset(d, 0, SINGLE_FILE_DIRECTORY_SIZE);
    d[0] = 1;
    d[1] = 0;
    std::memcpy(d + 2, entryName, PACK_NAME_LENGTH);
    // Offset and size are stored lowest byte first, as Get_U32 reads them. The offset is 26, just
    // behind the directory; a length of 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) {
        d[18 + i] = static_cast<u8>(SINGLE_FILE_DIRECTORY_SIZE >> (8 * i));
        d[22 + i] = static_cast<u8>(static_cast<u32>(length) >> (8 * i));
    }
    bool read = Read_Whole(h, d + SINGLE_FILE_DIRECTORY_SIZE, length);
    Close_File(h);
    if (!read) {
        Free_Pack(pack);
        return 0;
    }
    Build_Directory(pack, 2000070);
    Register_Pack(number, pack, PACK_KIND_SINGLE);
    return number;
}

i32 Close_Pack(const char* name) {
    i32 number = Pack_Find_By_Name(name);
    if (number < 0) return 0;
    return Close_Pack_Number(number);
}

// Files still open in the pack need no closing: their slots go with it, and their handles are
// refused while the number stays free.
i32 Close_Pack_Number(i32 number) {
    if (number < 0 || number >= MAX_PACKS || !g_packs[number]) return 0;
    Free_Pack(g_packs[number]);
    g_packs[number] = nullptr;
    g_packCount -= 1;
    return 1;
}

i32 Close_Pack_Slot(i32 number) {
    return Close_Pack_Number(number);
}

i32 Get_Pack_Count() {
    return g_packCount;
}

i32 Pack_File_Exists(const char* name, const char* ext) {
    i32 number;
    return Pack_Find_File(&number, name, ext) != -1;
}

// Packs are searched from the lowest number up, so the first one holding the name hides the
// others. outNumber is written only on success.
i32 Pack_Find_File(i32* outNumber, const char* name, const char* ext) {
    for (i32 n = 0; n < MAX_PACKS; ++n) {
        i32 index = Pack_Find_Entry(g_packs[n], name, ext);
        if (index != -1) {
            *outNumber = n;
            return index;
        }
    }
    return -1;
}

FileHandle Pack_Open_File(const char* name, const char* ext) {
    i32 number;
    i32 index = Pack_Find_File(&number, name, ext);
    if (index == -1) return -1;
    Pack* pack = g_packs[number];
    i32 slot = Pack_Alloc_Slot(pack);
    // A pack whose ten slots are taken fails the call; later packs holding the same name are not
    // tried.
    if (slot == -1) return -1;
    pack->slots[slot]->entryIndex = static_cast<u32>(index);
    pack->slots[slot]->position = pack->entries[index]->offset;
    return Make_Pack_Handle(number, slot);
}

// Returns -1, 0 or 1, or 2 when either name is null or empty. A name that is the start of another
// sorts first, so "MAP" against "MAPS" gives -1. Bytes compare as signed, which puts those from
// 0x80 up before ASCII; archives must be sorted that way too.
i32 Pack_Compare_Names(const char* a, const char* b) {
    if (!a || !b || !*a || !*b) return 2;
    for (;; ++a, ++b) {
        if (!*a || !*b) return (*a == *b) ? 0 : (*a ? 1 : -1);
        auto ca = static_cast<i8>(Upper(*a));
        auto cb = static_cast<i8>(Upper(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
}

i32 Pack_File_Length(FileHandle h) {
    if (h == -1) return -1;
    PackSlot* slot;
    Pack* pack = Pack_Of_Handle(h, &slot);
    return pack ? static_cast<i32>(pack->entries[slot->entryIndex]->size) : 0;
}

// All or nothing: with 10 bytes left, a request for 16 copies nothing, returns -1 and leaves the
// position alone. A handle that names no open file gives 0.
i32 Pack_Read(FileHandle h, void* buffer, u32 n) {
    if (h == -1) return -1;
    PackSlot* slot;
    Pack* pack = Pack_Of_Handle(h, &slot);
    if (!pack) return 0;
    if (!Pack_In_Range(pack, slot, n)) return -1;
    std::memcpy(buffer, pack->image + slot->position, n);
    slot->position += n;
    return static_cast<i32>(n);
}

i32 Pack_Read_Exact(FileHandle h, void* buffer, u32 n) {
    if (h == -1) return 0;
    PackSlot* slot;
    Pack* pack = Pack_Of_Handle(h, &slot);
    if (!pack || !Pack_In_Range(pack, slot, n)) return 0;
    std::memcpy(buffer, pack->image + slot->position, n);
    slot->position += n;
    return 1;
}

i32 Pack_Read_Byte(FileHandle h, u8* out) {
    return Pack_Read_Exact(h, out, 1);
}

i32 Pack_Read_Word(FileHandle h, u16* out) {
    u8 b[2];
    if (!Pack_Read_Exact(h, b, 2)) return 0;
    *out = static_cast<u16>(b[0] | b[1] << 8);
    return 1;
}

i32 Pack_Read_Dword(FileHandle h, u32* out) {
    u8 b[4];
    if (!Pack_Read_Exact(h, b, 4)) return 0;
    *out = Get_U32(b);
    return 1;
}

// Returns the new position counted from the entry's start: in a 100-byte entry, whence 2 with
// offset -20 gives 80. Only relative seeks are refused when they leave the entry; the other two
// may land outside, where Pack_In_Range fails later reads.
i32 Pack_Seek(FileHandle h, i32 offset, i32 whence) {
    PackSlot* slot;
    Pack* pack = Pack_Of_Handle(h, &slot);
    if (!pack) return -1;
    i64 start = Entry_Start(pack, slot);
    if (whence == 0) {
        slot->position = start + offset;
    } else if (whence == 1) {
        if (!Pack_In_Range(pack, slot, offset)) return -1;
        slot->position += offset;
    } else if (whence == 2) {
        slot->position = Entry_End(pack, slot) + offset;
    }
    return static_cast<i32>(slot->position - start);
}

i32 Pack_Tell(FileHandle h) {
    PackSlot* slot;
    Pack* pack = Pack_Of_Handle(h, &slot);
    if (!pack) return -1;
    return static_cast<i32>(slot->position - Entry_Start(pack, slot));
}

i32 Pack_Close_File(FileHandle h) {
    PackSlot* slot;
    Pack* pack = Pack_Of_Handle(h, &slot);
    if (pack) Pack_Free_Slot(pack, slot);
    return 0;
}

i32 Pack_Source(FileHandle h, u32* packSerial, u32* entry) {
    PackSlot* slot;
    Pack* pack = Pack_Of_Handle(h, &slot);
    if (!pack) return 0;
    *packSerial = pack->serial;
    *entry = slot->entryIndex;
    return 1;
}
