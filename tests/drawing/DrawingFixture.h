#pragma once
// A session on a fresh project database and a recording picture box of 240 x 130 mm in a
// millimetre scale, for the tests of the drawing object.

#include "drawing/clsGRAFIK.h"
#include "platform/db/Connection.h"
#include "testing/RecordingSurface.h"
#include "session/Session.h"

#include "testing/FixtureDb.h"
#include "testing/ScriptedBoxes.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace velm::test {

// The pixels of a rectangle of an image that are not white.
inline int ink(const QImage& img, const QRect& r)
{
    int n = 0;
    const QRect c = r.intersected(img.rect());
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++n;
    return n;
}

using Kind = RecordingSurface::Kind;
using Op = RecordingSurface::Op;

class DrawingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.setPrompter(sharedBoxes());
        openProject(QString());
        surface = std::make_unique<RecordingSurface>(240 * 56.7, 130 * 56.7);
        surface->setName(QStringLiteral("picGRAFIK"));
        surface->setScale(0, 0, 240, 130);
    }

    // A new project database with the given rows, as the session's cnnX.
    void openProject(const QString& rowsSql)
    {
        const QString path = QDir(tempDir()).filePath(QStringLiteral("VELM%1.mdb").arg(++databases_));
        createDatabase(path, QStringLiteral("project"), rowsSql);
        session.cnnX = std::make_shared<Connection>(Connection::connectionText(path));
    }

    // A drawing object on the recording surface.
    std::unique_ptr<clsGRAFIK> grafik()
    {
        auto g = std::make_unique<clsGRAFIK>(session);
        g->setEOBJEKT(surface.get());
        return g;
    }

    // A frame whose world units are page millimetres from its origin (x right, y down),
    // with equal margins.
    static clsGRAFIK::Frame pageFrame(float margin = 0)
    {
        clsGRAFIK::Frame f;
        f.OX = 1;
        f.OY = -1;
        f.RL = f.RR = f.RO = f.RU = margin;
        f.XMIN = 0;
        f.XMAX = 240;
        f.YMIN = 0;
        f.YMAX = 130;
        f.MX = f.MY = 1;
        return f;
    }

    // Width and height of a text in a font on the surface.
    double width(const FontRef& f, const QString& s) const
    {
        const FontRef keep = surface->fontObject();
        surface->setFontObject(f);
        const double w = surface->textWidth(s);
        surface->setFontObject(keep);
        return w;
    }
    double height(const FontRef& f, const QString& s) const
    {
        const FontRef keep = surface->fontObject();
        surface->setFontObject(f);
        const double h = surface->textHeight(s);
        surface->setFontObject(keep);
        return h;
    }

    std::vector<Op> ops(Kind k) const { return surface->ops(k); }
    QString trace() const { return surface->describe().join(QLatin1Char('\n')); }

    Session session;
    std::unique_ptr<RecordingSurface> surface;

private:
    int databases_ = 0;
};

}  // namespace velm::test
