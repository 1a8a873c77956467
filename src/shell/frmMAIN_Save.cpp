// File/Save and Tools/Compact of the main window: the working copy written back to the project
// folder, or compacted in place.
#include "shell/frmMAIN.h"

#include "shell/frmMAIN_p.h"
#include "platform/core/MousePointer.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"
#include "session/Session.h"
#include "platform/core/LocaleInfo.h"

#include <QAction>

namespace velm {


namespace {

QString sizeText(float mb) { return Variant::single(mb).toString(); }

}  // namespace

WorkingCopy& frmMAIN::ownCopy()
{
    if (!workingCopy_)
        throw VbError(vberr::ObjectNotSet);
    return *workingCopy_;
}

void frmMAIN::mnuSPEICHERN_Click() { save(); }

bool frmMAIN::save()
{
    const BusyWork busy;
    Session& s = *session_;
    const QString title = mnuSPEICHERN->text();
    ErrorScope scope = errorScope(title);
    const auto leave = [] {
        MousePointer::set(MousePointer::Default);
        return false;
    };

    float size = 0;
    if (!scope.step([&] { size = WorkingCopy::sizeMB(ownCopy().path()); }))
        return leave();
    // A session without a working copy of its own has nothing to save: the box said so.
    if (!workingCopy_)
        return leave();
    if (size > 10) {
        const QString text = s.SPRACHE == kLanguageEnglish
            ? QStringLiteral("Database reaches ") + sizeText(size) + QStringLiteral(" MB! \n")
                + QStringLiteral("Do you want to compact the file?")
            : QStringLiteral("Datenbank hat ") + sizeText(size) + QStringLiteral(" MB erreicht! \n")
                + QStringLiteral("Soll die Datei komprimiert werden?");
        const auto help = MsgHelp{helpFile(), 34};
        if (s.prompter().message(text, MsgButtons::YesNo, MsgIcon::Question, title, help) == MsgResult::Yes)
            mnuKOMPRIMIEREN_Click();
    }
    // Another session's save is undone only after a Yes.
    const WorkingCopy::ReplaceQuestion mayReplace = [&] { return askReplaceChanged(title); };
    bool replace = false;
    if (!scope.step([&] { replace = ownCopy().mayReplaceProject(projectDatabase(), mayReplace); }) || !replace)
        return leave();
    if (!scope.step([] { MousePointer::set(MousePointer::Hourglass); }))
        return leave();
    bool copied = false;
    if (!scope.step([&] { copied = ownCopy().saveBack(projectDatabase(), mayReplace); }))
        return leave();
    // Only a copy that reached the project folder clears the flag.
    if (copied)
        BOAENDERUNG = 0;
    MousePointer::set(MousePointer::Arrow);
    return copied;
}

void frmMAIN::mnuKOMPRIMIEREN_Click()
{
    const BusyWork busy;
    Session& s = *session_;
    const QString title = mnuKOMPRIMIEREN->text();
    ErrorScope scope = errorScope(title);

    WorkingCopy* copy = nullptr;
    QString temp;
    float before = 0;
    float after = 0;
    bool compacted = false;
    bool replaced = false;
    // Only the session's own working copy is compacted and reopened; without one the box says so.
    scope.step([&] {
        copy = &ownCopy();
        temp = WorkingCopy::compactTempPath(copy->path());
    });
    if (!copy)
        return;
    // Steps 1 to 9; Cancel in any of them goes on with the reopening of cnnX.
    [&] {
        if (!scope.step([] { MousePointer::set(MousePointer::Hourglass); }))
            return;
        if (!scope.step([&] { before = WorkingCopy::sizeMB(copy->path()); }))
            return;
        if (!scope.step([&] { copy->close(); }))
            return;
        if (!scope.step([&] {
                copy->compactInto(temp);
                compacted = true;
            }))
            return;
        // The working copy is replaced only by a finished compaction.
        if (compacted && !scope.step([&] {
                copy->replaceWith(temp);
                replaced = true;
            }))
            return;
        float gain = 0;
        if (!scope.step([&] {
                after = WorkingCopy::sizeMB(copy->path());
                // No gain from a size of 0.
                if (before > 0)
                    gain = static_cast<float>(roundHalfEven(static_cast<double>((before - after) * 100.0f / before), 1));
            }))
            return;
        // A compaction that did not happen is not reported as one; its error box said why.
        if (replaced)
            s.prompter().message(s.SPRACHE == kLanguageEnglish ? QStringLiteral("Database was compact about ") + sizeText(gain)
                                                      + QStringLiteral(" % to ") + sizeText(after)
                                                      + QStringLiteral(" MB!")
                                                : QStringLiteral("Datenbank wurde um ") + sizeText(gain)
                                                      + QStringLiteral(" % auf ") + sizeText(after)
                                                      + QStringLiteral(" MB komprimiert !"),
                                 MsgButtons::Ok, MsgIcon::Information, title);
    }();

    ErrorScope reopen = errorScope(title);
    reopen.step([&] { s.cnnX = copy->open(); });
    MousePointer::set(MousePointer::Default);
}

}  // namespace velm
