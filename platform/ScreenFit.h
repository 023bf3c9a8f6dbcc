#pragma once
// Windows that open inside the screen: the part of the screen a window may
// take (its screen's available geometry, without panels and docks), the
// frame a window will have, and where a window goes so that its whole frame
// lies in that part.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The available geometry of the screen the window is on (before it has one:
// the screen at its position, else the primary screen).
QRect AvailableArea(const QWidget *window);
// The frame a top-level window has around its client area: its own where
// the window system told it, else the frame a title bar and borders take.
QMargins FrameAllowance(const QWidget *window);
// The client size a window's frame may take in area: area less the frame.
QSize RoomFor(const QWidget *window, const QRect &area);
// The frame's top-left for a frame of frameSize in area: wanted, moved no
// more than it takes to bring the whole frame inside (its top-left corner
// first when the frame is larger than the area).
QPoint InsideArea(QPoint wanted, QSize frameSize, const QRect &area);
// The frame's top-left for a window of frameSize beside the frame anchor:
// below it where it fits, else to its right, else to its left, else inside
// the area over the anchor (at the area's bottom).
QPoint BesideOrInside(const QRect &anchor, QSize frameSize, const QRect &area);
// Moves a top-level window so that its frame lies inside its screen's
// available area, first shrinking it to the room there (no smaller than its
// minimum size).
void KeepInsideScreen(QWidget *window);
