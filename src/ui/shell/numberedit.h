#pragma once

class QLineEdit;

namespace wc {

// The one number rule of the edit boxes: whole numbers take the digits 0-9 only, reals digits and one
// "."; any other key is refused as it is typed.
enum class NumberKind { Whole, Real };
void AcceptNumbers(QLineEdit *edit, NumberKind kind);

} // namespace wc
