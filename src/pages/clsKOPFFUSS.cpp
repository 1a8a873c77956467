/*
 * Places a page's header and footer texts by measuring them on the output object and working
 * inward from the margins. Setting the output object comes first: it yields the millimetre factors
 * through which the margins and the record line's offset become output units. The draw then runs
 * as a chain of small steps sharing local coordinates, where later steps build on widths and
 * heights measured by earlier ones, so their order and the font in force at each measurement
 * matter. Settings can change between draws, while the joined record list and its leading word are
 * rebuilt by every draw.
 */
#include "pages/clsKOPFFUSS.h"

#include "pages/MarkupLine.h"
#include "pages/ScaleMeasure.h"
#include "pages/SingleArithmetic.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/Twips.h"
#include "platform/core/VbError.h"
#include "session/Session.h"

#include <QWidget>

#include <algorithm>

namespace velm {

namespace {

constexpr float kDefaultMargin = 15;     // mm on every side
constexpr float kRecordLineOffset = 9;   // mm from the top margin to the record line
constexpr double kCommentLineGap = 1.5;  // record lines from the record line to the comment
constexpr std::int16_t kTitleSize = 16, kTextSize = 10, kFooterSize = 7;
constexpr int kPageNumberGap = 15;       // blanks between the page number and the project
// Indexes RAENDER_; the order must match the four-value assignment in setRANDABSTAND.
enum Side { Top, Bottom, Left, Right };

const QString kMore = QStringLiteral(", ...");
const QString kSeparator = QStringLiteral(", ");

}  // namespace

clsKOPFFUSS::FrameObject clsKOPFFUSS::FrameObject::of(const Surface& surface)
{
    // Both functions hold a reference, so the surface must outlive the frame object; each call
    // reads the size of that moment.
    return {[&surface] { return surface.scaleWidth(); }, [&surface] { return surface.scaleHeight(); }};
}

clsKOPFFUSS::FrameObject clsKOPFFUSS::FrameObject::clientTwips(const QWidget& window)
{
    return {[&window] { return Twips::fromPixels(window.width()); },
            [&window] { return Twips::fromPixels(window.height()); }};
}

clsKOPFFUSS::clsKOPFFUSS(Session& session) : session_(session) {}

clsKOPFFUSS::~clsKOPFFUSS() = default;

Surface& clsKOPFFUSS::out() const
{
    if (!surface_)
        throw VbError(vberr::ObjectNotSet);
    return *surface_;
}

Prompter& clsKOPFFUSS::prompter() const { return session_.prompter(); }

// Every language other than English shows the German texts.
bool clsKOPFFUSS::english() const { return SPRACHE_ == kLanguageEnglish; }

void clsKOPFFUSS::setAUSGABEOBJEKT(FrameObject RAHMENOBJEKT, Surface* EOBJEKT)
{
    surface_ = EOBJEKT;
    frame_ = std::move(RAHMENOBJEKT);
    // The surface must be stored before this, since out() reads it, and the factors must exist
    // before setRANDABSTAND divides by them. Example: 200 mm across 10000 units gives 0.02 mm per
    // unit, so the 15 mm margin becomes 750 units.
    const ScaleMeasure m = measureScale(out(), ScaleMode::Millimetres);
    MMFAKTORX_ = single::divide(float(m.otherWidth), float(m.width));
    MMFAKTORY_ = single::divide(float(m.otherHeight), float(m.height));
    setRANDABSTAND(kDefaultMargin);
    SCHRIFTEINSTELLUNGEN();
}

void clsKOPFFUSS::setKENNZEICHNUNG(const Variant& v)
{
    // Collected in a local list so that an element that fails to convert leaves the previous
    // identifications in place.
    QStringList ids;
    if (v.isArray())
        for (const Variant& item : v.items())
            ids << item.toString();
    else
        ids << v.toString();
    KENNUNGEN_ = ids;
}

void clsKOPFFUSS::setRANDABSTAND(float millimetres, const QString& LAGE)
{
    // Both directions are converted before the side is looked at, so a zero factor in either one
    // throws even when only the other is wanted.
    const float vertical = single::divide(millimetres, MMFAKTORY_);
    const float horizontal = single::divide(millimetres, MMFAKTORX_);
    if (LAGE == QLatin1String("oben"))
        RAENDER_[Top] = vertical;
    else if (LAGE == QLatin1String("unten"))
        RAENDER_[Bottom] = vertical;
    else if (LAGE == QLatin1String("links"))
        RAENDER_[Left] = horizontal;
    else if (LAGE == QLatin1String("rechts"))
        RAENDER_[Right] = horizontal;
    else
        RAENDER_ = {vertical, vertical, horizontal, horizontal};
}

void clsKOPFFUSS::SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART, std::int16_t SCHRIFTGROESSE, bool FETT,
                                       bool UNTERSTRICHEN, bool KURSIV, VbColor FARBE)
{
    applyFontSettings(prompter(), surface_, SCHRIFTEN_, SCHRIFTART, SCHRIFTGROESSE, FETT, UNTERSTRICHEN, KURSIV,
                      FARBE);
}

void clsKOPFFUSS::TEXT(float x, float y, const QString& text, std::int16_t ARX, std::int16_t ARY)
{
    MarkupLineStyle style;
    style.raiseGreek = false;
    style.shiftCharacterOnPrinter = true;
    drawMarkupLine(prompter(), surface_, SCHRIFTEN_, x, y, text, ARX, ARY, style);
}

QString clsKOPFFUSS::recordList() const
{
    // Measured as the line is drawn, word and blank included, and with room for ", ..."
    // while more identifications follow, so that the line never passes the right margin.
    const float budget = float(frame_.scaleWidth()) - RAENDER_[Left] - RAENDER_[Right];
    const QString lead = KENNWORT_ + QLatin1Char(' ');
    // value(0) gives an empty text for an empty list, where indexing would be out of range.
    QString list = KENNUNGEN_.value(0);
    const int last = int(KENNUNGEN_.size()) - 1;
    for (int k = 1; k <= last; ++k) {
        const QString candidate = list + kSeparator + KENNUNGEN_[k];
        // Needs KENNWORT_ and the text font size set beforehand. With A, B, C the first pass
        // measures "A, B, ..." and the second "A, B, C" without the suffix. When the second is too
        // wide, "A, B, ..." is known to fit from the pass before.
        if (out().textWidth(lead + candidate + (k < last ? kMore : QString())) > budget) {
            list += kMore;
            break;
        }
        list = candidate;
    }
    return list;
}

void clsKOPFFUSS::KOPFFUSSZEILE()
{
    ErrorScope scope(prompter(), "Kopffuß-Zeile");
    const bool en = english();
    const bool one = KENNUNGEN_.size() == 1;
    // Shared by the steps below. They start at 0, so a step that fails leaves a defined value for
    // those that still run after OK.
    float W = 0, H = 0, HT = 0, HL = 0, YP = 0, XP = 0, XR = 0, YF = 0, HF = 0;
    const float R0 = RAENDER_[Top], R1 = RAENDER_[Bottom], R2 = RAENDER_[Left], R3 = RAENDER_[Right];
    QString project, developer;
    auto TW = [&](const QString& s) { return float(out().textWidth(s)); };
    auto TH = [&](const QString& s) { return float(out().textHeight(s)); };
    // Divides only when called, so a zero factor is reported by the step that uses it and not
    // thrown before the steps start.
    auto lineOffset = [&] { return single::divide(kRecordLineOffset, MMFAKTORY_); };
    auto pages = [&](const QString& word) {
        return word + QString::number(SEITE_) + QLatin1Char('/') + QString::number(SEITENANZAHL_);
    };
    scope.run({
        [&] {
            if (!frame_.scaleWidth || !frame_.scaleHeight)
                throw VbError(vberr::ObjectNotSet);
            W = float(frame_.scaleWidth());
            H = float(frame_.scaleHeight());
        },
        [&] {
            // An empty list also takes the plural. The word has to be chosen before recordList(),
            // which includes it in the measured width.
            KENNWORT_ = en ? (one ? QStringLiteral("File") : QStringLiteral("Files"))
                           : (one ? QStringLiteral("Datensatz") : QStringLiteral("Datensätze"));
        },
        [&] { out().setFontSize(kTextSize); },
        [&] { KENNLISTE_ = recordList(); },
        [&] { SCHRIFTEINSTELLUNGEN(QString(), kTitleSize, true); },
        [&] { TEXT(R2, R0, UEBERSCHRIFT_, 0, 0); },
        [&] { HT = TH(UEBERSCHRIFT_); },
        [&] { SCHRIFTEINSTELLUNGEN(QString(), kTextSize); },
        [&] {
            // Without identifications the leading word is left out as well.
            if (!KENNLISTE_.isEmpty())
                TEXT(R2, R0 + lineOffset(), KENNWORT_ + QLatin1Char(' ') + KENNLISTE_, 0, 0);
        },
        [&] { HL = TH(KENNLISTE_); },
        [&] {
            if (!KOMMENTAR_.isEmpty())
                TEXT(R2, single::of(R0 + lineOffset() + kCommentLineGap * HL), KOMMENTAR_, 0, 0);
        },
        // The project line ends where the title line ends.
        [&] { YP = R0 + HT - HL; },
        [&] {
            project = (en ? QStringLiteral("Project ") : QStringLiteral("Projekt ")) + PROJEKT_;
            // Right-aligned by hand: the text starts its own width to the left of the right
            // margin.
            XP = W - TW(project) - R3;
            TEXT(XP, YP, project, 0, 0);
        },
        [&] {
            // The gap before the project is measured with the German word in both languages.
            const float XS = XP - TW(pages(QString(kPageNumberGap, QLatin1Char(' ')) + QStringLiteral("Seite ")));
            // XS was measured with the blanks but the text is drawn without them, so their width
            // remains free between page number and project.
            if (EBOKFS_)
                TEXT(XS, YP, pages(en ? QStringLiteral("Page ") : QStringLiteral("Seite ")), 0, 0);
        },
        [&] { SCHRIFTEINSTELLUNGEN(QString(), kFooterSize); },
        [&] { out().setFontSize(kFooterSize); },
        [&] {
            // Built before XR, which takes the wider of this and the rights line; both then start
            // at the same x and the wider one ends at the right margin.
            developer = (en ? QStringLiteral("Program developed by ") : QStringLiteral("Programmentwicklung: "))
                + PROGRAMMIERER_;
        },
        [&] { XR = W - std::max(TW(COPYRIGHT_), TW(developer)) - R3; },
        [&] {
            // YF is the lower edge of the first footer line. The second line's lower edge is HF
            // further down, so it stands inside the bottom margin.
            YF = H - R1;
            HF = TH(PROGRAMMIERER_);
        },
        [&] { TEXT(XR, YF, developer, 0, 2); },
        [&] { TEXT(XR, YF + HF, COPYRIGHT_, 0, 2); },
        [&] { TEXT((W + R2 - R3) / 2, YF, Variant::date(DATUM_).toString(), 1, 2); },
        [&] {
            // Centred between the margins, not on the page: width 210 with margins 25 left and 15
            // right gives 110. Only the time of day is used, so 0.75 prints 18:00.
            TEXT((W + R2 - R3) / 2, YF + HF, dateTimeFromDays(UHRZEIT_).time().toString(QStringLiteral("hh:mm")), 1,
                 2);
        },
        [&] {
            TEXT(R2, YF, (en ? QStringLiteral("Project Manager: ") : QStringLiteral("Bearbeiter: ")) + BEARBEITER_, 0,
                 2);
        },
    });
}

}  // namespace velm
