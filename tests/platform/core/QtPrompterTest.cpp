/*
 * Drives real modal boxes the way a user would. Each test sets the language, registers a callback
 * that reads and operates the box, and then calls the prompter, which blocks until the callback
 * has closed it. What the callback captured is compared afterwards. Button texts are sorted first,
 * so their order in the box does not matter.
 */
#include "testing/WhenModal.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/QtPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velm;

namespace {

// Hidden buttons and those without a text are left out, so the list holds what a user can read.
QStringList buttonTexts(QWidget* box)
{
    QStringList texts;
    for (auto* b : box->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty())
            texts << b->text();
    return texts;
}

using velm::test::buttonWithText;

}  // namespace

TEST(QtPrompter, GermanButtonsAndTheClickedAnswer)
{
    LocaleInfo::setCurrent(LocaleInfo("de", QLatin1Char(',')));
    QStringList seen;
    QString title, text;
    velm::test::whenModalShows([&](QWidget* box) {
        seen = buttonTexts(box);
        title = box->windowTitle();
        // The cast holds because message shows a QMessageBox; the input box must not be read this
        // way.
        text = static_cast<QMessageBox*>(box)->text();
        QTest::mouseClick(buttonWithText(box, "Nein"), Qt::LeftButton);
    });
    QtPrompter p;
    EXPECT_EQ(p.message("Sollen die Änderungen <b>gespeichert</b> werden?", MsgButtons::YesNoCancel, MsgIcon::Question,
                        "&Beenden"),
              MsgResult::No);
    seen.sort();
    EXPECT_EQ(seen, QStringList({"Abbrechen", "Ja", "Nein"}));
    EXPECT_EQ(title, "&Beenden");
    // Tags in the text and the ampersand in the title stay as given.
    EXPECT_EQ(text, "Sollen die Änderungen <b>gespeichert</b> werden?");

    velm::test::whenModalShows([&](QWidget* box) {
        seen = buttonTexts(box);
        // Escape counts as Abort here, a set of buttons that has no Cancel.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(p.message("x", MsgButtons::AbortRetryIgnore, MsgIcon::Critical, "T"), MsgResult::Abort);
    seen.sort();
    EXPECT_EQ(seen, QStringList({"Abbrechen", "Ignorieren", "Wiederholen"}));
}

TEST(QtPrompter, EnglishButtonsAndEnterTakesTheFirst)
{
    LocaleInfo::setCurrent(LocaleInfo("en", QLatin1Char('.')));
    QStringList seen;
    velm::test::whenModalShows([&](QWidget* box) {
        seen = buttonTexts(box);
        // The key goes to the box itself, without a button being chosen first.
        QTest::keyClick(box, Qt::Key_Return);
    });
    QtPrompter p;
    EXPECT_EQ(p.message("x", MsgButtons::OkCancel, MsgIcon::Exclamation, "T"), MsgResult::Ok);
    seen.sort();
    EXPECT_EQ(seen, QStringList({"Cancel", "OK"}));
}

TEST(QtPrompter, InputBoxGivesTheTypedTextOrNothing)
{
    LocaleInfo::setCurrent(LocaleInfo("de", QLatin1Char(',')));
    QStringList seen;
    velm::test::whenModalShows([&](QWidget* box) {
        seen = buttonTexts(box);
        auto* edit = box->findChild<QLineEdit*>();
        // The field opens with "alt"; selecting it makes the typed text replace it instead of
        // joining it.
        edit->selectAll();
        QTest::keyClicks(edit, "Seite1");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QtPrompter p;
    EXPECT_EQ(p.input("Dateiname:", "VELM", "alt"), "Seite1");
    seen.sort();
    EXPECT_EQ(seen, QStringList({"Abbrechen", "OK"}));

    velm::test::whenModalShows([&](QWidget* box) { QTest::mouseClick(buttonWithText(box, "Abbrechen"), Qt::LeftButton); });
    // Cancelling gives the empty text, not the default "alt".
    EXPECT_EQ(p.input("Dateiname:", "VELM", "alt"), "");
}
