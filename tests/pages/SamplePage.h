#pragma once
// A single-record result page as the page draws it: the header and footer with the version
// block's texts, and the table of tests (11 columns, two head rows of markup captions) with
// the page's settings, on any surface in millimetres. Shared by the render tests and the
// benchmark.

#include "pages/CellArray.h"
#include "pages/clsKOPFFUSS.h"
#include "pages/clsTABELLE.h"
#include "session/Session.h"
#include "session/VersionInfo.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace velm::test {

struct SamplePage {
    static constexpr int kColumns = 11;

    // The head texts of the page's table.
    static CellArray head()
    {
        static const char* const captions[kColumns][2] = {
            {"Versuch", "Nr."},   {"m{t,1}c", "[g]"},      {"V{t,1}c", "[cm³]"}, {"m{t,1}2", "[g]"},
            {"m{t,1}1", "[g]"},   {"T{t,1}2", "[°C]"},     {"m{t,1}s", "[g]"},   {"m{t,1}w", "[g]"},
            {"V{t,1}w", "[cm³]"}, {"V{t,1}s", "[cm³]"},    {"{g,1}r{t,1}s", "[g/cm³]"},
        };
        CellArray x(kColumns, 2);
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < 2; ++r)
                x.at(c, r) = Variant::string(QString::fromUtf8(captions[c][r]));
        return x;
    }

    // Tests 0 to rows - 1 with entered and computed values of a silty clay (densities about
    // 2.65 g/cm³); test 3 has no results, as a test whose temperature is outside the table.
    static CellArray body(int rows)
    {
        CellArray x(kColumns, rows);
        for (int v = 0; v < rows; ++v) {
            const double k = std::sin(0.7 * v);
            const double mc = 31.204 + 0.41 * v, vc = 49.962 + 0.003 * k, ms = 24.815 + 0.6 * k;
            const double t2 = 20.5 + 0.4 * k, rhs = 2.651 + 0.012 * k;
            const double vs = ms / rhs, vw = vc - vs, mw = vw * 0.998;
            x.at(0, v) = Variant::integer(std::int16_t(v));
            x.at(1, v) = Variant::single(float(mc));
            x.at(2, v) = Variant::single(float(vc));
            x.at(3, v) = Variant::single(float(mc + ms + mw));
            x.at(4, v) = Variant::single(float(mc + ms));
            x.at(5, v) = Variant::single(float(t2));
            if (v == 3)
                continue;
            x.at(6, v) = Variant::single(float(ms));
            x.at(7, v) = Variant::single(float(mw));
            x.at(8, v) = Variant::single(float(vw));
            x.at(9, v) = Variant::single(float(vs));
            x.at(10, v) = Variant::single(float(rhs));
        }
        return x;
    }

    // The table at the offsets (0 on screen; the picture box's place plus the print offsets on
    // paper), paged by the bar when there is one.
    static std::unique_ptr<clsTABELLE> table(Session& session, Surface& out, float xdl, float ydo, QWidget* bar,
                                             CellArray& headTexts, CellArray& values)
    {
        auto t = std::make_unique<clsTABELLE>(session);
        t->setEOBJEKT(&out);
        t->setEXDL(xdl);
        t->setEYDO(ydo);
        t->setEYBALKEN(bar);
        t->setERZ(1);
        VariantArray widths(kColumns, Variant::single(17));
        widths[0] = Variant::single(14);
        t->setELSB(Variant::array(widths));
        t->setELGIT(integerArray({2, 1, 1, 1, 1, 2, 1, 1, 1, 2}));
        t->setELGITLEER(Variant::array(VariantArray(kColumns, Variant::integer(0))));
        t->setEZA(1);
        t->setELA(Variant::array(VariantArray(kColumns, Variant::integer(1))));
        VariantArray formats(kColumns, Variant::string(QStringLiteral("0.000")));
        formats[0] = Variant::string(QString());
        formats[5] = Variant::string(QStringLiteral("0.0"));
        t->setELFORMAT(Variant::array(formats));
        t->setELMW(Variant::array(VariantArray(kColumns, Variant::integer(0))));
        t->setERO(4);
        t->setERU(20);
        t->LINIENEINSTELLUNGEN(0, 0, 0);
        t->SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0);
        t->TABELLE(headTexts, 0);
        t->TABELLE(values, 1);
        return t;
    }

    // Header and footer; on screen the top and bottom margins are 7.5 mm.
    static void header(Session& session, Surface& out, clsKOPFFUSS::FrameObject frame, bool screen)
    {
        clsKOPFFUSS k(session);
        k.setAUSGABEOBJEKT(std::move(frame), &out);
        k.setBEARBEITER(QStringLiteral("Dr. M. Keller"));
        k.setCOPYRIGHT(VersionInfo::legalCopyright(3));
        k.setEBOKFS(true);
        k.setKENNZEICHNUNG(Variant::string(QStringLiteral("B3/12.5-13.0 m")));
        k.setDATUM(daysFromDateTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
        k.setKOMMENTAR(QStringLiteral("Schluffiger Ton, Bohrung B3"));
        k.setRANDABSTAND(15);
        if (screen) {
            k.setRANDABSTAND(7.5f, QStringLiteral("oben"));
            k.setRANDABSTAND(7.5f, QStringLiteral("unten"));
        }
        k.setSEITE(1);
        k.setSEITENANZAHL(1);
        // The trademark line's first part, as the info window shows it: the whole line at 7 points
        // would run into the date in the middle of the footer.
        k.setPROGRAMMIERER(VersionInfo::legalTrademarks().section(QLatin1Char(','), 0, 0));
        k.setPROJEKT(QStringLiteral("DEMO01"));
        k.setUEBERSCHRIFT(VersionInfo::productName());
        k.setUHRZEIT(double(14 * 60 + 5) / (24 * 60));
        k.KOPFFUSSZEILE();
    }
};

}  // namespace velm::test
