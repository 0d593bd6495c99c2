// pathcopy: copies the folder tree it lies in to a folder the player picks.
#include "pathcopy/pathcopy.h"

#include <cstdio>
#include <string>

#include "app/program_help.h"
#include "platform/backend.h"

namespace {
constexpr char USAGE[] =
    "usage: pathcopy   (copies the folder it lies in to a folder it asks for)\n";
}  // namespace

int main(int argc, char** argv) {
    if (Help_Asked(argc, argv, USAGE)) return 0;
    // Without a window its dialogs would wait for answers no one can give.
    if (std::string(Platform_Backend().Name()) == "headless") {
        std::fprintf(stderr, "pathcopy: no display to show its dialogs on (is DISPLAY set?)\n");
        return 1;
    }
    return PathCopy_Main();
}
