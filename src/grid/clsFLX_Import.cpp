// The grid controller's import of data-logger files.
#include "grid/clsFLX.h"

#include "data/clsDATEN.h"
#include "grid/LoggerConversion.h"
#include "grid/LoggerReader.h"
#include "platform/core/MousePointer.h"
#include "platform/core/VbError.h"
#include "platform/grid/FlexGrid.h"
#include "session/Session.h"

#include <QFile>

namespace velm {

namespace {

// The hourglass while the import runs, the default pointer on every way out.
class Hourglass {
public:
    // Tying the pointer to an object's lifetime covers every early return and exception of the
    // import. The destructor sets the default pointer, not the one that was shown before.
    Hourglass() { MousePointer::set(MousePointer::Hourglass); }
    ~Hourglass() { MousePointer::set(MousePointer::Default); }
    // A copy would reset the pointer when it is destroyed, while the import is still running.
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace

// Works in two lookups: the name AKVK gives the key IDK from the _VE1 table, then IDK selects the
// fields of that row and the channel rows in _VE2. Nothing is caught here, so errors pass on to
// IMPORTIEREN, and config may be partly filled when the result is false.
bool clsFLX::readLoggerConfig(const QString& AKVK, LoggerConfig& config)
{
    // A controller made with a Prompter alone has no session and so no presets to read.
    if (!session_)
        return false;
    clsDATEN ve1(*session_);
    ve1.setEBOV(true);
    ve1.setETABELLE(Session::programTitle() + QStringLiteral("_VE1"));
    ve1.setESPID(QString());
    ve1.setESPK1(QStringLiteral("AKVK"));
    ve1.setESPK1W(AKVK);
    Variant id;
    ve1.DTVV(QStringLiteral("IDK"), id);
    // Without a configuration of that name nothing tells how to read the file.
    if (id.isEmpty() || id.isNull())
        return false;
    const std::int32_t IDK = id.toLong();
    // The name filter is cleared before the key filter is set, so the fields below are selected by
    // IDK alone.
    ve1.setESPK1(QString());
    ve1.setESPK1W(QString());
    ve1.setESPID(QStringLiteral("IDK"));
    ve1.setESPIDW(IDK);
    ve1.DTVI(QStringLiteral("ZL"), config.ZL);
    ve1.DTVT(QStringLiteral("DATUM"), config.DATUM);
    ve1.DTVT(QStringLiteral("UHRZEIT"), config.UHRZEIT);
    ve1.DTVT(QStringLiteral("KENZ1NR"), config.KENZ1NR);
    ve1.DTVT(QStringLiteral("KENZ1KZ"), config.KENZ1KZ);
    ve1.DTVT(QStringLiteral("TZS"), config.TZS);
    ve1.DTVT(QStringLiteral("TZZ"), config.TZZ);
    // A cycle of no positions cannot be read.
    if (config.ZL < 1)
        return false;

    clsDATEN ve2(*session_);
    ve2.setEBOV(true);
    ve2.setETABELLE(Session::programTitle() + QStringLiteral("_VE2"));
    ve2.setESPID(QStringLiteral("IDK"));
    ve2.setESPIDW(IDK);
    std::int16_t smallest = 0, largest = 0, count = 0;
    ve2.Index(&smallest, &largest, &count, QStringLiteral("MNR"));
    config.count = count;
    // No channel rows is not a failure: the caller's matching loop then has nothing to do.
    if (count < 1)
        return true;
    // The vector is indexed by MNR itself, so numbers up to 3 need 4 elements; a largest number
    // below 0 gives size 0.
    config.channels.resize(static_cast<std::size_t>(std::max<int>(largest, -1) + 1));
    const QString MNR = QStringLiteral("MNR");
    // Negative numbers are skipped because they would index outside the vector. The counter is an
    // int, so the loop still ends when largest is 32767.
    for (int n = std::max<int>(smallest, 0); n <= largest; ++n) {
        LoggerChannel& ch = config.channels[static_cast<std::size_t>(n)];
        const Variant number = Variant::integer(static_cast<std::int16_t>(n));
        Variant factor;
        if (!ve2.DTVT(QStringLiteral("SPALTE"), ch.SPALTE, MNR, number)
            || !ve2.DTVV(QStringLiteral("POSITION"), ch.POSITION, MNR, number)
            || !ve2.DTVT(QStringLiteral("PRAEFIX"), ch.PRAEFIX, MNR, number)
            || !ve2.DTVT(QStringLiteral("SUFFIX"), ch.SUFFIX, MNR, number)
            || !ve2.DTVV(QStringLiteral("FAKTOR"), factor, MNR, number)
            || !ve2.DTVT(QStringLiteral("FORMAT"), ch.FORMAT, MNR, number))
            return false;
        // A channel without a factor leaves its values as they are.
        ch.FAKTOR = factor.isEmpty() || factor.isNull() ? 1.0f : factor.toSingle();
    }
    return true;
}

void clsFLX::showImported(LoggerRows& rows)
{
    FlexGrid& g = grid();
    // The grid must grow before the cells are written, and it never shrinks here. Rows count from
    // 0, so a last staged row of 7 needs 8 rows.
    if (rows.last() + 1 > g.Rows())
        g.setRows(rows.last() + 1);
    const int cols = std::min(rows.cols(), g.Cols());
    for (const int r : rows.takeTouched()) {
        const QStringList& texts = rows.at(r);
        // Cells that already hold the staged text are not written again, so a repeated call for a
        // row changes only what differs.
        for (int c = 0; c < cols; ++c)
            if (g.TextMatrix(r, c) != texts[c])
                g.setTextMatrix(r, c, texts[c]);
    }
}

bool clsFLX::IMPORTIEREN(const QString& AKVK, const QString& DATEI)
{
    if (!FLX || !FLX->Enabled())
        return false;
    const Hourglass pointer;
    FlexGrid& g = *FLX;
    LoggerConfig config;
    // This block runs before the file is opened, so a failure in it leaves the grid as it was.
    try {
        if (!readLoggerConfig(AKVK, config))
            return false;
        // Each channel goes into the last column whose key is its SPALTE, else column 0.
        if (!LSELEK.isArray() || static_cast<int>(LSELEK.items().size()) < g.Cols())
            throw VbError(LSELEK.isArray() ? vberr::SubscriptOutOfRange : vberr::TypeMismatch);
        // The smaller of the two keeps the index inside the vector: a count of 5 with 3 elements
        // gives 3 channels.
        const int channels = std::min<int>(config.count, static_cast<int>(config.channels.size()));
        for (int ch = 0; ch < channels; ++ch) {
            LoggerChannel& channel = config.channels[static_cast<std::size_t>(ch)];
            for (int c = 0; c < g.Cols(); ++c)
                if (channel.SPALTE == LSELEK.items()[static_cast<std::size_t>(c)].toString())
                    channel.target = static_cast<std::int16_t>(c);
        }
    } catch (const std::exception&) {
        return false;
    }
    config.TZS = separatorText(config.TZS);
    config.TZZ = separatorText(config.TZZ);

    QFile file(DATEI);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A grid with one data row gets the first cycle in it, any other grid after its last row.
    const int first = g.Rows() == g.FixedRows() + 1 ? g.FixedRows() : g.Rows();
    LoggerRows rows(first, g.Cols());
    // True only for the single data row: with 2 fixed rows and 3 rows in all, first is 2, while a
    // grid of 10 rows starts at 10 and needs no seed. The present texts are staged because
    // showImported compares whole rows and would otherwise overwrite cells the import does not
    // fill.
    if (first < g.Rows()) {
        QStringList texts;
        for (int c = 0; c < g.Cols(); ++c)
            texts << g.TextMatrix(first, c);
        rows.seed(first, texts);
    }
    // What was read so far stands in the grid while a message about the file is up.
    LoggerReader reader(config, prompter_, rows, [&] { showImported(rows); });
    const LoggerReader::End end = reader.read(file);
    file.close();
    try {
        // The reading stopped early; the raw texts staged so far are still shown, without
        // conversion.
        if (end != LoggerReader::End::Normal) {
            showImported(rows);
            return false;
        }
        std::vector<int> types(static_cast<std::size_t>(g.Cols()), 0);
        for (int c = 0; c < g.Cols(); ++c)
            types[static_cast<std::size_t>(c)] = columnType(c);
        const bool converted = convertLoggerRows(rows, config, types, SNRTYP4, SNRTYP5, prompter_);
        // Shown before the result is tested, so the grid also gets the rows as a conversion that
        // stopped left them.
        showImported(rows);
        if (!converted)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    AKTUALISIEREN();
    // An error in the numbering gives False although the imported rows already stand in the grid.
    try {
        NUMMERIEREN();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace velm
