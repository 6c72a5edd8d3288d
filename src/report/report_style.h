#pragma once
// The report's stylesheet, inline in its page. On screen the curves are in colour; printed, on
// A4 or Letter (the printer's paper: no page size is forced), they are black and a dashed grey,
// differences are framed and bold, each section starts a page and no plot is cut across pages.
namespace harmovel::report {

inline constexpr char kReportStyle[] = R"css(
body{font:10pt/1.35 sans-serif;color:#000;background:#fff;margin:1.5em auto;max-width:190mm}
h1{font-size:16pt;margin:0 0 .4em}
h2{font-size:13pt;border-bottom:1.5px solid #000;margin:1.2em 0 .5em}
h3{font-size:10.5pt;margin:0 0 .2em}
table{border-collapse:collapse;margin:.3em 0 .8em}
th,td{border:1px solid #888;padding:2px 5px;text-align:left;vertical-align:top}
th{background:#eee}
thead{display:table-header-group}
tr{break-inside:avoid;page-break-inside:avoid}
td.n{text-align:right;white-space:nowrap}
.facts th{width:9em}
.p{display:inline-block;margin-right:.9em;white-space:nowrap}
.p b{font-weight:600}
mark{background:#ffe14d;color:#000;padding:0 2px}
.was{color:#555}
.voice{break-inside:avoid;page-break-inside:avoid;margin:.5em 0 .9em}
.plots{display:flex;gap:4mm}
figure{margin:0;flex:1 1 0;break-inside:avoid;page-break-inside:avoid}
figcaption{font-size:8.5pt}
svg.plot{display:block;width:100%;height:auto}
svg text{font:8px sans-serif;fill:#000}
svg text.scale{text-anchor:end}
svg text.note{text-anchor:middle}
svg text.unknown{text-anchor:middle;font-style:italic;fill:#444}
.grid{stroke:#bbb;stroke-width:.5;fill:none}
.axis{stroke:#000;stroke-width:.6;fill:none}
.neutral{stroke:#000;stroke-width:.9;stroke-dasharray:5 2}
.front{stroke:#1846b0;stroke-width:1.6;fill:none;stroke-linejoin:round}
.behind{stroke:#e8790c;stroke-width:1.6;fill:none;stroke-dasharray:3 1.5}
.key{font-size:8.5pt}
.key .front,.key .behind{display:inline-block;width:2em;height:0;border-top:2px solid;vertical-align:middle}
.key .front{border-color:#1846b0}
.key .behind{border-top:2px dashed #e8790c}
section.part+section.part{break-before:page;page-break-before:always}
@page{margin:12mm}
@media print{
body{margin:0;max-width:none}
th{background:none}
mark{background:none;font-weight:bold;outline:1px solid #000}
.front{stroke:#000}
.behind{stroke:#888}
.key .front{border-color:#000}
.key .behind{border-top-color:#888}
}
)css";

}  // namespace harmovel::report
