/*
 * Gives a test a private folder and file access inside it. The constructor makes the folder and
 * may enter it, write, read and exists resolve their names through file(), and the destructor
 * deletes the tree.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir(bool enter) {
    std::string pattern = (std::filesystem::temp_directory_path() / "torv-test-XXXXXX").string();
    // mkdtemp fills in the X's in pattern itself, so afterwards it holds the real path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (enter) {
        previous_ = std::filesystem::current_path().string();
        std::filesystem::current_path(path_);
    }
}

TempDir::~TempDir() {
    // Errors go to ec, since a throw from a destructor would end the test run.
    std::error_code ec;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p = file(name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::string Whole_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TempDir::read(const std::string& name) const {
    return Whole_File(file(name));
}

bool TempDir::exists(const std::string& name) const {
    return std::filesystem::exists(file(name));
}
