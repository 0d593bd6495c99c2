/*
 * Reads a shape's HINFO data from an SHP file into an HinfoFile, then carries its box over to a
 * Shape. Read_Hinfo checks the magic, the frame count, the name and each tile count as it goes,
 * and gives false on the first failure. Apply_Hinfo_Box must come before Scale_Hinfo_Box, which
 * scales the box already in the shape.
 */
#include "effects/shapes/hinfo.h"

#include <cstring>

#include "core/shape/shape.h"
#include "engine/files/file_layer.h"

// When non-zero, Read_Body replaces each frame's tile list with the single tile stored after it.
u8 Frame_Texture_Mode = 1;

namespace {

// A failure sticks: once one read falls short, later ones are skipped and leave their outputs
// alone. Callers can thus read several fields and test ok() once, before using any of them.
class Reader {
  public:
    explicit Reader(FileHandle h) : h_(h) {}
    bool u16v(u16* out) { return ok_ = ok_ && Read_File_Any(h_, out, 2) == 2; }
    bool i16v(i16* out) { return u16v(reinterpret_cast<u16*>(out)); }
    bool bytes(void* out, u32 n) { return ok_ = ok_ && Read_File_Any(h_, out, n) == i32(n); }
    bool ok() const { return ok_; }

  private:
    FileHandle h_;
    bool ok_ = true;
};

// bytesLeft is measured before the frame's three u16 fields, hence the 6, and each tile takes 4
// bytes: 46 bytes left allow at most 10 tiles. Checking this before the resize keeps a bad count
// from causing a large allocation.
bool Read_Frame(Reader& r, i32 bytesLeft, HinfoFrame* f) {
    r.u16v(&f->kept);
    r.u16v(&f->tileSize);
    r.u16v(&f->tileCount);
    // The count may not claim more tiles than the bytes that are left.
    if (!r.ok() || 4 * i32(f->tileCount) > bytesLeft - 6) return false;
    f->tiles.resize(f->tileCount);
    for (HinfoTile& t : f->tiles) {
        r.u16v(&t.x);
        r.u16v(&t.y);
    }
    return r.ok();
}

void Use_Single_Tile(HinfoFrame* f, u16 size, u16 count, HinfoTile tile) {
    f->tileSize = size;
    f->tileCount = count;
    // The one position read fills the first entry; any further ones are zero.
    f->tiles.assign(count, HinfoTile{0, 0});
    if (count > 0) f->tiles[0] = tile;
}

bool Read_Body(FileHandle h, HinfoFile* out) {
    Reader r(h);
    char magic[6];
    if (!r.bytes(magic, 6) || std::memcmp(magic, "HINFO\0", 6) != 0) return false;
    u8 field[HINFO_NAME_FIELD_SIZE];
    r.u16v(&out->flag);
    r.bytes(field, sizeof field);
    r.i16v(&out->originX);
    r.i16v(&out->originY);
    r.i16v(&out->left);
    r.i16v(&out->top);
    r.i16v(&out->right);
    r.i16v(&out->bottom);
    u16 count = 0;
    r.u16v(&count);
    // This limit also keeps the loop below inside the fixed array single.
    if (!r.ok() || count > HINFO_MAX_FRAMES) return false;
    // A zero must occur within the part copied to setName, so that the copy is a terminated
    // string.
    if (!std::memchr(field, 0, HINFO_SET_NAME_SIZE)) return false;
    std::memcpy(out->setName, field, HINFO_SET_NAME_SIZE);
    std::memcpy(out->mapColor, field + 9, 3);

    out->frames.assign(count, HinfoFrame{});
    const i32 length = File_Length(h);
    u16 single[HINFO_MAX_FRAMES][4];
    for (i32 i = 0; i < count; ++i) {
        HinfoFrame& f = out->frames[i];
        f.left = out->left;
        f.top = out->top;
        f.right = out->right;
        f.bottom = out->bottom;
        if (!Read_Frame(r, length - Tell_File(h), &f)) return false;
        // These four values follow each frame's tiles and are read in either mode, since the next
        // frame starts after them. Their order is tile size, tile count, x, y.
        for (u16& v : single[i]) r.u16v(&v);
    }
    if (!r.ok()) return false;
    if (Frame_Texture_Mode)
        for (i32 i = 0; i < count; ++i)
            Use_Single_Tile(&out->frames[i], single[i][0], single[i][1],
                            HinfoTile{single[i][2], single[i][3]});
    return true;
}

}  // namespace

// The file is closed on success and failure alike; after a false return, out may be partly filled.
bool Read_Hinfo(const char* name, HinfoFile* out) {
    FileHandle h = Open_File(name, "SHP");
    if (h < 0) return false;
    const bool ok = Read_Body(h, out);
    Close_File(h);
    return ok;
}

// The box becomes relative to the origin: left 10 with originX 50 gives boxLeft -40.
void Apply_Hinfo_Box(Shape* shape, const HinfoFile& file) {
    shape->frameCount = i32(file.frames.size());
    shape->currentFrame = 0;
    shape->originX = file.originX;
    shape->originY = file.originY;
    shape->boxLeft = i16(file.left - file.originX);
    shape->boxTop = i16(file.top - file.originY);
    shape->boxRight = i16(file.right - file.originX);
    shape->boxBottom = i16(file.bottom - file.originY);
}

// Right and bottom gain 1 before scaling, left and top do not: at s = 2, a boxRight of 9 becomes
// 20 and a boxLeft of -4 becomes -8. The casts drop fractions toward zero. A second call would
// scale the box again, yet baseScaleX and baseScaleY would hold only the last s.
void Scale_Hinfo_Box(Shape* shape, float s) {
    shape->boxLeft = i16(shape->boxLeft * s);
    shape->boxTop = i16(shape->boxTop * s);
    shape->boxRight = i16((shape->boxRight + 1) * s);
    shape->boxBottom = i16((shape->boxBottom + 1) * s);
    shape->baseScaleX = s;
    shape->baseScaleY = s;
}
