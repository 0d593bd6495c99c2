// A fresh temporary folder for one test, removed with everything in it at the
// end. With enter set, the test runs inside it (the engine names files
// relative to the current folder) and the previous folder is restored after.
#pragma once

#include <string>

// The bytes of a file; empty when it cannot be read. The stream is copied in
// bulk: read a character at a time, a screenshot took most of its check's time.
std::string Whole_File(const std::string& path);

class TempDir {
  public:
    explicit TempDir(bool enter = false);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

  private:
    std::string path_;
    std::string previous_;
};
