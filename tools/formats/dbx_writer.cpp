/*
 * Collects tables and their rows in memory, then lays out the whole database in one pass. The
 * directory comes first but holds offsets known only once the tables are written, so build leaves
 * zeros there and patches them as it reaches each table. Rows and size overrides go to the table
 * added last, so a table must be started before either.
 */
#include "tools/formats/dbx_writer.h"

#include <numeric>

#include "core/defs/dbx_file.h"

DbxWriter& DbxWriter::file_word(std::uint32_t word) {
    fileWord_ = word;
    return *this;
}

DbxWriter& DbxWriter::table(const std::string& name, std::vector<std::uint32_t> column_sizes,
                            std::uint16_t word) {
    tables_.push_back({name, std::move(column_sizes), word, false, 0, {}});
    return *this;
}

DbxWriter& DbxWriter::row_size(std::uint32_t size) {
    tables_.back().sized = true;
    tables_.back().rowSize = size;
    return *this;
}

DbxWriter& DbxWriter::row(const std::string& bytes) {
    std::uint32_t key = 0;
    // The cast to unsigned stops a byte of 0x80 or more from spreading its sign over the higher
    // key bytes. Bytes 01 02 00 00 give key 0x201.
    for (std::size_t i = 0; i < 4 && bytes.size() >= 4; ++i)
        key |= std::uint32_t(static_cast<std::uint8_t>(bytes[i])) << (8 * i);
    return row(key, bytes);
}

DbxWriter& DbxWriter::row(std::uint32_t key, const std::string& bytes) {
    tables_.back().rows.push_back({key, bytes});
    return *this;
}

DbxWriter& DbxWriter::rows_table(const std::string& name, const std::vector<std::string>& rows) {
    // The first row sets the stride for the table, so a longer later row is cut and a shorter one
    // zero-padded.
    table(name, {static_cast<std::uint32_t>(rows.empty() ? 0 : rows[0].size())});
    for (const std::string& r : rows) row(r);
    return *this;
}

ByteWriter DbxWriter::build() const {
    ByteWriter out;
    out.u32(fileWord_).u32(static_cast<std::uint32_t>(tables_.size()));
    std::vector<std::size_t> offsetAt;
    for (const Table& t : tables_) {
        out.fixed(t.name, DBX_TABLE_NAME);
        offsetAt.push_back(out.size());
        out.u32(0);
    }
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        const Table& t = tables_[i];
        // Offsets count from the start of the file, and out.size() is where this table's header is
        // about to begin.
        out.patch_u32(offsetAt[i], static_cast<std::uint32_t>(out.size()));
        std::uint32_t sum = std::accumulate(t.columns.begin(), t.columns.end(), 0u);
        std::uint32_t size = t.sized ? t.rowSize : sum;
        out.u32(size).u32(static_cast<std::uint32_t>(t.rows.size()));
        out.u32(static_cast<std::uint32_t>(t.columns.size())).u16(t.word);
        for (std::uint32_t c : t.columns) out.fixed("col", 32).u32(c).zeros(8);
        // The index of all keys precedes the row data, eight bytes per row.
        for (const Row& r : t.rows) out.u32(r.key).u32(0);
        // Rows are cut or padded to the stride.
        for (const Row& r : t.rows) out.fixed(r.bytes, size);
    }
    return out;
}
