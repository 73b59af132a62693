# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X server and session bus, the built program in it, real input and screenshots.

Input goes through xdotool as real X events; results are read the way a screen reader reads
them, over AT-SPI. Waits poll for an effect up to a generous deadline: they never assert
how fast anything happens.
"""

import contextlib
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from . import screen as shared  # noqa: E402 (after Atspi's version is chosen)
from .runner import DEADLINE, Failure, check, stop, verdict, wait_for  # noqa: E402,F401 (used by the scenarios)


class Desktop:
    """Xvfb with a black root (an unpainted window reads as one colour) and a D-Bus session."""

    def __init__(self, shots, locale="C.UTF-8", screen=(1024, 768)):
        self.shots = shots
        os.makedirs(shots, exist_ok=True)
        self.runtime = tempfile.mkdtemp(prefix="e2e-runtime-")
        self.xvfb, display = shared.start_xvfb(black_root=True, size=screen)
        self.env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=self.runtime,
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL=locale,
                        LANG=locale, LANGUAGE="")
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        self.dbus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                     stdout=subprocess.PIPE, text=True, env=self.env)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.dbus.stdout.readline().strip()
        # This process is the screen reader: it talks to the same buses.
        os.environ["DISPLAY"] = self.env["DISPLAY"]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["XDG_RUNTIME_DIR"] = self.runtime
        self.program = None

    def close(self):
        stop(self.program, self.dbus, self.xvfb)
        shutil.rmtree(self.runtime, ignore_errors=True)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, text=True,
                              capture_output=True).stdout.strip()

    def start(self, executable, locale=None, prefix=(), args=(), env=None):
        """Starts the program with `args`, in `locale` when given, with `env` added to its
        environment and behind `prefix` (a command that execs it, such as taskset), and waits
        for its painted window."""
        env = dict(self.env, **(env or {}))
        if locale:
            env.update(LC_ALL=locale, LANG=locale)
        self.program = subprocess.Popen([*prefix, executable, *args], env=env)
        window = wait_for("the window", lambda: self._window_of(self.program.pid))
        self.window = window
        # What a shell matches to a desktop entry: WM_CLASS's class (its second string).
        self.app_id = self.xprop(window, "WM_CLASS").split(", ")[-1].strip('"')
        geometry = dict(line.split("=") for line in
                        self.xdotool("getwindowgeometry", "--shell", window).splitlines())
        self.origin = (int(geometry["X"]), int(geometry["Y"]))
        self.size = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
        # Without a window manager nothing has the input focus until it is given.
        self.xdotool("windowfocus", "--sync", window)
        # The poll's screenshots are scratch: they go to this test's own folder, not the shared one.
        wait_for("the window to paint",
                 lambda: len(set(self.pixels(self.screenshot("painting", folder=self.runtime)).values())) > 1)
        return window

    def _window_of(self, pid):
        try:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^Form1$"],
                                   env=self.env, text=True, capture_output=True).stdout.split()
        except OSError:
            return None
        return found[0] if found else None

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", window)

    def xprop(self, window, name):
        return subprocess.run(["xprop", "-id", str(window), name], env=self.env, check=True, text=True,
                              capture_output=True).stdout.split("=", 1)[-1].strip()

    def error_box(self, box, title):
        """The box's title, the window it belongs to, and a frame offering only closing."""
        check(self.xprop(box, "WM_NAME") == '"%s"' % title, "the box is titled %s" % self.xprop(box, "WM_NAME"))
        parent = self.xprop(box, "WM_TRANSIENT_FOR").split()[-1]
        check(int(parent, 16) == int(self.window), "the box belongs to %s, not the window" % parent)
        # Motif hints, as window managers read them: functions 1 all, 2 resize, 8 minimise, 16 maximise.
        hints = [int(v, 0) for v in self.xprop(box, "_MOTIF_WM_HINTS").split(",")]
        flags, functions = hints[0], hints[1]
        check(flags & 1 and not functions & (1 | 8 | 16), "the box can be minimised or maximised: %s" % hints)

    def windows_named(self, name):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], env=self.env,
                              text=True, capture_output=True).stdout.split()

    def click(self, x, y):
        """A real left click at client-area pixel (x, y)."""
        target = (self.origin[0] + x, self.origin[1] + y)
        # --sync waits for the pointer to move: where it already is, until xdotool gives up.
        where = dict(item.split(":") for item in self.xdotool("getmouselocation").split()[:2])
        if (int(where["x"]), int(where["y"])) != target:
            self.xdotool("mousemove", "--sync", *map(str, target))
        self.xdotool("click", "1")

    def click_on(self, node):
        """A real left click at the middle of a control, where the screen reader finds it."""
        x, y, w, h = Reader.box(node, self)
        self.click(x + w // 2, y + h // 2)

    def retype(self, node, text):
        """Clicks into a text box and types `text` over whatever it held, with real keys."""
        self.click_on(node)
        self.key("ctrl+a")
        self.type(text)
        wait_for("%r in %s" % (text, node.get_name()), lambda: Atspi.Text.get_text(node, 0, -1) == text)

    def type(self, text):
        self.xdotool("type", "--delay", "40", "--", text)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def screenshot(self, name, window=None, folder=None):
        path = os.path.join(folder or self.shots, name + ".png")
        subprocess.run(["import", "-window", window or self.window, path], env=self.env, check=True)
        return path

    pixels = staticmethod(shared.pixels)

    def close_window(self):
        """Closes the window as its frame's close button does: WM_DELETE_WINDOW."""
        close_by_frame(self.env["DISPLAY"], int(self.window))

    def ends_when_closed(self, executable):
        """Starts the program again and closes its window by the frame: status 0."""
        self.start(executable)
        self.close_window()
        status = self.ended()
        check(status == 0, "exit status %d after closing the window" % status)

    def ended(self):
        try:
            return self.program.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _KeyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("x_root", ctypes.c_int), ("y_root", ctypes.c_int), ("state", ctypes.c_uint),
                ("keycode", ctypes.c_uint), ("same_screen", ctypes.c_int)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("key", _KeyEvent), ("pad", ctypes.c_long * 24)]


def _xlib():
    """libX11 with the prototypes these helpers call."""
    x11 = ctypes.CDLL("libX11.so.6")
    ulong_p = ctypes.POINTER(ctypes.c_ulong)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_Event)]
    x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                       ctypes.c_long, ctypes.c_int, ctypes.c_ulong, ulong_p,
                                       ctypes.POINTER(ctypes.c_int), ulong_p, ulong_p,
                                       ctypes.POINTER(ctypes.c_void_p)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XAutoRepeatOn.argtypes = [ctypes.c_void_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


@contextlib.contextmanager
def _display(display_name):
    x11 = _xlib()
    display = x11.XOpenDisplay(display_name.encode())
    check(display, "cannot open " + display_name)
    try:
        yield x11, display
    finally:
        x11.XCloseDisplay(display)


def close_by_frame(display_name, window):
    """Sends the window manager's close request, which no xdotool command sends."""
    with _display(display_name) as (x11, display):
        event = _Event()
        event.client.type = 33  # ClientMessage
        event.client.window = window
        event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.client.data[1] = 0  # CurrentTime
        x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        x11.XFlush(display)


class KeyPresses:
    """The presses of one key (an X key name, "Escape") that reach a window, counted as X
    delivers them to it: beside the program that owns the window, another client may take its
    key events too. The server's auto-repeat is switched on, so that a key held down repeats
    as on a desktop; a repeat is a press like any other here."""

    def __init__(self, display_name, window, key):
        self._context = _display(display_name)
        self._x11, self._display = self._context.__enter__()
        self._x11.XAutoRepeatOn(self._display)
        self._keycode = self._x11.XKeysymToKeycode(self._display, self._x11.XStringToKeysym(key.encode()))
        self._x11.XSelectInput(self._display, window, 1)  # KeyPressMask
        # Listening before the caller presses anything.
        self._x11.XSync(self._display, 0)

    def take(self):
        """The presses that have come since the last time."""
        event = _Event()
        taken = 0
        while self._x11.XPending(self._display):
            self._x11.XNextEvent(self._display, ctypes.byref(event))
            taken += event.key.type == 2 and event.key.keycode == self._keycode  # KeyPress
        return taken

    def close(self):
        self._context.__exit__(None, None, None)


def window_icon(display_name, window):
    """The window's _NET_WM_ICON as [(width, height, [0xAARRGGBB, ...]), ...]."""
    with _display(display_name) as (x11, display):
        kind, size, count, after, data = (ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(),
                                          ctypes.c_void_p())
        x11.XGetWindowProperty(display, window, x11.XInternAtom(display, b"_NET_WM_ICON", 0), 0, 1 << 20, 0, 0,
                               ctypes.byref(kind), ctypes.byref(size), ctypes.byref(count), ctypes.byref(after),
                               ctypes.byref(data))
        # Format 32 comes as C longs, sign-extended on 64-bit machines.
        values = [v & 0xFFFFFFFF for v in ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:count.value]] if data else []
        if data:
            x11.XFree(data)
    images = []
    while len(values) >= 2:
        width, height = values[0], values[1]
        images.append((width, height, values[2:2 + width * height]))
        values = values[2 + width * height:]
    return images


class Reader:
    """What a screen reader finds of the program over AT-SPI."""

    def __init__(self, name, pid=None):
        """The program called `name`; with `pid`, that process of it, not one that has just
        ended and may still be listed."""
        self.name = name
        self.pid = pid
        self.app = wait_for("the program on the accessibility bus", self._find_app)

    def _find_app(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app and app.get_name() == self.name and self.pid in (None, app.get_process_id()):
                return app
        return None

    def find(self, predicate):
        def walk(node):
            if node is None:
                return None
            if predicate(node):
                return node
            for i in range(node.get_child_count()):
                found = walk(node.get_child_at_index(i))
                if found:
                    return found
            return None
        return walk(self.app)

    def named(self, role, name):
        node = self.find(lambda n: n.get_role_name() == role and n.get_name() == name)
        check(node, "no %s named %r" % (role, name))
        return node

    def spoken(self, name):
        """The control a screen reader calls `name`: a button by its caption, a text box by
        its label, a picture by its name, a result label by its description."""
        node = self.find(lambda n: (n.get_role_name() in ("push button", "text", "image") and n.get_name() == name)
                         or (n.get_role_name() == "label" and n.get_description() == name))
        check(node, "nothing a screen reader calls %r" % name)
        return node

    def focused(self):
        """What a screen reader says has the keyboard focus: its name, or None."""
        node = self.find(lambda n: n.get_role_name() in ("push button", "text")
                         and n.get_state_set().contains(Atspi.StateType.FOCUSED))
        return node.get_name() if node else None

    @staticmethod
    def box(node, desktop=None):
        """A control's extents as AT-SPI gives them, in the window's client-area pixels."""
        r = node.get_extents(Atspi.CoordType.WINDOW)
        return r.x, r.y, r.width, r.height

    def described(self, description):
        node = self.find(lambda n: n.get_description() == description)
        check(node, "nothing described as %r" % description)
        return node

    @staticmethod
    def press(node):
        actions = node.get_action_iface()
        for i in range(actions.get_n_actions()):
            if actions.get_action_name(i) == "Press":
                actions.do_action(i)
                return
        raise Failure("no Press action on " + node.get_name())

    @staticmethod
    def press_and_wait(node):
        """Presses like a screen reader and waits until the button has come up again: the
        button goes down during the call and its click runs as it comes up."""
        Reader.press(node)
        wait_for(node.get_name() + " to come up",
                 lambda: not node.get_state_set().contains(Atspi.StateType.PRESSED))

    @staticmethod
    def showing(node):
        return node.get_state_set().contains(Atspi.StateType.SHOWING)


def walk_tab_cycle(desktop, reader, cases):
    """Where the keyboard focus really is: it starts where `cases` says, and real Tab presses
    walk the cycle once round."""
    cycle = cases["tab_cycle"]
    wait_for("the focus on " + cases["start_focus"], lambda: reader.focused() == cases["start_focus"])
    for name in cycle[1:] + cycle[:1]:
        desktop.key("Tab")
        wait_for("Tab to " + name, lambda: reader.focused() == name)


def desktop_entry_id(path):
    """What the entry tells a shell to match: StartupWMClass on X11, its own name on Wayland."""
    with open(path, encoding="utf-8") as entry:
        keys = dict(line.strip().split("=", 1) for line in entry if "=" in line)
    return keys.get("StartupWMClass"), os.path.basename(path)[:-len(".desktop")]


def main(scenario):
    """numerel_e2e.py PROGRAM SHOTS DESKTOP_ENTRY [--wayland SCALE]"""
    executable, shots, entry = sys.argv[1:4]
    wayland = sys.argv[4:5] == ["--wayland"]

    def start():
        if wayland:
            from .wayland import WaylandDesktop
            return WaylandDesktop(shots, int(sys.argv[5]))
        return Desktop(shots)

    def steps(desktop):
        expected = desktop_entry_id(entry)[1 if wayland else 0]
        scenario(desktop, executable)
        if hasattr(desktop, "check_same_as_x11"):
            desktop.check_same_as_x11(executable)
        check(desktop.app_id == expected, "the window says it is %r, its desktop entry expects %r"
              % (desktop.app_id, expected))

    def shown(desktop):
        # import asks for a window to be clicked when the one it is given has gone.
        if desktop.program and desktop.program.poll() is None:
            print("what the screen showed:", desktop.screenshot("failure"))

    return verdict(steps, start, on_failure=shown, trace=True)
