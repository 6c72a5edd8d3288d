#pragma once
// Bit-block copies between surfaces: opaque, exclusive-or, and, and the colour-keyed
// transparent copy the picture sheets are drawn with.
//
// Every copy takes a source rectangle of `src` and puts its top-left corner at `at` of `dst`.
// The source rectangle is cut to the source's bounds and the destination to its clip; the
// copies return true when at least one pixel was written. A copy within one surface reads
// the source as it was before the copy.
#include "gfx/geometry.h"
#include "gfx/surface.h"

namespace harmovel::gfx {

bool CopyOpaque(Surface& dst, Point at, const Surface& src, const Rect& srcRect);
bool CopyXor(Surface& dst, Point at, const Surface& src, const Rect& srcRect);
bool CopyAnd(Surface& dst, Point at, const Surface& src, const Rect& srcRect);

// Pixels of `key` leave the target as it was, every other pixel replaces it: the outcome of
// XOR source, AND mask (MakeMask), XOR source, done here in one pass.
bool CopyKeyed(Surface& dst, Point at, const Surface& src, const Rect& srcRect, Colour key);

// The monochrome mask of a part of a colour sheet, as a colour-to-monochrome copy with `key`
// as the background colour makes it and a copy back into colour shows it: white (all bits
// set) where the sheet has `key`, black elsewhere. `mask` gets the size of the source
// rectangle cut to the sheet; false when that is empty.
bool MakeMask(const Surface& src, const Rect& srcRect, Colour key, Surface& mask);

// The transparent key of a picture sheet: the colour of its top-left pixel.
Colour KeyColour(const Surface& sheet);

}  // namespace harmovel::gfx
