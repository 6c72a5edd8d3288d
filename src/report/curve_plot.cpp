#include "report/curve_plot.h"

#include <algorithm>

#include "model/format.h"
#include "report/report_texts.h"

namespace harmovel::report {

namespace {

// The plot's frame in SVG units: a byte of the curve is one unit high, so the plot spans the
// whole byte range 0..127 and curves of every voice compare at a glance.
constexpr int kLeft = 30;     // room for the scale
constexpr int kTop = 6;
constexpr int kWidth = 288;   // the columns spread over this, whatever the compass
constexpr int kHeight = 127;
constexpr int kBottom = 16;   // room for the note names
constexpr int kRight = 10;
constexpr int kGridStep = 20;  // bytes between the scale's lines: 2 dB, 10 cent

double ColumnX(int column, int columns) {
    return kLeft + (columns > 1 ? static_cast<double>(column) * kWidth / (columns - 1) : 0.0);
}
int ByteY(int value) { return kTop + kHeight - std::clamp(value, 0, kHeight); }

std::string ScaleText(CompCurve curve, int value) {
    const int steps = value - kNeutralComp;
    if (curve == CompCurve::kLevel) return FormatText("%+.0f", steps * kLevelCompStepDb);
    return FormatText("%+.0f", steps * kPitchCompStepCent);
}

std::string Points(const uint8_t (&values)[kCompColumns], int columns) {
    std::string points;
    points.reserve(static_cast<size_t>(columns) * 9);
    for (int c = 0; c < columns; ++c) {
        if (c) points += ' ';
        points += FormatText("%.1f,%d", ColumnX(c, columns), ByteY(values[c]));
    }
    return points;
}

std::string Trimmed(std::string_view name) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return std::string(name);
}

}  // namespace

int PlotColumns(const VoiceEntry& v) { return v.compass == 0 ? kCompColumns : std::min<int>(v.compass, kCompColumns); }

std::string CurvePlotSvg(const CurvePlot& plot) {
    const int columns = std::clamp(plot.columns, 1, kCompColumns);
    const int right = kLeft + kWidth;
    std::string svg = FormatText("<svg class=\"plot\" viewBox=\"0 0 %d %d\" role=\"img\">", right + kRight,
                                 kTop + kHeight + kBottom);
    // The scale: a line every kGridStep bytes each side of neutral, labelled in the curve's units.
    std::string grid, labels;
    for (int v = kNeutralComp % kGridStep; v <= kHeight; v += kGridStep) {
        if (v == kNeutralComp) continue;
        grid += FormatText("M%d %dH%d", kLeft, ByteY(v), right);
        labels += FormatText("<text x=\"%d\" y=\"%d\" class=\"scale\">%s</text>", kLeft - 3, ByteY(v) + 2,
                             ScaleText(plot.curve, v).c_str());
    }
    // The notes: a tick and a name at every C and at the compass's first note.
    std::string ticks;
    for (int c = 0; c < columns; ++c) {
        const int note = kFirstCompNote + c;
        if (c != 0 && note % 12 != 0) continue;
        const double x = ColumnX(c, columns);
        ticks += FormatText("M%.1f %dv3", x, kTop + kHeight);
        labels += FormatText("<text x=\"%.1f\" y=\"%d\" class=\"note\">%s</text>", x, kTop + kHeight + 12,
                             Trimmed(NoteName(note)).c_str());
    }
    svg += FormatText("<path class=\"grid\" d=\"%s\"/>", grid.c_str());
    svg += FormatText("<rect class=\"axis\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"/>", kLeft, kTop, kWidth,
                      kHeight);
    svg += FormatText("<path class=\"axis\" d=\"%s\"/>", ticks.c_str());
    svg += FormatText("<line class=\"neutral\" x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\"/>", kLeft,
                      ByteY(kNeutralComp), right, ByteY(kNeutralComp));
    svg += FormatText("<text x=\"%d\" y=\"%d\" class=\"scale\">0</text>", kLeft - 3, ByteY(kNeutralComp) + 2);
    svg += labels;
    if (plot.behind.values && plot.behind.known)
        svg += "<polyline class=\"behind\" points=\"" + Points(*plot.behind.values, columns) + "\"/>";
    if (plot.front.values && plot.front.known)
        svg += "<polyline class=\"front\" points=\"" + Points(*plot.front.values, columns) + "\"/>";
    else
        svg += FormatText("<text x=\"%d\" y=\"%d\" class=\"unknown\">%s</text>", kLeft + kWidth / 2,
                          ByteY(kNeutralComp) - 8, text::kCurveNotKnown);
    svg += "</svg>";
    return svg;
}

}  // namespace harmovel::report
