#pragma once
// Where to scroll so the vessel stays in view: centred, or kept inside a margin band of
// the view and, when it leaves the band, placed towards the side it comes from so that
// more chart lies ahead. Pure arithmetic on twips and scroll values (pixels).
namespace bw {

struct ScrollState {
  int value = 0;
  int max = 0;
  bool enabled = false;
  bool visible = true;
};

struct ViewState {
  double bgWidth = 0, bgHeight = 0;  // the view, twips
  double hscrollHeight = 264;        // thickness of the horizontal bar, twips
  double vscrollWidth = 264;         // thickness of the vertical bar, twips
  ScrollState h, v;
};

// The vessel at (x, y) twips of the picture; angle: the chart's angle; cog: course over
// ground; margin: the band's width as a fraction of the view. Returns the new scroll
// values in `view` (unchanged where nothing needs to move).
void KeepVesselInView(ViewState& view, double x, double y, bool centre, double margin, double angle, double cog);

// The vessel at (x, y) lies inside the margin band of the view on every axis whose bar
// is shown (the band's edges count as inside).
bool VesselInsideBand(const ViewState& view, double x, double y, double margin);

// The direction on the chart: north when K < 90 or K >= 270, east when 0 <= K < 180,
// with K = angle + cog brought into 0..360.
struct Heading {
  bool north;
  bool east;
};
Heading ChartHeading(double angle, double cog);

}  // namespace bw
