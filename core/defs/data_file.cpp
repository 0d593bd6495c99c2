/*
 * Loads the game's definitions from the database file and frees them again. LoadDataFile opens the
 * file, clears the old definitions and runs three passes over its tables: skeletons, then the text
 * tables, then everything else as object definitions. Rows are copied out one at a time and go to
 * a hook, or to a built-in reader or plain acceptance where the hook is empty; the first row that
 * fails ends the load with 0. The button, image, item and skeleton tables are global and stay
 * allocated until they are replaced or FreeDataFile runs.
 */
#include "core/defs/data_file.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <vector>

#include "core/defs/data_hooks.h"
#include "core/defs/dbx_file.h"
#include "core/defs/definitions.h"
#include "core/defs/le_bytes.h"
#include "core/defs/object_def.h"
#include "core/defs/skeleton.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "engine/memory/game_alloc.h"
#include "engine/text/font.h"

ButtonDef* ButtonTable;
u8* BImgTable;
ItemDef* ItemTable;
u8* ItemShopTable;
i32 ItemCount;

namespace {
// A row of another size than its class reads is fatal.
void Check_Res_Size(i32 want, i32 size, const char* owner, i32 code) {
    // The readers below use fixed offsets, so the size has to match exactly before a byte is read.
    if (size == want) return;
    std::snprintf(SystemErrorText, sizeof SystemErrorText,
                  "Not Mached Res Size[%d,%d] in %s::SetRes\n", want, size, owner);
    System_Error_Msg(code);
}
}  // namespace

i32 ButtonDef::SetRes(const u8* row, i32 size) {
    Check_Res_Size(BUTTON_ROW_SIZE, size, "ButtonDef", 89243432);
    id = Peek_I32(row);
    value = Peek_I32(row + 4);
    // Each code page column holds a name and a help text side by side, hence the factor 2: column
    // 1 begins two text sizes after the first pair.
    const u8* pair =
        row + BUTTON_PAIRS_OFFSET + 2 * BUTTON_TEXT_SIZE * Code_Page_Column(Get_Code_Page());
    std::memcpy(name, pair, BUTTON_TEXT_SIZE);
    std::memcpy(help, pair + BUTTON_TEXT_SIZE, BUTTON_TEXT_SIZE);
    return 1;
}

i32 ItemDef::SetRes(const u8* row, i32 size) {
    Check_Res_Size(ITEM_ROW_SIZE, size, "ItemDef", 12321564);
    id = Peek_I32(row);
    kind = Peek_I32(row + 4);
    kiCost = Peek_I32(row + 8);
    oreCost = Peek_I32(row + 12);
    // Name and value are both taken from the record of the current code page; id, kind and costs
    // are shared by all of them.
    const u8* record =
        row + ITEM_RECORDS_OFFSET + ITEM_RECORD_SIZE * Code_Page_Column(Get_Code_Page());
    std::memcpy(name, record, ITEM_NAME_SIZE);
    value = Peek_I16(record + ITEM_NAME_SIZE);
    return 1;
}

// Skips the 4 bytes of the id, then whole columns: column 2 begins at 4 + 2 * TEXT_SIZE. The
// pointer leads into the row and lives no longer than it, and the text need not be terminated.
const char* Text_Row_Text(const u8* row) {
    return reinterpret_cast<const char*>(row + 4 + TEXT_SIZE * Code_Page_Column(Get_Code_Page()));
}

namespace {

void Show_Progress(i32 percent) {
    if (Data_Load_Hooks.drawProgress) Data_Load_Hooks.drawProgress(percent);
}

// The order must match TEXT_TABLE_NAMES, whose index is the kind. TEXT_TABLES is both the number
// of kinds and the answer for no match.
enum TextTable {
    BUT_LIST,
    BIMG_LIST,
    UNIT_NAME,
    RESEARCH_NAME,
    UPGRADE_NAME,
    ERROR_MSG,
    ITEM,
    EDITOR_MSG,
    TEXT_TABLES
};
constexpr const char* TEXT_TABLE_NAMES[TEXT_TABLES] = {"ButList",      "BImgList",    "UnitName",
                                                       "ResearchName", "UpgradeName", "ErrorMsg",
                                                       "Item",         "EditorMsg"};

// The text table a name stands for, ignoring case; TEXT_TABLES for none.
i32 Text_Table_Of(const char* name) {
    for (i32 t = 0; t < TEXT_TABLES; ++t)
        if (strcasecmp(name, TEXT_TABLE_NAMES[t]) == 0) return t;
    return TEXT_TABLES;
}

// A row of the table with at least its leading id, copied out.
bool Read_Row(const DbxTable* table, u32 row, std::vector<u8>* out) {
    u32 size = table->RowSize();
    if (size < 4) return false;
    out->resize(size);
    return table->CopyRow(out->data(), row, DBX_BY_ROW) == size;
}

// A fresh table of count entries in place of the old one; null when it
// cannot be had.
template <class T>
T* Replace_Table(T* old, u32 count, u64 entrySize) {
    // The old table is freed before the new one is asked for, so the caller must store the result
    // even when it is null.
    if (old) Game_Delete(old);
    // Computed in 64 bits, so that a large row count is refused below and does not wrap to a small
    // allocation.
    const u64 bytes = count * entrySize;
    void* table = bytes > 0 && bytes <= 0xFFFFFFFFu ? Game_New(static_cast<u32>(bytes)) : nullptr;
    // Entries no loader fills read as zeros.
    if (table) std::memset(table, 0, bytes);
    return static_cast<T*>(table);
}

bool Load_Skeletons(const DbxTable* table) {
    std::vector<u8> row;
    for (u32 r = 0; r < table->rowCount; ++r) {
        if (!Read_Row(table, r, &row)) return false;
        auto* record = static_cast<SkeletonRec*>(Game_New(sizeof(SkeletonRec)));
        if (!record) return false;
        Decode_Skeleton_Row(row.data(), static_cast<i32>(row.size()), record);
        i32 slot = 0;
        while (slot < MAX_SKELETONS && SkeletonTable[slot]) ++slot;
        if (slot == MAX_SKELETONS) System_Error(987600);
        // Entered in the table before the motion is created: if that fails, FreeDataFile still
        // finds the record.
        SkeletonTable[slot] = record;
        if (Motion_Hooks.createSkeletonMotion &&
            !Motion_Hooks.createSkeletonMotion(record->id, record))
            return false;
    }
    return true;
}

// Passes the row number and the id; without a hook the row counts as accepted.
i32 Accept_Row(i32 (*hook)(i32, i32, const u8*, i32), i32 rowNumber, const std::vector<u8>& row) {
    return hook ? hook(rowNumber, Peek_I32(row.data()), row.data(), static_cast<i32>(row.size()))
                : 1;
}

bool Load_Text_Table(i32 kind, const DbxTable* table) {
    const u32 count = table->rowCount;
    // Editor messages are not loaded, and a table without rows leaves the earlier one in place.
    if (kind == EDITOR_MSG || count == 0) return true;
    if (table->RowSize() < 4) return false;  // no row can be read: nothing to allocate for
    if (kind == BUT_LIST) {
        ButtonTable = Replace_Table(ButtonTable, count, sizeof(ButtonDef));
        if (!ButtonTable) return false;
    } else if (kind == BIMG_LIST) {
        BImgTable = Replace_Table(BImgTable, count, BIMG_ENTRY_SIZE);
        if (!BImgTable) return false;
    } else if (kind == ITEM) {
        ItemTable = Replace_Table(ItemTable, count, sizeof(ItemDef));
        ItemShopTable = Replace_Table(ItemShopTable, count, ITEM_SHOP_ENTRY_SIZE);
        if (!ItemTable || !ItemShopTable) return false;
        // Set only when both item tables exist, so the count does not describe a missing table.
        ItemCount = static_cast<i32>(count);
    }
    const DataLoadHooks& hooks = Data_Load_Hooks;
    std::vector<u8> row;
    for (u32 r = 0; r < count; ++r) {
        if (!Read_Row(table, r, &row)) return false;
        const i32 size = static_cast<i32>(row.size());
        const i32 n = static_cast<i32>(r);
        i32 ok = 1;
        switch (kind) {
            case BUT_LIST:
                // The hook gets the id, not the row number, and the entry to fill; otherwise the
                // entry reads the row itself.
                ok = hooks.addButtonList ? hooks.addButtonList(Peek_I32(row.data()), row.data(),
                                                               size, &ButtonTable[r])
                                         : ButtonTable[r].SetRes(row.data(), size);
                break;
            case UNIT_NAME:
                ok = hooks.addUnitName ? hooks.addUnitName(Peek_I32(row.data()), row.data(), size)
                                       : 1;
                break;
            case RESEARCH_NAME:
                ok = Accept_Row(hooks.addResearchName, n, row);
                break;
            case UPGRADE_NAME:
                ok = Accept_Row(hooks.addResearchName2, n, row);
                break;
            case ERROR_MSG:
                ok = Accept_Row(hooks.addErrorMsgList, n, row);
                break;
            case ITEM:
                // Here the row number is passed. Without the hook only ItemTable is filled, and
                // ItemShopTable keeps its zeros.
                ok = hooks.itemShopSetEntry
                         ? hooks.itemShopSetEntry(n, row.data(), size, &ItemTable[r])
                         : ItemTable[r].SetRes(row.data(), size);
                break;
            // Image rows arrive here: they are read, but their entries stay zero in this function.
            default:
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Load_Definition_Table(const DbxTable* table, const char* name) {
    std::vector<u8> row;
    for (u32 r = 0; r < table->rowCount; ++r) {
        if (!Read_Row(table, r, &row)) return false;
        const i32 id = Peek_I32(row.data());
        if (!Create_Definition(id, row.data(), static_cast<i32>(row.size()))) return false;
        // Tiles get a definition but no motion. This comparison heeds case, unlike those that sort
        // the tables into passes.
        if (std::strcmp(name, "TileList") == 0) continue;
        const char* motionName = Load_Definition(static_cast<u16>(id))->GetName();
        if (!motionName || std::strcmp(motionName, "NULL") == 0) continue;
        char file[32];
        // A motion name of up to 27 characters fits with its extension and terminator; a longer
        // one is cut.
        std::snprintf(file, sizeof file, "%s.MOT", motionName);
        if (Motion_Hooks.getMotion) Motion_Hooks.getMotion(id, file);
    }
    return true;
}

// The passes over the open file; false when a row fails.
bool Load_Tables(const DbxFile& file) {
    char name[DBX_TABLE_NAME + 1];
    // Skeletons are loaded before the other tables, wherever they stand in the file.
    for (u32 i = 0; i < file.tableCount; ++i)
        if (file.GetTableName(static_cast<i32>(i), name) && strcasecmp(name, "Skeleton") == 0 &&
            !Load_Skeletons(file.Table(i)))
            return false;
    for (u32 i = 0; i < file.tableCount; ++i) {
        if (!file.GetTableName(static_cast<i32>(i), name)) continue;
        i32 kind = Text_Table_Of(name);
        if (kind != TEXT_TABLES && !Load_Text_Table(kind, file.Table(i))) return false;
    }
    Show_Progress(70);
    for (u32 i = 0; i < file.tableCount; ++i) {
        if (!file.GetTableName(static_cast<i32>(i), name)) continue;
        // What is neither a skeleton nor a text table is taken as definitions, so a table with an
        // unknown name is loaded as objects too.
        if (strcasecmp(name, "Skeleton") == 0 || Text_Table_Of(name) != TEXT_TABLES) continue;
        if (!Load_Definition_Table(file.Table(i), name)) return false;
    }
    return true;
}

// The object was built by placement new in a Game_New block, so the destructor is called by hand
// before the block is given back.
void Free_Dbx(DbxFile* file) {
    file->~DbxFile();
    Game_Delete(file);
}

}  // namespace

i32 LoadDataFile() {
    void* block = Game_New(sizeof(DbxFile));
    if (!block) return 0;
    DbxFile* file = new (block) DbxFile();
    file->Open(DATA_FILE_NAME);
    Clear_Definitions();
    if (Motion_Hooks.clearMotionTables) Motion_Hooks.clearMotionTables();
    Show_Progress(60);
    // The slots are only nulled here; FreeDataFile is what releases the records.
    for (SkeletonRec*& slot : SkeletonTable) slot = nullptr;
    bool loaded = Load_Tables(*file);
    // Freed before the result is looked at, so a failed load gives the file back as well.
    Free_Dbx(file);
    if (!loaded) return 0;
    // Without a glow image hook the load counts as complete.
    return Data_Load_Hooks.loadGlowImage ? Data_Load_Hooks.loadGlowImage() : 1;
}

// Each pointer is nulled after its block is freed, so a second call finds nothing to free twice
// and a later load starts with no old tables.
void FreeDataFile() {
    for (SkeletonRec*& slot : SkeletonTable) {
        if (slot) Game_Delete(slot);
        slot = nullptr;
    }
    for (void* table : {static_cast<void*>(ButtonTable), static_cast<void*>(BImgTable),
                        static_cast<void*>(ItemTable), static_cast<void*>(ItemShopTable)})
        if (table) Game_Delete(table);
    ButtonTable = nullptr;
    BImgTable = nullptr;
    ItemTable = nullptr;
    ItemShopTable = nullptr;
    ItemCount = 0;
    if (Data_Load_Hooks.freeGlowImage) Data_Load_Hooks.freeGlowImage();
}
