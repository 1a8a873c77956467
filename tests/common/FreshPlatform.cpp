/*
 * Registers a start hook that puts process-wide platform state back to fixed values, with the
 * settings file inside the folder the hook is given.
 */
#include "common/FreshPlatform.h"

#include "common/TestSupport.h"
#include "platform/FileOps.h"
#include "platform/LocaleInfo.h"
#include "platform/MousePointer.h"
#include "platform/Pauser.h"
#include "platform/ProcessStarter.h"
#include "platform/Settings.h"
#include "platform/UserInfo.h"

namespace velm::test {

void installFreshPlatform()
{
    // Nothing is reset at this point; a second call would append a second hook.
    startHooks().push_back([](const QString& folder) {
        Settings::setFileOverride(folder + QStringLiteral("/TERRAV.ini"));
        FileOps::clearFaults();
        Pauser::setInstant(true);
        Pauser::clearPauses();
        ProcessStarter::setRecording(true);
        ProcessStarter::clearRequests();
        MousePointer::set(MousePointer::Default);
        UserInfo::setLoginNameOverride(std::nullopt);
        // A default-constructed locale replaces any that an earlier test made current.
        LocaleInfo::setCurrent(LocaleInfo());
    });
}

}  // namespace velm::test
