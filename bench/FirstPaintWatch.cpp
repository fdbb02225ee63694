// rezonix-first-paint X Y X Y -- PROGRAM [ARGS...]
//
// Starts PROGRAM and watches the X screen from outside until the first pixel
// given is white and the second black, then prints the milliseconds from just
// before the exec to that moment, ends the program and waits until its window
// has left the screen. The programs measured carry no timing code of their own.
// Exit status 1 when the pixels never show within the time allowed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::microseconds(250);
constexpr auto kGiveUp = std::chrono::seconds(20);

unsigned long PixelAt(Display* display, Window root, int x, int y)
{
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

bool Shown(Display* display, Window root, const int* at)
{
    return PixelAt(display, root, at[0], at[1]) == 0xFFFFFF && PixelAt(display, root, at[2], at[3]) == 0x000000;
}

void End(pid_t child)
{
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 7 || std::string_view(argv[5]) != "--") {
        std::fprintf(stderr, "usage: %s WHITE_X WHITE_Y BLACK_X BLACK_Y -- PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int at[4] = {std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])};
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "rezonix-first-paint: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    if (Shown(display, root, at)) {
        std::fprintf(stderr, "rezonix-first-paint: the pixels show before the start\n");
        return 1;
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[6], argv + 6);
        _exit(127);
    }
    bool shown = false;
    Clock::time_point seen;
    while (Clock::now() - start < kGiveUp) {
        if (Shown(display, root, at)) {
            seen = Clock::now();
            shown = true;
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child)
            break;
        std::this_thread::sleep_for(kPollInterval);
    }
    End(child);
    // The next start must not find this one's window still on the screen.
    for (int i = 0; i < 500 && Shown(display, root, at); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    XCloseDisplay(display);
    if (!shown) {
        std::fprintf(stderr, "rezonix-first-paint: %s never showed the pixels\n", argv[6]);
        return 1;
    }
    std::printf("%.3f\n", std::chrono::duration<double, std::milli>(seen - start).count());
    return 0;
}
