// Headless command that reads a lapping text and prints its chain links.
#include "commandline.h"

#include "lapping/lappingtext.h"
#include "lapping/lineform.h"
#include "lapping/unitrepeat.h"

namespace wc {

namespace {

// Writes one object per chain link, with commas only between entries. The joined line form of the
// whole chain follows the links.
QString LinksAsJson(const LappingChain &result)
{
    QString json = QStringLiteral("{\"links\": [");
    for (size_t i = 0; i < result.chain.size(); ++i) {
        const ChainLink &link = result.chain[i];
        if (i > 0)
            json += QStringLiteral(", ");
        json += QStringLiteral("{\"from\": %1, \"to\": %2, \"exit\": %3}")
                    .arg(link.from)
                    .arg(link.to)
                    .arg(link.exit);
    }
    // The joined line form holds only digits, "-" and "/": nothing to escape.
    json += QStringLiteral("], \"line\": \"%1\"}\n").arg(WriteJoinedLineForm(result.chain));
    return json;
}

QString LinksAsText(const LappingChain &result)
{
    // The line form comes first, then one line per course, numbered from 1.
    QString text = WriteJoinedLineForm(result.chain) + QLatin1Char('\n');
    for (size_t i = 0; i < result.chain.size(); ++i) {
        const ChainLink &link = result.chain[i];
        text += QStringLiteral("course %1: %2-%3, exit %4\n").arg(i + 1).arg(link.from).arg(link.to).arg(link.exit);
    }
    return text;
}

int PrintLapping(const QString &text, bool json)
{
    // Stops at the first fault in the text and prints its message.
    const LappingChain result = ChainFromText(text);
    if (!result.Ok()) {
        PrintError(QStringLiteral("lapping text, %1").arg(result.fault.Message()));
        return ExitFailure;
    }
    // Replaced repeat counts are only a notice on the error stream; the links are still printed
    // and the command succeeds.
    if (result.replacedCounts > 0)
        PrintError(QString::fromLatin1(kRepeatCountNotice));
    PrintOut(json ? LinksAsJson(result) : LinksAsText(result));
    return ExitOk;
}

std::optional<int> RunLappingCommands(const QStringList &args)
{
    if (args.first() != QLatin1String("--lapping"))
        return std::nullopt;
    const QStringList rest = args.mid(1);
    // Accepts either exactly one text, or the text followed by "--json". A lone "--json" is taken
    // as the text itself.
    const bool json = rest.size() == 2 && rest[1] == QLatin1String("--json");
    if (rest.size() != 1 && !json) {
        PrintError(QStringLiteral("--lapping takes one text and optionally --json"));
        return ExitUsage;
    }
    return PrintLapping(rest[0], json);
}

const CommandGroup lappingCommands(20,
                                   "  --lapping TEXT [--json]\n"
                                   "                      read a lapping text (\"1-0/1-2//\", \"10 12\" or\n"
                                   "                      \"(10 12) * 4\") and print its chain links\n",
                                   RunLappingCommands);

} // namespace

} // namespace wc
