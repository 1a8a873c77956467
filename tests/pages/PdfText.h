#pragma once
// Reading a PDF back with poppler-utils: the text of its pages and the words with their boxes.

#include "testing/ExternalTool.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace velm::test {

// Runs a tool of poppler-utils; its standard output.
inline QByteArray poppler(const QString& tool, const QStringList& args)
{
    return runTool(tool, args, QStringLiteral("poppler-utils"));
}

struct Word {
    double left, top, width, height;
    QString text;
};

// The words of a PDF page with their boxes (points), in reading order.
inline std::vector<Word> words(const QString& pdf)
{
    std::vector<Word> out;
    const QStringList lines = QString::fromUtf8(poppler("pdftotext", {"-tsv", pdf, "-"})).split('\n');
    for (const QString& line : lines) {
        const QStringList f = line.split('\t');
        if (f.size() < 12 || f[0] != "5")
            continue;
        out.push_back({f[6].toDouble(), f[7].toDouble(), f[8].toDouble(), f[9].toDouble(), f[11]});
    }
    return out;
}

// The text of a PDF laid out as on the page.
inline QString pdfText(const QString& pdf) { return QString::fromUtf8(poppler("pdftotext", {"-layout", pdf, "-"})); }

}  // namespace velm::test
