// Where a slide goes on every monitor of the window: the one size its photo is decoded for, and
// the rectangle each monitor shows the slide image in. Both screen layers paint through it.
#pragma once

#include <vector>

#include "runtime/Screen.h"

namespace lv::runtime {

// A photo of width x height larger than the screen, shrunk to fit it keeping its proportions;
// a photo that fits keeps its size (it is never enlarged).
TScreenSize FitInside(int width, int height, TScreenSize screen);

// The size a slide's photo is decoded for, so that one decode serves every monitor: the
// largest width and the largest height of the screens the monitors stand for. At natural size
// the part of the photo that this size shows holds what every monitor shows; a fitted photo
// fits the largest monitor and is shrunk further for smaller ones.
TScreenSize DecodeSize(const std::vector<TMonitor>& monitors);

// Where a slide image of the given size (decoded for DecodeSize) is painted on a monitor, in
// window coordinates: centred on the screen the monitor stands for, fitted to that screen first
// when the show fits its photos, and scaled by the monitor's size against that screen's. The
// rectangle's size is the size the image is painted at; where it differs from the image's, the
// image is shrunk to it (ShrinkSlide).
TRect SlidePlace(const TMonitor& monitor, TScreenSize image, bool fit);

// The part of `rect` that lies inside `clip`; empty (no width or height) where they do not meet.
TRect Intersection(const TRect& rect, const TRect& clip);

// The parts of `area` that none of `covered` covers, as rectangles that do not overlap: what
// a slide's colour fills around the photos, so that no pixel is painted twice.
std::vector<TRect> Uncovered(const TRect& area, const std::vector<TRect>& covered);

}  // namespace lv::runtime
