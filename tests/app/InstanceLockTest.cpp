// One game per data dir: the lock refuses a second game in one line and goes with its holder,
// also when the holder is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/core/InstanceLock.h"
#include "tests/support/EngineTest.h"

namespace {

TEST(InstanceLockTest, ASecondTakerIsRefusedUntilTheHolderIsGoneEvenKilled) {
    testsupport::TempDir dir;
    const std::string data = (dir.path() / "new" / "folder").string();  // made when missing
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        app::InstanceLock lock;
        std::string error;
        bool ok = lock.Acquire(data, error);
        char c = ok ? '1' : '0';
        if (write(ready[1], &c, 1) != 1) _exit(1);
        pause();  // until killed
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');

    app::InstanceLock second;
    std::string error;
    EXPECT_FALSE(second.Acquire(data, error));
    EXPECT_FALSE(second.held());
    EXPECT_NE(error.find(std::to_string(holder)), std::string::npos) << error;
    EXPECT_NE(error.find(data), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(second.Acquire(data, error)) << error;
    EXPECT_TRUE(error.empty());
    app::InstanceLock third;
    EXPECT_FALSE(third.Acquire(data, error)) << "now this process holds it";
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
