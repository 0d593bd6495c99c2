/*
 * Swaps the global driver table for functions that write calls to a text log and keep driver
 * textures as plain heap records, so a test can check what the engine asked for and in which
 * order. The constructor saves the table, the driver type and the hardware flag, then installs the
 * recorders with the memory manager pair of the chosen driver; the destructor puts the three
 * globals back. The recorders get no context argument, so they find their log, counters and
 * settings through the static active pointer and may run only while an instance lives.
 */
#include "tests/render3d/recording_driver.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/display/driver_table.h"
#include "engine/display/pixel_format.h"
#include "engine/textures/texture.h"
#include "engine/textures/texture_memory.h"

RecordingDriver* RecordingDriver::active = nullptr;

namespace {

// One buffer serves every transform call, so a pointer handed out by one call holds only until the
// next call refills the vector.
std::vector<MeshVertex> Transformed;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    // A line longer than 255 characters is cut here, so a long texture name shortens the log line
    // and cannot overrun the buffer.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    RecordingDriver::active->log.emplace_back(line);
}

const char* Name_Of(const Texture* t) {
    return t ? (t->name ? t->name : "unnamed") : "null";
}

// Drv_Texture_Size and Create both use this product, so the size the engine is told matches the
// bytes a record holds: 16 x 8 at two bytes per pixel is 256.
int Size(int w, int h, int format) {
    return w * h * Get_Bytes_Per_Pixel(format);
}

void* Create(i32 w, i32 h, i32 format, std::uintptr_t address, i32 palette, i32 kind) {
    RecordingDriver& d = *RecordingDriver::active;
    // With failCreates at 2, two calls return null and the third succeeds. A failed call takes no
    // id and leaves live alone, so ids run 1, 2, 3 over the successful calls.
    if (d.failCreates > 0) {
        --d.failCreates;
        Log("Create_Texture failed");
        return nullptr;
    }
    auto* t = new RecordedTexture{++d.created, w, h, format, address, {}};
    t->pixels.assign(static_cast<std::size_t>(Size(w, h, format)), 0);
    d.live.push_back(t);
    Log("Create_Texture %d %dx%d format %d at %lu", t->id, w, h, format,
        static_cast<unsigned long>(address));
    return t;
}

i32 Upload(void* copy, const void* pixels, i32) {
    auto* t = static_cast<RecordedTexture*>(copy);
    // The length comes from the record, so the caller's pixels must hold at least width x height x
    // bytes per pixel.
    std::memcpy(t->pixels.data(), pixels, t->pixels.size());
    ++t->uploads;
    Log("Upload %d", t->id);
    return 1;
}

void Free(void* copy) {
    RecordingDriver& d = *RecordingDriver::active;
    auto* t = static_cast<RecordedTexture*>(copy);
    Log("Free_Texture %d", t->id);
    // The copy must still be in live, because erase needs an iterator to a real element.
    d.live.erase(std::find(d.live.begin(), d.live.end(), t));
    ++d.freed;
    delete t;
}

// Copies the vertices unchanged and sets IndexedVertices to 1. The shatter recorder sets it to 0
// and returns the caller's own array, so meshIndexing shows which kind of transform came before a
// draw.
void Transform_Into_Buffer(MeshVertex* vertices, void** out, i32 count) {
    IndexedVertices = 1;
    Transformed.assign(vertices, vertices + count);
    *out = Transformed.data();
}

}  // namespace

int RecordingDriver::Id(const void* copy) {
    return copy ? static_cast<const RecordedTexture*>(copy)->id : -1;
}

// The initializers copy the three globals before the body overwrites them. The destructor sets
// active to null, not to an earlier instance, so two recorders must not overlap.
RecordingDriver::RecordingDriver(int driver, int low, int high)
    : saved_(Driver_Table), savedType_(Driver_Type), savedHardware_(Hardware_3D) {
    active = this;
    Driver_Type = driver;
    Hardware_3D = driver == DRIVER_GLIDE || driver == DRIVER_DIRECT3D;
    DriverTable& t = Driver_Table;
    t.Drv_Texture_Size = [](i32 w, i32 h, i32 format) { return Size(w, h, format); };
    t.Drv_Create_Texture = Create;
    t.Drv_Upload_Texture = Upload;
    t.Drv_Free_Texture = Free;
    t.Drv_Bind_Texture = [](void* copy) {
        Log("Bind %d", Id(copy));
        return 1;
    };
    t.Drv_Draw_Sprite = [](void* copy, i32 x, i32 y) {
        Log("Draw_Sprite %d %d %d", Id(copy), x, y);
        return 1;
    };
    t.Drv_Draw_Sprite_Part = [](void* copy, i32 x0, i32 y0, i32 x1, i32 y1, i32 x, i32 y) {
        Log("Draw_Sprite_Part %d %d %d %d %d %d %d", Id(copy), x0, y0, x1, y1, x, y);
        return 1;
    };
    t.Drv_Set_Render_State = [](i32 state, u32 value) {
        Log("Render_State %d %u", state, value);
        return 1;
    };
    t.Drv_Set_Viewport = [](i32 x0, i32 y0, i32 x1, i32 y1) {
        Log("Viewport %d %d %d %d", x0, y0, x1, y1);
        return 1;
    };
    t.Drv_Begin_Scene = [] {
        Log("Begin_Scene");
        return 0;
    };
    t.Drv_End_Scene = [] {
        Log("End_Scene");
        // Read at the time of the call, so a test can change the result between scenes.
        return active->endSceneResult;
    };
    t.Drv_Set_Color = [](float r, float g, float b, i32 lit) {
        Log("Set_Color %g %g %g %d", r, g, b, lit);
    };
    t.Drv_Transform_Vertices = [](const Matrix34* m, MeshVertex* v, void** out, i32 count) {
        // No arithmetic is done with the matrix; its entries 9 to 11 only go to the log.
        Log("Transform %d at %g %g %g", count, m->m[9], m->m[10], m->m[11]);
        Transform_Into_Buffer(v, out, count);
    };
    t.Drv_Transform_Vertices_Shatter = [](const Matrix34* m, MeshVertex* v, void** out,
                                          const MeshFace* faces, i32 faceCount, i32 seed) {
        Log("Shatter %d faces part %d", faceCount, seed);
        IndexedVertices = 0;
        *out = v;
    };
    t.Drv_Transform_Vertices_Fling = [](const Matrix34* m, MeshVertex* v, void** out, i32 count,
                                        i32 key, i32 variant) {
        Log("Fling %d part %d variant %d", count, key, variant);
        Transform_Into_Buffer(v, out, count);
    };
    t.Drv_Draw_Mesh = [](MeshVertex*, i32 vertexCount, const Vec3*, i32, const MeshFace*,
                         i32 faceCount, Texture* texture) {
        Log("Draw_Mesh %d faces %s", faceCount, Name_Of(texture));
        active->meshIndexing.push_back(IndexedVertices);
    };
    t.Drv_Draw_Mesh_Pass2 = [](MeshVertex*, i32, const Vec3*, i32, const MeshFace*, i32 faceCount,
                               Texture* texture) {
        Log("Draw_Mesh_Pass2 %d faces %s", faceCount, Name_Of(texture));
    };
    t.Drv_Add_Faces = [](MeshVertex*, i32, const Vec3*, i32, const MeshFace*, i32 faceCount) {
        Log("Add_Faces %d", faceCount);
    };
    t.Drv_Flush_Faces = [] {
        Log("Flush_Faces");
        return 1;
    };
    // The low and high bounds matter only to the Glide and software managers. The Direct3D case
    // ignores them and starts from an empty ring instead.
    switch (driver) {
        case DRIVER_GLIDE:
            t.Tex_Mem_Load = Glide_Tex_Mem_Load;
            t.Tex_Mem_Evict = Glide_Tex_Mem_Evict;
            Glide_Tex_Mem_Init(low, high);
            break;
        case DRIVER_DIRECT3D:
            t.Tex_Mem_Load = D3D_Tex_Mem_Load;
            t.Tex_Mem_Evict = D3D_Tex_Mem_Evict;
            D3D_Tex_Ring = nullptr;
            break;
        default:
            t.Tex_Mem_Load = Soft3D_Tex_Mem_Load;
            t.Tex_Mem_Evict = Soft3D_Tex_Mem_Evict;
            Soft3D_Tex_Mem_Init(low, high);
            break;
    }
}

RecordingDriver::~RecordingDriver() {
    // Deletes what the engine has not freed, so driver copies still held elsewhere are invalid
    // after this.
    for (RecordedTexture* t : live) delete t;
    Driver_Table = saved_;
    Driver_Type = savedType_;
    Hardware_3D = savedHardware_;
    active = nullptr;
}

std::vector<std::string> RecordingDriver::Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}
