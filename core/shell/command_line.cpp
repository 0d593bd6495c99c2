/*
 * Turns the program's arguments into Cmd_Line_Start, the font face name and the code page. One
 * pass walks the list and steps over the values an option takes; words it does not know are
 * ignored. Strings are kept as pointers into argv, not copied. A bad network option ends the pass
 * with a message box and 0.
 */
#include "core/shell/command_line.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "engine/text/font.h"
#include "platform/msgbox.h"

CmdLineStart Cmd_Line_Start{};
const char* Cmd_Line_Font_Face = nullptr;

namespace {

// An empty argument counts as missing.
const char* Arg(char** argv, int i) {
    return argv[i] && argv[i][0] ? argv[i] : nullptr;
}

i32 Refuse(const char* text) {
    MessageBoxA(nullptr, text, "TORV", MB_OK);
    return 0;
}

// "-cp<number>": a non-zero number that fits becomes the code page.
void Read_Code_Page(const char* arg) {
    // strtol reports overflow only through errno, so it is cleared first. -cp874 gives 874; a bare
    // -cp gives 0 and changes nothing.
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(arg + 3, &end, 10);
    if (errno == 0 && n > 0 && n <= 65535) Set_Code_Page(static_cast<i32>(n));
}

bool Is_Code_Page_Arg(const char* arg) {
    return arg[0] == '-' && std::tolower(static_cast<unsigned char>(arg[1])) == 'c' &&
           std::tolower(static_cast<unsigned char>(arg[2])) == 'p';
}

}  // namespace

i32 Parse_Command_Line(int argc, char** argv) {
    CmdLineStart& c = Cmd_Line_Start;
    c = CmdLineStart{};
    // The loop below still scans this argument as an option.
    Cmd_Line_Font_Face = argc > 1 ? argv[1] : nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const int following = argc - i - 1;
        if (!strcasecmp(arg, "-tcpiphost")) {
            // The first of host and join wins; the later one is skipped without its values, which
            // are then scanned as arguments themselves.
            if (c.joinGame || following == 0) continue;
            c.playerId = Arg(argv, i + 1);
            const bool withMap = following >= 2;
            c.mapFile = withMap ? Arg(argv, i + 2) : nullptr;
            c.netStart = c.hostGame = 1;
            c.arenaHall = 0;
            i += withMap ? 2 : 1;
            if (!c.playerId) return Refuse("Invalid Player ID");
            if (withMap && !c.mapFile) return Refuse("Invalid Map file");
        } else if (!strcasecmp(arg, "-tcpipjoin")) {
            if (c.hostGame || following < 2) continue;
            c.playerId = Arg(argv, i + 1);
            c.address = Arg(argv, i + 2);
            c.netStart = c.joinGame = 1;
            c.arenaHall = 0;
            i += 2;
            if (!c.address) return Refuse("Invalid IP address");
        } else if (Is_Code_Page_Arg(arg)) {
            Read_Code_Page(arg);
        } else if (!strcasecmp(arg, "ARENAHALL") && !c.arenaHall) {
            if (following < 2) return Refuse("Invalid ARENAHALL option.");
            // The address comes before the player id here, the reverse of -tcpipjoin, and nothing
            // after them is read.
            c.address = argv[i + 1];
            c.playerId = argv[i + 2];
            c.netStart = 0;
            c.arenaHall = 1;
            break;
        }
    }
    return 1;
}
