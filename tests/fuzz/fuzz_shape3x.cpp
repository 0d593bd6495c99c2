// Loads arbitrary bytes as a SHAPE3X model shape file beside a small model
// with its motion: twice, so that a loaded first shape makes the second one
// share its model data and skip the node and bone sections.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "effects/shapes/shape3x.h"
#include "engine/files/file_layer.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tools/formats/mdl_writer.h"
#include "tools/formats/mdm_writer.h"

namespace {
std::string g_dir;

MdlFrame Frame(const char* name) {
    MdlFrame f;
    f.name = name;
    return f;
}

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("shape3x");
    fuzz::Reject_On_Fatal_Report();
    if (!Init_Mem(64 << 20, 64 << 20, 60000)) return false;
    fuzz::InDir in(g_dir);
    MdlFrame body = Frame("body");
    for (const char* name : {"FirePos1", "blur1", "part0", "hold1", "pt0", "turret", "flag"})
        body.children.push_back(Frame(name));
    MdlFrame root = Frame("root");
    root.children = {body};
    MdmWriter motion;
    motion.frame_count(4).track("body");
    for (int i = 0; i < 4; ++i) motion.key(std::nullopt, MdmTranslation{float(i), 0, 0});
    return MdlWriter(root).save("MODEL.MDL") && motion.save("MODEL.MDM");
}

// A fatal report throws past the loader, so the file is opened and closed
// here rather than by Load.
void Load_Into(Shape3X& shape) {
    FileHandle h = Open_File("FUZZ.SHP", nullptr);
    if (h < 0) std::abort();
    try {
        shape.LoadFromFile(h);
    } catch (const fuzz::Rejected&) {
    }
    Close_File(h);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::InDir in(g_dir);
    FILE* f = std::fopen("FUZZ.SHP", "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    Shape3X first, second;
    Load_Into(first);
    Load_Into(second);
    return 0;
}
