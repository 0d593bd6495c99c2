// Rows of the definitions database: the twelve definition record classes,
// skeleton rows and the text, button and item rows, laid out as the
// definitions loader reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/defs/def_rows.h"

// A definition row: id at 0, fields by row offset, the rest zero.
class DefRow {
  public:
    DefRow(int size, std::int32_t id);
    // The 5-byte name at offset 4 (the motion file's base name).
    DefRow& name(const std::string& text);
    DefRow& i32_at(int offset, std::int32_t value);
    DefRow& u8_at(int offset, std::uint8_t value);
    const std::string& str() const { return bytes_; }
    operator const std::string&() const { return bytes_; }

  private:
    std::string bytes_;
};

DefRow Tile_Row(std::int32_t id, const std::string& name);
DefRow Unit_Row(std::int32_t id, const std::string& name);
DefRow Weapon_Row(std::int32_t id, const std::string& name);
DefRow Bullet_Row(std::int32_t id, const std::string& name);
DefRow Effect_Row(std::int32_t id, const std::string& name);
DefRow Scalar_Row(std::int32_t id, const std::string& name);
DefRow Label_Row(std::int32_t id, const std::string& name);
DefRow Tag_Row(std::int32_t id, const std::string& name);
DefRow ParamSet_Row(std::int32_t id);
DefRow Research_Row(std::int32_t id);
DefRow ResourceStep_Row(std::int32_t id);
DefRow GlobalResource_Row(std::int32_t id);

// Frame codes by action (0..12), minor and frame; missing entries are zero.
using SkeletonCodes = std::vector<std::vector<std::vector<std::uint8_t>>>;
std::string Skeleton_Row(std::int32_t id, const SkeletonCodes& codes);

using CodePageTexts = std::array<std::string, CODE_PAGE_COLUMNS>;
// A text row: the id, then one text per code page column.
std::string Text_Row(std::int32_t id, const CodePageTexts& texts);
std::string Button_Row(std::int32_t id, std::int32_t value, const CodePageTexts& names,
                       const CodePageTexts& helps);
std::string Item_Row(std::int32_t id, std::int32_t kind, std::int32_t ki, std::int32_t ore,
                     const CodePageTexts& names, const std::array<std::int16_t, 6>& values);
