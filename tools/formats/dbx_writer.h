// Writes table databases (.dbx): a file word, a directory of named tables,
// then each table's header, column descriptors, row index and rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/byte_writer.h"

class DbxWriter {
  public:
    DbxWriter& file_word(std::uint32_t word);
    // Starts a table; the rows added next belong to it. The row size in the
    // header is the sum of the column sizes unless row_size overrides it.
    DbxWriter& table(const std::string& name, std::vector<std::uint32_t> column_sizes,
                     std::uint16_t word = 0);
    DbxWriter& row_size(std::uint32_t size);
    // A row keyed by its leading i32 (0 when shorter than 4 bytes).
    DbxWriter& row(const std::string& bytes);
    DbxWriter& row(std::uint32_t key, const std::string& bytes);
    // A table of one column of the rows' size, with the rows.
    DbxWriter& rows_table(const std::string& name, const std::vector<std::string>& rows);
    ByteWriter build() const;
    bool save(const std::string& path) const { return build().save(path); }

  private:
    struct Row {
        std::uint32_t key;
        std::string bytes;
    };
    struct Table {
        std::string name;
        std::vector<std::uint32_t> columns;
        std::uint16_t word;
        bool sized = false;
        std::uint32_t rowSize = 0;
        std::vector<Row> rows;
    };
    std::uint32_t fileWord_ = 0;
    std::vector<Table> tables_;
};
