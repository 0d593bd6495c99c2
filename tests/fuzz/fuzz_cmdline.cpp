// The command-line parser on arbitrary arguments (separated by zero bytes).
#include <cstdint>
#include <string>
#include <vector>

#include "core/shell/command_line.h"
#include "engine/text/font.h"
#include "platform/msgbox.h"

// Splits the input at zero bytes into arguments after a fixed program name, parses them, and traps
// if the shared record breaks a rule; message boxes and code page are reset for the next input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args{"torv"};
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\0', start);
        // On the last piece end is npos, and substr cuts the oversized count to what remains;
        // "a\0" gives "a" and "".
        args.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::vector<char*> argv;
    // Taken only once args is complete, since growth could move the strings.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Parse_Command_Line(static_cast<int>(args.size()), argv.data());
    const CmdLineStart& c = Cmd_Line_Start;
    // Every text the record keeps is one of the arguments.
    for (const char* p : {c.playerId, c.mapFile, c.address}) {
        if (!p) continue;
        bool found = false;
        // Compares addresses, not text, so a pointer into an argument's middle traps.
        for (char* a : argv)
            if (a == p) found = true;
        if (!found) __builtin_trap();
    }
    if (c.hostGame && c.joinGame) __builtin_trap();
    Platform_Clear_Message_Boxes();
    Set_Code_Page(437);
    return 0;
}
