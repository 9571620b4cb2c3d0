#pragma once

#include "lapping/notationparse.h"

#include <QString>

#include <optional>

namespace wc {

class Tex;

// The compact form: all courses of a bar on one line, each course a short code followed by a space:
// "10 12 " for 1-0/1-2. A code is the two positions written together when both are single digits
// ("10"), or joined by a comma ("12,3").
//
// Reading splits codes at blanks (blanks before a comma join it to the code before: "12 ,3" is 12,3).
// A code with a comma gives the numbers before and after it (an empty number is 0). A code without a
// comma of even length L is cut in halves; one of odd length is cut the way that gives the smaller
// difference between the two numbers (the shorter first number when both are equal): "110" is 1-10,
// "5" is 0-5. Only digits, commas and blanks may appear: the form has no negative positions.

// Reads every code of the text; the first fault stops reading.
NotationParse ParseCompactForm(const QString &text);

// The compact form of the bar's chain, or nothing when a position is negative (the compact form cannot
// hold it; *negativeCourse then gets the first such course, from 0).
std::optional<QString> WriteCompactForm(const Tex &bar, int32_t *negativeCourse = nullptr);

// Reads a compact text into the bar: with j codes read (at most one per course), course i takes code
// i mod j, so a short text repeats over all courses; codes beyond the last course are ignored. Only from
// and to change: the caller recomputes the exits. A text with a fault changes nothing and the fault is
// returned.
NotationFault ApplyCompactForm(Tex *bar, const QString &text);

} // namespace wc
