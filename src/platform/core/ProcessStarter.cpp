#include "platform/core/ProcessStarter.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace velm {

namespace {
bool g_recording = false;
bool g_result = true;
std::vector<ProcessStarter::Request>& recorded()
{
    static std::vector<ProcessStarter::Request> r;
    return r;
}
}  // namespace

bool ProcessStarter::start(const QString& program, const QStringList& arguments)
{
    if (g_recording) {
        recorded().push_back({program, arguments, false});
        return g_result;
    }
    return QProcess::startDetached(program, arguments);
}

bool ProcessStarter::openDocument(const QString& path)
{
    if (g_recording) {
        recorded().push_back({path, {}, true});
        return g_result;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void ProcessStarter::setRecording(bool recording, bool result)
{
    g_recording = recording;
    g_result = result;
}

bool ProcessStarter::recording() { return g_recording; }
const std::vector<ProcessStarter::Request>& ProcessStarter::requests() { return recorded(); }
void ProcessStarter::clearRequests() { recorded().clear(); }

}  // namespace velm
