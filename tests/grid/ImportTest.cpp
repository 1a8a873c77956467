// The logger import: the three layouts read from small files of a real logger's kind, the
// messages of the reading, the conversion of the values and what damaged input gives.
#include "GridFixture.h"

#include "platform/core/MousePointer.h"
#include "testing/SessionFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace velm;
using namespace velm::test;

namespace {

// Columns of the test grid and their keys: a remark, the cycle number, temperature, pressure,
// date and time of day.
enum Col { BEM, ZNR, TEMP, DRUCK, DATUM, ZEIT };

QString dataFile(const char* name) { return QStringLiteral(VELM_TEST_SOURCE_DIR "/grid/data/") + QLatin1String(name); }

// A configuration row of the presets and its channels (SPALTE, POSITION, then optional
// PRAEFIX, SUFFIX, FAKTOR as SQL literals).
struct Channel {
    const char* spalte;
    const char* position;
    const char* suffix = "''";
    const char* faktor = "1";
    const char* praefix = "''";
};

QStringList configuration(int idk, const char* name, const char* rest, const std::vector<Channel>& channels)
{
    QStringList sql{QStringLiteral("INSERT INTO VELM_VE1 (IDK, AKVK, ZL, DATUM, UHRZEIT, KENZ1NR, KENZ1KZ, TZS, TZZ) "
                                   "VALUES (%1, '%2', %3)")
                        .arg(idk)
                        .arg(QLatin1String(name), QString::fromUtf8(rest))};
    for (std::size_t n = 0; n < channels.size(); ++n) {
        const Channel& c = channels[n];
        sql << QStringLiteral("INSERT INTO VELM_VE2 (IDK, MNR, SPALTE, POSITION, PRAEFIX, SUFFIX, FAKTOR) "
                              "VALUES (%1, %2, '%3', %4, %5, %6, %7)")
                   .arg(idk)
                   .arg(n)
                   .arg(QLatin1String(c.spalte), QLatin1String(c.position), QString::fromUtf8(c.praefix),
                        QString::fromUtf8(c.suffix), QLatin1String(c.faktor));
    }
    return sql;
}

QStringList presets()
{
    // Blocks of five lines: cycle number, temperature in °C, pressure, time. A channel of an
    // unknown column and a second channel at the pressure's position, one that takes nothing.
    const std::vector<Channel> blocks{{"ZNR", "1"},   {"TEMP", "2", "'°C'"}, {"DRUCK", "3"},
                                      {"ZEIT", "4"},  {"XYZ", "3"},          {"DATUM", "NULL"}};
    const std::vector<Channel> lines{{"DATUM", "0"}, {"ZEIT", "1"}, {"DRUCK", "2"}, {"TEMP", "3"}};
    const std::vector<Channel> cycles{{"ZNR", "0"}, {"DRUCK", "1"}, {"TEMP", "2"}};
    QStringList sql;
    sql << configuration(1, "Block Beginn", "5, '', 'hh.mm.ss', '', 'Beginn', '', ''", blocks)
        << configuration(2, "Block ab 1", "5, '', 'hh.mm.ss', '1', '', '', ''", blocks)
        << configuration(3, "Zeile ab 2", "4, 'TT.MM.JJJJ', 'hh:mm:ss', '2', '', '<TAB>', ''", lines)
        << configuration(4, "Zeile Kopf", "4, 'TT.MM.JJJJ', 'hh:mm:ss', '', 'Temperatur', '<TAB>', ''", lines)
        << configuration(5, "Zyklen", "3, '', '', '', '', ';', '#'", cycles)
        << configuration(6, "Zyklen ab 2", "3, '', '', '2', '', ';', '#'", cycles)
        // A date layout without a year; the pressure doubled, the temperature without a factor.
        << configuration(7, "Faktor", "4, 'TT.MM', 'hh:mm:ss', '2', '', '<TAB>', ''",
                         {{"DATUM", "0"}, {"ZEIT", "1"}, {"DRUCK", "2", "''", "2"}, {"TEMP", "3", "''", "NULL"}})
        // A factor on the time texts, which are no numbers; the dates lose a prefix first.
        << configuration(8, "Faktor Zeit", "4, '', '', '2', '', '<TAB>', ''",
                         {{"DATUM", "0", "''", "1", "'05.'"}, {"ZEIT", "1", "''", "2"}})
        << configuration(9, "Null", "0, '', '', '', '', '', ''", {{"ZNR", "0"}})
        << configuration(10, "Negativ", "2, '', '', '', '', ';', ''", {{"ZNR", "-1"}, {"DRUCK", "0"}})
        << configuration(11, "Block", "5, '', '', '', '', '', ''", blocks);
    return sql;
}

class Import : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        SessionOptions options;
        options.presetsSql = presets();
        installation = std::make_unique<SessionFixture>(options);
        flx = std::make_unique<clsFLX>(installation->session());
        flx->setEFLX(grid);
        flx->setETXT(txt);
        flx->setEPIC(pic);
        flx->setECBO(cbo);
        layout(integerArray({0, 0, 0, 0, 4, 5}), 1);
        flx->setELSELEK(stringArray({"BEM", "ZNR", "TEMP", "DRUCK", "DATUM", "ZEIT"}));
    }

    // One empty data row.
    void emptyGrid()
    {
        grid->setRows(2);
        for (int col = 0; col < grid->Cols(); ++col)
            grid->setTextMatrix(1, col, QString());
    }
    QStringList row(int r) const
    {
        QStringList out;
        for (int c = 0; c < grid->Cols(); ++c)
            out << cell(r, c);
        return out;
    }
    std::vector<QStringList> dataRows() const
    {
        std::vector<QStringList> out;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            out.push_back(row(r));
        return out;
    }
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = temp.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    std::unique_ptr<SessionFixture> installation;
    QTemporaryDir temp;
};

struct Message {
    MsgResult answer;
    const char* text;
};

struct LayoutCase {
    const char* configuration;
    const char* file;
    std::vector<Message> messages;
    bool result;
    std::vector<QStringList> rows;
};

TEST_F(Import, ThreeLayoutsWithDamagedAndMissingCycles)
{
    // Blocks: block 0 is the logger's head (ending in the marker); block 2 lacks two lines, so
    // block 3's start is read into it and the damage shows at the next start; OK writes the
    // next whole block (4) over it. Block 7 follows 4: cycles 5 and 6 are missing.
    const std::vector<QStringList> blocks{{"1013,2", "1", "21,3", "1013,2", "", "12:30:45"},
                                          {"1012,8", "4", "21,5", "1012,8", "", "12:31:15"},
                                          {"1012,7", "7", "21,7", "1012,7", "", "12:31:45"}};
    const std::vector<Message> blockMessages{{MsgResult::Ok, "ZyklusNr. 2 der Elektronikdatei ist beschädigt!"},
                                             {MsgResult::Ok, "Es fehlen ein oder mehrere Zyklen nach ZyklusNr. 4 !"}};
    // Lines: the last value loses the unit (two characters); the third line has one tab too
    // few, the next line takes its row; "-,5" and ",25" get their leading zero.
    const std::vector<QStringList> lines{{"", "", "21,3", "1013,2", "05.11.03", "12:30:45"},
                                         {"", "", "21,4", "1013,1", "05.11.03", "12:30:55"},
                                         {"", "", "21,5", "1012,8", "05.11.03", "12:31:15"},
                                         {"", "", "0,25", "-0,5", "06.11.03", "08:00:05"}};
    const std::vector<Message> lineMessages{{MsgResult::Ok, "ZyklusNr. 2 ist beschädigt!"}};
    // One line of cycles: cycle 2 lacks a separator and is skipped; the text behind the last
    // cycle separator is no cycle.
    const std::vector<QStringList> cycles{{"", "0", "21,3", "1013,2", "", ""},
                                          {"", "1", "21,4", "1013,1", "", ""},
                                          {"", "3", "21,5", "1012,8", "", ""},
                                          {"", "4", "21,7", "1012,7", "", ""}};
    const std::vector<LayoutCase> cases{
        {"Block Beginn", "blocks-crlf.txt", blockMessages, true, blocks},
        {"Block ab 1", "blocks-crlf.txt", blockMessages, true, blocks},
        // Cancel leaves the rows read so far with their raw texts.
        {"Block ab 1",
         "blocks-crlf.txt",
         {{MsgResult::Cancel, "ZyklusNr. 2 der Elektronikdatei ist beschädigt!"}},
         false,
         {{"1013,2", "1", "21,3°C", "1013,2", "", "12.30.45"}, {"4", "2", "21,4°C", "4", "", "3"}}},
        {"Zeile ab 2", "lines-lf.txt", lineMessages, true, lines},
        {"Zeile Kopf", "lines-lf.txt", lineMessages, true, lines},
        {"Zyklen", "cycles-crlf.txt", {{MsgResult::Ok, "ZyklusNr. 2 ist beschädigt!"}}, true, cycles},
        // Two cycles skipped: the messages count from 2.
        {"Zyklen ab 2", "cycles-crlf.txt", {{MsgResult::Ok, "ZyklusNr. 2 ist beschädigt!"}}, true,
         {cycles[2], cycles[3]}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.configuration);
        emptyGrid();
        for (const Message& m : c.messages)
            boxes().answer(m.answer, QString::fromUtf8(m.text), QStringLiteral("MSFlexGrid / Importieren"));
        EXPECT_EQ(flx->IMPORTIEREN(QString::fromUtf8(c.configuration), dataFile(c.file)), c.result);
        EXPECT_EQ(dataRows(), c.rows);
        EXPECT_EQ(boxes().pendingAnswers(), 0);
        for (const PromptRecord& box : boxes().boxes()) {
            EXPECT_EQ(box.icon, MsgIcon::Exclamation);
            EXPECT_EQ(box.buttons, MsgButtons::OkCancel);
        }
        boxes().reset();
    }
}

TEST_F(Import, AGridWithDataRowsGetsTheCyclesAfterThem)
{
    grid->setRows(3);
    grid->setTextMatrix(1, TEMP, QStringLiteral("20,0"));
    grid->setTextMatrix(2, TEMP, QStringLiteral("20,5"));
    boxes().answer(MsgResult::Ok, "ZyklusNr. 2 ist beschädigt!");
    EXPECT_TRUE(flx->IMPORTIEREN(QStringLiteral("Zeile ab 2"), dataFile("lines-lf.txt")));
    EXPECT_EQ(column(TEMP), QStringList({"20,0", "20,5", "21,3", "21,4", "21,5", "0,25"}));
}

TEST_F(Import, ConversionResult)
{
    // A date layout without a year: its message; the dates stay, the other steps still run.
    boxes()
        .answer(MsgResult::Ok, "ZyklusNr. 2 ist beschädigt!")
        .answer(MsgResult::Ok,
                "Es wurde für diese Konfiguration ein ungültiges Datumsformat im Menü Elektronikvorgaben eingegeben!",
                "MSFlexGrid / Importieren");
    EXPECT_TRUE(flx->IMPORTIEREN(QStringLiteral("Faktor"), dataFile("lines-lf.txt")));
    EXPECT_EQ(boxes().last().buttons, MsgButtons::Ok);
    EXPECT_EQ(column(DATUM), QStringList({"05.11.2003", "05.11.2003", "05.11.2003", "06.11.2003"}));
    EXPECT_EQ(column(DRUCK), QStringList({"2026,4", "2026,2", "2025,6", "-1"}));
    EXPECT_EQ(column(TEMP), QStringList({"21,3", "21,4", "21,5", "0,25"}));  // no factor counts as 1

    // A factor on texts that are no numbers ends the conversion with False; the steps before stay.
    boxes().reset();
    grid->setRows(2);
    boxes().answer(MsgResult::Ok, "ZyklusNr. 2 ist beschädigt!");
    EXPECT_FALSE(flx->IMPORTIEREN(QStringLiteral("Faktor Zeit"), dataFile("lines-lf.txt")));
    EXPECT_EQ(cell(1, DATUM), "11.2003");
    EXPECT_EQ(cell(1, ZEIT), "12:30:45");
}

TEST_F(Import, BadInputGivesFalseOrAMessageAndNeverHangs)
{
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(static_cast<char>(i % 256));
    QByteArray longLine(1 << 20, 'x');
    longLine.append("\r\n");
    QByteArray many;
    for (int i = 0; i < 100000; ++i)
        many.append("a\tb\t" + QByteArray::number(i) + "\t1,5°C\n");
    many.prepend("Kopf\nKopf\n");

    struct Case {
        const char* name;
        QString configuration;
        QString file;
        std::vector<Message> messages;
        bool result;
        int rows;  // data rows afterwards
    };
    const std::vector<Case> cases{
        {"missing file", QStringLiteral("Zeile ab 2"), temp.filePath(QStringLiteral("fehlt.txt")), {}, false, 1},
        {"a folder", QStringLiteral("Zeile ab 2"), temp.path(), {}, false, 1},
        // An empty file ends the reading at once; nothing to convert.
        {"empty file", QStringLiteral("Block ab 1"), write("leer.txt", {}), {}, true, 1},
        // Line 1 of the binary file has no tab: the damaged-cycle message, Cancel.
        {"binary file", QStringLiteral("Zeile ab 2"), write("bin.dat", binary),
         {{MsgResult::Cancel, "ZyklusNr. 0 ist beschädigt!"}}, false, 1},
        {"binary file, one line of cycles", QStringLiteral("Zyklen"), write("bin3.dat", binary), {}, true, 1},
        {"a line of 1 MB", QStringLiteral("Zeile ab 2"), write("lang.txt", "Kopf\r\nKopf\r\n" + longLine), {}, false, 1},
        {"a line of 1 MB in blocks", QStringLiteral("Block"), write("lang1.txt", longLine),
         {{MsgResult::Cancel, "Elektronikvorgaben passen nicht zur Struktur der Elektronikdatei!"}}, false, 1},
        // More cycles than a grid row number holds: the rows up to the last one stay.
        {"100,000 cycles", QStringLiteral("Zeile ab 2"), write("viele.txt", many), {}, false, 32767},
        {"no cycle separator", QStringLiteral("Zyklen"), write("ohne.txt", "0;1;2;3;4;5\r\n"), {}, true, 1},
        {"marker never found", QStringLiteral("Zeile Kopf"), write("ohne-kopf.txt", "1\t2\t3\t4\xb0C\n"), {}, true, 1},
        // A logger restarted mid-file counts from 0 again: counting up to it would never end.
        {"cycle number going back", QStringLiteral("Block"),
         write("zurueck.txt", "4\r\n0\r\n1\r\n2\r\n3\r\n4\r\n1\r\n1\r\n2\r\n3\r\n4\r\n0\r\n1\r\n"), {}, false, 2},
        {"cycle number with a fraction", QStringLiteral("Block"), write("bruch.txt", "4\r\n0,5\r\n1\r\n"), {}, false, 1},
        {"unknown configuration", QStringLiteral("Unbekannt"), dataFile("lines-lf.txt"), {}, false, 1},
        {"ZL 0", QStringLiteral("Null"), dataFile("lines-lf.txt"), {}, false, 1},
        // A channel at a negative position takes nothing; the other one its values.
        {"negative position", QStringLiteral("Negativ"), write("neg.txt", "7;xx\n8;xx\n"), {}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyGrid();
        for (const Message& m : c.messages)
            boxes().answer(m.answer, QString::fromUtf8(m.text));
        EXPECT_EQ(flx->IMPORTIEREN(c.configuration, c.file), c.result);
        EXPECT_EQ(grid->Rows() - grid->FixedRows(), c.rows);
        EXPECT_EQ(MousePointer::current(), MousePointer::Default);  // the hourglass goes on every way out
        EXPECT_EQ(boxes().pendingAnswers(), 0);
        boxes().reset();
    }
    EXPECT_EQ(column(DRUCK), QStringList({"7", "8"}));
    EXPECT_EQ(column(ZNR), QStringList({"", ""}));

    // A disabled grid stands for no rows: nothing is read.
    flx->ZEILEENTFERNEN();
    flx->ZEILEENTFERNEN();
    ASSERT_FALSE(grid->Enabled());
    EXPECT_FALSE(flx->IMPORTIEREN(QStringLiteral("Zeile ab 2"), dataFile("lines-lf.txt")));
    EXPECT_EQ(cell(1, TEMP), "");
}

}  // namespace
