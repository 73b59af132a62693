# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The same end-to-end scenarios on Wayland: a private weston, nested in a private Xvfb.

weston's X11 back end gives the compositor a real seat, so xdotool's key and pointer events on
its output window reach the program as Wayland input. Screenshots are that output window,
cut to the program's client area. The program runs with no DISPLAY and WAYLAND_DEBUG on: its
protocol log shows the app id, titles and parents it announces.
"""

import os
import re
import subprocess

from .desktop import Atspi, Desktop, Failure, check, stop, wait_for

# Qt draws the window's frame itself on Wayland: its title bar and border, in logical pixels.
FRAME_TOP, FRAME_SIDE = 30, 3
BUTTON, BUTTONS_RIGHT = 18, 8
# The error box's own title bar (frame/qt/dispatcher.cpp): the window colour a tenth darker.
BOX_TITLE_BAR, BOX_TITLE_HEIGHT = (217, 217, 217), 30
OUTPUT = (1000, 800)
MARGIN = 16  # outer X server pixels right of weston's window, for the pointer to leave it
POINTER_SIZE = 40  # logical pixels at most: weston's pointer, drawn into its output
BLACK = (0, 0, 0)

WESTON_INI = """[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff000000
animation=none
startup-animation=none
close-animation=none
focus-animation=none
[input-method]
path=
"""


class WaylandDesktop(Desktop):
    """weston at output scale `scale`, its black background the whole output."""

    def __init__(self, shots, scale):
        # The outer X server holds weston's whole output window, and a margin beside it.
        Desktop.__init__(self, shots, screen=(OUTPUT[0] * scale + MARGIN, OUTPUT[1] * scale))
        self.scale = scale
        self.weston = None
        try:
            self._start_weston()
        except BaseException:
            self.close()
            raise

    def _start_weston(self):
        self.outer = self.env["DISPLAY"]
        with open(os.path.join(self.runtime, "weston.ini"), "w") as ini:
            ini.write(WESTON_INI)
        with open(os.path.join(self.shots, "weston.log"), "w") as log:
            self.weston = subprocess.Popen(
                ["weston", "--backend=x11-backend.so", "--use-pixman", "--socket=wayland-e2e",
                 "--config=" + os.path.join(self.runtime, "weston.ini"),
                 "--width=%d" % OUTPUT[0], "--height=%d" % OUTPUT[1], "--scale=%d" % self.scale],
                env=self.env, stdout=log, stderr=subprocess.STDOUT)
        wait_for("weston's socket", lambda: os.path.exists(os.path.join(self.runtime, "wayland-e2e")))
        self.output = wait_for("weston's output window", lambda: self._x_windows("Weston"))[0]
        self.env.pop("DISPLAY")
        self.env.update(WAYLAND_DISPLAY="wayland-e2e", WAYLAND_DEBUG="1")
        self.starts = 0

    def close(self):
        stop(self.program, self.weston)
        Desktop.close(self)

    def _x_windows(self, name):
        return subprocess.run(["xdotool", "search", "--class", name], env=dict(self.env, DISPLAY=self.outer),
                              text=True, capture_output=True).stdout.split()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=dict(self.env, DISPLAY=self.outer), check=True,
                              text=True, capture_output=True).stdout.strip()

    # The protocol log

    def protocol(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def toplevels(self):
        """{toplevel: {"title", "app_id", "parent", "min", "max", "geometry", "open"}}, from the
        protocol log read in order: an object number is used again once its object is gone."""
        found, surfaces = {}, {}
        for line in self.protocol().splitlines():
            created = re.search(r"-> xdg_surface@(\d+)\.get_toplevel\(new id (xdg_toplevel@\d+)\)", line)
            if created:
                surfaces[created[1]] = created[2]
                found[created[2]] = {"open": True}
                continue
            geometry = re.search(r"-> xdg_surface@(\d+)\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)", line)
            if geometry and surfaces.get(geometry[1]) in found:
                found[surfaces[geometry[1]]]["geometry"] = (int(geometry[2]), int(geometry[3]))
                continue
            match = re.search(r"-> (xdg_toplevel@\d+)\.(\w+)\((.*)\)", line)
            if not match or match[1] not in found:
                continue
            state, request, args = found[match[1]], match[2], match[3]
            if request == "set_title":
                state["title"] = args.strip('"')
            elif request == "set_app_id":
                state["app_id"] = args.strip('"')
            elif request == "set_parent":
                state["parent"] = args if args != "nil" else None
            elif request in ("set_min_size", "set_max_size"):
                state[request[4:7]] = tuple(int(v) for v in args.split(","))
            elif request == "destroy":
                state["open"] = False
        return found

    # The desktop's interface

    def start(self, executable):
        self.starts += 1
        self.log_path = os.path.join(self.runtime, "protocol-%d.log" % self.starts)
        with open(self.log_path, "w") as log:
            self.program = subprocess.Popen([executable], env=self.env, stderr=log)
        self.frame = None
        self._pointer_aside()
        toplevel = wait_for("the window", lambda: next(
            (t for t, s in self.toplevels().items() if s.get("title") == "Form1" and s["open"]), None))
        self.window = toplevel
        self.app_id = self.toplevels()[toplevel].get("app_id")
        # The frame is whatever differs from the black background; the client area is inside it.
        frame = self.frame = wait_for("the window to paint", self._painted_frame)
        self._keyboard_to_window()
        s = self.scale
        self.origin = (frame[0] + FRAME_SIDE * s, frame[1] + FRAME_TOP * s)
        self.size = ((frame[2] - 2 * FRAME_SIDE * s) // s, (frame[3] - (FRAME_TOP + FRAME_SIDE) * s) // s)
        if self.starts == 1:
            self.first_frame = self.screenshot("first-frame")
        return toplevel

    def check_same_as_x11(self, executable):
        """The first frame, pixel for pixel as the same program draws it on X11 at the same scale."""
        x11 = Desktop(os.path.join(self.shots, "x11"), screen=(1600, 1200))
        x11.env["QT_SCALE_FACTOR"] = str(self.scale)
        try:
            x11.start(executable)
            reference = x11.screenshot("first-frame")
        finally:
            x11.close()
        differ = subprocess.run(["compare", "-metric", "AE", self.first_frame, reference, "null:"],
                                capture_output=True, text=True).stderr.strip()
        check(differ == "0", "%s pixels differ from X11's (%s, %s)" % (differ, self.first_frame, reference))

    def _painted_frame(self):
        path = self._output_shot("painting")
        pixels = Desktop.pixels(path)
        inked = [xy for xy, p in pixels.items() if p != BLACK and not self._near_pointer(xy)]
        if not inked:
            return None
        left, top = min(x for x, _ in inked), min(y for _, y in inked)
        right, bottom = max(x for x, _ in inked), max(y for _, y in inked)
        inside = {pixels[(x, y)] for x in range(left + 8, right - 8, 5) for y in range(top + 40, bottom - 8, 5)}
        if len(inside) < 2:
            return None  # the frame is there, the window's content not yet
        frame = left, top, right - left + 1, bottom - top + 1
        # Only once the frame on the screen has the size the window last asked for.
        announced = self.toplevels()[self.window].get("geometry")
        if not announced or (frame[2], frame[3]) != (announced[0] * self.scale, announced[1] * self.scale):
            return None
        return frame

    def _output_shot(self, name):
        path = os.path.join(self.shots, name + ".png")
        subprocess.run(["import", "-window", self.output, path], env=dict(self.env, DISPLAY=self.outer),
                       check=True)
        return path

    def _to_output(self, x, y):
        return self.origin[0] + x * self.scale, self.origin[1] + y * self.scale

    def click(self, x, y):
        """A real left click at the client area's logical pixel (x, y)."""
        self._move(*self._to_output(x, y))
        self.xdotool("click", "1")
        self._pointer_aside()

    def _keyboard_to_window(self):
        """Until weston has given the new window the keyboard, as it does every window it maps
        once its seat is up. Waking the seat takes the keyboard away and back: under load the
        way back can be lost, so it is asked for again until the window has it."""
        for attempt in range(5):
            if attempt or self.starts == 1:
                self._wake_input()
            try:
                wait_for("the keyboard in the window", self._keyboard_in, deadline=5)
                return
            except Failure:
                pass
        raise Failure("weston never gave the window the keyboard")

    def _keyboard_in(self):
        # The program's own protocol log: its keyboard's last word is the one that counts.
        events = re.findall(r"wl_keyboard@\d+\.(enter|leave)\(", self.protocol())
        return bool(events) and events[-1] == "enter"

    def _wake_input(self):
        """weston takes the seat's pointer and keyboard when they cross into its window: one that
        was mapped before weston's seat was up would otherwise get no input at all."""
        root = subprocess.run(["xwininfo", "-root"], env=dict(self.env, DISPLAY=self.outer), check=True, text=True,
                              capture_output=True).stdout.split("Window id:")[1].split()[0]
        self.xdotool("mousemove", "--sync", str(OUTPUT[0] * self.scale + MARGIN // 2), "0")
        self.xdotool("windowfocus", "--sync", root)
        self.xdotool("windowfocus", "--sync", self.output)
        self._pointer_aside()

    def _pointer_aside(self):
        """weston draws the pointer into its output: park it in a corner the window leaves free."""
        width, height = OUTPUT[0] * self.scale, OUTPUT[1] * self.scale
        self.pointer = (width - 1, height - 1)
        frame = getattr(self, "frame", None)
        reach = POINTER_SIZE * self.scale
        if frame and frame[0] + frame[2] > width - reach and frame[1] + frame[3] > height - reach:
            self.pointer = (0, 0)
        self._move(*self.pointer)

    def _move(self, x, y):
        # Two moves: one is lost if the pointer already is there, or weston's seat is not up yet.
        for step in ((x ^ 1, y ^ 1), (x, y)):
            self.xdotool("mousemove", "--window", self.output, "--sync", *map(str, step))

    def _near_pointer(self, xy):
        # Where the pointer is, and where weston draws it before its first move.
        reach = POINTER_SIZE * self.scale
        return any(abs(xy[0] - x) < reach and abs(xy[1] - y) < reach for x, y in (self.pointer, (0, 0)))

    def retype(self, node, text):
        """As on X11, with real keys, but for text past ASCII: weston makes its keymap from the
        outer server's layout names, not from its keys, so the keys xdotool maps for characters
        the layout lacks never reach it. That text is set through the screen reader's interface,
        after a real click into the box; the X11, Wine and browser runs type it with keys."""
        if text.isascii():
            Desktop.retype(self, node, text)
            return
        self.click_on(node)
        node.get_editable_text_iface().set_text_contents(text)
        wait_for("%r in %s" % (text, node.get_name()), lambda: Atspi.Text.get_text(node, 0, -1) == text)

    def focus(self, window):
        # The compositor gives the keyboard to the window that opens and back when it closes.
        pass

    def screenshot(self, name, window=None):
        """The client area (or, for another window, the whole output) in device pixels."""
        path = self._output_shot(name)
        if window is None or window == self.window:
            w, h = self.size[0] * self.scale, self.size[1] * self.scale
            subprocess.run(["mogrify", "-crop", "%dx%d+%d+%d" % (w, h, *self.origin), "+repage", path], check=True)
        return path

    def pixels(self, path):
        """The picture's pixels in logical coordinates: one device pixel of each scale × scale block."""
        if self.scale == 1:
            return Desktop.pixels(path)
        sampled = path[:-4] + "-logical.png"
        subprocess.run(["convert", path, "-sample", "%d%%" % (100 // self.scale), sampled], check=True)
        return Desktop.pixels(sampled)

    def windows_named(self, title):
        title = title.strip("^$")
        return [t for t, s in self.toplevels().items() if s.get("title") == title and s["open"]]

    def close_window(self):
        """Closes the window with the close button of the frame Qt draws."""
        s = self.scale
        x = self.frame[0] + self.frame[2] - (BUTTONS_RIGHT + BUTTON // 2) * s
        y = self.frame[1] + (FRAME_TOP // 2) * s
        self._move(x, y)
        self.xdotool("click", "1")
        self._pointer_aside()

    def error_box(self, box, title):
        """The box's title, its parent, and a title bar with only a close button."""
        state = self.toplevels()[box]
        check(state.get("title") == title, "the box is titled %r" % state.get("title"))
        check(state.get("parent") == self.window, "the box's parent is %r, not the window" % state.get("parent"))
        check(state.get("min") == state.get("max") and state.get("min") != (0, 0),
              "the box is not of fixed size: %s, %s" % (state.get("min"), state.get("max")))
        self._title_bar_has_only_close()

    def _title_bar_has_only_close(self):
        """The box's title bar: between its title and the close button at the right end, where
        Qt's own frame puts minimise and maximise, nothing is drawn."""
        s = self.scale
        pixels = Desktop.pixels(self._output_shot("box"))
        rows = {}
        for (x, y), colour in pixels.items():
            if colour == BOX_TITLE_BAR:
                rows.setdefault(y, set()).add(x)
        # The bar: unbroken runs of its colour at least 100 pixels long (the title breaks them).
        bar = [(y, end) for y, xs in rows.items() for start, end in runs(sorted(xs)) if end - start >= 100 * s]
        check(bar, "the box has no title bar of its own (Qt's frame, with minimise and maximise?)")
        top, right = min(y for y, _ in bar), max(end for _, end in bar)
        gap = range(right - (BOX_TITLE_HEIGHT + 2 * BUTTON + 10) * s, right - BOX_TITLE_HEIGHT * s)
        ink = [(x, y) for x in gap for y in range(top, top + BOX_TITLE_HEIGHT * s) if sum(pixels[(x, y)]) < 300]
        check(not ink, "something is drawn left of the box's close button, at %s" % (ink[:3],))


def runs(xs):
    """(first, last) of each run of consecutive numbers in the sorted list xs."""
    start = previous = xs[0]
    for x in xs[1:]:
        if x != previous + 1:
            yield start, previous
            start = x
        previous = x
    yield start, previous
