/*
 * Takes one lock file through its states in order: absent, held, waited for in vain and free
 * again. The inner block sets how long the lock is held, since its end destroys the holder.
 */
#include "core/file_lock.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/monotonic_clock.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

TEST(FileLock, HeldLockExcludesOthersUntilReleasedAndAWaitEndsAtItsDeadline) {
    test::ScratchDir dir;
    const std::string path = dir.File("pasta/ZorvECF.ini.lock");
    EXPECT_EQ(FileLock::TryLock(path), nullptr);  // never creates the file
    {
        FileLock held(path);  // creates the folder and the file
        EXPECT_EQ(FileLock::TryLock(path), nullptr);

        // The five-second limit is measured on this clock and not on the machine's.
        ManualMonotonicClock clock(std::chrono::seconds(1));
        try {
            FileLock waiting(path, std::chrono::seconds(5), clock);
            ADD_FAILURE() << "took a lock held by another";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Não foi possível bloquear o arquivo " + path +
                                                 ": o arquivo continua em uso por outro programa");
        }
    }
    // The file now exists and nobody holds it, so the attempt that failed twice above succeeds.
    EXPECT_NE(FileLock::TryLock(path), nullptr);
    FileLock again(path);
}

}  // namespace
}  // namespace zorv
