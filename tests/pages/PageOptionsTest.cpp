// The page-options dialog used as a person uses it: opened primed by a page, boxes clicked,
// colours picked in the scripted colour dialog, confirmed with OK or Ctrl+S, left with Esc;
// the settings reach the active page's KONTEXT only.
#include "pages/frmKONTEXT.h"

#include "PageDialogsFixture.h"
#include "platform/core/MousePointer.h"
#include "platform/core/VbError.h"
#include "platform/grid/CheckBoxControl.h"

#include <QGroupBox>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace velm {
namespace {

using test::boxes;

// Three different colours, so that an exchange of page and picture colour shows in the results.
constexpr VbColor kPage = rgb(255, 255, 255), kPicture = rgb(224, 224, 224), kBlue = rgb(0, 0, 255);

// What the dialog handed over in one confirmation, in the order of the callback's arguments. The
// comparison covers all four values, so a whole list of confirmations can be checked at once,
// including that there was only one.
struct Applied {
    bool HBOKF, HBOKFS;
    VbColor FARBEMDI, FARBEPIC;
    bool operator==(const Applied&) const = default;
};

class PageOptionsTest : public test::PageDialogsFixture {
protected:
    // Opens the dialog as a click on a page does, primed with the page's settings.
    frmKONTEXT* open(const QString& bokf = QStringLiteral("1"), const QString& bokfs = QStringLiteral("1"),
                     VbColor page = kPage, VbColor picture = kPicture)
    {
        // A dialog that is still open is used again and only primed anew; a new one is made once
        // the old one is destroyed. Tests that want a fresh dialog therefore call gone() after
        // closing.
        if (!dialog) {
            dialog = new frmKONTEXT(session, {[] { return QString(); },
                                              [this](bool a, bool b, VbColor c, VbColor d) {
                                                  // Both ways out leave the list untouched: false says
                                                  // that the active window takes no settings, the
                                                  // exception that a page failed to take them. The
                                                  // flags are read at the time of the call, so a test
                                                  // may change them while the dialog is open.
                                                  if (!activeIsPage)
                                                      return false;
                                                  if (failing)
                                                      throw VbError(vberr::InvalidPropertyValue);
                                                  applied.push_back({a, b, c, d});
                                                  return true;
                                              }});
        }
        dialog->open({bokf, bokfs, page, picture});
        // key() sends to the focus widget, which exists only while a window of the application is
        // active.
        showActive(dialog);
        return dialog;
    }
    bool gone()
    {
        // A closed dialog is deleted through a posted event, which is delivered here by force;
        // before that the pointer would still be set. For a dialog that is open the result is
        // false.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }
    // Goes to whatever has the focus, as from a real keyboard, so the dialog must deal with its
    // keys wherever the focus is.
    void key(int k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m); }

    QPointer<frmKONTEXT> dialog;
    std::vector<Applied> applied;
    bool activeIsPage = true;
    bool failing = false;
};

TEST_F(PageOptionsTest, ShowsItsTextsAndPlacesInBothLanguages)
{
    // The texts are expected in German for both languages.
    for (const QString lang : {QStringLiteral("de"), QStringLiteral("en")}) {
        SCOPED_TRACE(lang.toStdString());
        language(lang, lang == QLatin1String("en") ? QLatin1Char('.') : QLatin1Char(','));
        frmKONTEXT* d = open();
        EXPECT_EQ(d->windowTitle(), "Kontextmenü ");
        EXPECT_EQ(d->parentWidget(), nullptr);
        EXPECT_FALSE(d->isModal());
        EXPECT_EQ(d->fraSKALEN->title(), "Seitenlayout");
        EXPECT_EQ(d->cmdFARBEN[0]->text(), "Seitenfarbe");
        EXPECT_EQ(d->cmdFARBEN[1]->text(), "Pictureboxfarben");
        EXPECT_EQ(d->chkBOKF->text(), "Kopf / Fußzeile darstellen");
        EXPECT_EQ(d->chkBOKFS->text(), "Seitennummerierung darstellen");
        EXPECT_EQ(d->cmdOK->text(), "OK");
        EXPECT_EQ(d->cmdABBRECHEN->text(), "Abbrechen");
        EXPECT_FALSE(d->cmdOK->isDefault());
        // 15 twips make a pixel: 360/480 becomes 24/32, and 2295 x 375 becomes 153 x 25.
        EXPECT_EQ(d->cmdFARBEN[0]->geometry(), QRect(24, 32, 153, 25));  // 360/480, 2295 x 375
        EXPECT_EQ(d->chkBOKFS->geometry(), QRect(16, 152, 209, 25));    // 240/2280, 3135 x 375
        EXPECT_EQ(d->cmdABBRECHEN->geometry(), QRect(128, 2, 107, 27)); // 1920/30 in its frame
        // 20 mm and 35 mm from the main window's top left corner.
        EXPECT_EQ(d->pos(), main.geometry().topLeft() + QPoint(76, 132));
        key(Qt::Key_Escape);
        EXPECT_TRUE(gone());
    }
    EXPECT_TRUE(applied.empty());
}

TEST_F(PageOptionsTest, OkWithoutChangesHandsThePageItsOwnSettings)
{
    frmKONTEXT* d = open();
    EXPECT_EQ(d->chkBOKF->Value(), 1);
    EXPECT_EQ(d->chkBOKFS->Value(), 1);
    EXPECT_TRUE(d->chkBOKFS->isEnabled());
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(gone());
    // The list holds exactly one entry, so OK applies the settings once even if nothing was
    // changed.
    EXPECT_EQ(applied, (std::vector<Applied>{{true, true, kPage, kPicture}}));
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
}

TEST_F(PageOptionsTest, TheHeaderBoxGreysAndClearsThePageNumberBox)
{
    frmKONTEXT* d = open();
    QTest::mouseClick(d->chkBOKF, Qt::LeftButton);
    EXPECT_EQ(d->chkBOKFS->Value(), 0);
    EXPECT_FALSE(d->chkBOKFS->isEnabled());
    // Switching the header on again enables the page number box and brings its tick back, so one
    // click too many costs the user nothing.
    QTest::mouseClick(d->chkBOKF, Qt::LeftButton);
    EXPECT_EQ(d->chkBOKFS->Value(), 1);
    EXPECT_TRUE(d->chkBOKFS->isEnabled());
    QTest::mouseClick(d->chkBOKF, Qt::LeftButton);
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_EQ(applied, (std::vector<Applied>{{false, false, kPage, kPicture}}));
}

TEST_F(PageOptionsTest, APageWithItsOptionsOffOpensWithBothBoxesClear)
{
    // Both "0" and an empty setting count as off.
    for (const auto& [bokf, bokfs] : {std::pair{"0", "0"}, {"", ""}}) {
        SCOPED_TRACE(bokf);
        frmKONTEXT* d = open(QString::fromUtf8(bokf), QString::fromUtf8(bokfs));
        EXPECT_EQ(d->chkBOKF->Value(), 0);
        EXPECT_EQ(d->chkBOKFS->Value(), 0);
        EXPECT_FALSE(d->chkBOKFS->isEnabled());
        d->close();
        EXPECT_TRUE(gone());
    }
    // Header on, page number off.
    frmKONTEXT* d = open(QStringLiteral("1"), QStringLiteral("0"));
    EXPECT_EQ(d->chkBOKF->Value(), 1);
    EXPECT_EQ(d->chkBOKFS->Value(), 0);
    // The box is greyed by the header being off, not by its own value, so here it can still be
    // ticked.
    EXPECT_TRUE(d->chkBOKFS->isEnabled());
}

// Each colour dialog opens with its current colour; a cancelled one keeps it.
TEST_F(PageOptionsTest, OnlyThePageColourPickedKeepsThePictureColour)
{
    frmKONTEXT* d = open();
    // Each answer has to be queued before the click that opens the colour dialog. Button 0 picks
    // the page colour, button 1 the picture colour.
    boxes().pickColour(kBlue);
    QTest::mouseClick(d->cmdFARBEN[0], Qt::LeftButton);
    EXPECT_EQ(boxes().last().kind, PromptRecord::Kind::Colour);
    EXPECT_EQ(boxes().last().presetColour, kPage);
    boxes().cancelColour();
    QTest::mouseClick(d->cmdFARBEN[1], Qt::LeftButton);
    EXPECT_EQ(boxes().last().presetColour, kPicture);
    // Opened again, the page colour dialog shows the colour picked before.
    boxes().cancelColour();
    // The picked colour is kept in the dialog before OK; the page gets it only with the
    // confirmation below.
    QTest::mouseClick(d->cmdFARBEN[0], Qt::LeftButton);
    EXPECT_EQ(boxes().last().presetColour, kBlue);
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_EQ(applied, (std::vector<Applied>{{true, true, kBlue, kPicture}}));
}

TEST_F(PageOptionsTest, EscAbbrechenAndTheCloseBoxApplyNothing)
{
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        frmKONTEXT* d = open();
        // Gives each way out a change that has to be lost; with untouched boxes less would be
        // shown.
        QTest::mouseClick(d->chkBOKF, Qt::LeftButton);
        if (way == 0)
            key(Qt::Key_Escape, Qt::ShiftModifier);
        else if (way == 1)
            QTest::mouseClick(d->cmdABBRECHEN, Qt::LeftButton);
        else
            d->close();
        EXPECT_TRUE(gone());
    }
    EXPECT_TRUE(applied.empty());
}

TEST_F(PageOptionsTest, EnterMovesTheFocusOnWithoutTogglingOrConfirming)
{
    frmKONTEXT* d = open();
    d->chkBOKF->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(d->chkBOKF->Value(), 1);
    EXPECT_EQ(QApplication::focusWidget(), d->chkBOKFS);
    // Even on the OK button Enter does not confirm. Qt has separate codes for the main Enter key
    // and the one on the keypad, so each is tried once.
    d->cmdOK->setFocus();
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(gone());
    EXPECT_TRUE(applied.empty());
}

TEST_F(PageOptionsTest, TheKeysQuitHelpAndConfirm)
{
    int quits = 0, helps = 0;
    session.mnuBEENDEN_Click = [&] { ++quits; };
    session.mnuHILFE_Click = [&] { ++helps; };
    frmKONTEXT* d = open();
    key(Qt::Key_P, Qt::ControlModifier);  // nothing
    key(Qt::Key_Q);                       // Q alone: nothing
    key(Qt::Key_F1);
    key(Qt::Key_Q, Qt::ControlModifier);
    // Lets anything the keys have posted run before the calls are counted. One call each also
    // shows that Ctrl+P and Q alone started nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(helps, 1);
    EXPECT_TRUE(applied.empty());
    QTest::mouseClick(d->chkBOKF, Qt::LeftButton);
    // Ctrl+S works like OK: it hands over the current state of the boxes, with the page number off
    // along with the header, and closes the dialog.
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(gone());
    EXPECT_EQ(applied, (std::vector<Applied>{{false, false, kPage, kPicture}}));
}

// Opened again from a page while it is open, it shows that page's settings.
TEST_F(PageOptionsTest, OpeningAgainPrimesItAnew)
{
    frmKONTEXT* d = open();
    QTest::mouseClick(d->chkBOKF, Qt::LeftButton);
    // The first dialog was not closed, so this primes the same object and d stays valid. The click
    // made before is dropped, since it was never confirmed.
    open(QStringLiteral("1"), QStringLiteral("0"), kBlue, kPage);
    EXPECT_EQ(d->chkBOKF->Value(), 1);
    EXPECT_EQ(d->chkBOKFS->Value(), 0);
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_EQ(applied, (std::vector<Applied>{{true, false, kBlue, kPage}}));
}

// Settings go to a result page only; a page that fails to take them is told in a box, and
// the pointer comes back.
TEST_F(PageOptionsTest, NoResultPageTakesNothingAndAFailureIsTold)
{
    activeIsPage = false;
    // The dialog closes even when the active window takes no settings, and no box appears.
    QTest::mouseClick(open()->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(gone());
    EXPECT_TRUE(applied.empty());

    activeIsPage = true;
    failing = true;
    // 380 is the number of the error thrown by the callback. The dialog tells it in a box, still
    // closes, and sets the pointer back although the call did not return normally.
    boxes().answer(MsgResult::Ok, QStringLiteral("VB-Fehler: 380\n"), QStringLiteral("Kontextmenü"));
    QTest::mouseClick(open()->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(gone());
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
}

}  // namespace
}  // namespace velm
