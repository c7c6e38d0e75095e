#pragma once
// Placing a chart picture on the earth: conversion between a point of the chart picture
// (twips) and a position by the chart's calibration, the chart's angle, and the test
// that a calibration can be used at all.
//
// Two kinds of calibration: a Mercator chart by reference point 1 and two scales
// (twips per minute of meridional parts and of longitude), any other chart by the affine
// map that carries three reference points of the picture onto their positions.
#include "store/state/chart.h"

namespace bw {

// Position -> point of the chart picture, twips.
void LatLonToChartPixel(const ChartCalibration& cal, float lat, float lon, float& x, float& y);
// Point of the chart picture -> position, degrees.
void ChartPixelToLatLon(const ChartCalibration& cal, float x, float y, double& lat, double& lon);

// The same on the calibration of the chart on screen (shared().chart.ChartCal).
void LatLonToChartPixel(float lat, float lon, float& x, float& y);
void ChartPixelToLatLon(float x, float y, double& lat, double& lon);

// False when the calibration cannot place anything: three reference points on one line
// (or two of them the same) in the picture or on the earth, or a Mercator scale of 0.
// Converting through such a calibration would divide by zero.
bool CalibrationUsable(const ChartCalibration& cal);

// Rotation of the chart's north, degrees clockwise from up, 0 <= angle < 360: 0 for a
// north-up chart, 180 upside down, 270 with north to the left. Mercator charts are
// always 0. Taken from the picture point 10 degrees north of reference point 1, with a
// two-argument arctangent so that every quadrant keeps its own angle.
float ChartAngle(const ChartCalibration& cal);

}  // namespace bw
