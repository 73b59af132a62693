# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Random real input from a seed: clicks on controls, text from a grammar of what people type
into number boxes, the keys that move and press, closing the window, and whatever the error
boxes that arise on their own need to go away. The same seed gives the same steps."""

import random

import model

DIGITS = {"ascii": "0123456789", "arabic": "\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669",
          "persian": "\u06f0\u06f1\u06f2\u06f3\u06f4\u06f5\u06f6\u06f7\u06f8\u06f9",
          "devanagari": "\u0966\u0967\u0968\u0969\u096a\u096b\u096c\u096d\u096e\u096f",
          "full-width": "\uff10\uff11\uff12\uff13\uff14\uff15\uff16\uff17\uff18\uff19"}
SIGNS = ["", "", "", "-", "+", "\u2212"]
SEPARATORS = [".", ",", ".", ",", "\u066b"]
EXPONENTS = ["e", "E", "\u0435"]
LETTERS = "abcxyzабв"
SPECIAL = ["", "0", "-0", "1e308", "1e400", "-1e308", "1.79769313486232E+308", "1e-400", "9007199254740993",
           "1 000,5", "1.234.567", "1,2,3", "1..2", "12abc", "e5", ".", ",", "-", " ", "5,5е3", "90", "180", "270",
           "30", "1e22"]


def digits(rng, script, count):
    return "".join(rng.choice(DIGITS[script]) for _ in range(count))


def number_text(rng):
    """A text from the grammar of typed numbers, now and then one that is no number at all."""
    roll = rng.random()
    if roll < 0.15:
        return rng.choice(SPECIAL)
    script = "ascii" if rng.random() < 0.85 else rng.choice(sorted(DIGITS))
    if roll < 0.2:
        return "".join(rng.choice(LETTERS + "0123456789 .,-") for _ in range(rng.randint(1, 6)))
    if roll < 0.23:
        # Very long: many digits, now and then grouped.
        return digits(rng, script, rng.randint(30, 60)) + rng.choice(["", "," + digits(rng, script, 20)])
    text = rng.choice(SIGNS) + digits(rng, script, rng.choice([0, 1, 1, 2, 3, 5, 8, 16]))
    if rng.random() < 0.4:
        text += rng.choice(SEPARATORS) + digits(rng, script, rng.choice([0, 1, 2, 3, 6]))
    if rng.random() < 0.1:
        # Groups of thousands, with one separator used again, or a space.
        text += rng.choice([".", ",", " "]) + digits(rng, script, 3)
    if rng.random() < 0.15:
        text += rng.choice(EXPONENTS) + rng.choice(SIGNS) + digits(rng, "ascii", rng.choice([0, 1, 2, 3]))
    if rng.random() < 0.08:
        text = " " + text
    if rng.random() < 0.08:
        text += rng.choice([" ", "x", "%", " 1"])
    return text


class Generator:
    """Steps for `program` that the model says can be given where they come; `kinds` says
    which a back end can give (a page has no window manager's close)."""

    def __init__(self, program, seed, kinds, end_rate=0.02):
        self.rng = random.Random(seed)
        self.program = program
        self.model = model.PROGRAMS[program]()
        self.kinds = kinds
        self.end_rate = end_rate

    def steps(self, count):
        out = []
        while len(out) < count:
            step = self.next()
            if self.model.applicable(step):
                self.model.apply(step)
                out.append(step)
        return out

    def next(self):
        rng, m = self.rng, self.model
        s = m.state
        if s["ended"]:
            return ("start",)
        if s["error"] is not None:
            keys = ["Return", "space", "Escape", "Tab"]
            if "box_close" in self.kinds and rng.random() < 0.2:
                return ("box_close",)
            return ("box", rng.choice(keys))
        roll = rng.random()
        if roll < self.end_rate:
            choice = rng.random()
            if choice < 0.4 and "close" in self.kinds:
                return ("close",)
            if choice < 0.7 and m.cancel:
                return ("key", "Escape")
            return ("click", m.exit)
        roll = rng.random()
        if m.boxes and roll < 0.35:
            return ("fill", rng.choice(m.boxes), number_text(rng))
        if m.boxes and roll < 0.42 and s["focus"] in m.boxes:
            return ("type", number_text(rng) or "1")
        if m.boxes and roll < 0.45 and "paste" in self.kinds:
            source, target = rng.sample(m.boxes, 2)
            return ("paste", source, target)
        if roll < 0.62:
            # Esc only where it ends nothing: where it ends the program it is one of the ends.
            key = rng.choice(["Tab", "Tab", "shift+Tab", "Return", "space"] + ([] if m.cancel else ["Escape"]))
            return ("key", key)
        if roll < 0.66:
            return ("click", rng.choice(m.passive))
        buttons = [b for b in m.buttons if b != m.exit]
        return ("click", rng.choice(buttons + list(m.boxes)))
