/*
 * Gathers the texts of all pages, in page order and then in each page's own text order.
 */
#include "printing/pagemodel.h"

namespace wc {

QStringList PrintedSheet::AllTexts() const
{
    QStringList texts;
    for (const Page &page : pages)
        for (const PageText &text : page.texts)
            texts << text.text;
    return texts;
}

} // namespace wc
