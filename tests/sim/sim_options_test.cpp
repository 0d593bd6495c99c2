// torv-sim's command line: what each option sets, and the lines refused.
#include "sim/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the list by value because it puts a program name in front, as a real argv has, and the
// const case tables below must stay as they are. The array holds exactly the counted pointers with
// no null after them, so the parser has to stop at the count.
bool Parse(std::vector<const char*> args, SimOptions* out, std::string* error) {
    args.insert(args.begin(), "torv-sim");
    return Parse_Sim_Options(static_cast<int>(args.size()), args.data(), out, error);
}

// One SimOptions goes through every parse here, so the test also shows that a parse starts from
// the defaults and keeps nothing of the line before. The parses are asserted rather than expected
// because the checks after each one read what it filled in.
TEST(SimOptions, ANewRunAndALoadedRun) {
    SimOptions o;
    std::string error;
    // --save-at is followed by two values, a tick and a file, and --local after them must still be
    // read as an option. The save tick has to lie within the run: 1500 of 3000 here.
    ASSERT_TRUE(Parse({"--data", "d", "--map", "DEMO.MAP", "--ticks", "3000", "--seed", "7",
                       "--orders", "o.bin", "--save-at", "1500", "s.sav", "--local", "1"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.data, "d");
    EXPECT_EQ(o.map, "DEMO.MAP");
    EXPECT_EQ(o.ticks, 3000u);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.orders, "o.bin");
    EXPECT_EQ(o.saveAt, 1500u);
    EXPECT_EQ(o.saveFile, "s.sav");
    EXPECT_EQ(o.localTeam, 1u);
    // A battle comes either from a map or from a save, so a line with --map leaves the save's name
    // empty.
    EXPECT_TRUE(o.load.empty());

    EXPECT_FALSE(o.view);
    EXPECT_FALSE(o.skirmish);
    // --skirmish is a bare flag: the word after it is the next option, and --map must not be
    // swallowed as its value.
    ASSERT_TRUE(Parse({"--data", "d", "--skirmish", "--map", "M", "--ticks", "9"}, &o, &error))
        << error;
    EXPECT_TRUE(o.skirmish);

    // The picture's tick equals the last tick, which is the highest one allowed; 240 of 240
    // passes, while the refused lines below include 6 of 5. --view is needed for a picture at all.
    ASSERT_TRUE(
        Parse({"--data", "d", "--view", "--map", "M", "--ticks", "240", "--png-at", "240", "v.png"},
              &o, &error))
        << error;
    EXPECT_TRUE(o.view);
    EXPECT_EQ(o.pngAt, 240u);
    EXPECT_EQ(o.pngFile, "v.png");

    // The options come in another order, with --data last. The map was "M" after the parse before
    // and the seed 7 after the first one, so the empty map and the seed of 1 are defaults put
    // back, as are the zero save tick and local team.
    ASSERT_TRUE(Parse({"--ticks", "10", "--load", "s.sav", "--data", "d"}, &o, &error)) << error;
    EXPECT_EQ(o.load, "s.sav");
    EXPECT_TRUE(o.map.empty());
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.saveAt, 0u);
    EXPECT_EQ(o.localTeam, 0u);

    // Recording needs both --view and a new battle, so this is the shortest kind of line that may
    // carry --record.
    ASSERT_TRUE(Parse({"--data", "d", "--map", "M", "--ticks", "9", "--view", "--record", "r.rec"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.record, "r.rec");
    // A replay is given neither ticks nor a map: the two checks that refuse other lines without
    // them must not apply here.
    ASSERT_TRUE(Parse({"--replay", "r.rec", "--data", "d"}, &o, &error)) << error;
    EXPECT_EQ(o.replay, "r.rec");
    EXPECT_EQ(o.data, "d");

    // A network machine with its optional values. The start time, 1765900000123, is far above
    // 4294967295, the largest 32-bit number, so a narrower field or parse would cut it.
    ASSERT_TRUE(
        Parse({"--data", "d", "--map", "NET4.MAP", "--ticks", "3000", "--net", "s.msg", "--machine",
               "2", "--orders", "o.bin", "--start-at", "1765900000123", "--desync-at", "200"},
              &o, &error))
        << error;
    EXPECT_EQ(o.net, "s.msg");
    EXPECT_EQ(o.machine, 2u);
    EXPECT_EQ(o.startAt, 1765900000123u) << "milliseconds since 1970 pass 32 bits";
    EXPECT_EQ(o.desyncAt, 200u);
    // Slot 0 is a real slot, so the parser cannot take a machine number of 0 to mean that
    // --machine was left out. The start time and desync tick set by the line before must be back
    // at 0.
    ASSERT_TRUE(Parse({"--data", "d", "--map", "M", "--ticks", "9", "--net", "s", "--machine", "0"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.startAt, 0u);
    EXPECT_EQ(o.desyncAt, 0u);
    EXPECT_EQ(o.startWhen, "");
    ASSERT_TRUE(Parse({"--data", "d", "--map", "M", "--ticks", "9", "--net", "s", "--machine", "1",
                       "--start-when", "run/start"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.startWhen, "run/start");
    // An empty transport means that the line named none; the parser does not fill in ipx or serial
    // by itself.
    EXPECT_EQ(o.transport, "");

    // serial takes the line's device as a second value.
    ASSERT_TRUE(Parse({"--data", "d", "--map", "M", "--ticks", "9", "--net", "s", "--machine", "1",
                       "--transport", "serial", "/dev/pts/7"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.transport, "serial");
    EXPECT_EQ(o.serialDevice, "/dev/pts/7");
    // Unlike serial, ipx takes no second value. --ticks follows it directly, so the check that
    // ticks is 9 shows that the word was not eaten as a device. Slot 3 is fine here, though serial
    // refuses slot 2.
    ASSERT_TRUE(Parse({"--data", "d", "--map", "M", "--transport", "ipx", "--ticks", "9", "--net",
                       "s", "--machine", "3"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.transport, "ipx");
    EXPECT_EQ(o.ticks, 9u);
    EXPECT_FALSE(o.dropNow);
    ASSERT_TRUE(Parse(
        {"--data", "d", "--map", "M", "--ticks", "9", "--net", "s", "--machine", "1", "--drop-now"},
        &o, &error))
        << error;
    EXPECT_TRUE(o.dropNow);
}

// Each line must fail, and for the expected reason: a line refused by some other check would still
// return false, so the message is compared too.
TEST(SimOptions, BadLinesAreRefusedWithTheirReason) {
    struct Case {
        std::vector<const char*> args;
        // A part of the message, not all of it: "--seed takes" matches whatever follows, and "not
        // with --view" may stand anywhere in the text.
        const char* reason;
    };
    // Limits are tried from just outside. With --ticks 5 a save tick of 0 or 6 is refused, which
    // leaves 1 to 5, and slot 8 is refused where 7 is the last. Numbers must be used up whole:
    // "5x", "-5", an empty string and 99999999999, which passes 32 bits, are all turned down. A
    // new option that depends on another needs a line here for each combination it forbids.
    const Case cases[] = {
        {{"--map", "M", "--ticks", "5"}, "--data is missing"},
        {{"--data", "d", "--ticks", "5"}, "give either --map or --load"},
        {{"--data", "d", "--map", "M", "--load", "s", "--ticks", "5"},
         "give either --map or --load"},
        {{"--data", "d", "--map", "M"}, "--ticks is missing"},
        {{"--data", "d", "--map", "M", "--ticks", "-5"}, "--ticks takes a whole number"},
        {{"--data", "d", "--map", "M", "--ticks", "5x"}, "--ticks takes a whole number"},
        {{"--data", "d", "--map", "M", "--ticks", "99999999999"}, "--ticks takes a whole number"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--seed", ""}, "--seed takes"},
        {{"--data", "d", "--map", "M", "--ticks"}, "--ticks needs a value"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--save-at", "3"},
         "--save-at needs a tick and a file"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--save-at", "6", "s"},
         "--save-at takes a tick from 1 to the last tick"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--save-at", "0", "s"},
         "--save-at takes a tick from 1"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--vieww"}, "unknown option --vieww"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--local", "x"}, "--local takes"},
        {{"--data", "d", "--load", "s", "--ticks", "5", "--local", "1"},
         "--local is for a new battle"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--png-at", "3", "p.png"},
         "--png-at takes --view"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--view", "--png-at", "6", "p.png"},
         "--png-at takes --view and a tick from 1 to the last tick"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--view", "--png-at", "3"},
         "--png-at needs a tick and a file"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--record", "r"},
         "--record takes --view and a new battle"},
        {{"--data", "d", "--load", "s", "--ticks", "5", "--view", "--record", "r"},
         "--record takes --view and a new battle"},
        {{"--data", "d", "--replay", "r", "--ticks", "5"},
         "--replay takes only --data, not --ticks"},
        {{"--data", "d", "--replay", "r", "--map", "M"}, "--replay takes only --data, not --map"},
        {{"--data", "d", "--replay", "r", "--view"}, "--replay takes only --data, not --view"},
        {{"--replay", "r"}, "--data is missing"},
        {{"--data", "d", "--load", "s", "--ticks", "5", "--skirmish"},
         "--skirmish is for a new battle"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--skirmish", "--view", "--record", "r"},
         "--record takes a battle on the map's own settings"},
        {{"--data", "d", "--replay", "r", "--skirmish"},
         "--replay takes only --data, not --skirmish"},
        // A network machine: its slot, the map and the options that fit a
        // game whose set-up comes from the others.
        {{"--data", "d", "--map", "M", "--ticks", "5", "--net", "s"}, "--net needs --machine"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--drop-now"}, "--drop-now takes --net"},
        {{"--data", "d", "--ticks", "5", "--net", "s", "--machine", "1"}, "--net needs --map"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--net", "s", "--machine", "8"},
         "--machine takes a slot from 0 to 7"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--net", "s", "--machine", "x"},
         "--machine takes a whole number"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--net", "s", "--machine", "1", "--seed",
          "3"},
         "--net plays the set-up's battle on the map's own settings, not with --seed"},
        {{"--data", "d", "--load", "s", "--ticks", "5", "--net", "s", "--machine", "1"},
         "not with --load"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--net", "s", "--machine", "1", "--view"},
         "not with --view"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--net", "s", "--machine", "1", "--local",
          "1"},
         "not with --local"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--machine", "1"},
         "--machine, --start-at, --start-when and --desync-at take --net"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--desync-at", "3"},
         "--machine, --start-at, --start-when and --desync-at take --net"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--start-when", "go"},
         "--machine, --start-at, --start-when and --desync-at take --net"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--transport", "ipx"},
         "--transport takes --net"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--net", "s", "--machine", "1",
          "--transport", "tcp"},
         "--transport takes ipx or serial DEVICE, not \"tcp\""},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--net", "s", "--machine", "1",
          "--transport", "serial"},
         "--transport needs a device after serial"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--net", "s", "--machine", "2",
          "--transport", "serial", "/dev/pts/7"},
         "--transport serial joins two machines"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--net", "s", "--machine", "1",
          "--desync-at", "6"},
         "--desync-at takes a tick from 1 to the last tick"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--net", "s", "--machine", "1",
          "--desync-at", "0"},
         "--desync-at takes a tick from 1 to the last tick"},
        {{"--data", "d", "--map", "M", "--ticks", "5", "--net", "s", "--machine", "1", "--start-at",
          "-1"},
         "--start-at takes a whole number"},
        {{"--data", "d", "--map", "M", "--net", "s", "--machine", "1"}, "--ticks is missing"},
    };
    for (const Case& c : cases) {
        // Fresh options and a fresh message for each case, so a reason left by the line before
        // cannot satisfy the search below.
        SimOptions o;
        std::string error;
        // Expected rather than asserted, so one wrong case does not hide the ones after it; the
        // reason printed tells which case it was.
        EXPECT_FALSE(Parse(c.args, &o, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.reason << " / " << error;
    }
}

}  // namespace
