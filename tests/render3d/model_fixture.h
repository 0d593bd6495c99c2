// Shared by the tests of model and motion loading: a fresh heap, the models
// loaded during a test freed after it with every block and texture they
// took, and small models built in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/memory/heap.h"
#include "engine/sprites/palette.h"
#include "engine/textures/texture.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/models/model.h"
#include "tests/render3d/recording_driver.h"
#include "tests/support/temp_dir.h"

// A root named "root" with the named children, as a loader would leave it.
inline Model* Build_Test_Model(std::initializer_list<const char*> names) {
    Model* m = Model_New();
    m->root = ModelFrame_Create();
    std::strcpy(m->root->name, "root");
    for (const char* name : names) {
        ModelFrame* f = ModelFrame_Create();
        std::strcpy(f->name, name);
        m->root->Add_Child(f);
    }
    Model_Compute_Draw_Order(m);
    Model_Bind_Skeleton(m);
    return m;
}

class ModelFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(16 << 20, 16 << 20, 8000), 0u);
        // Loading sets the matrix stack back to its base entry.
        MatrixStack.top = 5;
        baseline = Mem_Get_Used_Blocks();
    }
    void TearDown() override {
        for (Model* m : models) {
            Model_Free(m);
            Free_Mem(m);
        }
        Palette_Free_All();
        EXPECT_EQ(Texture_List, nullptr);
        EXPECT_EQ(Mem_Get_Used_Blocks(), baseline);
        driver.reset();
        MatrixStack.top = 0;
        End_Mem();
    }
    Model* Keep(Model* m) {
        if (m) models.push_back(m);
        return m;
    }
    void Use(int type) {
        driver.reset();
        driver = std::make_unique<RecordingDriver>(type);
    }

    TempDir dir{true};
    std::vector<Model*> models;
    std::unique_ptr<RecordingDriver> driver;
    u32 baseline = 0;
};
