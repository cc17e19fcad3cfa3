#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace zol::test {

// A throwaway PostgreSQL cluster for the tests: created in a temporary folder, listening on
// 127.0.0.1 at a free port with trust authentication, stopped and removed when the object
// goes. When the tests run as root the server runs as the "postgres" user.
class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    bool running() const { return running_; }
    // Why the server is not running (for the test's failure message).
    const QString& error() const { return error_; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return port_; }
    // "host:port", as the store settings write a PostgreSQL server.
    QString server() const { return host() + QLatin1Char(':') + QString::number(port_); }
    QString user() const { return QStringLiteral("postgres"); }

    // Creates an empty database, or a copy of `copyOf`; false with the reason in *why.
    bool createDatabase(const QString& name, QString* why = nullptr, const QString& copyOf = {});

    // The cluster of this test program, started on first use and stopped at its end.
    static PostgresServer& shared();

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);
    bool start();
    void stop();

    std::unique_ptr<QTemporaryDir> folder_;
    QString binFolder_;
    QString dataFolder_;
    int port_ = 0;
    bool running_ = false;
    bool asPostgresUser_ = false;
    QString error_;
};

} // namespace zol::test
