# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The end-to-end cases every back end's driver runs: inputs and what a person then sees.

Controls are named as the window descriptions name them. Captions are as shown with the
decimal point '.'; a driver under a locale with another separator replaces it.
"""

# Text1, Text2, the button clicked, what Label3 then shows.
# fmt: off
NUMEREL_ARITHMETIC = [
    ("12", "5", "Command3", "7"),                        # Вычесть!
    ("12", "5", "Command2", "2.4"),                      # Разделить
    ("12", "5", "Command1", "17"),                       # Сложить!
    ("12", "5", "Command4", "60"),                       # Умножить
    ("0,1", "0.2", "Command1", "0.3"),
    ("1", "3", "Command2", "0.333333333333333"),
    ("-1,7976931348623157e308", "0", "Command1", "-1.79769313486232E+308"),
]

# Text3, the button clicked, what Label8 then shows.
NUMEREL_ANGLE = [
    ("30", "Command6", "0.5"),                           # Sin
    ("30", "Command7", "0.866"),                         # Cos
    ("90", "Command7", "0"),
    ("-45", "Command6", "-0.707"),
]

# Text1, Text2, the button clicked, the error's number and message; Label3 keeps its caption.
NUMEREL_ERRORS = [
    ("1", "0", "Command2", 11, "Деление на ноль"),
    ("1e308", "10", "Command4", 6, "Переполнение"),
    ("1e400", "1", "Command1", 6, "Переполнение"),
]
# fmt: on

# The focus at start, then after each Tab, round to the start again.
NUMEREL_TAB_CYCLE = ["Command1", "Command2", "Text1", "Text2", "Command3", "Command4", "Command5",
                     "Text3", "Command6", "Command7", "Command1"]
PICTAVO_TAB_CYCLE = ["Command1", "Command2", "Command3", "Command4", "Command5", "Command6",
                     "Command7", "Command1"]

# Which pictures show (Image1, Image2) after a button is clicked, from each state.
PICTAVO_BUTTONS = {
    "Command1": lambda one, two: (True, two),    # Показать Рисунок 1
    "Command2": lambda one, two: (False, two),   # Убрать Рисунок 1
    "Command3": lambda one, two: (one, True),    # Показать Рисунок 2
    "Command4": lambda one, two: (one, False),   # Убрать Рисунок 2
    "Command6": lambda one, two: (True, True),   # Показать оба
    "Command7": lambda one, two: (False, False),  # Убрать оба
}
PICTAVO_VISIBILITY = [((one, two), button, PICTAVO_BUTTONS[button](one, two))
                      for one in (False, True) for two in (False, True) for button in PICTAVO_BUTTONS]
