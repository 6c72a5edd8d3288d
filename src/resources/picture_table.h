#pragma once
// Every picture, cursor and icon resource of the program with its size and frame layout, as
// the views load them. The painters make each sheet exactly this size; the frames of a sheet
// are numbered from 1, left to right, then top to bottom.
#include <span>
#include <string_view>

namespace harmovel::resources {

enum class PictureKind {
    kControl,     // a control's frames, drawn transparently with the top-left pixel as key
    kBackground,  // a page backdrop or a picture drawn opaque as one frame
};

struct PictureSpec {
    int number;
    int width;  // of the whole sheet
    int height;
    int frameWidth;
    int frameHeight;
    int frameCount;  // (width / frameWidth) x (height / frameHeight)
    PictureKind kind;
    std::string_view role;

    int columns() const { return width / frameWidth; }
    int rows() const { return height / frameHeight; }
};

struct CursorSpec {
    int number;
    int width;
    int height;
    int hotX;
    int hotY;
    std::string_view role;
};

struct IconSpec {
    int number;
    int size;  // square
    std::string_view role;
};

std::span<const PictureSpec> PictureTable();
std::span<const CursorSpec> CursorTable();
std::span<const IconSpec> IconTable();

// nullptr when the number is not a picture (cursor, icon) of the program.
const PictureSpec* FindPictureSpec(int number);
const CursorSpec* FindCursorSpec(int number);
const IconSpec* FindIconSpec(int number);

}  // namespace harmovel::resources
