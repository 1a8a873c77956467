// The drawing object: creation, properties, pen and font settings.
#include "drawing/clsGRAFIK.h"

#include "data/clsDATEN.h"
#include "drawing/clsGRAFIK_p.h"
#include "platform/core/VbError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/Session.h"

namespace velm {

using namespace grafik;

// ---- Creation ------------------------------------------------------------------------------

clsGRAFIK::clsGRAFIK(Session& session) : session_(session)
{
    // The first active record by ID, as rows have no order of their own; no connection: no record.
    if (session_.cnnX) {
        Recordset rs = session_.cnnX->openRecordset(QStringLiteral("SELECT [ID] FROM [E1] WHERE [AKT]=? ORDER BY [ID]"),
                                                    {Variant::boolean(true)});
        // Without an active record EID_ keeps its initial 0.
        if (!rs.eof())
            EID_ = rs.field(0).toLong();
    }
}

clsGRAFIK::~clsGRAFIK() = default;

// Turns an unset output object into a VbError, which the step lambdas below report in their
// routine's box.
Surface& clsGRAFIK::out() const
{
    if (!surface_)
        throw VbError(vberr::ObjectNotSet);
    return *surface_;
}

Prompter& clsGRAFIK::prompter() const { return session_.prompter(); }

// ---- Properties ----------------------------------------------------------------------------

void clsGRAFIK::setEOBJEKT(Surface* surface)
{
    // Stored before anything is measured, because out() and the font setup read surface_. A null
    // pointer is therefore kept and then raised as ObjectNotSet.
    surface_ = surface;
    Surface& d = out();
    const double sl = d.scaleLeft(), st = d.scaleTop();
    const double sr = sl + d.scaleWidth(), sb = st + d.scaleHeight();
    const QSizeF pixels = d.pixelScaleSize();
    // Pixels per scale unit: 800 pixels across a scale width of 200 give 4.
    PIXELFAKTORX_ = fdiv(float(pixels.width()), float(sr - sl));
    PIXELFAKTORY_ = fdiv(float(pixels.height()), float(sb - st));
    // 567 twips give 10 mm. Both setters reset their axis presets, so a caller's own presets must
    // be set after the output object.
    setELX(single(d.widthTwips() / 56.7));
    setELY(single(d.heightTwips() / 56.7));
    SCHRIFTEINSTELLUNGEN();
}

void clsGRAFIK::setELX(float v)
{
    ELX_ = v;
    // The default division: bounds 0 and v, one range class of size v with a single tick interval,
    // and no grid or label intervals.
    ELXMIN_ = singleArray({0.0f, v});
    ELXDIFF_ = singleArray({v});
    ELXIT_ = integerArray({1});
    ELXGIT_ = integerArray({0});
    ELXZL_ = integerArray({0});
}

void clsGRAFIK::setELY(float v)
{
    ELY_ = v;
    ELYMIN_ = singleArray({0.0f, v});
    ELYDIFF_ = singleArray({v});
    ELYIT_ = integerArray({1});
    ELYGIT_ = integerArray({0});
    ELYZL_ = integerArray({0});
}

void clsGRAFIK::setELXGIT(const Variant& v)
{
    ELXGIT_ = v;
    // Overwrites the label intervals too, so differing ones must be set after this call.
    ELXZL_ = v;
}

void clsGRAFIK::setELYGIT(const Variant& v)
{
    ELYGIT_ = v;
    ELYZL_ = v;
}

void clsGRAFIK::setEXYIT(float v) { EXYIT_ = int16(v); }

// ---- Pen and font --------------------------------------------------------------------------

clsGRAFIK::LineSettings clsGRAFIK::LINIENEINSTELLUNGEN(std::int16_t LINIENART, float LINIENBREITE, VbColor FARBE)
{
    ErrorScope scope(prompter(), "Linieneinstellungen", "VB-Fehler: ");
    LineSettings r{LINIENBREITE, FARBE};
    // At 4 pixels per mm, 0.35 mm becomes 1.4; the pen gets that as a whole number, while the
    // caller gets 1.4 back.
    if (!scope.step([&] { r.LINIENBREITE = r.LINIENBREITE != 0 ? single(double(r.LINIENBREITE) * PIXELFAKTORX_) : 1.0f; }))
        return r;
    if (r.FARBE == 0)
        r.FARBE = kBlack;
    // The && chain ends at the first step the user cancels; a failed step answered with OK lets
    // the next one run.
    scope.step([&] { out().setDrawStyle(LINIENART); }) && scope.step([&] { out().setDrawWidth(int16(r.LINIENBREITE)); })
        && scope.step([&] { out().setDrawMode(kCopyPen); }) && scope.step([&] { out().setForeColor(r.FARBE); });
    return r;
}

void clsGRAFIK::SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART, std::int16_t SCHRIFTGROESSE, bool FETT,
                                     bool UNTERSTRICHEN, bool KURSIV, VbColor FARBE)
{
    ErrorScope scope(prompter(), "Schrifteinstellungen", "VB-Fehler:");
    const bool ok =
        scope.step([&] { out().setFontName(SCHRIFTART.isEmpty() ? QStringLiteral("Arial") : SCHRIFTART); })
        && scope.step([&] { out().setFontSize(SCHRIFTGROESSE < 1 ? 8 : SCHRIFTGROESSE); })
        && scope.step([&] { out().setFontBold(FETT); }) && scope.step([&] { out().setFontItalic(KURSIV); })
        && scope.step([&] { out().setFontUnderline(UNTERSTRICHEN); })
        && scope.step([&] { out().setForeColor(FARBE >= 1 ? FARBE : kBlack); });
    if (!ok)
        return;
    // Runs after the font is set, since the slots copy the surface's current font. Slots 1 and 2
    // are plain copies, 3 is Symbol at full size, 4 a reduced copy and 5 reduced Symbol; slot 0 is
    // left alone.
    for (int i = 1; i <= 5; ++i) {
        const bool go = scope.step([&] {
            const FontRef o = out().fontObject();
            auto f = newFont();
            f->bold = o->bold;
            f->italic = o->italic;
            f->name = (i == 3 || i == 5) ? QStringLiteral("Symbol") : o->name;
            // Size 8 gives 6.81 and so 7; size 10 gives 8.51 and so 9.
            f->size = (i >= 4) ? roundHalfEven(o->size / 1.175) : o->size;
            f->strikethrough = o->strikethrough;
            f->underline = o->underline;
            f->weight = o->weight;
            // Assigned last, so a failure while copying leaves the slot's previous font in place.
            SCHRIFTEN_[std::size_t(i)] = f;
        });
        if (!go)
            return;
    }
}

}  // namespace velm
