// Loading a .X model whose material list names many materials and many faces
// of materials that are not there, against a plain read of the file's bytes:
// the ratio stays the same as the list grows when the list is read in one
// pass.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/ratio.h"
#include "bench/work_dir.h"
#include "engine/memory/heap.h"
#include "render3d/models/model.h"
#include "tools/formats/x_writer.h"

namespace {

// count materials, each a reference to one top-level material that follows
// count others, and ten faces for each, every one naming a material past
// the list.
std::string Crafted_File(int count) {
    XWriter file;
    XMaterialData other;
    for (int i = 0; i < count; ++i) {
        other.name = "O" + std::to_string(i);
        file.material(other);
    }
    XMaterialData shared;
    shared.name = "M";
    XMeshData mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.faces.assign(static_cast<std::size_t>(count) * 10, XFace{0, 1, 2});
    mesh.faceMaterials.assign(mesh.faces.size(), 0xFFFFFFFFu);
    XMaterialData reference;
    reference.reference = "M";
    mesh.materials.assign(static_cast<std::size_t>(count), reference);
    const std::string name = "LIST" + std::to_string(count);
    if (!file.material(shared).mesh(mesh).save(name + ".X")) std::abort();
    return name;
}

void BM_XMaterialList(benchmark::State& state) {
    static bool ready = [] {
        Enter_Bench_Dir("x-materials");
        return Init_Mem(64 << 20, 64 << 20, 60000) != 0;
    }();
    if (!ready) std::abort();
    const std::string name = Crafted_File(static_cast<int>(state.range(0)));
    Run_With_Ratio(
        state,
        [&] {
            Model* model = Model_Load_X(name.c_str());
            if (!model) std::abort();
            Model_Free(model);
            Free_Mem(model);
        },
        [&] {
            std::ifstream in(name + ".X", std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            benchmark::DoNotOptimize(bytes.data());
        });
    state.counters["materials"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_XMaterialList)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
