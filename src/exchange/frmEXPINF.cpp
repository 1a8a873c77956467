/*
 * Builds the export dialog, fills its two lists and carries out the export. The constructor
 * creates the widgets and then runs Form_Load, which opens both data-access objects and calls
 * INFLISTENFUELLEN; each list entry carries its record ID as item data. EXPORTIEREN takes the IDs
 * back from the selected entries, does its checks and questions first, and then writes through
 * daINF in one transaction. Both data-access objects keep the table and ID set last, so
 * setETABELLE and setESPIDW must come before the reads and writes they are meant for.
 */
#include "exchange/frmEXPINF.h"

#include "data/clsDATEN.h"
#include "exchange/ExchangeSupport.h"
#include "exchange/RecordDensities.h"
#include "platform/core/FileOps.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/MousePointer.h"
#include "platform/core/STATISTIKWERTE.h"
#include "platform/core/Twips.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"
#include "platform/db/ScopedWork.h"
#include "platform/draw/Surface.h"
#include "platform/grid/ListBoxControl.h"
#include "session/Session.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>


namespace velm {

namespace {

const QString kExportTitle = QStringLiteral("Export Informationssystem");
const QString kDatabase = QStringLiteral("TALWIX");
const QString kFace = QStringLiteral("Arial");
constexpr double kDialogPoints = 11.25;
constexpr std::int16_t kQuelleArt = 0;  // E0.QART: the kind of value this program exports
constexpr int kProgressFull = 100;

}  // namespace

frmEXPINF::frmEXPINF(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("frmEXPINF"));
    setModal(true);
    setWindowTitle(kExportTitle);
    const QFont plain = windowFont(kFace, kDialogPoints);
    setFont(plain);
    setFixedSize(Twips::toPixels(5985), Twips::toPixels(5670));

    const auto frame = [&](const char* name, double left) {
        auto* f = new QGroupBox(this);
        f->setObjectName(QLatin1String(name));
        f->setFont(windowFont(kFace, kDialogPoints, true));
        Twips::place(f, left, 240, 2730, 4695);
        return f;
    };
    const auto label = [&](QWidget* in, const char* name, double left, double top, double width) {
        auto* l = new QLabel(in);
        l->setObjectName(QLatin1String(name));
        l->setFont(plain);
        Twips::place(l, left, top, width, 255);
        return l;
    };
    const auto list = [&](QWidget* in, const char* name, double left, double top) {
        auto* l = new ListBoxControl(in);
        l->setObjectName(QLatin1String(name));
        l->setFont(plain);
        Twips::place(l, left, top, 2070, 3120);
        return l;
    };
    fraPROJ = frame("fraPROJ", 210);
    lblAKTP1 = label(fraPROJ, "lblAKTP1", 270, 420, 1575);
    lblAKTP2 = label(fraPROJ, "lblAKTP2", 270, 720, 2295);
    lstPROJ = list(fraPROJ, "lstPROJ", 270, 1260);
    fraINF = frame("fraINF", 3060);
    lblAKTI1 = label(fraINF, "lblAKTI1", 240, 330, 1335);
    lblAKTI2 = label(fraINF, "lblAKTI2", 240, 600, 2415);
    lblAKTI3 = label(fraINF, "lblAKTI3", 240, 870, 2295);
    lstINF = list(fraINF, "lstINF", 240, 1290);
    cmdUEBERNEHMEN = new QPushButton(this);
    cmdUEBERNEHMEN->setObjectName(QStringLiteral("cmdUEBERNEHMEN"));
    // Without this Qt makes a focused push button react to Enter; with it, Enter falls to
    // cmdSCHLIESSEN, the default button, and starts no export.
    cmdUEBERNEHMEN->setAutoDefault(false);
    Twips::place(cmdUEBERNEHMEN, 2490, 5100, 1575, 375);
    cmdSCHLIESSEN = new QPushButton(this);
    cmdSCHLIESSEN->setObjectName(QStringLiteral("cmdSCHLIESSEN"));
    cmdSCHLIESSEN->setDefault(true);
    Twips::place(cmdSCHLIESSEN, 4170, 5100, 1600, 400);

    connect(cmdUEBERNEHMEN, &QPushButton::clicked, this, [this] { cmdUEBERNEHMEN_Click(); });
    connect(cmdSCHLIESSEN, &QPushButton::clicked, this, [this] { cmdSCHLIESSEN_Click(); });
    // The position of the selected entry, however it was selected; a click on it once more
    // (caught before the list takes it) deselects it.
    connect(lstINF, &QListWidget::itemSelectionChanged, this, [this] {
        const std::vector<int> selected = lstINF->selectedPositions();
        INFINDEX = std::int16_t(selected.empty() ? -1 : selected.front());
    });
    // An item view receives its mouse presses on the viewport, so a filter on lstINF itself would
    // not see them.
    lstINF->viewport()->installEventFilter(this);

    // Has to come last: it sets texts and adds entries on the widgets created above.
    Form_Load();
}

frmEXPINF::~frmEXPINF() = default;

bool frmEXPINF::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left press on the entry that is already selected is handled here. With INFINDEX 2, a
    // press on row 2 clears the selection and is swallowed, since the list would otherwise select
    // the row again; a press on row 3 passes through, and the selection signal then sets INFINDEX
    // to 3. A press beside the entries gives row -1 and passes through as well.
    if (watched == lstINF->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        const int position = lstINF->indexAt(e->position().toPoint()).row();
        if (e->button() == Qt::LeftButton && position >= 0 && position == INFINDEX) {
            lstINF_Click(position);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmEXPINF::lstINF_Click(int position)
{
    if (position == INFINDEX) {
        // With nothing selected on the right, EXPORTIEREN creates a new record instead of
        // overwriting one.
        lstINF->setListIndex(-1);
        INFINDEX = -1;
    } else {
        INFINDEX = std::int16_t(position);
    }
}

MsgResult frmEXPINF::message(const QString& text, MsgButtons buttons, MsgIcon icon)
{
    return askWithDefaultPointer(session_, text, buttons, icon, Session::programTitle());
}

void frmEXPINF::showProgress(bool visible)
{
    // The bar belongs to the session and may be absent, so the pointer is tested on each call.
    if (session_.pgbBERECHNEN)
        session_.pgbBERECHNEN->setVisible(visible);
}

void frmEXPINF::setProgress(int value, int count)
{
    // Turns "value of count" into a percentage, a half going to the even number: 1 of 3 gives 33,
    // 1 of 8 is 12.5 and gives 12. The cast to double prevents an integer division, which would
    // give 0 until the last entry. With a count of 0 the value is passed on as it is, so nothing
    // is divided by zero.
    session_.setProgress(count > 0 ? int(roundHalfEven(double(value) / count * kProgressFull)) : value);
}

void frmEXPINF::Form_Load()
{
    MousePointer::set(MousePointer::Hourglass);
    const bool en = session_.SPRACHE == kLanguageEnglish;
    ErrorScope scope(session_.prompter(), Session::programTitle(), QStringLiteral("VB-Error: "), MsgButtons::OkCancel,
                     MsgIcon::None);
    // The steps are chained with &&, so each one starts only when the one before it returned true.
    const bool loaded = scope.step([&] {
        lblAKTP1->setText(en ? QStringLiteral("Files") : QStringLiteral("Datensätze"));
        lblAKTI1->setText(lblAKTP1->text());
        lblAKTP2->setText(en ? QStringLiteral("from current project") : QStringLiteral("des aktuellen Projektes"));
        lblAKTI2->setText(lblAKTP2->text());
        lblAKTI3->setText(en ? QStringLiteral("in the information system") : QStringLiteral("im Informationssystem"));
        fraPROJ->setTitle(en ? QString() : QStringLiteral("Aktuelles Projekt"));
        fraINF->setTitle(en ? QString() : QStringLiteral("Informations System"));
        cmdUEBERNEHMEN->setText(en ? QStringLiteral("Apply") : QStringLiteral("Übernehmen"));
        cmdSCHLIESSEN->setText(en ? QStringLiteral("Quit") : QStringLiteral("Schließen"));
    }) && scope.step([&] {
        PROJ = session_.PROJEKT;
        QUELLE = QStringLiteral("QJ");
        BEARBEITER = session_.BEARBEITER;
        // Fixed for the life of the dialog: an export made after midnight in a dialog opened the
        // day before still carries the earlier date.
        DATUM = QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
    }) && scope.step([&] { showProgress(true); }) && scope.step([&] {
        // daPROJE1 stays on E1 for good. daINF gets no table here because INFLISTENFUELLEN and
        // EXPORTIEREN switch it between E0, E1 and E2.
        daPROJE1 = std::make_unique<clsDATEN>(session_);
        daPROJE1->setETABELLE(QStringLiteral("E1"));
    }) && scope.step([&] { daINF = std::make_unique<clsDATEN>(session_); }) && scope.step([&] {
        // BOINF_ is handed over by address and read right below to decide whether the lists can be
        // filled.
        daINF->setEINFMDB(kDatabase, &BOINF_);
    });
    // This early return skips the clean-up at the end of the method, so pointer and progress bar
    // are reset here too. The dialog stays usable with two empty lists; EXPORTIEREN then stops at
    // its selection check, before it touches daINF's connection.
    if (loaded && !BOINF_) {
        MousePointer::set(MousePointer::Default);
        showProgress(false);
        // A file that is there but cannot be opened has had its box from the data-access object.
        if (!FileOps::fileExists(session_.DATENBANKPFAD() + QLatin1Char('/') + kDatabase + QStringLiteral(".mdb")))
            message(QStringLiteral("Informationssystem TALWIX ist nicht installiert!"), MsgButtons::Ok,
                    MsgIcon::Exclamation);
        return;
    }
    if (loaded)
        scope.step([&] {
            daINF->setESPID(QStringLiteral("ID"));
            INFINDEX = -1;
            INFLISTENFUELLEN();
        });
    showProgress(false);
    MousePointer::set(MousePointer::Default);
}

// Fills the left list from the project's E1 and the right one in two passes over the information
// system: E0 yields the IDs whose PROJ is the current project, E1 the identifier for each of these
// IDs. This works because the tables share one ID per record. When IDKRIT returns false the list
// concerned stays empty and the method goes on; a failed read of an identifier ends the method and
// leaves the entries added so far.
void frmEXPINF::INFLISTENFUELLEN()
{
    // One entry per id: the identifier of that id in the object's table; false when a read failed.
    const auto fill = [this](clsDATEN& data, const std::vector<std::int32_t>& ids, ListBoxControl& list) {
        const int n = int(ids.size());
        for (int i = 0; i < n; ++i) {
            data.setESPIDW(ids[std::size_t(i)]);
            Variant ken;
            if (!data.DTVV(QStringLiteral("KEN"), ken))
                return false;
            list.AddItem(listText(ken));
            // Index i is the entry just added only because the list was empty at the start.
            // EXPORTIEREN relies on this ID to find the record behind an entry.
            list.setItemData(i, ids[std::size_t(i)]);
            setProgress(i + 1, n);
        }
        return true;
    };
    // Every record but the multiple evaluation (ID 0), by ID.
    std::vector<std::int32_t> ids;
    // IDKRIT takes the comparison operator by pointer, so it needs a named string.
    QString notEqual = QStringLiteral("<>");
    if (daPROJE1->IDKRIT(ids, QStringLiteral("ID"), Variant::lng(0), &notEqual) && !fill(*daPROJE1, ids, *lstPROJ))
        return;
    ids.clear();
    daINF->setETABELLE(QStringLiteral("E0"));
    if (daINF->IDKRIT(ids, QStringLiteral("PROJ"), Variant::string(PROJ), nullptr, QStringLiteral("ID"))) {
        // From here the IDs found in E0 are looked up in E1, where KEN is stored.
        daINF->setETABELLE(QStringLiteral("E1"));
        if (!fill(*daINF, ids, *lstINF))
            return;
    }
    session_.setProgress(0);
    lstPROJ->update();
    lstINF->update();
}

void frmEXPINF::cmdUEBERNEHMEN_Click() { EXPORTIEREN(); }

void frmEXPINF::cmdSCHLIESSEN_Click() { accept(); }

void frmEXPINF::EXPORTIEREN()
{
    // However the export ends, the pointer is the default and the progress bar 0 and hidden.
    struct Restore {
        // As a local struct of a member function it may use the private members of the dialog. It
        // is declared before scope and work and therefore destroyed after them, so the pointer and
        // the bar are reset once the transaction object is gone.
        frmEXPINF& w;
        ~Restore()
        {
            w.session_.setProgress(0);
            w.showProgress(false);
            MousePointer::set(MousePointer::Default);
        }
    } restore{*this};

    ErrorScope scope(session_.prompter(), kExportTitle, QStringLiteral("VB-Error: "), MsgButtons::OkCancel,
                     MsgIcon::None);
    defaultPointerInBoxes(scope);
    // A failed step ends the export whatever the answer in its box: what it wrote is not
    // committed, so the information system never holds half an export.
    const auto step = [&](const auto& work) { return scope.step(work) && !scope.failed(); };

    // Only the first selected position counts, here as well as for the target on the right.
    const std::vector<int> chosen = lstPROJ->selectedPositions();
    if (chosen.empty()) {
        message(QStringLiteral("Auswahl eines Datensatzes des aktuellen Projektes fehlt !"), MsgButtons::Ok, MsgIcon::None);
        return;
    }
    const std::int32_t projectId = lstPROJ->ItemData(chosen.front());
    // Selects the project record for the two reads below. KEN and KOM are held in variables
    // because the questions, the new E1 row and the later list entry need them after this point.
    daPROJE1->setESPIDW(projectId);
    Variant ken;
    Variant kom;
    if (!daPROJE1->DTVV(QStringLiteral("KEN"), ken) || !daPROJE1->DTVV(QStringLiteral("KOM"), kom))
        return;

    // The record's mean density, as its result page computes it; a record without one is refused.
    std::vector<float> densities;
    if (!step([&] { densities = recordDensities(workingCopyOf(session_), projectId); }))
        return;
    // Must precede the mean: the result of STATISTIKWERTE is dereferenced below without a test.
    if (densities.empty()) {
        message(QStringLiteral("Für den Datensatz ") + listText(ken) + QStringLiteral(" gibt es keine berechnete Korndichte!"),
                MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    float mean = 0;
    if (!step([&] { mean = STATISTIKWERTE(densities)->mean; }))
        return;

    // The connection is there at this point: an entry could be selected on the left only because
    // INFLISTENFUELLEN ran, and Form_Load calls it only when BOINF_ is set.
    Connection& inf = *daINF->connection();
    // Tested before the questions, so the user is not asked about an export that cannot be
    // written.
    if (!FileOps::mayWrite(inf.path())) {
        message(QStringLiteral("Informationssystem TALWIX ist schreibgeschützt!"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }

    const std::vector<int> target = lstINF->selectedPositions();
    const bool newRecord = target.empty();
    std::int32_t infId = 0;
    if (newRecord) {
        if (message(QStringLiteral("Neuen Datensatz anlegen ?"), MsgButtons::YesNo, MsgIcon::None) != MsgResult::Yes)
            return;
        // The next ID that none of the three tables uses yet.
        if (!step([&] {
                infId = idAfter(inf.scalar(QStringLiteral(
                    "SELECT MAX(m) FROM (SELECT MAX([ID]) AS m FROM [E0] UNION ALL SELECT MAX([ID]) FROM [E1] "
                    "UNION ALL SELECT MAX([ID]) FROM [E2])")));
            }))
            return;
    } else {
        infId = lstINF->ItemData(target.front());
        const QString infKen = lstINF->List(target.front());
        // Both identifiers when they differ: nothing ties the two records to each other.
        const QString question = JetCollation::compare(infKen, listText(ken)) == 0
            ? QStringLiteral("Ausgewählten Datensatz überschreiben ?")
            : QStringLiteral("Ausgewählten Datensatz ") + infKen + QStringLiteral(" mit ") + listText(ken)
                + QStringLiteral(" überschreiben ?");
        if (message(question, MsgButtons::YesNo, MsgIcon::None) != MsgResult::Yes)
            return;
    }

    MousePointer::set(MousePointer::Hourglass);
    showProgress(true);
    // Begun only after the last question, so no transaction stays open while a box waits for an
    // answer. Every return between here and commit leaves the export uncommitted.
    ScopedWork work(scope, [&]() -> Connection& { return inf; });
    if (!work.begun())
        return;
    // The ID holds for all three tables; below only the table changes.
    daINF->setESPIDW(infId);
    // Overwriting skips this block: identifier, comment, project and origin of the selected record
    // stay, and only RHS in E2 changes.
    if (newRecord) {
        daINF->setETABELLE(QStringLiteral("E1"));
        if (!daINF->DVTV(QStringLiteral("KEN"), ken) || !daINF->DVTV(QStringLiteral("KOM"), kom))
            return;
        daINF->setETABELLE(QStringLiteral("E0"));
        // PROJ is what INFLISTENFUELLEN searches for in E0; without it the new record would be
        // missing from the right list the next time the dialog opens. The || chain stops at the
        // first write that fails.
        if (!daINF->DVTI(QStringLiteral("QART"), kQuelleArt) || !daINF->DVTT(QStringLiteral("PROJ"), PROJ)
            || !daINF->DVTT(QStringLiteral("QUELLE"), QUELLE) || !daINF->DVTT(QStringLiteral("BEARBEITER"), BEARBEITER)
            || !daINF->DVTT(QStringLiteral("DATUM"), DATUM))
            return;
    }
    daINF->setETABELLE(QStringLiteral("E2"));
    // The record's mean, the same the result page shows, not the density of one test.
    if (!daINF->DVTV(QStringLiteral("RHS"), Variant::single(mean)))
        return;
    if (!work.commit())
        return;
    session_.setProgress(kProgressFull);

    // An overwritten record keeps its identifier, so only a new one changes the list. The text
    // comes from a fresh read of E1 and shows what was stored.
    if (newRecord) {
        daINF->setETABELLE(QStringLiteral("E1"));
        Variant written;
        if (!daINF->DTVV(QStringLiteral("KEN"), written))
            return;
        // Taken before AddItem, the count is the position the new entry will get.
        const int position = lstINF->ListCount();
        lstINF->AddItem(listText(written));
        lstINF->setItemData(position, infId);
        lstINF->update();
    }
}

void frmEXPINF::done(int result)
{
    // Runs before the base class closes the dialog, so the data-access objects are released on
    // each path that ends in done.
    Form_Unload();
    QDialog::done(result);
}

void frmEXPINF::Form_Unload()
{
    // A second call to done must not hide the shared progress bar again, as it may by then be in
    // use elsewhere.
    if (unloaded_)
        return;
    unloaded_ = true;
    // Both pointers are null from here on; neither INFLISTENFUELLEN nor EXPORTIEREN may run
    // afterwards.
    daPROJE1.reset();
    daINF.reset();
    showProgress(false);
}

}  // namespace velm
