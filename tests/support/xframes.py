# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The frames the X server shows of a top-level window, read with XGetImage through libX11
itself (ctypes), as fast as the server gives them: what a person would have seen of a window
as it came up, without anything inside the program telling.

Used by the Wine start-up benchmark (bench/wine.py) and the Wine first-frame test."""

import ctypes
import ctypes.util
import hashlib
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                            ctypes.POINTER(ctypes.c_uint)]
_x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XGetImage.restype = ctypes.c_void_p
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x11.XDestroyImage = None  # a macro: the image's own destroy function is called instead
_x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
_ALL_PLANES = 0xFFFFFFFF
_Z_PIXMAP = 2
_IS_VIEWABLE = 2
MAX_CHANGES = 300


class _Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormaps", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p),
                # The image's functions, create_image first: the one called is destroy_image.
                ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


_x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_Attributes)]
# A window that goes away between two calls is no reason to end the observer.
_ignore = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)
_x11.XSetErrorHandler(ctypes.cast(_ignore, ctypes.c_void_p))


class Frame:
    """One frame of a window: its size and its pixels, 4 bytes each (B, G, R, unused)."""

    def __init__(self, at, width, height, pixels):
        self.at, self.width, self.height, self.pixels = at, width, height, pixels

    def rgb(self, x, y):
        i = (y * self.width + x) * 4
        return self.pixels[i + 2], self.pixels[i + 1], self.pixels[i]

    def uniform(self):
        return self.pixels == self.pixels[:4] * (self.width * self.height)

    def ppm(self):
        out = bytearray(b"P6\n%d %d\n255\n" % (self.width, self.height))
        for i in range(0, len(self.pixels), 4):
            out += bytes((self.pixels[i + 2], self.pixels[i + 1], self.pixels[i]))
        return bytes(out)


class Display:
    def __init__(self, name):
        self._display = _x11.XOpenDisplay(name.encode())
        if not self._display:
            raise RuntimeError("cannot open display " + name)
        self._root = _x11.XDefaultRootWindow(self._display)

    def close(self):
        _x11.XCloseDisplay(self._display)

    def _children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not _x11.XQueryTree(self._display, window, ctypes.byref(root), ctypes.byref(parent),
                               ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[i] for i in range(count.value)]
        if children:
            _x11.XFree(children)
        return found

    def _name(self, window):
        name = ctypes.c_char_p()
        if not _x11.XFetchName(self._display, window, ctypes.byref(name)) or not name.value:
            return None
        value = name.value.decode("utf-8", "replace")
        _x11.XFree(name)
        return value

    def viewable(self, title):
        """The viewable top-level window titled `title` (searched two levels down, for a
        window manager's frame), or None."""
        for top in self._children(self._root):
            for window in [top] + self._children(top):
                if self._name(window) == title and self._attributes(window).map_state == _IS_VIEWABLE:
                    return window
        return None

    def _attributes(self, window):
        attributes = _Attributes()
        if not _x11.XGetWindowAttributes(self._display, window, ctypes.byref(attributes)):
            attributes.map_state = 0
        return attributes

    def frame(self, window):
        """The window's pixels as the server shows them now, or None when it is not viewable."""
        attributes = self._attributes(window)
        if attributes.map_state != _IS_VIEWABLE:
            return None
        at = time.monotonic()
        pointer = _x11.XGetImage(self._display, window, 0, 0, attributes.width, attributes.height, _ALL_PLANES,
                                 _Z_PIXMAP)
        if not pointer:
            return None
        image = _Image.from_address(pointer)
        try:
            if image.bits_per_pixel != 32:
                raise RuntimeError("a %d-bit visual; the observer reads 32-bit pixels" % image.bits_per_pixel)
            row = image.width * 4
            raw = ctypes.string_at(image.data, image.bytes_per_line * image.height)
            if image.bytes_per_line != row:
                raw = b"".join(raw[y * image.bytes_per_line:y * image.bytes_per_line + row]
                               for y in range(image.height))
            return Frame(at, image.width, image.height, raw)
        finally:
            image.destroy_image(pointer)


def different(a, b):
    """How many pixels differ between two frames of one size, and their bounding box."""
    if (a.width, a.height) != (b.width, b.height):
        return a.width * a.height, (0, 0, a.width, a.height)
    count, box = 0, None
    if a.pixels == b.pixels:
        return 0, None
    row = a.width * 4
    for y in range(a.height):
        ra, rb = a.pixels[y * row:(y + 1) * row], b.pixels[y * row:(y + 1) * row]
        if ra == rb:
            continue
        for x in range(a.width):
            if ra[x * 4:x * 4 + 3] != rb[x * 4:x * 4 + 3]:
                count += 1
                box = (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)) if box else (x, y, x, y)
    return count, box


def watch(display, title, started, settle=1.0, deadline=30.0):
    """Every change of the window titled `title` from the moment it is viewable until it has
    shown nothing new for `settle` seconds (a caret blinking shows the same two frames again
    and again): a list of Frame, one a change, and the settled frames, those shown again in
    the last `settle` seconds. Both empty when it never became viewable within `deadline`
    seconds of `started`."""
    window = None
    while window is None:
        if time.monotonic() - started > deadline:
            return [], []
        window = display.viewable(title)
    # Frames are kept by digest, and a window that keeps changing is given up after MAX_CHANGES:
    # the observer's memory stays bounded whatever the window does.
    changes, shown, newest, now = [], {}, None, 0
    while time.monotonic() - started < deadline and len(changes) < MAX_CHANGES:
        frame = display.frame(window)
        if frame is None:
            if changes:
                break
            continue
        now = frame.at
        digest = hashlib.blake2b(frame.pixels, digest_size=16).digest()
        if digest not in shown:
            newest = now
        shown[digest] = frame.at
        if not changes or frame.pixels != changes[-1].pixels:
            frame.digest = digest
            changes.append(frame)
        if frame.at - newest > settle:
            break
    settled = {digest for digest, at in shown.items() if at >= now - settle}
    return changes, [f for f in changes if f.digest in settled]


def first_full(changes, settled):
    """The first change that shows a settled frame: the window whole, as it stays."""
    whole = {f.pixels for f in settled}
    return next((f for f in changes if f.pixels in whole), None)
