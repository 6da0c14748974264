#pragma once
// TInstanceLink: one program per user and configuration. The running program
// listens on a local socket named after the user, the registry file and the
// configuration; a second start with files hands them over there and ends.
// What goes over the socket: the absolute file names in UTF-8, one a line,
// then the client closes.

#include <QObject>
#include <QStringList>

#include <string>

class QLocalServer;

namespace kvf {

class TInstanceLink : public QObject {
    Q_OBJECT
public:
    explicit TInstanceLink(QObject* parent = nullptr);
    ~TInstanceLink() override;

    // The socket name: the same for one user, registry file and configuration
    // (its name compared without regard to letter case), different otherwise.
    static QString ServerName(const std::string& registryFile, const std::string& configName);

    // Gives the files to the program listening on `serverName`; false when
    // none listens there (or it did not take them in time).
    static bool HandOver(const QString& serverName, const QStringList& files);

    // Starts listening; false when another live program listens there already.
    // A socket file left by a killed program is removed first.
    bool Listen(const QString& serverName);
    bool IsListening() const;

signals:
    // The files another start handed over, in the order given.
    void FilesReceived(const QStringList& files);

private:
    void acceptConnection();

    QLocalServer* server_;
};

} // namespace kvf
