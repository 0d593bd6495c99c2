// pathcopy: copies the folder tree it lies in to a folder the player picks.
#include <cstdio>
#include <string>

#include "pathcopy/pathcopy.h"
#include "platform/backend.h"

int main() {
    // Without a window its dialogs would wait for answers no one can give.
    if (std::string(Platform_Backend().Name()) == "headless") {
        std::fprintf(stderr, "pathcopy: no display to show its dialogs on (is DISPLAY set?)\n");
        return 1;
    }
    return PathCopy_Main();
}
