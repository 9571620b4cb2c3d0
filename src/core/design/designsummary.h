#pragma once

#include <QString>

namespace wc {

struct MainData;
class TexLayer;

// A plain-text summary of a design: machine basics, each bar's lapping, threading and the yarns.
QString DesignSummary(const MainData &mainData, const TexLayer &document);

// The chain of a bar in the joined line form, "1-0/1-2//".
QString ChainText(const class Tex &bar);
// The threading runs, e.g. "A1 In, B2 Out".
QString ThreadingText(const class Tex &bar);

} // namespace wc
