#pragma once

#include "lapping/notationparse.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace wc {

class Tex;
struct ChainLink;

// The line form: one course per line, "from to" followed by the course number in parentheses, as the
// editor shows it:
//     1 0                (  1  )
//     1 2                (  2  )
// The joined line form puts all courses on one line for scripts and files: "1-0/1-2//".
//
// Both are read by the same code. Courses are separated by line breaks or "/"; blanks and "/" after the
// last course are ignored. A course is a position, a separator (blanks, or "-" with optional blanks) and
// a second position, optionally followed by its number in parentheses, which is not checked. Positions
// may be negative: "-1 0", "1 -2", "-1-0", "1--2". A "-" written straight after the first position
// separates the two positions, so "1-2" is 1 then 2.

// Whether every course must give both positions. Reading a bar or a whole chain requires both (a course
// with one position is the fault OnePosition); Optional only reports what a text gives.
enum class SecondPosition { Optional, Required };

// Reads every course of the text; the first fault stops reading.
NotationParse ParseLineForm(const QString &text, SecondPosition second = SecondPosition::Optional);

// One line per course, for the editor: "1 0", padded so that the course numbers line up, then "(  1  )".
QStringList WriteLineForm(const Tex &bar);
// The joined line form: "1-0/1-2//"; an empty chain gives "//".
QString WriteJoinedLineForm(const std::vector<ChainLink> &chain);
QString WriteJoinedLineForm(const Tex &bar);

// Reads a line-form text into the bar: course i takes the positions of line i; a line that gives one
// position only is a fault (OnePosition), since it would leave the course half changed. Courses without
// a line keep their values; lines beyond the last course are ignored. Only from and to change: the
// caller recomputes the exits. A text with a fault changes nothing and the fault is returned.
NotationFault ReadLineForm(Tex *bar, const QString &text);

} // namespace wc
