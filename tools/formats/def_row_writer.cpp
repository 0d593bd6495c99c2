/*
 * Builds database rows as byte strings whose layout is fixed by offsets and field widths.
 * Definition and skeleton rows start as zeros of the full row size and are filled in by offset, so
 * fields may be set in any order and unset ones stay zero. Text, button and item rows are instead
 * appended field by field, so there the order of the calls is the layout.
 */
#include "tools/formats/def_row_writer.h"

#include "core/defs/skeleton.h"
#include "tools/formats/byte_writer.h"

DefRow::DefRow(int size, std::int32_t id) : bytes_(static_cast<std::size_t>(size), '\0') {
    i32_at(0, id);
}

DefRow& DefRow::name(const std::string& text) {
    // Writes the whole field, not just the text, so a shorter name set later leaves no tail of a
    // longer one. A name that fills the field has no closing zero.
    for (int i = 0; i < DEF_NAME_SIZE; ++i)
        bytes_[DEF_NAME_OFFSET + i] = i < static_cast<int>(text.size()) ? text[i] : '\0';
    return *this;
}

// Stores the value low byte first. The caller keeps offset + 3 inside the row. A later call at the
// same offset replaces the value, which is how Demo_Structure turns a walking unit's row into a
// structure's.
DefRow& DefRow::i32_at(int offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes_[offset + i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
    return *this;
}

DefRow& DefRow::u8_at(int offset, std::uint8_t value) {
    bytes_[offset] = static_cast<char>(value);
    return *this;
}

DefRow Tile_Row(std::int32_t id, const std::string& name) {
    return DefRow(TILE_ROW_SIZE, id).name(name);
}
DefRow Unit_Row(std::int32_t id, const std::string& name) {
    return DefRow(UNIT_ROW_SIZE, id).name(name);
}
DefRow Weapon_Row(std::int32_t id, const std::string& name) {
    return DefRow(WEAPON_ROW_SIZE, id).name(name);
}
DefRow Bullet_Row(std::int32_t id, const std::string& name) {
    return DefRow(BULLET_ROW_SIZE, id).name(name);
}
DefRow Effect_Row(std::int32_t id, const std::string& name) {
    return DefRow(EFFECT_ROW_SIZE, id).name(name);
}
DefRow Scalar_Row(std::int32_t id, const std::string& name) {
    return DefRow(SCALAR_ROW_SIZE, id).name(name);
}
DefRow Label_Row(std::int32_t id, const std::string& name) {
    return DefRow(LABEL_ROW_SIZE, id).name(name);
}
DefRow Tag_Row(std::int32_t id, const std::string& name) {
    return DefRow(TAG_ROW_SIZE, id).name(name);
}
DefRow ParamSet_Row(std::int32_t id) {
    return DefRow(PARAM_SET_ROW_SIZE, id);
}
DefRow Research_Row(std::int32_t id) {
    return DefRow(RESEARCH_ROW_SIZE, id);
}
DefRow ResourceStep_Row(std::int32_t id) {
    return DefRow(RESOURCE_STEP_ROW_SIZE, id);
}
DefRow GlobalResource_Row(std::int32_t id) {
    return DefRow(GLOBAL_RESOURCE_ROW_SIZE, id);
}

std::string Skeleton_Row(std::int32_t id, const SkeletonCodes& codes) {
    DefRow row(SKELETON_ROW_SIZE, id);
    // Each loop stops at the shorter of the codes given and the row's layout, so surplus codes are
    // dropped rather than written into the next action's bytes.
    for (std::size_t a = 0; a < codes.size() && a < SKELETON_ACTIONS; ++a) {
        // Minors lie one after another, each layout.frames bytes long: with 4 frames per minor,
        // minor 2 frame 1 goes to layout.offset + 9.
        const SkeletonActionLayout& layout = SKELETON_ROW_LAYOUT[a];
        for (std::size_t m = 0; m < codes[a].size() && m < std::size_t(layout.minors); ++m)
            for (std::size_t f = 0; f < codes[a][m].size() && f < std::size_t(layout.frames); ++f)
                row.u8_at(layout.offset + static_cast<int>(m) * layout.frames + static_cast<int>(f),
                          codes[a][m][f]);
    }
    return row.str();
}

std::string Text_Row(std::int32_t id, const CodePageTexts& texts) {
    ByteWriter out;
    out.i32(id);
    for (const std::string& text : texts) out.fixed(text, TEXT_SIZE);
    return out.str();
}

std::string Button_Row(std::int32_t id, std::int32_t value, const CodePageTexts& names,
                       const CodePageTexts& helps) {
    ByteWriter out;
    out.i32(id).i32(value);
    // Name and help alternate by code page, so column i's name starts at 8 + 2 * i *
    // BUTTON_TEXT_SIZE.
    for (int i = 0; i < CODE_PAGE_COLUMNS; ++i)
        out.fixed(names[i], BUTTON_TEXT_SIZE).fixed(helps[i], BUTTON_TEXT_SIZE);
    return out.str();
}

std::string Item_Row(std::int32_t id, std::int32_t kind, std::int32_t ki, std::int32_t ore,
                     const CodePageTexts& names, const std::array<std::int16_t, 6>& values) {
    ByteWriter out;
    out.i32(id).i32(kind).i32(ki).i32(ore);
    // One index serves names and values, so CODE_PAGE_COLUMNS must not exceed the six values.
    // After 16 bytes of fixed fields, each column takes ITEM_NAME_SIZE + 2 bytes.
    for (int i = 0; i < CODE_PAGE_COLUMNS; ++i) out.fixed(names[i], ITEM_NAME_SIZE).i16(values[i]);
    return out.str();
}
