# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Qt programs under a private weston: real key and pointer events on weston's output
window reach them as Wayland input, as in the end-to-end Wayland runs; the state is read over
AT-SPI as the X11 driver reads it, the pixels from weston's output."""

from gi.repository import Atspi

from qt_driver import QtDriver
from support import screen
from support.wayland import WaylandDesktop


class WaylandDriver(QtDriver):
    # The compositor gives the keyboard to the box and back; Qt draws the frames, and the box's
    # frame has a close button only where its title bar is drawn, so the box is closed by key.
    kinds = {"close", "paste"}

    def __init__(self, program, executable, shots):
        self.program = program
        self.executable = executable
        self.desktop = WaylandDesktop(shots, 1)
        self.cases = screen.cases(program.__name__.lower())
        self.box_window = None

    def type(self, text, node=None):
        """Text past ASCII goes in through the screen reader's interface, where the caret is:
        weston's keymap has no keys for it (see the Wayland desktop's retype)."""
        if not text or text.isascii():
            QtDriver.type(self, text)
            return
        if node is None:
            node = next(self.nodes[b] for b in self.program.boxes
                        if self.nodes[b].get_state_set().contains(Atspi.StateType.FOCUSED))
        editable = node.get_editable_text_iface()
        before = Atspi.Text.get_text(node, 0, -1)
        caret = Atspi.Text.get_caret_offset(node)
        editable.insert_text(caret, text, len(text))
        screen.wait_for("%r typed into %s" % (text, node.get_name()),
                        lambda: Atspi.Text.get_text(node, 0, -1) != before)

    def do(self, step):
        d = self.desktop
        if step[0] == "fill" and step[2] and not step[2].isascii():
            # Selecting all and typing over it, as the keys would.
            self.click(step[1])
            d.key("ctrl+a", "BackSpace")
            node = self.nodes[step[1]]
            screen.wait_for("%s to empty" % step[1], lambda: Atspi.Text.get_text(node, 0, -1) == "")
            self.type(step[2], node)
        elif step[0] == "close":
            d.close_window()
        elif step[0] == "box":
            self.error_window()
            d.key(step[1])
        else:
            QtDriver.do(self, step)

    def after(self, expected):
        # The compositor gives the keys back to the window once the box has gone.
        pass

    def shot(self):
        # The client area, cut from weston's output, in the driver's own folder of shots.
        return self.desktop.screenshot("model")
