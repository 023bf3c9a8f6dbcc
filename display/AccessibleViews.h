#pragma once
// What a screen reader finds on the tickets and the rack: each is named by
// its accessible name, or else by its hint (the translated text its tooltip
// shows); a ticket's value is its marked numbers ("3, 17, 29 + 8", the bonus
// marks after the plus), the rack's the numbers it shows in slot order, in
// their groups. A ticket that takes the keyboard describes the cell it is on
// ("7: in play, marked"); any other repeats its value. The rack is a button: a click (or Space) copies the numbers
// or picks at once.
//
// The interfaces come from a factory installed with the first ticket or
// rack; views announce a changed value with NotifyValueChanged.
class QWidget;

void InstallDisplayAccessibility();
// Tells assistive tools that the view's numbers changed (nothing when none
// listens).
void NotifyValueChanged(QWidget *View);
