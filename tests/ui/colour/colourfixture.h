#pragma once

#include "colour/palettelink.h"
#include "ui/shell/shellfixture.h"

#include <QPrinter>
#include <QRegularExpression>

#include <map>

namespace wc::test {

// The palette window's side of the library windows: its chosen entry and the colours stored, with
// the undo snapshots it was asked for.
class FakePalette : public PaletteLink
{
public:
    int SelectedEntry() const override { return selected; }
    void StoreColor(int entry, const TColorData &color) override
    {
        snapshots.push_back(entry);
        stored[entry] = color;
    }
    void SetLibraryPath(const QString &path) override { libraryPath = path; }

    int selected = 2;
    std::map<int, TColorData> stored;
    std::vector<int> snapshots;
    QString libraryPath;
};

// A program context (settings, data folder seeded from the source tree, recorded messages) without the
// main window: the library windows are created by the test.
class ColourWindowTest : public ShellTest
{
protected:
    void StartContext()
    {
        auto recorder = std::make_unique<RecordingMessages>();
        messages = recorder.get();
        context = std::make_unique<AppContext>(Places(), std::move(recorder));
    }

    QString ColorFolder() const { return DataFolder() + "/color"; }

    // Answers the name questions of a window from a queue (cancel when it is empty).
    NameQuestion Answers(std::deque<QString> *answers)
    {
        return [answers](QWidget *, const QString &, const QString &, const QString &) -> std::optional<QString> {
            if (answers->empty())
                return std::nullopt;
            QString a = answers->front();
            answers->pop_front();
            return a;
        };
    }

    // The pages of a PDF file Qt wrote.
    static int PdfPages(const QString &path)
    {
        QByteArray bytes;
        if (!ReadWholeFile(path, &bytes))
            return -1;
        return int(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    }

    static void PdfPrinter(QPrinter &printer, const QString &path)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    }
};

} // namespace wc::test
