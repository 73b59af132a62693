// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// For every code point c, what textToNumber reads "1" c "1" as, when that is not 1 (the
// number ending at c): digits_unicode.py checks it against Python's Unicode data. It goes
// through the whole reading, surrogate pairs and the table's lookup included.

#include "frame/conversion.h"
#include "frame/digits.h"
#include "frame/runtimeerror.h"

#include <cstdio>
#include <string>

int main()
{
    std::printf("unicode %s\n", frame::kDigitsUnicodeVersion);
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        std::u16string text = u"1";
        if (c < 0x10000) {
            text += static_cast<char16_t>(c);
        } else {
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        text += u'1';
        try {
            const double d = frame::textToNumber(text);
            if (d != 1.0)
                std::printf("%X %.17g\n", static_cast<unsigned>(c), d);
        } catch (const frame::RuntimeError &error) {
            std::printf("%X %s\n", static_cast<unsigned>(c), error.what());
        }
    }
    return 0;
}
