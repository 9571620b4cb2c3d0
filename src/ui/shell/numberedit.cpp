/*
 * Installs a regular-expression validator, owned by the edit, so text that does not fit the
 * pattern for its kind is refused.
 */
#include "shell/numberedit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace wc {

void AcceptNumbers(QLineEdit *edit, NumberKind kind)
{
    const QString pattern
        = kind == NumberKind::Whole ? QStringLiteral("[0-9]*") : QStringLiteral("[0-9]*\\.?[0-9]*");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

} // namespace wc
