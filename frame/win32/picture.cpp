// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include <initguid.h> // defines the WIC GUIDs here, in the one file that uses them

#include <objbase.h>
#include <wincodec.h>

#include <utility>

namespace frame::win32 {

namespace {

// Releases a COM interface on every path.
template<class T>
class Com {
public:
    // Starts empty; the destructor releases whatever out() has received by then, so a chain of
    // calls that stops half way leaks nothing.
    Com() = default;
    ~Com()
    {
        if (m_p)
            m_p->Release();
    }
    // A copy would hold the same pointer without a reference of its own, and the two destructors
    // would release it twice.
    Com(const Com &) = delete;
    Com &operator=(const Com &) = delete;
    // For calls that store a new interface through a pointer. Fill each holder once: a second fill
    // overwrites the pointer without releasing the first interface.
    T **out() { return &m_p; }
    T *operator->() const { return m_p; }
    T *get() const { return m_p; }

private:
    T *m_p = nullptr;
};

// Pairs CoUninitialize with a CoInitializeEx that succeeded. S_FALSE, for a thread already in such
// an apartment, counts as success and needs its pair too; a failure must have none.
struct ComApartment {
    ComApartment() : ok(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~ComApartment()
    {
        if (ok)
            CoUninitialize();
    }
    bool ok;
};

} // namespace

Picture::Picture(std::wstring resource, SIZE size) : m_resource(std::move(resource)), m_size(size) {}

Picture::~Picture()
{
    wait();
}

void Picture::startDecode()
{
    // If CreateThread fails, m_thread stays null and wait() decodes on its caller's thread
    // instead.
    if (!m_thread && !m_decoded)
        m_thread = CreateThread(nullptr, 0, decode, this, 0, nullptr);
}

void Picture::resize(SIZE size)
{
    // The thread reads m_size and writes m_pixels and m_decoded, so it must have finished before
    // they change here.
    if (m_thread) {
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    m_size = size;
    m_pixels.clear();
    m_decoded = false;
    startDecode();
}

bool Picture::wait()
{
    if (!m_thread && !m_decoded)
        decode(this); // never started: decode here
    if (m_thread) {
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    return m_decoded;
}

DWORD WINAPI Picture::decode(void *self)
{
    auto *picture = static_cast<Picture *>(self);
    // Declared before the interface holders, so destroyed after them: each interface is released
    // while the apartment still exists.
    const ComApartment apartment;
    // A null module means the program's own executable. Resource memory stays mapped with it, so
    // nothing is freed later.
    HRSRC found = FindResourceW(nullptr, picture->m_resource.c_str(), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    auto *bytes = loaded ? static_cast<BYTE *>(LockResource(loaded)) : nullptr;
    if (!apartment.ok || !bytes)
        return 1;

    Com<IWICImagingFactory> factory;
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICBitmapScaler> scaler;
    Com<IWICFormatConverter> converter;
    const UINT width = picture->m_size.cx, height = picture->m_size.cy;
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    // Each step uses an interface that an earlier one made; && stops at the first failure, before
    // a null pointer is used.
    const bool ok =
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, reinterpret_cast<void **>(factory.out()))) &&
        SUCCEEDED(factory->CreateStream(stream.out())) &&
        SUCCEEDED(stream->InitializeFromMemory(bytes, SizeofResource(nullptr, found))) &&
        SUCCEEDED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                   decoder.out())) &&
        SUCCEEDED(decoder->GetFrame(0, frame.out())) &&
        SUCCEEDED(factory->CreateBitmapScaler(scaler.out())) &&
        SUCCEEDED(scaler->Initialize(frame.get(), width, height, WICBitmapInterpolationModeFant)) &&
        SUCCEEDED(factory->CreateFormatConverter(converter.out())) &&
        SUCCEEDED(converter->Initialize(scaler.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                        nullptr, 0, WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                        reinterpret_cast<BYTE *>(pixels.data())));
    // The pixels are handed over only when complete; after a failure m_decoded stays false and
    // paint() draws nothing.
    if (ok) {
        picture->m_pixels = std::move(pixels);
        picture->m_decoded = true;
    }
    return ok ? 0 : 1;
}

void Picture::paint(HDC dc) const
{
    if (!m_decoded)
        return;
    // A row is width * 4 bytes, already the multiple of 4 that a DIB needs, so the decoded rows
    // fit without padding.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_size.cx;
    info.bmiHeader.biHeight = -m_size.cy; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, m_size.cx, m_size.cy, 0, 0, 0, m_size.cy, m_pixels.data(), &info,
                      DIB_RGB_COLORS);
}

} // namespace frame::win32
