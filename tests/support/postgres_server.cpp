/*
 * Starts a private PostgreSQL cluster for the tests. It finds the newest installed server
 * programs, runs initdb into a temporary folder, appends port and socket settings to
 * postgresql.conf and starts the server with pg_ctl, trying up to three free ports. One shared
 * instance lives in a GoogleTest global environment: it is created on the first shared() call and
 * destroyed in TearDown, which stops the server. run() wraps every external program, going through
 * runuser when the tests run as root, and records any failure in error_.
 */
#include "support/postgres_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVersionNumber>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zol::test {

namespace {

// The newest installed server's programs: /usr/lib/postgresql/<version>/bin.
QString findBinFolder()
{
    // Folders without both initdb and pg_ctl are skipped, and version folder names are compared as
    // version numbers, so 16 beats 9.6 where a text comparison would pick 9.6; the result is empty
    // when nothing qualifies.
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    for (const QString& version : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (!QFile::exists(bin + QStringLiteral("/initdb")) || !QFile::exists(bin + QStringLiteral("/pg_ctl")))
            continue;
        const QVersionNumber v = QVersionNumber::fromString(version);
        if (best.isEmpty() || v > bestVersion) {
            best = bin;
            bestVersion = v;
        }
    }
    return best;
}

int freePort()
{
    // Binding to port 0 lets the kernel pick an unused port, which getsockname then reports. The
    // socket is closed at once, so the port is only known to be free at that moment. Any failure
    // gives 0, which start() treats as an error.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Hands a folder to the postgres user (the server refuses to run as root).
bool giveToPostgres(const QString& path, QString* why)
{
    const passwd* user = ::getpwnam("postgres");
    if (!user) {
        *why = QStringLiteral("there is no \"postgres\" user");
        return false;
    }
    // chown is not recursive; it is applied to the fresh, still empty temporary folder before
    // initdb runs as postgres and fills it.
    if (::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) != 0) {
        *why = QStringLiteral("cannot hand %1 to the postgres user").arg(path);
        return false;
    }
    return true;
}

// Keeps the server lazily, so a test program that never asks for PostgreSQL never starts one;
// resetting the pointer in TearDown runs ~PostgresServer and stops the cluster.
class SharedServerEnvironment : public ::testing::Environment {
public:
    PostgresServer& server()
    {
        if (!server_)
            server_ = std::make_unique<PostgresServer>();
        return *server_;
    }
    void TearDown() override { server_.reset(); }

private:
    std::unique_ptr<PostgresServer> server_;
};

SharedServerEnvironment* environment()
{
    // Owned by GoogleTest once registered; torn down before the test program ends.
    static SharedServerEnvironment* env = static_cast<SharedServerEnvironment*>(
        ::testing::AddGlobalTestEnvironment(new SharedServerEnvironment));
    return env;
}

} // namespace

PostgresServer& PostgresServer::shared()
{
    return environment()->server();
}

PostgresServer::PostgresServer()
{
    // running_ is true only when start() got all the way through; otherwise error_ holds the
    // reason and the object stays usable for running() and error().
    running_ = start();
}

PostgresServer::~PostgresServer()
{
    stop();
}

bool PostgresServer::run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess process;
    // Merged channels put standard error into the same text, so a failing initdb or pg_ctl reports
    // its messages through error_.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder_->path());
    if (asPostgresUser_) {
        // The -- stops runuser from reading the program's own options as its own.
        QStringList all{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program};
        all += arguments;
        process.start(QStringLiteral("runuser"), all);
    } else {
        process.start(program, arguments);
    }
    // Waits without a time limit; pg_ctl bounds its own wait with -t. Failing to start, crashing
    // or a non-zero exit all count as failure.
    const bool finished = process.waitForStarted(-1) && process.waitForFinished(-1);
    const QString text = QString::fromLocal8Bit(process.readAll());
    if (output)
        *output = text;
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error_ = QStringLiteral("%1 failed: %2 %3").arg(program, process.errorString(), text);
        return false;
    }
    return true;
}

bool PostgresServer::start()
{
    binFolder_ = findBinFolder();
    if (binFolder_.isEmpty()) {
        error_ = QStringLiteral("PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb); "
                                "install the postgresql package");
        return false;
    }
    folder_ = std::make_unique<QTemporaryDir>();
    if (!folder_->isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    // Only an effective uid of 0 switches to the postgres user; otherwise the programs run as the
    // current user.
    asPostgresUser_ = ::geteuid() == 0;
    if (asPostgresUser_ && !giveToPostgres(folder_->path(), &error_))
        return false;
    dataFolder_ = folder_->filePath(QStringLiteral("data"));
    // Trust authentication lets later connections log in as user() without a password, and
    // --no-sync skips flushing the new cluster to disk.
    if (!run(binFolder_ + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), dataFolder_, QStringLiteral("-U"), user(), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync"),
              QStringLiteral("--no-locale")}))
        return false;

    // Another test program may take the chosen port before this server binds it: a start that
    // fails is tried again on a new port (the last "port" line of the settings wins).
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freePort();
        QFile conf(dataFolder_ + QStringLiteral("/postgresql.conf"));
        // Each attempt appends a fresh block, so earlier port lines stay in the file and the last
        // one wins. Turning off fsync, synchronous commit and full page writes trades durability
        // for speed in a cluster that is thrown away.
        if (port_ == 0 || !conf.open(QIODevice::Append)) {
            error_ = QStringLiteral("cannot choose a port or write the server settings");
            return false;
        }
        conf.write(QStringLiteral("\nport = %1\nlisten_addresses = '127.0.0.1'\nunix_socket_directories = '%2'\n"
                                  "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n")
                       .arg(port_)
                       .arg(folder_->path())
                       .toUtf8());
        conf.close();
        // With -w, pg_ctl returns only once the server accepts connections or the 60-second limit
        // passes, so true here means the server is ready.
        if (run(binFolder_ + QStringLiteral("/pg_ctl"),
                {QStringLiteral("-D"), dataFolder_, QStringLiteral("-l"), folder_->filePath(QStringLiteral("server.log")),
                 QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")}))
            return true;
    }
    // After three failed starts, error_ holds the last pg_ctl failure.
    return false;
}

void PostgresServer::stop()
{
    // stop() runs in the destructor body, before members are destroyed, so the data folder still
    // exists for pg_ctl; folder_ deletes it afterwards, which is why an immediate stop loses
    // nothing that matters.
    if (running_)
        run(binFolder_ + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), dataFolder_, QStringLiteral("-m"), QStringLiteral("immediate"),
             QStringLiteral("-w"), QStringLiteral("stop")});
    running_ = false;
}

bool PostgresServer::createDatabase(const QString& name, QString* why, const QString& copyOf)
{
    // A UUID makes the connection name unique in Qt's connection registry, so repeated calls never
    // reuse or clash with another connection.
    const QString connection = QStringLiteral("pg-admin-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(host());
        db.setPort(port_);
        db.setUserName(user());
        // CREATE DATABASE needs a connection to some existing database, and the postgres
        // maintenance database is always there after initdb.
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery query(db);
            // The name is the test's own constant; identifiers cannot be bound.
            ok = query.exec(copyOf.isEmpty() ? QStringLiteral("CREATE DATABASE \"%1\"").arg(name)
                                             : QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(name, copyOf));
            if (!ok && why)
                *why = query.lastError().text();
        } else if (why) {
            *why = db.lastError().text();
        }
        db.close();
    }
    // The inner scope destroys db first; Qt expects no QSqlDatabase handle to remain when a
    // connection is removed.
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace zol::test
