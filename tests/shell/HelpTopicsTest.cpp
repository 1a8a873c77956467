// The help file the build makes has a section for every help context id the program carries:
// those of the main window and its menus, and those written in the sources (the topic of a
// box's Help button, the id of a window or control).
#include "platform/core/HelpViewer.h"
#include "shell/frmMAIN.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace velm {
namespace {

TEST(HelpTopics, EveryHelpIdOfTheProgramHasItsSection)
{
    const std::set<int> topics = HelpViewer::topics(QStringLiteral(VELM_BUILD_DIR "/VELM.html"));
    ASSERT_FALSE(topics.empty()) << "the help file is missing";

    std::map<int, QString> used;  // id and where it is set; 0 is no id
    frmMAIN w;
    QList<QObject*> objects = w.findChildren<QObject*>();
    objects.prepend(&w);
    for (QObject* o : objects) {
        const QVariant id = o->property("HelpContextID");
        if (id.isValid() && id.toInt() != 0)
            used.emplace(id.toInt(), o->objectName());
    }
    EXPECT_TRUE(used.count(34)) << "the menus carry their ids";

    const QRegularExpression written[] = {
        QRegularExpression(QStringLiteral("\"HelpContextID\",\\s*(\\d+)")),
        QRegularExpression(QStringLiteral("MsgHelp\\s*\\{[^{};]*,\\s*(\\d+)\\s*\\}")),
    };
    for (QDirIterator it(QStringLiteral(VELM_TEST_SOURCE_DIR "/../src"), {"*.cpp", "*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (const QRegularExpression& re : written)
            for (auto m = re.globalMatch(text); m.hasNext();) {
                const int id = m.next().captured(1).toInt();
                if (id != 0)
                    used.emplace(id, it.fileName());
            }
    }
    for (const auto& [id, where] : used)
        EXPECT_TRUE(topics.count(id)) << "help id " << id << " of " << where.toStdString() << " has no section";
}

}  // namespace
}  // namespace velm
