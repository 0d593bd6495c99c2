// The Glide driver against the stand-in library: the library search points
// at one of the stand-in's folders, and the fixture holds that library open
// so that its configuration and log outlive the driver's own loads.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/driver_table.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/textures/texture.h"
#include "engine/textures/texture_memory.h"
#include "render3d/glide/glide_driver.h"
#include "render3d/models/model_draw.h"
#include "standin/glide_standin.h"
#include "tests/render3d/state_reset.h"

// Holds one stand-in library open and points the driver's search at it.
class StandinLibrary {
  public:
    StandinLibrary() = default;
    StandinLibrary(const StandinLibrary&) = delete;
    StandinLibrary& operator=(const StandinLibrary&) = delete;
    ~StandinLibrary() {
        Release();
        unsetenv(LIBRARY_PATH_VARIABLE);
    }

    // A stand-in folder ("whole", "without_query", "without_frame_read"),
    // or "" for a search that finds no library. The board, reset; null for "".
    GlideStandin* Use(const std::string& folder) {
        Release();
        const std::string dir = std::string(GLIDE_STANDIN_DIR) + "/" + folder;
        setenv(LIBRARY_PATH_VARIABLE, folder.empty() ? "/nonexistent" : dir.c_str(), 1);
        if (folder.empty()) return nullptr;
        handle_ = dlopen((dir + "/libglide2x.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) return nullptr;
        auto get = reinterpret_cast<GlideStandin* (*)()>(dlsym(handle_, "glide_standin"));
        if (!get) return nullptr;
        GlideStandin* board = get();
        board->Reset();
        return board;
    }

  private:
    void Release() {
        if (handle_) dlclose(handle_);
        handle_ = nullptr;
    }
    void* handle_ = nullptr;
};

// The driver as at start-up, and the engine state it reads.
inline void Reset_Glide_Driver() {
    Glide_Shutdown();
    Glide_Unload_Library();
    Glide_State = GlideDriverState{};
    Glide = GlideEntries{};
    Restore_3D_Start_State();
    ModelDrawMode = 0;
    ModelEffectTime = 0;
    IndexedVertices = 1;
    BlendFactor = 0xff000000u;
    ShadowList.count = 0;
}

// A log line: the call's name and its integer arguments.
inline std::string Call(const char* name, std::initializer_list<long long> args = {}) {
    std::string line = name;
    for (long long a : args) line += " " + std::to_string(a);
    return line;
}

class GlideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(8 << 20, 8 << 20, 4000), 0u);
        Reset_Glide_Driver();
        Use_Library("whole");
    }

    void TearDown() override {
        Reset_Glide_Driver();
        Driver_Table = DriverTable{};
        Reset_Renderer_State();
        Screen_Width = Screen_Height = Page_Count = 0;
        Screen_Format = 0;
        Page_Table = nullptr;
        unsetenv("RENDER3D");
        End_Mem();
    }

    void Use_Library(const std::string& folder) {
        board = library_.Use(folder);
        if (!folder.empty()) {
            ASSERT_NE(board, nullptr) << folder;
        }
    }

    // Starts the driver and opens a window of the mode with the pages.
    bool Open(VideoMode mode = 2, i32 pages = 2) {
        if (!Glide_Init(nullptr, 1)) return false;
        Screen_Width = mode == 5 ? 800 : 640;
        Screen_Height = mode == 5 ? 600 : 480;
        Page_Count = pages;
        Page_Table = pageTable;
        return Glide_Set_Mode(mode, pages) != 0;
    }

    GlideStandin* board = nullptr;
    u8* pageTable[2] = {nullptr, nullptr};

  private:
    StandinLibrary library_;
};

// An open window with the driver bound for textures, and textures of
// 16-bit pixels that the fixture releases.
class GlideDrawing : public GlideTest {
  protected:
    void SetUp() override {
        GlideTest::SetUp();
        ASSERT_TRUE(Open());
        Driver_Table.Tex_Mem_Load = Glide_Tex_Mem_Load;
        Driver_Table.Tex_Mem_Evict = Glide_Tex_Mem_Evict;
        Driver_Type = DRIVER_GLIDE;
        Hardware_3D = 1;
        Glide_Tex_Mem_Start();
        board->log.clear();
    }
    void TearDown() override {
        for (Texture* t : textures_) Texture_Release(t);
        textures_.clear();
        GlideTest::TearDown();
    }
    Texture* Make_Texture(i32 w, i32 h) {
        pixels_.push_back(std::make_unique<std::vector<u16>>(static_cast<size_t>(w) * h, 0x7fff));
        Texture* t = Texture_Create_Ref(pixels_.back()->data(), w, h, PIXEL_ARGB1555, 0);
        textures_.push_back(t);
        return t;
    }

  private:
    std::vector<std::unique_ptr<std::vector<u16>>> pixels_;
    std::vector<Texture*> textures_;
};
