/*
 * Checks how design file names get the .trc extension, how filter texts become file dialog
 * filters, and how a design name is taken from a path.
 */
#include "shell/filenames.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(FileNames, DesignFilesGetTheirExtension)
{
    // With kind 0, a name without an extension gets .trc; an existing one such as .TRC or .old is
    // kept, and a dot in a folder name does not count. Kind 3 leaves the name as given.
    EXPECT_EQ(CompleteFileName("/d/lace", 0), "/d/lace.trc");
    EXPECT_EQ(CompleteFileName("/d/lace.TRC", 0), "/d/lace.TRC");
    EXPECT_EQ(CompleteFileName("/d/lace.old", 0), "/d/lace.old");
    EXPECT_EQ(CompleteFileName("/d/my.designs/lace", 0), "/d/my.designs/lace.trc");
    EXPECT_EQ(CompleteFileName("/d/lace", 3), "/d/lace");
    EXPECT_EQ(CompleteFileName("", 0), "");
}

TEST(FileNames, FiltersTakeTheFormOfTheFileDialogs)
{
    EXPECT_EQ(DialogFilter(kDesignFileFilter), "Tricot Files (*.trc)");
    // Each pipe-separated label and pattern pair becomes "Label (patterns)", the pairs are joined
    // by ";;", and semicolons between patterns become blanks; text with no pair gives an empty
    // filter.
    EXPECT_EQ(DialogFilter("Yarn|*.yn|Pictures|*.bmp;*.jpg"), "Yarn (*.yn);;Pictures (*.bmp *.jpg)");
    EXPECT_EQ(DialogFilter("odd"), "");
}

TEST(FileNames, DesignNameIsTheFileNameWithoutExtensionInUpperCase)
{
    EXPECT_EQ(DesignName("/home/d/lace 2.trc"), "LACE 2");
    // Both kinds of slash end a folder, and only the last extension is removed, so "net.v2.trc"
    // gives NET.V2.
    EXPECT_EQ(DesignName("C:\\designs\\net.v2.trc"), "NET.V2");
    EXPECT_EQ(DesignName("plain"), "PLAIN"); // no extension: the whole name
    EXPECT_EQ(DesignName("/d/ab"), "AB");
    EXPECT_EQ(DesignName(""), "");
}

} // namespace
} // namespace wc
