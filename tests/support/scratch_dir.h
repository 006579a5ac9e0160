// A fresh temporary folder for one test, removed with everything in it afterwards.
// `ScratchHome` also points ZORVECF_HOME at it, so the program's files land there.
#pragma once

#include <string>

namespace zorv::test {

class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& content) const;
    std::string Read(const std::string& name) const;  // "" when missing
    bool Exists(const std::string& name) const;

  private:
    std::string path_;
};

class ScratchHome : public ScratchDir {
  public:
    ScratchHome();
    ~ScratchHome();

  private:
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace zorv::test
