/* Waits until a top-level window with a given title is mapped and prints its
 * id. With a command, it starts that command itself once it is listening, so
 * no map is missed and the start-up time is measured from just before the
 * program starts, on the monotonic clock.
 *
 * Usage: x11-wait-mapped NAME TIMEOUT_MS
 *          prints WINDOW_ID
 *        x11-wait-mapped NAME TIMEOUT_MS -- COMMAND [ARG...]
 *          prints "WINDOW_ID PID NANOSECONDS_TO_MAP", then waits for COMMAND
 *          and exits with its status (128 + signal if it was killed)
 *
 * The command's standard output goes to standard error, so that standard
 * output carries only the result line.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static volatile pid_t child = 0;
static Atom netWmName, netWmPid, utf8String;

static long long nowNs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void forwardSignal(int sig)
{
    if (child > 0)
        kill(child, sig);
}

/* X errors here are windows that vanished between an event and our query;
 * they are expected and harmless. */
static int ignoreXError(Display *dpy, XErrorEvent *err)
{
    (void)dpy;
    (void)err;
    return 0;
}

/* A window property of the given type, or NULL; the caller frees it with
 * XFree. */
static unsigned char *readProperty(Display *dpy, Window win, Atom property, Atom type, long length, int *format,
                                   unsigned long *count)
{
    Atom actualType;
    unsigned long after;
    unsigned char *data = NULL;
    if (XGetWindowProperty(dpy, win, property, 0, length, False, type, &actualType, format, count, &after,
                           &data) != Success)
        return NULL;
    return data;
}

static int titleIs(Display *dpy, Window win, Atom property, Atom type, const char *name)
{
    int format;
    unsigned long count;
    unsigned char *data = readProperty(dpy, win, property, type, 1024, &format, &count);
    int match = 0;
    if (data) {
        match = format == 8 && count == strlen(name) && memcmp(data, name, count) == 0;
        XFree(data);
    }
    return match;
}

/* A window of some other program may carry the same title; when we started
 * the program ourselves, only its own windows count. */
static int ownedByChild(Display *dpy, Window win)
{
    if (child <= 0)
        return 1;
    int format;
    unsigned long count;
    unsigned char *data = readProperty(dpy, win, netWmPid, XA_CARDINAL, 1, &format, &count);
    int owned = 1;
    if (data) {
        if (format == 32 && count == 1)
            owned = (pid_t)*(unsigned long *)data == child;
        XFree(data);
    }
    return owned;
}

static int isWanted(Display *dpy, Window win, const char *name)
{
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy, win, &attrs))
        return 0;
    if (attrs.override_redirect || attrs.map_state != IsViewable)
        return 0;
    int named = titleIs(dpy, win, netWmName, utf8String, name) ||
                titleIs(dpy, win, XA_WM_NAME, AnyPropertyType, name);
    return named && ownedByChild(dpy, win);
}

/* The window itself, or under a window manager the client window that its
 * frame holds, a level or two down. */
static Window wantedIn(Display *dpy, Window win, const char *name, int depth)
{
    if (isWanted(dpy, win, name))
        return win;
    Window rootRet, parent, *children = NULL, found = None;
    unsigned count = 0;
    if (depth == 0 || !XQueryTree(dpy, win, &rootRet, &parent, &children, &count))
        return None;
    for (unsigned i = 0; i < count && found == None; ++i)
        found = wantedIn(dpy, children[i], name, depth - 1);
    if (children)
        XFree(children);
    return found;
}

/* Existing windows are watched for title changes, and checked after the
 * watch is in place so that a change in between is not lost. */
static Window scanExisting(Display *dpy, const char *name)
{
    Window rootRet, parent, *children = NULL, found = None;
    unsigned count = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &rootRet, &parent, &children, &count))
        return None;
    for (unsigned i = 0; i < count && found == None; ++i) {
        XSelectInput(dpy, children[i], PropertyChangeMask);
        found = wantedIn(dpy, children[i], name, 2);
    }
    if (children)
        XFree(children);
    return found;
}

static Window handleEvent(Display *dpy, const XEvent *ev, const char *name)
{
    switch (ev->type) {
    case CreateNotify:
        if (ev->xcreatewindow.parent == DefaultRootWindow(dpy))
            XSelectInput(dpy, ev->xcreatewindow.window, PropertyChangeMask);
        return None;
    case MapNotify:
        return wantedIn(dpy, ev->xmap.window, name, 2);
    case PropertyNotify:
        if (ev->xproperty.atom != XA_WM_NAME && ev->xproperty.atom != netWmName)
            return None;
        return isWanted(dpy, ev->xproperty.window, name) ? ev->xproperty.window : None;
    default:
        return None;
    }
}

static pid_t startCommand(char **argv)
{
    pid_t pid = fork();
    if (pid == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[0], argv);
        fprintf(stderr, "x11-wait-mapped: cannot start %s: %s\n", argv[0], strerror(errno));
        _exit(127);
    }
    return pid;
}

static int exitCodeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

static int waitForChild(void)
{
    int status;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return 1;
    return exitCodeOf(status);
}

static void killChild(void)
{
    kill(child, SIGKILL);
    waitForChild();
}

int main(int argc, char **argv)
{
    int withCommand = argc >= 5 && strcmp(argv[3], "--") == 0;
    if (argc != 3 && !withCommand) {
        fprintf(stderr, "usage: %s NAME TIMEOUT_MS [-- COMMAND [ARG...]]\n", argv[0]);
        return 2;
    }
    const char *name = argv[1];
    long long deadline = nowNs() + atoll(argv[2]) * 1000000LL;

    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "%s: cannot open display\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(ignoreXError);
    netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
    netWmPid = XInternAtom(dpy, "_NET_WM_PID", False);
    utf8String = XInternAtom(dpy, "UTF8_STRING", False);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    long long started = 0;
    Window found = None;
    if (withCommand) {
        struct sigaction forward = {0};
        forward.sa_handler = forwardSignal;
        sigaction(SIGTERM, &forward, NULL);
        sigaction(SIGINT, &forward, NULL);
        sigaction(SIGHUP, &forward, NULL);
        started = nowNs();
        child = startCommand(argv + 4);
    }
    found = scanExisting(dpy, name);

    while (found == None) {
        while (found == None && XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            found = handleEvent(dpy, &ev, name);
        }
        if (found != None)
            break;
        int status;
        if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "%s: %s ended with status %d before its window mapped\n", argv[0],
                    argv[4], exitCodeOf(status));
            return 1;
        }
        long long left = deadline - nowNs();
        if (left <= 0) {
            fprintf(stderr, "%s: no window \"%s\" mapped in %s ms\n", argv[0], name, argv[2]);
            if (child > 0)
                killChild();
            return 1;
        }
        /* Short slices, so that a command that dies early is noticed. */
        struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&pfd, 1, left < 10000000LL ? (int)(left / 1000000LL) + 1 : 10);
    }
    long long mapped = nowNs();
    XCloseDisplay(dpy);

    if (!withCommand) {
        printf("0x%lx\n", found);
        return 0;
    }
    printf("0x%lx %d %lld\n", found, (int)child, mapped - started);
    fflush(stdout);
    return waitForChild();
}
