// torv-mkdemo DIR: writes the demo installation into DIR.
#include <cstdio>
#include <string>

#include "tools/demo/demo_data.h"

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: torv-mkdemo DIR\n");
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
