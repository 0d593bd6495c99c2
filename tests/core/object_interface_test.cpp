// The game-object interface: the one operation table against the listed
// order and root defaults, every generated default called on a plain root
// object and on a tile, and the root's own bodies (positions, rectangles,
// placing, map records).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "engine/files/file_layer.h"
#include "tests/core/object_operation_table.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/byte_writer.h"

namespace {

using test_support::Fatal;

// Calls an operation with value-initialised arguments (the defaults read
// none of them) and gives its result as a number, null as 0.
template <class R, class... A>
double Call(K2Object* o, R (K2Object::*f)(A...)) {
    // A void operation counts as 0, the same number an empty value text gives in Number(), so rows
    // without a value can be compared like the rest.
    if constexpr (std::is_void_v<R>) {
        (o->*f)(A{}...);
        return 0;
    } else if constexpr (std::is_pointer_v<R>) {
        return (o->*f)(A{}...) == nullptr ? 0 : 1;
    } else {
        return static_cast<double>((o->*f)(A{}...));
    }
}
// The parameter count is deduced from the member pointer's type alone; nothing is called, and the
// object itself is not counted.
template <class R, class... A>
int Arity(R (K2Object::*)(A...)) {
    return sizeof...(A);
}

struct GeneratedRow {
    const char* name;
    const char* kind;
    i32 code;
    const char* value;
    // Null for destructor and CUSTOM rows, which the call test skips. The lambdas capture nothing,
    // so they convert to this plain function pointer.
    double (*call)(K2Object*);
    int arity;
};

// Expands to two initialisers, filling both call and arity of a GeneratedRow; the comma between
// them is part of the macro.
#define ROW_CALLABLE(name) \
    [](K2Object* o) { return Call(o, &K2Object::name); }, Arity(&K2Object::name)
// C++ gives no way to take a destructor's address, so there is neither a call nor a parameter
// count; -1 stands for the latter.
#define ROW_DTOR(name) nullptr, -1
#define ROW_NONE ROW_CALLABLE
#define ROW_RET ROW_CALLABLE
#define ROW_FATAL ROW_CALLABLE
#define ROW_FATAL_OP ROW_CALLABLE
#define ROW_TILE ROW_CALLABLE
// A hand-written body may read its arguments, so it gets no generic call, but its parameter count
// can still be checked.
#define ROW_CUSTOM(name) nullptr, Arity(&K2Object::name)
// Pasting the kind onto ROW_ picks the macro that fills the last two fields, so a new kind in the
// .def list needs its own ROW_ macro here. An empty value becomes the text "".
#define K2OP(ret, name, params, kind, code, value) {#name, #kind, code, #value, ROW_##kind(name)},
const std::vector<GeneratedRow> GENERATED = {
#include "core/object/k2object_ops.def"
};
#undef K2OP

// What a row of the listed table says of the root default.
struct Listed {
    std::string kind;
    i32 code = 0;
    std::string value;
    // Stays -1 when the listed text does not state a number of arguments; the table test then
    // leaves the arity unchecked.
    int arity = -1;
};
bool Ends_With(const std::string& text, const std::string& end) {
    // The size test must come first: the sizes are unsigned, and a shorter text would wrap the
    // start position round to a huge number.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The number after a marker, as text; empty when the marker is absent.
std::string Number_After(const std::string& text, const std::string& marker) {
    std::size_t at = text.find(marker);
    if (at == std::string::npos) return "";
    std::size_t start = at + marker.size();
    // Digits, minus signs and dots count as the number. For "(code 373620)" and the marker "(code
    // " the start is 6 and the end 12, which gives "373620".
    std::size_t end = text.find_first_not_of("-0123456789.", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The order of the tests decides the kind: a code wins over everything, then "does nothing", then
// a closing "returns" with a number. Whatever fits none of these is CUSTOM.
Listed Read_Listed(const std::string& text) {
    Listed l;
    const char* counts[] = {"takes one argument", "takes two arguments", "takes three arguments",
                            "takes four arguments"};
    for (int n = 0; n < 4; ++n)
        if (text.rfind(counts[n], 0) == 0) l.arity = n + 1;
    const std::string code = Number_After(text, "(code ");
    std::string plain = text;
    // One pass in list order, so "returns 1 (true) (16-bit)" loses both notes, while the reverse
    // order would lose just "(true)". Without the trimming, the number would not reach the end of
    // the text and the row would be read as CUSTOM.
    for (const char* width : {" (16-bit)", " (64-bit)", " (true)", " (false)"})
        if (Ends_With(plain, width)) plain.resize(plain.size() - std::strlen(width));
    const std::size_t lastReturns = plain.rfind("returns ");
    if (!code.empty()) {
        l.code = std::stoi(code);
        if (text.find("tiles:") != std::string::npos) {
            l.kind = "TILE";
            l.value = Number_After(text, "tiles: ");
        } else {
            // Both fatal kinds carry a code; the wording alone tells them apart.
            l.kind = text.find("same message") != std::string::npos ||
                             text.find("InstanceIndex()") != std::string::npos
                         ? "FATAL"
                         : "FATAL_OP";
        }
    } else if (Ends_With(text, "does nothing")) {
        l.kind = "NONE";
    } else if (lastReturns != std::string::npos &&
               plain.find_first_not_of("-0123456789.", lastReturns + 8) == std::string::npos) {
        // The 8 skips "returns ". Only a bare number up to the end makes a RET row: "returns 1"
        // gives the value "1", while a phrase after "returns" makes it CUSTOM.
        l.kind = "RET";
        l.value = plain.substr(lastReturns + 8);
    } else {
        l.kind = "CUSTOM";
    }
    return l;
}

// stod throws on an empty string, hence the 0. Comparing as numbers lets "1" match "1.0f", where
// comparing the texts would fail.
double Number(const std::string& v) {
    return v.empty() ? 0 : std::stod(v);
}

// Differs from a plain root object just in this answer, so any difference in results between the
// two comes from IsTile().
class Tile : public K2Object {
  public:
    i32 IsTile() override { return 1; }
};

class ObjectInterface : public ::testing::Test {
  protected:
    void SetUp() override {
        // Throwing leaves the failing operation at once and lets the test go on and look at the
        // code.
        System_Error_Msg_Hook = [](i32 c) { throw Fatal{c}; };
    }
    // The hook is global and would otherwise stay set for tests outside this fixture.
    void TearDown() override { System_Error_Msg_Hook = nullptr; }
};

// Runs an operation; the fatal code it stops with, or 0.
i32 Fatal_Code_Of(const GeneratedRow& row, K2Object* o, double* result) {
    // When the operation throws, the assignment has not happened and *result keeps the caller's
    // value.
    try {
        *result = row.call(o);
    } catch (const Fatal& f) {
        return f.code;
    }
    return 0;
}

TEST_F(ObjectInterface, TableHoldsTheListedOrderAndDefaults) {
    // Must stop the test on a mismatch, since the loop uses one index for both tables.
    ASSERT_EQ(GENERATED.size(), std::size(OPERATION_TABLE));
    for (std::size_t i = 0; i < GENERATED.size(); ++i) {
        const GeneratedRow& g = GENERATED[i];
        const OperationRow& p = OPERATION_TABLE[i];
        SCOPED_TRACE(std::to_string(i + 1) + " " + p.name);
        // Turning a name of several tokens into text can leave spaces between them.
        std::string name = g.name;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        ASSERT_EQ(name, p.name);
        Listed l = Read_Listed(p.rootDefault);
        if (l.arity >= 0) {
            EXPECT_EQ(g.arity, l.arity);
        }
        // Some listed bodies with a value of their own are written by hand.
        if (std::string(g.kind) == "CUSTOM" || std::string(g.kind) == "DTOR") continue;
        EXPECT_EQ(g.kind, l.kind) << p.rootDefault;
        EXPECT_EQ(g.code, l.code);
        EXPECT_EQ(Number(g.value), Number(l.value));
    }
}

TEST_F(ObjectInterface, EveryGeneratedDefaultAnswersOnARootAndOnATile) {
    for (const GeneratedRow& row : GENERATED) {
        // The tile stand-in answers this one itself.
        if (!row.call || std::string(row.name) == "IsTile") continue;
        SCOPED_TRACE(row.name);
        const std::string kind = row.kind;
        // Fresh objects for each row keep a state change by one operation from reaching the next.
        K2Object root;
        Tile tile;
        // A marker no default is expected to return; it shows up if the operation stopped before
        // giving a result.
        double r = -12345;
        double t = -12345;
        i32 rootFatal = Fatal_Code_Of(row, &root, &r);
        i32 tileFatal = Fatal_Code_Of(row, &tile, &t);
        if (kind == "FATAL" || kind == "FATAL_OP") {
            EXPECT_EQ(rootFatal, row.code);
            EXPECT_EQ(tileFatal, row.code);
        } else if (kind == "TILE") {
            // The same operation must stop on the root and answer on the tile.
            EXPECT_EQ(rootFatal, row.code);
            EXPECT_EQ(tileFatal, 0);
            EXPECT_EQ(t, Number(row.value));
        } else {
            EXPECT_EQ(rootFatal, 0);
            EXPECT_EQ(tileFatal, 0);
            EXPECT_EQ(r, Number(row.value));
            EXPECT_EQ(t, Number(row.value));
        }
    }
}

TEST_F(ObjectInterface, WrongKindReportNamesTheObject) {
    K2Object o;
    try {
        o.GetShapeWidth();
        FAIL();
    } catch (const Fatal& f) {
        EXPECT_EQ(f.code, 373620);
        // The report text is already filled in when the hook throws. A new object shows index -1
        // and ID 0,0.
        EXPECT_STREQ(SystemErrorText, "InstanceIndex() = -1, ID() = 0,0\n");
    }
}

TEST_F(ObjectInterface, TileCornersAndColourScale) {
    Tile t;
    t.SetPositionRaw(Pack_XY(128, 64), 0);
    u32 p = 0;
    EXPECT_EQ(t.CalcDrawLR(&p), &p);
    // The lower right corner lies 64 by 32 from the position: 128 + 64 = 192 and 64 + 32 = 96. The
    // upper left corner is the position itself.
    EXPECT_EQ(p, Pack_XY(192, 96));
    t.CalcDrawUL(&p);
    EXPECT_EQ(p, Pack_XY(128, 64));
    float s[4] = {0, 0, 0, 0};
    t.GetColorScale(&s[0], &s[1], &s[2], &s[3]);
    for (float v : s) EXPECT_EQ(v, 1.0f);
    K2Object root;
    EXPECT_THROW(root.CalcDrawUL(&p), Fatal);
    EXPECT_THROW(root.GetColorScale(&s[0], &s[1], &s[2], &s[3]), Fatal);
}

TEST_F(ObjectInterface, PackedPositions) {
    EXPECT_EQ(Pack_XY(100, 200), 100u + 200u * 65536u);
    EXPECT_EQ(Pack_XY(5, -1) >> 16, 65535u);
    K2Object o;
    // Negative halves must not disturb each other: a plain sum of -3 and -1 * 65536 would borrow
    // from the upper half and read back as y = -2.
    o.SetPositionRaw(Pack_XY(-3, -1), -7);
    i16 p[3] = {};
    EXPECT_EQ(o.GetPosition(p), p);
    EXPECT_EQ(p[0], -3);
    EXPECT_EQ(p[1], -1);
    EXPECT_EQ(p[2], -7);
    i16 q[3] = {};
    EXPECT_EQ(o.GetScatterPoint(q), q);
    EXPECT_EQ(q[1], -1);
    u32 none = 0;
    o.ExtH(&none);
    EXPECT_EQ(none, 0xFFFFFFFFu);
}

TEST_F(ObjectInterface, PointsWithinReach) {
    K2Object o;
    o.SetPositionRaw(Pack_XY(100, 100), 5);
    // The reach is 32 in x and in y, edges included, and z must be equal. The corner (68,132) is
    // in although it is about 45 away, so this is a square and not a circle.
    struct Case {
        i16 x, y, z;
        i32 at;
    } cases[] = {{132, 100, 5, 1}, {100, 68, 5, 1},  {133, 100, 5, 0},
                 {100, 67, 5, 0},  {100, 100, 6, 0}, {68, 132, 5, 1}};
    for (const Case& c : cases) {
        const i16 point[3] = {c.x, c.y, c.z};
        EXPECT_EQ(o.IsAtPoint(point), c.at) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(o.ContainsPoint(point), c.at);
    }
}

TEST_F(ObjectInterface, Rectangles) {
    K2Object o;
    u32 ul = 0;
    u32 lr = 0;
    EXPECT_EQ(o.GetAreaRect(Pack_XY(10, 20), 0, &ul, &lr), 1);
    // The rectangle reaches 32 to each side, and negative corners are held at 0: 10 - 32 and 20 -
    // 32 both become 0, while the far corner is 42,52.
    EXPECT_EQ(ul, Pack_XY(0, 0));
    EXPECT_EQ(lr, Pack_XY(42, 52));
    o.SetPositionRaw(Pack_XY(100, 50), 0);
    EXPECT_EQ(o.GetCellRect(0, &ul, &lr), 1);
    EXPECT_EQ(ul, Pack_XY(68, 18));
    EXPECT_EQ(lr, Pack_XY(132, 82));
    EXPECT_EQ(o.GetPathRect(&ul, &lr), 1);
    EXPECT_EQ(ul, Pack_XY(68, 18));
}

TEST_F(ObjectInterface, ZAndTurretKindsAndOrder) {
    class Kind : public K2Object {
      public:
        explicit Kind(u16 definition) { id = definition; }
    };
    for (u16 definition : {1517, 1526, 1531, 1539, 1545, 1546})
        EXPECT_EQ(Kind(definition).IsTurretKind(), 1);
    // 1518 lies between two accepted definitions, so the accepted ones are not a single range.
    for (u16 definition : {1516, 1518, 1547, 0}) EXPECT_EQ(Kind(definition).IsTurretKind(), 0);
    K2Object o;
    o.SetPositionRaw(Pack_XY(1, 2), 9);
    EXPECT_EQ(o.GetBaseZ(), 9);
    EXPECT_EQ(o.GetDrawZ(), 9);
    EXPECT_EQ(o.GetSortZ(), 9);
    EXPECT_EQ(o.GetDrawY(), 2);
    Cmd cmd;
    // Filled with a non-zero pattern so that the zeros checked below must have been written by
    // GetOrder().
    std::memset(&cmd, 0x5A, sizeof cmd);
    EXPECT_EQ(o.GetOrder(&cmd), &cmd);
    EXPECT_EQ(cmd.code, 0);
    EXPECT_EQ(cmd.x, 0);
}

// A root object placed twice is listed once: the second place is refused
// before the position changes.
class Listed_Object : public K2Object {
  public:
    // Gives 1 for the first insert and -1 from then on; inMap is also what IsInserted() reports.
    i32 Insert2Map() override {
        if (inMap) return -1;
        inMap = 1;
        return 1;
    }
    i32 IsInserted() override { return inMap; }
    void OnPlaced() override { ++placed; }
    i32 inMap = 0;
    i32 placed = 0;
};

TEST_F(ObjectInterface, PlaceStoresInsertsAndRefusesASecondPlace) {
    Listed_Object o;
    EXPECT_EQ(o.Place(Pack_XY(10, 20), 3), 1);
    EXPECT_EQ(o.placed, 1);
    try {
        o.Place(Pack_XY(50, 60), 4);
        FAIL();
    } catch (const Fatal& f) {
        EXPECT_EQ(f.code, 81232232);
        // The report names the refused position, not the one the object keeps.
        EXPECT_STREQ(SystemErrorText, "Already Inserted in K2Object::Place(0) (50,60,4)\n");
    }
    i16 p[3] = {};
    o.GetPosition(p);
    EXPECT_EQ(p[0], 10);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(o.placed, 1);
}

TEST_F(ObjectInterface, ClearPositionAndScale) {
    class Scaled : public K2Object {
      public:
        // The 7 is a marker that shows SetScaleUniform() hands back the result of this override,
        // after passing its one factor for both axes.
        i32 SetScale(float a, float b) override {
            sx = a;
            sy = b;
            return 7;
        }
        float sx = 0, sy = 0;
    } o;
    EXPECT_EQ(o.SetScaleUniform(2.5f), 7);
    EXPECT_EQ(o.sx, 2.5f);
    EXPECT_EQ(o.sy, 2.5f);
    o.SetPositionRaw(Pack_XY(4, 5), 6);
    o.ClearPosition();
    i16 p[3] = {1, 1, 1};
    o.GetPosition(p);
    // The OR is 0 only when all three coordinates are 0.
    EXPECT_EQ(p[0] | p[1] | p[2], 0);
}

TEST_F(ObjectInterface, RootMapRecords) {
    TempDir dir(true);
    ByteWriter record;
    // The position comes from the low halves of the third to fifth words: 0x64 is 100, 0xC8 is 200
    // and 0x0C is 12. The filled upper halves show that they are dropped.
    record.u32(0xAAAAAAAA).u32(0xBBBBBBBB).u32(0x00070064).u32(0xFFFF00C8).u32(0x0003000C).u32(9);
    // A seventh word past the record: the file position of 24 after the read, six words of four
    // bytes, shows that it is left alone.
    record.u32(0x11111111);
    ASSERT_TRUE(record.save(dir.file("TILE.REC")));
    FileHandle in = Open_File(dir.file("TILE.REC").c_str(), "");
    ASSERT_GE(in, 0);
    K2Object o;
    EXPECT_EQ(o.ReadMapRecord(in), 1);
    EXPECT_EQ(Tell_File(in), 24);
    Close_File(in);
    i16 p[3] = {};
    o.GetPosition(p);
    EXPECT_EQ(p[0], 100);
    EXPECT_EQ(p[1], 200);
    EXPECT_EQ(p[2], 12);

    FileHandle out = Create_File(dir.file("OUT.REC").c_str(), "");
    ASSERT_GE(out, 0);
    EXPECT_EQ(o.WriteMapRecord(out), 1);
    Close_File(out);
    ByteWriter want;
    // The written form is just the position as three 32-bit words, 12 bytes, and not the 24 bytes
    // that the read takes.
    want.u32(100).u32(200).u32(12);
    EXPECT_EQ(dir.read("OUT.REC"), want.str());

    FileHandle shortFile = Open_File(dir.file("OUT.REC").c_str(), "");
    // The file just written is therefore too short to be read as a record, and the read must
    // answer 0.
    EXPECT_EQ(o.ReadMapRecord(shortFile), 0);
    Close_File(shortFile);
}

}  // namespace
