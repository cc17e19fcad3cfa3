#pragma once

#include <QString>
#include <memory>

namespace zol {

class Database;
class UserSettings;

// One payroll job (export or import) at a time per store. Two locks are taken, both of a
// kind the system lets go of when the process dies, so a killed job never leaves a stale
// lock behind:
//  - the data folder's "PayRoll.lck" (or, in a folder we may not write, "PayRoll.log"),
//    locked with flock, which also holds across machines sharing the folder;
//  - on a database server, a session lock on the server (an advisory lock on PostgreSQL,
//    sp_getapplock on SQL Server), for machines sharing the database but not the folder.
class PayrollJobLock {
public:
    ~PayrollJobLock();
    PayrollJobLock(const PayrollJobLock&) = delete;
    PayrollJobLock& operator=(const PayrollJobLock&) = delete;

    // Waits up to waitSeconds for another job to end. Null, with the reason in `error`,
    // when the lock could not be had.
    static std::unique_ptr<PayrollJobLock> acquire(const QString& dataFolder, Database& db, int waitSeconds,
                                                   QString& error);

private:
    PayrollJobLock() = default;
    int fd_ = -1;
    Database* db_ = nullptr;   // holding the server lock
};

// The wait of a job that finds another one running: per-user key "LockWaitSeconds" of
// section "PAYROLL" of the per-user store (60 when absent).
int jobLockWaitSeconds(const UserSettings& settings);

} // namespace zol
