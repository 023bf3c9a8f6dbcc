// Runs the tests that need a real X server: starts a private Xvfb, points
// Qt's X11 platform at it and stops it after the run. Xvfb comes with the
// set-up script's packages; without it the run fails and says so. A test
// that runs this program again as a child (for a setting Qt reads once, such
// as its scale factor) sets X11_TESTS_CHILD: the child uses the parent's
// server.
#include <QApplication>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Starts Xvfb on a free display; its number, or -1.
int StartXvfb(pid_t &pid)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display's number and a newline once it is ready.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    return number.empty() ? -1 : std::stoi(number);
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsSet("X11_TESTS_CHILD")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        QApplication app(argc, argv);
        return RUN_ALL_TESTS();
    }
    pid_t xvfb = -1;
    const int display = StartXvfb(xvfb);
    if (display < 0) {
        std::fprintf(stderr, "x11_tests: could not start Xvfb (package xvfb)\n");
        if (xvfb > 0)
            kill(xvfb, SIGTERM);
        return 1;
    }
    qputenv("DISPLAY", (":" + std::to_string(display)).c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 1;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return result;
}
