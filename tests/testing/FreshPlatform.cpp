/*
 * Registers one start hook that resets the process-wide platform services, so that what one test
 * sets in them does not carry over to the next.
 */
#include "testing/FreshPlatform.h"

#include "testing/TestSupport.h"
#include "platform/core/FileOps.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/MousePointer.h"
#include "platform/core/Pauser.h"
#include "platform/core/ProcessStarter.h"
#include "platform/core/Settings.h"
#include "platform/core/UserInfo.h"

namespace velm::test {

void installFreshPlatform()
{
    startHooks().push_back([](const QString& folder) {
        // The folder is the hook's argument, so the path is worked out at each run and not at
        // registration.
        Settings::setFileOverride(folder + QStringLiteral("/TERRAV.ini"));
        FileOps::clearFaults();
        Pauser::setInstant(true);
        Pauser::clearPauses();
        ProcessStarter::setRecording(true);
        ProcessStarter::clearRequests();
        MousePointer::set(MousePointer::Default);
        UserInfo::setLoginNameOverride(std::nullopt);
        LocaleInfo::setCurrent(LocaleInfo());
    });
}

}  // namespace velm::test
