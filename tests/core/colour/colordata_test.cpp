/*
 * Tests TColorData, a palette colour record whose kind word decides which of its fields count, and
 * TAdditionalColorData, the optional tagged block written after a record. The first tests cover
 * the setters, the kind bits, copying and comparing, the conversion of older PANTONE kinds and
 * legacy palette entries. The file tests then pin the exact bytes of the full and short record
 * forms. They check round trips with extra tags and require that truncated, damaged and random
 * input is read without over-reading.
 */
#include "colour/colordata.h"

#include "shell/binaryio.h"
#include "shell/random.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

// Each value is cut to a char, so 0xFF becomes the byte FF in the golden comparisons.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The kind sits in the low five bits of the kind word. Bit 7 is the protect flag, since clearing
// it turns 0xE4 into 0x64.
TEST(ColorData, KindWordBits)
{
    TColorData c;
    EXPECT_EQ(c.kind, 0);
    EXPECT_EQ(c.GetColor(), 0u);
    c.kind = 0xE0 | 3;
    // SetKind replaces only the low five bits, so 0xE3 becomes 0xE4.
    c.SetKind(4);
    EXPECT_EQ(c.kind, 0xE4); // bits 5 to 7 stay
    EXPECT_TRUE(c.GetProtect());
    c.SetProtect(false);
    EXPECT_EQ(c.kind, 0x64);
    // 0x3F is masked to 0x1F.
    c.SetKind(0x1F + 0x20); // only five bits are the kind
    EXPECT_EQ(c.GetKind(), 0x1F);
}

// Each of the six library setters must set its own kind (0 to 5), store page, number and colour,
// and clear the texts left by an earlier user colour.
TEST(ColorData, SettersReleaseTextsAndSetKinds)
{
    TColorData c;
    c.SetUserColor(ColorKind::PantoneNamed, 0, 0, 1, 2, 3, "lib", "name", std::string("19-1234"), std::string("x"));
    EXPECT_EQ(c.kind, 22);
    EXPECT_EQ(c.userName1, "lib");
    EXPECT_EQ(c.pantoneCode, "19-1234");
    EXPECT_EQ(c.pantoneName, "x");

    struct Case
    {
        void (TColorData::*set)(uint16_t, uint8_t, uint8_t, uint8_t, uint8_t);
        uint16_t kind;
    };
    // Pointers to member functions let one loop cover six setters that share the same parameter
    // list.
    const Case cases[] = {{&TColorData::SetPrinterColor, 0},   {&TColorData::SetPantone1000, 1},
                          {&TColorData::SetPantoneTextile, 2}, {&TColorData::SetLmStandardColor, 3},
                          {&TColorData::SetLmTextileColor, 4}, {&TColorData::SetPantoneColor, 5}};
    for (const Case &k : cases) {
        // Each setter runs on a copy of c, which still holds texts, so the loop can check that
        // they are cleared.
        TColorData d = c;
        (d.*k.set)(12, 3, 10, 20, 30);
        EXPECT_EQ(d.kind, k.kind);
        EXPECT_EQ(d.page, 12);
        EXPECT_EQ(d.number, 3);
        EXPECT_EQ(d.GetColor(), RGB2TColor(10, 20, 30));
        EXPECT_TRUE(d.userName1.empty() && d.userName2.empty() && d.pantoneCode.empty());
    }
    c.SetNormal(5, 6, 7);
    EXPECT_TRUE(c.IsPlain());
    EXPECT_TRUE(c.userName2.empty() && c.pantoneName.empty());
}

// In these cases a user colour's kind is the library kind plus 16: LmTextile 4 becomes 20, and 3
// with 0x10 set becomes 0x13.
TEST(ColorData, UserColoursAndNamedPantoneColours)
{
    TColorData base;
    base.SetLmTextileColor(1003, 2, 9, 8, 7);
    TColorData user;
    user.SetUserColor(base);
    EXPECT_EQ(user.kind, 20);
    EXPECT_EQ(user.page, 1003);
    EXPECT_TRUE(user.IsUserColor());
    user.SetUserColor(user); // a user colour stays as it is
    EXPECT_EQ(user.kind, 20);

    TColorData plainUser;
    plainUser.SetUserColor(0x10 | 3, 4, 5, 1, 1, 1, "a", "b");
    EXPECT_EQ(plainUser.kind, 0x13);

    TColorData named;
    // SetPantoneColor2 takes an optional code and an optional name, and an absent one keeps the
    // source's value. Here base has no name, so the name stays empty, while renamed keeps "Sky 12"
    // from named.
    named.SetPantoneColor2(base, std::string("Sky 12"), std::nullopt);
    EXPECT_EQ(named.kind, ColorKind::PantoneNamed);
    EXPECT_EQ(named.pantoneCode, "Sky 12");
    EXPECT_EQ(named.pantoneName, "");
    EXPECT_EQ(base.kind, ColorKind::LmTextile); // the source is left alone
    TColorData renamed;
    renamed.SetPantoneColor2(named, std::nullopt, std::string("Sky"));
    EXPECT_EQ(renamed.pantoneCode, "Sky 12"); // kept from the source
    EXPECT_EQ(renamed.pantoneName, "Sky");
}

// Copy and Compare look only at the fields the kind word says are present. They include the texts
// of user and named PANTONE kinds but not those of plain kinds, and they ignore rgb.reserved while
// still comparing number.
TEST(ColorData, CompareAndCopyFollowTheKindWord)
{
    TColorData a;
    a.SetUserColor(3, 30, 1, 9, 9, 9, "one", "two");
    TColorData b;
    b.Copy(a);
    EXPECT_TRUE(a.Compare(b));
    b.userName1 = "other";
    EXPECT_FALSE(a.Compare(b));

    TColorData p;
    p.SetPantoneColor2(TColorData {}, std::string("A1"), std::string("n"));
    TColorData q;
    q.Copy(p);
    EXPECT_TRUE(p.Compare(q));
    q.pantoneName = "m";
    EXPECT_FALSE(p.Compare(q));

    TColorData plain;
    plain.SetNormal(1, 2, 3);
    plain.userName1 = "stray"; // texts the kind word does not carry are neither copied nor compared
    TColorData plainCopy;
    plainCopy.Copy(plain);
    EXPECT_TRUE(plainCopy.userName1.empty());
    EXPECT_TRUE(plain.Compare(plainCopy));
    plainCopy.rgb.reserved = 7;
    EXPECT_TRUE(plain.Compare(plainCopy));
    plainCopy.number = 1;
    EXPECT_FALSE(plain.Compare(plainCopy));
}

// PantoneToLmColor turns kinds 1 and 2 into 3 and 4, and the user kinds 17 and 18 into 19 and 20.
// It also moves the page, for example 137 → 42 under kind 1 and 5 → 1005 under kind 2. Kinds 0 and
// 3 are left unchanged.
TEST(ColorData, OlderPantoneKindsBecomeLibraryKinds)
{
    struct Case
    {
        uint16_t kind, page, wantKind, wantPage;
    };
    const Case cases[] = {
        {1, 137, 3, 42},  {1, 11, 3, 21},    {1, 1020, 3, 168}, {1, 999, 3, 999}, // page not in the table is kept
        {2, 5, 4, 1005},  {17, 137, 19, 42}, {18, 1, 20, 1001}, // user colours of the old kinds
        {3, 137, 3, 137}, {0, 137, 0, 137},
    };
    for (const Case &c : cases) {
        TColorData d;
        d.kind = c.kind;
        d.page = c.page;
        d.PantoneToLmColor();
        EXPECT_EQ(d.kind, c.wantKind) << c.kind << "/" << c.page;
        EXPECT_EQ(d.page, c.wantPage) << c.kind << "/" << c.page;
    }
}

TEST(ColorData, LegacyPaletteEntries)
{
    TColorData d;
    d.SetTexColor(TTexColor {0, 63, 32, 0, 0, 0});
    // The legacy 6-bit value v becomes v × 4 + v / 16, so 63 gives 252 + 3 = 255 and 32 gives 128
    // + 2 = 130.
    EXPECT_EQ(d.rgb.red, 255); // v x 4 + v div 16
    EXPECT_EQ(d.rgb.green, 130);
    EXPECT_EQ(d.rgb.blue, 0);
    EXPECT_TRUE(d.IsPlain());
    // A legacy entry of kind 1 on page 137 goes through the PANTONE conversion and ends as kind 3
    // on page 42.
    d.SetTexColor(TTexColor {1, 1, 1, 1, 137, 0x0305});
    EXPECT_EQ(d.kind, 3);
    EXPECT_EQ(d.page, 42);
    EXPECT_EQ(d.number, 5); // only the low byte
    // Kind 7 is not carried over, and the entry becomes a plain colour.
    d.SetTexColor(TTexColor {7, 1, 2, 3, 99, 4});
    EXPECT_TRUE(d.IsPlain());
    d.SetTexColor(TTexColor {0, 200, 64, 255, 0, 0}); // out of 6 bits: clamped, not wrapped
    EXPECT_EQ(d.rgb.red, 255);
}

TEST(ColorDataFile, GoldenBytesOfTheFullForm)
{
    TColorData plain;
    plain.SetPrinterColor(0x0102, 7, 0x11, 0x22, 0x33);
    BinaryWriter out;
    plain.SaveToFile(out);
    // Layout of the record: the kind as two little-endian bytes (0 0), the page 0x0102 as 2 1, the
    // number 7 as one byte, then blue, green and red (0x33 0x22 0x11) and a zero byte.
    EXPECT_EQ(out.Buffer(), Bytes({0, 0, 2, 1, 7, 0x33, 0x22, 0x11, 0}));

    TColorData user;
    user.SetUserColor(ColorKind::PantoneNamed, 0, 0, 1, 2, 3, "ab", "c", std::string("XY"), std::string("kept"));
    BinaryWriter userOut;
    userOut.Bytes("", 0);
    user.SaveToFile(userOut);
    // After the nine fixed bytes come the texts, each as a two-byte little-endian length followed
    // by its bytes: "ab", "c" and the code "XY". The pantone name "kept" does not appear in the
    // expected bytes.
    EXPECT_EQ(userOut.Buffer(), Bytes({22, 0, 0, 0, 0, 3, 2, 1, 0, 2, 0, 'a', 'b', 1, 0, 'c', 2, 0, 'X', 'Y'}));

    TAdditionalColorData add;
    const int16_t shorts[2] = {0x0102, -1};
    add.AddTag(TAG_PANTONE_BOOK_ORDER, TAG_SHORT_TYPE, 2, shorts);
    BinaryWriter addOut;
    plain.SaveToFile(addOut, &add);
    // After the nine-byte record come the block marker '2', a four-byte count of one tag, the tag
    // header, and the two shorts in little-endian order: 0x0102 as 02 01 and -1 as FF FF.
    EXPECT_EQ(addOut.Buffer().mid(9), Bytes({'2', 1, 0, 0, 0, 20, 3, 3, 0, 2, 0, 0, 0, 0x02, 0x01, 0xFF, 0xFF}));
}

TEST(ColorDataFile, RoundTripWithAdditionalData)
{
    TAdditionalColorData add;
    const uint8_t flag = 1;
    const char name[] = "Deep Sea";
    const int32_t ints[3] = {1, -2, 300000};
    const float floats[2] = {0.5f, -1.25f};
    ASSERT_TRUE(add.AddTag(TAG_IS_MODIFYABLE, TAG_BYTE_TYPE, 1, &flag));
    ASSERT_TRUE(add.AddTag(TAG_PANTONE_COLOR_NAME, TAG_CHAR_TYPE, 8, name));
    ASSERT_TRUE(add.AddTag(TAG_DEFAULT, TAG_INT_TYPE, 3, ints));
    ASSERT_TRUE(add.AddTag(TAG_BOOK_NAME, TAG_FLOAT_TYPE, 2, floats));
    ASSERT_TRUE(add.AddTag(TAG_DEFAULT, TAG_BYTE_TYPE, 0, nullptr));

    TColorData a;
    a.SetUserColor(4, 1002, 3, 50, 60, 70, "folder", "Sea");
    TColorData b;
    b.SetNormal(1, 2, 3);
    BinaryWriter out;
    a.SaveToFile(out, &add);
    b.SaveToFile(out, &add);
    TAdditionalColorData none;
    a.SaveToFile(out, &none); // an empty holder writes no block

    BinaryReader in(out.Buffer());
    TColorData ra, rb, rc;
    TAdditionalColorData got;
    // The same holder is used for all three reads, and after the third read it is empty.
    ASSERT_TRUE(ra.LoadFromFile(in, true, &got));
    EXPECT_TRUE(ra.Compare(a));
    ASSERT_EQ(got.Tags().size(), 5u);
    EXPECT_EQ(got.GetType(TAG_PANTONE_COLOR_NAME), TAG_CHAR_TYPE);
    EXPECT_EQ(std::string(got.GetData(TAG_PANTONE_COLOR_NAME)->begin(), got.GetData(TAG_PANTONE_COLOR_NAME)->end()),
              "Deep Sea");
    EXPECT_EQ(got.GetTag(TAG_DEFAULT)->count, 3); // the first of two tags with that number
    // Two floats take 8 bytes.
    EXPECT_EQ(got.GetData(TAG_BOOK_NAME)->size(), 8u);
    // A tag that is absent gives type 0 and null data.
    EXPECT_EQ(got.GetType(TAG_PANTONE_COLOR), 0);
    EXPECT_EQ(got.GetData(TAG_PANTONE_COLOR), nullptr);
    ASSERT_TRUE(rb.LoadFromFile(in, true, &got));
    EXPECT_TRUE(rb.Compare(b));
    ASSERT_TRUE(rc.LoadFromFile(in, true, &got));
    EXPECT_TRUE(got.IsEmpty()); // no "2": the reader stepped back
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(in.Ok());

    BinaryReader pass(out.Buffer());
    // Skipping three full-form records, together with their tag blocks, must end exactly at the
    // end of the stream.
    EXPECT_TRUE(TColorData::PassColorsFromFile(pass, true, 3));
    EXPECT_TRUE(pass.AtEnd());
}

// Byte, char, short, int and float have fixed sizes. The null type, an unknown type 6 and
// TAG_MAX_TYPE give -1. AddTag refuses a type without a size or a negative count, and leaves the
// holder unchanged.
TEST(ColorDataFile, TagTypesAndSizes)
{
    EXPECT_EQ(TAdditionalColorData::HowManyBytesOccupy(TAG_BYTE_TYPE), 1);
    EXPECT_EQ(TAdditionalColorData::HowManyBytesOccupy(TAG_CHAR_TYPE), 1);
    EXPECT_EQ(TAdditionalColorData::HowManyBytesOccupy(TAG_SHORT_TYPE), 2);
    EXPECT_EQ(TAdditionalColorData::HowManyBytesOccupy(TAG_INT_TYPE), 4);
    EXPECT_EQ(TAdditionalColorData::HowManyBytesOccupy(TAG_FLOAT_TYPE), 4);
    EXPECT_EQ(TAdditionalColorData::HowManyBytesOccupy(TAG_NULL_TYPE), -1);
    EXPECT_EQ(TAdditionalColorData::HowManyBytesOccupy(6), -1);
    EXPECT_EQ(TAdditionalColorData::HowManyBytesOccupy(TAG_MAX_TYPE), -1);
    TAdditionalColorData add;
    const int v = 1;
    EXPECT_FALSE(add.AddTag(1, TAG_NULL_TYPE, 1, &v));
    EXPECT_FALSE(add.AddTag(1, TAG_INT_TYPE, -1, &v));
    EXPECT_TRUE(add.IsEmpty());
}

TEST(ColorDataFile, ShortFormAndConversionOnReading)
{
    TColorData old;
    old.kind = 1;
    old.page = 137;
    old.number = 4;
    old.rgb = RGBQuad::FromRGB(9, 8, 7);
    BinaryWriter out;
    old.SaveShortForm(out);
    // The short form is kShortFormSize bytes, 10 here: kind, page and number as two bytes each,
    // then blue, green, red and a zero byte, with no texts.
    ASSERT_EQ(out.Buffer().size(), TColorData::kShortFormSize);
    EXPECT_EQ(out.Buffer(), Bytes({1, 0, 137, 0, 4, 0, 7, 8, 9, 0}));
    BinaryReader in(out.Buffer());
    TColorData got;
    // With false as the second argument the short form is read, and the PANTONE conversion still
    // applies: kind 1 on page 137 becomes kind 3 on page 42.
    ASSERT_TRUE(got.LoadFromFile(in, false));
    EXPECT_EQ(got.kind, 3);
    EXPECT_EQ(got.page, 42);
    EXPECT_EQ(got.number, 4);
    EXPECT_EQ(got.rgb, RGBQuad::FromRGB(9, 8, 7));
}

TEST(ColorDataFile, TruncatedAndDamagedRecords)
{
    TAdditionalColorData add;
    const char text[] = "abc";
    add.AddTag(TAG_BOOK_NAME, TAG_CHAR_TYPE, 3, text);
    TColorData a;
    a.SetUserColor(6, 0, 0, 1, 2, 3, "first", "second", std::string("code"), std::nullopt);
    BinaryWriter out;
    a.SaveToFile(out, &add);
    const QByteArray full = out.Buffer();
    // The 16 bytes are 1 for the marker, 4 for the count, 8 for the tag header and 3 for "abc".
    const int blockStart = int(full.size()) - 16; // "2", count, tag header, 3 bytes
    // Every length from empty up to the whole record is tried.
    for (int n = 0; n <= full.size(); ++n) {
        const QByteArray prefix = full.left(n);
        BinaryReader in(prefix);
        TColorData got;
        TAdditionalColorData gotAdd;
        // A cut inside the additional block is damage; a cut exactly before it is a record without one.
        const bool ok = got.LoadFromFile(in, true, &gotAdd);
        EXPECT_EQ(ok, n == blockStart || n == full.size()) << n;
    }

    // A tag of a type without a size cannot be stepped over.
    QByteArray bad = full;
    bad[blockStart + 7] = char(9); // the tag's type
    BinaryReader in(bad);
    TColorData got;
    TAdditionalColorData gotAdd;
    EXPECT_FALSE(got.LoadFromFile(in, true, &gotAdd));

    // A huge tag count with no data behind it allocates nothing.
    QByteArray huge = Bytes({0, 0, 0, 0, 0, 1, 2, 3, 0, '2', 0xFF, 0xFF, 0xFF, 0x7F});
    // The count bytes FF FF FF 7F read little-endian as 0x7FFFFFFF.
    BinaryReader hin(huge);
    EXPECT_FALSE(got.LoadFromFile(hin, true, &gotAdd));
    EXPECT_TRUE(gotAdd.IsEmpty());

    // 2000 random buffers with a fixed seed of 7, so that a failure repeats. The results are
    // ignored, and the loop only requires both readers to return on arbitrary input.
    Random random(7);
    for (int round = 0; round < 2000; ++round) {
        QByteArray garbage;
        const int size = random.Below(64);
        for (int i = 0; i < size; ++i)
            garbage.append(char(random.Below(256)));
        BinaryReader g(garbage);
        TColorData::PassColorsFromFile(g, true, 4);
        BinaryReader g2(garbage);
        TColorData r;
        r.LoadFromFile(g2, true, &gotAdd);
    }
}

} // namespace
} // namespace wc
