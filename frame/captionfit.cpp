// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "captionfit.h"

#include <algorithm>
#include <cmath>

namespace frame {

double captionPointSize(double described, double available, const std::function<double(double)> &width)
{
    const double full = width(described);
    if (full <= available || described <= kSmallestCaptionPoints)
        return described;
    const auto fits = [&](double points) { return width(points) <= available; };
    // Text widths grow about in proportion to the size, so start from that estimate and
    // step to the largest size that fits; hinting makes the estimate off by a step or two.
    const double estimate = full > 0 ? described * available / full : described;
    double points = std::floor(estimate / kCaptionSizeStep) * kCaptionSizeStep;
    points = std::clamp(points, kSmallestCaptionPoints, described - kCaptionSizeStep);
    while (points > kSmallestCaptionPoints && !fits(points))
        points -= kCaptionSizeStep;
    while (points + kCaptionSizeStep < described && fits(points + kCaptionSizeStep))
        points += kCaptionSizeStep;
    return std::max(points, kSmallestCaptionPoints);
}

} // namespace frame
