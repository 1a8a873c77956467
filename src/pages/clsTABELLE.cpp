#include "pages/clsTABELLE.h"

#include "drawing/PUNKTSYMBOL.h"
#include "pages/MarkupLine.h"
#include "pages/ScaleMeasure.h"
#include "pages/SingleArithmetic.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/STATISTIKWERTE.h"
#include "platform/core/VbError.h"
#include "session/Session.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace velm {

namespace {

constexpr float kFrameGap = 0.5f;      // between inner and outer frame, and the two lines of a double line
constexpr float kCellInset = 1.5f;     // a left or right aligned text from its column edge
constexpr float kCaptionLift = 1.5f;   // middle of a caption above its row line
constexpr float kTextLift = 1.0f;      // middle of a body or statistics text above its row line
constexpr float kLeftOutGap = 1.0f;    // a boundary resumes this far below the head rows it leaves out
constexpr float kTitleGap = 1.5f;      // title above, footnote below the table
constexpr float kBarGap = 1.5f;        // scroll bar right of the table
constexpr float kBarWidth = 5.0f;
constexpr int kBarMaximum = 10000;
constexpr int kBarLargeChange = 2000;
constexpr int kBarSmallChange = 300;
// The count of rows the last screen pass showed, kept on the page's scroll bar for the printer.
constexpr const char* kRowsShownOnScreen = "tableRowsShownOnScreen";
constexpr int kDecimalsOfScrollShare = 3;
constexpr int kAlignDecimalPoint = 3;
constexpr int kNoAlignment = -1;
const QString kSymbolFormat = QStringLiteral("SYMBOL");

// A value as the text renderer takes it: Null is the empty text.
QString plainText(const Variant& v) { return v.isNull() ? QString() : v.toString(); }

// A cell value by its display format: numbers and dates by the pattern (an empty one gives
// the plain text), texts as they are, Empty and Null as the empty text.
QString cellText(const Variant& v, const QString& format)
{
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Null: return QString();
    case VarType::String: return v.toString();
    case VarType::Date: return format.isEmpty() ? v.toString() : formatNumber(v.rawNumber(), format);
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
        return format.isEmpty() ? v.toString() : formatNumber(v.toDouble(), format, v.type() == VarType::Single);
    default: throw VbError(vberr::TypeMismatch);
    }
}

// A value that enters the statistics of a column: a number, Empty (as 0) or a number text of
// the session; an empty text, Null and dates are none.
bool isStatisticsValue(const Variant& v)
{
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double: return true;
    case VarType::String: {
        double d = 0;
        return parseNumber(v.toString(), d);
    }
    default: return false;
    }
}

// A list entry that means 1 (the statistics flag); a Boolean True (-1) does not.
bool isOne(const Variant& v)
{
    if (v.type() == VarType::Boolean || v.isNull() || v.isArray() || v.isMissing())
        return false;
    if (v.isString()) {
        double d = 0;
        return parseNumber(v.toString(), d) && d == 1;
    }
    return v.toDouble() == 1;
}

// Entries 0 to count - 1 of a settings list, converted. A value that is no list, a list too
// short and an entry that does not convert are each reported once, not once for every cell of
// a thousand rows; their entries stay empty.
template <class T, class Convert>
std::vector<std::optional<T>> readList(ErrorScope& scope, const Variant& list, int count, Convert convert)
{
    std::vector<std::optional<T>> out(std::size_t(std::max(count, 0)));
    if (count <= 0)
        return out;
    if (!list.isArray()) {
        scope.step([] { throw VbError(vberr::TypeMismatch); });
        return out;
    }
    const VariantArray& items = list.items();
    for (int i = 0; i < count && !scope.cancelled(); ++i) {
        if (i >= int(items.size())) {
            scope.step([] { throw VbError(vberr::SubscriptOutOfRange); });
            break;
        }
        scope.step([&] { out[std::size_t(i)] = convert(items[std::size_t(i)]); });
    }
    return out;
}

// The colour of a symbol cell: symbols 0 to 6 and the point 7.
std::optional<VbColor> symbolCellColour(int n)
{
    switch (n) {
    case 0: return rgb(0, 0, 255);
    case 1: return rgb(0, 255, 0);
    case 2: return rgb(0, 255, 255);
    case 3: return rgb(255, 0, 0);
    case 4: return rgb(255, 0, 255);
    case 5: return rgb(0, 180, 0);
    case 6: return rgb(0, 0, 180);
    case 7: return kBlack;
    default: return std::nullopt;
    }
}

constexpr int kPointSymbol = 7;
constexpr int kFilledCircle = 3;

}  // namespace

// The settings of the columns drawn in one pass (n = the smaller of the widths and the
// array's columns), read once.
struct clsTABELLE::Columns {
    int n = 0;
    std::vector<float> left, width;  // per column, mm
    std::vector<double> lines;       // per inner boundary: ELGIT (0: none)
    std::vector<double> leftOut;     // per inner boundary: ELGITLEER
    std::vector<int> align;          // per column: ELA, kNoAlignment when unread or unknown
    std::vector<std::optional<QString>> format;
    std::vector<bool> statistics;    // per column: ELMW is 1
    float boundaryX(int i) const { return left[std::size_t(i)] + width[std::size_t(i)]; }
};

// ---- Creation ------------------------------------------------------------------------------

clsTABELLE::clsTABELLE(Session& session) : session_(session) {}

clsTABELLE::~clsTABELLE() = default;

Surface& clsTABELLE::out() const
{
    if (!surface_)
        throw VbError(vberr::ObjectNotSet);
    return *surface_;
}

Prompter& clsTABELLE::prompter() const { return session_.prompter(); }

// ---- Settings ------------------------------------------------------------------------------

void clsTABELLE::setEOBJEKT(Surface* surface)
{
    surface_ = surface;
    const ScaleMeasure m = measureScale(out(), ScaleMode::Pixels);
    PIXELFAKTORX_ = single::divide(float(m.otherWidth), float(m.width));
    PIXELFAKTORY_ = single::divide(float(m.otherHeight), float(m.height));
    SCHRIFTEINSTELLUNGEN();
}

void clsTABELLE::setEYBALKEN(QWidget* bar)
{
    auto* scrollBar = qobject_cast<QScrollBar*>(bar);
    if (bar && (!scrollBar || scrollBar->orientation() != Qt::Vertical))
        throw VbError(vberr::TypeMismatch);
    bar_ = scrollBar;
}

void clsTABELLE::setELSB(const Variant& v)
{
    ELSB_ = v;
    if (!v.isArray())
        throw VbError(vberr::TypeMismatch);
    const std::size_t count = v.items().size();
    ELGIT_ = Variant::array(VariantArray(count));
    // One width leaves no inner boundary: an empty list.
    ELGITLEER_ = Variant::array(VariantArray(count > 0 ? count - 1 : 0));
    ELMW_ = Variant::array(VariantArray(count));
}

// ---- Pen and font --------------------------------------------------------------------------

clsTABELLE::LineSettings clsTABELLE::LINIENEINSTELLUNGEN(std::int16_t LINIENART, float LINIENBREITE, VbColor FARBE)
{
    ErrorScope scope(prompter(), "Linieneinstellungen", "VB-Fehler ");
    LineSettings r{LINIENBREITE, FARBE};
    if (!scope.step([&] {
            r.LINIENBREITE = r.LINIENBREITE != 0 ? single::of(double(r.LINIENBREITE) * PIXELFAKTORX_) : 1.0f;
        }))
        return r;
    if (r.FARBE == 0)
        r.FARBE = kBlack;
    scope.run({
        [&] { out().setDrawStyle(LINIENART); },
        [&] { out().setDrawWidth(single::int16(r.LINIENBREITE)); },
        [&] { out().setDrawMode(kCopyPen); },
        [&] { out().setForeColor(r.FARBE); },
    });
    return r;
}

void clsTABELLE::SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART, std::int16_t SCHRIFTGROESSE, bool FETT,
                                      bool UNTERSTRICHEN, bool KURSIV, VbColor FARBE)
{
    applyFontSettings(prompter(), surface_, SCHRIFTEN_, SCHRIFTART, SCHRIFTGROESSE, FETT, UNTERSTRICHEN, KURSIV,
                      FARBE);
}

// ---- Drawing -------------------------------------------------------------------------------

clsTABELLE::Columns clsTABELLE::readColumns(ErrorScope& scope, int n, bool cells)
{
    Columns c;
    c.n = n;
    const auto widths = readList<float>(scope, ELSB_, n, [](const Variant& v) { return v.toSingle(); });
    float x = EXDL_ + ERL_;
    TABELLENBREITE_ = 0;
    for (int i = 0; i < n; ++i) {
        const float w = widths[std::size_t(i)].value_or(0.0f);
        c.left.push_back(x);
        c.width.push_back(w);
        x += w;
        TABELLENBREITE_ += w;
    }
    const int boundaries = std::max(n - 1, 0);
    auto number = [](const Variant& v) { return v.toDouble(); };
    for (const auto& v : readList<double>(scope, ELGIT_, boundaries, number))
        c.lines.push_back(v.value_or(0.0));
    for (const auto& v : readList<double>(scope, ELGITLEER_, boundaries, number))
        c.leftOut.push_back(v.value_or(0.0));
    if (cells) {
        for (const auto& v : readList<int>(scope, ELA_, n, [](const Variant& v) {
                 const double a = v.toDouble();
                 return a == 0 || a == 1 || a == 2 || a == kAlignDecimalPoint ? int(a) : kNoAlignment;
             }))
            c.align.push_back(v.value_or(kNoAlignment));
        c.format = readList<QString>(scope, ELFORMAT_, n, [](const Variant& v) { return v.toString(); });
        for (const auto& v : readList<bool>(scope, ELMW_, n, [](const Variant& v) { return isOne(v); }))
            c.statistics.push_back(v.value_or(false));
    }
    return c;
}

float clsTABELLE::blockHeight(int rows) const
{
    // A block without rows keeps only its spacing.
    if (rows <= 0)
        return 2 * ERZ_;
    return 2 * ERZ_ + EZH_ + float(rows - 1) * EZH_ * EZA_;
}

void clsTABELLE::drawFrames(float top, float height) const
{
    const float L = EXDL_ + ERL_, W = TABELLENBREITE_;
    out().box(L, top, L + W, top + height);
    out().box(L - kFrameGap, top - kFrameGap, L + W + kFrameGap, top + height + kFrameGap);
}

bool clsTABELLE::drawBoundary(ErrorScope& scope, const Columns& c, int i, float y1, float y2) const
{
    const float x = c.boundaryX(i);
    const double lines = c.lines[std::size_t(i)];
    if (lines >= 1 && !scope.step([&] { out().line(x, y1, x, y2); }))
        return false;
    return lines != 2 || scope.step([&] { out().line(x + kFrameGap, y1, x + kFrameGap, y2); });
}

void clsTABELLE::TABELLE(CellArray& X, std::int16_t POSITION)
{
    ErrorScope scope(prompter(), "Tabelle");
    if (!ELSB_.isArray()) {
        scope.step([&] {
            // The printer has no name of its own.
            const QString name = out().isPrinter() && out().name().isEmpty() ? QStringLiteral("Drucker") : out().name();
            prompter().message(QStringLiteral("Angabe der Spaltenbreiten in Objekt ") + name + QStringLiteral(" fehlt !"),
                               MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Tabelle"));
        });
        return;
    }
    const int n = std::min(int(ELSB_.items().size()), X.columns());
    const bool cells = POSITION == 1 || POSITION == 2;
    const Columns c = readColumns(scope, n, cells);
    if (scope.cancelled())
        return;
    if (!(EZH_ > 0) && !scope.step([&] { EZH_ = single::of(out().textHeight(QStringLiteral("X"))); }))
        return;
    if (POSITION == 1)
        body(scope, c, X);
    else if (POSITION == 2)
        statisticsBlock(scope, c, X);
    else
        head(scope, c, X);
}

void clsTABELLE::head(ErrorScope& scope, const Columns& c, const CellArray& X)
{
    const int N = X.rows();
    const float T = EYDO_ + ERO_;
    const float p = EZH_ * EZA_;
    KOPFHOEHE_ = blockHeight(N);
    if (!scope.step([&] { drawFrames(T, KOPFHOEHE_); }))
        return;
    for (int i = 0; i + 1 < c.n; ++i) {
        // Left out in no more rows than the head has.
        const double k = std::clamp(c.leftOut[std::size_t(i)], 0.0, double(std::max(N, 0)));
        if (k >= N && N > 0)
            continue;
        const float y1 = k == 0 ? T : T + ERZ_ + float(k) * EZH_ + kLeftOutGap;
        if (!drawBoundary(scope, c, i, y1, T + KOPFHOEHE_))
            return;
    }
    for (int r = 0; r < N; ++r) {
        const float y = T + ERZ_ + EZH_ + float(r) * p;
        int col = 0;
        while (col < c.n) {
            float span = c.width[std::size_t(col)];
            int last = col;
            while (last < c.n - 1 && r < c.leftOut[std::size_t(last)]) {
                ++last;
                span += c.width[std::size_t(last)];
            }
            if (!scope.step([&] {
                    TEXT(c.left[std::size_t(col)] + span / 2, y - kCaptionLift, plainText(X.at(col, r)), 1, 1);
                }))
                return;
            col = last + 1;
        }
    }
}

void clsTABELLE::body(ErrorScope& scope, const Columns& c, const CellArray& X)
{
    const int N = X.rows();
    const float T = EYDO_ + ERO_;
    const float p = EZH_ * EZA_;
    if (!scope.step([&] { pageBody(N); }))
        return;
    const float top = T + KOPFHOEHE_;
    const float inner = top + kFrameGap;
    if (!scope.step([&] { drawFrames(inner, RUMPFHOEHE_); }))
        return;
    for (int i = 0; i + 1 < c.n; ++i)
        if (!drawBoundary(scope, c, i, inner, inner + RUMPFHOEHE_))
            return;
    const std::int32_t first = std::max<std::int32_t>(EEZ_, 0), last = std::min<std::int32_t>(ELZ_, N - 1);
    for (std::int32_t j = first; j <= last; ++j) {
        const float y = top + ERZ_ + EZH_ + float(j - EEZ_) * p;
        for (int i = 0; i < c.n; ++i)
            if (!scope.step([&] { cell(c, i, y, X.at(i, j), true); }))
                return;
    }
    statistics(scope, c, X);
}

void clsTABELLE::statistics(ErrorScope& scope, const Columns& c, const CellArray& X)
{
    for (VariantArray& list : STATISTIK_)
        list.assign(std::size_t(c.n), Variant());
    const int N = X.rows();
    for (int i = 0; i < c.n; ++i) {
        if (!c.statistics[std::size_t(i)])
            continue;
        const bool go = scope.step([&] {
            std::vector<float> values;
            values.reserve(std::size_t(std::max(N, 0)));
            for (int r = 0; r < N; ++r) {
                const Variant& v = X.at(i, r);
                if (!isStatisticsValue(v)) {
                    for (VariantArray& list : STATISTIK_)
                        list[std::size_t(i)] = Variant::string(QStringLiteral("-"));
                    return;
                }
                values.push_back(v.toSingle());
            }
            if (const auto s = STATISTIKWERTE(values)) {
                STATISTIK_[0][std::size_t(i)] = Variant::single(s->mean);
                STATISTIK_[1][std::size_t(i)] = Variant::single(s->standardDeviation);
                STATISTIK_[2][std::size_t(i)] = Variant::single(s->coefficientOfVariation);
            }
        });
        if (!go)
            return;
    }
}

void clsTABELLE::statisticsBlock(ErrorScope& scope, const Columns& c, CellArray& X)
{
    const int N = X.rows();
    const float p = EZH_ * EZA_;
    const float top = EYDO_ + ERO_ + KOPFHOEHE_ + RUMPFHOEHE_;
    STATISTIKHOEHE_ = blockHeight(N);
    // The statistics block joins the body as the body joins the head.
    const float inner = top + 2 * kFrameGap;
    if (!scope.step([&] { drawFrames(inner, STATISTIKHOEHE_); }))
        return;
    for (int i = 0; i + 1 < c.n; ++i)
        if (!drawBoundary(scope, c, i, inner, inner + STATISTIKHOEHE_))
            return;
    for (int i = 0; i < c.n; ++i) {
        if (!c.statistics[std::size_t(i)])
            continue;
        for (int k = 0; k < 3 && k < N; ++k) {
            const VariantArray& list = STATISTIK_[std::size_t(k)];
            if (!scope.step([&] { X.at(i, k) = std::size_t(i) < list.size() ? list[std::size_t(i)] : Variant(); }))
                return;
        }
    }
    for (int j = 0; j < N; ++j) {
        const float y = top + ERZ_ + EZH_ + float(j) * p;
        for (int i = 0; i < c.n; ++i)
            if (!scope.step([&] { cell(c, i, y, X.at(i, j), false); }))
                return;
    }
}

void clsTABELLE::pageBody(int N)
{
    if (!bar_) {
        EEZ_ = 0;
        ELZ_ = N - 1;
        RUMPFHOEHE_ = blockHeight(N);
        return;
    }
    const float p = EZH_ * EZA_;
    // The first row whose line lies beyond the limit, N when every row fits.
    auto fitting = [&](float first, float limit) {
        float y = first;
        for (int i = 0; i < N; ++i) {
            if (y > limit)
                return i;
            y += p;
        }
        return N;
    };
    auto scrolledFirst = [&](int m) {
        const int range = bar_->maximum() - bar_->minimum();
        if (range == 0)
            throw VbError(vberr::DivisionByZero);
        const double share = roundHalfEven(double(bar_->value()) / double(range), kDecimalsOfScrollShare);
        const double first = roundHalfEven(share * double(N - m));
        return first < 0 ? std::int32_t(0) : std::int32_t(first);
    };

    if (out().isPrinter()) {
        // The rows the screen shows (every row before a screen pass), so none the user sees is missing on paper.
        EEZ_ = 0;
        ELZ_ = N - 1;
        const QVariant shown = bar_->property(kRowsShownOnScreen);
        if (!bar_->isHidden() && shown.isValid()) {
            const int m = std::min(shown.toInt(), N);
            EEZ_ = scrolledFirst(m);
            ELZ_ = std::min(EEZ_ + m - 1, N - 1);
        }
        RUMPFHOEHE_ = blockHeight(ELZ_ - EEZ_ + 1);
        return;
    }

    const float height = float(out().scaleHeight());
    const int m = fitting(ERO_ + KOPFHOEHE_ + ERZ_ + EZH_, height - ERU_);
    bar_->setProperty(kRowsShownOnScreen, m);
    if (bar_->value() != 0) {
        EEZ_ = scrolledFirst(m);
        ELZ_ = std::min(EEZ_ + m - 1, N - 1);
        RUMPFHOEHE_ = blockHeight(m);
        return;
    }
    EEZ_ = 0;
    ELZ_ = N - 1;
    RUMPFHOEHE_ = blockHeight(N);
    if (height > RUMPFHOEHE_ + KOPFHOEHE_ + ERO_ + ERU_) {
        bar_->hide();
        return;
    }
    placeBar(TABELLENBREITE_);
    bar_->setRange(0, kBarMaximum);
    bar_->setPageStep(kBarLargeChange);
    bar_->setSingleStep(kBarSmallChange);
    bar_->show();
    ELZ_ = m - 1;
    RUMPFHOEHE_ = blockHeight(m);
}

void clsTABELLE::placeBar(float tableWidth) const
{
    const Surface& d = out();
    const float top = ERO_ + KOPFHOEHE_ + kFrameGap;
    const float left = ERL_ + tableWidth + kBarGap;
    const float height = float(d.scaleHeight()) - top - ERU_ - kFrameGap;
    if (height < 0)
        throw VbError(vberr::InvalidPropertyValue);
    const int x = int(std::lround(d.toPixelX(left))), y = int(std::lround(d.toPixelY(top)));
    const int w = int(std::lround(d.toPixelX(left + kBarWidth))) - x;
    const int h = int(std::lround(d.toPixelY(top + height))) - y;
    bar_->setGeometry(x, y, w, h);
}

void clsTABELLE::cell(const Columns& c, int i, float y, const Variant& value, bool symbols)
{
    const std::size_t k = std::size_t(i);
    // A column whose alignment or format could not be read was reported when the lists were.
    if (!c.format[k])
        return;
    const QString& format = *c.format[k];
    const float x = c.left[k], w = c.width[k];
    if (symbols && format == kSymbolFormat) {
        SYMBOLZELLE(x + w / 2, y - EZH_ / 2, value);
        return;
    }
    const QString s = cellText(value, format);
    switch (c.align[k]) {
    case 0: TEXT(x + kCellInset, y - kTextLift, s, 0, 1); break;
    case 1: TEXT(x + w / 2, y - kTextLift, s, 1, 1); break;
    case 2: TEXT(x + w - kCellInset, y - kTextLift, s, 2, 1); break;
    case kAlignDecimalPoint: {
        // The locale's separator is looked for, and an empty format has no offset.
        const int P = int(s.indexOf(sessionDecimalSeparator())) + 1;
        const float A = P > 0 ? float(out().textWidth(s.left(P))) : 0.0f;
        const int Q = int(format.indexOf(QLatin1Char('.'))) + 1;
        const int F = int(format.size());
        const float D = F > 0 ? (w / 2 - kCellInset) * (float(F) / 2 - float(Q)) / float(F) : 0.0f;
        TEXT(x + w / 2 - A - D, y - kTextLift, s, 0, 1);
        break;
    }
    default: break;
    }
}

void clsTABELLE::SYMBOLZELLE(float x, float y, const Variant& number)
{
    Surface& d = out();
    // The fore colour of the call comes back, also after a failing symbol.
    struct Restore {
        Surface& d;
        VbColor colour;
        ~Restore() { d.setForeColor(colour); }
    } restore{d, d.foreColor()};
    if (number.isNull())
        return;
    const double v = number.toDouble();
    const int n = v >= 0 && v <= kPointSymbol && v == std::floor(v) ? int(v) : -1;
    const auto colour = symbolCellColour(n);
    if (!colour)
        return;
    d.setForeColor(*colour);
    if (n == kPointSymbol) {
        d.pset(x, y);
        return;
    }
    PUNKTSYMBOL(d, n, x, y);
    if (n == kFilledCircle)
        d.setFillColor(kBlack);
}

void clsTABELLE::TEXT(float x, float y, const QString& text, std::int16_t ARX, std::int16_t ARY)
{
    drawMarkupLine(prompter(), surface_, SCHRIFTEN_, x, y, text, ARX, ARY, MarkupLineStyle{});
}

void clsTABELLE::TITEL(const Variant& TXT)
{
    TEXT(EXDL_ + ERL_, EYDO_ + ERO_ - ERZ_ - kTitleGap, plainText(TXT), 0, 2);
}

void clsTABELLE::FUSSNOTE(const Variant& TXT)
{
    TEXT(EXDL_ + ERL_ + kCellInset,
         EYDO_ + ERO_ + KOPFHOEHE_ + RUMPFHOEHE_ + STATISTIKHOEHE_ + ERZ_ + kTitleGap, plainText(TXT), 0, 0);
}

}  // namespace velm
