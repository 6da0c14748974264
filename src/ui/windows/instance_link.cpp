/*
 * Lets a second start pass its files to the running instance over a local socket. ServerName
 * derives a per-user name from the registry file and configuration, Listen claims it, clearing a
 * leftover name that nobody answers, HandOver sends newline-separated paths, and acceptConnection
 * reads them when the client disconnects and emits FilesReceived.
 */
#include "ui/windows/instance_link.h"

#include "base/text.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace kvf {

namespace {

constexpr int HandOverTimeoutMs = 3000;

} // namespace

TInstanceLink::TInstanceLink(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    // Restricts connections to the user who runs the server.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &TInstanceLink::acceptConnection);
}

TInstanceLink::~TInstanceLink() = default;

QString TInstanceLink::ServerName(const std::string& registryFile, const std::string& configName) {
    // The registry file as an absolute path, so starts from any folder agree.
    const std::string key = std::to_string(getuid()) + "\n" +
                            QFileInfo(QString::fromStdString(registryFile)).absoluteFilePath().toStdString() +
                            "\n" + AnsiUpperCase(configName);
    // The first 24 hex digits of the SHA-256 keep the name short and free of path characters.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256).toHex().left(24);
    return QString("korvena-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

bool TInstanceLink::HandOver(const QString& serverName, const QStringList& files) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(HandOverTimeoutMs)) {
        return false;
    }
    // Every path ends with a newline; the receiver drops empty lines.
    socket.write(files.join('\n').toUtf8() + '\n');
    if (!socket.waitForBytesWritten(HandOverTimeoutMs)) {
        return false;
    }
    socket.disconnectFromServer();
    // A socket already unconnected counts as done; otherwise it waits up to three seconds for the
    // close.
    return socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(HandOverTimeoutMs);
}

bool TInstanceLink::Listen(const QString& serverName) {
    if (server_->listen(serverName)) {
        return true;
    }
    // Only a name already in use can be recovered; any other error fails at once.
    if (server_->serverError() != QAbstractSocket::AddressInUseError) {
        return false;
    }
    QLocalSocket probe;
    probe.connectToServer(serverName);
    // An answer means a living instance owns the name, so this start must not listen.
    if (probe.waitForConnected(HandOverTimeoutMs)) {
        probe.disconnectFromServer();
        return false;
    }
    // Nobody answered, so the name is left over from a run that ended without closing it; it is
    // removed and listening tried again.
    QLocalServer::removeServer(serverName);
    return server_->listen(serverName);
}

bool TInstanceLink::IsListening() const {
    return server_->isListening();
}

void TInstanceLink::acceptConnection() {
    // The loop drains every pending connection, not just the first.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // The client writes everything, then closes: the files are read at the close.
        auto finish = [this, socket] {
            const QString text = QString::fromUtf8(socket->readAll());
            socket->deleteLater();
            QStringList files;
            for (const QString& line : text.split('\n')) {
                if (!line.isEmpty()) {
                    files << line;
                }
            }
            if (!files.isEmpty()) {
                emit FilesReceived(files);
            }
        };
        // A client that already closed before this point is read at once, since its disconnected
        // signal has passed.
        if (socket->state() == QLocalSocket::UnconnectedState) {
            finish();
        } else {
            connect(socket, &QLocalSocket::disconnected, this, finish);
        }
    }
}

} // namespace kvf
