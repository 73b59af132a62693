# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The steps that edit a text box, as real X clicks and keys: the same for every back end
driven through an X server (Qt's under Xvfb, Wine's)."""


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
