#pragma once

#include <QString>

#include <string>

namespace wc {

// Texts inside design and data files are bytes in the code page of the user-interface language
// (English Windows-1252, Korean CP949, Chinese CP936). These convert between them and the UI.
class CodePage
{
public:
    // "WINDOWS-1252", "CP949", "CP936" (iconv names).
    explicit CodePage(const char *name = "WINDOWS-1252") : m_name(name) { }

    // The code page of a UI language name ("English", "Korean", "Chinese"; others use Windows-1252).
    static CodePage ForLanguage(const QString &language);

    QString Decode(const std::string &bytes) const;
    // Characters the code page cannot hold become "?".
    std::string Encode(const QString &text) const;

    const char *Name() const { return m_name; }

private:
    const char *m_name;
};

} // namespace wc
