// The program itself: started as a user starts it, answering on its link, printing on its
// paper file, and leaving nothing behind when told to stop.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "ecf-emulator/frame.h"
#include "emulator_harness.h"

namespace zorv::emulator::test {
namespace {

using namespace std::string_literals;

// The build root: given by the test runner, else two levels above this test program.
std::string ProgramPath() {
    if (const char* dir = std::getenv("ZORVECF_BUILD_DIR"))
        return std::string(dir) + "/zorv-ecf-emulator";
    char self[4096];
    // readlink adds no terminating zero, so the path is built from the returned length; a failure
    // gives an empty path.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? static_cast<size_t>(n) : 0);
    // The first cut drops the program's name and the second its folder: /b/tests/prog becomes /b.
    for (int up = 0; up < 2; ++up) path = path.substr(0, path.rfind('/'));
    return path + "/zorv-ecf-emulator";
}

bool WaitFor(const std::string& path, bool present) {
    struct stat st {};
    for (int i = 0; i < 100; ++i) {
        // lstat looks at the link itself, so one whose target is gone still counts as present.
        // Comparing with the flag lets one loop wait for either state, for about 100 * 50 ms = 5
        // s.
        if ((::lstat(path.c_str(), &st) == 0) == present) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(Program, AnswersOnItsLinkPrintsOnPaperAndCleansUpOnSigterm) {
    zorv::test::ScratchDir dir;
    std::string link = dir.File("ttyECF");
    std::string out = dir.File("stdout.txt");
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Only the child's output is redirected, and it stays so after execl replaces the program.
        std::freopen(out.c_str(), "w", stdout);
        std::string program = ProgramPath();
        ::execl(program.c_str(), program.c_str(), "--link", link.c_str(), "--state",
                dir.File("s.json").c_str(), "--paper", dir.File("p.txt").c_str(), "--print-ms",
                "20", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The link's appearance is the sign that the program is ready to be spoken to.
    ASSERT_TRUE(WaitFor(link, true)) << "no link from " << ProgramPath();
    {
        HostLink host(link);
        // The frame by hand: start byte 2, length 4 with the low byte first, two data bytes, then
        // their sum, 0x1b + 0x13 = 0x2e, in two bytes.
        host.Write("\x02\x04\x00\x1b\x13\x2e\x00"s);
        EXPECT_EQ(host.Read(3, 2000), "\x06\x00\x00"s);
        // The sale is 2 * 4,99 = 9,98, the amount sought on the paper below, and is paid with
        // 10,00.
        for (const auto& cmd :
             {std::string(1, '\0'), SaleC("7891234", "LEITE INTEGRAL", "01", "0002", "00000499"),
              " a00000000000000"s,
              "H01"
              "00000000001000"s,
              "\"Obrigado pela preferencia\n"s}) {
            HostReply reply = host.Command(cmd, true);
            EXPECT_EQ(reply.ack, 6);
            EXPECT_EQ(reply.st1 | reply.st2 | reply.st3, 0);
        }
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An untreated SIGTERM would end the process by signal and fail WIFEXITED, so this shows that
    // the program caught it and left with 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(WaitFor(link, false));
    EXPECT_NE(dir.Read("stdout.txt").find("emulada em pseudo-terminal"), std::string::npos);
    EXPECT_NE(dir.Read("stdout.txt").find(link), std::string::npos);
    // The files are read after waitpid, when the program can no longer be writing them.
    std::string paper = dir.Read("p.txt");
    EXPECT_NE(paper.find("LEITE INTEGRAL"), std::string::npos);
    EXPECT_NE(paper.find("9,98"), std::string::npos);
    EXPECT_NE(paper.find("Obrigado pela preferencia"), std::string::npos);
    EXPECT_NE(dir.Read("s.json").find("\"coo\": 1"), std::string::npos);
}

TEST(Program, ABadOptionIsExplainedWithTheUsage) {
    zorv::test::ScratchDir dir;
    std::string command = ProgramPath() + " --model mp9 2> " + dir.File("err.txt");
    int status = std::system(command.c_str());
    // std::system returns a wait status, from which the exit code must be extracted.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::string err = dir.Read("err.txt");
    EXPECT_NE(err.find("Modelo desconhecido: mp9"), std::string::npos);
    EXPECT_NE(err.find("--print-ms"), std::string::npos);
}

}  // namespace
}  // namespace zorv::emulator::test
