# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The steps as real X clicks and keys: the same for every back end driven through an X
server (Qt's under Xvfb, Wine's)."""

from support.desktop import close_by_frame


def do(driver, step):
    """Does `step` with the driver's start, click, type, reads and key, on its X `display`,
    where `window` is the program's and `error_box()` finds the box a step closes or keys."""
    kind = step[0]
    if kind == "start":
        driver.start()
    elif kind == "click":
        driver.click(step[1])
    elif edit(driver, step, driver.key):
        pass
    elif kind == "key":
        driver.key(step[1])
    elif kind == "close":
        close_by_frame(driver.display, int(driver.window))
    elif kind in ("box", "box_close"):
        box = driver.error_box()
        if kind == "box_close":
            close_by_frame(driver.display, int(box))
        else:
            # No window manager gives a new window the keys: the person clicks it first.
            driver.focus(box)
            driver.key(step[1])


def edit(driver, step, key):
    """Does `step` with the driver's click, type and reads and the keys `key` sends; False when
    it is not a step that edits a box."""
    kind = step[0]
    if kind == "fill":
        for _ in range(2):
            driver.click(step[1])
            key("ctrl+a")
            if step[2]:
                driver.type(step[2])
            else:
                key("BackSpace")
            # xdotool types a character beyond the keymap by remapping a spare key, which a
            # busy X server can deliver as the one mapped before: typed again once, the text
            # says whether the box took what was typed.
            if step[2].isascii() or driver.reads(step[1], step[2]):
                break
    elif kind == "type":
        key("End")
        driver.type(step[1])
    elif kind == "paste":
        driver.click(step[1])
        key("ctrl+a", "ctrl+c")
        driver.click(step[2])
        key("End", "ctrl+v")
    else:
        return False
    return True
