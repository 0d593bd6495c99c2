// Writes .PAK packs: a u16 entry count, 24-byte directory entries sorted by
// name (16-byte zero-padded name, u32 offset, u32 size), then the data.
#pragma once

#include <string>
#include <vector>

#include "tools/formats/byte_writer.h"

class PakWriter {
  public:
    // Adds a file; the name (at most 15 characters, may hold a directory
    // part with backslashes) is stored as given.
    PakWriter& add(const std::string& name, const std::string& bytes);
    // The pack's bytes, entries sorted the way the reader searches them.
    ByteWriter build() const;
    bool save(const std::string& path) const { return build().save(path); }

  private:
    struct File {
        std::string name;
        std::string bytes;
    };
    std::vector<File> files_;
};
