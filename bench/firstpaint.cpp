// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// firstpaint [--memory] [--frame FILE] [--cpu N] [--deadline SECONDS] PROGRAM [ARGS...]
//
// Starts PROGRAM on $DISPLAY and prints, as one JSON object, the milliseconds from exec to
// the first moment its top-level window shows content (its pixels stop being one uniform
// colour: under Xvfb -br an unpainted window reads as the black root), and the CPUs the
// program was allowed to run on then. With --memory it also reads the program's memory one
// second after that; with --frame it writes that first frame, as the poll saw it, to FILE as
// a binary PPM. With --cpu the program runs on CPU N alone, as under `taskset -c N`, while
// firstpaint itself keeps all of its CPUs. Then it ends the program it started.
//
// Exit status 0 when it painted; 3 when it painted nothing within the deadline (30 s unless
// given), which is a hang and not a start to try again; 1 or 2 for the other failures.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The window's pixels when they are no longer one uniform colour, else null.
XImage *paintedFrame(Display *display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return nullptr;
    XImage *image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return nullptr;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < attributes.height && !varied; y += 3)
        for (int x = 0; x < attributes.width && !varied; x += 3)
            varied = XGetPixel(image, x, y) != first;
    if (!varied) {
        XDestroyImage(image);
        return nullptr;
    }
    return image;
}

int shift(unsigned long mask)
{
    int bits = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++bits;
    }
    return bits;
}

bool writePpm(const char *path, XImage *image)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image->width << ' ' << image->height << "\n255\n";
    const unsigned long masks[] = {image->red_mask, image->green_mask, image->blue_mask};
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            for (const unsigned long mask : masks) {
                const unsigned long value = (pixel & mask) >> shift(mask);
                const unsigned long maximum = mask >> shift(mask);
                out.put(static_cast<char>(maximum ? value * 255 / maximum : 0));
            }
        }
    }
    return static_cast<bool>(out);
}

std::string text(const std::string &path, const std::string &name)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + ":", 0) == 0)
            return line.substr(line.find_first_not_of(" \t", name.size() + 1));
    return {};
}

long field(const std::string &path, const std::string &name)
{
    const std::string value = text(path, name);
    return value.empty() ? -1 : std::strtol(value.c_str(), nullptr, 10);
}

// SIGTERM, and SIGKILL if that has not ended it within five seconds: a program that hung
// may not be able to act on the first.
void end(pid_t pid)
{
    kill(pid, SIGTERM);
    const auto killAt = Clock::now() + std::chrono::seconds(5);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() >= killAt) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0; // a window may go away between the event and the look at it
}

} // namespace

int main(int argc, char **argv)
{
    bool memory = false;
    const char *framePath = nullptr;
    int cpu = -1;
    int deadlineSeconds = 30;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        if (std::strcmp(argv[first], "--memory") == 0)
            memory = true;
        else if (std::strcmp(argv[first], "--frame") == 0 && first + 1 < argc)
            framePath = argv[++first];
        else if (std::strcmp(argv[first], "--cpu") == 0 && first + 1 < argc)
            cpu = std::atoi(argv[++first]);
        else if (std::strcmp(argv[first], "--deadline") == 0 && first + 1 < argc)
            deadlineSeconds = std::atoi(argv[++first]);
        else
            break;
    }
    if (first >= argc || cpu < -1 || cpu >= CPU_SETSIZE || deadlineSeconds <= 0) {
        std::fprintf(stderr, "usage: firstpaint [--memory] [--frame FILE] [--cpu N] [--deadline SECONDS] "
                             "PROGRAM [ARGS...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "firstpaint: no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // What taskset does, here in the child so that taskset's own exec is not timed.
        if (cpu >= 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            if (sched_setaffinity(0, sizeof one, &one) != 0) {
                std::perror("firstpaint: sched_setaffinity");
                _exit(126);
            }
        }
        execv(argv[first], argv + first);
        _exit(127);
    }

    Window window = 0;
    double paintedMs = -1;
    XImage *frame = nullptr;
    bool ended = false; // a program that fails to start is not waited for until the deadline
    const auto deadline = start + std::chrono::seconds(deadlineSeconds);
    while (paintedMs < 0 && Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root && !window)
                window = event.xmap.window;
        }
        if (window && (frame = paintedFrame(display, window))) {
            paintedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            std::fprintf(stderr, "firstpaint: %s ended before it painted, status %d\n", argv[first],
                         WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }

    bool written = true;
    if (frame) {
        if (framePath)
            written = writePpm(framePath, frame);
        XDestroyImage(frame);
    }

    const bool hung = paintedMs < 0 && !ended;
    if (hung)
        std::fprintf(stderr, "firstpaint: %s painted no frame within %d s\n", argv[first], deadlineSeconds);

    const std::string proc = "/proc/" + std::to_string(pid);
    // Read while it runs: what the figure was measured on, whatever was asked for.
    std::string fields = ended ? std::string() : ", \"cpus\": \"" + text(proc + "/status", "Cpus_allowed_list") + "\"";
    if (memory && !ended && !hung) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        fields +=
            ", \"vmrss_kb\": " + std::to_string(field(proc + "/status", "VmRSS")) +
            ", \"rss_anon_kb\": " + std::to_string(field(proc + "/status", "RssAnon")) +
            ", \"private_dirty_kb\": " + std::to_string(field(proc + "/smaps_rollup", "Private_Dirty"));
    }
    if (!ended)
        end(pid);
    XCloseDisplay(display);

    std::printf("{\"first_paint_ms\": %.3f%s}\n", paintedMs, fields.c_str());
    if (!written)
        std::fprintf(stderr, "firstpaint: cannot write %s\n", framePath);
    if (hung)
        return 3;
    return paintedMs < 0 || !written ? 1 : 0;
}
