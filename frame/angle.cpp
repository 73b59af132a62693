// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "angle.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace frame {

namespace {

// 2 / pi to 1280 bits, most significant word first: 2 / pi = sum of kTwoOverPi[i] x 2^(-32(i+1)).
// Enough for the largest double (2^1024) and 190 bits below the binary point after it.
constexpr std::array<std::uint32_t, 40> kTwoOverPi = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D,
};

// pi / 2 as a double and the double nearest to what it leaves out.
constexpr double kHalfPiHigh = 1.5707963267948966;
constexpr double kHalfPiLow = 6.123233995736766e-17;

constexpr int kWords = 7; // words of 2 / pi taken: 224 bits, from just above the binary point

// A product accumulated in 32-bit words, least significant first.
using Wide = std::array<std::uint32_t, kWords + 4>;

// The 64 bits of `wide` from bit `position` up.
std::uint64_t bitsAt(const Wide &wide, int position)
{
    const int word = position / 32;
    const int shift = position % 32;
    const std::uint64_t low = wide[word] | std::uint64_t{wide[word + 1]} << 32;
    if (shift == 0)
        return low;
    return low >> shift | std::uint64_t{wide[word + 2]} << (64 - shift);
}

// a x b + c exactly, as a double-double, with no fused multiply-add: Dekker's product.
void split(double a, double &high, double &low)
{
    const double scaled = a * 134217729.0; // 2^27 + 1
    high = scaled - (scaled - a);
    low = a - high;
}

void exactProduct(double a, double b, double &product, double &error)
{
    product = a * b;
    double aHigh, aLow, bHigh, bLow;
    split(a, aHigh, aLow);
    split(b, bHigh, bLow);
    error = ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
}

} // namespace

ReducedAngle reduceAngle(double radians)
{
    // |radians| = mantissa x 2^exponent, the mantissa a 53-bit whole number.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(radians), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;

    // Words of 2 / pi whose products with the mantissa are whole multiples of 4 quarter turns
    // add nothing: start at the first that reaches below 2^2.
    const int first = exponent >= 34 ? (exponent - 2) / 32 : 0;
    Wide wide{};
    const std::uint64_t mantissaWords[2] = {mantissa & 0xFFFFFFFF, mantissa >> 32};
    for (int j = 0; j < kWords; ++j) {
        const std::uint32_t word = kTwoOverPi[static_cast<std::size_t>(first + j)];
        const int at = kWords - 1 - j;
        for (int m = 0; m < 2; ++m) {
            std::uint64_t carry = mantissaWords[m] * word;
            for (int k = at + m; carry != 0; ++k) {
                carry += wide[static_cast<std::size_t>(k)];
                wide[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(carry);
                carry >>= 32;
            }
        }
    }
    // Bit 0 of `wide` weighs 2^(exponent - 32 (first + kWords)); the binary point is `point` up.
    const int point = 32 * (first + kWords) - exponent;
    int quadrant = static_cast<int>(bitsAt(wide, point) & 3);
    std::uint64_t high = bitsAt(wide, point - 64); // the quarter turns' fraction, 128 bits
    std::uint64_t low = bitsAt(wide, point - 128);
    bool negative = false;
    if (high >> 63) {
        // Half a quarter turn or more: the remainder from the next quarter turn, negative.
        quadrant = (quadrant + 1) & 3;
        negative = true;
        low = ~low + 1;
        high = ~high + (low == 0 ? 1 : 0);
    }

    // The fraction as a double-double, then times pi / 2.
    const double fractionHigh = static_cast<double>(high);
    const auto rounded = static_cast<std::uint64_t>(fractionHigh);
    const double rest = static_cast<double>(static_cast<std::int64_t>(high - rounded)) +
                        std::ldexp(static_cast<double>(low), -64);
    const double turnHigh = std::ldexp(fractionHigh, -64);
    const double turnLow = std::ldexp(rest, -64);
    double product, error;
    exactProduct(turnHigh, kHalfPiHigh, product, error);
    error += turnHigh * kHalfPiLow + turnLow * kHalfPiHigh;
    double sumHigh = product + error;
    double sumLow = error - (sumHigh - product);
    if (negative) {
        sumHigh = -sumHigh;
        sumLow = -sumLow;
    }
    return {quadrant, sumHigh, sumLow};
}

} // namespace frame
