// cirrovane-bench-launch: starts a program on the X display and measures it.
//   cirrovane-bench-launch --name TITLE [--ready FILE:N] [--settle S] [--cpu S]
//                          [--timeout S] [--output FILE] -- PROGRAM ARGS...
// The program's standard output and error go to FILE (default /dev/null).
// Prints key=value lines:
//   map_ms    from the start of the program to the MapNotify of its top-level window TITLE
//   ready_ms  from the start until FILE has N more lines (the bench server's log), with --ready
//   rss_kib   VmRSS, S seconds (--settle) after that
//   cpu_ms    utime + stime over the next S seconds (--cpu), from /proc/PID/stat
//   run_us    time on a CPU over the same seconds, all threads, from /proc/PID/task/*/schedstat
//   switches  context switches of all threads over the same seconds (each one a wake-up)
// and then ends the program.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    const auto cookie = xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

struct CpuSample {
    long long ticks = 0; // utime + stime
    long long runNs = 0; // on-CPU time of every thread
    long long switches = 0;
};

CpuSample SampleCpu(pid_t pid) {
    CpuSample s;
    const std::string base = "/proc/" + std::to_string(pid);
    const std::string stat = ReadFile(base + "/stat");
    // Fields after the command name, which may hold spaces, start after the last ')'.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int k = 3; k <= 15 && fields >> field; ++k)
        if (k == 14 || k == 15)
            s.ticks += std::stoll(field);
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(base + "/task", ec)) {
        std::istringstream sched(ReadFile(task.path().string() + "/schedstat"));
        long long ns = 0;
        sched >> ns;
        s.runNs += ns;
        std::istringstream status(ReadFile(task.path().string() + "/status"));
        std::string line;
        while (std::getline(status, line))
            if (line.find("ctxt_switches:") != std::string::npos)
                s.switches += std::stoll(line.substr(line.find(':') + 1));
    }
    return s;
}

long long RssKib(pid_t pid) {
    std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

std::size_t LineCount(const std::string& path) {
    const std::string text = ReadFile(path);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool Alive(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

void End(pid_t pid) {
    ::kill(pid, SIGTERM);
    for (int k = 0; k < 200; ++k) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

int Fail(pid_t pid, const std::string& why) {
    std::cerr << "cirrovane-bench-launch: " << why << "\n";
    if (pid > 0)
        End(pid);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string name;
    std::string readyFile;
    std::size_t readyLines = 0;
    double settle = 0;
    double cpu = 0;
    double timeout = 60;
    std::string output = "/dev/null";
    int first = argc;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            first = i + 1;
            break;
        }
        if (i + 1 >= argc)
            break;
        if (arg == "--name") {
            name = argv[++i];
        } else if (arg == "--ready") {
            const std::string v = argv[++i];
            readyFile = v.substr(0, v.rfind(':'));
            readyLines = std::stoul(v.substr(v.rfind(':') + 1));
        } else if (arg == "--settle") {
            settle = std::stod(argv[++i]);
        } else if (arg == "--cpu") {
            cpu = std::stod(argv[++i]);
        } else if (arg == "--timeout") {
            timeout = std::stod(argv[++i]);
        } else if (arg == "--output") {
            output = argv[++i];
        }
    }
    if (name.empty() || first >= argc) {
        std::cerr << "usage: cirrovane-bench-launch --name TITLE [--ready FILE:N] [--settle S] "
                     "[--cpu S] [--timeout S] [--output FILE] -- PROGRAM ARGS...\n";
        return 2;
    }

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c))
        return Fail(0, "cannot open the display");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int k = 0; k < screenNumber; ++k)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    // Without a window manager, top-level windows are the root's children, and their
    // MapNotify reaches whoever watches the root's substructure.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    xcb_flush(c);

    // Lines the log held before the start belong to earlier runs.
    const std::size_t linesBefore = readyFile.empty() ? 0 : LineCount(readyFile);
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(xcb_get_file_descriptor(c));
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            ::close(out);
        }
        ::execvp(argv[first], argv + first);
        std::perror("cirrovane-bench-launch: exec");
        std::_Exit(127);
    }

    double mapMs = -1;
    const int fd = xcb_get_file_descriptor(c);
    while (mapMs < 0) {
        if (MsSince(start) > timeout * 1000)
            return Fail(pid, "no window named " + name + " was mapped");
        if (!Alive(pid))
            return Fail(-1, "the program ended before its window was mapped");
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 100);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const auto type = event->response_type & ~0x80;
            if (type == XCB_MAP_NOTIFY && mapMs < 0) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                const double at = MsSince(start);
                if (Property(c, map->window, netName) == name ||
                    Property(c, map->window, XCB_ATOM_WM_NAME) == name)
                    mapMs = at;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c))
            return Fail(pid, "lost the display");
    }
    std::printf("map_ms=%.2f\n", mapMs);

    if (!readyFile.empty()) {
        while (LineCount(readyFile) < linesBefore + readyLines) {
            if (MsSince(start) > timeout * 1000)
                return Fail(pid, "the server log never reached " + std::to_string(readyLines) +
                                     " lines");
            if (!Alive(pid))
                return Fail(-1, "the program ended early");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::printf("ready_ms=%.2f\n", MsSince(start));
    }
    if (settle > 0 || cpu > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(settle));
        std::printf("rss_kib=%lld\n", RssKib(pid));
    }
    if (cpu > 0) {
        const CpuSample before = SampleCpu(pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(cpu));
        const CpuSample after = SampleCpu(pid);
        if (!Alive(pid))
            return Fail(-1, "the program ended while measured");
        std::printf("cpu_ms=%lld\nrun_us=%lld\nswitches=%lld\n",
                    (after.ticks - before.ticks) * 1000 / ::sysconf(_SC_CLK_TCK),
                    (after.runNs - before.runNs) / 1000, after.switches - before.switches);
    }
    std::fflush(stdout);
    End(pid);
    xcb_disconnect(c);
    return 0;
}
