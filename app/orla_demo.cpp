// orla-demo [--data DIR] [--png FILE]: the engine demo on the demo
// installation in DIR (written by torv-mkdemo).
#include <cstdio>
#include <cstring>

#include "app/program_help.h"
#include "tools/demo/demo_run.h"

namespace {
constexpr char USAGE[] = "usage: orla-demo [--data DIR] [--png FILE]\n";
}  // namespace

int main(int argc, char** argv) {
    if (Help_Asked(argc, argv, USAGE)) return 0;
    DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            options.dataDir = argv[++i];
        } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            options.pngPath = argv[++i];
        } else {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    return Demo_Run(options);
}
