// The yarn list of a design: typed input into one column of the selected rows, the material and property
// steps, inserting and deleting yarns with every reference following, and yarn files.
#include "document/yarnlist.h"

#include "document/documentlimits.h"
#include "shell/binaryio.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

TexLayer DocumentWithYarns(int yarns)
{
    TexLayer document;
    document.SetBarCount(1, 2);
    document.yarns.assign(size_t(yarns), Yarn());
    for (int i = 0; i < yarns; ++i)
        document.yarns[size_t(i)].count = 10 + i; // tells the yarns apart
    return document;
}

TEST(YarnListInput, RulesOfEveryColumn)
{
    const CodePage latin;
    const struct
    {
        int column;
        QString typed;
        YarnInput result;
        std::function<bool(const Yarn &)> holds;
    } cases[] = {
        {YarnColumn::Percent, "150", YarnInput::Applied,
         [](const Yarn &y) { return std::abs(y.extraWeight - (1 / 1.5 - 1)) < 1e-12; }},
        {YarnColumn::Percent, "80", YarnInput::Applied, [](const Yarn &y) { return y.extraWeight == 0; }},
        {YarnColumn::ShadeA, "1.5", YarnInput::Applied, [](const Yarn &y) { return y.shadeA == 1; }},
        {YarnColumn::ShadeB, "-2", YarnInput::Applied, [](const Yarn &y) { return y.shadeB == 0; }},
        // A count at or below zero becomes the finest count a design holds, so the design stays valid.
        {YarnColumn::Count, "-5", YarnInput::Applied,
         [](const Yarn &y) { return y.count == YarnLimits::count.lo; }},
        {YarnColumn::Count, "75.5", YarnInput::Applied, [](const Yarn &y) { return y.count == 75.5; }},
        {YarnColumn::Count, "1000000", YarnInput::OutOfRange, [](const Yarn &y) { return y.count == 40; }},
        {YarnColumn::Count, "4x", YarnInput::NotANumber, [](const Yarn &y) { return y.count == 40; }},
        {YarnColumn::Count, "", YarnInput::Ignored, [](const Yarn &y) { return y.count == 40; }},
        {YarnColumn::Filaments, "36", YarnInput::Applied, [](const Yarn &y) { return y.filaments == 36; }},
        {YarnColumn::Filaments, "0", YarnInput::OutOfRange, [](const Yarn &y) { return y.filaments == 20; }},
        {YarnColumn::Filaments, "2.5", YarnInput::NotAWholeNumber, [](const Yarn &y) { return y.filaments == 20; }},
        {YarnColumn::Price, "-3", YarnInput::Applied, [](const Yarn &y) { return y.extraValue == 0; }},
        {YarnColumn::Material, "WOOL", YarnInput::Applied,
         [](const Yarn &y) { return y.material == 5 && y.materialText == "WOOL"; }},
        {YarnColumn::Property, "MAT", YarnInput::Applied,
         [](const Yarn &y) { return y.property == 9 && y.propertyText == "MAT"; }},
        {YarnColumn::Spec, "", YarnInput::Applied, [](const Yarn &y) { return YarnText(y.spec).empty(); }},
        {YarnColumn::Code, "", YarnInput::Ignored, [](const Yarn &y) { return YarnText(y.code) == "C"; }},
        {YarnColumn::Color, "12", YarnInput::Ignored, [](const Yarn &y) { return y.color == 0xFFFFFF; }},
        {YarnColumn::Image, "12", YarnInput::Ignored, [](const Yarn &y) { return y.hasImage == 0; }},
    };
    for (const auto &c : cases) {
        TexLayer document = DocumentWithYarns(1);
        Yarn &yarn = document.yarns[0];
        yarn.count = 40;
        SetYarnText(yarn.spec, "S");
        SetYarnText(yarn.code, "C");
        EXPECT_EQ(ApplyYarnInput(document, 1, 1, c.column, c.typed, latin), c.result)
            << c.column << " " << c.typed.toStdString();
        EXPECT_TRUE(c.holds(document.yarns[0])) << c.column << " " << c.typed.toStdString();
        EXPECT_EQ(document.yarns.size(), 1u);
        std::optional<LimitFault> fault;
        CheckLimits(document.yarns[0], LimitChecker(&fault));
        EXPECT_FALSE(fault) << fault->Message().toStdString();
    }
    Yarn shown;
    shown.extraWeight = 1 / 1.5 - 1;
    EXPECT_EQ(YarnCellText(shown, 1, YarnColumn::Percent, latin), "150.00%");
    shown.extraWeight = -1; // a divisor below 0.01 is taken as 1.28
    EXPECT_EQ(YarnCellText(shown, 1, YarnColumn::Percent, latin), "78.13%");
    shown.color = 0x0000FF; // red
    EXPECT_EQ(YarnCellText(shown, 3, YarnColumn::Color, latin), "0-255-255");
    EXPECT_EQ(YarnCellText(shown, 3, YarnColumn::Letter, latin), "C");
}

TEST(YarnListInput, SelectedRowsBeyondTheEndCreateYarns)
{
    TexLayer document = DocumentWithYarns(4);
    // Rows 3 to 6 of a list of 4 yarns: rows 3 and 4 are yarns, rows 5 and 6 become new ones.
    ASSERT_EQ(ApplyYarnInput(document, 6, 3, YarnColumn::Count, "55", CodePage()), YarnInput::Applied);
    ASSERT_EQ(document.yarns.size(), 6u);
    const double counts[] = {10, 11, 55, 55, 55, 55};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(document.yarns[i].count, counts[i]) << i;
    EXPECT_EQ(document.yarns[5].filaments, 20); // a new yarn has the defaults
    // A refused text creates nothing either.
    EXPECT_EQ(ApplyYarnInput(document, 7, 9, YarnColumn::Count, "x", CodePage()), YarnInput::NotANumber);
    EXPECT_EQ(document.yarns.size(), 6u);
    EXPECT_EQ(YarnListRows(20), 30);
    EXPECT_EQ(YarnListRows(21), 31);
}

TEST(YarnListInput, LongTextsAreCutOnCharacterBoundaries)
{
    TexLayer document = DocumentWithYarns(1);
    const QString long300 = QString(300, QLatin1Char('x'));
    ApplyYarnInput(document, 1, 1, YarnColumn::Maker, long300, CodePage());
    EXPECT_EQ(YarnText(document.yarns[0].maker).size(), 255u);
    // Korean: two bytes a character; 128 characters are 256 bytes, so 127 fit.
    const CodePage korean("CP949");
    ApplyYarnInput(document, 1, 1, YarnColumn::Remark, QString(128, QChar(0xAC00)), korean);
    EXPECT_EQ(YarnText(document.yarns[0].extraText2).size(), 254u);
    EXPECT_EQ(korean.Decode(YarnText(document.yarns[0].extraText2)), QString(127, QChar(0xAC00)));
}

TEST(YarnListSteps, MaterialPropertyAndMenus)
{
    uint8_t m = 0;
    std::string seen;
    for (int i = 0; i < 5; ++i) {
        m = NextMaterial(m);
        seen += std::to_string(m);
    }
    EXPECT_EQ(seen, "13420"); // P -> N -> SPANDEX -> COTTON -> "-" -> P
    EXPECT_EQ(NextMaterial(5), 5); // direct input stays
    uint8_t p = 0;
    seen.clear();
    for (int i = 0; i < 9; ++i) {
        p = NextProperty(p);
        seen += std::to_string(p);
    }
    EXPECT_EQ(seen, "123457860");
    EXPECT_EQ(NextProperty(9), 9);
    EXPECT_EQ(MaterialOfMenuItem(0), 2);
    EXPECT_EQ(MaterialOfMenuItem(5), 5);
    EXPECT_EQ(PropertyOfMenuItem(0), 6);
    EXPECT_EQ(PropertyOfMenuItem(7), 7);
}

TEST(YarnListEdit, DeletingAMiddleYarnKeepsEveryBarOnItsYarn)
{
    TexLayer document = DocumentWithYarns(4);
    Tex &bar = document.bars[0];
    bar.threading = {{0, 1, true, false}, {1, 1, true, false}, {2, 2, true, false}, {3, 1, true, false}};
    bar.ExpandThreading();
    document.yarnUses = {YarnUse {1, 0}, YarnUse {3, 1}};
    ASSERT_TRUE(DeleteYarn(document, 1));
    ASSERT_EQ(document.yarns.size(), 3u);
    EXPECT_EQ(document.yarns[1].count, 12);
    // The deleted yarn's runs go to "A"; the later yarns move down with their runs.
    const int32_t expected[] = {0, 0, 1, 2};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bar.threading[i].yarnIndex, expected[i]) << i;
    EXPECT_EQ(document.yarnUses[0].yarnIndex, 0);
    EXPECT_EQ(document.yarnUses[1].yarnIndex, 2);
    EXPECT_EQ(bar.ThreadAt(4, false, document.yarns), &document.yarns[2]); // the expanded map follows too

    // Rows 1 to 3: yarns 3 and 2 go, yarn 1 (row 1) stays.
    TexLayer rows = DocumentWithYarns(4);
    rows.bars[0].threading = {{2, 1, true, false}, {3, 1, true, false}};
    EXPECT_EQ(DeleteYarnRows(rows, 1, 3), 2);
    ASSERT_EQ(rows.yarns.size(), 2u);
    EXPECT_EQ(rows.yarns[1].count, 13);
    EXPECT_EQ(rows.bars[0].threading[0].yarnIndex, 0);
    EXPECT_EQ(rows.bars[0].threading[1].yarnIndex, 1);
    EXPECT_FALSE(DeleteYarn(rows, 5));

    // Inserting before yarn 1 moves the runs that named it and later ones up.
    TexLayer insert = DocumentWithYarns(2);
    insert.bars[0].threading = {{0, 1, true, false}, {1, 1, true, false}};
    EXPECT_EQ(InsertYarn(insert, 1), 1);
    EXPECT_EQ(insert.bars[0].threading[1].yarnIndex, 2);
    EXPECT_EQ(InsertYarn(insert, 99), 3);
}

Yarn ImageYarn()
{
    Yarn yarn;
    SetYarnText(yarn.spec, "fancy.yan");
    yarn.count = 150;
    yarn.material = 4;
    yarn.materialText = "M";
    yarn.propertyText = "P";
    yarn.hasImage = 1;
    yarn.designDiameter = 0.25;
    yarn.designDpi = 160;
    yarn.designUnit = 2;
    yarn.image.assign(2 * 300, 0);
    for (size_t i = 0; i < yarn.image.size(); ++i)
        yarn.image[i] = uint8_t(i * 7);
    return yarn;
}

TEST(YarnFile, RoundTripAndDamage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fancy.yn");
    const Yarn yarn = ImageYarn();
    ASSERT_EQ(WriteYarnFile(path, yarn), Status::Ok);
    Yarn read;
    ASSERT_EQ(ReadYarnFile(path, read, CodePage()), Status::Ok);
    EXPECT_EQ(read, yarn);

    const QByteArray whole = YarnFileBytes(yarn);
    Yarn kept;
    kept.count = 77;
    // Cut anywhere short of the end, an image size that is not whole columns, an image larger than the
    // file, a version of 0: refused, the yarn unchanged.
    for (int cut : {3, 100, 400, int(whole.size()) - 1})
        EXPECT_EQ(ReadYarnBytes(whole.left(cut), kept, CodePage()), Status::ReadFailed) << cut;
    BinaryWriter version0;
    version0.I32(0);
    EXPECT_EQ(ReadYarnBytes(version0.Buffer(), kept, CodePage()), Status::ReadFailed);
    Yarn odd = yarn;
    odd.image.resize(301);
    EXPECT_EQ(ReadYarnBytes(YarnFileBytes(odd), kept, CodePage()), Status::ReadFailed);
    Yarn invalid = yarn;
    invalid.count = 0; // no design holds it
    EXPECT_EQ(ReadYarnBytes(YarnFileBytes(invalid), kept, CodePage()), Status::ReadFailed);
    EXPECT_EQ(kept.count, 77);
    EXPECT_EQ(ReadYarnFile(dir.filePath("none.yn"), kept, CodePage()), Status::FileNotFound);
    EXPECT_EQ(WriteYarnFile(dir.filePath("no/such/folder.yn"), yarn), Status::WriteFailed);
}

} // namespace
} // namespace wc
