// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reduction of a large angle to a quarter turn, the same on every build.
//
// A C library's sine of a large argument is only as good as its reduction by pi / 2, and the
// libraries the back ends link differ there: glibc and the browser build's musl reduce with
// enough bits of 2 / pi to be exact, while the 32-bit Windows build's reduces with the x87's
// 66-bit pi, so that its digits drift as angles grow, and from about 1e18 radians even the
// third decimal of a sine is wrong (1e22 rad: glibc -0.852, x87 0.463). The core reduces every
// angle beyond pi / 4 itself, with 1280 bits of 2 / pi, and asks the library only for the sine
// or cosine of the remainder, which every library gets right to the last bit or one off.
//
//   reduceAngle(1e22)   -> quadrant 3, remainder 0.5506189342358097: sin(1e22) = -cos(0.5506...)
//                          = -0.852, cos(1e22) = sin(0.5506...) = 0.523
//   reduceAngle(1e300)  -> quadrant 3, remainder -0.613076157357336
//   reduceAngle(-1e22)  -> as for 1e22: the sign is the caller's to fold in
//
// Limits: finite angles beyond kReduceBeyond in size (smaller ones are the library's). The
// remainder is right to about 2^-130 of a quarter turn, which keeps it exact in double-double
// even for the double closest to a multiple of pi / 2 (6381956970095103 x 2^797, whose
// remainder is about 4.7e-19).

namespace frame {

// Angles beyond this size are reduced by reduceAngle; up to it every library's own sine and
// cosine are right to within an ulp, and are used as they are. (The Windows build's library is
// already a thousand ulps off at 2^16 radians.)
inline constexpr double kReduceBeyond = 0.78539816339744828; // pi / 4

struct ReducedAngle {
    int quadrant; // |radians| = (4n + quadrant) pi/2 + remainder, quadrant 0..3
    double high;  // the remainder, |high + low| <= pi / 4, as an unevaluated sum
    double low;
};

ReducedAngle reduceAngle(double radians);

} // namespace frame
