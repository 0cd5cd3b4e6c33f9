// The weekly adviser tip, fetched over the raw socket into Tip.Sh.
#include "UpdateTasks.h"

#include "platform/files/AppPath.h"
#include "platform/files/CacheNames.h"
#include "platform/Hosts.h"
#include "SocketGet.h"
#include "TaskText.h"

void UpdateAdvise()
{
    try {
        CloseSocket();
        const HostAddress address = SocketAddress(Host::MakerWeb);
        // The transfer is waited for (within the socket's bound) so that the
        // next socket task or the end of the run cannot cut it off. It does
        // not heed a Stop: the adviser window calls this outside any run.
        SocketGet(address.name, address.port, HostUrlText(Host::MakerWeb, QStringLiteral("/telvor/tip.txt")),
                  AppFile(QString::fromLatin1(CacheName::Tip)),
                  WithBaseCaption(QStringLiteral("    Updating Brixantello Advice")), /*wait=*/true,
                  /*endOnStop=*/false);
    } catch (...) {
    }
}
