#include "shell/filenames.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(FileNames, DesignFilesGetTheirExtension)
{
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
    EXPECT_EQ(DialogFilter("Yarn|*.yn|Pictures|*.bmp;*.jpg"), "Yarn (*.yn);;Pictures (*.bmp *.jpg)");
    EXPECT_EQ(DialogFilter("odd"), "");
}

} // namespace
} // namespace wc
