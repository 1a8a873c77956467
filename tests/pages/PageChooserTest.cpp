// The page chooser used as a person uses it: the number typed and confirmed with Enter or a
// click, Esc, Abbrechen and the close box, pages closed while it is open.
#include "pages/frmANZEIGEN.h"

#include "PageDialogsFixture.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace velm {
namespace {

class PageChooserTest : public test::PageDialogsFixture {
protected:
    // Opens the chooser as panel 10 does, on the pages in their display order.
    frmANZEIGEN* open()
    {
        auto* d = new frmANZEIGEN(session, {[this] { return QList<QWidget*>(pages.begin(), pages.end()); },
                                            [this] { return activePage(); }});
        dialog = d;
        showActive(d);
        return d;
    }
    // Types `text` over the field's content.
    void type(const QString& text)
    {
        QTest::mouseClick(dialog->txtSEITE, Qt::LeftButton);
        dialog->txtSEITE->selectAll();
        QTest::keyClick(dialog->txtSEITE, Qt::Key_Delete);
        QTest::keyClicks(dialog->txtSEITE, text);
    }
    // What each page's frame shows: hidden, or shown and whether maximized.
    std::string states() const
    {
        QStringList out;
        for (QWidget* p : pages)
            out << QStringLiteral("%1:%2%3").arg(p->objectName(),
                                                 frame(p)->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                                                 frame(p)->isVisible() && frame(p)->isMaximized() ? QStringLiteral(" max") : QString());
        return out.join(QLatin1Char(' ')).toStdString();
    }

    // True once the closed dialog is destroyed.
    bool gone()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }

    QList<QWidget*> pages;
    QPointer<frmANZEIGEN> dialog;
};

TEST_F(PageChooserTest, ShowsItsTextsAndPlacesAndProposesTheActivePageInBothLanguages)
{
    for (const QString lang : {QStringLiteral("de"), QStringLiteral("en")}) {
        SCOPED_TRACE(lang.toStdString());
        language(lang, lang == QLatin1String("en") ? QLatin1Char('.') : QLatin1Char(','));
        pages = {addPage(QStringLiteral("mdiSEITE1")), addPage(QStringLiteral("mdiMSEITE1"))};
        mdi->setActiveSubWindow(frame(pages[1]));
        frmANZEIGEN* d = open();

        EXPECT_EQ(d->windowTitle(), "Anzeigen");
        EXPECT_FALSE(d->isModal());
        EXPECT_EQ(d->parentWidget(), &main);
        EXPECT_EQ(d->lblSEITEN[0]->text(), "Vorhandene Seiten:");
        EXPECT_EQ(d->lblSEITEN[1]->text(), "2");
        EXPECT_TRUE(d->lblSEITEN[1]->font().bold());
        EXPECT_EQ(d->lblSEITE->text(), "Anzeigen: ");
        EXPECT_EQ(d->cmdOK->text(), "OK");
        EXPECT_TRUE(d->cmdOK->isDefault());
        EXPECT_EQ(d->cmdABBRECHEN->text(), "Abbrechen");
        EXPECT_EQ(d->txtSEITE->text(), "2");
        EXPECT_EQ(d->lblSEITEN[0]->pos(), QPoint(16, 20));  // 240/300 twips
        EXPECT_EQ(d->txtSEITE->geometry(), QRect(178, 40, 27, 25));  // 2670/600, 405 x 375
        EXPECT_EQ(d->cmdOK->geometry(), QRect(14, 88, 93, 27));       // 210/1320, 1400 x 400
        EXPECT_EQ(d->cmdABBRECHEN->geometry(), QRect(114, 88, 93, 27));
        EXPECT_EQ(d->Line1->geometry().top(), 80);  // y 1200
        // The field has the focus with its first character selected.
        EXPECT_EQ(QApplication::focusWidget(), d->txtSEITE);
        EXPECT_EQ(d->txtSEITE->selectedText(), "2");
        // Near the lower right corner of the main window.
        const QRect m = main.geometry(), own = d->frameGeometry();
        EXPECT_EQ(own.left(), m.x() + m.width() - int(roundHalfEven(1.5 * own.width())));
        EXPECT_EQ(own.top(), m.y() + m.height() - 2 * own.height());

        QTest::keyClick(d->txtSEITE, Qt::Key_Escape);
        EXPECT_TRUE(gone());
        qDeleteAll(mdi->subWindowList());
        pages.clear();
    }
}

// A typed number is corrected to the nearest page there is, written back, and that page is
// shown maximized while the others hide.
TEST_F(PageChooserTest, ShowsTheChosenPageForEveryTypedText)
{
    struct Case {
        const char* typed;
        const char* readBack;
        const char* states;
    };
    const Case cases[] = {
        {"1", "1", "mdiSEITE1:shown max mdiMSEITE1:hidden"},
        {"2", "2", "mdiSEITE1:hidden mdiMSEITE1:shown max"},
        {"5", "2", "mdiSEITE1:hidden mdiMSEITE1:shown max"},
        {"99999", "2", "mdiSEITE1:hidden mdiMSEITE1:shown max"},
        {"99999999999999999999", "2", "mdiSEITE1:hidden mdiMSEITE1:shown max"},
        {"0", "1", "mdiSEITE1:shown max mdiMSEITE1:hidden"},
        {"-3", "1", "mdiSEITE1:shown max mdiMSEITE1:hidden"},
        {"1e9", "1", "mdiSEITE1:shown max mdiMSEITE1:hidden"},  // the reader stops at the "e"
        {"2,6", "2", "mdiSEITE1:hidden mdiMSEITE1:shown max"},  // a German number, read up to the comma
        {"1,9", "1", "mdiSEITE1:shown max mdiMSEITE1:hidden"},
        {"2.0", "1", "mdiSEITE1:shown max mdiMSEITE1:hidden"},  // no number with a German separator
        {"abc", "1", "mdiSEITE1:shown max mdiMSEITE1:hidden"},
        {"", "1", "mdiSEITE1:shown max mdiMSEITE1:hidden"},
    };
    pages = {addPage(QStringLiteral("mdiSEITE1")), addPage(QStringLiteral("mdiMSEITE1"))};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        for (QWidget* p : pages)
            frame(p)->showNormal();
        frmANZEIGEN* d = open();
        type(QString::fromUtf8(c.typed));
        QTest::keyClick(d->txtSEITE, Qt::Key_Return);
        EXPECT_TRUE(gone()) << "the dialog closes on OK";
        EXPECT_EQ(states(), c.states);
    }
}

// In an English session the point is the separator; halves go to the even neighbour.
TEST_F(PageChooserTest, AnEnglishNumberIsRoundedHalvesToEven)
{
    language(QStringLiteral("en"), QLatin1Char('.'));
    pages = {addPage(QStringLiteral("mdiSEITE1")), addPage(QStringLiteral("mdiMSEITE1")),
             addPage(QStringLiteral("mdiMSEITE1"))};
    for (const auto& [typed, readBack] : {std::pair{"1.5", "2"}, {"2.5", "2"}, {"2.51", "3"}, {"0.5", "1"}}) {
        SCOPED_TRACE(typed);
        frmANZEIGEN* d = open();
        type(QString::fromUtf8(typed));
        EXPECT_EQ(d->readNumber(), QString::fromUtf8(readBack).toShort());
        EXPECT_EQ(d->txtSEITE->text(), readBack);
        d->close();
        EXPECT_TRUE(gone());
    }
}

TEST_F(PageChooserTest, LeavingTheFieldCorrectsTheNumberAndAClickOnOkShowsIt)
{
    pages = {addPage(QStringLiteral("mdiSEITE1")), addPage(QStringLiteral("mdiMSEITE1"))};
    frmANZEIGEN* d = open();
    type(QStringLiteral("7"));
    QTest::keyClick(d->txtSEITE, Qt::Key_Tab);
    EXPECT_EQ(d->txtSEITE->text(), "2");
    type(QStringLiteral("x"));
    QTest::keyClick(d->txtSEITE, Qt::Key_Tab);
    EXPECT_EQ(d->txtSEITE->text(), "1");
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(gone());
    EXPECT_EQ(states(), "mdiSEITE1:shown max mdiMSEITE1:hidden");
}

TEST_F(PageChooserTest, EscAbbrechenAndTheCloseBoxChangeNoPage)
{
    pages = {addPage(QStringLiteral("mdiSEITE1")), addPage(QStringLiteral("mdiMSEITE1"))};
    const std::string before = states();
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        frmANZEIGEN* d = open();
        type(QStringLiteral("1"));
        if (way == 0)
            QTest::keyClick(d->txtSEITE, Qt::Key_Escape);
        else if (way == 1)
            QTest::mouseClick(d->cmdABBRECHEN, Qt::LeftButton);
        else
            d->close();
        EXPECT_TRUE(gone());
        EXPECT_EQ(states(), before);
    }
}

TEST_F(PageChooserTest, WithoutPagesItCountsNoneAndOkTouchesNoWindow)
{
    QWidget* other = addPage(QStringLiteral("mdiEINGABE"));  // a child window that is no page
    frmANZEIGEN* d = open();
    EXPECT_EQ(d->lblSEITEN[1]->text(), "0");
    EXPECT_EQ(d->txtSEITE->text(), "");
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(gone());
    EXPECT_TRUE(frame(other)->isVisible());
    EXPECT_FALSE(frame(other)->isMaximized());
}

// A page closed while the chooser is open drops out of its list: the number is taken among
// the pages still there, and no closed window is touched.
TEST_F(PageChooserTest, APageClosedWhileItIsOpenIsLeftOut)
{
    pages = {addPage(QStringLiteral("mdiSEITE1")), addPage(QStringLiteral("mdiMSEITE1"))};
    frmANZEIGEN* d = open();
    type(QStringLiteral("2"));
    delete frame(pages[0]);
    pages.removeFirst();
    QTest::keyClick(d->txtSEITE, Qt::Key_Return);
    EXPECT_TRUE(gone());
    EXPECT_EQ(states(), "mdiMSEITE1:shown max");
}

}  // namespace
}  // namespace velm
