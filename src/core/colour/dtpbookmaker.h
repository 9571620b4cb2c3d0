#pragma once

#include "colour/dtplibrary.h"

#include <QByteArray>

#include <string>

namespace wc {

class CodePage;

// Which columns of a book's tab-separated text export hold what.
//   cotton: 0 page, 1 number, 3 book order, 4 code, 5 colour name, 18, 19, 20 red, green, blue
//   paper:  0 page, 1 number, 2 book order, 3 code, 4 colour name, 37, 38, 39 red, green, blue
enum class BookColumns { Cotton, Paper };

// The paper columns for a book whose name ends in " f + h paper", the cotton columns otherwise.
BookColumns BookColumnsFor(const std::string &bookName);

// Limits of the text: characters a line (the rest of a longer line is ignored), fields used, bytes
// of a code or name text (cut on a character boundary).
inline constexpr int kBookLineLength = 1000;
inline constexpr int kBookFields = 40;
inline constexpr int kBookTextBytes = 84;
// Colours (counted from 1) that carry the pearl-colour warning.
inline constexpr int kPearlFirst = 379;
inline constexpr int kPearlLast = 385;

struct BookMakeResult
{
    enum Problem {
        None,
        NoColors, // the text holds no line with a colour
        TooFewFields, // a line lacks a column the book needs
        BadValue, // a page, number, book order or colour value that is not a number in its range
    };
    Problem problem = None;
    int line = 0; // the 1-based line of the problem
    int colors = 0; // colours made

    bool Ok() const { return problem == None; }
};

// Turns a tab-separated text export of a colour book into a version-500 book: one kind-6 colour per
// line that is not blank, with the page, number, colour and code of its columns and the tags book order,
// code, colour name, not modifiable, the book name (on the first colour) and the pearl-colour warning
// (on colours 379 to 385). Colour values are real numbers, truncated. The text is UTF-8 when it reads
// as such, else in the given code page; texts are stored in the code page. Nothing is made when a line
// is wrong: the result names it.
BookMakeResult MakeDtpBook(const QByteArray &text, const std::string &bookName, BookColumns columns,
                           const CodePage &codePage, TDtpColorLibrary *book);

} // namespace wc
