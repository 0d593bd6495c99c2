// torv-sim's orders file: written by the tools' writer and read back field
// by field; a bad file is refused whole with its reason.
#include "sim/sim_orders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/formats/sim_orders_writer.h"

namespace {

// A well-formed order for team 1. The empty braces zero the parameters and the position, so a test
// names only the fields it is about.
Cmd Order(i32 tick, i32 unit, i32 code) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = tick;
    c.code = code;
    c.team = 1;
    c.unit = unit;
    return c;
}

bool Parse(const ByteWriter& w, std::vector<Cmd>* out, std::string* error) {
    return Parse_Sim_Orders(w.data().data(), w.size(), out, error);
}

// The values show mistakes in width, sign and byte order: the tick has four different bytes, the
// position reaches both 16-bit limits, and several fields are negative. Team 8 and unit 16383 are
// accepted, while 9 and 16384 are refused below.
TEST(SimOrders, EveryFieldComesBackLittleEndian) {
    Cmd c{CMD_PUSH, 0x01020304, 3004, 8, 16383, -1, 0x7FFFFFFF, -123456, -300, 32767, -32768};
    ByteWriter w;
    Write_Sim_Order(w, c);
    ASSERT_EQ(w.size(), SIM_ORDER_SIZE);
    EXPECT_EQ(w.data()[1], 0x04);  // the tick's low byte first
    EXPECT_EQ(w.data()[4], 0x01);
    std::vector<Cmd> out;
    std::string error;
    ASSERT_TRUE(Parse(w, &out, &error)) << error;
    ASSERT_EQ(out.size(), 1u);
    const Cmd& r = out[0];
    EXPECT_EQ(r.delivery, c.delivery);
    EXPECT_EQ(r.executeTick, c.executeTick);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.team, c.team);
    EXPECT_EQ(r.unit, c.unit);
    EXPECT_EQ(r.param1, c.param1);
    EXPECT_EQ(r.param2, c.param2);
    EXPECT_EQ(r.param3, c.param3);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.z, c.z);
}

// Two orders may share a tick. Unit 3 stays ahead of unit 2 at tick 5, so the file's order counts
// and nothing is sorted by unit.
TEST(SimOrders, OrdersOfOneTickKeepTheirOrderAndAnEmptyFileHasNone) {
    std::vector<Cmd> out;
    std::string error;
    ASSERT_TRUE(Parse(Sim_Orders_File({Order(5, 3, 3000), Order(5, 2, 3004), Order(9, 3, 5001)}),
                      &out, &error))
        << error;
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].unit, 3);
    EXPECT_EQ(out[1].unit, 2);
    EXPECT_EQ(out[2].code, 5001);
    // The list still holds three orders here. No bytes is a valid file, and parsing it replaces
    // the list rather than adding to it.
    ASSERT_TRUE(Parse(ByteWriter{}, &out, &error));
    EXPECT_TRUE(out.empty());
}

TEST(SimOrders, BadFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* what;
        ByteWriter file;
        const char* reason;
    };
    // Puts a good order at tick 2 before the changed one. The messages count from zero, so the bad
    // order is "order 1", and a tick of 1 is refused only because it follows tick 2.
    auto with = [](auto change) {
        Cmd c = Order(4, 1, 3000);
        change(c);
        return Sim_Orders_File({Order(2, 1, 3000), c});
    };
    // One whole record and a stray byte make 33 bytes, which is no multiple of 32.
    ByteWriter cut = Sim_Orders_File({Order(1, 1, 3000)});
    cut.u8(0);
    const Case cases[] = {
        {"a cut record", cut, "not a whole number of 32-byte orders"},
        {"unknown delivery", with([](Cmd& c) { c.delivery = 3; }),
         "order 1: unknown delivery kind 3"},
        {"tick before the first", with([](Cmd& c) { c.executeTick = 0; }),
         "order 1: tick 0 is before the first"},
        {"tick going back", with([](Cmd& c) { c.executeTick = 1; }),
         "order 1: tick 1 comes after tick 2"},
        {"negative unit", with([](Cmd& c) { c.unit = -1; }),
         "order 1: unit -1 is not an instance index"},
        {"unit past the table", with([](Cmd& c) { c.unit = 16384; }),
         "order 1: unit 16384 is not an instance index"},
        {"team 9", with([](Cmd& c) { c.team = 9; }), "order 1: team 9 is not a team"},
    };
    for (const Case& c : cases) {
        // The list starts with one order: a parser that cleared it before failing would leave 0,
        // and one that added the good first order would leave 2.
        std::vector<Cmd> out = {Order(1, 1, 1)};
        std::string error;
        EXPECT_FALSE(Parse(c.file, &out, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(out.size(), 1u) << c.what << ": the caller's list is left alone";
    }
}

TEST(SimOrders, FilesAreReadWholeAndAMissingOneIsNamed) {
    TempDir dir;
    ASSERT_TRUE(Sim_Orders_File({Order(3, 7, 3000)}).save(dir.file("orders.bin")));
    std::vector<Cmd> out;
    std::string error;
    ASSERT_TRUE(Load_Sim_Orders(dir.file("orders.bin"), &out, &error)) << error;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].unit, 7);
    // The message has to carry the file's name, since the caller gets only false and this text.
    EXPECT_FALSE(Load_Sim_Orders(dir.file("none.bin"), &out, &error));
    EXPECT_NE(error.find("none.bin"), std::string::npos) << error;
}

}  // namespace
