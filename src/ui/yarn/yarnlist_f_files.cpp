// The yarn list's file commands (yarn files and yarn design files) and its colour edits.
#include "yarn/yarnlist_f.h"

#include "colour/palette_f.h"
#include "document/yarndesignyarn.h"
#include "document/yarnlist.h"
#include "shell/appcontext.h"
#include "shell/filenames.h"
#include "shell/main_f.h"
#include "shell/statuscodes.h"
#include "yarn/yarnarrange.h"
#include "yarn/yarnarrange_f.h"
#include "yarn/yarnmake.h"
#include "yarn/yarntable_f.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace wc {

QString TYarnListForm::YarnFolder() const
{
    QDir data(m_context.DataFolder());
    data.mkpath(QStringLiteral("yarn"));
    return data.filePath(QStringLiteral("yarn"));
}

void TYarnListForm::LoadClick()
{
    const QString filter = DialogFilter(Tr(TextYarnFilter, "Yarn Files(*.yn)|*.yn"));
    // When the askPath hook is set it replaces the open dialog; an empty answer from either means
    // cancelled and nothing is read.
    const QString path = askPath ? askPath(false, YarnFolder(), filter)
                                 : QFileDialog::getOpenFileName(this, QString(), YarnFolder(), filter);
    // LoadYarnFile shows its own failure, so its result is dropped here.
    if (!path.isEmpty())
        LoadYarnFile(path);
}

void TYarnListForm::SaveClick()
{
    // Checked before the dialog so no name is asked for when there is nothing to save;
    // SaveYarnFile checks again for callers that come straight to it.
    if (!YarnOfRow(CurrentRow())) {
        m_context.Msg().Warn(Tr(TextNoYarnRow, "Please choose the row of a yarn to save."));
        return;
    }
    const QString filter = DialogFilter(Tr(TextYarnFilter, "Yarn Files(*.yn)|*.yn"));
    QString path = askPath ? askPath(true, YarnFolder(), filter)
                           : QFileDialog::getSaveFileName(this, QString(), YarnFolder(), filter);
    if (path.isEmpty())
        return;
    // A name typed without an extension gets ".yn": "wool" becomes "wool.yn", while "wool.txt" is
    // kept as it stands.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".yn");
    SaveYarnFile(path);
}

void TYarnListForm::LoadYanClick()
{
    // The yarn table chooses the yarn design file; its Read takes it into the current row.
    TYarnTableForm *table = m_main.findChild<TYarnTableForm *>();
    if (!table)
        return;
    // The lambda runs later, when the table's Read is used, and TakeYarnDesignFile reports its own
    // failures there.
    table->ToggleFor({this, {TYarnTableForm::Action::Read}, [this](const QString &path, TYarnTableForm::Action) {
                          TakeYarnDesignFile(path);
                      }});
}

bool TYarnListForm::LoadYarnFile(const QString &path)
{
    Yarn read;
    // The file is read into a local yarn, so a failed read leaves the document and its undo state
    // untouched.
    const StatusCode status = ReadYarnFile(path, read, m_context.Codepage());
    if (status != Status::Ok) {
        const QString name = QFileInfo(path).fileName();
        // ReadFailed gets the yarn list's own message followed by the file name on a new line; any
        // other status goes through ReportStatus with the shared message texts.
        if (status == Status::ReadFailed)
            m_context.Msg().Warn(Tr(TextReadFailed, "The yarn file is damaged or holds a yarn no design can hold.")
                                 + QLatin1Char('\n') + name);
        else
            ReportStatus(
                status, ButtonOk, name, [this](int n) { return m_context.MessageTexts().Get(n); }, m_context.Msg());
        return false;
    }
    // The undo copy is taken before TargetYarn, which may append a new yarn when the current row
    // is the new-yarn row, so undo also removes that added yarn.
    BeforeChange();
    TargetYarn() = std::move(read);
    Changed();
    return true;
}

bool TYarnListForm::SaveYarnFile(const QString &path)
{
    // Saving only reads the yarn, so no undo copy is taken and the design is not marked changed.
    const Yarn *yarn = YarnOfRow(CurrentRow());
    if (!yarn) {
        m_context.Msg().Warn(Tr(TextNoYarnRow, "Please choose the row of a yarn to save."));
        return false;
    }
    const StatusCode status = WriteYarnFile(path, *yarn);
    if (status != Status::Ok) {
        ReportStatus(
            status, ButtonOk, QFileInfo(path).fileName(), [this](int n) { return m_context.MessageTexts().Get(n); },
            m_context.Msg());
        return false;
    }
    return true;
}

bool TYarnListForm::TakeYarnDesignFile(const QString &path)
{
    const MessageLookup lookup = [this](int n) { return m_context.MessageTexts().Get(n); };
    TYarnData design;
    const StatusCode loaded = design.Load(path);
    if (loaded != Status::Ok) {
        ReportStatus(loaded, ButtonOk, QFileInfo(path).fileName(), lookup, m_context.Msg());
        return false;
    }
    QImage picture;
    // MakeYarnPicture builds the yarn's image from the design using the context's random source;
    // every failure returns before BeforeChange, so a failed take leaves no undo step.
    switch (MakeYarnPicture(design, m_context.Rng(), &picture)) {
    case YarnMakeStatus::Ok:
        break;
    case YarnMakeStatus::NoCount:
        m_context.Msg().Warn(Tr(TextNoCount, "The yarn has no total count."));
        return false;
    case YarnMakeStatus::NoLength:
        m_context.Msg().Warn(Tr(TextNoLength, "The yarn's repeat has no length."));
        return false;
    // Both a picture too large and a lack of memory are shown as the NoMemory status, with no file
    // name.
    case YarnMakeStatus::TooLarge:
    case YarnMakeStatus::NoMemory:
        ReportStatus(Status::NoMemory, ButtonOk, {}, lookup, m_context.Msg());
        return false;
    }
    // The file name, encoded in the context's codepage, is passed to CutText with Yarn::TextSize -
    // 1 to keep it within the yarn's text size less one.
    const std::string name
        = CutText(m_context.Encode(QFileInfo(path).fileName()), Yarn::TextSize - 1, m_context.Codepage());
    BeforeChange();
    TakeYarnDesign(TargetYarn(), design, picture, name);
    Changed();
    return true;
}

void TYarnListForm::ColorClick(int row)
{
    Yarn *yarn = YarnOfRow(row);
    // Only a yarn flagged with hasImage == 1 and holding image bytes goes to the arrangement
    // window; other yarns and the new-yarn row take the colour picker path below.
    if (yarn && yarn->hasImage == 1 && yarn->ImageSize() > 0) {
        const QImage image = YarnImageFromBytes(yarn->image);
        // An image that cannot be rebuilt from the stored bytes ends the click with no message.
        if (image.isNull())
            return;
        const auto arranged
            = askArrangement ? askArrangement(image) : TYarnArrangeForm::Arrange(this, m_context, image);
        if (!arranged)
            return;
        std::vector<uint8_t> bytes = YarnImageBytes(arranged->first);
        // The edited image must encode to exactly as many bytes as the stored one; otherwise the
        // edit is dropped without an undo step.
        if (bytes.size() != yarn->image.size())
            return;
        BeforeChange();
        // The yarn is looked up again after BeforeChange rather than keeping the pointer taken
        // before it.
        yarn = YarnOfRow(row);
        yarn->image = std::move(bytes);
        yarn->color = arranged->second;
        Changed();
        return;
    }
    // Without a yarn the picker starts from white. The colour is 0x00BBGGRR: for 0x123456 the
    // palette is preset with red 0x56, green 0x34, blue 0x12.
    const int32_t preset = yarn ? yarn->color : 0xFFFFFF;
    std::optional<int32_t> chosen;
    if (askColor) {
        chosen = askColor(preset);
    } else if (TPaletteForm *palette = PaletteWindow(m_context)) {
        // The palette opens with the yarn's colour as its background colour; OK takes the foreground.
        if (yarn)
            palette->PresetBackground(RGBQuad::FromRGB(preset & 0xFF, preset >> 8 & 0xFF, preset >> 16 & 0xFF));
        if (palette->PickColor()) {
            const RGBQuad c = palette->ForegroundRGB();
            // The foreground is packed back into 0x00BBGGRR: red 0x56, green 0x34, blue 0x12 give
            // 0x123456.
            chosen = c.red | c.green << 8 | c.blue << 16;
        }
    }
    // Cancel in either picker, or no palette window at all, leaves the document untouched.
    if (!chosen)
        return;
    BeforeChange();
    // On the new-yarn row the chosen colour goes into a yarn appended to the document, so picking
    // a colour there adds a yarn.
    if (Yarn *target = YarnOfRow(row))
        target->color = *chosen;
    else
        m_main.Document().yarns.emplace_back().color = *chosen;
    Changed();
}

} // namespace wc
