// Builds the help file and the documents beside the program from their HTML sources:
//   make_docs <target.html | target.odt> <source.html>
// Two marks in a source are filled in: "<!-- contents -->" with a list of links to every
// section heading (<h2><a name="...">title</a></h2>), "<!-- water-density-table -->" with the
// program's own water-density table. A target ending in ".odt" is written as an ODF text.

#include "entry/WaterDensity.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include <cstdio>

namespace {

// The table is read inside its range, where the routine asks nothing.
class NoBoxes : public velm::Prompter {
public:
    velm::MsgResult message(const QString& text, velm::MsgButtons, velm::MsgIcon, const QString&) override
    {
        std::fprintf(stderr, "make_docs: %s\n", text.toLocal8Bit().constData());
        return velm::MsgResult::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
};

QString germanNumber(float v) { return QString::number(double(v), 'f', 6).replace(QLatin1Char('.'), QLatin1Char(',')); }

// The density at every table temperature: an entry is where its interval ends, so the
// interpolation gives it exactly.
QString waterDensityTable()
{
    NoBoxes boxes;
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr><th>°C</th>");
    for (int k = 0; k <= 9; ++k)
        html += QStringLiteral("<th>,%1</th>").arg(k);
    html += QStringLiteral("</tr>\n");
    for (int d = 0; d <= 20; ++d) {
        html += QStringLiteral("<tr><th>%1</th>").arg(d);
        for (int k = 0; k <= 9; ++k)
            html += QStringLiteral("<td>%1</td>").arg(germanNumber(velm::WASSERDICHTE(boxes, float(d + k / 10.0))));
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n<p>Ganze Grade von 21 bis 35 °C:</p>\n"
                           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr><th>°C</th><th>g/cm³</th></tr>\n");
    for (int d = 21; d <= 35; ++d) {
        // 35 °C, where the accepted range ends, is the end of the last interval: twice the
        // density at its middle less the 34 °C entry.
        const float rho = d < 35 ? velm::WASSERDICHTE(boxes, float(d))
                                 : float(2.0 * velm::WASSERDICHTE(boxes, 34.5f) - velm::WASSERDICHTE(boxes, 34.0f));
        html += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(d).arg(germanNumber(rho));
    }
    html += QStringLiteral("</table>\n");
    return html;
}

QString contents(const QString& html)
{
    static const QRegularExpression heading(QStringLiteral("<h2><a name=\"([^\"]+)\">(.*?)</a></h2>"));
    QString list = QStringLiteral("<ul>\n");
    for (auto it = heading.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        list += QStringLiteral("<li><a href=\"#%1\">%2</a></li>\n").arg(m.captured(1), m.captured(2));
    }
    return list + QStringLiteral("</ul>\n");
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");  // fonts without a display, at build time
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_docs <target.html|target.odt> <source.html>\n");
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_docs: cannot read %s\n", args[1].toLocal8Bit().constData());
        return 1;
    }
    QString html = QString::fromUtf8(source.readAll());
    html.replace(QStringLiteral("<!-- contents -->"), contents(html));
    if (html.contains(QStringLiteral("<!-- water-density-table -->")))
        html.replace(QStringLiteral("<!-- water-density-table -->"), waterDensityTable());

    const QString& target = args[0];
    if (target.endsWith(QStringLiteral(".odt"))) {
        QTextDocument doc;
        doc.setHtml(html);
        QTextDocumentWriter writer(target, "odf");
        if (!writer.write(&doc)) {
            std::fprintf(stderr, "make_docs: cannot write %s\n", target.toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(html.toUtf8()) < 0) {
        std::fprintf(stderr, "make_docs: cannot write %s\n", target.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
