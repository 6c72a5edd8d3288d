#pragma once
// One compensation curve of a voice as an inline SVG plot: the curve over the voice's compass,
// the note names along the axis, the neutral line marked, and the scale in the curve's units.
// A second curve (of a configuration compared with this one) may be drawn behind it.
#include <cstdint>
#include <string>

#include "model/records.h"
#include "model/rules.h"

namespace harmovel::report {

struct PlottedCurve {
    const uint8_t (*values)[kCompColumns] = nullptr;
    bool known = true;  // false: the organ keeps its own, which the editor does not know
};

struct CurvePlot {
    CompCurve curve = CompCurve::kLevel;
    int columns = kCompColumns;  // the compass, from column 0
    PlottedCurve front;
    PlottedCurve behind;         // values null: nothing behind
};

// The columns a voice's plots span: its compass, at most the 72 columns; all of them when the
// record gives no compass.
int PlotColumns(const VoiceEntry& v);

// The plot as one <svg> element. The page's stylesheet colours it by its classes: "plot",
// "grid", "neutral", "front", "behind", "axis".
std::string CurvePlotSvg(const CurvePlot& plot);

}  // namespace harmovel::report
