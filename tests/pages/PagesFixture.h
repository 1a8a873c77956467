#pragma once
// A session without a database and a recording picture box of 240 x 130 mm in a millimetre
// scale, for the tests of the table and the header objects.

#include "pages/clsKOPFFUSS.h"
#include "pages/clsTABELLE.h"
#include "session/Session.h"
#include "testing/RecordingSurface.h"

#include "testing/ScriptedBoxes.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace velm::test {

using Kind = RecordingSurface::Kind;
using Op = RecordingSurface::Op;

class PagesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.setPrompter(sharedBoxes());
        surface = pictureBox(240, 130);
    }

    // A recording picture box in a millimetre scale.
    static std::unique_ptr<RecordingSurface> pictureBox(double widthMm, double heightMm)
    {
        auto s = RecordingSurface::millimetres(widthMm, heightMm);
        s->setName(QStringLiteral("picBILD11"));
        s->setScale(0, 0, widthMm, heightMm);
        return s;
    }
    // A recording A4 landscape printer in a millimetre scale (it has no name).
    static std::unique_ptr<RecordingSurface> printer()
    {
        auto s = RecordingSurface::millimetres(297, 210, 600);
        s->setPrinter(true);
        s->setScaleMode(ScaleMode::Millimetres);
        return s;
    }

    // Width and height of a text in a font on a surface.
    static double width(Surface& s, const FontRef& f, const QString& text)
    {
        const FontRef keep = s.fontObject();
        s.setFontObject(f);
        const double w = s.textWidth(text);
        s.setFontObject(keep);
        return w;
    }
    static double height(Surface& s, const FontRef& f, const QString& text)
    {
        const FontRef keep = s.fontObject();
        s.setFontObject(f);
        const double h = s.textHeight(text);
        s.setFontObject(keep);
        return h;
    }

    QString trace() const { return surface->describe().join(QLatin1Char('\n')); }

    Session session;
    std::unique_ptr<RecordingSurface> surface;
};

}  // namespace velm::test
