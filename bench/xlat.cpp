// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// Latency as a user meets it, from outside the program: starts a program on an X display,
// sends real input through the XTest extension and times, by polling the program window's
// pixels on the screen about every millisecond, until they changed.
//
//   xlat SCRIPT -- PROGRAM [ARGS...]
//
// Prints one line per measurement:
//   startup <map ms> <painted ms> <changes>   exec to the first window mapped, and to the last
//                                             change of its pixels, and of any window mapped
//                                             after it, before they stayed still (settled;
//                                             a change no wider than 4 pixels, a text cursor
//                                             blinking, does not count)
//   NAME <first ms> <last ms> <changes>       a timed input: from sending it to the first change
//                                             of the window's pixels, and to the last change
//                                             before they settled
//   NAME nochange                             nothing changed within the time-out
//   idle_pss_kb <kilobytes>                   once the start-up has settled: the proportional
//                                             set size (Pss, /proc/PID/smaps_rollup) summed
//                                             over the program and every process it started
//   idle_rss_kb <kilobytes>                   the same sum of resident sizes (Rss; counts
//                                             pages the processes share once per process)
//   idle_procs <count>                        how many processes that was
//   idle_unique_kb <kilobytes>                the resident pages of those processes, each
//                                             counted once however many of them map it (from
//                                             /proc/PID/pagemap; root only, else not printed)
//   peak_rss_kb <kilobytes>                   the program's peak resident size (at its end)
//
// SCRIPT lines (coordinates in the program's own pixels, 240 x 320 for the device screen; they
// are multiplied by the window's scale, its width / WIDTH, WIDTH being 240 unless set):
//   width W                 the window's width in unscaled pixels
//   settle MS               how long the pixels must stay still to count as settled (default 300)
//   region X Y W H          watch only this part of the window from now on ("region all": the
//                           whole window, the default); keeps a blinking text cursor out
//   press X Y [NAME]        button 1 down at (X, Y), timed when NAME is given, then settles
//   release X Y [NAME]      button 1 up
//   click X Y NAME          press (timed as NAME.down), release (timed as NAME)
//   tap X Y NAME            button 1 down and up at once, with no time between, timed as NAME
//   key KEYSYM [NAME]       key down (timed), key up, e.g. "key Right step", "key r find";
//                           modifiers before the key, held around it: "key Control_L+f"
//   move X Y                pointer motion only, then settles
//   wait MS                 sleeps
//   grab FILE               writes the window's pixels as a binary PPM
// The start-up counts as settled when the pixels stayed still for 300 ms, or for
// XLAT_STARTUP_SETTLE_MS when that is set; before the start the pointer is put in the screen's
// bottom-right corner. A watch whose pixels still change after 30 s ends there (an endless
// animation), with a note on stderr.
// Lines starting with '#' and empty lines are skipped. Every untimed input also waits until the
// pixels settle, so each timed input starts from a still screen. At the end the program gets
// SIGTERM (SIGKILL if it is still there after 10 s); then every process it started that is
// still running gets SIGTERM and, 2 s later, SIGKILL. xlat is a child subreaper, so helpers
// that detached from the program are found too.
//
// Built by bench/xrun and bench/readers (needs libx11-dev, libxext-dev, libxtst-dev).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

Display* dpy = nullptr;
Window root = 0;
Window target = 0;
int winX = 0, winY = 0, winW = 0, winH = 0;
int capX = 0, capY = 0, capW = 0, capH = 0; // the watched part, in screen pixels
int logicalWidth = 240;
int settleMs = 300;
int startupSettleMs = 300; // XLAT_STARTUP_SETTLE_MS
constexpr int kTimeoutMs = 5000;
constexpr int kGiveUpMs = 30000; // an endless animation: the last change so far counts
pid_t child = -1;

XImage* shot = nullptr;
XShmSegmentInfo shm{};
std::vector<char> previous;

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void SleepUntil(double ms)
{
    timespec t{};
    t.tv_sec = time_t(ms / 1e3);
    t.tv_nsec = long((ms - double(t.tv_sec) * 1e3) * 1e6);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

// Every process below this one (the program, its children, and helpers that detached from it,
// which come back to this process as their subreaper).
std::vector<pid_t> Descendants()
{
    std::map<pid_t, pid_t> parent;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* e = readdir(proc)) {
            const pid_t pid = std::atoi(e->d_name);
            if (pid <= 0)
                continue;
            std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
            std::string text;
            std::getline(stat, text);
            // pid (comm) state ppid ...: comm may hold spaces and parentheses.
            const size_t close = text.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream rest(text.substr(close + 1));
            std::string state;
            pid_t ppid = 0;
            if (rest >> state >> ppid)
                parent[pid] = ppid;
        }
        closedir(proc);
    }
    const pid_t self = getpid();
    std::vector<pid_t> found;
    for (const auto& [pid, ppid] : parent) {
        pid_t up = ppid;
        for (int depth = 0; depth < 64 && up > 1 && up != self; ++depth) {
            const auto it = parent.find(up);
            up = it == parent.end() ? 0 : it->second;
        }
        if (up == self)
            found.push_back(pid);
    }
    return found;
}

// Ends whatever the program left running and reaps it.
void EndDescendants()
{
    for (int signal : {SIGTERM, SIGKILL}) {
        std::vector<pid_t> left = Descendants();
        for (pid_t pid : left)
            kill(pid, signal);
        const double until = NowMs() + 2000;
        while (!left.empty() && NowMs() < until) {
            while (waitpid(-1, nullptr, WNOHANG) > 0) {
            }
            left = Descendants();
            if (!left.empty())
                SleepUntil(NowMs() + 10);
        }
        if (left.empty())
            return;
    }
}

[[noreturn]] void Die(const char* what)
{
    std::fprintf(stderr, "xlat: %s\n", what);
    if (child > 0)
        kill(child, SIGKILL);
    EndDescendants();
    std::exit(2);
}

// The kilobytes of one "Name:   N kB" line of /proc/PID/smaps_rollup, 0 when unreadable (the
// process may have ended in between).
long RollupKb(pid_t pid, const std::string& name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return std::atol(line.c_str() + name.size() + 1);
    return 0;
}

// Adds the page frames of pid's resident pages to `frames` (from /proc/PID/pagemap, for the
// mappings smaps shows resident). False when the frame numbers cannot be read (they read as 0
// without CAP_SYS_ADMIN).
bool AddResidentFrames(pid_t pid, std::unordered_set<uint64_t>& frames)
{
    const std::string dir = "/proc/" + std::to_string(pid);
    const int pagemap = open((dir + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
    if (pagemap < 0)
        return true; // ended in between
    const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
    std::ifstream smaps(dir + "/smaps");
    std::vector<uint64_t> entries(16384);
    uint64_t start = 0, end = 0;
    bool readable = true;
    for (std::string line; readable && std::getline(smaps, line);) {
        const size_t dash = line.find('-');
        const size_t space = line.find(' ');
        if (dash != std::string::npos && space != std::string::npos && dash < space &&
            line.find(':') > space) { // "start-end perms offset dev inode path"
            start = std::strtoull(line.c_str(), nullptr, 16);
            end = std::strtoull(line.c_str() + dash + 1, nullptr, 16);
            continue;
        }
        if (line.compare(0, 4, "Rss:") != 0 || std::atol(line.c_str() + 4) == 0)
            continue;
        for (uint64_t at = start / page; readable && at < end / page;) {
            const size_t count = size_t(std::min<uint64_t>(entries.size(), end / page - at));
            const ssize_t got =
                pread(pagemap, entries.data(), count * 8, off_t(at * 8)); // 8 bytes a page
            if (got <= 0)
                break;
            for (size_t i = 0; i < size_t(got) / 8; ++i) {
                if (!(entries[i] >> 63)) // not present
                    continue;
                const uint64_t frame = entries[i] & ((uint64_t(1) << 55) - 1);
                if (frame == 0)
                    readable = false;
                frames.insert(frame);
            }
            at += uint64_t(got) / 8;
        }
    }
    close(pagemap);
    return readable;
}

void ReportIdleMemory()
{
    long pss = 0, rss = 0;
    int procs = 0;
    std::unordered_set<uint64_t> frames;
    bool framesKnown = true;
    for (pid_t pid : Descendants()) {
        const long resident = RollupKb(pid, "Rss");
        if (resident == 0) // ended, or a zombie
            continue;
        pss += RollupKb(pid, "Pss");
        rss += resident;
        ++procs;
        framesKnown = framesKnown && AddResidentFrames(pid, frames);
    }
    std::printf("idle_pss_kb %ld\nidle_rss_kb %ld\nidle_procs %d\n", pss, rss, procs);
    if (framesKnown)
        std::printf("idle_unique_kb %llu\n",
                    (unsigned long long)(frames.size() * size_t(sysconf(_SC_PAGESIZE)) / 1024));
    std::fflush(stdout);
}

// The window's pixels as they are on the screen (the root window's area under it: no
// compositor, so that is what a user sees).
const char* Capture()
{
    if (!XShmGetImage(dpy, root, shot, capX, capY, AllPlanes))
        Die("XShmGetImage failed");
    return shot->data;
}

size_t ShotBytes()
{
    return size_t(shot->bytes_per_line) * size_t(shot->height);
}

// Watches the part (x, y, w, h) of the screen.
void PrepareScreenCapture(int x, int y, int w, int h)
{
    capX = x;
    capY = y;
    capW = w;
    capH = h;
    if (shot) {
        XShmDetach(dpy, &shm);
        XDestroyImage(shot);
        shmdt(shm.shmaddr);
    }
    const int screen = DefaultScreen(dpy);
    shot = XShmCreateImage(dpy, DefaultVisual(dpy, screen), unsigned(DefaultDepth(dpy, screen)),
                           ZPixmap, nullptr, &shm, unsigned(capW), unsigned(capH));
    if (!shot)
        Die("XShmCreateImage failed");
    shm.shmid = shmget(IPC_PRIVATE, ShotBytes(), IPC_CREAT | 0600);
    shm.shmaddr = shot->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    if (!XShmAttach(dpy, &shm))
        Die("XShmAttach failed");
    XSync(dpy, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);
    previous.assign(ShotBytes(), 0);
}

// Watches the part (x, y, w, h) of the window, in screen pixels relative to its origin.
void PrepareCapture(int x, int y, int w, int h)
{
    PrepareScreenCapture(winX + x, winY + y, w, h);
}

// During start-up: each further window the program maps on the root window (not
// override-redirect) widens the watched part to the box around it and the part watched so far,
// within the screen; a program may map a notice, a splash or a second top-level window before
// or beside its main window. True when the part was widened.
bool WidenToNewWindows()
{
    bool widened = false;
    while (XPending(dpy)) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type != MapNotify || e.xmap.override_redirect)
            continue;
        XWindowAttributes a;
        Window ignored;
        int x = 0, y = 0;
        if (!XGetWindowAttributes(dpy, e.xmap.window, &a) ||
            !XTranslateCoordinates(dpy, e.xmap.window, root, 0, 0, &x, &y, &ignored))
            continue; // gone again
        const int screenW = DisplayWidth(dpy, DefaultScreen(dpy));
        const int screenH = DisplayHeight(dpy, DefaultScreen(dpy));
        const int x0 = std::max(0, std::min(capX, x));
        const int y0 = std::max(0, std::min(capY, y));
        const int x1 = std::min(screenW, std::max(capX + capW, x + a.width));
        const int y1 = std::min(screenH, std::max(capY + capH, y + a.height));
        if (x0 == capX && y0 == capY && x1 == capX + capW && y1 == capY + capH)
            continue;
        PrepareScreenCapture(x0, y0, x1 - x0, y1 - y0);
        widened = true;
    }
    return widened;
}

struct Watch
{
    double first = -1; // ms after start of the first change
    double last = -1;  // of the last change before the pixels settled
    int changes = 0;
};

// The width in pixels of the box around the pixels that differ between two captures.
int ChangedWidth(const char* a, const char* b)
{
    int left = capW, right = -1;
    for (int y = 0; y < capH; ++y) {
        const size_t row = size_t(y) * size_t(shot->bytes_per_line);
        if (std::memcmp(a + row, b + row, size_t(capW) * 4) == 0)
            continue;
        for (int x = 0; x < capW; ++x)
            if (std::memcmp(a + row + size_t(x) * 4, b + row + size_t(x) * 4, 4) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    return right < left ? 0 : right - left + 1;
}

// Polls about every millisecond from `start` on, comparing each capture with the one before;
// ends when nothing changed for settleMs after a change, or when no change came within
// `firstWithinMs`. At start-up (`startup`) the pixels must stay still for startupSettleMs, a
// newly mapped window counts as a change, and a change no wider than 4 pixels (a text cursor
// blinking) does not.
Watch PollChanges(double start, int firstWithinMs = kTimeoutMs, bool startup = false)
{
    Watch w;
    const int still = startup ? startupSettleMs : settleMs;
    std::memcpy(previous.data(), Capture(), previous.size());
    double tick = NowMs();
    for (;;) {
        const double now = NowMs();
        bool widened = startup && WidenToNewWindows();
        const char* pixels = Capture();
        if (widened || std::memcmp(pixels, previous.data(), previous.size()) != 0) {
            const bool counts = widened || !startup || ChangedWidth(pixels, previous.data()) > 4;
            std::memcpy(previous.data(), pixels, previous.size());
            if (counts) {
                if (w.first < 0)
                    w.first = now - start;
                w.last = now - start;
                ++w.changes;
            }
        }
        const double since = w.last < 0 ? now - start : now - start - w.last;
        if ((w.last >= 0 && since >= still) || (w.last < 0 && since >= firstWithinMs))
            return w;
        if (now - start > kGiveUpMs) {
            std::fprintf(stderr, "xlat: the pixels still change after %d ms\n", kGiveUpMs);
            return w;
        }
        tick += 1.0;
        if (tick < NowMs())
            tick = NowMs();
        SleepUntil(tick);
    }
}

// Waits until the pixels stay still for settleMs.
void Settle()
{
    PollChanges(NowMs(), settleMs);
}

void Report(const std::string& name, const Watch& w)
{
    if (w.changes == 0)
        std::printf("%s nochange\n", name.c_str());
    else
        std::printf("%s %.2f %.2f %d\n", name.c_str(), w.first, w.last, w.changes);
    std::fflush(stdout);
}

// The first window mapped on the root window that a user sees (not override-redirect).
void WaitForWindow(double start)
{
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type != MapNotify || e.xmap.override_redirect)
                continue;
            const double mapped = NowMs() - start;
            target = e.xmap.window;
            XWindowAttributes a;
            XGetWindowAttributes(dpy, target, &a);
            Window ignored;
            XTranslateCoordinates(dpy, target, root, 0, 0, &winX, &winY, &ignored);
            winW = a.width;
            winH = a.height;
            PrepareCapture(0, 0, winW, winH);
            // Painted: the last change before the pixels of the window, and of any window
            // mapped after it, stayed still. The capture just after the map is the first
            // reference.
            const Watch w = PollChanges(start, kTimeoutMs, true);
            std::printf("startup %.2f %.2f %d\n", mapped, w.last < 0 ? mapped : w.last, w.changes);
            std::fflush(stdout);
            ReportIdleMemory();
            PrepareCapture(0, 0, winW, winH);
            return;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            child = -1;
            Die("the program ended before it mapped a window");
        }
        if (NowMs() - start > 20000)
            Die("no window within 20 s");
        SleepUntil(NowMs() + 0.5);
    }
}

void Pointer(int x, int y)
{
    const int scale = winW / logicalWidth;
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), winX + x * scale + scale / 2,
                         winY + y * scale + scale / 2, CurrentTime);
}

void Timed(const std::string& name, void (*send)(const void*), const void* arg)
{
    XSync(dpy, False);
    const double start = NowMs();
    send(arg);
    XFlush(dpy);
    // An untimed input may change nothing: then it only has to settle.
    const Watch w = PollChanges(start, name.empty() ? settleMs : kTimeoutMs);
    if (!name.empty())
        Report(name, w);
}

void Button(bool down)
{
    XTestFakeButtonEvent(dpy, 1, down ? True : False, CurrentTime);
}

void Run(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string command;
        if (!(in >> command) || command[0] == '#')
            continue;
        if (command == "width") {
            in >> logicalWidth;
        } else if (command == "settle") {
            in >> settleMs;
        } else if (command == "region") {
            std::string first;
            in >> first;
            if (first == "all") {
                PrepareCapture(0, 0, winW, winH);
            } else {
                const int scale = winW / logicalWidth;
                int y = 0, w = 0, h = 0;
                in >> y >> w >> h;
                const int x = std::atoi(first.c_str());
                if (w <= 0 || h <= 0 || x < 0 || y < 0 || (x + w) * scale > winW ||
                    (y + h) * scale > winH)
                    Die(("region outside the window: " + line).c_str());
                PrepareCapture(x * scale, y * scale, w * scale, h * scale);
            }
        } else if (command == "wait") {
            int ms = 0;
            in >> ms;
            SleepUntil(NowMs() + ms);
        } else if (command == "move") {
            int x = 0, y = 0;
            in >> x >> y;
            Pointer(x, y);
            XSync(dpy, False);
            Settle();
        } else if (command == "press" || command == "release" || command == "click" ||
                   command == "tap") {
            int x = 0, y = 0;
            std::string name;
            in >> x >> y >> name;
            Pointer(x, y);
            XSync(dpy, False);
            Settle();
            if (command == "tap")
                Timed(
                    name,
                    [](const void*) {
                        Button(true);
                        Button(false);
                    },
                    nullptr);
            if (command == "press" || command == "click")
                Timed(
                    command == "click" ? name + ".down" : name, [](const void*) { Button(true); },
                    nullptr);
            if (command == "release" || command == "click")
                Timed(
                    name, [](const void*) { Button(false); }, nullptr);
        } else if (command == "key") {
            std::string chord, name;
            in >> chord >> name;
            // Modifiers first, the key last: "Control_L+f".
            std::vector<KeyCode> codes;
            for (std::size_t from = 0; from <= chord.size();) {
                const std::size_t plus = std::min(chord.find('+', from), chord.size());
                const std::string sym = chord.substr(from, plus - from);
                const KeySym keysym = XStringToKeysym(sym.c_str());
                const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(dpy, keysym);
                if (code == 0)
                    Die(("unknown key " + sym).c_str());
                codes.push_back(code);
                from = plus + 1;
            }
            Timed(
                name,
                [](const void* c) {
                    const auto& keys = *static_cast<const std::vector<KeyCode>*>(c);
                    for (KeyCode code : keys)
                        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
                    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
                        XTestFakeKeyEvent(dpy, *it, False, CurrentTime);
                },
                &codes);
        } else if (command == "grab") {
            std::string path;
            in >> path;
            const char* pixels = Capture();
            std::FILE* f = std::fopen(path.c_str(), "wb");
            if (!f)
                Die("cannot write the picture");
            std::fprintf(f, "P6\n%d %d\n255\n", capW, capH);
            for (int y = 0; y < capH; ++y)
                for (int x = 0; x < capW; ++x) {
                    const auto* p = reinterpret_cast<const unsigned char*>(
                        pixels + y * shot->bytes_per_line + x * 4);
                    const unsigned char rgb[3] = {p[2], p[1], p[0]};
                    std::fwrite(rgb, 1, 3, f);
                }
            std::fclose(f);
        } else {
            Die(("unknown script line: " + line).c_str());
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    int dash = 1;
    while (dash < argc && std::strcmp(argv[dash], "--") != 0)
        ++dash;
    if (argc < 4 || dash != 2 || dash + 1 >= argc) {
        std::fprintf(stderr, "usage: xlat SCRIPT -- PROGRAM [ARGS...]\n");
        return 2;
    }
    std::vector<std::string> lines;
    {
        std::ifstream script(argv[1]);
        if (!script)
            Die("cannot read the script");
        for (std::string l; std::getline(script, l);)
            lines.push_back(l);
    }
    // The server may still be starting (bench/xrun starts it just before).
    for (int i = 0; i < 100 && !(dpy = XOpenDisplay(nullptr)); ++i)
        SleepUntil(NowMs() + 100);
    if (!dpy)
        Die("cannot open the display");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor) || !XShmQueryExtension(dpy))
        Die("the display lacks XTEST or MIT-SHM");
    if (const char* ms = std::getenv("XLAT_STARTUP_SETTLE_MS"))
        startupSettleMs = std::max(1, std::atoi(ms));
    root = DefaultRootWindow(dpy);
    if (DefaultDepth(dpy, DefaultScreen(dpy)) != 24)
        Die("the display must have depth 24");
    // A window the program maps may be gone before it is looked at.
    XSetErrorHandler([](Display*, XErrorEvent* e) {
        if (e->error_code != BadWindow && e->error_code != BadMatch)
            std::fprintf(stderr, "xlat: X error %d\n", int(e->error_code));
        return 0;
    });
    XSelectInput(dpy, root, SubstructureNotifyMask);
    // The pointer in the screen's bottom-right corner, away from where windows appear: a
    // tooltip or a hover drawn at start-up would count as painting.
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), DisplayWidth(dpy, DefaultScreen(dpy)) - 1,
                         DisplayHeight(dpy, DefaultScreen(dpy)) - 1, CurrentTime);
    XSync(dpy, False);

    // Helpers that detach from the program become this process's children, to be counted and
    // ended with it.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const double start = NowMs();
    child = fork();
    if (child == 0) {
        execvp(argv[dash + 1], argv + dash + 1);
        std::_Exit(127);
    }
    if (child < 0)
        Die("fork failed");
    WaitForWindow(start);
    Run(lines);

    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    pid_t ended = 0;
    for (const double until = NowMs() + 10000; ended == 0;) {
        ended = wait4(child, &status, WNOHANG, &usage);
        if (ended == 0 && NowMs() > until) {
            kill(child, SIGKILL);
            ended = wait4(child, &status, 0, &usage);
        } else if (ended == 0) {
            SleepUntil(NowMs() + 5);
        }
    }
    if (ended == child)
        std::printf("peak_rss_kb %ld\n", usage.ru_maxrss);
    child = -1;
    EndDescendants();
    XCloseDisplay(dpy);
    return 0;
}
