#pragma once
// The fixed colour groups of ball numbers, by decade: 1-9, 10-19, 20-29,
// 30-39, 40-49 and every other number (0 and 50 up). Used for cell fills and
// by the rack spinner; the ball pictures themselves take their colours from
// the colour file (display/BallColours.h).
#include "core/platform/Colors.h"

// The group of a number, 1 to 6 (6 for 0 and for 50 and above). Also the
// "kind" passed to TRenderedBalls::DrawBall to draw the number's own image.
int BallColourIndex(int n);
// The group's ball colour.
TColor BallColour(int n);
// A pale tint of the group's colour, for backgrounds.
TColor BallPaleColour(int n);
