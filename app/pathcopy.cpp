// pathcopy: copies the folder tree it lies in to a folder the player picks.
#include "pathcopy/pathcopy.h"

int main() {
    return PathCopy_Main();
}
