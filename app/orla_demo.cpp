// orla-demo [--data DIR] [--png FILE]: the engine demo on the demo
// installation in DIR (written by torv-mkdemo).
#include <cstdio>
#include <cstring>

#include "tools/demo/demo_run.h"

int main(int argc, char** argv) {
    DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            options.dataDir = argv[++i];
        } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            options.pngPath = argv[++i];
        } else {
            std::fprintf(stderr, "usage: orla-demo [--data DIR] [--png FILE]\n");
            return 2;
        }
    }
    return Demo_Run(options);
}
