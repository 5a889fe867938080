#pragma once
// Where every control of the main window stands, for both views: pixels at 96
// dots per inch in the window's client area, the table check boxes in GroupBox1's.
#include <array>

#include "app/MainKonvTexts.h"
#include "convert/Tables.h"

namespace layout {

struct Rect {
    int left, top, width, height;
    constexpr int right() const { return left + width; }  // the first pixel beyond it
    constexpr int bottom() const { return top + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The design's client area: 350 x 387 outside with the classic 4-pixel frame and
// 19-pixel caption, placed at 200, 113 on the screen.
inline constexpr int ClientWidth = 342;
inline constexpr int ClientHeight = 360;
inline constexpr int DesignLeft = 200;
inline constexpr int DesignTop = 113;

inline constexpr Rect Label2{10, 7, 322, 50};
inline constexpr Rect Label1{12, 61, 74, 13};
// Sized to its text with its right edge fixed, so it grows to the left; this is
// its empty size.
inline constexpr Rect lblData{325, 62, 3, 13};
// Space kept between Label1 and the longest folder shown.
inline constexpr int LblDataGap = 8;
inline constexpr Rect rgAkce{11, 207, 318, 44};
inline constexpr Rect BtnAkce{170, 318, 75, 25};
inline constexpr Rect StatePnl{10, 286, 319, 21};
inline constexpr Rect btnCancel{254, 318, 75, 25};
inline constexpr Rect GroupBox1{11, 102, 318, 97};
inline constexpr Rect chbJustData{11, 262, 264, 17};
inline constexpr Rect edData{11, 76, 318, 21};
inline constexpr Rect edZpUhr{12, 319, 93, 21};

// The widest lblData may get without running over Label1, whose right edge (the
// first pixel beyond it) is given: a stand-in font may have widened it.
constexpr int LblDataWidest(int label1Right) { return lblData.right() - (label1Right + LblDataGap); }

// The progress bar lies in the foot of StatePnl, inside its bevel, so that the
// other controls keep their places.
constexpr Rect StateProgressIn(int panelWidth, int panelHeight) { return {2, panelHeight - 5, panelWidth - 4, 3}; }

// A radio group's items fill the box below its caption column by column, in
// equal cells, as the classic radio group lays them out.
constexpr Rect RadioItem(int index, int count, int columns, int width, int height, int captionHeight) {
    const int rows = (count + columns - 1) / columns;
    const int top = captionHeight + 2;
    const int left = 8;
    const int cellWidth = (width - 2 * left) / columns;
    const int cellHeight = (height - top - 4) / rows > 1 ? (height - top - 4) / rows : 1;
    return {left + index / rows * cellWidth, top + index % rows * cellHeight, cellWidth, cellHeight};
}
inline constexpr int rgAkceColumns = 2;

// The seven table check boxes in GroupBox1, in their focus order.
struct TableBoxDesign {
    convert::TableId table;
    const char* name;
    const char* caption;  // UTF-8
    Rect rect;
};
inline constexpr std::array<TableBoxDesign, convert::TableCount> TableBoxes{{
    {convert::TableId::Adresy, "adrChB", maintexts::adrChB, {11, 20, 89, 17}},
    {convert::TableId::Uzivatele, "usrchb", maintexts::usrchb, {239, 20, 68, 17}},
    {convert::TableId::Uhrady, "uhrChb", maintexts::uhrChb, {115, 20, 94, 17}},
    {convert::TableId::Doklady, "HdrChb", maintexts::HdrChb, {12, 39, 66, 23}},
    {convert::TableId::Pohyby, "HstchB", maintexts::HstchB, {12, 66, 69, 17}},
    {convert::TableId::DokladyArchiv, "hdrArcChb", maintexts::hdrArcChb, {116, 44, 93, 15}},
    {convert::TableId::PohybyArchiv, "HstArcCHB", maintexts::HstArcCHB, {116, 66, 93, 17}},
}};

} // namespace layout
