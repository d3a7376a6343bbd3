// Plane geometry of one-line drawing and relay zones.
#pragma once

#include "platform/Types.h"

double PointDistance(double x1, double y1, double x2, double y2);
double PointDistance3D(double x1, double y1, double z1, double x2, double y2, double z2);
// The point at distance dist from (x1, y1) toward (x2, y2); false beyond the segment's end.
bool PointAlongSegment(double x1, double y1, double x2, double y2, double dist, double& x, double& y);
bool PointAlongSegment3D(double x1, double y1, double z1, double x2, double y2, double z2,
                         double dist, double& x, double& y, double& z);
bool InRangeTolerant(double a, double b, double c, double tol);
// Distance from P to the segment, with the nearest point and its fraction along the segment.
double PointToSegment(double px, double py, double x1, double y1, double x2, double y2, double& nx,
                      double& ny, double& fraction, bool& beyondEnd);
bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4, double& x, double& y);
bool ClipSegmentToRect(const TRect& rect, TPoint p1, TPoint p2, TPoint& q1, TPoint& q2);
void RotatePointAround(float& x, float& y, float cx, float cy, double angle);
// Rotates points[0..high] about centre, rounding the results.
void RotatePoints(TPoint* points, int high, TPoint centre, double angle);
bool PointInEllipseBand(float px, float py, float x1, float x2, float y1, float y2, float w,
                        bool& inOuter);
bool PointInEllipseArc(float px, float py, float x1, float x2, float y1, float y2, float w,
                       float startAngle, float endAngle, bool& inOuter);
