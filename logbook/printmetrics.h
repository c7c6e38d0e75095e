#pragma once
// The printer metrics the main window measured, checked before use: a value that is not
// finite or out of any sensible range gives the page of a missing printer.
class QPrinter;

namespace bw::printing {

float PrintPageHeightMm();  // 280 when unusable
float PrintPageWidthMm();   // 190 when unusable
float PrintLineHeightMm();  // 4.5 when unusable (about one line of 10-point type)

// Measures the page `printer` is set up for (its printable area and the line height of
// the printer font) into the shared metrics that jobs are laid out by. False, leaving
// them as they were, when the printer cannot be measured.
bool MeasurePrinterMetrics(QPrinter& printer);

}  // namespace bw::printing
