// The table database reader: what the writer puts in comes back, rows and
// fields are found by number and key, and files whose parts do not fit are
// left empty.
#include "core/defs/dbx_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/defs/le_bytes.h"
#include "tests/core/defs_fixture.h"
#include "tools/formats/dbx_writer.h"

using namespace defs_test;

namespace {

std::string Bytes(int n, char first) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(first + i);
    return s;
}

// Two tables: "Skeleton" with columns of 4, 9 and 2 bytes and two rows that
// share key 7, and "Other" with one column.
DbxWriter Sample() {
    DbxWriter db;
    db.file_word(0xABCD1234)
        .table("Skeleton", {4, 9, 2}, 0x55AA)
        .row(7, Bytes(15, 'a'))
        .row(7, Bytes(15, 'A'))
        .row(9, Bytes(15, '0'))
        .table("Other", {4})
        .row(std::string("\x05\0\0\0", 4));
    return db;
}

class DbxFileTest : public DefsEnv {
  protected:
    DbxFile file;
};

TEST_F(DbxFileTest, WriterRoundTrip) {
    Sample().save(dir.file("t.dbx"));
    ASSERT_EQ(file.Open("t.dbx"), &file);
    ASSERT_EQ(file.tableCount, 2u);
    EXPECT_EQ(file.fileWord, 0xABCD1234u);
    char name[DBX_TABLE_NAME + 1];
    ASSERT_EQ(file.GetTableName(1, name), 1);
    EXPECT_STREQ(name, "Other");
    EXPECT_EQ(file.GetTableName(2, name), 0);
    EXPECT_EQ(file.GetTableName(-1, name), 0);
    EXPECT_EQ(file.GetTableName(0, nullptr), 0);

    EXPECT_EQ(file.FindTable("Skeleton"), 0u);
    EXPECT_EQ(file.FindTable("skeleton"), 2u);  // case matters
    EXPECT_EQ(file.FindTable(nullptr), 0u);
    EXPECT_EQ(file.GetRowCount("Skeleton"), 3u);
    EXPECT_EQ(file.GetRowSize("Skeleton"), 15u);
    EXPECT_EQ(file.GetRowCount("Missing"), 0u);
    EXPECT_EQ(file.GetRowSize("Missing"), 0u);

    const DbxTable* t = file.Table(0);
    EXPECT_EQ(t->tableWord, 0x55AA);
    EXPECT_EQ(t->ColumnSize(1), 9u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t->FieldAt(1, 0)), 15), Bytes(15, 'A'));
    EXPECT_EQ(t->FieldAt(0, 2) - t->FieldAt(0, 0), 13);
    EXPECT_EQ(t->FieldAt(3, 0), nullptr);
    EXPECT_EQ(t->FieldAt(0, 3), nullptr);
    EXPECT_EQ(t->FieldAt(0xFFFFFFFFu, 0), nullptr);
    // Of two rows with one key the earlier wins.
    EXPECT_EQ(t->Lookup(1, 7, DBX_BY_KEY), t->FieldAt(0, 1));
    EXPECT_EQ(t->Lookup(0, 9, DBX_BY_KEY), t->FieldAt(2, 0));
    EXPECT_EQ(t->Lookup(0, 8, DBX_BY_KEY), nullptr);
    EXPECT_EQ(t->Lookup(0, 1, 3), nullptr);
    EXPECT_EQ(t->Lookup(2, 1, DBX_BY_ROW), t->FieldAt(1, 2));

    char row[16] = {};
    EXPECT_EQ(file.ReadRow(row, "Skeleton", 9, DBX_BY_KEY), 15u);
    EXPECT_EQ(std::string(row, 15), Bytes(15, '0'));
    EXPECT_EQ(file.ReadRow(row, "Skeleton", 3, DBX_BY_ROW), 0u);
    EXPECT_EQ(file.ReadRow(row, "Missing", 0, DBX_BY_ROW), 0u);
    EXPECT_EQ(Peek_I32(file.Table(1)->FieldAt(0, 0)), 5);

    // A file that cannot be opened leaves the object as it was; another one
    // takes its place.
    file.Open("none.dbx");
    EXPECT_EQ(file.tableCount, 2u);
    DbxWriter().table("One", {4}).save(dir.file("one.dbx"));
    file.Open("one.dbx");
    EXPECT_EQ(file.tableCount, 1u);
    EXPECT_EQ(file.FindTable("One"), 0u);

    file.Close();
    EXPECT_EQ(file.tableCount, 0u);
    EXPECT_EQ(file.image, nullptr);
    file.Close();
}

TEST_F(DbxFileTest, EmptyTableAndANameThatFillsItsField) {
    const std::string full(DBX_TABLE_NAME, 'n');
    DbxWriter db;
    db.table("Empty", {4, 4}).table(full, {1, 2}).row(0, "xyz").row(1, "abc");
    db.save(dir.file("t.dbx"));
    file.Open("t.dbx");
    ASSERT_EQ(file.tableCount, 2u);
    EXPECT_EQ(file.Table(0)->FieldAt(0, 0), nullptr);
    // The name has no terminator in the file: the field's end ends it, and
    // the table offset right after it is not part of it.
    char name[DBX_TABLE_NAME + 1];
    ASSERT_EQ(file.GetTableName(1, name), 1);
    EXPECT_EQ(std::string(name), full);
    EXPECT_EQ(file.FindTable(full.c_str()), 1u);
    EXPECT_EQ(file.GetRowCount(full.c_str()), 2u);
    EXPECT_EQ(file.GetRowSize(full.c_str()), 3u);
    char row[4] = {};
    EXPECT_EQ(file.ReadRow(row, full.c_str(), 1, DBX_BY_ROW), 3u);
    EXPECT_EQ(std::string(row, 3), "abc");
    // Neither a longer name nor the name cut short finds it.
    EXPECT_EQ(file.FindTable((full + "n").c_str()), 2u);
    EXPECT_EQ(file.FindTable(full.substr(1).c_str()), 2u);
}

// Writes the sample with a change and expects the file to be refused whole.
struct BadCase {
    const char* what;
    std::function<void(std::string&)> change;
};

TEST_F(DbxFileTest, FilesWhosePartsDoNotFitAreLeftEmpty) {
    const std::string good = Sample().build().str();
    // Offsets in the sample: directory at 8, first table header at 80.
    auto put = [](std::string& s, std::size_t at, u32 v) { Poke_I32(&s[at], static_cast<i32>(v)); };
    const BadCase cases[] = {
        {"shorter than the header", [](std::string& s) { s.resize(6); }},
        {"directory past the end", [&](std::string& s) { put(s, 4, 3); }},
        {"table header past the end", [&](std::string& s) { put(s, 8 + 32, u32(s.size()) - 4); }},
        {"table offset near 4 GB", [&](std::string& s) { put(s, 8 + 32, 0xFFFFFFF8u); }},
        {"columns do not add up to the row size", [&](std::string& s) { put(s, 80, 16); }},
        {"descriptors past the end", [&](std::string& s) { put(s, 88, 0x05000000u); }},
        {"index past the end", [&](std::string& s) { put(s, 84, 1000); }},
        {"rows past the end", [](std::string& s) { s.resize(s.size() - 1); }},
        // 0x20000000 rows of 8 bytes wrap to 0 in 32 bits.
        {"row area wraps in 32 bits",
         [&](std::string& s) {
             put(s, 80, 8);
             put(s, 84, 0x20000000u);
             put(s, 88, 1);
             put(s, 80 + 14 + 32, 8);
         }},
    };
    for (const BadCase& c : cases) {
        std::string bytes = good;
        c.change(bytes);
        dir.write("bad.dbx", bytes);
        DbxFile bad;
        bad.Open("bad.dbx");
        EXPECT_EQ(bad.tableCount, 0u) << c.what;
        EXPECT_EQ(bad.image, nullptr) << c.what;
        EXPECT_EQ(bad.FindTable("Skeleton"), 0u) << c.what;
        EXPECT_EQ(bad.Table(0), nullptr) << c.what;
    }
    DbxFile missing;
    missing.Open("none.dbx");
    EXPECT_EQ(missing.tableCount, 0u);
    missing.Close();
}

}  // namespace
