/*
 * Creates a uniquely named folder, resolves file names against it and deletes it at the end; the
 * home variant also swaps an environment variable and puts it back.
 */
#include "support/scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zorv::test {

ScratchDir::ScratchDir() {
    // mkdtemp replaces the X's in place, so the pattern then holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvecf-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // With an error code, remove_all reports a failed deletion without throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ScratchDir::Write(const std::string& name, const std::string& content) const {
    std::filesystem::path p = File(name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

std::string ScratchDir::Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ScratchDir::Exists(const std::string& name) const {
    return std::filesystem::exists(File(name));
}

ScratchHome::ScratchHome() {
    if (const char* old = std::getenv("ZORVECF_HOME")) {
        previous_ = old;
        // The flag tells a variable set to an empty text from one that was not set.
        hadPrevious_ = true;
    }
    setenv("ZORVECF_HOME", path().c_str(), 1);
}

// Runs before the base destructor, so the variable stops naming the folder before it is deleted.
ScratchHome::~ScratchHome() {
    if (hadPrevious_)
        setenv("ZORVECF_HOME", previous_.c_str(), 1);
    else
        unsetenv("ZORVECF_HOME");
}

}  // namespace zorv::test
