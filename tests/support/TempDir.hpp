#pragma once

#include <filesystem>

namespace dz::test {

// A fresh folder under the system temp folder, removed with everything in it when the object ends.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace dz::test
