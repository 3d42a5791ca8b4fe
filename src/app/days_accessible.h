#pragma once

namespace kvarelon {

// Lets a screen reader find the days view as a list whose items are the span's days: each
// item's name is the day with its three values and passages, the chosen day is the current
// and selected item. Installed once; the view calls it when it is made.
void InstallDaysViewAccessibility();

} // namespace kvarelon
