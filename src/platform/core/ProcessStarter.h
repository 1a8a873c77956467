#pragma once
// Starts another program without waiting for it, or hands a document to the desktop's
// program for its type. In recording mode (tests) nothing starts; every request is recorded.

#include <QString>
#include <QStringList>

#include <vector>

namespace velm {

class ProcessStarter {
public:
    struct Request {
        QString program;  // the program, or the document handed to the desktop
        QStringList arguments;
        bool document = false;
    };

    // True when the program was started.
    static bool start(const QString& program, const QStringList& arguments = {});
    // True when the desktop took the document.
    static bool openDocument(const QString& path);

    static void setRecording(bool recording, bool result = true);  // result: what start() reports
    static bool recording();
    static const std::vector<Request>& requests();
    static void clearRequests();
};

}  // namespace velm
