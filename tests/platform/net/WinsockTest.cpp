// The socket control against a peer on 127.0.0.1: a burst is handed on in bounded pieces,
// with the event loop turning between them, and the close comes after the last piece.
#include "platform/net/Winsock.h"
#include "WaitFor.h"

#include <QTcpServer>
#include <QTcpSocket>

TEST(Winsock, ABurstArrivesInBoundedPiecesWithTheEventLoopBetween)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray burst(8 * Winsock::MaxPieceBytes + 123, 'b');
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* line = server.nextPendingConnection();
        line->write(burst);
        QObject::connect(line, &QTcpSocket::bytesWritten, line, [line] {
            if (line->bytesToWrite() == 0)
                line->disconnectFromHost();
        });
    });

    Winsock socket;
    QByteArray received;
    qint64 largest = 0;
    int pieces = 0;
    int turns = 0;   // events queued at one piece that ran before the next piece
    bool loopTurnedBetween = true;
    bool closedAfterAll = false;
    QObject::connect(&socket, &Winsock::DataArrival, [&] {
        const QByteArray piece = socket.GetData();
        largest = std::max<qint64>(largest, piece.size());
        received += piece;
        loopTurnedBetween = loopTurnedBetween && turns == pieces;
        ++pieces;
        QMetaObject::invokeMethod(&socket, [&] { ++turns; }, Qt::QueuedConnection);
    });
    QObject::connect(&socket, &Winsock::CloseEvent, [&] { closedAfterAll = received == burst; });
    socket.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    WAIT_TRUE(closedAfterAll);
    EXPECT_EQ(received.size(), burst.size());
    EXPECT_LE(largest, Winsock::MaxPieceBytes);
    EXPECT_GE(pieces, 9);
    EXPECT_TRUE(loopTurnedBetween);
}
