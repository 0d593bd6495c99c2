// torv-mkdemo DIR: writes the demo installation into DIR.
#include <cstdio>
#include <string>

#include "app/program_help.h"
#include "tools/demo/demo_data.h"

namespace {
constexpr char USAGE[] = "usage: torv-mkdemo DIR\n";
}  // namespace

int main(int argc, char** argv) {
    if (Help_Asked(argc, argv, USAGE)) return 0;
    // A leading dash is refused so that a mistyped option does not become a folder name. A bad
    // command line ends with 2, a failed write with 1.
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::string error;
    if (!Demo_Write_Installation(argv[1], &error)) {
        std::fprintf(stderr, "torv-mkdemo: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s/%s\n", argv[1], DEMO_PACK);
    return 0;
}
