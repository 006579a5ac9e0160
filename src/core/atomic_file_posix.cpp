/*
 * Reads a file whole under a size limit, and replaces one by way of a temporary file. Both
 * functions keep their descriptors in Fd, which closes them on every way out. The replacement
 * depends on its order: write, set the mode, sync, close, rename, then sync the folder. A step
 * that fails up to the rename removes the temporary file and raises through Fail, leaving the old
 * file in place.
 */
#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "core/system_error_text.h"

namespace zorv {
namespace {

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Gives up ownership so that the caller can close the descriptor and see the result; the
    // destructor then finds -1 and does nothing.
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

[[noreturn]] void Fail(const std::string& path, int error) {
    throw std::runtime_error("Não foi possível gravar o arquivo \"" + path +
                             "\": " + SystemErrorText(error));
}

// One write may take only part of the bytes, so the loop goes on from `done`; a call interrupted
// by a signal is repeated. On false, errno still holds the reason.
bool WriteAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::string& content, size_t maxBytes,
                         int* error) {
    content.clear();
    int ignored = 0;
    int& reason = error ? *error : ignored;
    reason = 0;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        reason = errno;
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        reason = errno;
        return ReadResult::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return ReadResult::Unreadable;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return ReadResult::TooLarge;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = errno;
            content.clear();
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
        // The file may grow after fstat gave its size, so the limit is checked again on the bytes
        // really read.
        if (content.size() > maxBytes) {
            content.clear();
            return ReadResult::TooLarge;
        }
    }
    return ReadResult::Ok;
}

void ReplaceFileAtomically(const std::string& path, const std::string& content, bool ownerOnly) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target = path;
    // Writing through a symbolic link replaces the file it points at, not the link.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    fs::create_directories(folder, ec);

    mode_t mode = 0644;
    struct stat st {};
    // The rename puts a new file in place of the old, so the old permission bits are copied over:
    // 0640 stays 0640, while a new file gets 0644.
    if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
    if (ownerOnly) mode = 0600;  // mkstemp's mode: never readable by others on the way

    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    Fd fd(::mkstemp(temp.data()));
    if (fd.get() < 0) Fail(path, errno);
    // The error number comes in as an argument, so it is taken before unlink can change errno.
    auto discard = [&](int error) {
        ::unlink(temp.c_str());
        Fail(path, error);
    };
    if (!WriteAll(fd.get(), content)) discard(errno);
    if (::fchmod(fd.get(), mode) != 0) discard(errno);
    if (::fsync(fd.get()) != 0) discard(errno);
    // Closed by hand because close can still report a failed write, which the destructor would
    // ignore.
    if (::close(fd.release()) != 0) discard(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) discard(errno);

    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());  // the rename itself survives a power cut
}

}  // namespace zorv
