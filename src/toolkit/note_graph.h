#pragma once
// The per-note bar graph of the compensation editor: one column per note, each a signed value
// drawn as a bar from the zero line, edited with the pointer and the keys by one of fourteen
// tools. The graph only keeps the values and reports by tag; the owner decides which columns
// go into the voice and to the organ from Tool(), CurrentColumn() and AnchorColumn().
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/surface.h"
#include "toolkit/control.h"

namespace harmovel {

class CNoteGraph : public CControl {
  public:
    // The editing tools, as the tool strip numbers them.
    enum ToolNumber : uint8_t {
        kToolNone = 0,       // not editable with the pointer (the keys still edit)
        kToolPoint = 1,      // the column pressed follows the pointer's height
        kToolDraw = 2,       // freehand over the columns crossed, between pointer positions too
        kToolLine = 3,       // straight line from the press to the release
        kToolCurveLow = 4,   // parabola, flat at the lower end
        kToolCurveHigh = 5,  // parabola, flat at the higher end
        kToolIdle6 = 6,      // does nothing
        kToolShift = 7,      // moves all columns up or down with the pointer
        kToolScale = 8,      // stretches all columns with the pointer
        kToolMirror = 9,
        kToolNegate = 10,
        kToolClear = 11,
        kToolIdle12 = 12,  // does nothing
        kToolCopy = 13,    // the owner copies the values on the reports
        kToolPaste = 14,   // the owner pastes on the reports
    };

    // Outline of the selected column while a tool is chosen: RGB(244, 144, 47).
    static constexpr gfx::Colour kHighlightColour = gfx::Rgb(244, 144, 47);

    int32_t columnCount = 10;
    int32_t gap = 0;  // pixels left free at the right of each bar
    gfx::Colour barColour = gfx::kWhite;
    gfx::Colour curveColour = gfx::kWhite;
    int32_t columnWidth = 1;
    int32_t plotHeight = 0;  // widget height - 1
    std::vector<float> columnValues;
    int32_t selectedColumn = 0;
    int32_t anchorColumn = 0;      // column where the current press (freehand: stroke) began
    int32_t currentColumn = 0;     // under the pointer, within the editable columns
    gfx::Point dragStart{-1, -1};  // (-1, -1) when no line or curve is being drawn
    gfx::Point dragEnd{-1, -1};
    gfx::Point lastPoint{-1, -1};  // previous pointer position for freehand, shift and scale
    int32_t firstColumn = 0;
    int32_t lastColumn = 9;
    float pixelsPerUnit = 0.0f;  // plotHeight / (max - min)

    // Control overrides.
    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    // A line or curve being drawn is dropped; nothing is applied.
    void CancelPress() override;
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    // A press asks the window for the keyboard focus: the keys edit the selected column.
    void SetFocus() override;
    void KillFocus() override;
    // The pointer value only feeds the read-out: stored quietly, no repaint, no report.
    bool SetValue(float v) override;
    void SetMax(float v) override;
    void SetMin(float v) override;

    virtual void Setup(CPanel* ownerPage, const gfx::Rect& r, int32_t stackKey, int32_t count,
                       int32_t barGap, gfx::Colour bar, gfx::Colour curve, int32_t controlTag);
    // The live values; the owner reads and writes them directly.
    virtual std::span<float> ColumnValues();
    virtual int CurrentColumn() const;
    virtual int AnchorColumn() const;
    virtual int ColumnCount() const;
    // Clamps and quantises v, selects the column; false (and no report) when the column
    // keeps its value, otherwise repaints the column and reports a change.
    virtual bool SetColumnValue(int column, float v);
    virtual float ColumnValue(int column) const;
    virtual void SetFirstColumn(int column);
    virtual void SetLastColumn(int column);
    virtual void SetTool(uint8_t t);
    virtual uint8_t Tool() const;
    // The bar of the column; for a negative value top lies below bottom.
    virtual gfx::Rect ColumnRect(int column) const;
    virtual int ColumnAt(int x) const;
    // The user's edit is complete (or, while drawing, one more value): send it.
    virtual void Commit();
    virtual bool ShiftAll(int x, int y);
    virtual bool ScaleAll(int x, int y);

    // Another curve, one value a column, drawn over the bars as a line in `colour` (the other
    // configuration's in a comparison); no values for none.
    void SetOverlay(std::vector<float> values, gfx::Colour colour);
    const std::vector<float>& Overlay() const { return overlay_; }

    // The value at a height in the widget: the top edge gives max, the bottom edge min.
    float ValueAtY(int y) const;
    // The column under x, limited to the editable columns.
    int EditableColumnAt(int x) const;

  protected:
    uint8_t tool = kToolNone;

  private:
    float Quantise(float v) const;
    void RecomputeScale();
    void InvalidateColumn(int column);
    void InvalidateAll();
    bool DrawStroke(int x, int y);
    void ApplyLine(int left, int right, float vLeft, float vRight);
    void ApplyCurve(int left, int right, float vLeft, float vRight);
    // The graph's part `band` (graph coordinates) into `rows`, which hold it.
    void DrawBand(gfx::Surface& rows, const gfx::Rect& band);
    void DrawCurvePreview(gfx::Surface& rows);
    void DrawOverlay(gfx::Surface& rows);
    gfx::Rect ValueRect(int column, float v) const;

    std::vector<float> overlay_;
    gfx::Colour overlayColour_ = gfx::kNoColour;
    std::vector<gfx::Point> overlayPoints_;

    // Made once by Setup, so that a repaint allocates nothing: the composition buffer (a band
    // of kScratchRows rows of the widget's width, the graph being composed a band at a time)
    // and the points of the curve preview.
    static constexpr int kScratchRows = 16;
    gfx::Surface scratch_;
    std::vector<gfx::Point> curvePoints_;
};

}  // namespace harmovel
