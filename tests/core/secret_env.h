// Points ZORVECF_KEY_FILE at a scratch key file for one test, so tests never touch the
// user's real key.
#pragma once

#include <cstdlib>
#include <string>

#include "support/scratch_dir.h"

namespace zorv::test {

class ScratchKeyFile {
  public:
    ScratchKeyFile() : path_(dir_.File("keys/secret.key")) { Use(path_); }
    ~ScratchKeyFile() {
        if (hadPrevious_)
            setenv("ZORVECF_KEY_FILE", previous_.c_str(), 1);
        else
            unsetenv("ZORVECF_KEY_FILE");
    }
    const std::string& path() const { return path_; }
    const ScratchDir& dir() const { return dir_; }
    void Use(const std::string& path) { setenv("ZORVECF_KEY_FILE", path.c_str(), 1); }

  private:
    bool Remember() {
        const char* old = std::getenv("ZORVECF_KEY_FILE");
        if (old) previous_ = old;
        return old != nullptr;
    }
    std::string previous_;
    bool hadPrevious_ = Remember();
    ScratchDir dir_;
    std::string path_;
};

}  // namespace zorv::test
