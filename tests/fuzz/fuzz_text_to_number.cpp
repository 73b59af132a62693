// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Text to number on any text: it returns a finite double or raises the overflow error, and
// nothing else.

#include "frame/conversion.h"
#include "frame/runtimeerror.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Decodes UTF-8 the way a lenient clipboard would: a bad sequence is U+FFFD.
std::u16string fromUtf8(const std::uint8_t *data, std::size_t size)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t b = data[i];
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        bool valid = length > 0 && i + length <= size;
        for (int k = 1; valid && k < length; ++k) {
            valid = (data[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (data[i + k] & 0x3F);
        }
        if (!valid) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks how the rest is read: as UTF-16 code units (lone surrogates and
    // all) or as UTF-8.
    std::u16string text;
    if (data[0] & 1) {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    } else {
        text = fromUtf8(data + 1, size - 1);
    }
    try {
        const double d = frame::textToNumber(text);
        if (!std::isfinite(d))
            std::abort();
    } catch (const frame::RuntimeError &e) {
        if (e.kind() != frame::RuntimeError::Kind::Overflow)
            std::abort();
    }
    return 0;
}
