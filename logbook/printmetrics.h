#pragma once
// The printer metrics the main window measured, checked before use: a value that is not
// finite or out of any sensible range gives the page of a missing printer.
namespace bw::printing {

float PrintPageHeightMm();  // 280 when unusable
float PrintPageWidthMm();   // 190 when unusable
float PrintLineHeightMm();  // 4.5 when unusable (about one line of 10-point type)

}  // namespace bw::printing
