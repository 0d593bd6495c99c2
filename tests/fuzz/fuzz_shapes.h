// Stand-in shapes for fuzz targets of the motion loaders, carved from a
// pool that is reset with each input: a rejected input leaves no blocks.
#pragma once

#include <cstdlib>
#include <new>

#include "core/shape/shape.h"

namespace fuzz {

class PoolShape final : public Shape {
  public:
    static void* operator new(std::size_t size) {
        if (used_ == POOL) std::abort();
        return &pool_[used_++];
    }
    static void operator delete(void*) {}
    static void Reset_Pool() { used_ = 0; }

    i32 GetFrameCount() const override { return 1; }
    void ScaleBox(float factor) override { scale_ = factor; }

  private:
    static constexpr std::size_t SLOT_SIZE = 160;
    struct alignas(16) Slot {
        unsigned char bytes[SLOT_SIZE];
    };
    static constexpr std::size_t POOL = 1 << 18;
    static inline Slot pool_[POOL];
    static inline std::size_t used_ = 0;
    float scale_ = 0;
};
static_assert(sizeof(PoolShape) <= 160);

inline Shape* Load_Pool_Shape(const char*, i32) {
    return new PoolShape();
}

}  // namespace fuzz
