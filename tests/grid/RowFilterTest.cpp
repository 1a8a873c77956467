// The row filter: its input boxes, refused answers, the step and the range it keeps.
#include "GridFixture.h"

using namespace velm;
using namespace velm::test;

namespace {

// Thins out a grid of 100 named rows through ZEILENFILTER and reads the names of the rows that
// remain. The filter asks for a first row, a last row and a target count, so a test queues its
// answers in that order before the call. A step is worked out from the three numbers, and rows
// outside the range stay. Since row r is named "r" plus its number, the names tell which rows
// survived even after the index column is numbered anew.
class RowFilter : public GridFixture {
protected:
    // An index column and a column naming each row ("r1" .. "r100").
    void SetUp() override
    {
        // The base class goes first, since the grid used below comes from it.
        GridFixture::SetUp();
        layout(integerArray({1, 0}), 100);
        name(*grid);
    }
    // Takes the grid as a parameter so that a companion grid can be given the same names.
    static void name(FlexGrid& g)
    {
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            g.setTextMatrix(r, 1, QStringLiteral("r%1").arg(r));
    }
    static QStringList names(const std::vector<int>& rows)
    {
        QStringList out;
        for (const int r : rows)
            out << QStringLiteral("r%1").arg(r);
        return out;
    }
    // Both ends are included: range(15, 50, 5) gives 15, 20 and so on up to 50.
    static std::vector<int> range(int from, int to, int step = 1)
    {
        std::vector<int> out;
        for (int r = from; r <= to; r += step)
            out.push_back(r);
        return out;
    }
    static std::vector<int> join(std::vector<int> a, const std::vector<int>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // Queues the three input boxes of one run with their prompts and title, in the order in which
    // the filter asks.
    void answers(const char* first, const char* last, const char* count)
    {
        boxes()
            .type(QString::fromUtf8(first), QStringLiteral("Erste Zeile: "), QStringLiteral("Zeilenfilter"))
            .type(QString::fromUtf8(last), QStringLiteral("Letzte Zeile: "), QStringLiteral("Zeilenfilter"))
            .type(QString::fromUtf8(count), QStringLiteral("Reduzierte Zeilenanzahl: "), QStringLiteral("Zeilenfilter"));
    }
};

TEST_F(RowFilter, TheStepKeepsEveryStepthRowOfTheRange)
{
    struct Case {
        const char* first;
        const char* last;
        const char* count;
        std::vector<int> kept;
    };
    // The step is (last - first) / count, rounded. Inside the range the rows whose number is a
    // multiple of the step stay, counted from row 1 and not from the start of the range: from row
    // 7 with step 9 the first one kept is 9, not 15. The count is therefore a target: asking for
    // 35 rows leaves 33.
    const std::vector<Case> cases{
        {"1", "100", "10", range(10, 100, 10)},  // 99 / 10 = 9.9: step 10
        {"1", "100", "100", range(1, 100)},      // step 1: every row
        {"11", "50", "8", join(join(range(1, 10), range(15, 50, 5)), range(51, 100))},  // 4.875: step 5
        {"7,9", "100", "10", join(range(1, 6), range(9, 99, 9))},  // first row 7: 93 / 10 gives 9
        // Steps below 1 keep the whole range: one row, two rows for two, more rows than it has.
        {"5", "5", "1", range(1, 100)},
        {"1", "2", "2", range(1, 100)},
        {"1", "10", "50", range(1, 100)},
        // The range is held to the data rows.
        {"0", "500", "10", range(10, 100, 10)},
        {"-40", "100,5", "35", range(3, 99, 3)},  // 99 / 35: step 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.last + " " + c.count);
        // The case before has removed rows. Restoring the count appends empty ones, so all rows
        // are named again.
        grid->setRows(101);
        name(*grid);
        answers(c.first, c.last, c.count);
        flx->ZEILENFILTER();
        EXPECT_EQ(column(1), names(c.kept));
        // The index column is numbered again.
        QStringList numbers;
        for (std::size_t i = 0; i < c.kept.size(); ++i)
            numbers << QString::number(i);
        EXPECT_EQ(column(0), numbers);
        // No answer may be left over, which shows that all three questions were asked.
        EXPECT_EQ(boxes().pendingAnswers(), 0);
        boxes().reset();
    }
}

TEST_F(RowFilter, InvalidAnswersAreAskedAgainAndCancelChangesNothing)
{
    const QString title = QStringLiteral("MSFlexGrid / Zeilenfilter");
    // A cancelled input box is an empty answer: its message, then Cancel ends the filter.
    boxes().type(QString()).answer(MsgResult::Cancel, "Ungültige Angabe für die Nummer der ersten Zeile!", title);
    flx->ZEILENFILTER();
    EXPECT_EQ(grid->Rows(), 101);
    EXPECT_EQ(boxes().boxes().front().defaultText, "1");
    boxes().reset();

    // A refused answer repeats its own question only; the answers already accepted are kept. The
    // first row is asked twice, the last row and the count three times each.
    boxes()
        .type(QStringLiteral("abc"))
        .answer(MsgResult::Ok, "Ungültige Angabe für die Nummer der ersten Zeile!", title)
        .type(QStringLiteral("1"))
        .type(QString())
        .answer(MsgResult::Ok, "Ungültige Angabe für die Nummer der letzten Zeile!", title)
        .type(QStringLiteral("40000"))  // beyond a row number: the overflow box
        .answer(MsgResult::Ok, "VB-Fehler: 6", title)
        .type(QStringLiteral("100"))
        .type(QStringLiteral("0"))
        .answer(MsgResult::Ok, "Ungültige Angabe für die reduzierte Zeilenanzahl!", title)
        .type(QStringLiteral("abc"))
        .answer(MsgResult::Ok, "Ungültige Angabe für die reduzierte Zeilenanzahl!", title)
        .type(QStringLiteral("10"));
    flx->ZEILENFILTER();
    EXPECT_EQ(column(1), names(range(10, 100, 10)));
    QStringList proposals;
    for (const PromptRecord& box : boxes().boxes())
        if (box.kind == PromptRecord::Kind::Input)
            proposals << box.defaultText;
    // A repeated question proposes its default again, not the refused text: twice "1" for the
    // first row, then "100" for the six questions that follow.
    EXPECT_EQ(proposals, QStringList({"1", "1", "100", "100", "100", "100", "100", "100"}));
    // Every error message must offer Cancel, the way out of the repeated questions.
    for (const PromptRecord& box : boxes().boxes())
        if (box.kind == PromptRecord::Kind::Message)
            EXPECT_EQ(box.buttons, MsgButtons::OkCancel);
    boxes().reset();

    // Cancel at the count leaves the grid as it was.
    boxes().type(QStringLiteral("1")).type(QStringLiteral("5")).type(QStringLiteral("x")).answer(MsgResult::Cancel);
    flx->ZEILENFILTER();
    // The run before left ten data rows and the header, and this count must not change.
    EXPECT_EQ(grid->Rows(), 11);
}

TEST_F(RowFilter, TheCompanionGridLosesTheSameRows)
{
    // The window owns this grid as its parent, so the test does not delete it.
    auto* other = new FlexGrid(window.get());
    other->setCols(2);
    clsFLX companion(boxes());
    companion.setEFLX(other);
    // The rows are added after binding, because binding a grid leaves it with one data row.
    other->setRows(101);
    name(*other);
    flx->setEFLXK(&companion);
    answers("11", "50", "8");
    flx->ZEILENFILTER();
    // Step 5 applies to rows 11 to 50 only: 10 rows before, 8 inside and 50 after the range
    // remain, and the companion must keep exactly these.
    EXPECT_EQ(column(1), names(join(join(range(1, 10), range(15, 50, 5)), range(51, 100))));
    QStringList kept;
    for (int r = other->FixedRows(); r < other->Rows(); ++r)
        kept << other->TextMatrix(r, 1);
    EXPECT_EQ(kept, column(1));
}

}  // namespace
