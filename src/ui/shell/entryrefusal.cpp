/*
 * Builds the reason for a refused entry from the "Entry" language section, puts the field back to
 * its last good text and shows the reason in the main window's status bar. TypedWholeNumber sorts
 * bad digits into the two faults it can give.
 */
#include "shell/entryrefusal.h"

#include "shell/appcontext.h"
#include "shell/displaytext.h"
#include "shell/main_f.h"
#include "shell/uitext.h"

#include <QLineEdit>
#include <QStatusBar>

namespace wc {

namespace {

// How long the reason stays in the status bar.
constexpr int kReasonMilliseconds = 15000;

} // namespace

QString EntryFaultText(const AppContext &context, EntryFault fault, const QString &typed)
{
    QString text = UiText(context.EntryTexts().Get(static_cast<int>(fault)));
    // With no language entry, the reason is just the typed text in quotes.
    if (text.isEmpty())
        text = QStringLiteral("'%1'");
    // Only texts that hold %1 take the typed text; others are shown as they stand.
    return text.contains(QLatin1String("%1")) ? text.arg(typed) : text;
}

void RefuseEntry(AppContext &context, QLineEdit *field, const QString &lastGood, EntryFault fault)
{
    if (!field)
        return;
    // The text is read before setText replaces it, so the message can quote what was typed.
    const QString typed = field->text();
    field->setText(lastGood);
    field->selectAll();
    if (TMain *main = context.Main())
        main->statusBar()->showMessage(EntryFaultText(context, fault, typed), kReasonMilliseconds);
}

bool TypedWholeNumber(const QString &text, int *value, EntryFault *fault)
{
    if (!IsWholeNumberText(text)) {
        *fault = EntryFault::NotWholeNumber;
        return false;
    }
    if (!ParseWholeNumber(text, value)) {
        *fault = EntryFault::TooLarge;
        return false;
    }
    return true;
}

} // namespace wc
