/*
 * Runs an editable grid: column settings, index numbering, elapsed times, cell editing, row
 * operations and the captions drawn over the header. setEFLX binds the grid and resets the column
 * lists through setELSB, so the other settings have to follow it. An edit goes from BEARBEITEN,
 * which opens the text or list editor and keeps the cell in ZNR and SNR, to EINFUEGEN, which
 * checks, formats and writes the text back to that cell. Row insertion and removal are repeated on
 * the companion controller when that has a grid. Most methods work in steps of an ErrorScope and
 * stop when a step returns false.
 */
#include "grid/clsFLX.h"

#include "grid/CellFormat.h"
#include "grid/DateText.h"
#include "platform/grid/ComboBoxControl.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/MarkupText.h"
#include "platform/core/NumberFormat.h"
#include "platform/draw/PictureBox.h"
#include "platform/core/Prompter.h"
#include "platform/grid/TextBoxControl.h"
#include "platform/grid/VbKeys.h"
#include "platform/core/VbError.h"
#include "session/Session.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <cmath>
#include <limits>

namespace velm {

namespace {

const QString kTitle = QStringLiteral("MSFlexGrid / ");
// An inch has 1440 twips and 25.4 mm, which gives 56.69 twips per millimetre, rounded here to
// 56.7.
constexpr float kTwipsPerMm = 56.7f;

// Element i of an array setting: error 13 when the setting is no array, 9 outside it.
const Variant& element(const Variant& list, int i)
{
    if (!list.isArray())
        throw VbError(vberr::TypeMismatch);
    const VariantArray& items = list.items();
    if (i < 0 || i >= static_cast<int>(items.size()))
        throw VbError(vberr::SubscriptOutOfRange);
    return items[static_cast<std::size_t>(i)];
}

// Returns a reference into the list, so an assignment changes the setting itself. It must not be
// kept once the setting is replaced.
Variant& element(Variant& list, int i)
{
    if (!list.isArray())
        throw VbError(vberr::TypeMismatch);
    VariantArray& items = list.items();
    if (i < 0 || i >= static_cast<int>(items.size()))
        throw VbError(vberr::SubscriptOutOfRange);
    return items[static_cast<std::size_t>(i)];
}

// The last index, not the count: an array without elements gives -1, and setELSB adds 1 to get the
// number of columns.
int upperBound(const Variant& list)
{
    if (!list.isArray())
        throw VbError(vberr::TypeMismatch);
    return static_cast<int>(list.items().size()) - 1;
}

// 16-bit arithmetic that overflows as the runtime's integers do.
std::int16_t int16(long long v)
{
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        throw VbError(vberr::Overflow);
    return static_cast<std::int16_t>(v);
}

// Without the clamp a negative count would turn into a huge size in the cast.
VariantArray emptyElements(int n) { return VariantArray(static_cast<std::size_t>(std::max(0, n))); }

// The width of a column in whole twips: mm × 56.7 (single), halves to the even neighbour;
// a width given as a 16-bit integer is multiplied in single precision.
double widthTwips(const Variant& mm)
{
    if (mm.type() == VarType::Integer || mm.type() == VarType::Boolean || mm.isEmpty()) {
        // The precision decides halves. An integer width of 15 gives exactly 850.5 in single
        // precision and is rounded to 850, while 15 held as a double gives slightly more than
        // 850.5 below and is rounded to 851.
        const float product = static_cast<float>(mm.toInteger()) * kTwipsPerMm;
        return roundHalfEven(static_cast<double>(product));
    }
    return roundHalfEven(mm.toDouble() * static_cast<double>(kTwipsPerMm));
}

QString ansiPiece(int code) { return QString(ansiChar(code)); }

// A setting taken as it is given, under its own box.
template <class T>
void takeSetting(Prompter& prompter, const QString& name, T& setting, const T& value)
{
    ErrorScope es(prompter, kTitle + name);
    es.step([&] { setting = value; });
}

// Binds a floating editor: framed, empty and hidden until a cell is edited.
template <class Editor>
void bindEditor(Prompter& prompter, const QString& name, QPointer<Editor>& bound, Editor* editor)
{
    ErrorScope es(prompter, kTitle + name);
    es.run({[&] { bound = editor; },
            [&] {
                if (!bound)
                    throw VbError(vberr::ObjectNotSet);
                bound->setFrame(true);
            },
            [&] { bound->setText(QString()); },
            [&] { bound->hide(); }});
}

// Marks a row operation as running while it lasts; one that finds it running already (a
// companion chain that leads back to a controller already in it) does not enter.
class RowOperation {
public:
    // entered_ takes the flag's old value before the body sets it. When A has the companion B and
    // B has A, the second entry at A finds the flag set and is turned away, so the chain ends.
    explicit RowOperation(bool& running) : running_(running), entered_(!running) { running_ = true; }
    ~RowOperation()
    {
        // An entry that was turned away must leave the flag alone, because the outer operation is
        // still running.
        if (entered_)
            running_ = false;
    }
    // A copy would clear the flag at its own end while the original still runs.
    RowOperation(const RowOperation&) = delete;
    RowOperation& operator=(const RowOperation&) = delete;
    bool entered() const { return entered_; }

private:
    bool& running_;
    const bool entered_;
};

}  // namespace

clsFLX::clsFLX(Prompter& prompter, QObject* parent) : QObject(parent), prompter_(prompter) {}

clsFLX::clsFLX(Session& session, QObject* parent) : clsFLX(session.prompter(), parent) { session_ = &session; }

clsFLX::~clsFLX() = default;

FlexGrid& clsFLX::grid() const
{
    // Inside a step, an unbound grid thus becomes a reported error instead of an access through a
    // null pointer.
    if (!FLX)
        throw VbError(vberr::ObjectNotSet);
    return *FLX;
}

// A surface given by setCaptionSurface goes before the picture. The result is null when there is
// neither, which TEXT checks for.
Surface* clsFLX::captionSurface() const
{
    if (captionSurface_)
        return captionSurface_;
    return PIC.data();
}

void clsFLX::setCaptionSurface(Surface* surface) { captionSurface_ = surface; }

std::int16_t clsFLX::columnType(int col) const { return element(LSTYP, col).toInteger(); }

// ------------------------------------------------------------------ binding

FlexGrid* clsFLX::EFLX() const { return FLX.data(); }

void clsFLX::setEFLX(FlexGrid* grid)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("FLX"));
    // The order counts. The list of 15 mm widths is built from the grid's present columns, so
    // setELSB keeps their number; and the data row must exist before setELSB numbers the rows. DET
    // -1 makes elapsed times count from the row before.
    es.run({[&] { FLX = grid; },
            [&] { LSB = Variant::array(VariantArray(static_cast<std::size_t>(this->grid().Cols()), Variant::integer(15))); },
            [&] { this->grid().setRows(this->grid().FixedRows() + 1); },
            [&] { setELSB(LSB); },
            [&] { DET = -1; }});
}

clsFLX* clsFLX::EFLXK() { return &companion(); }

// Makes a controller of its own on first use, so the result is never null. That one has no grid
// until somebody binds one, which is why the row operations ask companionHasGrid() first; asking
// does not create anything.
clsFLX& clsFLX::companion()
{
    if (!FLXK) {
        ownCompanion_ = std::make_unique<clsFLX>(prompter_);
        FLXK = ownCompanion_.get();
    }
    return *FLXK;
}

bool clsFLX::companionHasGrid() const { return FLXK && FLXK->FLX; }

void clsFLX::setEFLXK(clsFLX* companion)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("FLXK"));
    es.step([&] {
        FLXK = companion;
        // Passing the own companion back must not delete it, or FLXK would point to a destroyed
        // object. It is dropped only when another one, or none, takes its place.
        if (ownCompanion_ && companion != ownCompanion_.get())
            ownCompanion_.reset();
    });
}

TextBoxControl* clsFLX::ETXT() const { return TXT.data(); }

void clsFLX::setETXT(TextBoxControl* editor) { bindEditor(prompter_, QStringLiteral("TXT"), TXT, editor); }

ComboBoxControl* clsFLX::ECBO() const { return CBO.data(); }

void clsFLX::setECBO(ComboBoxControl* editor) { bindEditor(prompter_, QStringLiteral("CBO"), CBO, editor); }

PictureBox* clsFLX::EPIC() const { return PIC.data(); }

void clsFLX::setEPIC(PictureBox* picture)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("PIC"));
    es.run({[&] { PIC = picture; },
            [&] {
                if (!PIC)
                    throw VbError(vberr::ObjectNotSet);
                PIC->setBorder(false);
                PIC->setScaleMode(ScaleMode::Twips);
                // The picture looks like the header it lies on.
                PIC->setBackColor(grid().BackColorFixed());
            },
            [&] {
                // With the same parent pos() is already in the right coordinates. In another
                // container the grid's corner has to go through screen coordinates, or the picture
                // would be off by the distance between the containers.
                QWidget* container = PIC->parentWidget();
                const QPoint origin = container && container != grid().parentWidget()
                                          ? container->mapFromGlobal(grid().mapToGlobal(QPoint(0, 0)))
                                          : grid().pos();
                // 28.35 twips are half of kTwipsPerMm, so the picture starts half a millimetre
                // inside the grid's corner.
                PIC->setLeftTwips(origin.x() * grid().twipsPerPixelX() + 28.35);
                PIC->setTopTwips(origin.y() * grid().twipsPerPixelY() + 28.35);
                PIC->raise();
            }});
}

// ------------------------------------------------------------------ column settings

void clsFLX::setELSB(const Variant& widthsMm)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("LSB"));
    if (!es.step([&] { LSB = widthsMm; }))
        return;
    // The width list decides the number of columns: five widths make five columns.
    if (!es.step([&] { grid().setCols(upperBound(LSB) + 1); }))
        return;
    int cols = 0;
    if (!es.step([&] { cols = grid().Cols(); }))
        return;
    for (int c = 0; c < cols; ++c) {
        if (!es.step([&] { grid().setColWidth(c, widthTwips(element(LSB, c))); }))
            return;
        if (!es.step([&] { grid().setFixedAlignment(c, 4); }))
            return;
    }
    // The per-column lists are made anew in the new size, so types, formats, bounds and list
    // entries set earlier are gone after a change of widths. LST2 is not among them and keeps its
    // value.
    if (!es.step([&] {
            LST1 = Variant::array(emptyElements(cols));
            LSTTT = Variant::array(emptyElements(cols));
            LSTYP = Variant::array(emptyElements(cols));
            LFORMAT = Variant::array(emptyElements(cols));
            LA = Variant::array(emptyElements(cols));
            LMIN = Variant::array(emptyElements(cols));
            LMAX = Variant::array(emptyElements(cols));
            LCBO = emptyElements(cols);
        }))
        return;
    for (int c = 0; c < cols; ++c) {
        if (!es.step([&] {
                element(LST1, c) = Variant::string(QStringLiteral("I%1").arg(c + 1));
                element(LSTTT, c) = Variant::string(QStringLiteral("SpaltenNr.%1").arg(c + 1));
                element(LSTYP, c) = Variant::integer(0);
                element(LA, c) = Variant::integer(2);
            }))
            return;
    }
    // The setters are called although the lists are already filled, because they carry the values
    // into the grid: captions into row 0, the number of fixed columns, the numbering and the
    // alignments. Appending by Enter and the default font are set again as well.
    es.run({[&] { setELST1(LST1); },
            [&] { setELSTYP(LSTYP); },
            [&] { setELA(LA); },
            [&] { BOH = true; },
            [&] { SCHRIFTEINSTELLUNGEN(); }});
}

void clsFLX::setELST1(const Variant& captions)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("LST1"));
    if (!es.step([&] { LST1 = captions; }))
        return;
    int cols = 0;
    // A grid without rows has no row 0 to show them in: the captions are only kept.
    if (!es.step([&] { cols = grid().Rows() == 0 ? 0 : grid().Cols(); }))
        return;
    // A list shorter than the columns raises error 9 at the first column it lacks; the captions
    // before that are already shown.
    for (int c = 0; c < cols; ++c)
        if (!es.step([&] { grid().setTextMatrix(0, c, element(LST1, c).toString()); }))
            return;
}

void clsFLX::setELST2(const Variant& captions) { takeSetting(prompter_, QStringLiteral("LST2"), LST2, captions); }

void clsFLX::setELSTTT(const Variant& tooltips) { takeSetting(prompter_, QStringLiteral("LSTTT"), LSTTT, tooltips); }

void clsFLX::setELSTYP(const Variant& types)
{
    ErrorScope es(prompter_, QStringLiteral("LSTYP - FlexGrid"));
    if (!es.step([&] {
            LSTYP = types;
            // All six are cleared first; otherwise a type that no longer occurs would still point
            // to its old column.
            SNRTYP1 = SNRTYP2 = SNRTYP3 = SNRTYP4 = SNRTYP5 = SNRTYP6 = -1;
        }))
        return;
    int cols = 0;
    if (!es.step([&] { cols = grid().Cols(); }))
        return;
    for (int c = 0; c < cols; ++c) {
        if (!es.step([&] {
                // When a type occurs more than once, its last column wins.
                switch (columnType(c)) {
                case 1: SNRTYP1 = int16(c); break;
                case 2: SNRTYP2 = int16(c); break;
                case 3: SNRTYP3 = int16(c); break;
                case 4: SNRTYP4 = int16(c); break;
                case 5: SNRTYP5 = int16(c); break;
                case 6: SNRTYP6 = int16(c); break;
                default: break;
                }
            }))
            return;
    }
    // Index columns count only without a gap: types 1 and 2 give two fixed columns, types 1 and 3
    // without 2 give one. The start values then go back to 0, so setELINDEXMIN has to come after
    // the types. The 32-bit 0 given to setELINDEXMAX matches none of its three forms, so the
    // number of rows stays and the rows are only renumbered.
    es.run({[&] { grid().setFixedCols(SNRTYP1 == -1 ? 0 : SNRTYP2 == -1 ? 1 : SNRTYP3 == -1 ? 2 : 3); },
            [&] { INDEXMIN1 = INDEXMIN2 = INDEXMIN3 = 0; },
            [&] { setELINDEXMAX(Variant::lng(0)); }});
}

Variant clsFLX::ELCBO(std::int16_t Index) const
{
    if (Index < 0 || Index >= static_cast<int>(LCBO.size()))
        throw VbError(vberr::SubscriptOutOfRange);
    return LCBO[static_cast<std::size_t>(Index)];
}

void clsFLX::setELCBO(std::int16_t Index, const Variant& entries)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("LCBO"));
    es.step([&] {
        if (Index < 0 || Index >= static_cast<int>(LCBO.size()))
            throw VbError(vberr::SubscriptOutOfRange);
        LCBO[static_cast<std::size_t>(Index)] = entries;
    });
}

void clsFLX::setELFORMAT(const Variant& formats)
{
    takeSetting(prompter_, QStringLiteral("LFORMAT"), LFORMAT, formats);
}

void clsFLX::setELA(const Variant& alignments)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("LA "));
    if (!es.step([&] { LA = alignments; }))
        return;
    int cols = 0;
    if (!es.step([&] { cols = grid().Cols(); }))
        return;
    for (int c = 0; c < cols; ++c) {
        if (!es.step([&] { grid().setFixedAlignment(c, 4); }))
            return;
        if (!es.step([&] {
                // A value other than 0, 1 and 2 leaves the column's alignment as it was.
                switch (element(LA, c).toInteger()) {
                case 0: grid().setColAlignment(c, 1); break;
                case 1: grid().setColAlignment(c, 4); break;
                case 2: grid().setColAlignment(c, 7); break;
                default: break;
                }
            }))
            return;
    }
}

void clsFLX::setELMIN(const Variant& bounds) { takeSetting(prompter_, QStringLiteral("LMIN"), LMIN, bounds); }

void clsFLX::setELMAX(const Variant& bounds) { takeSetting(prompter_, QStringLiteral("LMAX"), LMAX, bounds); }

void clsFLX::setELINDEXMIN(const Variant& startValues)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("LINDEXMIN"));
    if (!es.step([&] { LINDEXMIN = startValues; }))
        return;
    // Empty resets all three levels, a 16-bit integer sets the first, and an array of two or three
    // elements sets as many levels; levels not given become 0. Any other form leaves the former
    // start values in place.
    if (!es.step([&] {
            if (LINDEXMIN.isEmpty()) {
                INDEXMIN1 = INDEXMIN2 = INDEXMIN3 = 0;
            } else if (LINDEXMIN.type() == VarType::Integer) {
                INDEXMIN1 = LINDEXMIN.toInteger();
                INDEXMIN2 = INDEXMIN3 = 0;
            } else if (LINDEXMIN.isArray() && upperBound(LINDEXMIN) == 1) {
                INDEXMIN1 = element(LINDEXMIN, 0).toInteger();
                INDEXMIN2 = element(LINDEXMIN, 1).toInteger();
                INDEXMIN3 = 0;
            } else if (LINDEXMIN.isArray() && upperBound(LINDEXMIN) == 2) {
                INDEXMIN1 = element(LINDEXMIN, 0).toInteger();
                INDEXMIN2 = element(LINDEXMIN, 1).toInteger();
                INDEXMIN3 = element(LINDEXMIN, 2).toInteger();
            }
        }))
        return;
    es.step([&] { NUMMERIEREN(); });
}

void clsFLX::setELINDEXMAX(const Variant& endValues)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("ELINDEXMAX"));
    if (!es.step([&] { LINDEXMAX = endValues; }))
        return;
    // The row count of the index blocks; a block of no rows would leave an enabled grid
    // without a data row, so it is refused.
    auto setBlockRows = [&](long long blockRows) {
        const std::int16_t n = int16(blockRows);
        if (n < 1)
            throw VbError(vberr::InvalidPropertyValue);
        grid().setRows(int16(grid().FixedRows() + static_cast<long long>(n)));
    };
    bool go = true;
    // The number of rows is computed from the start values, so setELINDEXMIN has to be called
    // before. The first level has no last value: the rows set up here cover one value of it, and
    // rows added later carry it on.
    if (LINDEXMAX.isEmpty()) {
        go = es.run({[&] { INDEXMAX2 = INDEXMAX3 = 0; }, [&] { grid().setRows(grid().FixedRows() + 1); }});
    } else if (LINDEXMAX.type() == VarType::Integer) {
        go = es.run({[&] {
                         // Two levels: a last value of 5 with INDEXMIN2 1 gives 5 - 1 + 1 = 5 data
                         // rows.
                         INDEXMAX2 = LINDEXMAX.toInteger();
                         INDEXMAX3 = 0;
                     },
                     [&] { setBlockRows(int16(static_cast<long long>(INDEXMAX2) - INDEXMIN2 + 1)); }});
    } else if (LINDEXMAX.isArray()) {
        go = es.run({[&] { INDEXMAX2 = element(LINDEXMAX, 0).toInteger(); },
                     [&] { INDEXMAX3 = element(LINDEXMAX, 1).toInteger(); },
                     [&] {
                         // Three levels: last values 3 and 4 with both start values 1 give 3 * 4 =
                         // 12 data rows. Each factor and the product must fit 16 bits, or error 6
                         // is raised before the grid is changed.
                         const std::int16_t a = int16(static_cast<long long>(INDEXMAX2) - INDEXMIN2 + 1);
                         const std::int16_t b = int16(static_cast<long long>(INDEXMAX3) - INDEXMIN3 + 1);
                         setBlockRows(static_cast<long long>(a) * b);
                     }});
    }
    if (go)
        es.step([&] { NUMMERIEREN(); });
}

void clsFLX::setELSELEK(const Variant& keys) { takeSetting(prompter_, QStringLiteral("LSELEK"), LSELEK, keys); }

QString clsFLX::EMATRIX(std::int16_t SPALTENR, std::int16_t ZEILENR)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("EMATRIX"));
    QString text;
    es.step([&] { text = grid().TextMatrix(SPALTENR, ZEILENR); });
    return text;
}

void clsFLX::setEMATRIX(std::int16_t SPALTENR, std::int16_t ZEILENR, const Variant& matrix)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("EMATRIX"));
    // matrix is an array of arrays: the first number picks the inner array and the grid's row, the
    // second the element and the grid's column. One call writes one cell.
    es.step([&] { grid().setTextMatrix(SPALTENR, ZEILENR, element(element(matrix, SPALTENR), ZEILENR).toString()); });
}

void clsFLX::setEBOH(bool appendOnEnter) { takeSetting(prompter_, QStringLiteral("EBOH"), BOH, appendOnEnter); }

void clsFLX::setEDET(std::int16_t referenceColumn)
{
    takeSetting(prompter_, QStringLiteral("EDET"), DET, referenceColumn);
}

// ------------------------------------------------------------------ numbering, formats, elapsed time

void clsFLX::NUMMERIEREN()
{
    // Without a first index column there is nothing to number, even if columns of types 2 or 3
    // exist.
    if (SNRTYP1 == -1)
        return;
    FlexGrid& g = grid();
    // Numbers are rebuilt from the start values each time, which closes the gap after a removed
    // row and makes room for an inserted one.
    INDEX1 = INDEXMIN1;
    INDEX2 = INDEXMIN2;
    INDEX3 = INDEXMIN3;
    const bool level2 = SNRTYP2 != -1;
    const bool level3 = level2 && SNRTYP3 != -1;
    // An index past its last value starts again at its first and counts the level above on.
    auto carry = [](std::int16_t& index, std::int16_t last, std::int16_t first, std::int16_t& above) {
        if (index > last) {
            index = first;
            above = int16(above + 1);
        }
    };
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        // With one level the index simply counts on from row to row and has no last value.
        if (!level2) {
            g.setTextMatrix(r, SNRTYP1, QString::number(INDEX1));
            INDEX1 = int16(INDEX1 + 1);
            continue;
        }
        // The third level is carried first, because that can push the second past its end, which
        // the next call then carries into the first. With start values 1 and last values 2 and 2
        // the rows read 1/1/1, 1/1/2, 1/2/1, 1/2/2, 2/1/1.
        if (level3)
            carry(INDEX3, INDEXMAX3, INDEXMIN3, INDEX2);
        carry(INDEX2, INDEXMAX2, INDEXMIN2, INDEX1);
        g.setTextMatrix(r, SNRTYP1, QString::number(INDEX1));
        g.setTextMatrix(r, SNRTYP2, QString::number(INDEX2));
        if (level3) {
            g.setTextMatrix(r, SNRTYP3, QString::number(INDEX3));
            INDEX3 = int16(INDEX3 + 1);
        } else {
            INDEX2 = int16(INDEX2 + 1);
        }
    }
}

// The unit depends on what can be read: seconds for dates with times or for times alone, whole
// days for dates alone, and 0 when neither pair is complete.
float clsFLX::ZEITDIFFERENZ(const QString& DATUM1, const QString& ZEIT1, const QString& DATUM2, const QString& ZEIT2)
{
    double d1 = 0, d2 = 0, t1 = 0, t2 = 0;
    const bool dates = readDateTimeText(DATUM1, d1) & readDateTimeText(DATUM2, d2);
    const bool times = readDateTimeText(ZEIT1, t1) & readDateTimeText(ZEIT2, t2);
    // Times are fractions of a day; rounding to whole seconds removes the small error those
    // fractions carry.
    auto seconds = [](double fromDays, double toDays) { return std::llround((toDays - fromDays) * 86400.0); };
    // floor drops the time of day, so this counts midnights, not spans of 24 hours.
    const long long dayBoundaries = static_cast<long long>(std::floor(d2)) - static_cast<long long>(std::floor(d1));
    if (dates && times) {
        // The span is put together from the rest of the first day, the full days between and the
        // start of the last. From 23:59:50 to 00:00:10 on the next day it is 9 + 1 + 0 + 10 = 20
        // seconds. Within one day the middle part is -86400 and takes the surplus off: 10:00:00 to
        // 10:00:05 gives 50399 + 1 - 86400 + 36005 = 5.
        const long long s1 = seconds(t1, 86399.0 / 86400.0);  // to 23:59:59
        const long long s2 = seconds(0.0, t2);
        return static_cast<float>(s1 + 1 + (dayBoundaries - 1) * 24 * 60 * 60 + s2);
    }
    if (dates)
        return static_cast<float>(dayBoundaries);
    if (times)
        return static_cast<float>(seconds(t1, t2));
    return 0.0f;
}

// Works in a fixed order: index numbers, then the column formats, then the elapsed times, which
// are computed from the date and time texts as the formats left them.
void clsFLX::AKTUALISIEREN()
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("Aktulisieren"));
    if (!es.step([&] { NUMMERIEREN(); }))
        return;
    int cols = 0, rows = 0, first = 0;
    if (!es.step([&] {
            cols = grid().Cols();
            rows = grid().Rows();
            first = grid().FixedRows();
        }))
        return;
    // A step whose error was reported can still let the method go on, so the pointer is tested
    // before it is used.
    if (!FLX)
        return;  // reported above
    FlexGrid& g = *FLX;
    for (int c = 0; c < cols; ++c) {
        if (!es.step([&] {
                const Variant& format = element(LFORMAT, c);
                if (format.isMissing())
                    return;
                const CellFormat cellFormat(format.toString());
                if (cellFormat.isEmpty())
                    return;  // an Empty format leaves every text as it is
                for (int r = first; r < rows; ++r) {
                    const QString text = g.TextMatrix(r, c);
                    if (text.isEmpty())
                        continue;
                    const QString formatted = cellFormat.apply(text);
                    if (formatted != text)
                        g.setTextMatrix(r, c, formatted);
                }
            }))
            return;
    }
    // The columns are looked up in LSTYP itself; as in setELSTYP, the last column of a type wins.
    int dateCol = -1, timeCol = -1, elapsedCol = -1;
    for (int c = 0; c < cols; ++c) {
        if (!es.step([&] {
                switch (columnType(c)) {
                case 4: dateCol = c; break;
                case 5: timeCol = c; break;
                case 6: elapsedCol = c; break;
                default: break;
                }
            }))
            return;
    }
    if (elapsedCol == -1)
        return;
    // The first data row is the zero point, whatever date or time it holds.
    if (!es.step([&] { g.setTextMatrix(first, elapsedCol, QStringLiteral("0")); }))
        return;
    for (int r = first + 1; r < rows; ++r) {
        if (!es.step([&] {
                // q is the row the time is counted from. With DET below 0 it is the row before,
                // with DET 0 it is row 1. With a column above 0 it is the nearest row above whose
                // text in that column differs: for A, A, B, B in rows 1 to 4, rows 3 and 4 both
                // count from row 2. A search that reaches the header, or finds no difference,
                // falls back to row 1.
                int q = r - 1;
                if (DET == 0) {
                    q = 1;
                } else if (DET > 0) {
                    const QString own = g.TextMatrix(r, DET);
                    q = 1;
                    for (int k = r; k >= 0; --k) {
                        if (g.TextMatrix(k, DET) != own) {
                            q = k == 0 ? 1 : k;
                            break;
                        }
                    }
                }
                // Differences that involve times come in seconds and are divided into minutes;
                // dates alone stay whole days.
                float t = 0;
                if (dateCol == -1)
                    t = ZEITDIFFERENZ(QString(), g.TextMatrix(q, timeCol), QString(), g.TextMatrix(r, timeCol)) / 60.0f;
                else if (timeCol == -1)
                    t = ZEITDIFFERENZ(g.TextMatrix(q, dateCol), QString(), g.TextMatrix(r, dateCol), QString());
                else
                    t = ZEITDIFFERENZ(g.TextMatrix(q, dateCol), g.TextMatrix(q, timeCol), g.TextMatrix(r, dateCol),
                                      g.TextMatrix(r, timeCol))
                        / 60.0f;
                const bool hasDate = dateCol != -1 && !g.TextMatrix(r, dateCol).isEmpty();
                const bool hasTime = timeCol != -1 && !g.TextMatrix(r, timeCol).isEmpty();
                // A row without a date and without a time keeps whatever its elapsed cell holds.
                if (!hasDate && !hasTime)
                    return;
                const Variant& format = element(LFORMAT, elapsedCol);
                g.setTextMatrix(r, elapsedCol,
                                format.isMissing() ? numberToText(t, true) : formatNumber(t, format.toString(), true));
            }))
            return;
    }
}

// ------------------------------------------------------------------ editing

void clsFLX::BEARBEITEN(std::int16_t BOB, float X)
{
    // BOB selects the action: Return may append a row, -1 copies the selection, -2 sets the mouse
    // pointer, 0 opens an editor with the cell's text, and a code above 32 opens it with that
    // character. Other codes, the blank included, do nothing. X is used by -2 alone.
    ErrorScope es(prompter_, kTitle + QStringLiteral("Bearbeiten"));
    if (BOB == vbchar::Return) {
        FlexGrid* g = FLX;
        if (!g)
            return;
        // Enter appends only in the lower-right cell and only while BOH is set; elsewhere it does
        // nothing here.
        if (!(g->Col() == g->Cols() - 1 && g->Row() == g->Rows() - 1 && BOH))
            return;
        // The row has to exist before it can become the current one. The cursor then goes to its
        // first cell that is not fixed, and the grid is scrolled back to that column.
        if (!es.run({[&] { g->setRows(g->Rows() + 1); },
                     [&] { g->setRow(g->Rows() - 1); },
                     [&] { g->setCol(g->FixedCols()); },
                     [&] { g->setLeftCol(g->FixedCols()); }}))
            return;
        // The companion is extended directly rather than through its own BEARBEITEN, so its
        // current cell and its BOH setting do not matter.
        if (companionHasGrid()) {
            FlexGrid* k = FLXK->FLX;
            if (!es.run({[&] { k->setRows(k->Rows() + 1); },
                         [&] { k->setRow(k->Rows() - 1); },
                         [&] { k->setCol(k->FixedCols()); },
                         [&] { FLXK->NUMMERIEREN(); }}))
                return;
        }
        es.step([&] { NUMMERIEREN(); });
        return;
    }
    if (BOB == -1) {
        es.step([&] {
            QClipboard* clip = QGuiApplication::clipboard();
            clip->clear();
            clip->setText(grid().Clip());
        });
        return;
    }
    if (BOB == -2) {
        es.step([&] {
            FlexGrid& g = grid();
            const double left = g.CellLeft(), width = g.CellWidth();
            // The pointer changes over the last 15 percent of the cell's width: with left 1000 and
            // width 2000, between 2700 and 3000. EINFUEGEN(-2) fills cells only while this pointer
            // is set.
            g.setMousePointer(left + 0.85 * width < X && X < left + width ? 2 : 0);
        });
        return;
    }
    if (!(BOB == 0 || BOB > 32))
        return;

    // Places an editor over the current cell, in the coordinates of the editor's container.
    auto cellInContainer = [&](QWidget* editor) {
        FlexGrid& g = grid();
        // The grid gives cell places in twips and widgets are placed in pixels, hence the division
        // and rounding.
        const double tx = g.twipsPerPixelX(), ty = g.twipsPerPixelY();
        const QPoint inGrid(static_cast<int>(std::lround(g.CellLeft() / tx)), static_cast<int>(std::lround(g.CellTop() / ty)));
        const QSize size(static_cast<int>(std::lround(g.CellWidth() / tx)), static_cast<int>(std::lround(g.CellHeight() / ty)));
        QWidget* container = editor->parentWidget();
        // As in setEPIC, an editor in another container needs the grid's corner by way of screen
        // coordinates.
        const QPoint origin = container && container != g.parentWidget()
                                  ? container->mapFromGlobal(g.mapToGlobal(QPoint(0, 0)))
                                  : g.pos();
        return QRect(origin + inGrid, size);
    };
    auto showOverCell = [](QWidget* editor) {
        editor->show();
        editor->raise();
        editor->setFocus(Qt::OtherFocusReason);
    };
    // The cell being edited, where the edit is written back.
    auto rememberCell = [&] {
        // commitEditor writes to this cell even when the grid's current cell has moved on in the
        // meantime.
        ZNR = int16(grid().Row());
        SNR = int16(grid().Col());
    };

    bool textEditor = false;
    // An editor that is already showing is not opened again, so a further key cannot overwrite a
    // running edit. Types below 7 take the text box and type 7 the list below, so one call opens
    // one of the two at most.
    if (!es.step([&] { textEditor = TXT && TXT->isHidden() && columnType(grid().Col()) < 7; }))
        return;
    if (textEditor) {
        QString cell;
        if (!es.run({[&] { TXT->setGeometry(cellInContainer(TXT)); },
                     [&] { showOverCell(TXT); },
                     [&] {
                         cell = grid().Text();
                         double d = 0;
                         // Texts that read as numbers stand at the right while being edited, other
                         // texts at the left.
                         TXT->setAlignment((parseNumber(cell, d) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
                     },
                     [&] {
                         // Opened with 0, the whole text is selected, so the first character typed
                         // replaces it. Opened by a character, the editor starts with that
                         // character alone and the cursor behind it.
                         if (BOB == 0) {
                             TXT->setText(cell);
                             TXT->setSelection(0, static_cast<int>(cell.size()));
                         } else {
                             TXT->setText(QString(QChar(static_cast<ushort>(BOB))));
                             TXT->setCursorPosition(1);
                         }
                     },
                     rememberCell}))
            return;
    }

    bool listEditor = false;
    if (!es.step([&] { listEditor = CBO && CBO->isHidden() && columnType(grid().Col()) == 7; }))
        return;
    if (listEditor) {
        es.run({[&] {
                    // The list box is shared by the columns of type 7, so the entries of the
                    // column edited before have to go first.
                    CBO->Clear();
                    const Variant& entries = LCBO.at(static_cast<std::size_t>(grid().Col()));
                    // A column of type 7 for which setELCBO was never given an array raises an
                    // error here instead of showing an empty list.
                    if (!entries.isArray())
                        throw VbError(vberr::TypeMismatch);
                    for (const Variant& e : entries.items())
                        CBO->AddItem(e.isNull() ? QString() : e.toString());
                },
                [&] {
                    // The cell gives place and width; the height is the list box's own, which may
                    // differ from the row's.
                    const QRect r = cellInContainer(CBO);
                    CBO->setGeometry(r.x(), r.y(), r.width(), CBO->sizeHint().height());
                },
                [&] { showOverCell(CBO); },
                [&] {
                    const QString cell = grid().Text();
                    if (BOB == 0) {
                        CBO->setText(cell);
                        if (CBO->lineEdit())
                            CBO->lineEdit()->selectAll();
                    } else {
                        // Unlike in the text box, the typed character is appended to the cell's
                        // text and does not replace it.
                        CBO->setText(cell + QChar(static_cast<ushort>(BOB)));
                        if (CBO->lineEdit())
                            CBO->lineEdit()->end(false);
                    }
                },
                rememberCell});
    }
}

// True when this editor was not open or its text was written and it was closed. False when the
// text was refused, the check failed or a step ended the work. On a refusal or a failed check the
// grid is not touched and the editor stays open for correction.
bool clsFLX::commitEditor(ErrorScope& es, bool listEditor)
{
    bool open = false;
    if (!es.step([&] {
            open = listEditor ? (CBO && !CBO->isHidden() && columnType(SNR) == 7)
                              : (TXT && !TXT->isHidden() && columnType(SNR) < 7);
        }))
        return false;
    if (!open)
        return true;
    bool accepted = false;
    QString text;
    // A failing check (a number beyond single precision, a setting the column lacks) is
    // reported and leaves the edit open: nothing is written.
    if (!es.step([&] {
            text = listEditor ? CBO->Text() : TXT->text();
            if (!text.isEmpty()) {
                // Bounds count only when the column has both. Otherwise both stay 0, lower < upper
                // is false, and the number checks for index and ordinary columns are skipped, so
                // such a column takes any text.
                float lower = 0, upper = 0;
                const Variant& min = element(LMIN, SNR);
                const Variant& max = element(LMAX, SNR);
                if (!min.isMissing() && !max.isMissing()) {
                    lower = min.toSingle();
                    upper = max.toSingle();
                }
                const QString caption = element(LST1, SNR).isNull() ? QString() : element(LST1, SNR).toString();
                // WERTPRUEFEN trims what it is given; the copy keeps the text as typed for the
                // format and the cell.
                QString copy = text;
                const std::int16_t type = listEditor ? 7 : columnType(SNR);
                bool ok = true;
                // Types 1 to 3 ask for whole numbers, 4 and 5 for a date or time whatever the
                // bounds say, and the rest, list columns included, for a number within the bounds.
                if (type >= 1 && type <= 3)
                    ok = !(lower < upper) || WERTPRUEFEN(copy, lower, upper, true, false, QStringLiteral("Indexspalte ") + caption);
                else if (type == 4)
                    ok = WERTPRUEFEN(copy, lower, upper, false, true, QStringLiteral("Datumsspalte ") + caption);
                else if (type == 5)
                    ok = WERTPRUEFEN(copy, lower, upper, false, true, QStringLiteral("Uhrzeitspalte ") + caption);
                else
                    ok = !(lower < upper) || WERTPRUEFEN(copy, lower, upper, false, false, QStringLiteral("Spalte ") + caption);
                // No error is raised here, since WERTPRUEFEN has already shown its box; accepted
                // stays false and tells the rest of the method.
                if (!ok)
                    return;
                const Variant& format = element(LFORMAT, SNR);
                if (!format.isMissing())
                    text = CellFormat(format.isEmpty() ? QString() : format.toString()).apply(text);
            }
            accepted = true;
        }))
        return false;
    // A step can return true although its check failed and was reported, so accepted decides and
    // not the step's result.
    if (!accepted)
        return false;
    // The text goes into the grid before the editor is emptied and hidden. The focus then returns
    // to the grid, so that the next key reaches it again.
    return es.run({[&] { grid().setTextMatrix(ZNR, SNR, text); },
                   [&] {
                       if (listEditor) {
                           CBO->setText(QString());
                           CBO->hide();
                       } else {
                           TXT->setText(QString());
                           TXT->hide();
                       }
                   },
                   [&] { grid().setFocus(Qt::OtherFocusReason); }});
}

// BOE selects the action: Return or 0 commits whatever editor is open, -1 pastes the clipboard
// into the grid, and -2 fills the selection with the current cell's text. Other values do nothing,
// which lets commitAndMove pass ordinary keys through.
void clsFLX::EINFUEGEN(std::int16_t BOE)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("Einfügen"));
    if (BOE == vbchar::Return || BOE == 0) {
        // A refused text edit alone does not keep the list editor from being committed; Cancel in
        // a box does.
        if (!commitEditor(es, false) && es.cancelled())
            return;
        commitEditor(es, true);
        return;
    }
    if (BOE == -1) {
        es.step([&] {
            // A disabled grid stands for no rows: what was pasted into it would never be saved.
            if (!grid().Enabled())
                return;
            const QString text = QGuiApplication::clipboard()->text();
            if (!text.isEmpty())
                grid().setClip(text);
        });
        return;
    }
    if (BOE == -2) {
        es.step([&] {
            FlexGrid& g = grid();
            // Fills only while BEARBEITEN(-2) has set the pointer. Setting it back to 0 afterwards
            // makes a second call do nothing.
            if (g.MousePointer() != 2)
                return;
            const QString text = g.Text();
            // From the current cell to the end of the selection: with the current cell in row 3
            // and the selection ending in row 5 of the same column, rows 3, 4 and 5 are written,
            // the first with its own text.
            for (int r = g.Row(); r <= g.RowSel(); ++r)
                for (int c = g.Col(); c <= g.ColSel(); ++c)
                    g.setTextMatrix(r, c, text);
            g.setMousePointer(0);
        });
    }
}

// Trims PRUEFTEXT in place, then checks it as a date or time or as a number. An empty text passes.
// A refusal is shown in a box titled with the column and gives false; a number beyond single
// precision throws instead, for the caller's step to report.
bool clsFLX::WERTPRUEFEN(QString& PRUEFTEXT, float UNTERGRENZE, float OBERGRENZE, bool BOGANZ, bool BODATUM,
                         const QString& SPALTENTITEL)
{
    auto box = [&](const QString& text) {
        prompter_.message(text, MsgButtons::Ok, MsgIcon::Exclamation, kTitle + SPALTENTITEL);
        return false;
    };
    PRUEFTEXT = PRUEFTEXT.trimmed();
    if (PRUEFTEXT.isEmpty())
        return true;
    if (BODATUM) {
        if (isDateTimeText(PRUEFTEXT))
            return true;
        return box(QStringLiteral("Eingegeber Wert ist kein gültiges Datums- oder Zeitformat!"));
    }
    double d = 0;
    if (!parseNumber(PRUEFTEXT, d))
        return box(QStringLiteral("Eingegeber Wert ist kein gültiges Zahlenformat!"));
    // Tested before the cast, since converting a double beyond the range of float is undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw VbError(vberr::Overflow);
    // Compared in single precision like the bounds, and both bounds belong to the range. As a
    // double, a typed 0.1 would lie just below a lower bound of 0.1 held in single precision and
    // be refused.
    const float x = static_cast<float>(d);
    if (!(x >= UNTERGRENZE) || x > OBERGRENZE)
        return box(QStringLiteral("Zahlenwert außerhalb der vorgegeben Schranken:\nMinimum: ") + numberToText(UNTERGRENZE, true)
                   + QStringLiteral(", Maximum: ") + numberToText(OBERGRENZE, true));
    if (BOGANZ && x != std::floor(x))
        return box(QStringLiteral("Eingegeber Wert ist keine ganze Zahl!"));
    return true;
}

// ------------------------------------------------------------------ rows and tooltips

void clsFLX::ZEILEEINFUEGEN()
{
    // Held until the companion has finished too, so that a chain of companions leading back here
    // is turned away.
    const RowOperation operation(inRowOperation_);
    if (!operation.entered())
        return;

    ErrorScope es(prompter_, kTitle + QStringLiteral("Zeile einfügen"));
    bool go = true;
    bool disabled = false;
    if (!es.step([&] { disabled = !grid().Enabled(); }))
        return;
    // A grid without rows still has one blank data row and is disabled, as ZEILEENTFERNEN leaves
    // it. The first insertion therefore only brings that row back to use and adds none.
    if (disabled) {
        go = es.run({[&] { grid().setBackColor(FlexGrid::SystemWindow); },
                     [&] { grid().setEnabled(true); },
                     [&] { NUMMERIEREN(); }});
    } else {
        go = es.run({[&] { grid().AddItem(QString(), grid().Row()); }, [&] { NUMMERIEREN(); }});
    }
    // The companion follows so that both grids keep matching rows; it is left alone when the steps
    // here were ended.
    if (go && companionHasGrid())
        FLXK->ZEILEEINFUEGEN();
}

void clsFLX::ZEILEENTFERNEN()
{
    const RowOperation operation(inRowOperation_);
    if (!operation.entered())
        return;

    ErrorScope es(prompter_, kTitle + QStringLiteral("Zeile eintfernen"));
    int rows = 0, fixed = 0;
    if (!es.step([&] {
            rows = grid().Rows();
            fixed = grid().FixedRows();
        }))
        return;
    bool go = true;
    // The last data row is not removed but emptied, painted like the header and disabled. With one
    // fixed row and three data rows, two calls remove a row each, and the third leaves two rows in
    // all and a disabled grid. A further call has the same effect as the third.
    if (rows > fixed + 1) {
        go = es.run({[&] { grid().RemoveItem(grid().Row()); }, [&] { NUMMERIEREN(); }});
    } else if (rows == fixed + 1) {
        go = es.run({[&] {
                         for (int c = 0; c < grid().Cols(); ++c)
                             grid().setTextMatrix(fixed, c, QString());
                     },
                     [&] { grid().setBackColor(grid().BackColorFixed()); },
                     [&] { grid().setEnabled(false); }});
    }
    // The companion decides by its own row count whether it removes a row or empties its last one.
    if (go && companionHasGrid())
        FLXK->ZEILEENTFERNEN();
}

// Adds the widths of the visible columns from the left until the sum passes X: with widths 1000
// and 800 and X 1200 the second column is found. The picture gets the same text because it covers
// the header.
void clsFLX::TOOLTIP(float X, float /*Y*/)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("ToolTip"));
    float w = 0;
    int cols = 0;
    if (!es.step([&] { cols = grid().Cols(); }))
        return;
    for (int c = 0; c < cols; ++c) {
        bool found = false;
        if (!es.step([&] {
                if (!grid().ColIsVisible(c))
                    return;
                w += static_cast<float>(grid().ColWidth(c));
                if (w > X) {
                    const QString tip = element(LSTTT, c).toString();
                    grid().setToolTipText(tip);
                    if (PIC)
                        PIC->setToolTip(tip);
                    found = true;
                }
            }))
            return;
        if (found)
            return;
    }
    // Reached when X lies to the right of the last visible column. Without this, the text of the
    // column passed last would stay.
    es.step([&] {
        grid().setToolTipText(QString());
        if (PIC)
            PIC->setToolTip(QString());
    });
}

// ------------------------------------------------------------------ fonts and captions

void clsFLX::SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART, std::int16_t SCHRIFTGROESSE, bool FETT, bool UNTERSTRICHEN,
                                  bool KURSIV, std::int32_t FARBE)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("Schrifteinstellungen"), QStringLiteral("VB-Fehler:"));
    QFont f;
    if (!es.run({[&] {
                     f = grid().font();
                     // gridFont_ keeps the name as given, while f gets the family resolved from
                     // it. The grid and the editors are drawn with f, the caption fonts further
                     // down are built from gridFont_.
                     gridFont_.name = SCHRIFTART.isEmpty() ? QStringLiteral("Arial") : SCHRIFTART;
                     f.setFamily(resolveFontFamily(gridFont_.name));
                 },
                 [&] {
                     // A size below 1 stands for the default of 11 points.
                     gridFont_.size = SCHRIFTGROESSE < 1 ? 11 : SCHRIFTGROESSE;
                     f.setPointSizeF(gridFont_.size);
                 },
                 [&] {
                     gridFont_.setBold(FETT);
                     gridFont_.italic = KURSIV;
                     gridFont_.underline = UNTERSTRICHEN;
                     f.setBold(FETT);
                     f.setItalic(KURSIV);
                     f.setUnderline(UNTERSTRICHEN);
                     grid().setFont(f);
                 },
                 [&] { grid().setForeColor(FARBE < 1 ? 0 : FARBE); },
                 [&] {
                     // A second caption line in LST2 needs a header of double height; BESCHRIFTEN
                     // starts that line at half the height. LST2 therefore has to be set before
                     // this method runs.
                     if (LST2.isEmpty())
                         grid().setRowHeight(0, grid().CellHeight());
                     else if (LST2.isArray())
                         grid().setRowHeight(0, 2 * grid().CellHeight());
                 },
                 [&] {
                     const QColor fore = FlexGrid::toQColor(grid().ForeColor());
                     // The editors take over the grid's font and colour, so that a text looks the
                     // same while it is edited. Editors that are not bound are passed over.
                     for (QWidget* editor : {static_cast<QWidget*>(TXT.data()), static_cast<QWidget*>(CBO.data())}) {
                         if (!editor)
                             continue;
                         editor->setFont(grid().font());
                         QPalette p = editor->palette();
                         p.setColor(QPalette::Text, fore);
                         editor->setPalette(p);
                     }
                 }}))
        return;
    for (int i = 1; i <= 5; ++i) {
        if (!es.step([&] {
                // Builds the caption fonts: 1 and 2 in the normal face, 3 in Symbol, 4 small, and
                // 5 small in Symbol. From 11 points the small size is 11 / 1.175 = 9.36, rounded
                // to 9. Slot 0 is left out because TEXT keeps the surface's own font there.
                auto font = std::make_shared<Font>();
                font->bold = gridFont_.bold;
                font->italic = gridFont_.italic;
                font->name = (i == 3 || i == 5) ? QStringLiteral("Symbol") : gridFont_.name;
                font->size = (i == 4 || i == 5) ? roundHalfEven(gridFont_.size / 1.175) : gridFont_.size;
                font->strikethrough = gridFont_.strikethrough;
                font->underline = gridFont_.underline;
                font->weight = gridFont_.weight;
                SCHRIFTEN[static_cast<std::size_t>(i)] = font;
            }))
            return;
    }
}

// Fits the picture to the visible columns and draws one or two caption lines over each. There is
// no error scope here, so an error, such as a caption list that is too short, goes to the caller.
void clsFLX::BESCHRIFTEN()
{
    if (!PIC || !LST1.isArray())
        return;
    FlexGrid& g = grid();
    const double gridWidth = g.Width();
    double w = 0;
    for (int c = 0; c < g.Cols(); ++c) {
        if (!g.ColIsVisible(c))
            continue;
        w += g.ColWidth(c);
        if (w > gridWidth) {
            // When the columns are wider than the grid, the picture stops short of the right edge:
            // by 1 mm when the first and last data rows are both in view, otherwise by 5.5 mm
            // (311.85 twips).
            const bool allRows = g.FixedRows() < g.Rows() && g.RowIsVisible(g.FixedRows()) && g.RowIsVisible(g.Rows() - 1);
            w = gridWidth - (allRows ? 56.7 : 311.85);
            break;
        }
    }
    const double headerHeight = g.RowHeight(0);
    PIC->setWidthTwips(w);
    PIC->setHeightTwips(headerHeight);
    Surface& s = *captionSurface();
    // The surface drawn on may be another one than the picture, so it is given its size separately
    // and cleared before the new captions go on it.
    s.resizeTwips(w, headerHeight);
    s.cls();
    double x = 56.7;
    for (int c = 0; c < g.Cols(); ++c) {
        if (!g.ColIsVisible(c))
            continue;
        // x is the column's left edge, starting 1 mm in. A first column 1000 twips wide gets its
        // caption centred at 56.7 + 500 = 556.7.
        const double cw = g.ColWidth(c);
        TEXT(static_cast<float>(x + cw / 2), 0, element(LST1, c), 1, 0);
        if (LST2.isArray())
            TEXT(static_cast<float>(x + cw / 2), static_cast<float>(headerHeight / 2), element(LST2, c), 1, 0);
        x += cw;
        // Columns that start beyond the grid's width are not drawn.
        if (x > gridWidth)
            break;
    }
    setELA(LA);
    PIC->update();
}

// Draws one caption with markup at the point X, Y. ARX and ARY say what that point is: 0 the left
// or upper edge, 1 the middle, 2 the right or lower edge of the text. The parameter TEXT hides the
// method's own name inside the body.
void clsFLX::TEXT(float X, float Y, const Variant& TEXT, std::int16_t ARX, std::int16_t ARY)
{
    ErrorScope es(prompter_, kTitle + QStringLiteral("Text"));
    Surface* surface = captionSurface();
    if (!surface)
        return;
    Surface& s = *surface;
    QString text;
    if (!es.step([&] { text = TEXT.isNull() ? QString() : TEXT.toString(); }))
        return;
    // Kept so that the surface gets its font back at the end; it is also what a first group with
    // an unknown code is drawn in.
    SCHRIFTEN[0] = s.fontObject();

    // The pieces are laid out first and measured in the fonts they are drawn in, so that the
    // caption sits where it is aligned (centred over its column).
    struct Piece {
        QString text;
        FontRef font;
        double shift;
    };
    std::vector<Piece> pieces;
    FontRef previous = SCHRIFTEN[0];
    // Remembers the font of the piece just added, since a group whose code is not known goes on in
    // the font of the piece before it.
    auto add = [&](const QString& piece, const FontRef& font, double shiftFactor) {
        previous = font;
        pieces.push_back({piece, font, shiftFactor});
    };

    // A count that is no number is reported; after OK the count of the group before stands
    // (0 for the first), also for the characters the group governs; Cancel ends the caption.
    int count = 0;
    for (const MarkupRun& run : splitMarkup(text, UnusableCount::KeepsLastCount)) {
        if (!run.isGroup) {
            if (!run.text.isEmpty())
                add(run.text, SCHRIFTEN[2], 0);
            continue;
        }
        if (run.fault != MarkupFault::None)
            break;  // a group without its comma or its end ends the caption here
        const QString& code = run.code;
        if (!es.step([&] {
                if (run.countError)
                    throw *run.countError;
                if (run.count < 0)
                    throw VbError(vberr::InvalidProcedureCall);
                count = run.count;
            }))
            break;
        // This group stands for a single character, given by its code in the count and drawn in
        // the normal font.
        if (code == QLatin1String("c")) {
            QString piece;
            if (!es.step([&] { piece = ansiPiece(count); }))
                break;
            if (!piece.isEmpty())
                add(piece, SCHRIFTEN[2], 0);
            continue;
        }
        FontRef font = previous;
        double shift = 0;
        if (code == QLatin1String("g")) {
            font = SCHRIFTEN[3];
        } else if (code == QLatin1String("t")) {
            font = SCHRIFTEN[4];
            // The shift is a share of the text height that is subtracted from Y when drawing, so a
            // negative one lowers the piece: at a text height of 240, -0.35 puts it 84 twips down.
            // Codes with "h" raise it by a quarter.
            shift = -0.35;
        } else if (code == QLatin1String("h")) {
            font = SCHRIFTEN[4];
            shift = 0.25;
        } else if (code == QLatin1String("gt")) {
            font = SCHRIFTEN[5];
            shift = -0.35;
        } else if (code == QLatin1String("gh")) {
            font = SCHRIFTEN[5];
            shift = 0.25;
        }
        if (!run.text.isEmpty())
            add(run.text, font, shift);
    }

    // The whole width must be known before the first piece is drawn, because a centred or
    // right-aligned caption starts to the left of X. Each piece is measured in its own font.
    double w = 0;
    for (const Piece& p : pieces) {
        s.setFontObject(p.font);
        w += s.textWidth(p.text);
    }
    // Slot 2 is null until SCHRIFTEINSTELLUNGEN has filled it; the surface's own font stands in
    // then. The height is taken in one font and without the groups, so raised and lowered parts do
    // not move the line.
    s.setFontObject(SCHRIFTEN[2] ? SCHRIFTEN[2] : SCHRIFTEN[0]);
    const double h = s.textHeight(withoutMarkupGroups(text));
    // With X 1000 and a width of 300 the text starts at 850 when centred and at 700 when
    // right-aligned.
    double x0 = X - (ARX == 1 ? w / 2 : ARX == 2 ? w : 0);
    const double y0 = Y - (ARY == 1 ? h / 2 : ARY == 2 ? h : 0);
    for (const Piece& p : pieces) {
        // The font has to be set first, because the height for the shift and the width for the
        // next start are both measured in it.
        s.setFontObject(p.font);
        const double d = p.shift * s.textHeight(p.text);
        s.setCurrentX(x0 - s.scaleLeft());
        s.setCurrentY(y0 - d - s.scaleTop());
        s.print(p.text);
        x0 += s.textWidth(p.text);
    }
    s.setFontObject(SCHRIFTEN[0]);
}

// ------------------------------------------------------------------ events

void clsFLX::commitAndMove(int keyAscii)
{
    // Comparing the state before and after the commit shows whether the edit was really closed; a
    // refused one stays open, and the cursor must not leave its cell.
    const bool wasOpen = (TXT && !TXT->isHidden()) || (CBO && !CBO->isHidden());
    // Taken before the commit, so that the move starts from the edited cell.
    const std::int16_t row = ZNR, col = SNR;
    EINFUEGEN(static_cast<std::int16_t>(keyAscii));
    const bool stillOpen = (TXT && !TXT->isHidden()) || (CBO && !CBO->isHidden());
    if (keyAscii != vbchar::Return || !wasOpen || stillOpen || !FLX)
        return;
    // Enter commits and goes on to the next cell of the row, then to the next row; the
    // lower-right cell stays, so that the next Enter appends a row.
    int r = row, c = col + 1;
    // In a grid of four columns with one fixed, an edit in column 3 leads to column 1 of the next
    // row.
    if (c >= FLX->Cols()) {
        c = FLX->FixedCols();
        ++r;
    }
    if (r >= FLX->Rows() || c >= FLX->Cols())
        return;
    FLX->setRow(r);
    FLX->setCol(c);
}

// Connects the grid and whatever editors and picture are bound at this moment. routed_ stops a
// second pass, which would run each handler twice, so the controls have to be bound before the
// call.
void clsFLX::routeEvents()
{
    if (routed_ || !FLX)
        return;
    routed_ = true;
    connect(FLX, &FlexGrid::doubleClicked, this, [this] { BEARBEITEN(0, 0); });
    // Copy and paste arrive as control codes and are sorted out first; other keys go to
    // BEARBEITEN, which ignores those it has no use for.
    connect(FLX, &FlexGrid::keyPress, this, [this](int key) {
        if (key == vbchar::ctrl('C'))
            BEARBEITEN(-1, 0);  // Ctrl+C
        else if (key == vbchar::ctrl('V'))
            EINFUEGEN(-1);  // Ctrl+V
        else
            BEARBEITEN(static_cast<std::int16_t>(key), 0);
    });
    // A click into the grid commits an open edit; with no editor open it changes nothing.
    connect(FLX, &FlexGrid::clicked, this, [this] { EINFUEGEN(0); });
    // The editor does not move along with its cell, so an open edit is committed on scrolling. The
    // captions are drawn again because other columns may now be in view.
    connect(FLX, &FlexGrid::scrolled, this, [this] {
        EINFUEGEN(0);
        // The captions have no handler of their own; their error is shown here rather than
        // thrown into the event loop.
        ErrorScope es(prompter_, kTitle + QStringLiteral("Beschriften"));
        es.step([&] { BESCHRIFTEN(); });
    });
    connect(FLX, &FlexGrid::mouseMove, this, [this](int, int, float x, float y) { TOOLTIP(x, y); });
    if (TXT)
        connect(TXT, &TextBoxControl::keyPress, this, [this](int key) { commitAndMove(key); });
    if (CBO)
        connect(CBO, &ComboBoxControl::keyPress, this, [this](int key) { commitAndMove(key); });
    if (PIC) {
        // Without tracking, Qt reports mouse moves only while a button is held down, and the
        // tooltips over the header would not follow the mouse.
        PIC->setMouseTracking(true);
        PIC->installEventFilter(this);
    }
}

bool clsFLX::eventFilter(QObject* watched, QEvent* e)
{
    // The picture lies over the header, so the grid does not see these moves. Their pixel
    // positions are turned into twips, the unit of the column widths that TOOLTIP adds up.
    if (PIC && watched == PIC.data() && e->type() == QEvent::MouseMove) {
        const QPointF p = static_cast<QMouseEvent*>(e)->position();
        TOOLTIP(static_cast<float>(p.x() * PictureBox::kTwipsPerPixel), static_cast<float>(p.y() * PictureBox::kTwipsPerPixel));
    }
    // The event is passed on and not consumed, so the picture still handles it itself.
    return QObject::eventFilter(watched, e);
}

}  // namespace velm
