// Measures the application from outside, as a user meets it: it starts the program on an X
// display, watches the window's pixels through the X server and types through XTest.
//
//   app-probe [--keys N] [--idle SECONDS] [--tabs N] [--run COMMAND]...
//             [--flood-tabs N --flood COMMAND] -- PROGRAM [ARGS...]
//
// The shell in the window must show a prompt that begins with a cell whose background is pure
// red (255, 0, 0); a command given with --run must end by printing a cell whose background is
// (3, 251, 7) at the start of a line, after clearing the screen, or one whose background is
// (7, 3, 251) when it failed. Prints one "name value" line per figure:
//   startup_ms        launch to the first prompt painted
//   key_ms_median/p95 a key press (alternately a letter and Backspace) to the first changed pixel
//   idle_cpu_ms_per_s the program's CPU time while idle, visible and then under another window
//   run_ms, run_cpu_s each --run command: its Enter key to its end marker painted, and the
//                     program's CPU time meanwhile
//   rss_mb            resident memory, with one tab and after opening --tabs tabs in all
// With --flood-tabs, the first N tabs each run the flood COMMAND (endless output) and the keys
// are typed into one more tab opened after them; only the key figures are measured then.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kPromptMarker{255, 0, 0};
constexpr Rgb kRunMarker{3, 251, 7};
constexpr Rgb kRunFailedMarker{7, 3, 251};

// The CPU time of all threads of a process so far, from the scheduler's nanosecond counts.
double cpuSeconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double seconds = 0;
    DIR* directory = opendir(tasks.c_str());
    if (directory == nullptr) {
        return 0;
    }
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds) {
            seconds += nanoseconds / 1e9;
        }
    }
    closedir(directory);
    return seconds;
}

// How many child processes (one shell a tab) a process has.
int childCount(pid_t pid)
{
    std::ifstream children(
        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    int count = 0;
    std::string child;
    while (children >> child) {
        ++count;
    }
    return count;
}

double rssMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

class XDisplay {
public:
    XDisplay() : display_(XOpenDisplay(nullptr))
    {
        // Windows come and go while they are looked at: a request about one already gone fails
        // and is answered as "not found".
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
        if (display_ == nullptr) {
            std::fprintf(stderr, "app-probe: cannot open the X display\n");
            std::exit(2);
        }
        // A key is held until its echo is painted, which under load can outlast the auto-repeat
        // delay: the repeats would leave stray characters on the command line.
        XKeyboardControl control{};
        control.auto_repeat_mode = AutoRepeatModeOff;
        XChangeKeyboardControl(display_, KBAutoRepeatMode, &control);
        XSync(display_, False);
    }
    ~XDisplay() { XCloseDisplay(display_); }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // The viewable top-level window of process `pid`, if it has one.
    std::optional<Window> windowOf(pid_t pid)
    {
        const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        std::optional<Window> found;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) ==
            0) {
            return found;
        }
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display_, children[i], &attributes) == 0 ||
                attributes.map_state != IsViewable || attributes.width < 200) {
                continue;
            }
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                    &format, &items, &after, &data) == Success &&
                data != nullptr) {
                if (items == 1 && *reinterpret_cast<unsigned long*>(data) == unsigned(pid)) {
                    found = children[i];
                }
                XFree(data);
            }
        }
        XFree(children);
        return found;
    }

    struct Image {
        int width = 0;
        int height = 0;
        std::vector<Rgb> pixels;
        Rgb at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
        bool operator==(const Image&) const = default;

        // The first pixel of `colour`, scanning rows from the top.
        std::optional<std::pair<int, int>> find(Rgb colour) const
        {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if (at(x, y) == colour) {
                        return std::pair{x, y};
                    }
                }
            }
            return std::nullopt;
        }
    };

    Image grab(Window window, int x, int y, int width, int height)
    {
        Image image;
        XImage* shot = XGetImage(
            display_, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (shot == nullptr) {
            return image;
        }
        image.width = width;
        image.height = height;
        image.pixels.reserve(std::size_t(width) * height);
        const bool direct = shot->bits_per_pixel == 32 && shot->byte_order == LSBFirst;
        for (int row = 0; row < height; ++row) {
            const auto* words = reinterpret_cast<const std::uint32_t*>(
                shot->data + std::ptrdiff_t(row) * shot->bytes_per_line);
            for (int column = 0; column < width; ++column) {
                const unsigned long pixel = direct ? words[column] : XGetPixel(shot, column, row);
                image.pixels.push_back(
                    {int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff)});
            }
        }
        XDestroyImage(shot);
        return image;
    }

    // The first pixel of `colour` in a strip of the window, scanning rows from the top.
    std::optional<std::pair<int, int>> find(Window window, int width, int height, Rgb colour)
    {
        return grab(window, 0, 0, width, height).find(colour);
    }

    void key(KeySym symbol, bool press)
    {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, symbol), press ? True : False, 0);
        XFlush(display_);
    }

    void tap(KeySym symbol)
    {
        key(symbol, true);
        key(symbol, false);
    }

    // Types printable ASCII, with Shift for the characters that need it (capitals, '_', '~').
    void type(const std::string& text)
    {
        for (const char c : text) {
            const KeySym symbol = c == ' ' ? XK_space : KeySym(c);
            const KeyCode code = XKeysymToKeycode(display_, symbol);
            const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != symbol;
            if (shifted) {
                key(XK_Shift_L, true);
            }
            tap(symbol);
            if (shifted) {
                key(XK_Shift_L, false);
            }
            sleepMs(5);
        }
    }

    // A plain window over `window`, so that none of it is visible.
    Window cover(Window window)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        const Window covering = XCreateSimpleWindow(display_, DefaultRootWindow(display_),
            attributes.x - 20, attributes.y - 20, unsigned(attributes.width + 40),
            unsigned(attributes.height + 40), 0, 0, 0);
        XSetWindowAttributes override{};
        override.override_redirect = True;
        XChangeWindowAttributes(display_, covering, CWOverrideRedirect, &override);
        XMapRaised(display_, covering);
        XFlush(display_);
        return covering;
    }

    void destroy(Window window)
    {
        XDestroyWindow(display_, window);
        XFlush(display_);
    }

    void size(Window window, int& width, int& height)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        width = attributes.width;
        height = attributes.height;
    }

private:
    ::Display* display_;
};

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
}

// Writes an image as a binary PPM file.
void savePpm(const XDisplay::Image& image, const std::string& path)
{
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << image.width << ' ' << image.height << "\n255\n";
    for (const Rgb& pixel : image.pixels) {
        const char bytes[] = {char(pixel.r), char(pixel.g), char(pixel.b)};
        file.write(bytes, sizeof bytes);
    }
}

[[noreturn]] void fail(pid_t child, const char* what)
{
    std::fprintf(stderr, "app-probe: %s\n", what);
    kill(child, SIGKILL);
    std::exit(1);
}

// Fails with the window as it looked then, kept for a look afterwards.
[[noreturn]] void failShowing(pid_t child, const char* what, const XDisplay::Image& window)
{
    const std::string path = (std::filesystem::temp_directory_path() /
        ("app-probe-" + std::to_string(getpid()) + ".ppm"))
                                 .string();
    savePpm(window, path);
    std::fprintf(stderr, "app-probe: the window then: %s\n", path.c_str());
    fail(child, what);
}

} // namespace

int main(int argc, char** argv)
{
    int keys = 40;
    int idleSeconds = 10;
    int tabs = 10;
    std::vector<std::string> runs;
    int floodTabs = 0;
    std::string flood;
    int first = 1;
    for (; first < argc && std::strcmp(argv[first], "--") != 0; first += 2) {
        if (first + 1 >= argc) {
            break;
        }
        const std::string option = argv[first];
        if (option == "--keys") {
            keys = std::atoi(argv[first + 1]);
        } else if (option == "--idle") {
            idleSeconds = std::atoi(argv[first + 1]);
        } else if (option == "--tabs") {
            tabs = std::atoi(argv[first + 1]);
        } else if (option == "--flood-tabs") {
            floodTabs = std::atoi(argv[first + 1]);
        } else if (option == "--flood") {
            flood = argv[first + 1];
        } else if (option == "--run") {
            runs.emplace_back(argv[first + 1]);
        }
    }
    if (first >= argc - 1) {
        std::fprintf(stderr, "usage: app-probe [options] -- PROGRAM [ARGS...]\n");
        return 2;
    }

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    XDisplay display;
    const Clock::time_point launched = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first + 1], argv + first + 1);
        _exit(127);
    }

    std::optional<Window> window;
    while (!(window = display.windowOf(child))) {
        if (msSince(launched) > 20000) {
            fail(child, "no window appeared");
        }
        sleepMs(1);
    }
    int width = 0;
    int height = 0;
    display.size(*window, width, height);
    // The prompt is in the top left corner; a narrow strip keeps each look cheap.
    const int stripWidth = std::min(width, 120);
    std::optional<std::pair<int, int>> prompt;
    while (!(prompt = display.find(*window, stripWidth, std::min(height, 200), kPromptMarker))) {
        if (msSince(launched) > 20000) {
            fail(child, "no prompt appeared");
        }
        sleepMs(1);
    }
    std::printf("startup_ms %.1f\n", msSince(launched));
    std::fflush(stdout);
    sleepMs(500);

    auto newTab = [&] {
        display.key(XK_Control_L, true);
        display.key(XK_Shift_L, true);
        display.tap(XK_T);
        display.key(XK_Shift_L, false);
        display.key(XK_Control_L, false);
    };
    if (floodTabs > 0) {
        for (int i = 0; i < floodTabs; ++i) {
            display.type(flood);
            display.tap(XK_Return);
            sleepMs(200);
            newTab();
            sleepMs(300);
        }
        // The idle tab's prompt, below the tab bar that several tabs bring.
        const Clock::time_point opened = Clock::now();
        while (
            !(prompt = display.find(*window, stripWidth, std::min(height, 200), kPromptMarker))) {
            if (msSince(opened) > 20000) {
                fail(child, "the idle tab's prompt never appeared");
            }
            sleepMs(10);
        }
        sleepMs(1000);
        idleSeconds = 0;
        runs.clear();
        tabs = 0;
    }

    // The cursor follows the prompt: watch the line it is on.
    const int lineTop = std::max(0, prompt->second - 4);
    const int lineHeight = std::min(40, height - lineTop);
    auto line = [&] { return display.grab(*window, 0, lineTop, std::min(width, 600), lineHeight); };
    std::vector<double> latencies;
    for (int i = 0; i < keys; ++i) {
        const XDisplay::Image before = line();
        const KeySym symbol = i % 2 == 0 ? XK_x : XK_BackSpace;
        const Clock::time_point pressed = Clock::now();
        display.key(symbol, true);
        while (line() == before) {
            if (msSince(pressed) > 2000) {
                fail(child, "a key's echo never appeared");
            }
        }
        latencies.push_back(msSince(pressed));
        if (std::getenv("APP_PROBE_VERBOSE") != nullptr) {
            std::fprintf(stderr, "key %d: %.2f ms\n", i, latencies.back());
        }
        display.key(symbol, false);
        sleepMs(30);
    }
    if (!latencies.empty()) {
        std::printf("key_ms_median %.2f\nkey_ms_p95 %.2f\n", percentile(latencies, 0.5),
            percentile(latencies, 0.95));
    }

    auto idleCpu = [&] {
        const double before = cpuSeconds(child);
        sleepMs(idleSeconds * 1000);
        return (cpuSeconds(child) - before) * 1000.0 / idleSeconds;
    };
    if (idleSeconds > 0) {
        sleepMs(1000);
        std::printf("idle_cpu_ms_per_s_visible %.2f\n", idleCpu());
        const Window covering = display.cover(*window);
        sleepMs(300);
        std::printf("idle_cpu_ms_per_s_covered %.2f\n", idleCpu());
        display.destroy(covering);
        sleepMs(300);
    }

    for (std::size_t i = 0; i < runs.size(); ++i) {
        const int fullHeight = height;
        display.type(runs[i]);
        const double cpuBefore = cpuSeconds(child);
        const Clock::time_point entered = Clock::now();
        display.tap(XK_Return);
        // The command clears the screen first, so an old marker goes before the new one comes.
        bool cleared = false;
        while (true) {
            const XDisplay::Image strip = display.grab(*window, 0, 0, 60, fullHeight);
            const bool marked = strip.find(kRunMarker).has_value();
            if (!marked) {
                cleared = true;
            } else if (cleared) {
                break;
            }
            if (strip.find(kRunFailedMarker)) {
                failShowing(child, "a run's command failed in the shell",
                    display.grab(*window, 0, 0, width, height));
            }
            if (msSince(entered) > 300000) {
                failShowing(child,
                    cleared ? "a run's end marker never appeared"
                            : "a run never started: its old end marker stayed",
                    display.grab(*window, 0, 0, width, height));
            }
            sleepMs(2);
        }
        std::printf("run_ms %zu %.1f\nrun_cpu_s %zu %.3f\n", i, msSince(entered), i,
            cpuSeconds(child) - cpuBefore);
        std::fflush(stdout);
        sleepMs(300);
    }

    if (tabs > 0) {
        sleepMs(500);
        std::printf("rss_mb_1_tab %.1f\n", rssMegabytes(child));
    }
    if (tabs > 1) {
        for (int i = 1; i < tabs; ++i) {
            newTab();
            sleepMs(300);
        }
        sleepMs(2000);
        std::printf(
            "rss_mb_%d_tabs %.1f\nshells %d\n", tabs, rssMegabytes(child), childCount(child));
    }
    std::fflush(stdout);

    kill(child, SIGTERM);
    for (int i = 0; i < 100 && waitpid(child, nullptr, WNOHANG) == 0; ++i) {
        sleepMs(20);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 0;
}
