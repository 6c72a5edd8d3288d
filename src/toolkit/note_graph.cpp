#include "toolkit/note_graph.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/blit.h"
#include "gfx/draw.h"
#include "platform/host.h"

namespace harmovel {

// --- set-up and plain accessors

void CNoteGraph::Setup(CPanel* ownerPage, const gfx::Rect& r, int32_t stackKey, int32_t count,
                       int32_t barGap, gfx::Colour bar, gfx::Colour curve, int32_t controlTag) {
    columnCount = std::max(count, 1);
    gap = barGap;
    barColour = bar;
    curveColour = curve;
    // At least one pixel, so that a pointer position always names a column.
    columnWidth = std::max(r.width() / columnCount, 1);
    plotHeight = r.height() - 1;
    firstColumn = 0;
    lastColumn = columnCount - 1;
    RecomputeScale();
    columnValues.assign(size_t(columnCount), 0.0f);
    scratch_.Resize(std::max(r.width(), 0), std::min(std::max(r.height(), 0), kScratchRows));
    curvePoints_.reserve(size_t(std::max(r.width(), 0)) + 1);
    Create(ownerPage, nullptr, r, stackKey, controlTag);
}

std::span<float> CNoteGraph::ColumnValues() { return columnValues; }
int CNoteGraph::CurrentColumn() const { return currentColumn; }
int CNoteGraph::AnchorColumn() const { return anchorColumn; }
int CNoteGraph::ColumnCount() const { return columnCount; }
void CNoteGraph::SetTool(uint8_t t) { tool = t; }
uint8_t CNoteGraph::Tool() const { return tool; }
void CNoteGraph::Commit() { NotifyCommit(); }

float CNoteGraph::ColumnValue(int column) const {
    if (column < 0 || column >= int(columnValues.size())) return 0.0f;
    return columnValues[size_t(column)];
}

// The editable range never turns inside out, so a pointer position always has a column.
void CNoteGraph::SetFirstColumn(int column) {
    firstColumn = std::min(std::max(column, 0), lastColumn);
}

// Since each end stops at the other, the order of calls matters: from 0..10 to 20..30 the last
// column must be set first, or SetFirstColumn(20) stops at 10. Going down, the first column goes
// first.
void CNoteGraph::SetLastColumn(int column) {
    lastColumn = std::max(std::min(column, columnCount - 1), firstColumn);
}

// Division rounds towards zero, so a small negative x also gives column 0; a caller that must
// refuse points left of the graph tests x itself.
int CNoteGraph::ColumnAt(int x) const { return x / columnWidth; }

int CNoteGraph::EditableColumnAt(int x) const {
    return std::clamp(ColumnAt(x), firstColumn, lastColumn);
}

// With a plotHeight of 100 over -50..50, y 25 gives 25. A y outside the plot gives a value outside
// the range, which the users of the result clamp.
float CNoteGraph::ValueAtY(int y) const {
    if (plotHeight <= 0) return min;
    return min + (max - min) * float(plotHeight - y) / float(plotHeight);
}

// Records the value under the pointer without repainting or reporting; column changes do that in
// SetColumnValue.
bool CNoteGraph::SetValue(float v) {
    v = Clamp(v);
    if (v == value) return false;
    value = v;
    return true;
}

void CNoteGraph::SetMax(float v) {
    CControl::SetMax(v);
    RecomputeScale();
}

void CNoteGraph::SetMin(float v) {
    CControl::SetMin(v);
    RecomputeScale();
}

void CNoteGraph::RecomputeScale() {
    pixelsPerUnit = max > min ? float(plotHeight) / (max - min) : 0.0f;
}

// Rounded to the step with halves away from zero, and kept in range even when the range is
// not a whole number of steps.
float CNoteGraph::Quantise(float v) const {
    v = Clamp(v);
    // The second clamp matters with step 3 and range 0..11: 11 rounds to 12 and comes back to 11.
    if (step > 0.0f) v = Clamp(step * std::round(v / step));
    return v;
}

// Returns true only when the stored value changed. It reports value-changed itself but leaves the
// commit to the caller.
bool CNoteGraph::SetColumnValue(int column, float v) {
    if (column < 0 || column >= int(columnValues.size())) return false;
    if (selectedColumn != column) {
        InvalidateColumn(selectedColumn);
        selectedColumn = column;
    }
    // Compared after quantising: a pointer that moves within one step changes nothing and
    // must not send the same value to the organ again.
    const float q = Quantise(v);
    float& stored = columnValues[size_t(column)];
    if (q == stored) return false;
    stored = q;
    InvalidateColumn(column);
    NotifyChanged();
    return true;
}

// --- repainting

void CNoteGraph::InvalidateColumn(int column) {
    if (column < 0 || column >= columnCount) return;
    const int left = rect.left + column * columnWidth;
    InvalidateRect({left, rect.top, left + columnWidth, rect.bottom});
}

void CNoteGraph::InvalidateAll() { Invalidate(); }

// --- pointer

void CNoteGraph::OnLButtonDown(unsigned flags, int x, int y) {
    if (!enabled || tool == kToolNone) return;
    const int k = ColumnAt(x);
    if (x < 0 || k < firstColumn || k > lastColumn) return;
    pressed = true;
    InvalidateColumn(selectedColumn);
    selectedColumn = k;
    anchorColumn = k;
    // The point tool keeps its column for the whole press, so it must be the pressed one even
    // when no hover came first.
    currentColumn = k;
    InvalidateColumn(k);
    // dragStart stays put for the line and curve tools, while lastPoint advances with each shift
    // or scale step. As the move below arrives at the same y, those two change nothing on the
    // press itself.
    dragStart = lastPoint = {x, y};
    OnMouseMove(flags, x, y);
}

void CNoteGraph::OnMouseMove(unsigned flags, int x, int y) {
    SetValue(ValueAtY(y));
    if (!(tool == kToolPoint && pressed)) currentColumn = EditableColumnAt(x);
    if (!pressed) {
        NotifyHover(flags, x, y);
        return;
    }
    dragEnd = {std::clamp(x, firstColumn * columnWidth, (lastColumn + 1) * columnWidth), y};
    if (selectedColumn != currentColumn) {
        InvalidateColumn(selectedColumn);
        selectedColumn = currentColumn;
        InvalidateColumn(selectedColumn);
    }
    switch (tool) {
        case kToolPoint:
            if (SetColumnValue(selectedColumn, value)) Commit();
            break;
        case kToolDraw:
            if (DrawStroke(x, y)) Commit();
            break;
        case kToolLine:
        case kToolCurveLow:
        case kToolCurveHigh:
            InvalidateAll();  // the preview follows the pointer
            break;
        case kToolShift:
        case kToolScale: {
            const bool changed = tool == kToolShift ? ShiftAll(x, y) : ScaleAll(x, y);
            InvalidateAll();
            if (changed) {
                NotifyChanged();
                Commit();
            }
            break;
        }
        default:
            return;
    }
    NotifyHover(flags, x, y);
}

// Drops an unfinished line or curve; edits already made during the drag remain. With pressed
// cleared, a release that still arrives applies nothing.
void CNoteGraph::CancelPress() {
    if (!pressed) return;
    pressed = false;
    dragStart = dragEnd = {-1, -1};
    InvalidateAll();
}

void CNoteGraph::OnLButtonUp(unsigned /*flags*/, int x, int /*y*/) {
    // A release without a press of ours (the press was ignored) must not apply a tool.
    if (!enabled || !pressed) return;
    pressed = false;
    currentColumn = EditableColumnAt(x);
    // The ends are sorted by column and their heights go with them: press in 8, release in 3, and
    // column 3 takes the release height. In a drag within one column the press counts as left, so
    // its height is used.
    const bool pressIsLeft = anchorColumn <= currentColumn;
    const int left = std::min(anchorColumn, currentColumn);
    const int right = std::max(anchorColumn, currentColumn);
    const float vLeft = ValueAtY(pressIsLeft ? dragStart.y : dragEnd.y);
    const float vRight = ValueAtY(pressIsLeft ? dragEnd.y : dragStart.y);
    const int last = std::min(lastColumn, int(columnValues.size()) - 1);

    switch (tool) {
        case kToolLine:
            ApplyLine(left, right, vLeft, vRight);
            break;
        case kToolCurveLow:
        case kToolCurveHigh:
            ApplyCurve(left, right, vLeft, vRight);
            break;
        case kToolMirror:
            for (int i = 0, j = last; i < j; ++i, --j)
                std::swap(columnValues[size_t(i)], columnValues[size_t(j)]);
            break;
        case kToolNegate:
            for (int i = 0; i <= last; ++i) {
                float& v = columnValues[size_t(i)];
                if (v != 0.0f) v = Clamp(-v);  // no negative zero
            }
            break;
        case kToolClear:
            for (int i = 0; i <= last; ++i) columnValues[size_t(i)] = Clamp(0.0f);
            break;
        case kToolCopy:
        case kToolPaste:
            break;  // the owner acts on the reports
        // Point, draw, shift and scale have reported during the drag already.
        default:
            return;
    }
    if (tool == kToolLine || tool == kToolCurveLow || tool == kToolCurveHigh)
        dragStart = dragEnd = {-1, -1};
    InvalidateAll();
    NotifyChanged();
    Commit();
}

// Freehand: the columns from the previous pointer position to this one follow the straight line
// between the two heights, so that a fast drag leaves no column out. The stroke's first column
// becomes the anchor, so that the owner takes the whole stroke at once.
bool CNoteGraph::DrawStroke(int x, int y) {
    const int from = EditableColumnAt(lastPoint.x);
    const float vFrom = Clamp(ValueAtY(lastPoint.y));
    lastPoint = {x, y};
    anchorColumn = from;
    const int span = std::abs(currentColumn - from);
    const int direction = currentColumn >= from ? 1 : -1;
    bool changed = false;
    for (int i = 0; i <= span; ++i) {
        const int column = from + direction * i;
        const float q = Quantise(span == 0 ? value : vFrom + (value - vFrom) * float(i) / float(span));
        float& stored = columnValues[size_t(column)];
        if (q == stored) continue;
        stored = q;
        InvalidateColumn(column);
        changed = true;
    }
    if (changed) NotifyChanged();
    return changed;
}

void CNoteGraph::ApplyLine(int left, int right, float vLeft, float vRight) {
    if (left == right) {
        columnValues[size_t(left)] = Quantise(vLeft);
        return;
    }
    for (int i = 0; i <= right - left; ++i) {
        const float v = vLeft + float(i) * (vRight - vLeft) / float(right - left);
        columnValues[size_t(left + i)] = Quantise(v);
    }
}

// A parabola through both ends, flat at the vertex end: the lower value for the low curve,
// the higher value for the high curve. Curves are not quantised.
void CNoteGraph::ApplyCurve(int left, int right, float vLeft, float vRight) {
    if (left == right) {
        columnValues[size_t(left)] = Clamp(vLeft);
        return;
    }
    const bool vertexLeft = tool == kToolCurveLow ? vLeft <= vRight : vLeft >= vRight;
    const int vertex = vertexLeft ? left : right;
    const float atVertex = vertexLeft ? vLeft : vRight;
    const float atOther = vertexLeft ? vRight : vLeft;
    const float span = float(right - left);
    // Over a distance of four columns from 0 to 16, the low curve has k = 1 and gives 0, 1, 4, 9,
    // 16; the high curve has its vertex at the right, k = -1, and gives 0, 7, 12, 15, 16.
    const float k = (atOther - atVertex) / (span * span);
    for (int i = left; i <= right; ++i) {
        const float d = float(i - vertex);
        columnValues[size_t(i)] = Clamp(k * d * d + atVertex);
    }
}

bool CNoteGraph::ShiftAll(int x, int y) {
    if (y == lastPoint.y) return false;
    const int last = std::min(lastColumn, int(columnValues.size()) - 1);
    float top = 0.0f;
    float bottom = 0.0f;
    for (int i = 0; i <= last; ++i) {
        top = std::max(top, columnValues[size_t(i)]);
        bottom = std::min(bottom, columnValues[size_t(i)]);
    }
    float d = plotHeight > 0 ? (max - min) * float(lastPoint.y - y) / float(plotHeight) : 0.0f;
    // One shortened step for all columns keeps their shape: with max 50 and a top of 45, a shift
    // of 8 becomes 5. Clamping each column by itself would flatten the peaks.
    if (top + d > max) d = max - top;
    if (bottom + d < min) d = min - bottom;
    // Moved on even when the step was cut, so turning the pointer back takes effect at once.
    lastPoint = {x, y};
    if (d == 0.0f) return false;
    for (int i = 0; i <= last; ++i) columnValues[size_t(i)] = Clamp(columnValues[size_t(i)] + d);
    return true;
}

bool CNoteGraph::ScaleAll(int x, int y) {
    if (y == lastPoint.y) return false;
    const int last = std::min(lastColumn, int(columnValues.size()) - 1);
    float top = 0.0f;
    float bottom = 0.0f;
    for (int i = 0; i <= last; ++i) {
        top = std::max(top, columnValues[size_t(i)]);
        bottom = std::min(bottom, columnValues[size_t(i)]);
    }
    // One pixel up adds 1 percent and one down takes 1 percent off. The factor is relative to the
    // last move, so the steps of a drag multiply.
    float g = std::clamp(1.0f - float(y - lastPoint.y) * 0.01f, 0.5f, 1.5f);
    lastPoint = {x, y};
    // Both limits apply: the top alone may still let the bottom run past min.
    if (g * top > max) g = max / top;
    // Range -50..50, top 40, bottom -45, factor 1.2: the top reaches 48, but the bottom would
    // reach -54, so the factor falls to about 1.11.
    if (g * bottom < min) g = min / bottom;
    if (g == 1.0f) return false;
    for (int i = 0; i <= last; ++i) columnValues[size_t(i)] = Clamp(columnValues[size_t(i)] * g);
    return true;
}

// --- keys

void CNoteGraph::SetFocus() { FocusRequest(); }
void CNoteGraph::KillFocus() { focused = false; }

void CNoteGraph::OnKeyDown(unsigned key, unsigned /*repeat*/, unsigned flags) {
    if (!enabled) return;
    const bool shift = (flags & platform::kKeyFlagShift) != 0;
    // A selection left beyond a shorter compass comes back into the editable columns first.
    const int selected = std::clamp(selectedColumn, firstColumn, lastColumn);
    if (selected != selectedColumn) {
        InvalidateColumn(selectedColumn);
        selectedColumn = selected;
        InvalidateColumn(selectedColumn);
    }
    // A key edit is a one-column edit of the selected column: the owner takes over and sends
    // the columns named by the current and anchor columns, so both name it.
    auto editSelected = [&](float v) {
        currentColumn = anchorColumn = selectedColumn;
        if (SetColumnValue(selectedColumn, v)) Commit();
    };
    // No value changes here, so the move is reported without a commit; the anchor column stays
    // where it was.
    auto moveSelection = [&](int delta) {
        InvalidateColumn(selectedColumn);
        selectedColumn = std::clamp(selectedColumn + delta, firstColumn, lastColumn);
        InvalidateColumn(selectedColumn);
        currentColumn = selectedColumn;
        NotifyChanged();
    };
    const float stored = ColumnValue(selectedColumn);
    switch (key) {
        case platform::kKeyBackspace:
        case platform::kKeyDelete:
            editSelected(0.0f);
            break;
        case platform::kKeyLeft:
            moveSelection(shift ? -12 : -1);
            break;
        case platform::kKeyRight:
            moveSelection(shift ? 12 : 1);
            break;
        case platform::kKeyUp:
            // SetColumnValue rounds the sum, so an unquantised 3.3 from a curve goes to 4 with
            // step 1.
            editSelected(stored + (shift ? 10.0f : 1.0f) * step);
            break;
        case platform::kKeyDown:
            editSelected(stored - (shift ? 10.0f : 1.0f) * step);
            break;
        default:
            break;
    }
}

// --- drawing

gfx::Rect CNoteGraph::ColumnRect(int column) const { return ValueRect(column, ColumnValue(column)); }

gfx::Rect CNoteGraph::ValueRect(int column, float v) const {
    const bool up = v >= 0.0f;
    const int left = column * columnWidth;
    const int zero = int(float(up ? 1 : 0) + float(plotHeight) + min * pixelsPerUnit);
    const int top = int((up ? -0.5f : 1.5f) + float(zero) - v * pixelsPerUnit);
    return {left, top, left + columnWidth - gap, zero};
}

void CNoteGraph::SetOverlay(std::vector<float> values, gfx::Colour colour) {
    if (values == overlay_ && colour == overlayColour_) return;
    overlay_ = std::move(values);
    overlayColour_ = colour;
    Invalidate();
}

// A line through the top of the bar each value of the overlay would have.
void CNoteGraph::DrawOverlay(gfx::Surface& rows) {
    if (overlay_.size() != static_cast<size_t>(columnCount) || overlayColour_ == gfx::kNoColour) return;
    overlayPoints_.clear();
    for (int k = 0; k < columnCount; ++k) {
        const gfx::Rect bar = ValueRect(k, overlay_[static_cast<size_t>(k)]);
        overlayPoints_.push_back({bar.left + (columnWidth - gap) / 2, bar.top});
    }
    gfx::Polyline(rows, overlayPoints_, {overlayColour_, 1});
}

void CNoteGraph::DrawCurvePreview(gfx::Surface& rows) {
    const gfx::Pen pen{curveColour, 1};
    if (dragStart.x == dragEnd.x) {
        gfx::Line(rows, dragStart, dragEnd, pen);
        return;
    }
    // In pixels the lower value is the larger y.
    const bool vertexStart =
        tool == kToolCurveLow ? dragStart.y >= dragEnd.y : dragStart.y <= dragEnd.y;
    const gfx::Point v = vertexStart ? dragStart : dragEnd;
    const gfx::Point o = vertexStart ? dragEnd : dragStart;
    const int dir = dragEnd.x > dragStart.x ? 1 : -1;
    curvePoints_.clear();
    for (int x = dragStart.x;; x += dir) {
        const float t = float(x - v.x) / float(o.x - v.x);
        const float y = float(v.y) + float(o.y - v.y) * t * t;
        curvePoints_.push_back({x, int(std::lround(y))});
        if (x == dragEnd.x) break;
    }
    gfx::Polyline(rows, curvePoints_, pen);
}

void CNoteGraph::DrawBand(gfx::Surface& rows, const gfx::Rect& band) {
    rows.SetClip(band);
    gfx::FillRect(rows, band, gfx::kBlack);
    const int firstDrawn = band.left / columnWidth;
    const int lastDrawn = std::min(band.right / columnWidth, columnCount - 1);
    for (int k = firstDrawn; k <= lastDrawn; ++k) {
        const bool highlight = tool != kToolNone && k == selectedColumn;
        gfx::Rectangle(rows, ColumnRect(k), {highlight ? kHighlightColour : barColour, 1}, barColour);
    }
    DrawOverlay(rows);
    // The previews exist only while a press is drawing them.
    if (pressed && dragStart.x >= 0 && dragEnd.x >= 0) {
        if (tool == kToolLine)
            gfx::Line(rows, dragStart, dragEnd, {curveColour, 1});
        else if (tool == kToolCurveLow || tool == kToolCurveHigh)
            DrawCurvePreview(rows);
    }
}

// Composed a band of rows at a time in graph coordinates (the scratch rows held as a region of
// the graph cut at the band's top), each band exclusive-ored onto the target.
void CNoteGraph::Draw(gfx::Surface& surface, const gfx::Rect& clip) {
    const gfx::Rect area = gfx::Intersect(clip, rect);
    const gfx::Rect local = gfx::Intersect(area.Offset(-rect.left, -rect.top), {0, 0, rect.width(), rect.height()});
    if (local.empty() || scratch_.empty()) return;
    for (int top = local.top; top < local.bottom; top += scratch_.height()) {
        gfx::Surface rows = gfx::Surface::Region(scratch_, {0, -top, scratch_.width(), rect.height() - top});
        const gfx::Rect band = gfx::Intersect(local, rows.bounds());
        DrawBand(rows, band);
        gfx::CopyXor(surface, {rect.left + band.left, rect.top + band.top}, rows, band);
    }
}

}  // namespace harmovel
