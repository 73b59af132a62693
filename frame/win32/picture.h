// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace frame::win32 {

// A stored JPEG (an RCDATA resource) decoded by the Windows Imaging Component on a thread of
// its own, straight to the size of its box.
class Picture {
public:
    Picture(std::wstring resource, SIZE size);
    ~Picture();
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;

    void startDecode();
    // Decoded again at `size`, as when the window moves to a monitor of another DPI.
    void resize(SIZE size);
    // Waits for the decode; false when the picture does not decode.
    bool wait();
    // Draws the decoded pixels at (0, 0); nothing before the decode is done.
    void paint(HDC dc) const;

private:
    static DWORD WINAPI decode(void *self);

    std::wstring m_resource;
    SIZE m_size;
    std::vector<std::uint32_t> m_pixels;
    bool m_decoded = false;
    HANDLE m_thread = nullptr;
};

} // namespace frame::win32
