# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a person sees of each program, and what each input does to it, written from the
programs' documented behaviour with Python's own numbers: it shares no code with them.

A model's state is a plain dict, so that two states compare with == and print readably:
  texts    each text box's text, by the name a screen reader gives it
  captions each result label's caption, by its description
  shown    each picture's visibility, by its name
  focus    the control with the keyboard focus, by its spoken name
  error    the error box's text, or None
  ended    whether the program has ended
"""

import decimal
import math
import struct
import unicodedata

# The numbers -------------------------------------------------------------------------------


class RuntimeFault(Exception):
    """A run-time error: its number and what the box says."""

    MESSAGES = {5: "Недопустимый вызов процедуры или аргумент", 6: "Переполнение", 11: "Деление на ноль"}

    def __init__(self, number):
        super().__init__(number)
        self.number = number

    def report(self):
        return "Ошибка выполнения '%d':\n\n%s" % (self.number, self.MESSAGES[self.number])


OVERFLOW, DIVISION_BY_ZERO = 6, 11

BIDI_CONTROLS = set("\u061c\u200e\u200f") | {chr(c) for c in range(0x202A, 0x202F)} | \
    {chr(c) for c in range(0x2066, 0x206A)}
LEADING_SPACE = set(" \t\n\r\v\f\u00a0\u202f\u2007")
MANTISSA_SPACE = set(" \t\u00a0\u202f\u066c")
SIGNS = {"+": 1, "-": -1, "\u2212": -1}
EXPONENT_LETTERS = set("eE\u0435\u0415")
SEPARATORS = set(".,\u066b")
GROUPING = set(".,")
MAX_EXPONENT = 10 ** 9
DBL_MAX = struct.unpack("<d", struct.pack("<Q", 0x7FEFFFFFFFFFFFFF))[0]
LARGEST_READ_AS_MAX = decimal.Decimal("1.797693134862325E+308")
# The shortened pi of the angle commands: the double nearest to 3.14159265.
PI = struct.unpack("<d", struct.pack("<Q", 0x400921FB53C8D4F1))[0]
assert PI == 3.14159265


def digit(c):
    """The value of a decimal digit of any script, or None."""
    return unicodedata.digit(c) if unicodedata.category(c) == "Nd" else None


def _mantissa(text, i, grouped):
    """Reads a mantissa from text[i:]: the plain form, or with `grouped` the grouped one.
    Returns (end, digits before the point, digits after), or None if the form does not match."""
    whole, fraction = [], []
    j = i
    group = decimal_point = None
    groups = 0
    last = i  # where the form last ended well: spaces that no part follows are not read

    def skip(k):
        while k < len(text) and text[k] in MANTISSA_SPACE:
            k += 1
        return k

    # Digits before any separator.
    while True:
        k = skip(j) if j > i else j
        if k < len(text) and digit(text[k]) is not None:
            whole.append(digit(text[k]))
            j = last = k + 1
        else:
            break
    if not grouped:
        k = skip(j) if j > i else j
        if k < len(text) and text[k] in SEPARATORS:
            j = last = k + 1
            while True:
                k = skip(j)
                if k < len(text) and digit(text[k]) is not None:
                    fraction.append(digit(text[k]))
                    j = last = k + 1
                else:
                    break
        return last, whole, fraction
    if not whole:
        return None
    while True:
        k = skip(j)
        if k < len(text) and text[k] in GROUPING and (group is None or text[k] == group):
            n = skip(k + 1)
            if n < len(text) and digit(text[n]) is not None:
                group = text[k]
                groups += 1
                j = n
                while True:
                    n = skip(j)
                    if n < len(text) and digit(text[n]) is not None:
                        whole.append(digit(text[n]))
                        j = last = n + 1
                    else:
                        break
                continue
        break
    if not groups:
        return None
    k = skip(j)
    if k < len(text) and text[k] in SEPARATORS and text[k] != group:
        j = last = k + 1
        while True:
            k = skip(j)
            if k < len(text) and digit(text[k]) is not None:
                fraction.append(digit(text[k]))
                j = last = k + 1
            else:
                break
    return last, whole, fraction


def text_to_number(text):
    """The double a typed text reads as; RuntimeFault(6) beyond the largest."""
    text = "".join(c for c in text if c not in BIDI_CONTROLS)
    i = 0
    while i < len(text) and text[i] in LEADING_SPACE:
        i += 1
    sign = 1
    if i < len(text) and text[i] in SIGNS:
        sign = SIGNS[text[i]]
        i += 1
        # The spaces a mantissa ignores between its parts also stand between it and its sign:
        # "+ 236" is 236, as a person who types it means.
        while i < len(text) and text[i] in MANTISSA_SPACE:
            i += 1
    plain = _mantissa(text, i, grouped=False)
    grouped = _mantissa(text, i, grouped=True)
    end, whole, fraction = grouped if grouped and grouped[0] > plain[0] else plain
    if not whole and not fraction:
        return math.copysign(0.0, sign)
    exponent = 0
    if end < len(text) and text[end] in EXPONENT_LETTERS:
        k = end + 1
        exponent_sign = 1
        if k < len(text) and text[k] in SIGNS:
            exponent_sign = SIGNS[text[k]]
            k += 1
        value = None
        while k < len(text) and digit(text[k]) is not None:
            value = min((value or 0) * 10 + digit(text[k]), MAX_EXPONENT * 10)
            k += 1
        if value is not None:
            exponent = exponent_sign * min(value, MAX_EXPONENT)
    digits = "".join(map(str, whole + fraction)).lstrip("0") or "0"
    exact = decimal.Decimal("%s%sE%d" % ("-" if sign < 0 else "", digits, exponent - len(fraction)))
    size = exact.copy_abs()
    if size > decimal.Decimal(DBL_MAX):
        if size <= LARGEST_READ_AS_MAX:
            return math.copysign(DBL_MAX, sign)
        raise RuntimeFault(OVERFLOW)
    if exact == 0:
        return math.copysign(0.0, sign)
    # Python's float() of a decimal string is correctly rounded, subnormals and zero included;
    # an exponent far below any double's gives zero without spelling out the digits.
    if exact.adjusted() < -400:
        return math.copysign(0.0, sign)
    return float(exact)


def text_form(value, separator="."):
    """The caption of a value: 15 significant digits, fixed from 1E-04 to 14 digits before
    the point, else scientific."""
    if value == 0:
        return "0"
    mantissa, exponent = ("%.14e" % abs(value)).split("e")
    exponent = int(exponent)
    digits = mantissa.replace(".", "").rstrip("0") or "0"
    if -4 <= exponent <= 14:
        if exponent >= 0:
            whole, fraction = digits[:exponent + 1].ljust(exponent + 1, "0"), digits[exponent + 1:]
        else:
            whole, fraction = "0", "0" * (-exponent - 1) + digits
        shown = whole + (separator + fraction if fraction else "")
    else:
        shown = digits[0] + (separator + digits[1:] if len(digits) > 1 else "") + \
            "E%s%02d" % ("-" if exponent < 0 else "+", abs(exponent))
    return ("-" if value < 0 else "") + shown


def checked(result):
    if math.isinf(result) or math.isnan(result):
        raise RuntimeFault(OVERFLOW)
    return result


def arithmetic(operation, left, right):
    if operation == "/":
        if right == 0:
            raise RuntimeFault(DIVISION_BY_ZERO)
        return checked(left / right)
    return checked({"+": left + right, "-": left - right, "*": left * right}[operation])


def round_places(value, places):
    """The double nearest to the exact value rounded to `places`, ties to even, the sign of a
    zero kept."""
    rounded = decimal.Decimal(value).quantize(decimal.Decimal(1).scaleb(-places), rounding=decimal.ROUND_HALF_EVEN)
    return math.copysign(float(rounded), value) if rounded == 0 else float(rounded)


def angle(function, degrees):
    radians = checked(PI * degrees) / 180
    return round_places(function(radians), 3)


# The programs ------------------------------------------------------------------------------


class Program:
    """The state a person sees and what each step does to it; each program fills in its
    controls. Steps are tuples: ("click", control), ("fill", box, text), ("type", text),
    ("paste", from_box, to_box), ("key", name) with name Tab, shift+Tab, Return, space or
    Escape, ("close",), and on an open error box ("box", key) and ("box_close",)."""

    title = None
    buttons = ()
    boxes = ()
    labels = ()
    pictures = ()
    cancel = None  # the button Esc clicks
    exit = None    # the button that ends the program
    passive = ()   # what can be clicked and takes no focus

    def __init__(self):
        self.state = self.start()

    def start(self):
        return {"texts": {b: "" for b in self.boxes}, "captions": {label: "" for label in self.labels},
                "shown": {p: False for p in self.pictures}, "focus": self.cycle[0], "error": None,
                "ended": False}

    def applicable(self, step):
        """Whether the step can be given now: a sequence that has been cut shorter may hold
        steps whose control the state has no use for; those are left out as they come."""
        s = self.state
        kind = step[0]
        if s["ended"] or kind == "start":
            return s["ended"] and kind == "start"
        if s["error"] is not None:
            return kind in ("box", "box_close")
        if kind in ("box", "box_close"):
            return False
        if kind == "type":
            return s["focus"] in self.boxes
        if step == ("key", "space") and s["focus"] in self.boxes:
            # Where a click left the cursor, or what a double click selected, is not the
            # model's to know: spaces go into boxes as typed text, after End.
            return False
        if kind == "paste":
            return s["texts"][step[1]] != ""
        return True

    def apply(self, step):
        s = self.state
        kind = step[0]
        if kind == "start":
            self.state = self.start()
        elif kind == "click":
            control = step[1]
            if control in self.passive:
                return
            s["focus"] = control
            if control in self.buttons:
                self.press(control)
        elif kind == "fill":
            s["focus"] = step[1]
            s["texts"][step[1]] = step[2]
        elif kind == "type":
            s["texts"][s["focus"]] += step[1]
        elif kind == "paste":
            s["focus"] = step[2]
            s["texts"][step[2]] += s["texts"][step[1]]
        elif kind == "key":
            self.key(step[1])
        elif kind == "close":
            s["ended"] = True
        elif kind in ("box", "box_close"):
            # Enter, Space and Esc on the box's one button close it, as its frame's close does;
            # Tab stays in it. The focus goes back where it was.
            if kind == "box_close" or step[1] in ("Return", "space", "Escape"):
                s["error"] = None

    def key(self, name):
        s = self.state
        cycle = self.cycle
        if name in ("Tab", "shift+Tab"):
            at = cycle.index(s["focus"])
            s["focus"] = cycle[(at + (1 if name == "Tab" else -1)) % len(cycle)]
        elif name == "Escape":
            if self.cancel:
                self.press(self.cancel)
        elif name == "Return":
            if s["focus"] in self.buttons:
                self.press(s["focus"])
        elif name == "space":
            if s["focus"] in self.buttons:
                self.press(s["focus"])

    def press(self, button):
        try:
            self.click(button)
        except RuntimeFault as fault:
            self.state["error"] = fault.report()

    def click(self, button):
        raise NotImplementedError


class Numerel(Program):
    title = "Numerel"
    buttons = ("Сложить!", "Вычесть!", "Разделить", "Умножить", "Sin", "Cos", "Выход!")
    boxes = ("1 число", "2 число", "угол в градусах:")
    labels = ("Результат", "Результат угла")
    passive = ("Результат", "Результат угла", "Калькулятор", "Результат:")
    cancel = exit = "Выход!"
    cycle = ["Сложить!", "Разделить", "1 число", "2 число", "Вычесть!", "Умножить", "Выход!",
             "угол в градусах:", "Sin", "Cos"]
    OPERATIONS = {"Сложить!": "+", "Вычесть!": "-", "Умножить": "*", "Разделить": "/"}

    def __init__(self, separator="."):
        self.separator = separator
        super().__init__()

    def click(self, button):
        s = self.state
        if button == "Выход!":
            s["ended"] = True
        elif button in self.OPERATIONS:
            # Each step may raise: the caption is only set when all have run.
            left = text_to_number(s["texts"]["1 число"])
            right = text_to_number(s["texts"]["2 число"])
            result = arithmetic(self.OPERATIONS[button], left, right)
            s["captions"]["Результат"] = text_form(result, self.separator)
        else:
            degrees = text_to_number(s["texts"]["угол в градусах:"])
            result = angle(math.sin if button == "Sin" else math.cos, degrees)
            s["captions"]["Результат угла"] = text_form(result, self.separator)


class Pictavo(Program):
    title = "Pictavo"
    buttons = ("Показать Рисунок 1", "Убрать Рисунок 1", "Показать Рисунок 2", "Убрать Рисунок 2", "Выход",
               "Показать оба", "Убрать оба")
    pictures = ("Рисунок 1", "Рисунок 2")
    exit = "Выход"
    passive = pictures
    cycle = list(buttons)
    EFFECTS = {"Показать Рисунок 1": {"Рисунок 1": True}, "Убрать Рисунок 1": {"Рисунок 1": False},
               "Показать Рисунок 2": {"Рисунок 2": True}, "Убрать Рисунок 2": {"Рисунок 2": False},
               "Показать оба": {"Рисунок 1": True, "Рисунок 2": True},
               "Убрать оба": {"Рисунок 1": False, "Рисунок 2": False}}

    def click(self, button):
        if button == "Выход":
            self.state["ended"] = True
        else:
            self.state["shown"].update(self.EFFECTS[button])


PROGRAMS = {"numerel": Numerel, "pictavo": Pictavo}
