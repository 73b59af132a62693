// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace frame {

// A fixed-size label never wraps or cuts its caption: a result cut or broken over lines
// shows another number. A caption wider than the label's inner width at the described size
// is drawn on one line at the largest smaller size of the same face that fits; one that
// fits keeps the described size. Every window layer draws by this rule and only measures.

// Sizes are tried in quarter points, the step the descriptions' sizes come in.
inline constexpr double kCaptionSizeStep = 0.25;
// Below this nothing is readable; a caption still too wide is drawn at it and clipped.
inline constexpr double kSmallestCaptionPoints = 4.0;

// The point size to draw a caption at. `width(points)` is the caption's width drawn at that
// size, in the unit of `available`, the width the label has for it.
double captionPointSize(double described, double available,
                        const std::function<double(double points)> &width);

} // namespace frame
