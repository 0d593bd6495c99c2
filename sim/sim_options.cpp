/*
 * Reads the command line in two stages. A loop stores each option's values in a local SimOptions
 * and rejects unknown names, missing values and malformed numbers; then checks across options run
 * in a fixed order, and the first that fails supplies the message. The loop also notes which
 * options were seen, because many defaults are valid values too and the later checks could not
 * tell them apart. The caller's options are written only on success.
 */
#include "sim/sim_options.h"

#include <charconv>
#include <cstring>

namespace {

// The whole text must be one number that fits T. "12x" stops at the x, so at is not end;
// "4294967296" is out of range for a u32; an empty text, a leading space or a plus sign is refused
// as well.
template <typename T>
bool Parse_Number(const char* text, T* out) {
    const char* end = text + std::strlen(text);
    auto [at, ec] = std::from_chars(text, end, *out);
    return ec == std::errc{} && at == end && at != text;
}

// The options a network machine takes besides --net itself.
bool Net_Option(const std::string& name) {
    // A name outside this list, such as --seed or --view, becomes foreign in the caller and is
    // refused once --net is given.
    return name == "--data" || name == "--map" || name == "--ticks" || name == "--orders" ||
           name == "--machine" || name == "--start-at" || name == "--start-when" ||
           name == "--desync-at" || name == "--transport";
}

// The checks of a network machine's command line: an empty text when it is one.
std::string Net_Error(const SimOptions& o, const std::string& foreign, bool haveMachine) {
    if (o.net.empty() && !o.transport.empty()) return "--transport takes --net";
    // A missing --machine passes here as slot 0 and is caught by the haveMachine check further
    // down.
    if (o.transport == "serial" && o.machine > 1)
        return "--transport serial joins two machines: --machine 0 or 1";
    if (o.net.empty()) {
        // haveMachine is needed because --machine 0 equals the default. The other three count as
        // given when they differ from their defaults.
        if (haveMachine || o.startAt || !o.startWhen.empty() || o.desyncAt)
            return "--machine, --start-at, --start-when and --desync-at take --net";
        return "";
    }
    if (!foreign.empty())
        return "--net plays the set-up's battle on the map's own settings, not with " + foreign;
    if (!haveMachine) return "--net needs --machine";
    if (o.machine > 7) return "--machine takes a slot from 0 to 7";
    if (o.map.empty()) return "--net needs --map";
    // Without --ticks the last tick is 0, so --desync-at 5 is refused here before the missing
    // --ticks is reported.
    if (o.desyncAt > o.ticks) return "--desync-at takes a tick from 1 to the last tick";
    return "";
}

}  // namespace

bool Parse_Sim_Options(int argc, const char* const* argv, SimOptions* out, std::string* error) {
    SimOptions o;
    bool haveTicks = false;
    // Both names are overwritten as the loop goes on, so a message names the last offending
    // option, not the first.
    std::string other;    // an option besides --data and --replay, for --replay's check
    std::string foreign;  // an option a network machine does not take
    bool haveMachine = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Taken before other and foreign are noted, so the --net check does not count it as
        // foreign. Its own need for --net is checked after the loop.
        if (name == "--drop-now") {
            o.dropNow = true;
            continue;
        }
        if (name != "--data" && name != "--replay") other = name;
        if (name != "--net" && !Net_Option(name)) foreign = name;
        if (name == "--view") {
            o.view = true;
            continue;
        }
        if (name == "--intro") {
            o.intro = true;
            continue;
        }
        if (name == "--skirmish") {
            o.skirmish = true;
            continue;
        }
        // Unknown names must stop here: the number branch at the end of the chain treats whatever
        // is left as --save-at.
        if (name != "--data" && name != "--map" && name != "--orders" && name != "--load" &&
            name != "--ticks" && name != "--seed" && name != "--local" && name != "--save-at" &&
            name != "--png-at" && name != "--record" && name != "--replay" && name != "--net" &&
            name != "--machine" && name != "--start-at" && name != "--start-when" &&
            name != "--desync-at" && name != "--transport") {
            *error = "unknown option " + name;
            return false;
        }
        // The number of values each option takes.
        int values = name == "--save-at" || name == "--png-at" ? 2 : 1;
        // Only serial brings a second value, the device. The bound on i comes first so that argv
        // is not read past its last argument.
        if (name == "--transport" && i + 1 < argc && std::strcmp(argv[i + 1], "serial") == 0)
            values = 2;
        // With "torv-sim --save-at 5", argc is 3, i is 1 and values is 2, so 3 >= 3 refuses it; a
        // file name after the 5 makes argc 4 and passes. Later reads of argv[i + 1] and argv[i +
        // 2] rely on this.
        if (i + values >= argc) {
            *error = name + " needs " +
                     (values == 1             ? "a value"
                      : name == "--transport" ? "a device after serial"
                                              : "a tick and a file");
            return false;
        }
        const char* value = argv[i + 1];
        if (name == "--data") {
            o.data = value;
        } else if (name == "--map") {
            o.map = value;
        } else if (name == "--orders") {
            o.orders = value;
        } else if (name == "--load") {
            o.load = value;
        } else if (name == "--record") {
            o.record = value;
        } else if (name == "--replay") {
            o.replay = value;
        } else if (name == "--net") {
            o.net = value;
        } else if (name == "--transport") {
            o.transport = value;
            if (o.transport != "ipx" && o.transport != "serial") {
                *error = "--transport takes ipx or serial DEVICE, not \"" + o.transport + "\"";
                return false;
            }
            if (values == 2) o.serialDevice = argv[i + 2];
        } else if (name == "--start-when") {
            o.startWhen = value;
        } else if (name == "--start-at") {
            // Kept apart from the numbers below because startAt is 64 bits wide: milliseconds
            // since 1970 do not fit in a u32.
            if (!Parse_Number(value, &o.startAt)) {
                *error = name + " takes a whole number, not \"" + value + "\"";
                return false;
            }
        } else {
            u32* target = name == "--ticks"       ? &o.ticks
                          : name == "--seed"      ? &o.seed
                          : name == "--local"     ? &o.localTeam
                          : name == "--png-at"    ? &o.pngAt
                          : name == "--machine"   ? &o.machine
                          : name == "--desync-at" ? &o.desyncAt
                                                  : &o.saveAt;
            if (!Parse_Number(value, target)) {
                *error = name + " takes a whole number, not \"" + value + "\"";
                return false;
            }
            // Zero ticks is a valid run, for instance to save a loaded game at its own tick, so
            // presence is kept in a flag.
            if (name == "--ticks") haveTicks = true;
            if (name == "--machine") haveMachine = true;
            // An explicit 0 has to be refused here, since after the loop it looks the same as no
            // --desync-at.
            if (name == "--desync-at" && o.desyncAt == 0) {
                *error = "--desync-at takes a tick from 1 to the last tick";
                return false;
            }
            if (name == "--save-at") o.saveFile = argv[i + 2];
            if (name == "--png-at") o.pngFile = argv[i + 2];
        }
        // Steps over the values only; the loop's own increment steps over the name.
        i += values;
    }
    if (o.dropNow && o.net.empty()) {
        *error = "--drop-now takes --net";
        return false;
    }
    if (o.data.empty()) {
        *error = "--data is missing";
        return false;
    }
    // A replay returns before the checks below, which would demand a map and ticks that its
    // command line may not give.
    if (!o.replay.empty()) {
        // The record holds the map, the seed, the ticks and the orders.
        if (!other.empty()) {
            *error = "--replay takes only --data, not " + other + ": the record holds the rest";
            return false;
        }
        *out = o;
        return true;
    }
    if (const std::string net = Net_Error(o, foreign, haveMachine); !net.empty()) {
        *error = net;
        return false;
    }
    // Equal emptiness means both or neither were given. A network machine has passed Net_Error by
    // now, so it has a map and no saved game.
    if (o.map.empty() == o.load.empty()) {
        *error = "give either --map or --load";
        return false;
    }
    if (o.localTeam != 0 && !o.load.empty()) {
        *error = "--local is for a new battle: a saved game keeps its own local team";
        return false;
    }
    if (!haveTicks) {
        *error = "--ticks is missing";
        return false;
    }
    // With --ticks 100, ticks 1 to 100 pass. Whether the tick lies before a loaded game's own tick
    // is known only after loading, so Run_Sim checks that.
    if (!o.saveFile.empty() && (o.saveAt == 0 || o.saveAt > o.ticks)) {
        *error = "--save-at takes a tick from 1 to the last tick";
        return false;
    }
    if (!o.pngFile.empty() && (!o.view || o.pngAt == 0 || o.pngAt > o.ticks)) {
        *error = "--png-at takes --view and a tick from 1 to the last tick";
        return false;
    }
    if (o.intro && !o.view) {
        *error = "--intro takes --view";
        return false;
    }
    if (o.skirmish && !o.load.empty()) {
        *error = "--skirmish is for a new battle: a saved game keeps its own kind";
        return false;
    }
    // The record keeps map, seed, local team and orders but no skirmish flag, so its replay would
    // start a different battle.
    if (o.skirmish && !o.record.empty()) {
        *error = "--record takes a battle on the map's own settings, not --skirmish";
        return false;
    }
    // Run_Sim fills the record from its input callback, which it passes to a tick only with
    // --view.
    if (!o.record.empty() && (!o.view || !o.load.empty())) {
        *error = "--record takes --view and a new battle (--map)";
        return false;
    }
    *out = o;
    return true;
}
