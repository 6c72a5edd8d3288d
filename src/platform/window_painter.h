#pragma once
// What paints the window's client area. The window asks it for the rows it puts on the screen,
// a band of rows at a time, as it puts them there: nothing keeps a picture of the whole window
// besides the platform's own.
#include <cstdint>

namespace harmovel::platform {

struct Rect;

// `count` rows of `width` pixels 0x00BBGGRR, one after the other: the window's rows from `top`
// on.
struct PixelRows {
    uint32_t* pixels = nullptr;
    int width = 0;
    int top = 0;
    int count = 0;
};

class WindowPainter {
  public:
    // Paints `area` of the window (inside the rows and the client) into `rows`, every pixel of
    // it; the rest of the rows stays as it was.
    virtual void PaintRows(const PixelRows& rows, const Rect& area) = 0;

  protected:
    ~WindowPainter() = default;
};

}  // namespace harmovel::platform
